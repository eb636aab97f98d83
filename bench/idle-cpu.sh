#!/usr/bin/env bash
# CPU use of a program that sits on the screen doing its everyday job, with the X server's
# share counted as well: work pushed onto the server is still work.
#
#   bench/idle-cpu.sh [--build-dir DIR] [--window S] [--reps N] CASE[:MODES]...
#
# CASE is what runs:
#   bare          a plain Qt window (bench-bare-window)
#   poll50 poll10 a Qt label showing QCursor::pos(), polled every 50 / 10 ms (bench-poll-label)
#   panel         Caromin with its main panel only
#   calibration   Caromin with the calibration window open
#   magnifier     Caromin with the magnifier open
#   qt-magnifier  a Qt magnifier, 80 x 80 pixels at 2x every 100 ms with QScreen::grabWindow
#   xzoom         xzoom -mag 2 -source 80x80 -delay 100: the same size, zoom and refresh
# MODES (default rest): rest (no input at all) and/or moving (the pointer moved steadily, 60
# times a second, in an area away from the windows), joined by commas: panel:rest,moving.
#
# Each case starts afresh with the pointer resting away from its windows, settles for 3 s and
# is measured over REPS windows of S seconds each: percent of one core used by the program and
# by the X server in the window. Prints the median and range of each.
set -Eeuo pipefail
source "$(dirname "$0")/lib.sh"
bench_setup idle-cpu "$@"
((${#BENCH_ARGS[@]})) || { echo "usage: bench/idle-cpu.sh [options] CASE[:MODES]..." >&2; exit 2; }

SETTLE_S=3

# start_case CASE: starts what the case measures, in its measured state; sets SUBJECT (the
# process to measure).
start_case() {
  local dir
  case $1 in
    bare)
      bench_spawn bare "$REFERENCE/bench-bare-window"
      wait_window "$SPAWNED" '^bench-bare-window$' ;;
    poll50 | poll10)
      bench_spawn "$1" "$REFERENCE/bench-poll-label" --interval "${1#poll}"
      wait_window "$SPAWNED" '^bench-poll-label$' ;;
    panel | calibration | magnifier)
      dir=$(bench_program_dir "caromin-$1")
      bench_start_caromin "$dir"
      if [[ $1 == calibration ]]; then
        open_calibration "$SPAWNED" "$PANEL"
      elif [[ $1 == magnifier ]]; then
        click_panel_button "$PANEL" magnifier
        wait_window "$SPAWNED" '^ 放大镜$'
      fi ;;
    qt-magnifier)
      bench_spawn qt-magnifier "$REFERENCE/bench-grab-magnifier"
      wait_window "$SPAWNED" '^bench-grab-magnifier$' ;;
    xzoom)
      command -v xzoom >/dev/null || { echo "idle-cpu: xzoom is not installed (bench/run-all installs it)" >&2; exit 1; }
      bench_spawn xzoom xzoom -mag 2 -source 80x80 -delay 100
      # xzoom names no process on its window: wait for a window called xzoom instead.
      wait_until 10 "the xzoom window" _xzoom_window ;;
    *) echo "idle-cpu: unknown case $1" >&2; exit 2 ;;
  esac
  SUBJECT=$SPAWNED
}
_xzoom_window() { [[ -n $(timeout 5 xdotool search --onlyvisible --name '^xzoom' 2>/dev/null) ]]; }

# measure CASE MODE: REPS windows; prints a table row and records the bench_result.
measure() {
  local case=$1 mode=$2 i app=() x=() total=() w mover=
  for ((i = 0; i < REPS; i++)); do
    if [[ $mode == moving ]]; then
      bench_spawn mover "$PROBE" move-steady $((WINDOW_S + 1)) "$MOVE_RATE" "${MOVE_AREA[@]}"
      mover=$SPAWNED
      sleep 0.3
    fi
    w=($(bench_cpu_window "$WINDOW_S" "$SUBJECT"))
    echo "$case $mode window $((i + 1)): program ${w[0]} %, X server ${w[1]} %" >>"$WORK/windows.log"
    if [[ -n $mover ]]; then wait "$mover"; mover=; fi
    app+=("${w[0]}")
    x+=("${w[1]}")
    total+=("$(awk -v a="${w[0]}" -v b="${w[1]}" 'BEGIN { print a + b }')")
  done
  local sa sx st
  sa=($(bench_stats "${app[@]}")); sx=($(bench_stats "${x[@]}")); st=($(bench_stats "${total[@]}"))
  printf '| %s | %s | %s | %s | %s | %s |\n' "$case" "$mode" "$(bench_fmt 2 "${sa[@]}")" \
    "$(bench_fmt 2 "${sx[@]}")" "$(bench_fmt 2 "${st[@]}")" "$(bench_load)"
  # idle CASE MODE then median, min and max of: the program's %, the X server's %, their sum.
  bench_result idle "$case" "$mode" "${sa[@]}" "${sx[@]}" "${st[@]}"
}

echo "Idle CPU, percent of one core, median (min–max) of $REPS windows of $WINDOW_S s"
echo
echo '| case | pointer | program % | X server % | together % | load |'
echo '|---|---|---|---|---|---|'
for arg in "${BENCH_ARGS[@]}"; do
  case_name=${arg%%:*}
  modes=rest
  [[ $arg == *:* ]] && modes=${arg#*:}
  move "$REST_X" "$REST_Y"
  start_case "$case_name"
  move "$REST_X" "$REST_Y"
  sleep "$SETTLE_S"
  IFS=, read -r -a mode_list <<<"$modes"
  for mode in "${mode_list[@]}"; do
    [[ $mode == rest || $mode == moving ]] || { echo "idle-cpu: unknown mode $mode" >&2; exit 2; }
    move "$REST_X" "$REST_Y"
    sleep 0.5
    measure "$case_name" "$mode"
  done
  bench_stop "$SUBJECT"
done
