#!/usr/bin/env bash
# A long session of careless use: 10,000 seeded random key strokes, clicks, double-clicks and
# pointer moves (screen edges included) over every window the program opens, in batches of a
# hundred, with the calibration window opened, filled, confirmed or cancelled now and then and
# every message box answered, so that the storm never stalls behind a modal box. Afterwards the
# program still runs and is still exact: a calibration taken by pointing brings the pointer to
# the aim point computed by hand. Its resident memory at the end is within 5 % of what it was
# after the first 3,000 events: nothing piles up per event.
set -Eeuo pipefail
source "$(dirname "$0")/lib.sh"
e2e_setup soak "$1"

SEED=${E2E_SEED:-20240612}
EVENTS=10000
BATCH=100
# Events before the first memory reading. Over the first few thousand the program still opens
# windows and message boxes for the first time and fills its caches (about 1 MB between 1,000
# and 3,000 events, then flat); reading at 1,000 put a one-time step into the comparison.
MEASURE_AFTER=3000
echo "[$E2E_NAME] seed $SEED, $EVENTS events"
RANDOM=$SEED

# Large blocks straight from the system and back to it when freed: otherwise the C library
# raises its threshold after the first large block freed, keeps later ones (a screen read, a
# drawn picture) in its heap, and the resident memory measured below would follow the largest
# block ever freed instead of what the events leave behind.
export MALLOC_MMAP_THRESHOLD_=131072
start_caromin
wait_panel "$CAROMIN_PID"
PID=$CAROMIN_PID

# ---- the vocabulary (lib.sh's storm, and the controls of the other windows) ----
# Controls of the other windows, by window title, in twips (left top width height): the
# calibration window's fields, buttons, tick box and list, the save dialog's slot field and
# buttons, the help window's link.
# Not precise aiming's tick box: ticked, each shot reads the table's pixels into images the
# table's size, and the memory measured below would follow the largest image read instead of
# what the events leave behind (e2e.precise_aiming plays it).
STORMED_CALIBRATION=()
for control in "${!CALIBRATION[@]}"; do
  [[ $control == Check3 ]] || STORMED_CALIBRATION+=("${CALIBRATION[$control]}")
done
declare -A CONTROLS=(
  ['设置']="${STORMED_CALIBRATION[*]/#/|}"
  ['Caromin 保存设置']="|4200 120 255 270 |1320 960 735 255 |2520 960 735 255"
  ['如何使用']="|2880 2640 1575 255")

# program_windows: one line "WID|TITLE|x y width height" for each shown window of the program,
# from one xdotool call (the batches are many: a call per window would take longer than the
# batch itself). xdotool prints every title first, then every geometry.
program_windows() {
  timeout 5 xdotool search --all --onlyvisible --pid "$PID" --name '' \
    getwindowname %@ getwindowgeometry %@ 2>/dev/null | awk '
    /^Window [0-9]+$/ { id[++n] = $2; geometry = 1; next }
    geometry && /Position:/ { split($2, p, ","); x[n] = p[1]; y[n] = p[2]; next }
    geometry && /Geometry:/ { split($2, g, "x"); w[n] = g[1]; h[n] = g[2]; next }
    !geometry { title[++t] = $0 }
    END { for (i = 1; i <= n; i++) print id[i] "|" title[i] "|" x[i], y[i], w[i], h[i] }' || true
}

# still_running WHEN: the program has not ended; if it has, how (its exit status, and the
# end of its log) and where the batches that led there are.
still_running() {
  alive "$PID" && return 0
  wait_exit "$PID" 1
  fail "caromin ended with status $EXIT_STATUS $1 (seed $SEED; the batches sent are in" \
    "$WORK/storm.log); its log: $(tail -c 3000 "$WORK/caromin.1.log")"
}

