#!/usr/bin/env bash
# Ten copies started at the same moment on one display, from one program directory: exactly one
# of them runs. Each of the nine others shows its message box "   Caromin 已经运行!   " and
# nothing else, waits for it to be confirmed, and then ends with status 0. The one that runs is
# undisturbed by all this: its panel stays in place, it answers a key, and it still holds the
# lock, so an eleventh copy started afterwards is refused too.
set -Eeuo pipefail
source "$(dirname "$0")/lib.sh"
e2e_setup ten_copies "$1"

COPIES=10
BOX_TEXT="Caromin 已经运行!"   # what the box shows, the blanks around it aside

# ---- the start ----
# Each copy is a shell that blocks reading one line from a FIFO and then execs the program
# (same pid, so the pid is the program's). Once all ten are blocked, one write of ten line
# feeds releases them together. The test keeps the FIFO open for reading and writing itself,
# so that no shell blocks in opening it and the lines stay in the pipe until every shell has
# taken its one (the shells read a pipe a byte at a time, so each takes exactly one line).
BARRIER="$WORK/barrier"
mkfifo "$BARRIER"
exec 4<>"$BARRIER"
PIDS=()
declare -A LOG_OF=()
for ((i = 0; i < COPIES; i++)); do
  start_caromin sh -c 'read -r go <"$1" || exit 97; shift; exec "$@"' barrier "$BARRIER"
  PIDS+=("$CAROMIN_PID")
  LOG_OF[$CAROMIN_PID]="$WORK/caromin.$E2E_RUNS.log"
done

# blocked_on_barrier PID: the shell has the FIFO open as its input, so it is reading it (or
# about to: a line written now waits for it in the pipe).
blocked_on_barrier() { [[ "$(readlink "/proc/$1/fd/0" 2>/dev/null)" == "$BARRIER" ]]; }
all_blocked() {
  local pid n=0
  for pid in "${PIDS[@]}"; do
    blocked_on_barrier "$pid" && n=$((n + 1))
  done
  E2E_SEEN="$n of $COPIES shells at the barrier"
  ((n == COPIES))
}
wait_until 20 "every copy's shell to wait at the barrier" all_blocked
printf '\n%.0s' $(seq "$COPIES") >&4   # one write(): all ten lines at once
echo "[$E2E_NAME] released ${#PIDS[@]} copies at once: ${PIDS[*]}"

# ---- who runs, who is refused ----
# Each copy ends up in one of two states: "panel" (a window titled Caromin of the panel's size,
# 310 x 76; where it stands is checked later) or "box" (a window titled Caromin of another size:
# its message box). A copy that ends before either has failed: it left without telling the user.
declare -A STATE=() WINDOW_OF=()
classify() {
  local pid w size panels=0 boxes=0 pending=0
  for pid in "${PIDS[@]}"; do
    if [[ -z "${STATE[$pid]:-}" ]]; then
      if ! alive "$pid"; then
        wait_exit "$pid" 1
        fail "copy $pid ended (status $EXIT_STATUS) before it showed a panel or a message box;" \
          "its log: $(head -c 2000 "${LOG_OF[$pid]}")"
      fi
      for w in $(windows_of "$pid" '^Caromin$'); do
        size=$(geometry "$w" 2>/dev/null | cut -d' ' -f3,4) || continue
        if [[ "$size" == "310 76" ]]; then
          STATE[$pid]=panel
          WINDOW_OF[$pid]=$w
        elif [[ -n "$size" ]] && ! override_redirect "$w"; then
          STATE[$pid]=box
          WINDOW_OF[$pid]=$w
        fi
      done
    fi
    case "${STATE[$pid]:-}" in
      panel) panels=$((panels + 1)) ;;
      box) boxes=$((boxes + 1)) ;;
      *) pending=$((pending + 1)) ;;
    esac
  done
  E2E_SEEN="$panels panels, $boxes message boxes, $pending copies showing nothing yet"
  ((panels <= 1)) || fail "two copies run at once: $E2E_SEEN"
  ((pending == 0))
}
wait_until 90 "every copy to show its panel or its message box" classify
echo "[$E2E_NAME] $E2E_SEEN"

SURVIVOR=
LOSERS=()
for pid in "${PIDS[@]}"; do
  if [[ ${STATE[$pid]} == panel ]]; then SURVIVOR=$pid; else LOSERS+=("$pid"); fi
