# Helpers for Caromin's end-to-end tests. Each test drives the real program on a private X
# server the way a person would: it moves the pointer, clicks, types into the window that has
# the keyboard focus, and then waits, with a timeout, for what should happen on the screen.
#
# A test script sources this file and calls `e2e_setup NAME PROGRAM` first. That gives it:
#   WORK         its own fresh directory (logs, screenshots of failures, the program's copy)
#   PROGRAM_DIR  a private copy of the program directory: caromin and DataFiles/Help/Help.htm
#   DATA_FILE    PROGRAM_DIR/DataFiles/Data.dat
#   DISPLAY      a private Xvfb, 1024 x 768, killed when the script ends
# Every helper that waits fails the test with a message naming what it waited for, the last
# thing it saw and a screenshot of the whole screen.
#
# By hand: `bash tests/e2e/NAME.sh build/dev/program/caromin` (WORK goes under the current
# directory); under CTest: `ctest --test-dir build/dev -L e2e -j8`.
# Environment knobs: E2E_WORK_ROOT (where WORK goes, default the current directory),
# E2E_KEEP_PROGRAM=1 (keep the program's copy after a passing run), E2E_SEED (the random
# storm of bad_input, the noise of magnifier_pixels).

set -Eeuo pipefail
export LC_ALL=C.UTF-8

E2E_SCREEN_W=1024
E2E_SCREEN_H=768
E2E_PIDS=()        # every process the test started; killed, by pid, when the script ends
E2E_XVFB_PID=
E2E_RUNS=0         # programs started so far (numbers their logs)
E2E_SHOTS=0        # screenshots taken so far
E2E_SEEN=          # what the last polled condition saw, for failure messages
E2E_FAILED=0

# ---- failure and cleanup -------------------------------------------------------------------

# screenshot NAME: the whole screen into WORK/NAME.png; prints the path.
screenshot() {
  local path="$WORK/$1.png"
  if [[ -n "${DISPLAY:-}" ]] && timeout 10 import -display "$DISPLAY" -window root "$path" 2>/dev/null; then
    echo "$path"
  else
    echo "(no screenshot)"
  fi
}

# window_list: one line per window on the screen, for diagnosis.
window_list() {
  local w
  for w in $(timeout 5 xdotool search --onlyvisible --name '' 2>/dev/null || true); do
    printf '  %s "%s" %s\n' "$w" "$(timeout 5 xdotool getwindowname "$w" 2>/dev/null || true)" \
      "$(geometry "$w" 2>/dev/null || true)"
  done
}

# fail MESSAGE...: the test fails here, with a screenshot and the windows on the screen.
fail() {
  E2E_FAILED=1
  local shot
  shot=$(screenshot "failure-$((++E2E_SHOTS))")
  {
    echo "FAIL [$E2E_NAME]: $*"
    echo "  screenshot: $shot"
    echo "  pointer: $(pointer 2>/dev/null || echo unknown)"
    echo "  windows:"
    window_list
    echo "  work directory: $WORK"
  } >&2
  exit 1
}

e2e_on_error() {
  local status=$1 line=$2 command=$3
  # fail() has already reported; a failing command of the test itself has not.
  [[ $E2E_FAILED == 1 ]] && return
  fail "command failed with status $status at line $line: $command"
}

e2e_cleanup() {
  local status=$?
  trap - ERR
  local pid
  for pid in "${E2E_PIDS[@]}"; do
    kill -KILL "$pid" 2>/dev/null || true
  done
  for pid in "${E2E_PIDS[@]}"; do
    wait "$pid" 2>/dev/null || true
  done
  if [[ -n "$E2E_XVFB_PID" ]]; then
    kill "$E2E_XVFB_PID" 2>/dev/null || true
    wait "$E2E_XVFB_PID" 2>/dev/null || true
  fi
  if [[ -n "${PROGRAM_DIR:-}" ]]; then chmod -R u+w "$PROGRAM_DIR" 2>/dev/null || true; fi
  if [[ $status == 0 && "${E2E_KEEP_PROGRAM:-0}" != 1 && -n "${PROGRAM_DIR:-}" ]]; then
    rm -f "$PROGRAM_DIR/caromin"
  fi
  if [[ -n "${E2E_NOBODY_ROOT:-}" ]]; then rm -rf "$E2E_NOBODY_ROOT"; fi
  [[ $status == 0 ]] && echo "PASS [$E2E_NAME]"
  exit "$status"
}

# ---- setting up ----------------------------------------------------------------------------

