#!/usr/bin/env bash
# Caromin against the practice table, its ground truth: the table (caromin-table, the second
# argument) shows a known layout and reports what happens on it; Caromin is calibrated on it by
# pointing at the cushion edges and a ball's edges as found in the table's pixels, and then
# plays a direct shot, a bank and a combination the way a user does: hover over the balls, type
# the digits, click while the pointer is held on the aim point. The table's events must show the
# target ball dropping in the pocket the shot named. The table is re-racked (R) between shots.
# Before that, the table refuses bad layout files and arguments with a message and status 2.
set -Eeuo pipefail
source "$(dirname "$0")/lib.sh"
source "$(dirname "$0")/practice_lib.sh"
e2e_setup practice_table "$1"
TABLE_PROGRAM=${2:-$(dirname "$1")/caromin-table}   # beside caromin when not given
[[ -x "$TABLE_PROGRAM" ]] || fail "no practice table program at $TABLE_PROGRAM"
LAYOUT="$(cd "$(dirname "$0")" && pwd)/practice_table.layout"
EVENTS="$WORK/table.events"
TABLE_GEOMETRY=1024x635+0+0   # the screen above Caromin's panel, as the table's default

# ---- bad input -----------------------------------------------------------------------------

# refused WHAT EXPECTED_MESSAGE ARG...: the table exits with status 2 at once, saying why on its
# error stream, and shows no window.
refused() {
  local what=$1 expected=$2
  shift 2
  local status=0
  timeout 20 "$TABLE_PROGRAM" "$@" >"$WORK/refused.out" 2>"$WORK/refused.err" || status=$?
  [[ $status == 2 ]] || fail "$what: exit status $status, expected 2 ($(cat "$WORK/refused.err"))"
  grep -qF -- "$expected" "$WORK/refused.err" ||
    fail "$what: expected '$expected' on the error stream, got: $(cat "$WORK/refused.err")"
  [[ ! -s "$WORK/refused.out" ]] || fail "$what: printed on standard output: $(cat "$WORK/refused.out")"
}

# Layout files, each with the line that is wrong in it and the message's telling part.
bad_layout() {
  local name=$1 expected=$2 text=$3
  printf '%b' "$text" >"$WORK/$name.layout"
  refused "layout $name" "$expected" --geometry "$TABLE_GEOMETRY" --layout "$WORK/$name.layout"
}
bad_layout two-fields "line 2: expected 'number x y', found 2 fields" '0 100 100\n1 200\n'
bad_layout four-fields "line 1: expected 'number x y', found 4 fields" '0 100 100 7\n'
bad_layout number "line 2: the ball number must be 0 (the cue ball) to 15, not '16'" \
  '# comment\n16 100 100\n0 300 300\n'
bad_layout not-a-number "line 1: x and y must be numbers of pixels" '0 1OO 100\n'
bad_layout not-finite "line 1: x and y must be numbers of pixels" '0 inf 100\n'
bad_layout binary "line 1: x and y must be numbers of pixels, not '???' '5'" '0 \xff\x01\xfe 5\n'
bad_layout twice "line 3: ball 1 is already placed on line 1" '1 50 50\n0 100 100\n1 200 200\n'
bad_layout no-cue "no cue ball" '1 100 100\n2 200 200\n'
bad_layout empty "no cue ball" ''
bad_layout outside "line 2: ball 4 lies outside the cushions" '0 100 100\n4 935 100\n'
bad_layout overlap "line 2: ball 1 lies on ball 0" '0 100 100\n1 120 100\n'
refused "a missing layout" "cannot be opened" --layout "$WORK/no-such.layout"
refused "a directory as layout" "is a directory" --layout "$WORK"
# Opening a FIFO waits for a writer that never comes; a device may never end.
mkfifo "$WORK/fifo.layout"
refused "a FIFO as layout" "is not a regular file" --layout "$WORK/fifo.layout"
refused "a device as layout" "is not a regular file" --layout /dev/zero
refused "a diameter out of range" "--ball-diameter wants a whole number of pixels from 12 to 30" \
  --ball-diameter 31
refused "a bad geometry" "--geometry wants WxH+X+Y" --geometry 1024x635
refused "a window too small" "is too small for a table" --geometry 200x100+0+0
refused "seed and layout" "exclude each other" --seed 3 --layout "$LAYOUT"
refused "an unknown argument" "unknown argument '--fast'" --fast

# ---- the table and Caromin -----------------------------------------------------------------

"$TABLE_PROGRAM" --geometry "$TABLE_GEOMETRY" --layout "$LAYOUT" --events >"$EVENTS" \
  2>"$WORK/table.log" &
