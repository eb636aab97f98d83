# Helpers for the desktop benchmarks (bench/*.sh, bench/run-all). Each benchmark script runs
# its programs on its own private Xvfb and measures them from outside: CPU time from /proc,
# the pointer and the screen through the X server (bench-probe). It drives Caromin's windows
# with the same helpers as the end-to-end tests (tests/e2e/lib.sh).
#
# A script sources this file and calls `bench_setup NAME "$@"`, which reads the common options:
#   --build-dir DIR   the build to measure (default build/release)
#   --window SECONDS  length of one idle CPU window (default 10)
#   --reps N          repetitions of each figure (default 3; at least 3)
# and leaves the other arguments in BENCH_ARGS. Then:
#   WORK          the script's fresh directory under DIR/bench-runs/
#   DISPLAY       the private X server, ended with the script; BENCH_XVFB_PID its process
#   PROBE, REFERENCE, CAROMIN   the probe, the reference programs' folder, the program
# Every figure is also appended as one line to $BENCH_RESULTS when that is set (run-all reads
# them back); what a line holds is documented where it is written.

BENCH_ROOT="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
# shellcheck source=../tests/e2e/lib.sh
source "$BENCH_ROOT/tests/e2e/lib.sh"

BENCH_PIDS=()
BENCH_RUNS=0
REST_X=300 # where the pointer rests, away from every window
REST_Y=150
# The steady pointer motion of the "moving" cases: 60 moves a second across this rectangle,
# which no window of Caromin or of the reference programs covers.
MOVE_RATE=60
MOVE_AREA=(40 40 660 260)

bench_setup() {
  E2E_NAME=$1
  shift
  BUILD_DIR=$BENCH_ROOT/build/release
  WINDOW_S=10
  REPS=3
  BENCH_ARGS=()
  while (($#)); do
    case $1 in
      --build-dir) BUILD_DIR=$(cd "$2" && pwd); shift 2 ;;
      --window) WINDOW_S=$2; shift 2 ;;
      --reps) REPS=$2; shift 2 ;;
      *) BENCH_ARGS+=("$1"); shift ;;
    esac
  done
  [[ $WINDOW_S =~ ^[0-9]+$ ]] && ((WINDOW_S >= 1)) || { echo "--window wants whole seconds" >&2; exit 2; }
  [[ $REPS =~ ^[0-9]+$ ]] && ((REPS >= 3)) || { echo "--reps wants 3 or more" >&2; exit 2; }
  PROBE=$BUILD_DIR/bench/probe/bench-probe
  REFERENCE=$BUILD_DIR/bench/reference
  CAROMIN=$BUILD_DIR/program/caromin
  local need
  for need in "$PROBE" "$REFERENCE/bench-bare-window" "$CAROMIN"; do
    [[ -x $need ]] || { echo "$E2E_NAME: $need is not built (see bench/run-all)" >&2; exit 1; }
  done
  for need in Xvfb xdotool xwininfo; do
    command -v "$need" >/dev/null || { echo "$E2E_NAME: $need is not installed (scripts/setup)" >&2; exit 1; }
  done

  WORK=$BUILD_DIR/bench-runs/$E2E_NAME
  rm -rf "$WORK"
  mkdir -p "$WORK"
  trap bench_cleanup EXIT
  trap 'exit 143' TERM INT HUP
  unset WAYLAND_DISPLAY QT_SCALE_FACTOR QT_SCREEN_SCALE_FACTORS QT_AUTO_SCREEN_SCALE_FACTOR
  export QT_QPA_PLATFORM=xcb
  launch_xvfb main
  BENCH_XVFB_PID=$XVFB_PID
  export DISPLAY=$XVFB_DISPLAY
  echo "[$E2E_NAME] X server $DISPLAY (pid $BENCH_XVFB_PID), work directory $WORK" >&2
}

bench_cleanup() {
  local status=$? pid
  for pid in "${BENCH_PIDS[@]}"; do kill -KILL "$pid" 2>/dev/null || true; done
  if [[ -n ${BENCH_XVFB_PID:-} ]]; then
    kill "$BENCH_XVFB_PID" 2>/dev/null || true
    wait "$BENCH_XVFB_PID" 2>/dev/null || true
  fi
  exit "$status"
}

# ---- processes -----------------------------------------------------------------------------

# bench_spawn NAME COMMAND...: starts COMMAND in the background, its output in WORK/NAME.N.log; sets
# SPAWNED to its process id.
bench_spawn() {
  local name=$1
  shift
  "$@" >"$WORK/$name.$((++BENCH_RUNS)).log" 2>&1 &
  SPAWNED=$!
  BENCH_PIDS+=("$SPAWNED")
}

