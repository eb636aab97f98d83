#!/usr/bin/env bash
# Only one copy runs per user and display, whatever the copies' environments (their temporary
# and runtime folders may differ). A second copy shows its message box instead of a panel, and
# ends with status 0 once the box is confirmed, leaving the first copy alone. A copy killed
# outright keeps no later copy out. Another user's copy runs beside the first on the same
# display, and the two panels, each kept above other windows, settle instead of raising each
# other for ever.
set -euo pipefail
source "$(dirname "$0")/lib.sh"
e2e_setup single_instance "$1"

start_caromin
FIRST=$CAROMIN_PID
wait_panel "$FIRST"
FIRST_PANEL=$PANEL

# The second copy's environment has other temporary and runtime folders than the first's.
mkdir -p "$WORK/tmp2" "$WORK/runtime2"
chmod 700 "$WORK/runtime2"
start_caromin TMPDIR="$WORK/tmp2" XDG_RUNTIME_DIR="$WORK/runtime2"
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

# Another user's copy on the same display runs too; its panel lies on the first copy's, and
# each copy keeps its panel above other programs' windows. They must settle: both quiet.
if [[ $(id -u) == 0 ]] && command -v setpriv >/dev/null; then
  E2E_AS_NOBODY=1 start_caromin
  OTHER_USER=$CAROMIN_PID
  wait_panel "$OTHER_USER"
  [[ -z "$(message_boxes "$OTHER_USER" "$PANEL")" ]] || fail "another user's copy was refused"
  wait_quiet "$FIRST" 10
  wait_quiet "$OTHER_USER" 10
  expect_alive "$FIRST" "beside another user's copy"
  kill_hard "$OTHER_USER"
else
  echo "[$E2E_NAME] not root: no other user's copy to start"
fi

# Killed without a chance to clean up, the first copy leaves nothing that keeps the next out.
kill_hard "$FIRST"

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
