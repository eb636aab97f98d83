#!/usr/bin/env bash
# Esc on the main panel, and the quit button, slide the panel off the left edge of the screen,
# 900 twips (60 pixels) a step, and then end the program with status 0; the quit button first
# closes the program's other windows. The X server's own account of every window change
# (xev on the root window: one ordered stream of configure, unmap and destroy events) shows
# each step of the slide, however fast it runs, and the order of things.
set -euo pipefail
source "$(dirname "$0")/lib.sh"
e2e_setup escape_quits "$1"

# The panel starts at x 712 (10680 twips) and moves 60 pixels a step; the program ends in the
# first step that leaves it at -312 pixels or less: 712 - 60 n <= -312 for n >= 17.07, so after
# 18 steps, at 712 - 1080 = -368.
EXPECTED_XS=$(seq 652 -60 -368 | tr '\n' ' ')

# changes LOG: one line per window change in the order the X server made them:
# "INDEX TYPE WINDOW [X,Y]".
changes() {
  awk '/^(ConfigureNotify|UnmapNotify|DestroyNotify) event/ {
         type = $1; getline
         match($0, /window 0x[0-9a-f]+/); w = substr($0, RSTART + 7, RLENGTH - 7)
         pos = ""
         if (type == "ConfigureNotify" && match($0, /\(-?[0-9]+,-?[0-9]+\)/))
           pos = substr($0, RSTART + 1, RLENGTH - 2)
         print ++n, type, w, pos }' "$1"
}

hexid() { printf '0x%x' "$1"; }

_watcher_ready() {
  timeout 5 xprop -root -f _CAROMIN_E2E_MARK 8s -set _CAROMIN_E2E_MARK "$2"
  grep -q '_CAROMIN_E2E_MARK' "$1"
}

# slide_off WAY: starts the program, ends it the given way, checks the slide and the status.
slide_off() {
  local way=$1
  start_caromin
  local pid=$CAROMIN_PID
  wait_panel "$pid"
  local panel=$PANEL others=()
  expect_geometry "$panel" 712 635 310 76 "panel before $way"
  if [[ $way == quit-button ]]; then
    # Windows the quit button has to close: the help window and the magnifier.
    click_panel_button "$panel" help
    wait_window "$pid" '^如何使用$'
    others+=("$WINDOW")
    click_panel_button "$panel" magnifier
    wait_window "$pid" '^ 放大镜$'
    others+=("$WINDOW")
  fi

  local events="$WORK/changes-$way.log"
  xev -root -event substructure -event property >"$events" 2>&1 &
  local watcher=$!
  E2E_PIDS+=("$watcher")
  wait_until 10 "the window watcher to listen" _watcher_ready "$events" "$way"

  case $way in
    escape)
      focus "$panel"
      keys Escape
      ;;
    quit-button)
      click_panel_button "$panel" quit
      ;;
  esac
  wait_exit "$pid"
  [[ $EXIT_STATUS == 0 ]] || fail "caromin ended with status $EXIT_STATUS after $way, expected 0"
  kill "$watcher" 2>/dev/null || true
  wait "$watcher" 2>/dev/null || true

  local list="$WORK/changes-$way.txt" id
  changes "$events" >"$list"
  id=$(hexid "$panel")
  # The panel's positions, each change once (a restacking repeats the position it has).
  local xs ys
  xs=$(awk -v w="$id" '$2 == "ConfigureNotify" && $3 == w { split($4, p, ","); if (p[1] != last) print p[1]; last = p[1] }' "$list" |
    grep -vx 712 | tr '\n' ' ' || true)
  ys=$(awk -v w="$id" '$2 == "ConfigureNotify" && $3 == w { split($4, p, ","); print p[2] }' "$list" | sort -u | tr '\n' ' ')
  [[ "$xs" == "$EXPECTED_XS" ]] || fail "panel x positions after $way: '$xs', expected '$EXPECTED_XS' (see $list)"
  [[ "$ys" == "635 " ]] || fail "the panel moved vertically during the slide: y values '$ys'"

  # Closed before the slide began: each other window is unmapped before the panel first moves.
  local first_move w gone
  first_move=$(awk -v w="$id" '$2 == "ConfigureNotify" && $3 == w && $4 !~ /^712,/ { print $1; exit }' "$list")
  for w in "${others[@]}"; do
    gone=$(awk -v w="$(hexid "$w")" '($2 == "UnmapNotify" || $2 == "DestroyNotify") && $3 == w { print $1; exit }' "$list")
    [[ -n "$gone" ]] || fail "window $w was never closed before the program ended (see $list)"
    ((gone < first_move)) || fail "window $w closed only after the panel began to slide (see $list)"
  done
}

slide_off escape
slide_off quit-button
