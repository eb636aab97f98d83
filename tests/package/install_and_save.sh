#!/usr/bin/env bash
# The Debian package end to end, as a packager and a user meet it: the .deb is built from this
# build folder, its file list checked, the package installed with apt-get, the installed
# `caromin` started as an unprivileged user (own HOME, no data folder yet) on a private X
# server, a calibration saved through the save dialog and found in that user's data folder
# (~/.local/share/caromin/Data.dat), the help link opening the installed help page; root
# without a home saves nothing, and nothing beside the program; then the package is removed
# again. Before installing, lintian, desktop-file-validate and appstreamcli check the package.
#
# Installing needs root and apt-get. Without root the test is skipped (77), unless it runs in
# CI (CI set), where it is expected to run and fails instead.
# Usage: install_and_save.sh BUILD_DIR VERSION
set -euo pipefail
build=$1
version=$2
here=$(cd "$(dirname "$0")" && pwd)

if [[ $(id -u) -ne 0 ]]; then
  if [[ -n "${CI:-}" ]]; then
    echo "FAIL [package]: installing the package needs root, and CI expects this test to run" >&2
    exit 1
  fi
  echo "SKIP [package]: installing the package needs root" >&2
  exit 77
fi
for tool in apt-get dpkg dpkg-deb cpack setpriv lintian desktop-file-validate appstreamcli; do
  command -v "$tool" >/dev/null || { echo "FAIL [package]: $tool is missing" >&2; exit 1; }
done

source "$here/../e2e/lib.sh"
e2e_setup package_install "$build/program/caromin"

# ---- the package and its files ----
deb_dir="$WORK/deb"
cpack -G DEB --config "$build/CPackConfig.cmake" -B "$deb_dir" >"$WORK/cpack.log" 2>&1 ||
  fail "cpack could not build the package: $(tail -5 "$WORK/cpack.log")"