# e2e_setup NAME PROGRAM: the private X server and the private program directory.
e2e_setup() {
  E2E_NAME=$1
  local program=$2
  local tool
  for tool in Xvfb xdotool xwininfo xprop xev xkbcomp import convert compare iconv od; do
    if ! command -v "$tool" >/dev/null; then
      echo "SKIP [$E2E_NAME]: $tool is not installed" >&2
      exit 77
    fi
  done
  [[ -x "$program" ]] || { echo "FAIL [$E2E_NAME]: no program at $program" >&2; exit 1; }

  WORK="$(cd "${E2E_WORK_ROOT:-.}" && pwd)/$E2E_NAME"
  if [[ -e "$WORK" ]]; then chmod -R u+w "$WORK" 2>/dev/null || true; fi   # a run may leave it read-only
  rm -rf "$WORK"
  mkdir -p "$WORK"
  trap e2e_cleanup EXIT
  # Stopped from outside (a test timeout): still end the X server and the program.
  trap 'echo "FAIL [$E2E_NAME]: stopped by a signal" >&2; exit 143' TERM INT HUP
  trap 'e2e_on_error $? $LINENO "$BASH_COMMAND"' ERR

  # The program's own directory is where it keeps DataFiles/Data.dat: a private copy per test.
  PROGRAM_DIR="$WORK/program"
  mkdir -p "$PROGRAM_DIR/DataFiles"
  cp "$program" "$PROGRAM_DIR/caromin"
  cp -r "$(dirname "$program")/DataFiles/Help" "$PROGRAM_DIR/DataFiles/Help"
  DATA_FILE="$PROGRAM_DIR/DataFiles/Data.dat"

  # Temporary files (the single-instance lock among them) stay inside the test; writable by
  # the unprivileged user that some cases run the program as.
  export TMPDIR="$WORK/tmp"
  mkdir -p "$TMPDIR"
  chmod 1777 "$TMPDIR"
  export XDG_RUNTIME_DIR="$WORK/runtime"
  mkdir -p "$XDG_RUNTIME_DIR"
  chmod 700 "$XDG_RUNTIME_DIR"

  # Opening a document goes through xdg-open: a stand-in records what would have been opened,
  # so that no browser ever starts.
  mkdir -p "$WORK/bin"
  cat >"$WORK/bin/xdg-open" <<'EOF'
#!/bin/sh
printf '%s\n' "$*" >>"$E2E_OPENED_LOG"
EOF
  chmod 755 "$WORK/bin/xdg-open"
  export E2E_OPENED_LOG="$WORK/opened.log"
  export PATH="$WORK/bin:$PATH"
  unset WAYLAND_DISPLAY QT_SCALE_FACTOR QT_SCREEN_SCALE_FACTORS QT_AUTO_SCREEN_SCALE_FACTOR
  export QT_QPA_PLATFORM=xcb

  start_xvfb
}

# start_xvfb: a private X server on the first free display; exports DISPLAY.
start_xvfb() {
  launch_xvfb main
  E2E_XVFB_PID=$XVFB_PID
  export DISPLAY=$XVFB_DISPLAY
  echo "[$E2E_NAME] X server on $DISPLAY, work directory $WORK"
}

# start_extra_xvfb: one more private X server, ended with the test; sets EXTRA_DISPLAY.
start_extra_xvfb() {
  launch_xvfb "extra$((++E2E_EXTRA_SERVERS))"
  E2E_PIDS+=("$XVFB_PID")
  EXTRA_DISPLAY=$XVFB_DISPLAY
}
E2E_EXTRA_SERVERS=0

# launch_xvfb NAME: starts Xvfb, which picks a free display and reports it; sets XVFB_PID and
# XVFB_DISPLAY.
launch_xvfb() {
  local numberFile="$WORK/xvfb-$1.display"
  : >"$numberFile"
  Xvfb -displayfd 3 -screen 0 "${E2E_SCREEN_W}x${E2E_SCREEN_H}x24" -noreset -nolisten tcp \
    3>"$numberFile" >"$WORK/xvfb-$1.log" 2>&1 &
  XVFB_PID=$!
  local deadline=$(($(now_ms) + 20000))
  while ! grep -q '^[0-9]' "$numberFile"; do
    if ! kill -0 "$XVFB_PID" 2>/dev/null; then
      echo "FAIL [$E2E_NAME]: Xvfb ended: $(cat "$WORK/xvfb-$1.log")" >&2
      exit 1
    fi
    if (($(now_ms) > deadline)); then
      echo "FAIL [$E2E_NAME]: Xvfb did not report a display within 20 s" >&2
      exit 1
    fi
    sleep 0.05
  done
  XVFB_DISPLAY=":$(head -n1 "$numberFile")"
}

# ---- time and waiting ----------------------------------------------------------------------

now_ms() { date +%s%3N; }

# wait_until SECONDS WHAT COMMAND...: polls COMMAND until it succeeds; fails the test after
# SECONDS, naming WHAT and what the command last saw (E2E_SEEN).
wait_until() {
  local seconds=$1 what=$2
  shift 2
  local deadline=$(($(now_ms) + seconds * 1000))
  E2E_SEEN=
  while true; do
    if "$@"; then return 0; fi
    if (($(now_ms) > deadline)); then
      fail "timed out after ${seconds}s waiting for $what${E2E_SEEN:+ (last seen: $E2E_SEEN)}"
    fi
    sleep 0.05
  done
}

# settle: a short pause where the program gives no outward sign of having taken an input
# (the calibration window's poll of a field, the interpreter's run after a key); what follows
# checks the outcome.
settle() { sleep "${1:-0.25}"; }

# handled: waits until the program (CAROMIN_PID) has dealt with the input just sent: a moment
# for it to arrive, then until the program falls quiet. The program reads the pointer when it
# handles a key, not when the key was typed, and on a loaded machine that may be well after:
# the pointer must not move on before.
handled() {
  sleep 0.1
  wait_quiet "$CAROMIN_PID" 30
}

# ---- the program ---------------------------------------------------------------------------

