#!/usr/bin/env bash
# The panel stays above other programs' windows, but the program's own tooltips and message
# boxes open above the panel, where the user can read them: a tooltip of a panel button, which
# opens over the panel, and a message box over the panel dragged to the middle of the screen.
# Each is checked twice: the X server stacks it above the panel, and the screen shows it there
# (its pixels over the panel differ from the panel's own).
set -Eeuo pipefail
source "$(dirname "$0")/lib.sh"
e2e_setup above_panel "$1"

start_caromin
wait_panel "$CAROMIN_PID"
focus "$PANEL"   # tooltips show for the active window

# stacked_above UPPER LOWER: UPPER lies above LOWER among the screen's windows (xwininfo lists
# the root's children top first).
stacked_above() {
  local order
  order=$(timeout 5 xwininfo -root -children | awk '/^ +0x[0-9a-f]+/ { print $1 }')
  local upper lower
  upper=$(printf '0x%x' "$1")
  lower=$(printf '0x%x' "$2")
  local u l
  u=$(grep -nx "$upper" <<<"$order" | cut -d: -f1)
  l=$(grep -nx "$lower" <<<"$order" | cut -d: -f1)
  E2E_SEEN="window $upper at place ${u:-none}, the panel $lower at ${l:-none} (1 = top)"
  [[ -n "$u" && -n "$l" ]] && ((u < l))
}

# shown_over_panel BEFORE_PNG WID WHAT: in the part of window WID that lies over the panel, the
# screen now differs from BEFORE_PNG (the panel alone there) in at least a third of the pixels.
shown_over_panel() {
  local before=$1 wid=$2 what=$3
  local wx wy ww wh px py pw ph
  read -r wx wy ww wh < <(geometry "$wid")
  read -r px py pw ph < <(geometry "$PANEL")
  local x0=$((wx > px ? wx : px)) y0=$((wy > py ? wy : py))
  local x1=$((wx + ww < px + pw ? wx + ww : px + pw)) y1=$((wy + wh < py + ph ? wy + wh : py + ph))
  ((x1 > x0 && y1 > y0)) || fail "$what ($wx,$wy ${ww}x$wh) does not lie over the panel"
  local crop="$((x1 - x0))x$((y1 - y0))+$x0+$y0"
  local now differing
  now=$(screenshot "${what// /-}")
  convert "$before" -crop "$crop" +repage "$WORK/${what// /-}-before.png"
  convert "$now" -crop "$crop" +repage "$WORK/${what// /-}-now.png"
  differing=$(compare -metric AE "$WORK/${what// /-}-before.png" "$WORK/${what// /-}-now.png" null: 2>&1 || true)
  local total=$(((x1 - x0) * (y1 - y0)))
  echo "[$E2E_NAME] $what: $differing of $total pixels over the panel changed ($now)"
  ((${differing%%.*} * 3 >= total)) ||
    fail "$what is not to be seen over the panel: only $differing of $total pixels changed"
}

# ---- a tooltip of a panel button ----
move 300 300
settle 0.5
PANEL_ONLY=$(screenshot panel-only)
origin "$PANEL"
b=(${PANEL_BUTTON[settings]})
twip_centre "${b[0]}" 0 "${b[1]}" 390
move $((OX + CX)) $((OY + CY))

# tooltip: an override-redirect window of the program, other than the panel, that overlaps it.
_tooltip() {
  local w
  E2E_SEEN="no tooltip"
  for w in $(windows_of "$CAROMIN_PID" ''); do
    [[ "$w" == "$PANEL" ]] && continue
    override_redirect "$w" || continue
    TOOLTIP=$w
    return 0
  done
  return 1
}
wait_until 10 "the settings button's tooltip" _tooltip
settle 0.5
wait_until 5 "the tooltip stacked above the panel" stacked_above "$TOOLTIP" "$PANEL"
shown_over_panel "$PANEL_ONLY" "$TOOLTIP" "the tooltip"

# ---- a message box over the panel ----
move 300 300
settle 0.3
# The panel, dragged by its title to the middle of the screen, where message boxes open.
origin "$PANEL"
move $((OX + 50)) $((OY + 12))
timeout 5 xdotool mousedown 1
for i in 1 2 3 4 5 6 7 8; do
  move $((OX + 50 - 355 * i / 8)) $((OY + 12 - 290 * i / 8))
  sleep 0.03
done
wait_geometry "$PANEL" $((OX - 355)) $((OY - 290)) 310 76 "the panel dragged to the middle"
release 1
move 100 100
settle 0.3
open_calibration "$CAROMIN_PID" "$PANEL"
# Dragged by its title to the top left corner, so that only the message box can cover the panel.
read -r cx cy _ _ < <(geometry "$CALIB")
move $((cx + 60)) $((cy + 12))
timeout 5 xdotool mousedown 1
for i in 1 2 3 4 5 6 7 8; do
  move $((cx + 60 - (cx - 10) * i / 8)) $((cy + 12 - (cy - 10) * i / 8))
  sleep 0.03
done
wait_geometry "$CALIB" 10 10 "$(geometry "$CALIB" | cut -d' ' -f3)" \
  "$(geometry "$CALIB" | cut -d' ' -f4)" "the calibration window dragged aside"
release 1
move 100 700
settle 0.5
BEFORE_BOX=$(screenshot before-box)
# 保存当前设置 with the fields empty: the box says what is missing.
click_calibration "$CALIB" Command1
wait_message_box "$CAROMIN_PID" "$PANEL"
BOX=$WINDOW
settle 0.5
wait_until 5 "the message box stacked above the panel" stacked_above "$BOX" "$PANEL"
move 100 700
settle 0.3
shown_over_panel "$BEFORE_BOX" "$BOX" "the message box"
confirm_message_box "$BOX" "$CAROMIN_PID"
expect_alive "$CAROMIN_PID"
