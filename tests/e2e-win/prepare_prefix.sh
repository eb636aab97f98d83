#!/usr/bin/env bash
# prepare_prefix.sh PREFIX: makes the wine prefix the end-to-end tests of caromin.exe run in,
# once (about half a minute); a prefix made before is kept.
set -euo pipefail
prefix=$1
export WINEPREFIX=$prefix WINEDEBUG=-all WINEDLLOVERRIDES="mscoree,mshtml="
if ! command -v wine >/dev/null; then
  echo "SKIP: wine is not installed" >&2
  exit 77
fi
if [[ -f "$prefix/.caromin-ready" ]]; then exit 0; fi
rm -rf "$prefix"
mkdir -p "$(dirname "$prefix")"
wineboot --init </dev/null >/dev/null 2>&1
# Without a window manager wine waits about two seconds for every window it destroys, unless
# it manages the windows itself.
wine reg add 'HKCU\Software\Wine\X11 Driver' /v Managed /d N /f </dev/null >/dev/null 2>&1
wineserver -w </dev/null >/dev/null 2>&1 || true
touch "$prefix/.caromin-ready"