# ---- keeping the storm going ----
# confirm_boxes: answers every message box the program shows, one after another.
confirm_boxes() {
  local round boxes
  for ((round = 0; round < 20; round++)); do
    boxes=($(message_boxes "$PID" "$PANEL"))
    ((${#boxes[@]} == 0)) && return 0
    confirm_message_box "${boxes[0]}" "$PID"
  done
  fail "message boxes keep coming (seed $SEED)"
}

# free_pointer: waits until no shot holds the pointer, so that a deliberate click lands where
# it is aimed. A shot the storm typed glides to its aim point and holds the pointer there for
# the dwell time, which the storm may have set to many seconds; 0 on the panel cancels it.
free_pointer() {
  local deadline=$(($(now_ms) + 5000))
  while (($(now_ms) < deadline)); do
    pointer_stays 1015 10 && return 0
  done
  focus "$PANEL"
  keys 0
  wait_until 30 "the pointer to be free after 0 cancelled the shot (seed $SEED; pointer held at" \
    "$(pointer))" pointer_stays 1015 10
}

# settle_storm: what the storm left waiting is dealt with: message boxes answered, the pointer
# free, an open drop-down closed (a click nowhere) and the save dialog cancelled.
settle_storm() {
  confirm_boxes
  free_pointer
  click 1015 10
  local dialog
  dialog=$(windows_of "$PID" '^Caromin 保存设置$')
  if [[ -n "$dialog" ]]; then
    click_control "$dialog" 2520 960 735 255   # 取消
    wait_window_gone "$PID" '^Caromin 保存设置$'
  fi
  confirm_boxes
}

# home: only the panel left, back at its starting place: what the storm left waiting dealt
# with, the panel dragged back (a press on its title while a shot glided the pointer may have
# carried it half off the screen), and the help, about, magnifier and calibration windows closed
# with their panel buttons (which close the window they opened). Waits for the program to fall
# quiet.
home() {
  settle_storm
  panel_home
  local name title
  for name in help about magnifier settings; do
    case $name in
      help) title='^如何使用$' ;;
      about) title='^关于$' ;;
      magnifier) title='^ 放大镜$' ;;
      settings) title='^设置$' ;;
    esac
    if [[ -n "$(windows_of "$PID" "$title")" ]]; then
      click_panel_button "$PANEL" "$name"
      wait_window_gone "$PID" "$title"
      confirm_boxes
    fi
  done
  wait_quiet "$PID" 60
  still_running "while the windows were closed"
}

# calibration_round: the calibration window opened afresh (the storm may have dragged the
# one it opened anywhere), a few of its letters typed at random points, and then confirmed or
# cancelled; a refusal of the confirmation is answered and the window cancelled.
calibration_round() {
  settle_storm
  panel_home
  if [[ -n "$(windows_of "$PID" '^设置$')" ]]; then
    click_panel_button "$PANEL" settings   # closes it
    wait_window_gone "$PID" '^设置$'
  fi
  open_calibration "$PID" "$PANEL"
  focus "$CALIB"
  local letters=(w s a d g h W S A D G H) actions=() i
  for ((i = 0; i < 6; i++)); do
    storm_point
    actions+=(mousemove -- "$RX" "$RY" sleep 0.06 key "${letters[RANDOM % ${#letters[@]}]}" sleep 0.06)
  done
  timeout 20 xdotool "${actions[@]}"
  if ((RANDOM % 2)); then
    click_calibration "$CALIB" Command2   # 确定
    settle 0.3
    confirm_boxes
  fi
  if [[ -n "$(windows_of "$PID" '^设置$')" ]]; then
    click_calibration "$CALIB" Command3   # 取消
    wait_window_gone "$PID" '^设置$'
  fi
  confirm_boxes
}

