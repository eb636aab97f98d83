#!/usr/bin/env bash
# What the pointer does after the last digit of a shot: how soon the glide starts, how fast it
# goes and how long the pointer is then held at the aim point, with the dwell set to 1 and to
# 3 seconds.
#
#   bench/shot.sh [--build-dir DIR] [--reps N]
#
# Caromin is calibrated through its calibration window as a user does it (the cushions at
# y 150 and 450, x 100 and 700, a ball 24 pixels across; see tests/e2e/calibrate_and_shoot.sh),
# then REPS shots "1 3" are typed: 1 with the pointer on the target ball at (500,300), then the
# pocket digit 3 by the probe with the pointer at (20,20), far from the aim point (480,314).
# The probe then reads the pointer every 0.2 ms:
#   first step  the time from the press of 3 to the first move of the pointer;
#   speed       pixels per second along x (the longer way, 460 pixels) over the steps of 30
#               pixels, from the first move to the last whole step;
#   hold        from the glide's arrival at the aim point, the probe moves the pointer one
#               pixel off it again and again and sees it put back; the hold is the time from the
#               arrival to the last time it was put back (it then stays off for 500 ms).
# The hold lasts DwellSeconds × 100 − 1 ticks of 10 ms counted from the glide's last step:
# 990 ms for 1 s and 2990 ms for 3 s.
set -Eeuo pipefail
source "$(dirname "$0")/lib.sh"
bench_setup shot "$@"

AIM="480,314"

# calibrated_caromin DWELL: a fresh Caromin, calibrated, its panel focused.
calibrated_caromin() {
  local dir
  dir=$(bench_program_dir "caromin-dwell-$1")
  bench_start_caromin "$dir"
  CAROMIN_PID=$SPAWNED
  open_calibration "$CAROMIN_PID" "$PANEL"
  focus "$CALIB"
  capture w 412 150
  capture S 412 450
  capture a 100 300
  capture D 700 300
  capture g 300 380
  capture H 324 380
  set_dwell "$CALIB" "$1"
  confirm_calibration "$CAROMIN_PID" "$CALIB"
  wait_focus "$PANEL" "the main panel after the calibration"
  sleep 0.3
}

first=() speed=() declare -A hold=()
# shots DWELL: REPS shots; adds to first, speed and hold[DWELL].
shots() {
  local i line
  for ((i = 0; i < REPS; i++)); do
    type_shot 1@500,300
    line=$("$PROBE" shot 3 20 20 2>>"$WORK/shot-traces.log")
    echo "[shot] dwell $1 s: $line" >&2
    [[ $line == *" aim=$AIM"* ]] || fail "the glide did not end at the aim point $AIM: $line"
    first+=("$(sed -E 's/.*first_step_ms=([0-9.]+).*/\1/' <<<"$line")")
    speed+=("$(sed -E 's/.*speed_px_s=([0-9.]+).*/\1/' <<<"$line")")
    hold[$1]+="$(sed -E 's/.*hold_ms=([0-9.]+).*/\1/' <<<"$line") "
    sleep 0.3
  done
}

for dwell in 1 3; do
  calibrated_caromin "$dwell"
  shots "$dwell"
  bench_stop "$CAROMIN_PID"
done

sf=($(bench_stats "${first[@]}")); ss=($(bench_stats "${speed[@]}"))
h1=($(bench_stats ${hold[1]})); h3=($(bench_stats ${hold[3]}))
echo "The glide and the hold, median (min–max) of ${#first[@]} shots (dwell 1 s and 3 s) (load $(bench_load))"
echo
echo '| figure | Caromin | expected |'
echo '|---|---|---|'
echo "| completing digit → first glide step, ms | $(bench_fmt 1 "${sf[@]}") | 20 (two 10 ms ticks) |"
echo "| glide speed, px/s | $(bench_fmt 0 "${ss[@]}") | 3000 |"
echo "| hold, dwell 1 s, ms | $(bench_fmt 1 "${h1[@]}") | 990 |"
echo "| hold, dwell 3 s, ms | $(bench_fmt 1 "${h3[@]}") | 2990 |"
# first-step / glide-speed / hold-1 / hold-3 median min max (ms, px/s)
bench_result first-step "${sf[@]}"
bench_result glide-speed "${ss[@]}"
bench_result hold-1 "${h1[@]}"
bench_result hold-3 "${h3[@]}"
