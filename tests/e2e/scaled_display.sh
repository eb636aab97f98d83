#!/usr/bin/env bash
# With Qt scaling the user interface by 2 (QT_SCALE_FACTOR=2), one logical unit of Qt is two
# screen pixels, yet shots are planned in screen pixels: coordinates captured on odd pixels,
# the aim point and the one-pixel nudges must all come out on the exact pixel, never rounded to
# an even one.
set -euo pipefail
source "$(dirname "$0")/lib.sh"
e2e_setup scaled_display "$1"

: >"$DATA_FILE"   # present, so that the confirmation stores the captured fields as slot 10
start_caromin QT_SCALE_FACTOR=2
wait_panel "$CAROMIN_PID"
read -r _ _ pw ph < <(geometry "$PANEL")
# The panel keeps its size in screen pixels (4650 x 1140 twips = 310 x 76).
[[ "$pw $ph" == "310 76" ]] || fail "scaled panel is ${pw}x${ph} pixels, expected 310x76"

open_calibration "$CAROMIN_PID" "$PANEL"
focus "$CALIB"
capture w 400 151   # top 151
capture s 400 451   # bottom 451
capture a 101 300   # left 101
capture d 701 300   # right 701
capture g 301 381
capture h 310 381   # diameter |301 - 310| = 9
set_dwell "$CALIB" 9   # the longest dwell: time for the nudges below
confirm_calibration "$CAROMIN_PID" "$CALIB"
wait_file_size "$DATA_FILE" 380 "slot 10 to be written"
expect_record "$DATA_FILE" 10 "前一次的设置!" 151 451 101 701 9 0

# The table: D = 9 + 1 = 10, K = floor(10 / 10) = 1
#   left = round(101 + 5 - 1) = 105, top = round(151 + 5 - 1) = 155,
#   right = round(701 - 5 + 1) = 697, bottom = round(451 - 5 + 1) = 447
# Pocket 3 (top right) is (697,155).
#
# 1 3 with the target ball at (503,301):
#   d = (503 - 697, 301 - 155) = (-194, 146), dist = floor(sqrt(37636 + 21316))
#     = floor(sqrt(58952)) = floor(242.80) = 242, ratio = 242 / 10 = 24.2
#   x = 503 - floor(194 / 24.2) = 503 - floor(8.02) = 495
#   y = 301 + floor(146 / 24.2) = 301 + floor(6.03) = 307
focus "$PANEL"
type_shot 1@503,301 3@201,601
wait_pointer 495 307 10 "aim point of 1 3 on odd pixels"

# Nudges during the dwell, each from the pinned aim point: Ctrl+D ten pixels right, W one up,
# A one left, Ctrl+S ten down.
for nudge in "ctrl+d 505 307" "w 505 306" "a 504 306" "ctrl+s 504 316" "d 505 316"; do
  read -r key x y <<<"$nudge"
  keys "$key"
  wait_pointer "$x" "$y" 5 "after the nudge $key"
done
# The dwell holds the nudged point: moved away, the pointer comes back to it.
move 600 200
wait_pointer 505 316 3 "held on the nudged aim point"
expect_alive "$CAROMIN_PID"
