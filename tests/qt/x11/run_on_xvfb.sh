#!/usr/bin/env bash
# run_on_xvfb.sh PROGRAM [ARGS...]: runs PROGRAM on Qt's X11 platform against a private Xvfb
# (1024 x 768, 24 bits a pixel), which ends with it.
set -euo pipefail
dir=$(mktemp -d)
Xvfb -displayfd 3 -screen 0 1024x768x24 -noreset -nolisten tcp 3>"$dir/display" 2>"$dir/xvfb.log" &
xvfb=$!
trap 'kill "$xvfb" 2>/dev/null; wait "$xvfb" 2>/dev/null; rm -rf "$dir"' EXIT
for ((i = 0; i < 400; i++)); do
  grep -q '^[0-9]' "$dir/display" && break
  kill -0 "$xvfb" 2>/dev/null || { cat "$dir/xvfb.log" >&2; exit 1; }
  sleep 0.05
done
grep -q '^[0-9]' "$dir/display" || { echo "Xvfb reported no display within 20 s" >&2; exit 1; }
export DISPLAY=":$(head -n1 "$dir/display")" QT_QPA_PLATFORM=xcb
"$@"
