#!/usr/bin/env bash
# caromin.exe under wine: the table is calibrated by pointing and typing the capture letters in
# the calibration window, and then a direct shot and a bank glide the real pointer to the very
# points the Linux program reaches for the same calibration and balls (worked out by hand in
# ../e2e/calibrate_and_shoot.sh), hold it there for the dwell and free it afterwards. The
# confirmation stores the fields as slot 10, with the bytes the Linux program writes.
set -euo pipefail
source "$(dirname "$0")/lib.sh"
wine_e2e_setup calibrate_and_shoot "$1" "$2"

: >"$DATA_FILE"
start_caromin_exe
wait_panel_exe "$CAROMIN_PID"
wait_geometry "$PANEL" 712 635 310 76 "main panel"

click_panel_button "$PANEL" settings
wait_window "$CAROMIN_PID" '^设置$' 20
CALIB=$WINDOW
# 4680 x 3930 twips = 312 x 262 px, centred: (5340, 3795) twips = (356, 253) px.
wait_geometry "$CALIB" 356 253 312 262 "calibration window"

# The window opens with the focus in the top cushion field; each capture moves it on.
focus_wine "$CALIB"
capture w 412 150   # top cushion edge at y 150
capture S 412 450   # bottom cushion edge at y 450
capture a 100 300   # left cushion edge at x 100
capture D 700 300   # right cushion edge at x 700
capture g 300 380   # a ball's left edge at x 300 ...
capture H 324 380   # ... and its right edge at x 324: diameter 24
click_calibration "$CALIB" Text6
keys BackSpace 3
settle
screenshot calibration >/dev/null
click_calibration "$CALIB" Command2
wait_window_gone "$CAROMIN_PID" '^设置$'

wait_file_size "$DATA_FILE" 380 "slot 10 to be written"
expect_record "$DATA_FILE" 10 "前一次的设置!" 150 450 100 700 24 0

# Confirming hands the keyboard back to the panel.
wait_focus "$PANEL" "the main panel after 确定"
sleep 0.3
START=200,600

# 1 3: target ball (500,300) straight into the top-right pocket: aim (480,314).
type_shot 1@500,300 3@$START
expect_aim 480 314 "the direct shot 1 3"

# 1 7 1 5: target ball (300,250) banked off the top cushion into the bottom middle pocket:
# aim (294,274).
type_shot 1@300,250 7@$START 1@$START 5@$START
expect_aim 294 274 "the bank shot 1 7 1 5"

expect_alive "$CAROMIN_PID"
