#!/usr/bin/env bash
# Runs a test program as an unprivileged user. Root passes every permission check, so the
# tests of read-only and unreadable files can only show anything when run without it.
# Exits 77 (skipped) when there is no other user to become.
set -u
program=$1
shift
if [[ $(id -u) -ne 0 ]]; then
  exit 77  # not root: these tests already ran with the others
fi
become=(setpriv --reuid=65534 --regid=65534 --clear-groups)
if ! "${become[@]}" test -x "$program" 2>/dev/null; then
  echo "the unprivileged user cannot reach $program" >&2
  exit 77
fi
exec "${become[@]}" "$program" "$@"
