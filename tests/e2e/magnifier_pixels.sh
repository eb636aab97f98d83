#!/usr/bin/env bash
# The magnifier shows the screen around the pointer enlarged two times, pixel for pixel, with
# its cross-hair where the pointer is (magnifier_check.sh tells the mapping).
set -euo pipefail
source "$(dirname "$0")/lib.sh"
source "$(dirname "$0")/magnifier_check.sh"
e2e_setup magnifier_pixels "$1"
noise_background

start_caromin
wait_panel "$CAROMIN_PID"
click_panel_button "$PANEL" magnifier
wait_window "$CAROMIN_PID" '^ 放大镜$'
MAGNIFIER=$WINDOW
# 2400 x 2400 twips = 160 x 160 px at the bottom-left corner: top = 11520 - 2400 twips = 608 px.
expect_geometry "$MAGNIFIER" 0 608 160 160 "magnifier"
# The panel takes the keyboard back at once, so that shot keys keep reaching it.
wait_focus "$PANEL" "the main panel after opening the magnifier"

# Pointer positions: the middle of the screen, and each edge where the source square is held.
for position in 500,400 30,400 500,20 1000,300 600,760 50,50 49,49 974,718 975,719 300,42 42,300; do
  cx=${position%,*}
  cy=${position#*,}
  move "$cx" "$cy"
  # The picture refreshes every 100 ms: wait for the refresh that shows this position.
  wait_until 10 "the magnifier to show the screen around ($cx,$cy) enlarged" magnified_matches "$cx" "$cy"
done

# The screen changes under a resting pointer: the magnifier shows the change.
move 500 400
wait_until 10 "the magnifier to show the screen around (500,400)" magnified_matches 500 400
E2E_SEED=$(( ${E2E_SEED:-4711} + 1 )) noise_background
wait_until 10 "the magnifier to show the changed screen around the resting pointer" magnified_matches 500 400

# A double-click on the magnifier closes it.
double_click 40 640
wait_window_gone "$CAROMIN_PID" '^ 放大镜$'
expect_alive "$CAROMIN_PID"