# start_caromin [VAR=VALUE...]: starts the private copy from its directory with the extra
# environment given; sets CAROMIN_PID. With E2E_AS_NOBODY=1 (and when running as root) the
# program runs as the unprivileged user 65534, so that file permissions mean something.
# reachable_by_nobody: the unprivileged user must reach the program's copy by its full path
# (the program finds its data file that way). Below a private folder, such as a fresh clone in
# a `mktemp -d` folder, it cannot: the copy then moves to a folder of its own under /tmp, and
# PROGRAM_DIR and DATA_FILE follow it.
reachable_by_nobody() {
  if setpriv --reuid=65534 --regid=65534 --clear-groups test -x "$PROGRAM_DIR/caromin"; then
    return
  fi
  E2E_NOBODY_ROOT=$(mktemp -d /tmp/caromin-e2e-nobody.XXXXXX)
  chmod 755 "$E2E_NOBODY_ROOT"
  mkdir -m 1777 "$E2E_NOBODY_ROOT/tmp"
  cp -a "$PROGRAM_DIR" "$E2E_NOBODY_ROOT/program"
  PROGRAM_DIR=$E2E_NOBODY_ROOT/program
  DATA_FILE=$PROGRAM_DIR/DataFiles/Data.dat
}

start_caromin() {
  local log="$WORK/caromin.$((++E2E_RUNS)).log"
  local -a become=()
  local -a extra=()
  if [[ "${E2E_AS_NOBODY:-0}" == 1 && $(id -u) == 0 ]]; then
    become=(setpriv --reuid=65534 --regid=65534 --clear-groups)
    reachable_by_nobody
    local root=${E2E_NOBODY_ROOT:-$WORK}
    mkdir -p "$root/runtime-nobody"
    chown 65534:65534 "$root/runtime-nobody"
    chmod 700 "$root/runtime-nobody"
    extra=(XDG_RUNTIME_DIR="$root/runtime-nobody")
    [[ -z "${E2E_NOBODY_ROOT:-}" ]] || extra+=(TMPDIR="$E2E_NOBODY_ROOT/tmp")
  fi
  # The tests read the windows' Chinese texts, whatever the locale here says (E2E_LANGUAGE=en:
  # the English ones).
  (cd "$PROGRAM_DIR" && exec env "${extra[@]}" "$@" "${become[@]}" ./caromin --language "${E2E_LANGUAGE:-zh}") \
    >"$log" 2>&1 &
  CAROMIN_PID=$!
  E2E_PIDS+=("$CAROMIN_PID")
  echo "[$E2E_NAME] started caromin, pid $CAROMIN_PID, log $log"
}

alive() { kill -0 "$1" 2>/dev/null; }
_ended() { ! alive "$1"; }

expect_alive() {
  alive "$1" || fail "caromin (pid $1) is no longer running${2:+: $2}"
}

# wait_exit PID [SECONDS]: waits for the process to end; sets EXIT_STATUS.
wait_exit() {
  local pid=$1 seconds=${2:-10}
  E2E_SEEN="still running"
  wait_until "$seconds" "process $pid to end" _ended "$pid"
  EXIT_STATUS=0
  # (the shell's own note on a killed job goes to its error stream: kept out of the log)
  { wait "$pid"; } 2>/dev/null || EXIT_STATUS=$?
}

# kill_hard PID: SIGKILL, as a crash or the task manager would end the program; waits for it.
kill_hard() {
  EXIT_STATUS=0
  { kill -KILL "$1" && wait "$1"; } 2>/dev/null || EXIT_STATUS=$?
}

# ---- windows -------------------------------------------------------------------------------

# windows_of PID REGEX: the shown windows of the process whose title matches REGEX.
windows_of() {
  timeout 5 xdotool search --all --onlyvisible --pid "$1" --name "$2" 2>/dev/null || true
}

# geometry WID: "x y width height" of the window, in screen pixels.
geometry() {
  timeout 5 xwininfo -id "$1" | awk '
    /Absolute upper-left X:/ { x = $NF }
    /Absolute upper-left Y:/ { y = $NF }
    /^ *Width:/ { w = $NF }
    /^ *Height:/ { h = $NF }
    END { if (w == "") exit 1; print x, y, w, h }'
}

override_redirect() {
  local info
  info=$(timeout 5 xwininfo -id "$1" 2>/dev/null) || return 1
  [[ "$info" == *"Override Redirect State: yes"* ]]
}

