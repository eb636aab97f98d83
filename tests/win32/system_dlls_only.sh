#!/usr/bin/env bash
# system_dlls_only.sh OBJDUMP PROGRAM.exe...: each program imports only DLLs that every Windows
# ships, so that the zip and the installer need nothing else beside it.
set -euo pipefail
objdump=$1
shift
# Windows' own libraries, and the C runtime every Windows has carried since XP.
declare -A allowed
for dll in advapi32 comctl32 comdlg32 gdi32 kernel32 msimg32 msvcrt ole32 oleaut32 shell32 \
  shlwapi user32 uxtheme version windowscodecs winmm ws2_32; do
  allowed[$dll.dll]=1
done
status=0
for program in "$@"; do
  imports=$("$objdump" -p "$program" | sed -n 's/^[[:space:]]*DLL Name: //p')
  [[ -n $imports ]] || { echo "FAIL: $program imports nothing that objdump can read" >&2; exit 1; }
  while read -r dll; do
    if [[ -z ${allowed[${dll,,}]:-} ]]; then
      echo "FAIL: $(basename "$program") imports $dll, which Windows does not ship" >&2
      status=1
    fi
  done <<<"$imports"
  echo "$(basename "$program"): $(tr '\n' ' ' <<<"$imports")"
done
exit "$status"