# ---- a tour of every window first ----
# Whatever the program loads once (pictures, the glyphs of each window's texts, the list's
# drop-down) it has loaded before memory is first measured: the help, about and magnifier
# windows, a message box, the save dialog, the list of records and its drop-down. The tour ends
# with a calibration confirmed, so that shots typed by the storm glide and dwell.
for name in help:如何使用 about:关于 magnifier:' 放大镜'; do
  click_panel_button "$PANEL" "${name%%:*}"
  wait_window "$PID" "^${name#*:}\$"
  settle
done
open_calibration "$PID" "$PANEL"
click_calibration "$CALIB" Command4   # 导入已有设置: no data file yet, which a box says
wait_message_box "$PID" "$PANEL"
confirm_message_box "$WINDOW" "$PID"
focus "$CALIB"
capture_table_into "$CALIB"
click_calibration "$CALIB" Command1   # 保存当前设置
wait_window "$PID" '^Caromin 保存设置$'
DIALOG=$WINDOW
focus "$DIALOG"
click_control "$DIALOG" 4200 120 255 270   # slot field
keys 1
click_control "$DIALOG" 1320 960 735 255   # 确定: the data file is made, which a box says
wait_message_box "$PID" "$PANEL"
confirm_message_box "$WINDOW" "$PID"
wait_window_gone "$PID" '^Caromin 保存设置$'
click_calibration "$CALIB" Command4   # the list of records, now from the file
settle
click_calibration "$CALIB" List1      # its drop-down
settle
click 1015 10
set_dwell "$CALIB" 1
confirm_calibration "$PID" "$CALIB"
[[ -z "$(message_boxes "$PID" "$PANEL")" ]] || fail "a message box after the tour's calibration"

