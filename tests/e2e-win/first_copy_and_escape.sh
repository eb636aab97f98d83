#!/usr/bin/env bash
# caromin.exe under wine starts with its panel at the bottom right of the screen; a second copy
# shows "   Caromin 已经运行!   ", ends with status 0 once the box is confirmed, and leaves the
# first copy running; Esc on the panel slides it away and ends the program with status 0.
set -euo pipefail
source "$(dirname "$0")/lib.sh"
wine_e2e_setup first_copy_and_escape "$1" "$2"

start_caromin_exe
FIRST=$CAROMIN_PID
wait_panel_exe "$FIRST"
# 1024 x 768 pixels are 15360 x 11520 twips: left = 15360 - 4680 = 10680 twips = 712 px,
# top = 11520 - 1995 = 9525 twips = 635 px; 4650 x 1140 twips = 310 x 76 px.
wait_geometry "$PANEL" 712 635 310 76 "main panel"

start_caromin_exe
SECOND=$CAROMIN_PID
wait_wine_message_box "$SECOND"
BOX=$WINDOW
read -r _ _ bw bh < <(geometry "$BOX")
[[ "$bw $bh" != "310 76" ]] || fail "the second copy's window has the panel's size"
screenshot second-copy >/dev/null
confirm_wine_box "$BOX"
wait_exit "$SECOND" 20
[[ $EXIT_STATUS == 0 ]] || fail "the second copy ended with status $EXIT_STATUS, expected 0"

# The first copy goes on: it still answers a key (W nudges the pointer one pixel up).
expect_alive "$FIRST" "after the second copy ended"
expect_geometry "$PANEL" 712 635 310 76 "the first copy's panel"
focus_wine "$PANEL"
move 400 300
keys w
wait_pointer 400 299 5 "the first copy nudges the pointer"
# Ctrl+D reaches the panel as character 4: ten pixels right.
keys ctrl+d
wait_pointer 410 299 5 "Ctrl+D nudges the pointer ten pixels right"

# Resting on the help button shows its tooltip: one more window of the program, under the
# pointer.
shown_before=$(timeout 5 xdotool search --all --onlyvisible --pid "$FIRST" 2>/dev/null | wc -l)
click_x=$((712 + (2347 + 420 / 2) / 15))
move "$click_x" $((635 + 13))
_tooltip_shown() {
  E2E_SEEN="$(timeout 5 xdotool search --all --onlyvisible --pid "$FIRST" 2>/dev/null | wc -l) windows"
  [[ $E2E_SEEN != "$shown_before windows" ]]
}
wait_until 10 "the help button's tooltip" _tooltip_shown
screenshot tooltip >/dev/null
move 400 300

focus_wine "$PANEL"
# Esc slides the panel off the left edge of the screen and ends the program with status 0.
keys Escape
wait_exit "$FIRST" 20
[[ $EXIT_STATUS == 0 ]] || fail "caromin.exe ended with status $EXIT_STATUS after Esc, expected 0"
