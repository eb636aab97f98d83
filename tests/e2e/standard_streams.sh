#!/usr/bin/env bash
# The standard streams of the programs on a display, where the X connection is the file that a
# closed descriptor would hand its number to: Caromin started with its standard output and
# error closed, and the practice table with --events and standard output closed, find them
# taken by /dev/null; Caromin's panel works, the table shows and re-racks, and Esc ends both.
set -Eeuo pipefail
source "$(dirname "$0")/lib.sh"
source "$(dirname "$0")/practice_lib.sh"
e2e_setup standard_streams "$1"
TABLE_PROGRAM=${2:-$(dirname "$1")/caromin-table}
[[ -x "$TABLE_PROGRAM" ]] || fail "no practice table program at $TABLE_PROGRAM"
TABLE_GEOMETRY=1024x635+0+0

# expect_dev_null PID FD WHAT
expect_dev_null() {
  local target
  target=$(readlink "/proc/$1/fd/$2" 2>/dev/null || echo "closed")
  [[ $target == /dev/null ]] || fail "$3: descriptor $2 is $target, expected /dev/null"
}

# ---- Caromin, standard output and error closed ----------------------------------------------
(cd "$PROGRAM_DIR" && exec ./caromin --language zh) >&- 2>&- &
pid=$!
E2E_PIDS+=("$pid")
wait_panel "$pid"
expect_dev_null "$pid" 1 "caromin started with standard output closed"
expect_dev_null "$pid" 2 "caromin started with standard error closed"
focus "$PANEL"
keys Escape
wait_exit "$pid" 20
[[ $EXIT_STATUS == 0 ]] || fail "caromin ended with status $EXIT_STATUS after Esc, expected 0"
echo "[$E2E_NAME] caromin with its outputs closed: /dev/null there, Esc ends it"

# ---- the table, standard output closed ------------------------------------------------------
"$TABLE_PROGRAM" --geometry "$TABLE_GEOMETRY" --seed 1 --events >&- 2>"$WORK/closed.err" &
pid=$!
E2E_PIDS+=("$pid")
wait_window "$pid" 'practice table'
expect_dev_null "$pid" 1 "the table started with standard output closed"
focus "$WINDOW"
keys r r r
keys Escape
wait_exit "$pid" 10
echo "[$E2E_NAME] the table with standard output closed: /dev/null there, Esc ends it"
