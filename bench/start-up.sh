#!/usr/bin/env bash
# How long Caromin takes from its start until its panel is on the screen, and how much memory
# it then holds, beside a plain Qt window of the panel's size at the panel's place.
#
#   bench/start-up.sh [--build-dir DIR] [--reps N]
#
# The probe starts the program (fork and exec) and reads back a strip of the screen every
# 0.5 ms until it shows what the finished window shows there: for the plain window its fill
# colour, for Caromin the strip of its title bar with the picture buttons, taken from a first,
# uncounted start. The resident memory (VmRSS) is read 1.5 s after the window is painted. The
# two programs take turns, REPS starts each but at least 7: a start is quick, and start times
# spread widely on a shared machine.
set -Eeuo pipefail
source "$(dirname "$0")/lib.sh"
bench_setup start-up "$@"

# The panel's picture buttons, in screen pixels; the plain window covers them with its colour.
REGION=(868 637 146 22)
BARE_COLOUR='#3366cc'
TIMEOUT_MS=20000
STARTS=$((REPS < 7 ? 7 : REPS))
RSS_AFTER_S=1.5

# start_once WHO EXPECT: one start; sets R_MS and R_KIB.
start_once() {
  local who=$1 expect=$2 out pid dir
  move "$REST_X" "$REST_Y"
  if [[ $who == caromin ]]; then
    dir=$(bench_program_dir "caromin-$((++BENCH_RUNS))")
    # shellcheck disable=SC2046
    out=$(cd "$dir" && env $(bench_caromin_env "$dir") "$PROBE" paint-wait "${REGION[@]}" "$expect" \
      "$TIMEOUT_MS" "$dir/caromin.log" -- ./caromin)
  else
    out=$("$PROBE" paint-wait "${REGION[@]}" "$expect" "$TIMEOUT_MS" \
      "$WORK/bare.$((++BENCH_RUNS)).log" -- "$REFERENCE/bench-bare-window" --colour "$BARE_COLOUR")
  fi
  pid=${out%% *}
  BENCH_PIDS+=("$pid")
  sleep "$RSS_AFTER_S"
  R_MS=${out#* }
  R_KIB=$(bench_rss_kib "$pid")
  bench_stop "$pid"
}

# The picture Caromin's panel ends up with, from a start that is not counted (it also brings
# both programs into the page cache).
dir=$(bench_program_dir caromin-picture)
move "$REST_X" "$REST_Y"
bench_start_caromin "$dir"
sleep 2
"$PROBE" grab "${REGION[@]}" >"$WORK/panel-strip.hex"
bench_stop "$SPAWNED"
start_once bare "$BARE_COLOUR"

ms_caromin=() kib_caromin=() ms_bare=() kib_bare=()
for ((i = 0; i < STARTS; i++)); do
  start_once bare "$BARE_COLOUR"
  ms_bare+=("$R_MS"); kib_bare+=("$R_KIB")
  start_once caromin "@$WORK/panel-strip.hex"
  ms_caromin+=("$R_MS"); kib_caromin+=("$R_KIB")
  echo "[start-up] run $((i + 1)): bare ${ms_bare[i]} ms ${kib_bare[i]} KiB, caromin ${ms_caromin[i]} ms ${kib_caromin[i]} KiB" >&2
done

mib() { for v in "$@"; do awk -v k="$v" 'BEGIN { printf "%.2f\n", k / 1024 }'; done; }
sc=($(bench_stats "${ms_caromin[@]}")); sb=($(bench_stats "${ms_bare[@]}"))
mc=($(bench_stats $(mib "${kib_caromin[@]}"))); mb=($(bench_stats $(mib "${kib_bare[@]}")))
echo "Start to window painted and resident memory, median (min–max) of $STARTS starts (load $(bench_load))"
echo
echo '| figure | Caromin | plain Qt window | ratio of medians |'
echo '|---|---|---|---|'
printf '| start to painted, ms | %s | %s | %.2f× |\n' "$(bench_fmt 1 "${sc[@]}")" \
  "$(bench_fmt 1 "${sb[@]}")" "$(awk -v a="${sc[0]}" -v b="${sb[0]}" 'BEGIN { print a / b }')"
printf '| resident memory, MiB | %s | %s | %.2f× |\n' "$(bench_fmt 1 "${mc[@]}")" \
  "$(bench_fmt 1 "${mb[@]}")" "$(awk -v a="${mc[0]}" -v b="${mb[0]}" 'BEGIN { print a / b }')"
# start|rss WHO median min max (ms, MiB)
bench_result start caromin "${sc[@]}"
bench_result start bare "${sb[@]}"
bench_result rss caromin "${mc[@]}"
bench_result rss bare "${mb[@]}"
