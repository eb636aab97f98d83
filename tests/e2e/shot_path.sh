#!/usr/bin/env bash
# The shot's path drawn over the practice table on an X server without a compositor (Xvfb), with
# "show the shot's path" ticked in the calibration window (Check4, kept in Caromin.ini). While a
# shot dwells, the screen differs from the table only by the path's own colours, and they lie
# along the chain: on the target ball's way to the pocket and on the ghost ball's outline around
# the aim point. Once the dwell is over the
# screen is the table again, pixel for pixel. In a cue-ball bank the pointer is held on the bank
# point, where the path's lines cross: the click there still reaches the table, which strikes.
# The screenshots of each shot stay in the work directory (direct.png, combination.png,
# cue-bank.png).
set -Eeuo pipefail
source "$(dirname "$0")/lib.sh"
source "$(dirname "$0")/practice_lib.sh"
e2e_setup shot_path "$1"
TABLE_PROGRAM=${2:-$(dirname "$1")/caromin-table}
[[ -x "$TABLE_PROGRAM" ]] || fail "no practice table program at $TABLE_PROGRAM"
LAYOUT="$(cd "$(dirname "$0")" && pwd)/practice_table.layout"
EVENTS="$WORK/table.events"
INI="$PROGRAM_DIR/DataFiles/Caromin.ini"

# The path's colours: a pale yellow line on a dark edge (platform/qt/shot_path_picture.h).
LIGHT='#FFF38A'
PATH_COLOURS='#FFF38A #141414 #9CF0FF #FF7A7A'

"$TABLE_PROGRAM" --geometry 1024x635+0+0 --layout "$LAYOUT" --events >"$EVENTS" \
  2>"$WORK/table.log" &
TABLE_PID=$!
E2E_PIDS+=("$TABLE_PID")
wait_events table 1 "the table to show"
wait_window "$TABLE_PID" 'practice table'
TABLE_WINDOW=$WINDOW
TABLE=$(last_event table)
LEFT=$(field "$TABLE" left)
TOP=$(field "$TABLE" top)
RIGHT=$(field "$TABLE" right)
BOTTOM=$(field "$TABLE" bottom)
DIAMETER=$(field "$TABLE" ballDiameter)
declare -A BALL
for n in 0 1 2 5; do BALL[$n]=$(ball_in "$TABLE" "$n"); done
b() { echo "${BALL[$1]/ /,}"; }

start_caromin
wait_panel "$CAROMIN_PID"
open_calibration "$CAROMIN_PID" "$PANEL"
click_calibration "$CALIB" Check4
wait_until 5 "the shot's path kept on in $INI" grep -qx 'showShotPath=1' "$INI"
focus "$CALIB"
read -r b1x b1y <<<"${BALL[1]}"
half=$(((DIAMETER - 1) / 2))
capture_into "$CALIB" Text1 w 400 "$TOP"
capture s 400 "$BOTTOM"
capture a "$LEFT" 300
capture d "$RIGHT" 300
capture g $((b1x - half)) "$b1y"
capture h $((b1x + half)) "$b1y"
set_dwell "$CALIB" 3
confirm_calibration "$CAROMIN_PID" "$CALIB"
wait_focus "$PANEL" "the panel after the calibration"
read -r PX PY PW PH < <(geometry "$PANEL")

# ---- the screen's pixels -------------------------------------------------------------------

# pixels PNG: "x y #RRGGBB" for every pixel of the screenshot.
pixels() {
  convert "$1" -alpha off -depth 8 txt:- | tail -n +2 |
    awk '{ split($1, p, /[,:]/); print p[1], p[2], substr($3, 1, 7) }'
}

# changed BEFORE AFTER: the pixels of AFTER that differ from BEFORE outside Caromin's panel
# (whose lines count down), one "x y #RRGGBB" a line.
changed() {
  paste -d ' ' <(pixels "$1") <(pixels "$2" | awk '{ print $3 }') |
    awk -v px="$PX" -v py="$PY" -v pw="$PW" -v ph="$PH" \
      '$3 != $4 && !($1 >= px && $1 < px + pw && $2 >= py && $2 < py + ph) { print $1, $2, $4 }'
}

# colour_near PNG X Y R COLOURS: whether a pixel of one of COLOURS lies within R pixels of (X, Y).
colour_near() {
  local size=$((2 * $4 + 1))
  convert "$1" -alpha off -crop "${size}x${size}+$(($2 - $4))+$(($3 - $4))" +repage -depth 8 txt:- |
    tail -n +2 | awk -v want="$5" '
      BEGIN { n = split(want, w, " "); for (i = 1; i <= n; i++) ok[w[i]] = 1 }
      ok[substr($3, 1, 7)] { found = 1 } END { exit !found }'
}

