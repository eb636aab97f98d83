#!/usr/bin/env bash
# caromin.exe under wine: the magnifier shows the screen around the pointer enlarged two times,
# pixel for pixel, as the Linux program does (../e2e/magnifier_check.sh tells the mapping).
set -euo pipefail
source "$(dirname "$0")/lib.sh"
source "$(dirname "$0")/../e2e/magnifier_check.sh"
wine_e2e_setup magnifier_pixels "$1" "$2"
noise_background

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

for position in 500,400 30,400 500,20 1000,300 975,719 300,42; do
  cx=${position%,*}
  cy=${position#*,}
  move "$cx" "$cy"
  wait_until 10 "the magnifier to show the screen around ($cx,$cy) enlarged" magnified_matches "$cx" "$cy"
done
screenshot magnifier >/dev/null

# A double-click on the magnifier closes it, with the right button as with the left, as on
# Linux.
double_click 40 640
wait_window_gone "$CAROMIN_PID" '^ 放大镜$'
click_panel_button "$PANEL" magnifier
wait_window "$CAROMIN_PID" '^ 放大镜$'
double_click 40 640 3
wait_window_gone "$CAROMIN_PID" '^ 放大镜$'
expect_alive "$CAROMIN_PID"
