#!/usr/bin/env bash
# The practice table's key hint line stays on the screen at every screen size: started without
# --geometry, the table fills the screen above Caromin's panel and draws the hint line on the
# floor below its rails, inside its window. Checked on 1024 x 768, 1280 x 800 and 1920 x 1080
# screens, in the screen's pixels: the hint line's colour shows below the table's bottom rail,
# and the table's window ends where Caromin's panel strip begins.
set -Eeuo pipefail
source "$(dirname "$0")/lib.sh"
e2e_setup practice_hint_line "$1"
TABLE_PROGRAM=${2:-$(dirname "$1")/caromin-table}
[[ -x "$TABLE_PROGRAM" ]] || fail "no practice table program at $TABLE_PROGRAM"
HINT_COLOUR='#E0C8A0'   # the hint line's text, drawn in whole pixels of this colour
PANEL_STRIP=133         # Caromin's panel strip at the bottom of the screen, in pixels

for size in 1024x768 1280x800 1920x1080; do
  E2E_SCREEN_W=${size%x*}
  E2E_SCREEN_H=${size#*x}
  start_extra_xvfb
  events="$WORK/table-$size.events"
  DISPLAY=$EXTRA_DISPLAY "$TABLE_PROGRAM" --seed 5 --events >"$events" 2>"$WORK/table-$size.log" &
  table=$!
  E2E_PIDS+=("$table")
  _shown() { E2E_SEEN="$(wc -l <"$events") event lines"; grep -q '"event":"table"' "$events"; }
  wait_until 15 "the table on the $size screen" _shown
  line=$(grep '"event":"table"' "$events" | head -n1)
  field() { sed -n "s/.*\"$1\":\(-\{0,1\}[0-9]*\).*/\1/p" <<<"$line"; }
  windowHeight=$(field windowHeight)
  ((windowHeight == E2E_SCREEN_H - PANEL_STRIP)) ||
    fail "on $size the table's window is $windowHeight px high, not the screen above the panel strip"
  settle 0.5
  png="$WORK/table-$size.png"
  timeout 10 import -display "$EXTRA_DISPLAY" -window root "$png"
  # Below the cloth's bottom edge: the cushion, the rail, then the floor with the hint line.
  bottom=$(field bottom)
  below=$((windowHeight - bottom - 1))
  hint=$(convert "$png" -crop "${E2E_SCREEN_W}x${below}+0+$((bottom + 1))" +repage \
    -fill black +opaque "$HINT_COLOUR" -fill white -opaque "$HINT_COLOUR" -format '%[fx:mean*w*h]' info:)
  echo "[$E2E_NAME] $size: window ${E2E_SCREEN_W}x$windowHeight, cloth bottom $bottom," \
    "${hint%.*} hint line pixels below it"
  ((${hint%.*} >= 40)) || fail "on $size the hint line is not to be seen below the table ($png)"
  kill "$table"
  wait "$table" 2>/dev/null || true
done
