# What the two magnifier tests (the Linux program's and caromin.exe's under wine) share: a
# noise background and the check that the magnifier shows it enlarged two times, pixel for
# pixel, with its cross-hair where the pointer is. Sourced after lib.sh.
#
# For the pointer at (cx, cy) the source square starts at
#   sx = cx - 50, held inside [0, 1024 - 100]; sy = cy - 50, held inside [0, 768 - 100]
# and the window's pixel (u, v) shows the screen's pixel (sx + floor((u + 20) / 2),
# sy + floor((v + 20) / 2)): the 80 x 80 screen pixels from (sx + 10, sy + 10), each drawn as
# a 2 x 2 block. The comparison covers the round window's inside, away from its edge and from
# the cross-hair lines.

# noise_background: fills the root window with seeded random noise (E2E_SEED, else 4711), so
# that any shift, smoothing or wrong scale shows up in the comparison.
noise_background() {
  local seed=${E2E_SEED:-4711}
  echo "[$E2E_NAME] noise seed $seed"
  convert -size "${E2E_SCREEN_W}x${E2E_SCREEN_H}" -seed "$seed" xc:"srgb(128,100,140)" \
    +noise Random -depth 8 "$WORK/noise.png"
  # (display reports failure here even when the background is set; the check below decides)
  timeout 20 display -window root "$WORK/noise.png" 2>/dev/null || true
  # The root window now shows the noise: the screen and the picture agree at a sample pixel.
  import -window root "$WORK/screen.png"
  [[ $(compare -metric AE \( "$WORK/screen.png" -crop 100x100+0+0 \) \( "$WORK/noise.png" -crop 100x100+0+0 \) null: 2>&1 || true) == 0 ]] ||
    fail "the screen does not show the noise background"
}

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

# magnified_matches CX CY: the magnifier (160 x 160 at the screen's bottom-left corner, top
# 608) equals the expected enlargement, and its vertical hair is drawn at its place.
magnified_matches() {
  local cx=$1 cy=$2
  local sx sy hx hy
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
