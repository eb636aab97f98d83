#!/usr/bin/env bash
# Precise aiming on the practice table drawn as games draw balls: anti-aliased, at fractions of
# a pixel. Ticked in the calibration window (and kept in Caromin.ini), Caromin finds each ball
# the user names from its edge on the screen, fits the diameter at the calibration's H, and
# puts the pointer far out on the exact line from the cue ball. A long two-ball combination
# that whole-pixel aiming misses drops, and so does a direct shot; unticked, the same
# combination is aimed as before, at the whole-pixel ghost-ball point, and misses again.
set -Eeuo pipefail
source "$(dirname "$0")/lib.sh"
source "$(dirname "$0")/practice_lib.sh"
e2e_setup precise_aiming "$1"
TABLE_PROGRAM=${2:-$(dirname "$1")/caromin-table}
[[ -x "$TABLE_PROGRAM" ]] || fail "no practice table program at $TABLE_PROGRAM"
LAYOUT="$(cd "$(dirname "$0")" && pwd)/precise_aiming.layout"
EVENTS="$WORK/table.events"
INI="$PROGRAM_DIR/DataFiles/Caromin.ini"

"$TABLE_PROGRAM" --geometry 1024x635+0+0 --layout "$LAYOUT" --antialiased --events \
  >"$EVENTS" 2>"$WORK/table.log" &
TABLE_PID=$!
E2E_PIDS+=("$TABLE_PID")
wait_events table 1 "the table to show"
wait_window "$TABLE_PID" 'practice table'
TABLE_WINDOW=$WINDOW
TABLE=$(last_event table)
LEFT=$(field "$TABLE" left)
TOP=$(field "$TABLE" top)
DIAMETER=$(field "$TABLE" ballDiameter)
declare -A BALL
for n in 0 1 2 3 5; do BALL[$n]=$(ball_in "$TABLE" "$n"); done
# Where a user points at a ball: the pixel under its centre.
b() { echo "${BALL[$1]/ /,}"; }

# The cushion edges, walking out from the cloth near the top cushion, clear of every ball; the
# cue ball's outermost pixels on its middle row: the first pixels that are not cloth.
PNG=$(screenshot table)
x0=$((LEFT + 470)) y0=$((TOP + 30))
first_change "$PNG" $x0 $y0 0 -1 && top_y=$CHANGE_Y
first_change "$PNG" $x0 $y0 0 1 && bottom_y=$CHANGE_Y
first_change "$PNG" $x0 $y0 -1 0 && left_x=$CHANGE_X
first_change "$PNG" $x0 $y0 1 0 && right_x=$CHANGE_X
read -r cx cy <<<"${BALL[0]}"
first_change "$PNG" $((cx - DIAMETER - 5)) "$cy" 1 0 && g_x=$CHANGE_X
first_change "$PNG" $((cx + DIAMETER + 5)) "$cy" -1 0 && h_x=$CHANGE_X

start_caromin
wait_panel "$CAROMIN_PID"
open_calibration "$CAROMIN_PID" "$PANEL"
# Precise aiming ticked before H, so that H fits the ball.
click_calibration "$CALIB" Check3
wait_until 5 "precise aiming kept in $INI" grep -qx 'preciseAiming=1' "$INI"
focus "$CALIB"
capture_into "$CALIB" Text1 w "$x0" "$top_y"
capture s "$x0" "$bottom_y"
capture a "$left_x" "$y0"
capture d "$right_x" "$y0"
capture g "$g_x" "$cy"
capture h "$h_x" "$cy"
set_dwell "$CALIB" 4
confirm_calibration "$CAROMIN_PID" "$CALIB"
wait_focus "$PANEL" "the panel after the calibration"

COMBINATION=("2@$(b 2)" "2@$(b 3)" "1@$(b 5)" "6@$START")
# far_from_cue WHAT BALL: the held pointer lies far out on the line from the cue ball, beyond the
# ball the cue ball strikes first by more than two ball widths, not at the ghost-ball point
# beside that ball.
far_from_cue() {
  local ax=${AIM% *} ay=${AIM#* } bx by
  read -r bx by <<<"${BALL[$2]}"
  local far=$(((ax - cx) * (ax - cx) + (ay - cy) * (ay - cy)))
  local ball=$(((bx - cx) * (bx - cx) + (by - cy) * (by - cy)))
  local beyond=$((2 * DIAMETER))
  ((far > ball + 2 * beyond * $(isqrt $ball) + beyond * beyond)) ||
    fail "$1: the pointer was held at $AIM, not far out on the line from the cue ball at $cx $cy"
}
# isqrt N: the whole square root.
isqrt() { awk -v n="$1" 'BEGIN { printf "%d", sqrt(n) }'; }

play "the two-ball combination, precise" 5 6 "${COMBINATION[@]}"
far_from_cue "the two-ball combination, precise" 2
rerack key
focus "$PANEL"
play "the direct shot, precise" 1 4 "1@$(b 1)" "4@$START"
far_from_cue "the direct shot, precise" 1
rerack key
focus "$PANEL"

# Unticked: whole-pixel aiming again, at the ghost-ball point beside ball 2.
open_calibration "$CAROMIN_PID" "$PANEL"
click_calibration "$CALIB" Check3
wait_until 5 "precise aiming off in $INI" grep -qx 'preciseAiming=0' "$INI"
click_calibration "$CALIB" Command3
wait_window_gone "$CAROMIN_PID" '^设置$'
focus "$PANEL"
strike "the two-ball combination, standard" "${COMBINATION[@]}"
read -r ax ay <<<"$AIM"
read -r x2 y2 <<<"${BALL[2]}"
(((ax - x2) * (ax - x2) + (ay - y2) * (ay - y2) <= (DIAMETER + 2) * (DIAMETER + 2))) ||
  fail "standard aiming held the pointer at $AIM, not at the ghost-ball point next to ball 2 ($x2 $y2)"
! potted 5 6 || fail "whole-pixel aiming potted the long combination this layout is built to miss (aim $AIM)"
echo "[$E2E_NAME] the two-ball combination, standard: aim $AIM, ball 5 not in pocket 6"
released "the two-ball combination, standard"
expect_alive "$CAROMIN_PID"