debs=("$deb_dir"/caromin_*.deb)
((${#debs[@]} == 1)) && [[ -f "${debs[0]}" ]] || fail "no single caromin_*.deb in $deb_dir"
deb=${debs[0]}
[[ $(basename "$deb") == "caromin_${version}_$(dpkg --print-architecture).deb" ]] ||
  fail "the package is named $(basename "$deb"), not for version $version"
[[ $(dpkg-deb -f "$deb" Version) == "$version" ]] || fail "the package's Version is not $version"

expected=(
  ./usr/bin/caromin
  ./usr/bin/caromin-table
  ./usr/share/applications/caromin.desktop
  ./usr/share/caromin/Help/Help.htm
  ./usr/share/caromin/Help/Help.en.htm
  ./usr/share/doc/caromin/changelog.gz
  ./usr/share/doc/caromin/copyright
  ./usr/share/man/man1/caromin.1.gz
  ./usr/share/man/man6/caromin-table.6.gz
  ./usr/share/metainfo/org.example.caromin.metainfo.xml)
for size in 16 32 48 64 128 256; do
  expected+=("./usr/share/icons/hicolor/${size}x${size}/apps/caromin.png")
done
# Regular files only ("-" in the mode column): the folders follow from them.
files=$(dpkg-deb -c "$deb" | awk '$1 ~ /^-/ { print $6 }' | sort)
want=$(printf '%s\n' "${expected[@]}" | sort)
[[ "$files" == "$want" ]] ||
  fail "the package's files differ from the layout:$({ diff <(echo "$want") <(echo "$files") || true; } | sed 's/^/ /')"

# ---- Debian's and the software centres' own checkers ----
# lintian: no error and no warning (its informational notes are not asked for).
lintian --tag-display-limit 0 "$deb" >"$WORK/lintian.log" 2>&1 || true
if grep -qE '^[EW]: ' "$WORK/lintian.log"; then
  fail "lintian finds fault with the package:$(grep -E '^[EW]: ' "$WORK/lintian.log" | sed 's/^/ /')"
fi
unpacked="$WORK/unpacked"
dpkg-deb -x "$deb" "$unpacked"
desktop-file-validate "$unpacked/usr/share/applications/caromin.desktop" >"$WORK/desktop.log" 2>&1 ||
  fail "desktop-file-validate rejects the desktop entry: $(cat "$WORK/desktop.log")"
[[ ! -s "$WORK/desktop.log" ]] || fail "desktop-file-validate has remarks: $(cat "$WORK/desktop.log")"
appstreamcli validate --no-net --pedantic "$unpacked"/usr/share/metainfo/*.metainfo.xml \
  >"$WORK/appstream.log" 2>&1 ||
  fail "appstreamcli rejects the AppStream description: $(cat "$WORK/appstream.log")"

# ---- installed ----
remove_package() {
  apt-get remove -y -qq -o DPkg::Lock::Timeout=60 caromin >"$WORK/remove.log" 2>&1 || true
}
# However the test ends: the program stopped, the package removed, then lib.sh's cleanup,
# which reads the test's status from $?.
package_cleanup() {
  local status=$?
  if [[ -n "${CAROMIN_PID:-}" ]]; then kill -KILL "$CAROMIN_PID" 2>/dev/null || true; fi
  remove_package
  if ((status == 0)); then
    true
    e2e_cleanup
  fi
  (exit "$status") || e2e_cleanup
}
trap package_cleanup EXIT
export DEBIAN_FRONTEND=noninteractive
apt-get install -y -qq -o DPkg::Lock::Timeout=60 --no-install-recommends "$deb" \
  >"$WORK/install.log" 2>&1 || fail "apt-get could not install the package: $(tail -5 "$WORK/install.log")"
[[ $(/usr/bin/caromin --version) == "Caromin $version" ]] || fail "the installed caromin is not $version"

# ---- an unprivileged user saves a calibration ----
user_root=$(mktemp -d /tmp/caromin-package.XXXXXX)
E2E_NOBODY_ROOT=$user_root   # lib.sh removes it when the test ends
chmod 755 "$user_root"
home="$user_root/home"
mkdir -p "$home" "$user_root/runtime" "$user_root/bin"
mkdir -m 1777 "$user_root/tmp"
chown 65534:65534 "$home" "$user_root/runtime"
chmod 700 "$user_root/runtime"
cp "$WORK/bin/xdg-open" "$user_root/bin/"
export E2E_OPENED_LOG="$user_root/opened.log"
: >"$E2E_OPENED_LOG"
chmod 666 "$E2E_OPENED_LOG"
data_file="$home/.local/share/caromin/Data.dat"

(cd / && exec env -u XDG_DATA_HOME -u XDG_CONFIG_HOME HOME="$home" TMPDIR="$user_root/tmp" \
  XDG_RUNTIME_DIR="$user_root/runtime" PATH="$user_root/bin:/usr/bin:/bin" \
  setpriv --reuid=65534 --regid=65534 --clear-groups /usr/bin/caromin --language zh) \
  >"$WORK/caromin.log" 2>&1 &
CAROMIN_PID=$!
E2E_PIDS+=("$CAROMIN_PID")
wait_panel "$CAROMIN_PID"
[[ ! -e "$home/.local" ]] || fail "the program made its data folder before anything was saved"

open_calibration "$CAROMIN_PID" "$PANEL"
focus "$CALIB"
capture w 400 123
capture s 400 567
capture a 87 300
capture d 911 300
capture g 500 333
capture h 531 333
click_calibration "$CALIB" Command1   # 保存当前设置
wait_window "$CAROMIN_PID" '^Caromin 保存设置$'
DIALOG=$WINDOW
focus "$DIALOG"
click_control "$DIALOG" 4200 120 255 270    # slot field
keys 2
click_control "$DIALOG" 2040 480 2295 270   # title field
type_text "installed"
settle
click_control "$DIALOG" 1320 960 735 255    # 确定
# No data file yet: the dialog says so and stores the record once that is confirmed.
wait_message_box "$CAROMIN_PID" "$PANEL"
confirm_message_box "$WINDOW" "$CAROMIN_PID"
wait_window_gone "$CAROMIN_PID" '^Caromin 保存设置$'
wait_file_size "$data_file" 76 "slot 2 saved in the user's data folder"
expect_record "$data_file" 2 "installed" 123 567 87 911 31 0
[[ $(stat -c %u "$data_file") == 65534 ]] || fail "the data file does not belong to the user"
[[ ! -e /usr/bin/DataFiles ]] || fail "the program made DataFiles beside the installed program"

# The help link opens the installed help page.
confirm_calibration "$CAROMIN_PID" "$CALIB"
click_panel_button "$PANEL" help
wait_window "$CAROMIN_PID" '^如何使用$'
click_control "$WINDOW" 2880 2640 1575 255   # 阅读帮助->>>
wait_until 10 "the installed help page to be opened" \
  grep -qE '(^|file://)/usr/share/caromin/Help/Help\.htm$' "$E2E_OPENED_LOG"

focus "$PANEL"
keys Escape
wait_exit "$CAROMIN_PID"

# ---- root without a home saves nothing, and nothing beside the program ----
# Root may write /usr/bin: the installed copy must still keep out of it. The save dialog says
# that there is nowhere to keep the data (a message box) and stays open.
mkdir -m 700 "$user_root/runtime-root"
(cd "$user_root" && exec env -u HOME -u XDG_DATA_HOME -u XDG_CONFIG_HOME TMPDIR="$user_root/tmp" \
  XDG_RUNTIME_DIR="$user_root/runtime-root" PATH="$user_root/bin:/usr/bin:/bin" \
  /usr/bin/caromin --language zh) >"$WORK/caromin-root.log" 2>&1 &
CAROMIN_PID=$!
E2E_PIDS+=("$CAROMIN_PID")
wait_panel "$CAROMIN_PID"
open_calibration "$CAROMIN_PID" "$PANEL"
focus "$CALIB"
capture w 400 123
capture s 400 567
capture a 87 300
capture d 911 300
capture g 500 333
capture h 531 333
click_calibration "$CALIB" Command1   # 保存当前设置
wait_window "$CAROMIN_PID" '^Caromin 保存设置$'
DIALOG=$WINDOW
focus "$DIALOG"
click_control "$DIALOG" 4200 120 255 270    # slot field
keys 3
click_control "$DIALOG" 2040 480 2295 270   # title field
type_text "nowhere"
settle
click_control "$DIALOG" 1320 960 735 255    # 确定
wait_message_box "$CAROMIN_PID" "$PANEL"
confirm_message_box "$WINDOW" "$CAROMIN_PID"
[[ -n "$(windows_of "$CAROMIN_PID" '^Caromin 保存设置$')" ]] ||
  fail "the save dialog closed as if the record had been saved"
[[ ! -e /usr/bin/DataFiles ]] || fail "root without a home made DataFiles beside the installed program"
leftovers=$(find "$user_root" -maxdepth 1 \( -name 'Data*' -o -name 'Caromin.ini' \))
[[ -z "$leftovers" ]] || fail "root without a home saved into the working folder: $leftovers"
kill_hard "$CAROMIN_PID"

# ---- removed ----
remove_package
! dpkg-query -W -f='${Status}' caromin 2>/dev/null | grep -q "install ok installed" ||
  fail "the package is still installed after apt-get remove"
[[ ! -e /usr/bin/caromin ]] || fail "/usr/bin/caromin is still there after the removal"
