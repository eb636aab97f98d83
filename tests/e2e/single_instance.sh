#!/usr/bin/env bash
# Only one copy runs per user and display. A second copy shows its message box instead of a
# panel, and ends with status 0 once the box is confirmed, leaving the first copy alone. A copy
# killed outright leaves its lock behind; the next start must not take that lock for a running
# copy.
set -euo pipefail
source "$(dirname "$0")/lib.sh"
e2e_setup single_instance "$1"

start_caromin
FIRST=$CAROMIN_PID
wait_panel "$FIRST"
FIRST_PANEL=$PANEL

start_caromin
SECOND=$CAROMIN_PID
wait_message_box "$SECOND"
BOX=$WINDOW
# The box is not a panel: the second copy shows nothing else, and the box has another size.
read -r _ _ bw bh < <(geometry "$BOX")
[[ "$bw $bh" != "310 76" ]] || fail "the second copy's window has the panel's size"
[[ $(windows_of "$SECOND" '') == "$BOX" ]] || fail "the second copy shows more than its message box: $(windows_of "$SECOND" '')"
expect_alive "$SECOND" "before its message box is confirmed"

confirm_message_box "$BOX" "$SECOND"
wait_exit "$SECOND"
[[ $EXIT_STATUS == 0 ]] || fail "the second copy ended with status $EXIT_STATUS, expected 0"

# The first copy is undisturbed: running, its panel in place, and it still answers a key
# (W nudges the pointer one pixel up from where it rests).
expect_alive "$FIRST" "after the second copy ended"
expect_geometry "$FIRST_PANEL" 712 635 310 76 "the first copy's panel"
focus "$FIRST_PANEL"
move 400 300
keys w
wait_pointer 400 299 5 "the first copy nudges the pointer"

# The lock is per display: on another X server a copy runs beside the first one.
start_extra_xvfb
start_caromin DISPLAY="$EXTRA_DISPLAY"
ELSEWHERE=$CAROMIN_PID
DISPLAY=$EXTRA_DISPLAY wait_panel "$ELSEWHERE"
[[ -z "$(DISPLAY=$EXTRA_DISPLAY message_boxes "$ELSEWHERE" "$PANEL")" ]] ||
  fail "a copy on another display was refused"
expect_alive "$FIRST" "after a copy started on another display"

# Killed without a chance to clean up, the first copy leaves its lock file behind.
kill_hard "$FIRST"
ls "$TMPDIR"/caromin-*.lock >/dev/null 2>&1 || fail "expected the killed copy's lock file in $TMPDIR"

start_caromin
THIRD=$CAROMIN_PID
wait_panel "$THIRD"
[[ -z "$(message_boxes "$THIRD" "$PANEL")" ]] || fail "the copy started after a kill shows a message box"
expect_geometry "$PANEL" 712 635 310 76 "the panel of the copy started after a kill"

# A copy that ends normally releases its lock: the next one starts as well.
focus "$PANEL"
keys Escape
wait_exit "$THIRD"
[[ $EXIT_STATUS == 0 ]] || fail "the third copy ended with status $EXIT_STATUS after Esc"
start_caromin
wait_panel "$CAROMIN_PID"
[[ -z "$(message_boxes "$CAROMIN_PID" "$PANEL")" ]] || fail "a copy started after a normal end shows a message box"
