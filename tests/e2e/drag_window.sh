#!/usr/bin/env bash
# Windows move by dragging their handles: the title label of the help, about and calibration
# windows, any point of the magnifier, and the title of the main panel. The window follows the
# pointer, so after a drag by (dx, dy) it has moved by exactly (dx, dy), with any mouse button;
# the release ends the drag. Pressing on one of the panel's picture buttons does not drag it.
# Last, the window buttons open and close their windows, which exclude one another.
set -euo pipefail
source "$(dirname "$0")/lib.sh"
e2e_setup drag_window "$1"

start_caromin
wait_panel "$CAROMIN_PID"

# drag_by WID FROM_X FROM_Y DX DY BUTTON: press at a point, move there by (DX, DY) in steps
# (waiting for the window to follow), release, and move on without the button.
drag_by() {
  local wid=$1 x=$2 y=$3 dx=$4 dy=$5 button=$6
  local x0 y0 w h
  read -r x0 y0 w h < <(geometry "$wid")
  move "$x" "$y"
  timeout 5 xdotool mousedown "$button"
  local i steps=8
  for ((i = 1; i <= steps; i++)); do
    move $((x + dx * i / steps)) $((y + dy * i / steps))
    sleep 0.03
  done
  wait_geometry "$wid" $((x0 + dx)) $((y0 + dy)) "$w" "$h" "window $wid following the pointer"
  release "$button"
  # Released: moving the pointer on leaves the window where it is.
  move $((x + dx + 40)) $((y + dy + 25))
  settle 0.3
  expect_geometry "$wid" $((x0 + dx)) $((y0 + dy)) "$w" "$h" "window $wid after the release"
}

# Each row: the panel button that opens the window (or - for the panel), the window's title,
# where to press (offset from the window's corner, in pixels), the drag, the mouse button.
#   help and about title labels: 0..291 x 0..20 px (4365 x 300 twips)
#   calibration title label: the same; the magnifier: anywhere inside its circle
#   panel: title label at (16..145, 4..21) px, end piece at (300..310, 0..26) px
# (a ~ in a title stands for a blank)
ROWS=(
  "help       ^如何使用$   100  10  -137   53 1"
  "about      ^关于$       150   8   201 -171 3"
  "settings   ^设置$        60  12  -300 -250 2"
  "magnifier  ^~放大镜$     60 100   400 -300 1"
  "-          ^Caromin$     50  12  -500 -400 1"
  "-          ^Caromin$    305  12   140   90 3"
)
for row in "${ROWS[@]}"; do
  read -r opener title px py dx dy button <<<"$row"
  title=${title//\~/ }
  if [[ $opener == - ]]; then
    wid=$PANEL
  else
    click_panel_button "$PANEL" "$opener"
    wait_window "$CAROMIN_PID" "$title"
    wid=$WINDOW
  fi
  origin "$wid"
  drag_by "$wid" $((OX + px)) $((OY + py)) "$dx" "$dy" "$button"
  if [[ $opener != - ]]; then
    # The button closes the window again; the panel may have moved meanwhile, it has not here.
    click_panel_button "$PANEL" "$opener"
    wait_window_gone "$CAROMIN_PID" "$title"
  fi
done

# Opened again, a dragged window comes back in its place: the help window centred at
# ((15360 - 4680) / 2, (11520 - 3090) / 2) twips = (356, 281) px.
click_panel_button "$PANEL" help
wait_window "$CAROMIN_PID" '^如何使用$'
expect_geometry "$WINDOW" 356 281 312 206 "help window opened again"
# Closed by its close image (4365..4680 x 0..315 twips at the title row's right end), the
# window goes and the keyboard returns to the panel.
focus "$WINDOW"   # the keyboard is on the help window when its close image is clicked
click_control "$WINDOW" 4365 0 315 315
wait_window_gone "$CAROMIN_PID" '^如何使用$'
wait_focus "$PANEL" "the main panel after the help window's close image"

# The magnifier, dragged above and closed, opens again in the bottom-left corner:
# top = 11520 - 2400 twips = 608 px.
click_panel_button "$PANEL" magnifier
wait_window "$CAROMIN_PID" '^ 放大镜$'
expect_geometry "$WINDOW" 0 608 160 160 "magnifier opened again"
click_panel_button "$PANEL" magnifier
wait_window_gone "$CAROMIN_PID" '^ 放大镜$'

# A press on a picture button, dragged away and released off it, moves nothing (and, released
# away from the button, is no click either: no window opens).
read -r x0 y0 _ _ < <(geometry "$PANEL")
for name in help about magnifier settings quit; do
  b=(${PANEL_BUTTON[$name]})
  twip_centre "${b[0]}" 0 "${b[1]}" 390
  move $((x0 + CX)) $((y0 + CY))
  timeout 5 xdotool mousedown 1
  for i in 1 2 3 4; do
    move $((x0 + CX - 30 * i)) $((y0 + CY - 25 * i))
    sleep 0.03
  done
  settle 0.2
  expect_geometry "$PANEL" "$x0" "$y0" 310 76 "panel while pressing its $name button"
  release 1
  settle 0.2
  expect_geometry "$PANEL" "$x0" "$y0" 310 76 "panel after pressing its $name button"
done
for title in '^如何使用$' '^关于$' '^ 放大镜$' '^设置$'; do
  [[ -z "$(windows_of "$CAROMIN_PID" "$title")" ]] || fail "a press released off its button opened /$title/"
done
expect_alive "$CAROMIN_PID"

# The panel's window buttons toggle their windows, and the help, about and calibration windows
# exclude one another: each opening closes the other two. Each row: the button clicked, then
# the titles shown and not shown afterwards.
shown_titles() {
  local t out=""
  for t in '如何使用' '关于' '设置' ' 放大镜'; do
    [[ -n "$(windows_of "$CAROMIN_PID" "^$t\$")" ]] && out+="[$t]"
  done
  E2E_SEEN=${out:-nothing}
  [[ "$E2E_SEEN" == "$1" ]]
}
for step in "help|[如何使用]" "about|[关于]" "help|[如何使用]" "magnifier|[如何使用][ 放大镜]" \
  "settings|[设置][ 放大镜]" "about|[关于][ 放大镜]" "about|[ 放大镜]" "magnifier|nothing"; do
  button=${step%%|*}
  click_panel_button "$PANEL" "$button"
  wait_until 10 "the windows ${step#*|} after the $button button" shown_titles "${step#*|}"
done
expect_alive "$CAROMIN_PID"

# A panel dragged mostly off the screen (as a storm's press on its title while a shot glides the
# pointer may leave it) still follows the part of its title that shows, back to its place; its
# buttons then work again.
drag_window_to "$PANEL" $PANEL_HANDLE 878 635
drag_window_to "$PANEL" $PANEL_HANDLE -60 750
panel_home
click_panel_button "$PANEL" settings
wait_window "$CAROMIN_PID" '^设置$'
click_panel_button "$PANEL" settings
wait_window_gone "$CAROMIN_PID" '^设置$'
expect_alive "$CAROMIN_PID"
