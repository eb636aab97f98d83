#!/usr/bin/env bash
# The standard streams of the programs on a display, where the X connection is the file that a
# closed descriptor would hand its number to:
# - Caromin started with its standard output and error closed finds them taken by /dev/null,
#   and its panel works.
# - The practice table with --events and standard output closed: descriptor 1 is /dev/null,
#   the table shows and re-racks, Esc closes it; it ends with status 1 and one line saying the
#   events cannot be written.
# - The table with --events into a pipe nobody reads: it re-racks on and on, past what the pipe
#   and its own buffer hold, and Esc still closes it at once. The reader then gets the first
#   racks' lines, whole and in order, and standard error counts the lines dropped: together one
#   line per rack.
set -Eeuo pipefail
source "$(dirname "$0")/lib.sh"
source "$(dirname "$0")/practice_lib.sh"
e2e_setup standard_streams "$1"
TABLE_PROGRAM=${2:-$(dirname "$1")/caromin-table}
[[ -x "$TABLE_PROGRAM" ]] || fail "no practice table program at $TABLE_PROGRAM"
TABLE_GEOMETRY=1024x635+0+0
# More racks than the pipe (64 KiB) and the table's buffer (1 MiB) hold: a rack's line is
# about 800 bytes.
RACKS=2000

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
[[ $EXIT_STATUS == 1 ]] || fail "the table ended with status $EXIT_STATUS, expected 1: $(cat "$WORK/closed.err")"
grep -qF -- "--events: cannot write to standard output (Bad file descriptor)" "$WORK/closed.err" ||
  fail "the table did not say the events cannot be written: $(cat "$WORK/closed.err")"
# The table's own lines (a sanitizer build adds its report at the end).
(($(grep -c '^caromin-table:' "$WORK/closed.err") == 1)) ||
  fail "more than one line of the table's on the error stream: $(cat "$WORK/closed.err")"
echo "[$E2E_NAME] the table with standard output closed: $(cat "$WORK/closed.err")"

# ---- the table, a pipe nobody reads ---------------------------------------------------------
mkfifo "$WORK/events.fifo"
exec 7<>"$WORK/events.fifo"   # keeps the pipe open and reads nothing
"$TABLE_PROGRAM" --geometry "$TABLE_GEOMETRY" --seed 1 --events >"$WORK/events.fifo" \
  2>"$WORK/stalled.err" &
pid=$!
E2E_PIDS+=("$pid")
wait_window "$pid" 'practice table'
focus "$WINDOW"
timeout 120 xdotool key --clearmodifiers --delay 2 --repeat "$RACKS" r
started=$(now_ms)
keys Escape
# The keys are handled in order: Esc after the last re-rack.
wait_exit "$pid" 60
echo "[$E2E_NAME] Esc after $RACKS re-racks ended the table in $(($(now_ms) - started)) ms"
[[ $EXIT_STATUS == 1 ]] || fail "the table ended with status $EXIT_STATUS, expected 1: $(cat "$WORK/stalled.err")"
# What the pipe holds, read to its end.
exec 8<"$WORK/events.fifo"
exec 7>&-
cat <&8 >"$WORK/received.events"
exec 8<&-
dropped=$(sed -n 's/.*--events: \([0-9]*\) event line(s) were dropped.*/\1/p' "$WORK/stalled.err")
[[ -n "$dropped" ]] || fail "no count of dropped lines on the error stream: $(cat "$WORK/stalled.err")"
grep -qF "standard output takes no more" "$WORK/stalled.err" ||
  fail "the table did not say when it began to drop lines: $(cat "$WORK/stalled.err")"
received=$(wc -l <"$WORK/received.events")
echo "[$E2E_NAME] the reader got $received lines, the table dropped $dropped"
((received > 0)) || fail "the pipe holds no event at all"
# Every line whole: the racks from seed 1 on, one after the other.
seeds=$(sed -n 's/^{"event":"table","seed":\([0-9]*\),.*\]}$/\1/p' "$WORK/received.events")
[[ $(wc -l <<<"$seeds") == "$received" ]] || fail "torn or foreign lines in what the pipe holds"
[[ "$seeds" == "$(seq 1 "$received")" ]] || fail "the racks in the pipe are not seeds 1 to $received"
((received + dropped == RACKS + 1)) ||
  fail "$received lines read and $dropped dropped, expected $((RACKS + 1)) in all"