# bench_gone PID: the process has ended (a zombie counts as ended: it runs no more).
bench_gone() {
  local state
  state=$(awk '{print $3}' "/proc/$1/stat" 2>/dev/null) || return 0
  [[ -z $state || $state == Z ]]
}

# bench_stop PID: asks the process to end, then makes it; waits until it has.
bench_stop() {
  kill -TERM "$1" 2>/dev/null || true
  local i
  for ((i = 0; i < 60; i++)); do
    bench_gone "$1" && break
    sleep 0.05
  done
  bench_gone "$1" || kill -KILL "$1" 2>/dev/null || true
  for ((i = 0; i < 60; i++)); do
    bench_gone "$1" && break
    sleep 0.05
  done
  wait "$1" 2>/dev/null || true
}

# bench_program_dir NAME: a fresh private copy of Caromin's program folder (caromin and its help
# page, an empty data file, its own temporary and runtime folders); prints its path.
bench_program_dir() {
  local dir=$WORK/$1
  rm -rf "$dir"
  mkdir -p "$dir/DataFiles" "$dir/tmp" "$dir/runtime"
  chmod 700 "$dir/runtime"
  cp "$CAROMIN" "$dir/caromin"
  cp -r "$(dirname "$CAROMIN")/DataFiles/Help" "$dir/DataFiles/Help"
  : >"$dir/DataFiles/Data.dat"
  echo "$dir"
}

# bench_caromin_env DIR: the environment Caromin runs in from DIR, as VAR=VALUE words for env.
bench_caromin_env() { echo "TMPDIR=$1/tmp XDG_RUNTIME_DIR=$1/runtime"; }

# bench_start_caromin DIR: starts Caromin from its folder DIR; waits for its panel (PANEL); sets
# SPAWNED to its process id.
bench_start_caromin() {
  # shellcheck disable=SC2046
  bench_spawn caromin env $(bench_caromin_env "$1") sh -c 'cd "$1" && exec ./caromin --language zh' caromin "$1"
  wait_panel "$SPAWNED"
}

# ---- measuring -----------------------------------------------------------------------------

# bench_cpu_ns PID: CPU time the process has used so far, user and system, in nanoseconds: the sum
# over its threads of the scheduler's run time (/proc/PID/task/*/schedstat). It is the count
# that /proc/PID/stat's utime + stime are derived from, without their 10 ms granularity.
bench_cpu_ns() {
  cat /proc/"$1"/task/*/schedstat 2>/dev/null | awk '{ s += $1 } END { printf "%d\n", s }'
}

# bench_rss_kib PID: the resident set size, in KiB.
bench_rss_kib() { awk '/^VmRSS:/ { print $2 }' "/proc/$1/status"; }

# bench_cpu_window SECONDS PID: percent of one core used by the process and by the X server over
# SECONDS of wall-clock time; prints "APP X".
bench_cpu_window() {
  local seconds=$1 pid=$2
  local t0 a0 x0 t1 a1 x1
  t0=$(date +%s%N); a0=$(bench_cpu_ns "$pid"); x0=$(bench_cpu_ns "$BENCH_XVFB_PID")
  sleep "$seconds"
  t1=$(date +%s%N); a1=$(bench_cpu_ns "$pid"); x1=$(bench_cpu_ns "$BENCH_XVFB_PID")
  bench_gone "$pid" && { echo "$E2E_NAME: process $pid ended during the measurement" >&2; return 1; }
  awk -v t=$((t1 - t0)) -v a=$((a1 - a0)) -v x=$((x1 - x0)) \
    'BEGIN { printf "%.4f %.4f\n", 100 * a / t, 100 * x / t }'
}

# bench_stats VALUE...: "MEDIAN MIN MAX" of the values.
bench_stats() {
  printf '%s\n' "$@" | sort -g | awk '
    { v[NR] = $1 }
    END { m = NR % 2 ? v[(NR + 1) / 2] : (v[NR / 2] + v[NR / 2 + 1]) / 2; print m, v[1], v[NR] }'
}

# bench_fmt DECIMALS MEDIAN MIN MAX: "median (min–max)".
bench_fmt() { awk -v d="$1" -v m="$2" -v lo="$3" -v hi="$4" 'BEGIN { printf "%.*f (%.*f–%.*f)", d, m, d, lo, d, hi }'; }

# bench_result WORDS...: one line for run-all.
bench_result() {
  if [[ -n ${BENCH_RESULTS:-} ]]; then echo "$*" >>"$BENCH_RESULTS"; fi
}

# load: the 1-minute load average, to judge how quiet the machine was.
bench_load() { cut -d' ' -f1 /proc/loadavg; }
