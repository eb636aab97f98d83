#!/usr/bin/env bash
# run_on_xvfb.sh PREFIX PROGRAM.exe [ARGS...]: runs a Windows test program under wine on a
# private Xvfb (1024 x 768, 24 bits a pixel), with a wine server of its own in PREFIX (made by
# ../e2e-win/prepare_prefix.sh), both ended with it. For tests that need a screen to read.
set -euo pipefail
prefix=$1
shift
for tool in wine wineserver Xvfb; do
  if ! command -v "$tool" >/dev/null; then
    echo "SKIP: $tool is not installed" >&2
    exit 77
  fi
done
[[ -f "$prefix/system.reg" ]] || { echo "no wine prefix at $prefix" >&2; exit 1; }
export WINEPREFIX=$prefix WINEDEBUG=-all WINEDLLOVERRIDES="mscoree,mshtml=" LC_ALL=C.UTF-8
# The server and its services start on this display (a server left running in the prefix
# would show its windows on another one), and end with the program, with no output that could
# keep CTest waiting.
run() {
  wineserver -k </dev/null >/dev/null 2>&1 || true
  wineserver -w </dev/null >/dev/null 2>&1 || true
  local status=0
  wine "$@" || status=$?
  wineserver -k </dev/null >/dev/null 2>&1 || true
  return "$status"
}
export -f run
exec "$(dirname "$0")/../qt/x11/run_on_xvfb.sh" bash -c 'run "$@"' run "$@"
