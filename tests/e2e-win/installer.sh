#!/usr/bin/env bash
# The Windows installer as a user meets it, under wine in a fresh prefix: a silent install
# (/S) puts the program under %LOCALAPPDATA%\Programs\Caromin, a Start menu entry and an entry
# in the installed programs' list; the program started from the Start menu entry's target
# saves a calibration into %APPDATA%\Caromin, not beside itself; a silent uninstall removes
# the program's files and entries and keeps the user's data.
# Usage: installer.sh caromin.exe caromin-VERSION-setup.exe VERSION
set -euo pipefail
source "$(dirname "$0")/lib.sh"
setup=$2
version=$3
e2e_setup installer "$1"
for tool in wine wineserver winepath; do
  command -v "$tool" >/dev/null || { echo "SKIP [installer]: $tool is not installed" >&2; exit 77; }
done
[[ -f "$setup" ]] || fail "no installer at $setup"
export WINEPREFIX="$WORK/prefix"
trap 'e2e_status=$?; set +e; wine_stop_server; (exit $e2e_status); e2e_cleanup' EXIT
"$(dirname "$0")/prepare_prefix.sh" "$WINEPREFIX"
export WINEDEBUG=-all WINEDLLOVERRIDES="mscoree,mshtml="
# Every wine command writes into files, never into a pipe: the service processes it may start
# keep what they inherit open, and a reader of a pipe would wait for them. And no persistent
# server: `wineserver -w` below waits for the uninstaller's copy of itself to end.

# unix_of WINDOWS-VARIABLE: where a folder Windows names by a variable lies in the prefix.
unix_of() {
  LC_ALL=$WINE_LOCALE wine cmd /c echo "%$1%" </dev/null >"$WORK/variable.txt" 2>/dev/null
  unix_path "$(tr -d '\r\n' <"$WORK/variable.txt")"
}
# unix_path WINDOWS-PATH: the same path in the prefix's file system.
unix_path() {
  winepath -u "$1" </dev/null >"$WORK/path.txt" 2>/dev/null
  cat "$WORK/path.txt"
}
local_app_data=$(unix_of LOCALAPPDATA)
app_data=$(unix_of APPDATA)
[[ -d $local_app_data && -d $app_data ]] || fail "no user folders in the prefix ($local_app_data, $app_data)"
installed="$local_app_data/Programs/Caromin"
shortcut="$app_data/Microsoft/Windows/Start Menu/Programs/Caromin.lnk"
uninstall_key='HKCU\Software\Microsoft\Windows\CurrentVersion\Uninstall\Caromin'

# ---- installed silently ----
LC_ALL=$WINE_LOCALE wine "$setup" /S </dev/null >"$WORK/setup.log" 2>&1 ||
  fail "the installer failed: $(tail -5 "$WORK/setup.log")"
wineserver -w </dev/null >/dev/null 2>&1 || true
for file in caromin.exe LICENSE.txt Installed.txt Uninstall.exe DataFiles/Help/Help.htm \
  DataFiles/Help/Help.en.htm; do
  [[ -f "$installed/$file" ]] || fail "the installer did not put $file into $installed"
done
cmp "$1" "$installed/caromin.exe" || fail "the installed caromin.exe is not the built one"
[[ -f "$shortcut" ]] || fail "no Start menu entry at $shortcut"
LC_ALL=$WINE_LOCALE wine reg query "$uninstall_key" </dev/null >"$WORK/uninstall-entry.txt" 2>/dev/null ||
  fail "no entry in the installed programs' list"
tr -d '\r' <"$WORK/uninstall-entry.txt" >"$WORK/entry.txt"
for value in "DisplayName REG_SZ Caromin" "DisplayVersion REG_SZ $version" \
  "Publisher REG_SZ Caromin developers" "NoModify REG_DWORD 0x1"; do
  grep -qE "^\s+${value// /\\s+}\$" "$WORK/entry.txt" ||
    fail "the installed programs' entry lacks '$value': $(cat "$WORK/entry.txt")"
done
for value in DisplayIcon UninstallString QuietUninstallString EstimatedSize; do
  grep -qE "^\s+$value\s" "$WORK/entry.txt" || fail "the installed programs' entry lacks $value"
done

# ---- started from the Start menu entry's target ----
# The link names the installed program by its full path, among its bytes.
target=$({ strings -el "$shortcut"; strings "$shortcut"; } | grep -oi '[a-z]:\\.*caromin\.exe$' | head -1)
[[ -n $target ]] || fail "the Start menu entry names no caromin.exe"
target_unix=$(unix_path "$target")
[[ $target_unix -ef "$installed/caromin.exe" ]] || fail "the Start menu entry starts $target"
log="$WORK/caromin.log"
(cd "$WORK" && exec env LC_ALL=$WINE_LOCALE wine "$target") >"$log" 2>&1 &
CAROMIN_PID=$!
E2E_PIDS+=("$CAROMIN_PID")
wait_panel_exe "$CAROMIN_PID"
save_calibration_exe 1 "Installed"
# No data file yet: the dialog says so, then stores the record in the user's folder.
wait_wine_message_box "$CAROMIN_PID" "$PANEL"
confirm_wine_box "$WINDOW"
wait_window_gone "$CAROMIN_PID" '^Caromin 保存设置$'
DATA_FILE="$app_data/Caromin/Data.dat"
wait_file_size "$DATA_FILE" 38 "slot 1 to be written into %APPDATA%\\Caromin"
expect_record "$DATA_FILE" 1 "Installed" 123 567 87 911 31 -1
# The program's own choices go there too: the panel-focus box ticked.
focus_wine "$CALIB"
click_calibration "$CALIB" Check2
wait_until 10 "Caromin.ini in %APPDATA%\\Caromin" test -f "$app_data/Caromin/Caromin.ini"
[[ ! -e "$installed/DataFiles/Data.dat" && ! -e "$installed/DataFiles/Caromin.ini" ]] ||
  fail "the installed program wrote beside itself"
click_panel_button "$PANEL" quit
wait_exit "$CAROMIN_PID" 20

# ---- uninstalled silently ----
LC_ALL=$WINE_LOCALE wine "$installed/Uninstall.exe" /S </dev/null >"$WORK/uninstall.log" 2>&1 ||
  fail "the uninstaller failed: $(tail -5 "$WORK/uninstall.log")"
# The uninstaller runs from a copy of itself and returns at once: wait for it.
wineserver -w </dev/null >/dev/null 2>&1 || true
[[ ! -e "$installed" ]] || fail "the uninstaller left $(find "$installed" | head -5 | tr '\n' ' ')"
[[ ! -e "$shortcut" ]] || fail "the uninstaller left the Start menu entry"
if LC_ALL=$WINE_LOCALE wine reg query "$uninstall_key" </dev/null >/dev/null 2>&1; then
  fail "the uninstaller left the installed programs' entry"
fi
expect_record "$DATA_FILE" 1 "Installed" 123 567 87 911 31 -1
[[ -f "$app_data/Caromin/Caromin.ini" ]] || fail "the uninstaller removed Caromin.ini"
# The prefix is 0.7 GB: gone once the test has passed.
wine_stop_server
rm -rf "$WINEPREFIX"
echo "PASS [installer]"
