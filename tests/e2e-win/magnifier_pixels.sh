#!/usr/bin/env bash
# caromin.exe under wine: the magnifier shows the screen around the pointer enlarged two times,
# pixel for pixel, as the Linux program does (../e2e/magnifier_pixels.sh explains the mapping).
# The screen's background is seeded random noise, so that any shift, smoothing or wrong scale
# shows up in the comparison.
set -euo pipefail
source "$(dirname "$0")/lib.sh"
wine_e2e_setup magnifier_pixels "$1" "$2"

SEED=${E2E_SEED:-4711}
convert -size "${E2E_SCREEN_W}x${E2E_SCREEN_H}" -seed "$SEED" xc:"srgb(128,100,140)" +noise Random \
  -depth 8 "$WORK/noise.png"
timeout 20 display -window root "$WORK/noise.png" 2>/dev/null || true
import -window root "$WORK/screen.png"
[[ $(compare -metric AE \( "$WORK/screen.png" -crop 100x100+0+0 \) \( "$WORK/noise.png" -crop 100x100+0+0 \) null: 2>&1 || true) == 0 ]] ||
  fail "the screen does not show the noise background"
# The round window's inside, with a margin of 3 pixels, minus a band of 2 pixels either side
# of the cross-hair lines, which cross where the pointer is drawn: window pixel
# -20 + 2 (c - s) for pointer coordinate c and source corner s, held inside the window.
clamp() { local v=$1 lo=$2 hi=$3; ((v < lo)) && v=$lo; ((v > hi)) && v=$hi; echo "$v"; }
hair_at() { clamp $((-20 + 2 * ($1 - $2))) 0 159; }
make_mask() {  # HX HY
  convert -size 160x160 xc:black -fill white -draw "circle 80,80 80,3" -fill black \
    -draw "rectangle $(($1 - 2)),0 $(($1 + 2)),159" -draw "rectangle 0,$(($2 - 2)) 159,$(($2 + 2))" \
    "$WORK/mask.png"
}

start_caromin_exe
wait_panel_exe "$CAROMIN_PID"
wait_geometry "$PANEL" 712 635 310 76 "main panel"
click_panel_button "$PANEL" magnifier
wait_window "$CAROMIN_PID" '^ 放大镜$' 20
MAGNIFIER=$WINDOW
# 2400 x 2400 twips = 160 x 160 px at the bottom-left corner.
wait_geometry "$MAGNIFIER" 0 608 160 160 "magnifier"
# The panel takes the keyboard back at once, so that shot keys keep reaching it.
wait_focus "$PANEL" "the main panel after opening the magnifier"


magnified_matches() {
  local cx=$1 cy=$2 sx sy
  sx=$(clamp $((cx - 50)) 0 $((E2E_SCREEN_W - 100)))
  sy=$(clamp $((cy - 50)) 0 $((E2E_SCREEN_H - 100)))
  hx=$(hair_at "$cx" "$sx")
  hy=$(hair_at "$cy" "$sy")
  make_mask "$hx" "$hy"
  import -window root "$WORK/now.png"
  convert "$WORK/now.png" -crop "80x80+$((sx + 10))+$((sy + 10))" +repage -sample 200% \
    "$WORK/mask.png" -compose multiply -composite "$WORK/expected.png"
  convert "$WORK/now.png" -crop 160x160+0+608 +repage \
    "$WORK/mask.png" -compose multiply -composite "$WORK/shown.png"
  local differing
  differing=$(compare -metric AE "$WORK/expected.png" "$WORK/shown.png" null: 2>&1 || true)
  E2E_SEEN="$differing pixels differ (source corner $sx,$sy; see expected.png, shown.png)"
  [[ "$differing" == 0 ]] || return 1
  # The vertical hair is drawn there: ten pixels of its column, inside the circle and 20 away
  # from the horizontal hair, differ from the enlargement.
  local row=$((hy < 80 ? 100 : 40))
  convert "$WORK/now.png" -crop 160x160+0+608 +repage -crop "1x10+$hx+$row" +repage "$WORK/hair.png"
  convert "$WORK/now.png" -crop "80x80+$((sx + 10))+$((sy + 10))" +repage -sample 200% \
    -crop "1x10+$hx+$row" +repage "$WORK/no-hair.png"
  differing=$(compare -metric AE "$WORK/hair.png" "$WORK/no-hair.png" null: 2>&1 || true)
  E2E_SEEN="no cross-hair at column $hx (rows $row-$((row + 9)) agree with the enlargement)"
  [[ "$differing" != 0 ]]
}

for position in 500,400 30,400 500,20 1000,300 975,719 300,42; do
  cx=${position%,*}
  cy=${position#*,}
  move "$cx" "$cy"
  wait_until 10 "the magnifier to show the screen around ($cx,$cy) enlarged" magnified_matches "$cx" "$cy"
done
screenshot magnifier >/dev/null

# A double-click on the magnifier closes it.
double_click 40 640
wait_window_gone "$CAROMIN_PID" '^ 放大镜$'
expect_alive "$CAROMIN_PID"