done
[[ -n "$SURVIVOR" ]] || fail "no copy runs: every one of them shows a message box"
((${#LOSERS[@]} == COPIES - 1)) || fail "expected $((COPIES - 1)) message boxes, saw ${#LOSERS[@]}"
PANEL=${WINDOW_OF[$SURVIVOR]}

# Each refused copy shows its box and nothing else (no panel behind it, no second window), and
# waits: it does not end on its own.
for pid in "${LOSERS[@]}"; do
  expect_alive "$pid" "a refused copy ended before its message box was confirmed"
  [[ $(windows_of "$pid" '') == "${WINDOW_OF[$pid]}" ]] ||
    fail "refused copy $pid shows more than its message box: $(windows_of "$pid" '')"
done
[[ $(windows_of "$SURVIVOR" '') == "$PANEL" ]] ||
  fail "the running copy shows more than its panel: $(windows_of "$SURVIVOR" '')"

# ---- what the boxes say ----
# The nine boxes open at the same place, one above the other. Laid out side by side (there is
# no window manager, so a move is the window's own), each can be seen whole. The text strip of
# every box (the part above the button, which looks different in the box with the focus) must
# be the same picture as the first one's.
BOX_W=0 BOX_H=0
k=0
for pid in "${LOSERS[@]}"; do
  timeout 5 xdotool windowmove "${WINDOW_OF[$pid]}" $((10 + (k % 3) * 240)) $((10 + (k / 3) * 120))
  k=$((k + 1))
done
read -r _ _ BOX_W BOX_H < <(geometry "${WINDOW_OF[${LOSERS[0]}]}")
STRIP_H=$((BOX_H * 2 / 5))
same_text_strips() {
  local screen="$WORK/boxes.png" pid x y w h first="" diff=0 n=0
  timeout 10 import -window root "$screen" || return 1
  for pid in "${LOSERS[@]}"; do
    read -r x y w h < <(geometry "${WINDOW_OF[$pid]}")
    if [[ "$w $h" != "$BOX_W $BOX_H" ]]; then
      E2E_SEEN="box of $pid is ${w}x$h, the first ${BOX_W}x$BOX_H"
      return 1
    fi
    convert "$screen" -crop "${w}x${STRIP_H}+$x+$y" +repage "$WORK/strip-$pid.png"
    if [[ -z "$first" ]]; then
      first="$WORK/strip-$pid.png"
    else
      # AE: the number of pixels that differ.
      n=$(compare -metric AE "$first" "$WORK/strip-$pid.png" null: 2>&1 || true)
      [[ "$n" == 0 ]] || diff=$((diff + 1))
    fi
  done
  E2E_SEEN="$diff of $((${#LOSERS[@]} - 1)) boxes differ from the first"
  ((diff == 0))
}
wait_until 20 "the nine boxes side by side to show the same text" same_text_strips
screenshot boxes >/dev/null

# That text is "Caromin 已经运行!". There is no way to read a label's text from outside, so the
# strip is matched against the text drawn by ImageMagick in the fonts the desktop picks (DejaVu
# Sans for Latin, WenQuanYi Micro Hei for Chinese), at the size that fits best. The two drawings
# of the same words correlate well; to show that the match tells texts apart, a message of the
# same shape with other characters must match clearly worse.
# text_score PNG LATIN CJK: the best normalised cross-correlation of the strip's ink with the
# text drawn at 8 to 16 points, scaled onto the ink's box.
text_score() {
  local strip=$1 latin=$2 cjk=$3 ink="$WORK/ink.png" size best=0 score
  convert "$strip" -colorspace gray -fuzz 15% -trim +repage "$ink"
  local geometry
  geometry=$(identify -format '%wx%h' "$ink")
  for size in 8 9 10 11 12 13 14 15 16; do
    convert -background white -fill black -font DejaVu-Sans -pointsize "$size" label:"$latin" \
      \( -font WenQuanYi-Micro-Hei -pointsize "$size" label:"$cjk" \) \
      \( -font DejaVu-Sans -pointsize "$size" label:'!' \) +append \
      -fuzz 15% -trim +repage -resize "${geometry}!" "$WORK/drawn.png"
    score=$(compare -metric NCC "$ink" "$WORK/drawn.png" null: 2>&1 || true)
    [[ "$score" =~ ^[0-9.]+$ ]] || continue
    if awk -v a="$score" -v b="$best" 'BEGIN { exit !(a > b) }'; then best=$score; fi
  done
  echo "$best"
}
STRIP="$WORK/strip-${LOSERS[0]}.png"
MATCH=$(text_score "$STRIP" 'Caromin ' '已经运行')
DECOY=$(text_score "$STRIP" 'Caromin ' '无法保存')
echo "[$E2E_NAME] box text: match $MATCH with \"$BOX_TEXT\", $DECOY with another message"
awk -v m="$MATCH" -v d="$DECOY" 'BEGIN { exit !(m >= 0.7 && m - d >= 0.15) }' ||
  fail "the boxes do not say \"$BOX_TEXT\" (correlation $MATCH, another text $DECOY; see $STRIP)"

# ---- confirming ----
# One box after another: its copy ends with status 0, the others keep waiting.
for ((k = 0; k < ${#LOSERS[@]}; k++)); do
  pid=${LOSERS[k]}
  for other in "${LOSERS[@]:k}"; do
    expect_alive "$other" "a refused copy ended before its box was confirmed"
  done
  confirm_message_box "${WINDOW_OF[$pid]}" "$pid"
  wait_exit "$pid" 20
  [[ $EXIT_STATUS == 0 ]] || fail "refused copy $pid ended with status $EXIT_STATUS, expected 0"
done

# ---- the one that runs ----
expect_alive "$SURVIVOR" "after the nine refused copies ended"
running=0
for pid in "${PIDS[@]}"; do alive "$pid" && running=$((running + 1)); done
((running == 1)) || fail "$running of the ten copies still run, expected 1"
expect_geometry "$PANEL" 712 635 310 76 "the running copy's panel"
focus "$PANEL"
move 400 300
keys w
wait_pointer 400 299 5 "the running copy nudges the pointer"

# None of the refused copies took the lock away from it on the way out.
start_caromin
ELEVENTH=$CAROMIN_PID
wait_message_box "$ELEVENTH" "" 30
confirm_message_box "$WINDOW" "$ELEVENTH"
wait_exit "$ELEVENTH" 20
[[ $EXIT_STATUS == 0 ]] || fail "the eleventh copy ended with status $EXIT_STATUS, expected 0"
expect_alive "$SURVIVOR" "after an eleventh copy was refused"

# And it ends cleanly when asked.
focus "$PANEL"
keys Escape
wait_exit "$SURVIVOR" 20
[[ $EXIT_STATUS == 0 ]] || fail "the running copy ended with status $EXIT_STATUS after Esc"
exec 4>&-