# ---- the storm ----
SENT=0
RSS_FIRST=
START_MS=$(now_ms)
for ((batch = 0; SENT < EVENTS; batch++)); do
  read -r PX PY _ _ < <(geometry "$PANEL")
  # Targets: the program's shown windows, each as "title|x y w h".
  targets=()
  ws=()
  while IFS='|' read -r w title g; do
    ws+=("$w")
    targets+=("$title|$g")
  done < <(program_windows)
  # Now and then the keyboard focus goes to another of the program's windows.
  if ((RANDOM % 3 == 0 && ${#ws[@]} > 0)); then
    timeout 5 xdotool windowfocus "${ws[RANDOM % ${#ws[@]}]}" 2>/dev/null || true
  fi
  # xdotool waits 100 ms after a click unless told otherwise: 5 ms here, 2 ms between a key's
  # press and release, so that a batch takes about half a second.
  actions=()
  for ((i = 0; i < BATCH; i++)); do
    storm_point
    case $((RANDOM % 14)) in
      0 | 1) actions+=(mousemove -- "$RX" "$RY") ;;
      2 | 3 | 4 | 5)   # a random point of one of the windows, or one of its controls
        if ((${#targets[@]} > 0)); then
          target=${targets[RANDOM % ${#targets[@]}]}
          read -r tx ty tw th <<<"${target#*|}"
          title=${target%%|*}
          controls=
          [[ -n "$title" ]] && controls=${CONTROLS[$title]:-}
          if [[ -n "$controls" ]] && ((RANDOM % 2)); then
            IFS='|' read -r -a list <<<"${controls#|}"
            twip_centre ${list[RANDOM % ${#list[@]}]}
            RX=$((tx + CX))
            RY=$((ty + CY))
          else
            RX=$((tx + RANDOM % tw))
            RY=$((ty + RANDOM % th))
          fi
        fi
        storm_spares_quit "$PX" "$PY" && actions+=(mousemove -- "$RX" "$RY" click --delay 5 1)
        ;;
      6)
        b=(${PANEL_BUTTON[${STORM_BUTTONS[RANDOM % 4]}]})
        twip_centre "${b[0]}" 0 "${b[1]}" 390
        actions+=(mousemove -- $((PX + CX)) $((PY + CY)) click --delay 5 1)
        ;;
      7)   # a double-click: two clicks 30 ms apart, the pointer put back before the second
        # (a shot that glides or dwells moves it meanwhile, maybe onto the quit button)
        storm_spares_quit "$PX" "$PY" &&
          actions+=(mousemove -- "$RX" "$RY" click --delay 30 1 mousemove -- "$RX" "$RY" click --delay 5 1)
        ;;
      *) actions+=(key --delay 2 "${STORM_KEYS[RANDOM % ${#STORM_KEYS[@]}]}") ;;
    esac
  done
  # Each batch as sent, for the reproduction of a failure.
  printf 'batch %d, panel at %d %d:' "$batch" "$PX" "$PY" >>"$WORK/storm.log"
  printf ' %q' "${actions[@]}" >>"$WORK/storm.log"
  echo >>"$WORK/storm.log"
  timeout 60 xdotool "${actions[@]}" 2>/dev/null || true
  SENT=$((SENT + BATCH))
  still_running "during the storm (batch $batch)"
  # The program deals with one batch before the next comes: its input never piles up.
  wait_quiet "$PID" 60
  still_running "during the storm (batch $batch)"
  confirm_boxes
  ((batch % 20 == 10)) && calibration_round
  if [[ -z "$RSS_FIRST" ]] && ((SENT >= MEASURE_AFTER)); then
    home
    RSS_FIRST=$(rss_kb "$PID")
    echo "[$E2E_NAME] after $SENT events ($(($(now_ms) - START_MS)) ms): VmRSS $RSS_FIRST kB"
  elif ((SENT % 1000 == 0)); then
    # A trace for the log, not comparable with the two readings: windows may be open.
    echo "[$E2E_NAME] after $SENT events ($(($(now_ms) - START_MS)) ms): VmRSS $(rss_kb "$PID") kB, windows open"
  fi
done
screenshot after-storm >/dev/null
still_running "after the storm"
home
RSS_LAST=$(rss_kb "$PID")
echo "[$E2E_NAME] after $SENT events ($(($(now_ms) - START_MS)) ms): VmRSS $RSS_LAST kB"

# ---- memory ----
CHANGE=$(awk -v a="$RSS_FIRST" -v b="$RSS_LAST" 'BEGIN { printf "%+.1f", (b - a) * 100 / a }')
echo "[$E2E_NAME] VmRSS after $MEASURE_AFTER events $RSS_FIRST kB, after $SENT events $RSS_LAST kB ($CHANGE %)"
# Under AddressSanitizer resident memory says nothing about the program: freed blocks wait in
# the sanitizer's quarantine (256 MB by default) before they are reused, so it grows with every
# allocation made, leak or not (measured: from 160-190 MB after 1,000 events to 360-390 MB after
# 10,000). There the bound is not checked; LeakSanitizer looks for leaks instead, when the
# program ends below, and a leak fails its exit status.
if sanitized "$PID"; then
  echo "[$E2E_NAME] sanitized build: the 5 % bound is not checked"
else
  awk -v a="$RSS_FIRST" -v b="$RSS_LAST" 'BEGIN { exit !(b <= a * 1.05 && b >= a * 0.95) }' ||
    fail "resident memory changed by $CHANGE % between $MEASURE_AFTER and $SENT events (seed $SEED)"
fi

# ---- still works, and exactly ----
# The pointer is the user's again once a shot the storm started has dwelt.
wait_until 30 "the pointer to be free after the storm" pointer_stays 400 300
focus "$PANEL"
keys d
wait_pointer 401 300 5 "the panel's nudge key after the storm"

calibrate_and_shoot_after_storm "$PID" "$PANEL"

# It ends cleanly when asked (under the sanitizers: without a leak).
focus "$PANEL"
keys Escape
wait_exit "$PID" 30
[[ $EXIT_STATUS == 0 ]] || fail "caromin ended with status $EXIT_STATUS after Esc; log: $(tail -c 3000 "$WORK/caromin.1.log")"
