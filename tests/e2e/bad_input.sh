#!/usr/bin/env bash
# Careless and hostile use. First a fast, seeded storm of random keys, clicks, double-clicks and
# pointer moves (screen edges included) over every window the program opens; afterwards the
# program must still run and still do its work: nudge the pointer, take a calibration and glide
# to a computed aim point. Then the failures a user can meet: a missing help page, and a data
# file or DataFiles directory the program may not write. Each is told in a message box titled
# "Caromin", and the program carries on.
set -euo pipefail
source "$(dirname "$0")/lib.sh"
e2e_setup bad_input "$1"

SEED=${E2E_SEED:-20240611}
echo "[$E2E_NAME] storm seed $SEED"

start_caromin
wait_panel "$CAROMIN_PID"

# ---- the storm ----
# lib.sh's storm: everything except the two ways out, Esc and the quit button.
RANDOM=$SEED

# Half the clicks land inside one of the program's windows (a random point of it), some on the
# panel's window buttons, so that every window opens and gets its share.
for ((batch = 0; batch < 20; batch++)); do
  read -r PX PY _ _ < <(geometry "$PANEL")
  targets=()
  for w in $(windows_of "$CAROMIN_PID" ''); do
    targets+=("$(geometry "$w" || true)")
  done
  echo "batch $batch: ${#targets[@]} windows: $(for w in $(windows_of "$CAROMIN_PID" ''); do
    printf '[%s] ' "$(timeout 5 xdotool getwindowname "$w" 2>/dev/null || true)"; done)" >>"$WORK/storm.log"
  actions=()
  for ((i = 0; i < 12; i++)); do
    storm_point
    case $((RANDOM % 12)) in
      0 | 1) actions+=(mousemove -- "$RX" "$RY") ;;
      2 | 3 | 4)
        if ((${#targets[@]} > 0)); then
          read -r tx ty tw th <<<"${targets[RANDOM % ${#targets[@]}]}"
          RX=$((tx + RANDOM % tw))
          RY=$((ty + RANDOM % th))
        fi
        storm_spares_quit "$PX" "$PY" && actions+=(mousemove -- "$RX" "$RY" click 1)
        ;;
      5)
        b=(${PANEL_BUTTON[${STORM_BUTTONS[RANDOM % 4]}]})
        twip_centre "${b[0]}" 0 "${b[1]}" 390
        actions+=(mousemove -- $((PX + CX)) $((PY + CY)) click 1)
        ;;
      6) storm_spares_quit "$PX" "$PY" && actions+=(mousemove -- "$RX" "$RY" click --repeat 2 --delay 40 1) ;;
      *) actions+=(key --delay 5 "${STORM_KEYS[RANDOM % ${#STORM_KEYS[@]}]}") ;;
    esac
  done
  timeout 20 xdotool "${actions[@]}" 2>/dev/null || true
  # Now and then the keyboard focus goes to another of the program's windows.
  if ((RANDOM % 3 == 0)); then
    ws=($(windows_of "$CAROMIN_PID" ''))
    ((${#ws[@]} > 0)) && timeout 5 xdotool windowfocus "${ws[RANDOM % ${#ws[@]}]}" 2>/dev/null || true
  fi
  expect_alive "$CAROMIN_PID" "during the storm (batch $batch, seed $SEED)"
done
screenshot after-storm >/dev/null
expect_alive "$CAROMIN_PID" "after the storm (seed $SEED)"

# ---- the program still answers ----
# Close what the storm left waiting: message boxes, and an open drop-down (a click elsewhere).
for ((round = 0; round < 10; round++)); do
  boxes=($(message_boxes "$CAROMIN_PID" "$PANEL"))
  ((${#boxes[@]} == 0)) && break
  confirm_message_box "${boxes[0]}" "$CAROMIN_PID"
done
[[ -z "$(message_boxes "$CAROMIN_PID" "$PANEL")" ]] || fail "message boxes keep coming after the storm"
click 1015 10

# A shot the storm may have started ends with its dwell: wait until the pointer is free.
wait_until 20 "the pointer to be free after the storm" pointer_stays 400 300
# A press on the panel's title while a shot glided the pointer drags the panel: a user drags it
# back before using its buttons.
panel_home
# W/A/S/D nudge the pointer from where it rests, whatever the shot state.
focus "$PANEL"
keys d
wait_pointer 401 300 5 "the panel's nudge key after the storm"

# A whole calibration and shot. The fields may hold what the storm left, so each is emptied
# before its letter; a calibration window still open (maybe dragged anywhere) is closed by its
# panel button first, and opened afresh.
if [[ -n "$(windows_of "$CAROMIN_PID" '^设置$')" ]]; then
  click_panel_button "$PANEL" settings
  wait_window_gone "$CAROMIN_PID" '^设置$'
fi
calibrate_and_shoot_after_storm "$CAROMIN_PID" "$PANEL"

# ---- the help page ----
HELP_LINK="2880 2640 1575 255"   # " 阅读帮助->>> " on the help window
: >"$E2E_OPENED_LOG"
click_panel_button "$PANEL" help
wait_window "$CAROMIN_PID" '^如何使用$'
click_control "$WINDOW" $HELP_LINK
wait_until 10 "the help page to be handed to xdg-open" grep -q 'Help/Help.htm' "$E2E_OPENED_LOG"
wait_window_gone "$CAROMIN_PID" '^如何使用$'
[[ -z "$(message_boxes "$CAROMIN_PID" "$PANEL")" ]] || fail "a message box although the help page exists"

mv "$PROGRAM_DIR/DataFiles/Help/Help.htm" "$WORK/Help.htm.away"
: >"$E2E_OPENED_LOG"
click_panel_button "$PANEL" help
wait_window "$CAROMIN_PID" '^如何使用$'
click_control "$WINDOW" $HELP_LINK
wait_message_box "$CAROMIN_PID" "$PANEL"
confirm_message_box "$WINDOW" "$CAROMIN_PID"
wait_window_gone "$CAROMIN_PID" '^如何使用$'
expect_alive "$CAROMIN_PID" "after the missing help page"
[[ ! -s "$E2E_OPENED_LOG" ]] || fail "a missing help page was handed on: $(cat "$E2E_OPENED_LOG")"
mv "$WORK/Help.htm.away" "$PROGRAM_DIR/DataFiles/Help/Help.htm"

focus "$PANEL"
keys Escape
wait_exit "$CAROMIN_PID"
[[ $EXIT_STATUS == 0 ]] || fail "caromin ended with status $EXIT_STATUS after Esc"

# ---- a data file the program may not write ----
# As root every file is writable: the program then runs as an unprivileged user.
if [[ $(id -u) == 0 ]] && ! command -v setpriv >/dev/null; then
  echo "[$E2E_NAME] no setpriv to run without root: the read-only cases are not run"
  exit 0
fi
# The program keeps its data beside itself only where that folder is writable when it starts
# (elsewhere it uses the user's data folder): the folder is the user's, and is made read-only
# once the program runs.
rm -f "$DATA_FILE"
if [[ $(id -u) == 0 ]]; then chown 65534:65534 "$PROGRAM_DIR/DataFiles"; fi
E2E_AS_NOBODY=1 start_caromin
wait_panel "$CAROMIN_PID"
chmod a-w "$PROGRAM_DIR/DataFiles"

# A record saved while DataFiles cannot take a new file.
capture_table "$CAROMIN_PID" "$PANEL"
click_calibration "$CALIB" Command1
wait_window "$CAROMIN_PID" '^Caromin 保存设置$'
DIALOG=$WINDOW
focus "$DIALOG"
click_control "$DIALOG" 4200 120 255 270   # slot field
keys 1
click_control "$DIALOG" 1320 960 735 255   # 确定
wait_message_box "$CAROMIN_PID" "$PANEL"
confirm_message_box "$WINDOW" "$CAROMIN_PID"
settle
expect_alive "$CAROMIN_PID" "after saving into a read-only DataFiles"
[[ ! -e "$DATA_FILE" ]] || fail "a data file appeared in the read-only DataFiles"
[[ -z "$(message_boxes "$CAROMIN_PID" "$PANEL")" ]] || fail "more message boxes after the read-only save"
if [[ -n "$(windows_of "$CAROMIN_PID" '^Caromin 保存设置$')" ]]; then
  click_control "$DIALOG" 2520 960 735 255   # 取消
  wait_window_gone "$CAROMIN_PID" '^Caromin 保存设置$'
fi

# A data file that exists but is read-only: confirming the calibration cannot store slot 10,
# says so, and publishes the calibration all the same.
chmod u+w "$PROGRAM_DIR/DataFiles"
head -c 380 /dev/zero >"$DATA_FILE"
chmod 444 "$DATA_FILE"
chmod a-w "$PROGRAM_DIR/DataFiles"
set_dwell "$CALIB" 3
click_calibration "$CALIB" Command2
wait_message_box "$CAROMIN_PID" "$PANEL"
confirm_message_box "$WINDOW" "$CAROMIN_PID"
wait_window_gone "$CAROMIN_PID" '^设置$'
expect_alive "$CAROMIN_PID" "after confirming into a read-only data file"
[[ $(hex "$DATA_FILE" 0 380) =~ ^0{760}$ ]] || fail "the read-only data file changed"
focus "$PANEL"
type_shot 1@500,300 3@200,600
expect_aim 480 314 "a direct shot after the read-only data file"
chmod u+w "$PROGRAM_DIR/DataFiles"