# wait_window PID REGEX [SECONDS]: waits for exactly one shown window of the process titled
# by REGEX; sets WINDOW.
wait_window() {
  local pid=$1 regex=$2 seconds=${3:-10}
  wait_until "$seconds" "a window titled /$regex/ of pid $pid" _one_window "$pid" "$regex"
}
_one_window() {
  local ids
  ids=($(windows_of "$1" "$2"))
  E2E_SEEN="${#ids[@]} such windows"
  ((${#ids[@]} == 1)) || return 1
  WINDOW=${ids[0]}
}

# wait_window_gone PID REGEX [SECONDS]
wait_window_gone() {
  local pid=$1 regex=$2 seconds=${3:-10}
  wait_until "$seconds" "the window titled /$regex/ of pid $pid to close" _no_window "$pid" "$regex"
}
_no_window() {
  local ids
  ids=$(windows_of "$1" "$2")
  E2E_SEEN="windows $ids"
  [[ -z "$ids" ]]
}

# message_boxes PID [EXCLUDE_WID]: the message boxes of the process: shown windows titled
# "Caromin" that are not the panel (EXCLUDE_WID) nor a list's drop-down (override-redirect).
message_boxes() {
  local w
  for w in $(windows_of "$1" '^Caromin$'); do
    [[ "$w" == "${2:-}" ]] && continue
    override_redirect "$w" && continue
    echo "$w"
  done
}

# wait_message_box PID [EXCLUDE_WID] [SECONDS]: sets WINDOW to the one message box.
wait_message_box() {
  local pid=$1 exclude=${2:-} seconds=${3:-10}
  wait_until "$seconds" "a message box (a window titled Caromin, not the panel) of pid $pid" \
    _one_message_box "$pid" "$exclude"
}
_one_message_box() {
  local ids
  ids=($(message_boxes "$1" "$2"))
  E2E_SEEN="${#ids[@]} message boxes"
  ((${#ids[@]} == 1)) || return 1
  WINDOW=${ids[0]}
}

# confirm_message_box WID PID: presses Return in the box and waits for it to go.
confirm_message_box() {
  local box=$1 pid=$2
  focus "$box"
  timeout 5 xdotool key Return
  wait_until 10 "message box $box to close" _not_viewable "$box"
}
_not_viewable() {
  local info
  info=$(timeout 5 xwininfo -id "$1" 2>/dev/null) || return 0
  [[ "$info" != *IsViewable* ]]
}

# expect_geometry WID X Y W H WHAT
expect_geometry() {
  local got
  got=$(geometry "$1")
  [[ "$got" == "$2 $3 $4 $5" ]] || fail "$6: expected geometry '$2 $3 $4 $5' (x y w h), got '$got'"
}

# wait_geometry WID X Y W H WHAT [SECONDS]
wait_geometry() {
  wait_until "${7:-10}" "$6 at '$2 $3 $4 $5' (x y w h)" _geometry_is "$1" "$2 $3 $4 $5"
}
_geometry_is() {
  E2E_SEEN=$(geometry "$1" || echo "no such window")
  [[ "$E2E_SEEN" == "$2" ]]
}

# origin WID: sets OX, OY to the window's top-left corner.
origin() {
  local g
  g=($(geometry "$1"))
  OX=${g[0]}
  OY=${g[1]}
}

# ---- pointer, clicks and keys --------------------------------------------------------------

# pointer: "x y" of the real pointer.
pointer() {
  timeout 5 xdotool getmouselocation | sed -E 's/^x:(-?[0-9]+) y:(-?[0-9]+).*/\1 \2/'
}

move() { timeout 5 xdotool mousemove -- "$1" "$2"; }

# press [BUTTON]: presses a mouse button where the pointer is, and waits until the program has
# handled it: a drag takes the pointer's offset from the window when the press is handled, so
# the pointer must not move on before.
press() {
  timeout 5 xdotool mousedown "${1:-1}"
  handled
}

# release [BUTTON]: lets go of a mouse button, and waits until the program has handled it. A
# dragged window follows the pointer on a timer, which reads where the pointer is now: moved
# on before the release has been handled, the window would follow that move.
release() {
  timeout 5 xdotool mouseup "${1:-1}"
  handled
}

# click X Y [BUTTON]: one click. Two clicks at one spot in quick succession would make a
# double-click, which is not two clicks: a second click there waits out the double-click time.
E2E_LAST_CLICK="0 -1 -1"
click() {
  on_screen "$1" "$2" ||
    fail "a click at ($1,$2) would miss: the point lies outside the ${E2E_SCREEN_W}x${E2E_SCREEN_H} screen"
  local last=($E2E_LAST_CLICK) now
  now=$(now_ms)
  if [[ "${last[1]} ${last[2]}" == "$1 $2" ]] && ((now - last[0] < 700)); then
    sleep "0.$(printf '%03d' $((700 - (now - last[0]))))"
  fi
  timeout 5 xdotool mousemove -- "$1" "$2" click "${3:-1}"
  E2E_LAST_CLICK="$(now_ms) $1 $2"
}

# double_click X Y [BUTTON]: with the left button unless told (2 middle, 3 right).
double_click() { timeout 5 xdotool mousemove -- "$1" "$2" click --repeat 2 --delay 60 "${3:-1}"; }

# twip_centre LEFT TOP WIDTH HEIGHT: the centre of a control placed in twips, as pixel offsets
# from its window's corner (15 twips to the pixel); sets CX, CY.
twip_centre() {
  CX=$(((2 * $1 + $3) / 30))
  CY=$(((2 * $2 + $4) / 30))
}

# on_screen X Y: the point is a pixel of the screen.
on_screen() { (($1 >= 0 && $1 < E2E_SCREEN_W && $2 >= 0 && $2 < E2E_SCREEN_H)); }

# click_control WID LEFT TOP WIDTH HEIGHT [BUTTON]: clicks the middle of a control given in
# twips, wherever its window is now. A control that lies off the screen (its window dragged
# away) fails the test with that reason, rather than a click that lands elsewhere.
click_control() {
  origin "$1"
  twip_centre "$2" "$3" "$4" "$5"
  on_screen $((OX + CX)) $((OY + CY)) ||
    fail "the control at ($2,$3) twips of window $1 lies off the screen at" \
      "($((OX + CX)),$((OY + CY))): the window is at ($OX,$OY); bring it back first"
  click $((OX + CX)) $((OY + CY)) "${6:-1}"
}

# focus WID: gives the window the keyboard focus (there is no window manager to do it).
focus() {
  timeout 5 xdotool windowfocus --sync "$1" || fail "could not give window $1 the focus"
}

# focus_is WID: the window has the keyboard focus.
focus_is() {
  E2E_SEEN="focus on $(timeout 5 xdotool getwindowfocus 2>/dev/null || echo none)"
  [[ "$E2E_SEEN" == "focus on $1" ]]
}

# wait_focus WID WHAT
wait_focus() {
  wait_until 5 "$2 to have the keyboard focus" focus_is "$1"
}

# keys KEY...: key strokes to the window that has the focus (xdotool key names).
keys() { timeout 10 xdotool key --clearmodifiers "$@"; }

# type_text TEXT: types TEXT into the window that has the focus. Characters beyond the
# keyboard's map need map_characters first (before the program starts).
type_text() { timeout 20 xdotool type --clearmodifiers --delay 25 -- "$1"; }

# map_characters TEXT...: puts every non-ASCII character of the texts on a key of the private
# X server's keyboard (unused key codes, two characters a key, the second with Shift), so that
# type_text can type them. Left to itself xdotool would bind each such character to a spare key
# for the moment of the key stroke only, and a program that reads the keyboard map a little
# later (under load) then sees no character at all.
map_characters() {
  local text chars="" ch i
  for text in "$@"; do
    for ((i = 0; i < ${#text}; i++)); do
      ch=${text:i:1}
      [[ $(printf '%d' "'$ch") -gt 127 && "$chars" != *"$ch"* ]] && chars+=$ch
    done
  done
  [[ -z "$chars" ]] && return 0
  local keymap="$WORK/keymap.xkb"
  timeout 10 xkbcomp -xkb "$DISPLAY" "$keymap" 2>>"$WORK/xkbcomp.log" ||
    fail "could not read the keyboard map (xkbcomp)"
  # Key codes named in the map that no key definition uses.
  local free
  free=($(awk '
    /^xkb_keycodes/ { s = "k" } /^xkb_symbols/ { s = "s" } /^};/ { s = "" }
    s == "k" && match($0, /^ *<[A-Za-z0-9+-]+> *= *[0-9]+;/) { n = $1; sub(/ .*/, "", n); code[n] = 1 }
    s == "s" && match($0, /key +<[A-Za-z0-9+-]+>/) {
      k = substr($0, RSTART, RLENGTH); sub(/key +/, "", k); used[k] = 1 }
    END { for (n in code) if (!(n in used)) print n }' "$keymap" | sort))
  local need=$(((${#chars} + 1) / 2))
  ((${#free[@]} >= need)) || fail "only ${#free[@]} free key codes for ${#chars} characters"
  local defs="" k
  for ((k = 0; k < need; k++)); do
    local first second=""
    first=$(printf 'U%04X' "'${chars:2*k:1}")
    ((2 * k + 1 < ${#chars})) && second=", $(printf 'U%04X' "'${chars:2*k+1:1}")"
    defs+="    key ${free[k]} { [ $first$second ] };\n"
  done
  # The new keys go at the end of the xkb_symbols block.
  awk -v defs="$defs" '
    /^xkb_symbols/ { s = 1 }
    s && /^};/ { printf "%s", defs; s = 0 }
    { print }' "$keymap" >"$keymap.new"
  timeout 10 xkbcomp "$keymap.new" "$DISPLAY" 2>>"$WORK/xkbcomp.log" ||
    fail "could not load the keyboard map with the characters $chars (see xkbcomp.log)"
}

pointer_is() {
  E2E_SEEN=$(pointer)
  [[ "$E2E_SEEN" == "$1 $2" ]]
}

# wait_pointer X Y [SECONDS] [WHY]
wait_pointer() {
  wait_until "${3:-10}" "the pointer at ($1,$2)${4:+: $4}" pointer_is "$1" "$2"
}

# pointer_stays X Y: moves the pointer to (X,Y) and sees it still there a moment later.
pointer_stays() {
  move "$1" "$2"
  sleep 0.15
  pointer_is "$1" "$2" || return 1
  sleep 0.1
  pointer_is "$1" "$2"
}

# ---- the data file -------------------------------------------------------------------------

# le16 FILE OFFSET: the little-endian signed 16-bit integer at OFFSET.
le16() {
  local b
  b=($(od -A n -t u1 -j "$2" -N 2 "$1"))
  local v=$((b[0] + 256 * b[1]))
  ((v >= 32768)) && v=$((v - 65536))
  echo "$v"
}

# hex FILE OFFSET COUNT: the bytes as one lower-case hex string.
hex() { od -A n -t x1 -v -j "$2" -N "$3" "$1" | tr -d ' \n'; }

file_size() { stat -c %s "$1" 2>/dev/null || echo missing; }

file_size_is() {
  E2E_SEEN="$(file_size "$1") bytes"
  [[ "$E2E_SEEN" == "$2 bytes" ]]
}

# wait_file_size FILE BYTES WHAT
wait_file_size() {
  wait_until 10 "$3 ($1 to be $2 bytes)" file_size_is "$1" "$2"
}

# title_hex TITLE: the 24 title bytes a record holds for TITLE: the text padded with blanks to
# 24 characters, encoded in code page 936, cut to 24 bytes.
title_hex() {
  local title=$1
  local pad=$((24 - ${#title}))
  ((pad < 0)) && pad=0
  printf '%s%*s' "$title" "$pad" '' | iconv -f UTF-8 -t CP936 | head -c 24 | od -A n -t x1 -v |
    tr -d ' \n'
}

# expect_record FILE SLOT TITLE TOP BOTTOM LEFT RIGHT DIAMETER WARN: the 38 bytes of slot SLOT
# hold these values (WARN -1 or 0); the record's own slot field is SLOT.
expect_record() {
  local file=$1 slot=$2 title=$3
  local base=$(((slot - 1) * 38))
  local size
  size=$(file_size "$file")
  [[ "$size" != missing ]] && ((size >= base + 38)) ||
    fail "data file $file is $size bytes, too short for slot $slot"
  local -a want=("$slot" "$4" "$5" "$6" "$7" "$8" "$9")
  local -a got=("$(le16 "$file" "$base")" "$(le16 "$file" $((base + 26)))"
    "$(le16 "$file" $((base + 28)))" "$(le16 "$file" $((base + 30)))"
    "$(le16 "$file" $((base + 32)))" "$(le16 "$file" $((base + 34)))"
    "$(le16 "$file" $((base + 36)))")
  local names=(slot top bottom left right diameter warn) i problems=""
  for i in "${!want[@]}"; do
    [[ "${got[$i]}" == "${want[$i]}" ]] || problems+=" ${names[$i]} ${got[$i]} (want ${want[$i]})"
  done
  local wantTitle gotTitle
  wantTitle=$(title_hex "$title")
  gotTitle=$(hex "$file" $((base + 2)) 24)
  [[ "$gotTitle" == "$wantTitle" ]] || problems+=" title bytes $gotTitle (want $wantTitle)"
  [[ -z "$problems" ]] || fail "slot $slot of $file:$problems"
}

# expect_zero_slot FILE SLOT: a slot never written reads as 38 zero bytes.
expect_zero_slot() {
  local got
  got=$(hex "$1" $((($2 - 1) * 38)) 38)
  [[ "$got" =~ ^0{76}$ ]] || fail "slot $2 of $1 should be 38 zero bytes, is $got"
}

# ---- the main panel and the calibration window ---------------------------------------------

# The panel's picture buttons, as (left, width) in twips, all 390 twips high at the top.
declare -A PANEL_BUTTON=(
  [help]="2347 420" [about]="2767 435" [magnifier]="3202 465" [settings]="3667 420"
  [quit]="4087 450")

# click_panel_button PANEL_WID NAME
click_panel_button() {
  local b=(${PANEL_BUTTON[$2]})
  click_control "$1" "${b[0]}" 0 "${b[1]}" 390
}

# wait_panel PID: waits for the main panel of the process; sets PANEL.
wait_panel() {
  wait_window "$1" '^Caromin$'
  PANEL=$WINDOW
}

# Where the panel starts on the 1024 x 768 screen (the bottom right), and its handle: the title
# strip at the left of its title row, 2340 x 375 twips.
PANEL_HOME="712 635"
PANEL_HANDLE="0 0 156 25"

# drag_window_to WID HANDLE_X HANDLE_Y HANDLE_W HANDLE_H X Y: drags the window by its handle
# (a rectangle in pixels from the window's corner) until its corner is at (X, Y), as a user
# brings back a window that has been dragged half off the screen: the press lands on the middle
# of the part of the handle that is on the screen. The pointer must be free (no shot holding it).
drag_window_to() {
  local wid=$1 hx=$2 hy=$3 hw=$4 hh=$5 x=$6 y=$7 w h
  read -r OX OY w h < <(geometry "$wid")
  [[ "$OX $OY" == "$x $y" ]] && return 0
  local left=$((OX + hx)) top=$((OY + hy)) right=$((OX + hx + hw - 1)) bottom=$((OY + hy + hh - 1))
  ((left < 0)) && left=0
  ((top < 0)) && top=0
  ((right >= E2E_SCREEN_W)) && right=$((E2E_SCREEN_W - 1))
  ((bottom >= E2E_SCREEN_H)) && bottom=$((E2E_SCREEN_H - 1))
  ((left <= right && top <= bottom)) ||
    fail "window $wid at ($OX,$OY) shows no part of its handle on the screen: it cannot be dragged back"
  local px=$(((left + right) / 2)) py=$(((top + bottom) / 2))
  local dx=$((x - OX)) dy=$((y - OY)) i steps=8
  echo "[$E2E_NAME] window $wid dragged back from ($OX,$OY) to ($x,$y)"
  move "$px" "$py"
  press 1
  for ((i = 1; i <= steps; i++)); do
    move $((px + dx * i / steps)) $((py + dy * i / steps))
    sleep 0.03
  done
  wait_geometry "$wid" "$x" "$y" "$w" "$h" "window $wid following the pointer back to ($x,$y)"
  release 1
  expect_geometry "$wid" "$x" "$y" "$w" "$h" "window $wid after it was dragged back"
}

# panel_home: the panel back at its starting place, dragged by its title strip.
panel_home() {
  drag_window_to "$PANEL" $PANEL_HANDLE $PANEL_HOME
}

# The calibration window's title as the window list shows it, in the program's language.
if [[ "${E2E_LANGUAGE:-zh}" == en ]]; then CALIBRATION_TITLE='^Settings$'; else CALIBRATION_TITLE='^设置$'; fi

# The calibration window's controls, in twips (left top width height).
declare -A CALIBRATION=(
  [Text1]="2040 720 495 270" [Text2]="2040 1080 495 270" [Text3]="1440 840 495 270"
  [Text4]="2640 840 495 270" [Text5]="4320 1640 255 270" [Text6]="3960 1920 300 270"
  [Check1]="600 1920 1575 255" [Command1]="1680 2640 1335 300" [Command2]="3120 2640 615 300"
  [Command3]="3840 2640 615 300" [Command4]="120 2280 1575 255" [Command5]="240 2640 1335 300"
  [List1]="1800 2280 2775 240" [Check2]="600 3000 3855 255" [Check3]="600 3270 3855 255"
  [Check4]="600 3540 2355 255" [Command6]="3750 345 915 330")

# click_calibration WID CONTROL
click_calibration() {
  local c=(${CALIBRATION[$2]})
  click_control "$1" "${c[@]}"
}

# open_calibration PID PANEL_WID: the settings button opens the calibration window; sets CALIB.
open_calibration() {
  click_panel_button "$2" settings
  wait_window "$1" "$CALIBRATION_TITLE"
  CALIB=$WINDOW
}

# calibrate_and_shoot_after_storm PID PANEL: calibrates by pointing, through a calibration
# window opened afresh, with the table of the calibrate-and-shoot test (top 150, bottom 450,
# left 100, right 700, diameter 24), then checks that a direct shot aims exactly as it does
# before any storm: pocket 3 at (690,160), and 1 3 from (500,300) aims at (480,314):
#   d = (-190, 140), dist = 236, ratio 9.44, x = 500 - floor(20.13), y = 300 + floor(14.83).
calibrate_and_shoot_after_storm() {
  local pid=$1 panel=$2
  open_calibration "$pid" "$panel"
  # The storm may have ticked precise aiming (kept in Caromin.ini): the standard aim is checked.
  local ini="$PROGRAM_DIR/DataFiles/Caromin.ini"
  if grep -qx 'preciseAiming=1' "$ini" 2>/dev/null; then
    click_calibration "$CALIB" Check3
    wait_until 5 "precise aiming off in $ini" grep -qx 'preciseAiming=0' "$ini"
  fi
  focus "$CALIB"
  capture_table_into "$CALIB"
  set_dwell "$CALIB" 3
  click_calibration "$CALIB" Command2
  wait_window_gone "$pid" '^设置$'
  [[ -z "$(message_boxes "$pid" "$panel")" ]] || fail "the calibration after the storm was refused"
  focus "$panel"
  type_shot 1@500,300 3@200,600
  expect_aim 480 314 "a direct shot after the storm"
}

# capture LETTER X Y: with the pointer at (X, Y), types LETTER into the field that has the
# focus in the calibration window, which takes the pointer's coordinate for it.
capture() {
  move "$2" "$3"
  keys "$1"
  handled
}

# capture_table PID PANEL_WID: opens the calibration window (sets CALIB) and points out the
# table most tests use: cushions at y 150 and 450, x 100 and 700, a ball 24 pixels wide.
capture_table() {
  open_calibration "$1" "$2"
  focus "$CALIB"
  capture w 412 150
  capture s 412 450
  capture a 100 300
  capture d 700 300
  capture g 300 380
  capture h 324 380
}

# capture_into CALIB_WID FIELD LETTER X Y: the same into a named field, emptied first, for when
# the fields may hold text already.
capture_into() {
  click_calibration "$1" "$2"
  keys ctrl+a BackSpace
  capture "$3" "$4" "$5"
}

# capture_table_into CALIB_WID: points out the same table into fields that may hold text
# already, each emptied first.
capture_table_into() {
  capture_into "$1" Text1 w 412 150
  capture_into "$1" Text2 s 412 450
  capture_into "$1" Text3 a 100 300
  capture_into "$1" Text4 d 700 300
  capture_into "$1" Text5 g 300 380
  capture h 324 380
}

# set_dwell CALIB_WID SECONDS: replaces the dwell field's digit.
set_dwell() {
  click_calibration "$1" Text6
  keys ctrl+a BackSpace "$2"
  settle 0.1
}

# confirm_calibration PID CALIB_WID: 确定, and the window closes.
confirm_calibration() {
  click_calibration "$2" Command2
  wait_window_gone "$1" "$CALIBRATION_TITLE"
}

# ---- shots ---------------------------------------------------------------------------------

# type_shot KEY@X,Y...: on the main panel (which must have the focus), each digit typed with the
# pointer resting at its point until the program has handled it. The last one is not waited
# for: it may start a glide and a dwell, which the caller watches as they happen.
type_shot() {
  local steps=("$@") i key xy
  for i in "${!steps[@]}"; do
    key=${steps[i]%%@*}
    xy=${steps[i]#*@}
    move "${xy%,*}" "${xy#*,}"
    keys "$key"
    if ((i + 1 < ${#steps[@]})); then handled; else settle 0.2; fi
  done
}

# expect_aim X Y WHAT: the glide brings the pointer to (X, Y); the dwell holds it there (moved
# away, it is put back); after the dwell the pointer is the user's again.
expect_aim() {
  local x=$1 y=$2 what=$3
  wait_pointer "$x" "$y" 10 "aim point of $what"
  # Away from the aim point, inside the screen.
  local ax=$((x + 37)) ay=$((y - 23))
  ((ax >= E2E_SCREEN_W)) && ax=$((x - 37))
  ((ay < 0)) && ay=$((y + 23))
  move "$ax" "$ay"
  wait_pointer "$x" "$y" 3 "held on the aim point of $what during the dwell"
  wait_until 15 "the pointer to be released after the dwell of $what" pointer_stays "$ax" "$ay"
}

# ---- a storm of careless input ----------------------------------------------------------------

# Keys the panel and the other windows take. Not Esc: with the panel's quit button (kept clear
# of by storm_spares_quit) it is one of the two ways out, which would end the program on purpose.
STORM_KEYS=(0 1 2 3 4 5 6 7 8 9 w a s d W A S D g h G H ctrl+w ctrl+a ctrl+s ctrl+d Return Tab
  space BackSpace Delete Up Down Left Right x q 7 1 3)
STORM_BUTTONS=(help about magnifier settings)
STORM_EDGE_X=(0 1 $((E2E_SCREEN_W - 1)) -20 $((E2E_SCREEN_W + 20)))
STORM_EDGE_Y=(0 1 $((E2E_SCREEN_H - 1)) -20 $((E2E_SCREEN_H + 20)))

# storm_point: a random point, one in four at or beyond an edge of the screen; sets RX, RY.
storm_point() {
  if ((RANDOM % 4 == 0)); then
    RX=${STORM_EDGE_X[RANDOM % ${#STORM_EDGE_X[@]}]}
    RY=${STORM_EDGE_Y[RANDOM % ${#STORM_EDGE_Y[@]}]}
  else
    RX=$((RANDOM % E2E_SCREEN_W))
    RY=$((RANDOM % E2E_SCREEN_H))
  fi
}

# storm_spares_quit PX PY: a click at (RX, RY) stays clear of the quit button of the panel at
# (PX, PY) (272..303 x 0..26 pixels from its corner). The X server holds the pointer inside the
# screen, so a point beyond an edge is judged where the click really lands. The margin is wide:
# a press on the panel's title while a shot glides the pointer drags the panel a little.
storm_spares_quit() {
  local x=$RX y=$RY
  ((x < 0)) && x=0
  ((x >= E2E_SCREEN_W)) && x=$((E2E_SCREEN_W - 1))
  ((y < 0)) && y=0
  ((y >= E2E_SCREEN_H)) && y=$((E2E_SCREEN_H - 1))
  ! ((x >= $1 + 255 && x <= $1 + 320 && y >= $2 - 15 && y <= $2 + 40))
}

# ---- the program's process ------------------------------------------------------------------

# _stat_field FILE N: the N-th field of a /proc stat line after the command name (which is in
# parentheses and may hold blanks): 1 the state, 12 user time, 13 system time.
_stat_field() {
  local line
  line=$(cat "$1" 2>/dev/null) || return 1
  line=${line##*) }
  local fields=($line)
  echo "${fields[$2 - 1]}"
}

# cpu_ticks PID: the CPU time the process has used so far, in clock ticks (user + system).
cpu_ticks() {
  local user system
  user=$(_stat_field "/proc/$1/stat" 12) && system=$(_stat_field "/proc/$1/stat" 13) &&
    echo $((user + system))
}

# quiet PID: the process's main thread sleeps, and used at most one clock tick (10 ms) of CPU
# in the last tenth of a second. Idle, the program takes well under one tick a second for its
# timers; after a burst of input it is busy until it has dealt with every event queued for it.
# (On a loaded machine a busy process may get little CPU; it is then runnable, not asleep.)
quiet() {
  local before after state
  before=$(cpu_ticks "$1") || return 1
  sleep 0.1
  after=$(cpu_ticks "$1") || return 1
  state=$(_stat_field "/proc/$1/task/$1/stat" 1) || return 1
  E2E_SEEN="$((after - before)) ticks in 0.1 s, main thread state $state"
  ((after - before <= 1)) && [[ $state == S ]]
}

# wait_quiet PID [SECONDS]: waits until the process has caught up with its input, or has
# ended (which the caller tells apart with alive).
wait_quiet() {
  wait_until "${2:-30}" "process $1 to fall quiet" _quiet_or_ended "$1"
}
_quiet_or_ended() { ! alive "$1" || quiet "$1"; }

# rss_kb PID: the process's resident memory (VmRSS) in KiB.
rss_kb() { awk '/^VmRSS:/ { print $2 }' "/proc/$1/status"; }

# sanitized PID: the process runs with AddressSanitizer's runtime.
sanitized() { grep -q 'libasan' "/proc/$1/maps" 2>/dev/null; }
