#!/usr/bin/env bash
# wine_run.sh PREFIX PROGRAM.exe [ARGUMENTS...]: runs a Windows program under wine in the
# prefix PREFIX, which is made on first use. CTest runs every Windows test, and the discovery
# of the tests in each test program, through this script.
#
# Wine starts a server and a few service processes beside the program. Started by the program's
# own `wine`, they would inherit its output and keep CTest waiting for them long after the
# program has ended; so the server and the services are started here first, with no output,
# and the server stays a short while after the last program has ended, for the next one.
set -euo pipefail

prefix=$1
shift
export WINEPREFIX=$prefix
export WINEDEBUG=${CAROMIN_WINEDEBUG:--all}
# No Mono or Gecko installer dialogs: the programs need neither.
export WINEDLLOVERRIDES="mscoree,mshtml="
# Wine follows the locale for its ANSI code page; the programs use the wide functions and name
# code page 936 themselves, so any locale gives the same results.
export LC_ALL=${CAROMIN_WINE_LOCALE:-C.UTF-8}

mkdir -p "$(dirname "$prefix")"
# Made and started under a lock, for tests run side by side. The processes started here must
# not inherit the lock, or the next test would wait for the server to end.
(
  flock 9
  if [[ ! -f "$prefix/system.reg" ]]; then
    wineboot --init </dev/null >/dev/null 2>&1 9>&-
    wineserver -w </dev/null >/dev/null 2>&1 9>&- || true
  fi
  # A persistent server (30 s after its last program) and the services, with no output.
  wineserver -p30 </dev/null >/dev/null 2>&1 9>&- || true
  wine cmd /c exit </dev/null >/dev/null 2>&1 9>&- || true
) 9>"$prefix.lock"

exec wine "$@"
