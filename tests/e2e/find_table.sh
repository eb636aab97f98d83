#!/usr/bin/env bash
# Finding the table with one key on the practice table: with the pointer on the cloth, F in the
# calibration window fills the six fields with what careful pointing gives (the first cushion
# pixel walking out from the cloth on each side, a ball's outermost pixels apart), the status
# line says so, confirming stores them, and precise aiming, on the exact values found, drops a
# direct shot and a long two-ball combination that whole-pixel aiming misses. The ball finder
# of precise aiming reads anti-aliased balls only: on the crisp table the shots are standard
# aiming's, a direct shot and a combination of practice_table.sh, which the found fields must
# pot as well as pointed ones. The button "自动识别" does the same from anywhere. Run crisp in
# English and anti-aliased in Chinese:
#   find_table.sh CAROMIN TABLE LANGUAGE crisp|antialiased
set -Eeuo pipefail
export E2E_LANGUAGE=${3:-zh}
source "$(dirname "$0")/lib.sh"
source "$(dirname "$0")/practice_lib.sh"
DRAWING=${4:-antialiased}
e2e_setup "find_table_${E2E_LANGUAGE}_$DRAWING" "$1"
TABLE_PROGRAM=${2:-$(dirname "$1")/caromin-table}
[[ -x "$TABLE_PROGRAM" ]] || fail "no practice table program at $TABLE_PROGRAM"
if [[ "$DRAWING" == antialiased ]]; then
  LAYOUT="$(cd "$(dirname "$0")" && pwd)/precise_aiming.layout"
else
  LAYOUT="$(cd "$(dirname "$0")" && pwd)/practice_table.layout"
fi
EVENTS="$WORK/table.events"
EXACT="$PROGRAM_DIR/DataFiles/ExactTables.txt"
drawing=()
[[ "$DRAWING" == antialiased ]] && drawing=(--antialiased)

"$TABLE_PROGRAM" --geometry 1024x635+0+0 --layout "$LAYOUT" "${drawing[@]}" --events \
  >"$EVENTS" 2>"$WORK/table.log" &
TABLE_PID=$!
E2E_PIDS+=("$TABLE_PID")
wait_events table 1 "the table to show"
wait_window "$TABLE_PID" 'practice table'
TABLE_WINDOW=$WINDOW
TABLE=$(last_event table)
LEFT=$(field "$TABLE" left)
TOP=$(field "$TABLE" top)
declare -A BALL
for n in 0 1 2 3 5; do BALL[$n]=$(ball_in "$TABLE" "$n"); done
b() { echo "${BALL[$1]/ /,}"; }

# Careful pointing: the cushion edges walking out from the cloth, clear of every ball and of the
# pockets' mouths; a ball's outermost pixels on its middle row, each the first pixel from
# outside that is not cloth.
PNG=$(screenshot table)
x0=$((LEFT + 300)) y0=$((TOP + 100))
first_change "$PNG" $x0 $y0 0 -1 && top_y=$CHANGE_Y
first_change "$PNG" $x0 $y0 0 1 && bottom_y=$CHANGE_Y
first_change "$PNG" $x0 $y0 -1 0 && left_x=$CHANGE_X
first_change "$PNG" $x0 $y0 1 0 && right_x=$CHANGE_X
read -r cx cy <<<"${BALL[0]}"
DIAMETER=$(field "$TABLE" ballDiameter)
first_change "$PNG" $((cx - DIAMETER - 5)) "$cy" 1 0 && g_x=$CHANGE_X
first_change "$PNG" $((cx + DIAMETER + 5)) "$cy" -1 0 && h_x=$CHANGE_X
echo "[$E2E_NAME] careful pointing: edges $top_y $bottom_y $left_x $right_x, G and H $((h_x - g_x)) apart"
# The diameter field is the ball's diameter less one, as G and H on its outermost pixels give it
# where a ball's edge is crisp; an anti-aliased edge adds a faint pixel on each side, which
# careful pointing may or may not take.
[[ "$DRAWING" == antialiased ]] || (( h_x - g_x == DIAMETER - 1 )) ||
  fail "G and H on the crisp ball are $((h_x - g_x)) apart, not its diameter $DIAMETER less one"
POINTED="$top_y $bottom_y $left_x $right_x $((DIAMETER - 1))"

: >"$DATA_FILE"
start_caromin
wait_panel "$CAROMIN_PID"
open_calibration "$CAROMIN_PID" "$PANEL"
if [[ "$DRAWING" == antialiased ]]; then
  click_calibration "$CALIB" Check3
  wait_until 5 "precise aiming kept" grep -qx 'preciseAiming=1' "$PROGRAM_DIR/DataFiles/Caromin.ini"
fi
# The window opens over the table: moved down, off the table, by its title (291 x 20 px), as a
# user moves it; most of it off the screen, the top field and the button still on it.
drag_window_to "$CALIB" 0 0 291 20 356 640

# expect_fields WHAT: 确定 stores the fields as the previous settings: they must be careful
# pointing's; the exact values go beside them.
expect_fields() {
  # Slot 10's title is kept in Chinese whatever the program's language.
  local title="前一次的设置!"
  drag_window_to "$CALIB" 0 0 291 20 356 262
  confirm_calibration "$CAROMIN_PID" "$CALIB"
  wait_focus "$PANEL" "the panel after $1"
  wait_file_size "$DATA_FILE" 380 "slot 10 to be written"
  # shellcheck disable=SC2086
  expect_record "$DATA_FILE" 10 "$title" $POINTED 0
  wait_until 5 "the exact values beside the record" grep -q '^slot 10 fields ' "$EXACT"
  grep -q "^slot 10 fields $POINTED exact " "$EXACT" ||
    fail "$1: $EXACT holds $(grep '^slot 10' "$EXACT"), not the fields $POINTED"
  echo "[$E2E_NAME] $1: fields $POINTED; $(grep '^slot 10' "$EXACT")"
}

# F with the pointer on the cloth, in the focused top field.
focus "$CALIB"
click_calibration "$CALIB" Text1
capture f $((LEFT + 300)) $((TOP + 200))
SHOT_NAME="calibration-after-f-$E2E_LANGUAGE-$DRAWING"
drag_window_to "$CALIB" 0 0 291 20 356 262
settle 0.3
echo "[$E2E_NAME] screenshot after F: $(screenshot "$SHOT_NAME")"
drag_window_to "$CALIB" 0 0 291 20 356 640
expect_fields "F"

if [[ "$DRAWING" == antialiased ]]; then
  play "the two-ball combination, precise" 5 6 "2@$(b 2)" "2@$(b 3)" "1@$(b 5)" "6@$START"
  rerack key
  focus "$PANEL"
  play "the direct shot, precise" 1 4 "1@$(b 1)" "4@$START"
else
  play "the direct shot 1 2" 1 2 "1@$(b 1)" "2@$START"
  rerack key
  focus "$PANEL"
  play "the combination 2 1 6" 5 6 "2@$(b 2)" "1@$(b 5)" "6@$START"
fi
rerack key
focus "$PANEL"

# The button from a window dragged off the table: the same fields, whatever they held.
open_calibration "$CAROMIN_PID" "$PANEL"
drag_window_to "$CALIB" 0 0 291 20 356 640
capture_into "$CALIB" Text1 w $((LEFT + 300)) $((TOP + 5))
click_calibration "$CALIB" Command6
handled
expect_fields "the button"
expect_alive "$CAROMIN_PID"
