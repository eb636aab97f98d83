#!/usr/bin/env bash
# The scripted driver on Windows (under wine) without a usable temporary folder: Windows takes
# it from TMP, else TEMP, else the user's profile folder. The refusal is one line with status
# 2 that names the folder tried, as Windows writes it, and the variables TMP and TEMP; with a
# usable folder the script runs. The variables are set inside the Windows command line, where
# Windows takes them from (wine keeps the Unix TMP and TEMP apart).
# Usage: driver_temp_folder.sh WINE_RUN PREFIX DRIVER.exe
set -uo pipefail
wine_run=$1
prefix=$2
driver=$3
command -v wine >/dev/null || { echo "SKIP: wine is not installed" >&2; exit 77; }
WORK=$(mktemp -d)
trap 'rm -rf "$WORK"' EXIT
failures=0
# The Windows name of a Unix path: wine's drive Z: is the root.
windows() { printf 'Z:%s' "${1//\//\\}"; }
printf 'wait 10\nstate\n' >"$WORK/valid.script"
touch "$WORK/a-file"
driver_w=$(windows "$driver")
script_w=$(windows "$WORK/valid.script")
file_w=$(windows "$WORK/a-file")
folder_w=$(windows "$WORK")

# Each case: NAME | SETTINGS (cmd's set commands, each ended by &) | STATUS | TEXT ON STDERR
cases=(
  'TMP a missing folder|set TMP=C:\nonexistent\caromin&|2|temporary folder C:\nonexistent\caromin ('
  "TMP a file|set TMP=$file_w&|2|temporary folder $file_w ("
  'no TMP, TEMP a missing folder|set TMP=& set TEMP=C:\nonexistent\temp&|2|temporary folder C:\nonexistent\temp ('
  "TMP a folder|set TMP=$folder_w&|0|"
)
for entry in "${cases[@]}"; do
  IFS='|' read -r name settings expected text <<<"$entry"
  status=0
  timeout 300 "$wine_run" "$prefix" cmd /c "$settings $driver_w $script_w" \
    >"$WORK/out" 2>"$WORK/err" </dev/null || status=$?
  shown=$(head -c 300 "$WORK/err" | tr -d '\r' | cat -v)
  if [[ $status != "$expected" ]]; then
    failures=$((failures + 1))
    echo "FAIL: $name: status $status, expected $expected; standard error: $shown" >&2
  elif [[ -n $text ]] && ! { grep -qF -- "$text" "$WORK/err" && grep -qF "set TMP or TEMP" "$WORK/err"; }; then
    failures=$((failures + 1))
    echo "FAIL: $name: expected \"$text\" and \"set TMP or TEMP\" on standard error, got: $shown" >&2
  elif [[ -n $text ]] && (($(wc -l <"$WORK/err") != 1)); then
    failures=$((failures + 1))
    echo "FAIL: $name: the message is not one line: $shown" >&2
  elif [[ -z $text ]] && ! tr -d '\r' <"$WORK/out" | grep -q ' state$'; then
    failures=$((failures + 1))
    echo "FAIL: $name: the script did not run: $(head -c 300 "$WORK/out") $shown" >&2
  else
    echo "ok: $name${text:+: $shown}"
  fi
done
((failures == 0)) || { echo "$failures check(s) failed" >&2; exit 1; }
echo "PASS: the driver's temporary folder on Windows"
