#!/usr/bin/env bash
# caromin.exe under wine finds the table with F: the Linux build's practice table (drawn
# anti-aliased) on the same X server, the calibration window dragged off it, F with the pointer
# on the cloth. The six fields are careful pointing's (the cushion edges walking out from the
# cloth, the ball's diameter less one), confirming stores them as slot 10 and the exact values
# go beside them, written through the Windows file calls.
#   find_table.sh CAROMIN.EXE PREFIX TABLE_PROGRAM
set -Eeuo pipefail
source "$(dirname "$0")/lib.sh"
source "$(dirname "$0")/../e2e/practice_lib.sh"
TABLE_PROGRAM=${3:-}
if [[ ! -x "$TABLE_PROGRAM" ]]; then
  echo "SKIP [find_table]: no practice table program at '$TABLE_PROGRAM' (build the dev preset)" >&2
  exit 77
fi
wine_e2e_setup find_table "$1" "$2"
EVENTS="$WORK/table.events"
EXACT="$PROGRAM_DIR/DataFiles/ExactTables.txt"

"$TABLE_PROGRAM" --geometry 1024x635+0+0 --layout "$(dirname "$0")/../e2e/precise_aiming.layout" \
  --antialiased --events >"$EVENTS" 2>"$WORK/table.log" &
TABLE_PID=$!
E2E_PIDS+=("$TABLE_PID")
wait_events table 1 "the table to show"
TABLE=$(last_event table)
LEFT=$(field "$TABLE" left)
TOP=$(field "$TABLE" top)
DIAMETER=$(field "$TABLE" ballDiameter)

# Careful pointing, clear of the balls and of the pockets' mouths (as ../e2e/find_table.sh).
PNG=$(screenshot table)
x0=$((LEFT + 300)) y0=$((TOP + 100))
first_change "$PNG" $x0 $y0 0 -1 && top_y=$CHANGE_Y
first_change "$PNG" $x0 $y0 0 1 && bottom_y=$CHANGE_Y
first_change "$PNG" $x0 $y0 -1 0 && left_x=$CHANGE_X
first_change "$PNG" $x0 $y0 1 0 && right_x=$CHANGE_X
POINTED="$top_y $bottom_y $left_x $right_x $((DIAMETER - 1))"

: >"$DATA_FILE"
start_caromin_exe
wait_panel_exe "$CAROMIN_PID"
click_panel_button "$PANEL" settings
wait_window "$CAROMIN_PID" '^设置$' 20
CALIB=$WINDOW
# Off the table, by its title, most of it below the screen; the top field still on it.
drag_window_to "$CALIB" 0 0 291 20 356 640
focus_wine "$CALIB"
click_calibration "$CALIB" Text1
capture f $((LEFT + 300)) $((TOP + 200))
drag_window_to "$CALIB" 0 0 291 20 356 262
settle 0.3
screenshot calibration-after-f >/dev/null
click_calibration "$CALIB" Command2
wait_window_gone "$CAROMIN_PID" '^设置$'
wait_file_size "$DATA_FILE" 380 "slot 10 to be written"
# shellcheck disable=SC2086
expect_record "$DATA_FILE" 10 "前一次的设置!" $POINTED 0
wait_until 5 "the exact values beside the record" grep -q "^slot 10 fields $POINTED exact " "$EXACT"
echo "[$E2E_NAME] fields $POINTED; $(grep '^slot 10' "$EXACT")"
expect_alive "$CAROMIN_PID"
