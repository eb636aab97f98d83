#!/usr/bin/env bash
# Calibrates the table by pointing and typing the capture letters, as a user does, and then
# plays shots on the main panel: a direct shot, a bank of the target ball, a combination
# through a temporary ball, a bank of the cue ball typed after a cancelled start, and a direct
# shot typed after a click on "Time:" has emptied a started sequence. For each, the pointer must
# glide to the aim point computed by hand below, be held there for the dwell, and be free again
# afterwards.
set -euo pipefail
source "$(dirname "$0")/lib.sh"
e2e_setup calibrate_and_shoot "$1"

# An empty data file: confirming the calibration then stores the captured fields as slot 10,
# which shows that every letter went into its own field.
: >"$DATA_FILE"

start_caromin
wait_panel "$CAROMIN_PID"
# 1024 x 768 pixels are 15360 x 11520 twips: left = 15360 - 4680 = 10680 twips = 712 px,
# top = 11520 - 1995 = 9525 twips = 635 px; 4650 x 1140 twips = 310 x 76 px.
expect_geometry "$PANEL" 712 635 310 76 "main panel"

open_calibration "$CAROMIN_PID" "$PANEL"
# 4680 x 3930 twips = 312 x 262 px, centred: ((15360 - 4680) / 2, (11520 - 3930) / 2) twips
# = (5340, 3795) twips = (356, 253) px.
expect_geometry "$CALIB" 356 253 312 262 "calibration window"

# The window opens with the focus in the top cushion field; each capture moves it on to the
# next field (W top, S bottom, A left, D right, then G and H for the diameter in one field).
focus "$CALIB"
capture w 412 150   # top cushion edge at y 150
capture S 412 450   # bottom cushion edge at y 450
capture a 100 300   # left cushion edge at x 100
capture D 700 300   # right cushion edge at x 700
capture g 300 380   # a ball's left edge at x 300 ...
capture H 324 380   # ... and its right edge at x 324: diameter |300 - 324| = 24
set_dwell "$CALIB" 3
confirm_calibration "$CAROMIN_PID" "$CALIB"

wait_file_size "$DATA_FILE" 380 "slot 10 to be written"
expect_record "$DATA_FILE" 10 "前一次的设置!" 150 450 100 700 24 0

# The table derived from these inputs, with D the diameter plus one and K = floor(D / 10):
#   D = 25, K = 2
#   left cushion line   = round(100 + 12.5 - 2) = round(110.5) = 110 (half to even)
#   top cushion line    = round(150 + 12.5 - 2) = round(160.5) = 160
#   right cushion line  = round(700 - 12.5 + 2) = round(689.5) = 690
#   bottom cushion line = round(450 - 12.5 + 2) = round(439.5) = 440
#   middle pockets x    = round((690 - 110) / 2 + 110) = 400
#   top middle pocket y = round(160 - 50 / 3) = round(143.33) = 143
#   bottom middle y     = round(50 / 3 + 440) = round(456.67) = 457
# Pockets: 1 (110,160)  2 (400,143)  3 (690,160)  4 (110,440)  5 (400,457)  6 (690,440).
#
# ghost(A, B), the point where the striking ball's centre meets A to send it towards B:
#   dist = floor(sqrt(dx^2 + dy^2)) with d = A - B, ratio = dist / D,
#   each axis: A + floor(|A - B| / ratio) away from B (unchanged when equal).
# bank(P1, P2, cushion): the point of the cushion line between P1 and the mirror image of P2,
#   rounded half to even.

# Confirming hands the keyboard back to the panel: the shot keys go straight to it.
wait_focus "$PANEL" "the main panel after 确定"
START=200,600   # where the pointer rests for keys that name no ball

# 1 3: target ball (500,300) straight into pocket 3 (690,160).
#   d = (-190, 140), dist = floor(sqrt(36100 + 19600)) = floor(236.01) = 236, ratio = 9.44
#   x = 500 - floor(190 / 9.44) = 500 - floor(20.13) = 480
#   y = 300 + floor(140 / 9.44) = 300 + floor(14.83) = 314
type_shot 1@500,300 3@$START
expect_aim 480 314 "the direct shot 1 3"

# 1 7 1 5: target ball (300,250) banked off the top cushion (y 160) into pocket 5 (400,457).
#   K = bank(T, P5, top): d1 = 250 - 160 = 90, d2 = 457 - 160 = 297,
#       x = 300 + 100 * 90 / 387 = 323.26 -> 323; K = (323,160)
#   ghost(T, K): d = (-23, 90), dist = floor(sqrt(529 + 8100)) = floor(92.89) = 92, ratio 3.68
#       x = 300 - floor(23 / 3.68) = 300 - floor(6.25) = 294
#       y = 250 + floor(90 / 3.68) = 250 + floor(24.46) = 274
type_shot 1@300,250 7@$START 1@$START 5@$START
expect_aim 294 274 "the bank shot 1 7 1 5"

# 2 1 3: temporary ball A (250,350) drives the target ball (400,300) into pocket 3 (690,160).
#   G = ghost(T, P3): d = (-290, 140), dist = floor(sqrt(84100 + 19600)) = floor(322.02) = 322,
#       ratio 12.88; x = 400 - floor(22.52) = 378, y = 300 + floor(10.87) = 310; G = (378,310)
#   ghost(A, G): d = (-128, 40), dist = floor(sqrt(16384 + 1600)) = floor(134.1) = 134,
#       ratio 5.36; x = 250 - floor(23.88) = 227, y = 350 + floor(7.46) = 357
type_shot 2@250,350 1@400,300 3@$START
expect_aim 227 357 "the combination 2 1 3"

# 1 then 0 cancels: the panel starts afresh, so the 3 that follows begins a new sequence.
# 3 1 4 1 7: the cue ball (300,380) banks off the right cushion (x 690) onto the centre of the
# target ball (500,200); the aim point is the bank point itself.
#   d1 = 690 - 300 = 390, d2 = 690 - 500 = 190,
#   y = 380 + (200 - 380) * 390 / 580 = 380 - 121.03 = 258.97 -> 259; aim (690,259)
type_shot 1@500,300 0@$START 3@$START 1@300,380 4@$START 1@500,200 7@$START
expect_aim 690 259 "the cue-ball bank 3 1 4 1 7 after a cancelled 1"
# The cancel reads the dwell field of the calibration window, loading that window unseen.
[[ -z "$(windows_of "$CAROMIN_PID" '^设置$')" ]] || fail "the cancel showed the calibration window"

# A click on "Time:" (3720, 650, 855 x 255 twips on the panel) in the middle of a shot empties
# the key sequence: after 2 and the click, 1 3 is the direct shot again, aimed at (480,314) as
# above, not the combination 2 1 3 with ball A at (250,350).
type_shot 2@250,350
click_control "$PANEL" 3720 650 855 255
settle 0.2
type_shot 1@500,300 3@$START
expect_aim 480 314 "1 3 after 2 and a click on Time:"

expect_alive "$CAROMIN_PID"
