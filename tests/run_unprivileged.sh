#!/usr/bin/env bash
# Runs a test program's permission cases as an unprivileged user. Root passes every permission
# check, so the cases of read-only and unreadable files only mean something without it.
#
# The clone may sit below a folder the unprivileged user cannot enter (a `mktemp -d` folder, as
# CI may use), so the program runs from a copy in a folder of its own under /tmp, with its own
# temporary folder. A permission case that never runs proves nothing: this run fails, rather
# than skips, when it cannot be made, when no case ran, or when a case skipped itself.
# Not root: the cases already ran, unprivileged, with all the others (exit 77, skipped).
set -euo pipefail
program=$1
shift
if [[ $(id -u) -ne 0 ]]; then
  echo "not root: the permission cases ran with the other tests"
  exit 77
fi
if ! command -v setpriv >/dev/null; then
  echo "FAIL: setpriv (util-linux) is needed to run the permission cases without root" >&2
  exit 1
fi

root=$(mktemp -d /tmp/caromin-unprivileged.XXXXXX)
trap 'rm -rf "$root"' EXIT
chmod 755 "$root"
mkdir -m 1777 "$root/tmp"
cp "$program" "$root/"
copy="$root/$(basename "$program")"
# A suppressions file the sanitizers read must be readable there too.
if [[ "${LSAN_OPTIONS:-}" =~ (^|:)suppressions=([^:]+) ]]; then
  cp "${BASH_REMATCH[2]}" "$root/lsan.supp"
  LSAN_OPTIONS=${LSAN_OPTIONS/${BASH_REMATCH[2]}/$root/lsan.supp}
  export LSAN_OPTIONS
fi

become=(setpriv --reuid=65534 --regid=65534 --clear-groups)
if ! "${become[@]}" test -x "$copy"; then
  echo "FAIL: the unprivileged user cannot run $copy" >&2
  exit 1
fi

status=0
output=$(cd "$root" && TMPDIR="$root/tmp" "${become[@]}" "$copy" "$@" 2>&1) || status=$?
printf '%s\n' "$output"
if ((status != 0)); then
  exit "$status"
fi
if ! grep -qE '^\[  PASSED  \] [1-9][0-9]* test' <<<"$output"; then
  echo "FAIL: no permission case ran" >&2
  exit 1
fi
if grep -q '^\[  SKIPPED \]' <<<"$output"; then
  echo "FAIL: a permission case skipped itself although it ran without root" >&2
  exit 1
fi
