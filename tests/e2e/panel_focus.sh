#!/usr/bin/env bash
# The keyboard back to the panel after a shot, on a real X server. Another program's window (a
# stand-in for the game) takes the keyboard while the pointer is held, as the click that
# strikes gives it to the game. Unticked (the default), the keyboard stays with that window
# when the shot ends; ticked (Check2 in the calibration window), the panel has it again once
# the dwell has reset it, and the choice is still there after a restart.
set -euo pipefail
source "$(dirname "$0")/lib.sh"
e2e_setup panel_focus "$1"

# The game: any window of another client that can take the keyboard.
_game_window() {
  GAME=$(timeout 5 xdotool search --onlyvisible --name '^game$' 2>/dev/null | head -n1)
  [[ -n "$GAME" ]]
}
xev -geometry 200x150+20+20 -name game >/dev/null 2>&1 &
E2E_PIDS+=("$!")
wait_until 10 "the stand-in game window" _game_window

calibrate() {
  capture_table "$CAROMIN_PID" "$PANEL"
  set_dwell "$CALIB" 1
}

# shoot: a direct shot into pocket 3 (aim point (480, 314), as in bad_input), the game takes
# the keyboard while the pointer is held, and the dwell ends.
shoot() {
  focus "$PANEL"
  type_shot 1@500,300 3@200,600
  wait_pointer 480 314 10 "the aim point"
  focus "$GAME"
  # The dwell (1 s) and the reset after it; the pointer is the user's again.
  sleep 2
  handled
}

start_caromin
wait_panel "$CAROMIN_PID"

# ---- unticked: the keyboard stays with the game ----
calibrate
confirm_calibration "$CAROMIN_PID" "$CALIB"
shoot
focus_is "$GAME" || fail "with the setting off the focus left the game ($E2E_SEEN)"

# ---- ticked: the panel takes it back ----
calibrate
click_calibration "$CALIB" Check2
settle
[[ -f "$PROGRAM_DIR/DataFiles/Caromin.ini" ]] || fail "the choice was not stored"
confirm_calibration "$CAROMIN_PID" "$CALIB"
shoot
wait_focus "$PANEL" "the main panel after the shot"

# ---- kept across a restart ----
focus "$PANEL"
keys Escape
wait_exit "$CAROMIN_PID"
start_caromin
wait_panel "$CAROMIN_PID"
calibrate
confirm_calibration "$CAROMIN_PID" "$CALIB"
shoot
wait_focus "$PANEL" "the main panel after a shot, after the restart"