# only_the_path BEFORE DURING WHAT: every pixel that changed is one of the path's colours, and
# there are enough of them to be a path.
only_the_path() {
  changed "$1" "$2" >"$WORK/$3.changed"
  local total others
  total=$(wc -l <"$WORK/$3.changed")
  others=$(awk -v want="$PATH_COLOURS" '
      BEGIN { n = split(want, w, " "); for (i = 1; i <= n; i++) ok[w[i]] = 1 }
      !ok[$3]' "$WORK/$3.changed" | head -n 5 | tr '\n' ';')
  ((total >= 100)) || fail "$3: only $total pixels changed during the dwell: no path drawn"
  [[ -z "$others" ]] || fail "$3: pixels other than the path's changed: $others"
  echo "[$E2E_NAME] $3: $total pixels of the path, nothing else of the table changed"
}

# along PNG FROM_X FROM_Y TO_X TO_Y WHAT DISTANCES...: the light line at each distance from
# FROM on the way to TO.
along() {
  local png=$1 fx=$2 fy=$3 tx=$4 ty=$5 what=$6 s x y
  shift 6
  for s in "$@"; do
    read -r x y < <(awk -v fx="$fx" -v fy="$fy" -v tx="$tx" -v ty="$ty" -v s="$s" 'BEGIN {
      d = sqrt((tx - fx) ^ 2 + (ty - fy) ^ 2); printf "%d %d\n", fx + (tx - fx) * s / d + 0.5,
      fy + (ty - fy) * s / d + 0.5 }')
    colour_near "$png" "$x" "$y" 1 "$LIGHT" || fail "$what: no line at ($x,$y), $s px along"
  done
}

# outline PNG X Y WHAT: the ghost ball's outline, a ball's diameter across, around (X, Y).
outline() {
  local png=$1 x=$2 y=$3 r=$(((DIAMETER + 1) / 2)) dx dy
  for dx_dy in "$r 0" "-$r 0" "0 $r" "0 -$r"; do
    read -r dx dy <<<"$dx_dy"
    colour_near "$png" $((x + dx)) $((y + dy)) 2 "$LIGHT" ||
      fail "$4: no outline at ($((x + dx)),$((y + dy))) around the aim point ($x,$y)"
  done
}

# held WHAT KEY@X,Y...: types the shot and waits until the pointer is held on its aim point;
# sets AIM ("x y").
held() {
  local what=$1
  shift
  wait_focus "$PANEL" "the panel before $what"
  type_shot "$@"
  wait_until 10 "the pointer held on the aim point of $what" _aim_held
  AIM=$HELD
  settle 0.1
}

# ---- a direct shot: the path along the chain, and gone with the dwell -----------------------

BEFORE=$(screenshot before)
held "the direct shot 1 2" "1@$(b 1)" "2@$START"
DIRECT=$(screenshot direct)
only_the_path "$BEFORE" "$DIRECT" "the direct shot"
read -r ax ay <<<"$AIM"
outline "$DIRECT" "$ax" "$ay" "the direct shot"
# The target ball's way: from its centre away from the ghost ball, towards the pocket.
along "$DIRECT" "$b1x" "$b1y" $((2 * b1x - ax)) $((2 * b1y - ay)) "the direct shot" 15 30 45
released "the direct shot"
settle 0.3
AFTER=$(screenshot after-direct)
changed "$BEFORE" "$AFTER" >"$WORK/after-direct.changed"
[[ ! -s "$WORK/after-direct.changed" ]] ||
  fail "after the dwell $(wc -l <"$WORK/after-direct.changed") pixels of the table are not as before," \
    "e.g. $(head -n 3 "$WORK/after-direct.changed" | tr '\n' ';')"
echo "[$E2E_NAME] after the dwell the table is as before, pixel for pixel"

# ---- a combination -------------------------------------------------------------------------

held "the combination 2 1 6" "2@$(b 2)" "1@$(b 5)" "6@$START"
COMBINATION=$(screenshot combination)
only_the_path "$BEFORE" "$COMBINATION" "the combination"
read -r ax ay <<<"$AIM"
outline "$COMBINATION" "$ax" "$ay" "the combination"
read -r b2x b2y <<<"${BALL[2]}"
read -r b5x b5y <<<"${BALL[5]}"
# Ball 2's way onto ball 5: from its centre away from the ghost ball.
along "$COMBINATION" "$b2x" "$b2y" $((2 * b2x - ax)) $((2 * b2y - ay)) "the combination" 6 12
released "the combination"

# ---- a cue-ball bank: the click on the drawn lines reaches the table -------------------------

held "the cue-ball bank 3 1 2 1 2" "3@$START" "1@$(b 0)" "2@$START" "1@$(b 1)" "2@$START"
CUE_BANK=$(screenshot cue-bank)
read -r ax ay <<<"$AIM"
# path_window: Caromin's window other than the panel, the one that shows the path; sets PATH_WINDOW.
path_window() {
  PATH_WINDOW=
  local w
  for w in $(windows_of "$CAROMIN_PID" ''); do [[ "$w" == "$PANEL" ]] || PATH_WINDOW=$w; done
  [[ -n "$PATH_WINDOW" ]]
}
path_window || fail "the path is drawn, but Caromin shows no window for it"
# Override-redirect: no window manager frames, places or focuses it.
override_redirect "$PATH_WINDOW" || fail "the path's window $PATH_WINDOW is not override-redirect"
colour_near "$CUE_BANK" "$ax" "$ay" 0 "$PATH_COLOURS" ||
  fail "the bank point ($ax,$ay) is not drawn: the click would not test the path's window"
strikes=$(count_events strike)
click "$ax" "$ay"
path_window || fail "the path was gone before the click: the click did not test its window"
wait_events strike $((strikes + 1)) "the table to strike through the drawn path" 5
line=$(last_event strike)
[[ "$(field "$line" targetX) $(field "$line" targetY)" == "$AIM" ]] ||
  fail "the table struck towards $(field "$line" targetX) $(field "$line" targetY), not $AIM"
focus_is "$PANEL" || fail "the click on the path took the keyboard from the panel ($E2E_SEEN)"
echo "[$E2E_NAME] the click on the drawn bank point at $AIM reached the table"
only_the_path "$BEFORE" "$CUE_BANK" "the cue-ball bank"
read -r b0x b0y <<<"${BALL[0]}"
along "$CUE_BANK" "$ax" "$ay" "$b0x" "$b0y" "the cue ball's way to the bank point" 15 40 80
wait_events rest 1 "the balls to come to rest" 20
expect_alive "$CAROMIN_PID"
