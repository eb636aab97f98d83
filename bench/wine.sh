#!/usr/bin/env bash
# caromin.exe under wine beside the Linux program, on the same private X server: idle CPU of
# the main panel at rest (the program, and for the Windows program the wine server too, and the
# X server's share), and, for the Linux program, how soon a nudge key moves the pointer (w: one
# pixel up, Ctrl+D: ten pixels right), timed by the benchmarks' XTest probe.
#
#   bench/wine.sh [--build-dir DIR] [--win-build-dir DIR] [--window S] [--reps N]
#
# DIR is a Linux build with the benchmarks (the probe); the Windows build defaults to
# build/win64. Wine runs in a prefix of the Windows build's tree made on first use (about half a
# minute). Figures under wine say what wine costs on Linux, not what Windows would.
set -Eeuo pipefail
WIN_BUILD_DIR=$(cd "$(dirname "$0")/.." && pwd)/build/win64
args=()
while (($#)); do
  case $1 in
    --win-build-dir) WIN_BUILD_DIR=$(cd "$2" && pwd); shift 2 ;;
    *) args+=("$1"); shift ;;
  esac
done
source "$(dirname "$0")/lib.sh"
bench_setup wine "${args[@]}"

EXE=$WIN_BUILD_DIR/program/caromin.exe
[[ -f $EXE ]] || { echo "wine: $EXE is not built (cmake --build --preset win64)" >&2; exit 1; }
export WINEPREFIX=$WIN_BUILD_DIR/wine-e2e WINEDEBUG=-all WINEDLLOVERRIDES="mscoree,mshtml="
"$BENCH_ROOT/tests/e2e-win/prepare_prefix.sh" "$WINEPREFIX"
source <(sed -n '/^windows_of()/,/^}/p' "$BENCH_ROOT/tests/e2e-win/lib.sh")
wine_server_pid() { pgrep -n -f "wineserver64.*" 2>/dev/null || true; }
stop_wine() { wineserver -k </dev/null >/dev/null 2>&1 || true; }
trap 'status=$?; stop_wine; (exit $status); bench_cleanup' EXIT
stop_wine
wineserver -p </dev/null >/dev/null 2>&1 || true
LC_ALL=zh_CN.UTF-8 wine cmd /c exit </dev/null >/dev/null 2>&1 || true
SERVER=$(wine_server_pid)

PRESSES=$((10 * REPS))

# measure LABEL PID [EXTRA_PID]: idle CPU and the nudge times of the focused panel.
measure() {
  local label=$1 pid=$2 extra=${3:-} i app=() xs=() t0 a0 e0 x0 t1 a1 e1 x1
  move "$REST_X" "$REST_Y"
  sleep 3
  for ((i = 0; i < REPS; i++)); do
    t0=$(date +%s%N); a0=$(bench_cpu_ns "$pid"); x0=$(bench_cpu_ns "$BENCH_XVFB_PID")
    e0=0; [[ -n $extra ]] && e0=$(bench_cpu_ns "$extra")
    sleep "$WINDOW_S"
    t1=$(date +%s%N); a1=$(bench_cpu_ns "$pid"); x1=$(bench_cpu_ns "$BENCH_XVFB_PID")
    e1=0; [[ -n $extra ]] && e1=$(bench_cpu_ns "$extra")
    app+=("$(awk -v a=$((a1 - a0 + e1 - e0)) -v t=$((t1 - t0)) 'BEGIN { printf "%.4f", 100 * a / t }')")
    xs+=("$(awk -v x=$((x1 - x0)) -v t=$((t1 - t0)) 'BEGIN { printf "%.4f", 100 * x / t }')")
  done
  focus "$PANEL"
  sleep 0.3
  # The nudge is timed on the Linux program only. Wine serves the pointer's position from what
  # it last knew for up to 100 ms after the program itself has moved it, so the probe's presses,
  # each right after it has put the pointer back, would nudge from where the last one left it.
  local nudge="nudge not timed under wine"
  if [[ -z $extra ]]; then
    focus "$PANEL"
    sleep 0.3
    local w d
    w=($("$PROBE" key-latency w 0 -1 "$PRESSES" 300 300))
    d=($("$PROBE" key-latency ctrl+d 10 0 "$PRESSES" 300 300))
    ((${#w[@]} == PRESSES && ${#d[@]} == PRESSES)) || fail "$label: the probe gave no times"
    nudge="w $(bench_fmt 2 $(bench_stats "${w[@]}")) ms, Ctrl+D $(bench_fmt 2 $(bench_stats "${d[@]}")) ms"
  fi
  printf '%-30s idle CPU %% %s, X server %% %s; %s\n' "$label" \
    "$(bench_fmt 3 $(bench_stats "${app[@]}"))" "$(bench_fmt 3 $(bench_stats "${xs[@]}"))" "$nudge"
}

dir=$(bench_program_dir caromin)
bench_start_caromin "$dir"
measure "caromin (Qt, Linux)" "$SPAWNED"
bench_stop "$SPAWNED"

dir=$(bench_program_dir caromin-exe)
rm -f "$dir/caromin"
cp "$EXE" "$dir/caromin.exe"
bench_spawn caromin-exe sh -c 'cd "$1" && LC_ALL=zh_CN.UTF-8 exec wine ./caromin.exe' caromin "$dir"
wait_panel "$SPAWNED"
measure "caromin.exe (Win32, wine 8)" "$SPAWNED" "$SERVER"