TABLE_PID=$!
E2E_PIDS+=("$TABLE_PID")
echo "[$E2E_NAME] started the practice table, pid $TABLE_PID, events $EVENTS"
wait_events table 1 "the table to show"
wait_window "$TABLE_PID" 'practice table'
TABLE_WINDOW=$WINDOW
expect_geometry "$TABLE_WINDOW" 0 0 1024 635 "the practice table"
TABLE=$(last_event table)
LEFT=$(field "$TABLE" left)
TOP=$(field "$TABLE" top)
RIGHT=$(field "$TABLE" right)
BOTTOM=$(field "$TABLE" bottom)
DIAMETER=$(field "$TABLE" ballDiameter)
((DIAMETER == 21)) || fail "the table's balls are $DIAMETER px across, the default is 21"
declare -A BALL
for n in 0 1 2 3 5; do
  BALL[$n]=$(ball_in "$TABLE" "$n")
  read -r bx by <<<"${BALL[$n]}"
  # The layout's coordinates count from the cushion edges.
  want=$(awk -v n="$n" '$1 == n { print $2, $3 }' "$LAYOUT")
  [[ "$((bx - LEFT)) $((by - TOP))" == "$want" ]] ||
    fail "ball $n at ($bx,$by), the layout puts it at ($want) from the edges ($LEFT,$TOP)"
done

# Where a user would point: the cushion edges and ball 1's outermost pixels, found in the
# table's own pixels, walking out from the cloth. They must be what the table says it is.
PNG=$(screenshot table)
first_change "$PNG" 400 300 0 -1 && top_y=$CHANGE_Y
first_change "$PNG" 400 300 0 1 && bottom_y=$CHANGE_Y
first_change "$PNG" 400 300 -1 0 && left_x=$CHANGE_X
first_change "$PNG" 400 300 1 0 && right_x=$CHANGE_X
[[ "$top_y $bottom_y $left_x $right_x" == "$TOP $BOTTOM $LEFT $RIGHT" ]] ||
  fail "first cushion pixels top $top_y bottom $bottom_y left $left_x right $right_x;" \
    "the table's edges are $TOP $BOTTOM $LEFT $RIGHT"
read -r b1x b1y <<<"${BALL[1]}"
first_change "$PNG" $((b1x - DIAMETER - 5)) "$b1y" 1 0 && g_x=$CHANGE_X
first_change "$PNG" $((b1x + DIAMETER + 5)) "$b1y" -1 0 && h_x=$CHANGE_X
# A ball DIAMETER pixels across, with its middle pixel on its centre: edges DIAMETER - 1 apart.
[[ "$g_x $h_x" == "$((b1x - (DIAMETER - 1) / 2)) $((b1x + (DIAMETER - 1) / 2))" ]] ||
  fail "ball 1 at ($b1x,$b1y) spans pixels $g_x to $h_x, not $DIAMETER pixels around its centre"

start_caromin
wait_panel "$CAROMIN_PID"
open_calibration "$CAROMIN_PID" "$PANEL"
focus "$CALIB"
capture w 400 "$top_y"
capture s 400 "$bottom_y"
capture a "$left_x" 300
capture d "$right_x" 300
capture g "$g_x" "$b1y"
capture h "$h_x" "$b1y"
set_dwell "$CALIB" 4
confirm_calibration "$CAROMIN_PID" "$CALIB"

b() { echo "${BALL[$1]/ /,}"; }

# Calibrated, the panel has the keyboard again; the table never takes it.
wait_focus "$PANEL" "the panel after the calibration"
# Ball 1 straight into the top middle pocket.
play "the direct shot 1 2" 1 2 "1@$(b 1)" "2@$START"
rerack menu
wait_focus "$PANEL" "the panel after the table's menu"
# Ball 3 off the top cushion into the bottom left pocket.
play "the bank 1 7 1 4" 3 4 "1@$(b 3)" "7@$START" "1@$START" "4@$START"
rerack key
# Given the keyboard, the table keeps it until the user gives it back to the panel.
focus_is "$TABLE_WINDOW" || fail "the table lost the keyboard it was given ($E2E_SEEN)"
focus "$PANEL"
# Ball 2, struck first, drives ball 5 into the bottom right pocket.
play "the combination 2 1 6" 5 6 "2@$(b 2)" "1@$(b 5)" "6@$START"

# Esc on the table closes it; Caromin runs on.
focus "$TABLE_WINDOW"
keys Escape
wait_exit "$TABLE_PID" 10
((EXIT_STATUS == 0)) || fail "the table ended with status $EXIT_STATUS after Esc"
expect_alive "$CAROMIN_PID"
