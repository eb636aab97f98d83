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

# ---- the table's events --------------------------------------------------------------------

count_events() { grep -c "\"event\":\"$1\"" "$EVENTS" || true; }

_events_at_least() {
  E2E_SEEN="$(count_events "$1") $1 events"
  (($(count_events "$1") >= $2))
}

# wait_events KIND N WHAT [SECONDS]: until the table has reported N events of KIND.
wait_events() {
  wait_until "${4:-15}" "$3 (event '$1' number $2)" _events_at_least "$1" "$2"
}

# last_event KIND: the table's latest line of that kind.
last_event() { grep "\"event\":\"$1\"" "$EVENTS" | tail -n1; }

# field LINE NAME: a number field of a line, as a whole number.
field() {
  local value
  value=$(sed -n "s/.*\"$2\":\(-\{0,1\}[0-9.]*\).*/\1/p" <<<"$1")
  [[ -n "$value" ]] || fail "no field $2 in: $1"
  printf '%.0f' "$value"
}

# ball_in LINE NUMBER: "x y" of that ball in a line's balls, as whole numbers.
ball_in() {
  local item
  item=$(grep -o "{\"ball\":$2,\"x\":[-0-9.]*,\"y\":[-0-9.]*}" <<<"$1") ||
    fail "ball $2 is not in: $1"
  echo "$(field "$item" x) $(field "$item" y)"
}

# ---- what a user sees ----------------------------------------------------------------------

# first_change PNG X Y DX DY: walking from pixel (X, Y) by (DX, DY), the first pixel of another
# colour than (X, Y)'s, in CHANGE_X and CHANGE_Y; fails the test when there is none.
first_change() {
  local png=$1 x=$2 y=$3 dx=$4 dy=$5 n=1024
  local x0=$x y0=$y w=1 h=1
  ((dx < 0)) && x0=$((x - n + 1))
  ((dy < 0)) && y0=$((y - n + 1))
  ((dx != 0)) && w=$n
  ((dy != 0)) && h=$n
  ((x0 < 0)) && { w=$((w + x0)); x0=0; }
  ((y0 < 0)) && { h=$((h + y0)); y0=0; }
  local order=cat
  ((dx < 0 || dy < 0)) && order=tac
  local step
  step=$(convert "$png" -crop "${w}x${h}+${x0}+${y0}" +repage -depth 8 txt:- | tail -n +2 |
    awk '{ print $3 }' | $order | awk 'NR == 1 { c = $1 } $1 != c { print NR - 1; exit }')
  [[ -n "$step" ]] || fail "no change of colour from ($x,$y) along ($dx,$dy) in $png"
  CHANGE_X=$((x + dx * step))
  CHANGE_Y=$((y + dy * step))
}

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

START=200,610   # where the pointer rests for keys that name no ball: the floor below the table

# _aim_held: the pointer rests away from START and, moved aside, is put back at once: Caromin
# holds it on the aim point (a glide, moved aside, would go on from where it was). Sets HELD.
_aim_held() {
  local a b
  a=$(pointer)
  sleep 0.1
  b=$(pointer)
  E2E_SEEN="pointer at $a, then $b"
  [[ "$a" == "$b" && "$a" != "${START/,/ }" ]] || return 1
  move $((${a% *} + 37)) $((${a#* } - 23))
  local deadline=$(($(now_ms) + 1000))
  while (($(now_ms) < deadline)); do
    if [[ "$(pointer)" == "$a" ]]; then
      HELD=$a
      return 0
    fi
    sleep 0.03
  done
  E2E_SEEN="pointer at $a, not put back there after a move aside"
  return 1
}

# play WHAT BALL POCKET KEY@X,Y...: types the shot on the panel; when the glide has brought the
# pointer to the aim point and holds it there, clicks; the table must strike towards that point
# and BALL must drop in POCKET before the balls come to rest.
play() {
  local what=$1 ball=$2 pocket=$3
  shift 3
  local strikes rests
  strikes=$(count_events strike)
  rests=$(count_events rest)
  # The panel has the keyboard: nobody has clicked it since the last strike.
  wait_focus "$PANEL" "the panel before $what"
  type_shot "$@"
  wait_until 10 "the pointer held on the aim point of $what" _aim_held
  local aim=$HELD
  click ${aim% *} ${aim#* }
  wait_events strike $((strikes + 1)) "the table to strike ($what)" 5
  focus_is "$PANEL" || fail "$what: the click on the table took the keyboard from the panel ($E2E_SEEN)"
  local strike
  strike=$(last_event strike)
  [[ "$(field "$strike" targetX) $(field "$strike" targetY)" == "$aim" ]] ||
    fail "$what: the table struck towards $(field "$strike" targetX) $(field "$strike" targetY)," \
      "the click was at the aim point $aim"
  wait_events rest $((rests + 1)) "the balls to come to rest after $what" 20
  # The events of this shot: from its strike line to its rest line.
  local shot
  shot=$(awk -v n=$((strikes + 1)) '/"event":"strike"/ { s++ } s == n' "$EVENTS")
  grep -q "\"event\":\"pocketed\",\"time\":[0-9.]*,\"ball\":$ball,\"pocket\":$pocket," <<<"$shot" ||
    fail "$what: ball $ball did not drop in pocket $pocket (aim $aim); the shot: $shot"
  echo "[$E2E_NAME] $what: aim $aim, ball $ball in pocket $pocket"
  # The dwell ends and the pointer is the user's again: the panel takes a new shot then.
  wait_until 15 "the pointer to be released after the dwell of $what" pointer_stays 300 620
}

# rerack WAY: the table puts the layout's balls back where they started, re-racked from its
# menu ("menu": a right click on the table's floor, then the menu's first item) or by R on the
# table with the keyboard given to it ("key").
rerack() {
  local tables
  tables=$(count_events table)
  if [[ $1 == menu ]]; then
    click 200 610 3
    wait_until 10 "the table's menu" _table_menu
    read -r mx my mw mh < <(geometry "$MENU")
    click $((mx + mw / 3)) $((my + mh / 4))
  else
    focus "$TABLE_WINDOW"
    keys r
  fi
  wait_events table $((tables + 1)) "the table to re-rack ($1)"
  local balls
  balls=$(last_event table | grep -o '"balls":.*')
  [[ "$balls" == "$(grep -o '"balls":.*' <<<"$TABLE")" ]] ||
    fail "the re-rack ($1) put the balls at $balls, not where the layout has them"
}
# _table_menu: the table's menu is on the screen (a window of the table's other than the table);
# sets MENU.
_table_menu() {
  local w
  E2E_SEEN="no menu"
  for w in $(windows_of "$TABLE_PID" ''); do
    [[ "$w" == "$TABLE_WINDOW" ]] && continue
    MENU=$w
    return 0
  done
  return 1
}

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
