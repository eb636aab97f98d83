# Helpers for the end-to-end tests of caromin.exe under wine. They build on the Linux tests'
# helpers (../e2e/lib.sh: the private X server, waiting, the pointer, keys, the data file) and
# add what wine needs: a wine prefix, a program directory with caromin.exe, and starting and
# ending the program through wine.
#
# A test script sources this file and calls `wine_e2e_setup NAME PROGRAM.exe PREFIX` first.
# PREFIX is a wine prefix made by prepare_prefix.sh; each test starts its own wine server in it
# and ends it when it ends, so the tests share the prefix one after the other, never at once.

source "$(dirname "${BASH_SOURCE[0]}")/../e2e/lib.sh"

# The Chinese texts need a Chinese locale in wine (the message boxes' font); no locale of the
# C library is needed for that.
WINE_LOCALE=zh_CN.UTF-8

# wine_stop_server: ends the wine server of this test's prefix and the services it started.
wine_stop_server() {
  wineserver -k </dev/null >/dev/null 2>&1 || true
}

# wine_e2e_setup NAME PROGRAM PREFIX
wine_e2e_setup() {
  local program=$2
  export WINEPREFIX=$3
  for tool in wine wineserver; do
    if ! command -v "$tool" >/dev/null; then
      echo "SKIP [$1]: $tool is not installed" >&2
      exit 77
    fi
  done
  [[ -f "$WINEPREFIX/system.reg" ]] || { echo "FAIL [$1]: no wine prefix at $WINEPREFIX" >&2; exit 1; }
  # The Linux setup lays out the program directory (as `caromin`), the X server and the traps.
  e2e_setup "$1" "$program"
  rm -f "$PROGRAM_DIR/caromin"
  cp "$program" "$PROGRAM_DIR/caromin.exe"
  # The Linux cleanup (processes, X server) after the wine server, with the test's status.
  trap 'e2e_status=$?; set +e; wine_stop_server; (exit $e2e_status); e2e_cleanup' EXIT
  export WINEDEBUG=-all WINEDLLOVERRIDES="mscoree,mshtml="
  # A server of this test's own, on this test's display, with no output that could keep CTest
  # waiting; its services start now rather than inside the first measurement.
  wineserver -k </dev/null >/dev/null 2>&1 || true
  wineserver -w </dev/null >/dev/null 2>&1 || true
  LC_ALL=$WINE_LOCALE wineserver -p </dev/null >/dev/null 2>&1 || true
  LC_ALL=$WINE_LOCALE wine cmd /c exit </dev/null >/dev/null 2>&1 || true
}

# windows_of PID REGEX: the shown windows of the process whose title matches REGEX. Wine in a
# Chinese locale without the C library's locale writes its titles' plain X name as "??"; the
# UTF-8 name (_NET_WM_NAME) is right, and that is what is matched here.
windows_of() {
  local w name
  for w in $(timeout 5 xdotool search --all --onlyvisible --pid "$1" 2>/dev/null || true); do
    name=$(timeout 5 xprop -id "$w" _NET_WM_NAME 2>/dev/null | sed -n 's/^_NET_WM_NAME(UTF8_STRING) = "\(.*\)"$/\1/p')
    [[ "$name" =~ $2 ]] && echo "$w"
  done
  return 0
}

# start_caromin_exe: starts caromin.exe from its directory under wine; sets CAROMIN_PID (the
# process that runs caromin.exe: wine runs it in the process it was started as).
start_caromin_exe() {
  local log="$WORK/caromin.$((++E2E_RUNS)).log"
  (cd "$PROGRAM_DIR" && exec env LC_ALL=$WINE_LOCALE wine ./caromin.exe) >"$log" 2>&1 &
  CAROMIN_PID=$!
  E2E_PIDS+=("$CAROMIN_PID")
  echo "[$E2E_NAME] started caromin.exe, pid $CAROMIN_PID, log $log"
}

# wine_message_box PID EXCLUDE_WID: the one window titled Caromin of the process that is not
# the panel (wine's windows are all override-redirect: no window manager places them).
_one_wine_box() {
  local ids=() w
  for w in $(windows_of "$1" '^Caromin$'); do
    [[ "$w" == "${2:-}" ]] && continue
    ids+=("$w")
  done
  E2E_SEEN="${#ids[@]} message boxes"
  ((${#ids[@]} == 1)) || return 1
  WINDOW=${ids[0]}
}
wait_wine_message_box() {
  wait_until "${3:-20}" "a message box of pid $1" _one_wine_box "$1" "${2:-}"
}

# confirm_wine_box WID: Return in the box, and it goes.
confirm_wine_box() {
  focus "$1"
  sleep 0.3
  timeout 5 xdotool key Return
  wait_until 10 "message box $1 to close" _not_viewable "$1"
}

# wait_panel_exe PID: the main panel of the process (its only window titled Caromin, once it
# is the size of the panel); sets PANEL.
wait_panel_exe() {
  wait_window "$1" '^Caromin$' 30
  PANEL=$WINDOW
}

# focus_wine WID: the X focus, and a moment for wine to make the window its active one.
focus_wine() {
  focus "$1"
  sleep 0.3
}

# click_in_frame WID LEFT TOP WIDTH HEIGHT: a control of the save dialog (a framed window whose
# client area is 4800 x 1335 twips); wine draws the frame inside the window it shows, borders
# alike left, right and below.
click_in_frame() {
  local g client_w=320 client_h=89
  g=($(geometry "$1"))
  local border=$(((g[2] - client_w) / 2))
  local top=$((g[3] - client_h - border))
  twip_centre "$2" "$3" "$4" "$5"
  click $((g[0] + border + CX)) $((g[1] + top + CY))
}

# save_calibration_exe SLOT TITLE: in the running caromin.exe ($CAROMIN_PID, its panel $PANEL),
# points the table's edges and a ball (top 123, bottom 567, left 87, right 911, diameter 31),
# ticks "prompt on possible error" and stores it all in SLOT under TITLE through the save
# dialog, which is left open on its OK (a message box may follow). A title beyond the
# keyboard's characters needs `map_characters TITLE` before caromin.exe starts: wine reads the
# keyboard's map once.
save_calibration_exe() {
  local slot=$1 title=$2
  click_panel_button "$PANEL" settings
  wait_window "$CAROMIN_PID" '^设置$' 20
  CALIB=$WINDOW
  focus_wine "$CALIB"
  capture w 400 123
  capture s 400 567
  capture a 87 300
  capture d 911 300
  capture g 500 333
  capture h 531 333
  click_calibration "$CALIB" Check1
  settle
  click_calibration "$CALIB" Command1
  wait_window "$CAROMIN_PID" '^Caromin 保存设置$' 20
  DIALOG=$WINDOW
  focus_wine "$DIALOG"
  # The dialog's controls, in twips (left top width height): slot, title, OK.
  click_in_frame "$DIALOG" 4200 120 255 270
  keys "$slot"
  click_in_frame "$DIALOG" 2040 480 2295 270
  type_text "$title"
  settle
  screenshot save-dialog >/dev/null
  click_in_frame "$DIALOG" 1320 960 735 255
}
