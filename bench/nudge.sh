#!/usr/bin/env bash
# How soon a nudge key moves the pointer: w (one pixel up) and Ctrl+D (ten pixels right) on
# Caromin's focused panel, beside a plain Qt window that does QCursor::setPos on the same keys.
#
#   bench/nudge.sh [--build-dir DIR] [--reps N]
#
# The probe puts the pointer at (300,300), presses the key through XTest and reads the pointer
# with XQueryPointer every 0.1 ms until it has moved by the nudge: the time from the press to
# that read. 10 × REPS presses per key and program, after one uncounted press.
set -Eeuo pipefail
source "$(dirname "$0")/lib.sh"
bench_setup nudge "$@"

PRESSES=$((10 * REPS))

# presses LABEL: times both keys on the window that has the focus; sets W_MS and CTRL_D_MS.
presses() {
  W_MS=($("$PROBE" key-latency w 0 -1 "$PRESSES" 300 300))
  CTRL_D_MS=($("$PROBE" key-latency ctrl+d 10 0 "$PRESSES" 300 300))
  ((${#W_MS[@]} == PRESSES && ${#CTRL_D_MS[@]} == PRESSES)) || fail "$1: the probe gave no times"
}

bench_spawn setpos "$REFERENCE/bench-setpos-on-key"
wait_window "$SPAWNED" '^bench-setpos-on-key$'
focus "$WINDOW"
presses "the plain Qt window"
ref_w=($(bench_stats "${W_MS[@]}")); ref_d=($(bench_stats "${CTRL_D_MS[@]}"))
bench_stop "$SPAWNED"

dir=$(bench_program_dir caromin)
bench_start_caromin "$dir"
focus "$PANEL"
presses Caromin
car_w=($(bench_stats "${W_MS[@]}")); car_d=($(bench_stats "${CTRL_D_MS[@]}"))
bench_stop "$SPAWNED"

echo "Key press to pointer moved, ms, median (min–max) of $PRESSES presses (load $(bench_load))"
echo
echo '| key | Caromin | plain Qt setPos |'
echo '|---|---|---|'
echo "| w (Y − 1) | $(bench_fmt 2 "${car_w[@]}") | $(bench_fmt 2 "${ref_w[@]}") |"
echo "| Ctrl+D (X + 10) | $(bench_fmt 2 "${car_d[@]}") | $(bench_fmt 2 "${ref_d[@]}") |"
# nudge KEY WHO median min max (ms)
bench_result nudge w caromin "${car_w[@]}"
bench_result nudge w setpos "${ref_w[@]}"
bench_result nudge ctrl+d caromin "${car_d[@]}"
bench_result nudge ctrl+d setpos "${ref_d[@]}"
