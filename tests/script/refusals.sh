#!/usr/bin/env bash
# refusals.sh DRIVER: what the scripted driver must refuse, and how. Every refusal is one short
# line on the error stream and exit status 2, never a crash, a hang or a false success: no
# usable temporary folder; a script that is not a readable regular file (a directory, a device,
# a FIFO); a line longer than any script needs. A line quoted in a message is escaped and cut.
# And an hour-long wait with the magnifier open runs in bounded memory.
set -uo pipefail
DRIVER=$1
WORK=$(mktemp -d)
trap 'chmod -R u+w "$WORK" 2>/dev/null; rm -rf "$WORK"' EXIT
FAILED=0

fail() {
  echo "FAIL: $*" >&2
  FAILED=1
}

# refused WHAT EXPECTED COMMAND...: COMMAND (a shell command line run by bash) exits with
# status 2 within 20 s, and its error stream is one line that holds EXPECTED and no control
# character but the line feed.
refused() {
  local what=$1 expected=$2 command=$3
  local status=0 before=$FAILED
  timeout 20 bash -c "$command" >"$WORK/out" 2>"$WORK/err" </dev/null || status=$?
  local shown
  shown=$(head -c 300 "$WORK/err" | cat -v)
  if [[ $status == 124 ]]; then
    fail "$what: still running after 20 s"
    return
  fi
  [[ $status == 2 ]] || fail "$what: exit status $status, expected 2; error stream: $shown"
  grep -qF -- "$expected" "$WORK/err" ||
    fail "$what: expected '$expected' on the error stream, got: $shown"
  local lines bytes
  lines=$(wc -l <"$WORK/err")
  bytes=$(wc -c <"$WORK/err")
  ((lines == 1 && bytes <= 200)) || fail "$what: the message is $lines lines, $bytes bytes"
  LC_ALL=C grep -q '[[:cntrl:]]' "$WORK/err" &&
    fail "$what: raw control characters in the message: $shown"
  [[ $FAILED != "$before" ]] || echo "ok: $what: $shown"
}

export DRIVER
printf 'wait 10\n' >"$WORK/valid.script"
export VALID="$WORK/valid.script"

# ---- the temporary folder ----
touch "$WORK/a-file"
refused "a missing temporary folder" "temporary folder" \
  'TMPDIR=/nonexistent/caromin "$DRIVER" "$VALID"'
refused "a file as the temporary folder" "temporary folder" \
  "TMPDIR=$WORK/a-file \"\$DRIVER\" \"\$VALID\""
# Without TMPDIR the folder comes from TMP (then TEMP, TEMPDIR): the message names the one tried.
refused "a missing temporary folder from TMP" "temporary folder /nonexistent/from-tmp (" \
  'env -u TMPDIR TMP=/nonexistent/from-tmp "$DRIVER" "$VALID"'
if [[ $(id -u) != 0 ]]; then
  mkdir -m 555 "$WORK/read-only"
  refused "a read-only temporary folder" "temporary folder" \
    "TMPDIR=$WORK/read-only \"\$DRIVER\" \"\$VALID\""
elif command -v setpriv >/dev/null; then
  # Root writes anywhere: the unprivileged user tries, with a copy of the driver in a folder it
  # can reach (WORK may lie below a private folder).
  OPEN=$(mktemp -d /tmp/caromin-refusals.XXXXXX)
  trap 'chmod -R u+w "$WORK" 2>/dev/null; rm -rf "$WORK" "$OPEN"' EXIT
  chmod 755 "$OPEN"
  cp "$DRIVER" "$OPEN/driver"
  mkdir -m 555 "$OPEN/read-only"
  printf 'wait 10\n' >"$OPEN/valid.script"
  printf 'wait 10\n' >"$OPEN/unreadable.script"
  chmod 644 "$OPEN/valid.script"
  chmod 600 "$OPEN/unreadable.script"
  as_nobody="setpriv --reuid=65534 --regid=65534 --clear-groups"
  refused "a read-only temporary folder" "temporary folder" \
    "TMPDIR=$OPEN/read-only $as_nobody $OPEN/driver $OPEN/valid.script"
  refused "an unreadable script" "cannot read" \
    "TMPDIR=/tmp $as_nobody $OPEN/driver $OPEN/unreadable.script"
fi

# ---- what is no script ----
mkfifo "$WORK/fifo"
refused "a directory as the script" "not a regular file" '"$DRIVER" /etc'
refused "a device as the script" "not a regular file" '"$DRIVER" /dev/zero'
refused "a FIFO as the script" "not a regular file" "\"\$DRIVER\" $WORK/fifo"
refused "a missing script" "cannot read" '"$DRIVER" /nonexistent/x.script'
refused "a directory as standard input" "cannot read" '"$DRIVER" </etc'
refused "an endless line on standard input" "line 1: longer than" '"$DRIVER" </dev/zero'

# ---- what a message quotes ----
# NUL bytes and an escape sequence in a word that should be a number.
printf 'key \033[31m\000red\n' >"$WORK/controls.script"
refused "control characters in a line" '"\x1b[31m\x00red" is not a whole number' \
  "\"\$DRIVER\" $WORK/controls.script"
# A line of 50 MB.
{
  printf 'wait '
  head -c 50000000 /dev/zero | tr '\0' 7
  printf '\n'
} >"$WORK/long.script"
refused "a 50 MB line" "line 1: longer than" "\"\$DRIVER\" $WORK/long.script"
# A word far longer than the message shows.
printf 'frobnicate%04000d\n' 0 >"$WORK/long-word.script"
refused "a long unknown command" 'unknown command "frobnicate000' "\"\$DRIVER\" $WORK/long-word.script"

# ---- memory over long waits ----
# The script comes through a FIFO a piece at a time: after a few hours of virtual time with the
# magnifier open, and again after thirty hours more, the driver's peak memory is read while it
# waits for the next piece. (AddressSanitizer's quarantine of freed memory is kept small, so
# that it measures what the driver holds.)
export ASAN_OPTIONS="${ASAN_OPTIONS:+$ASAN_OPTIONS:}quarantine_size_mb=16"
mkfifo "$WORK/pieces"
"$DRIVER" <"$WORK/pieces" >"$WORK/waits.out" 2>"$WORK/waits.err" &
driver=$!
exec 5>"$WORK/pieces"
peak_kb() { awk '/^VmHWM:/ { print $2 }' "/proc/$driver/status"; }
# after_states N: waits until the driver has printed N state lines.
after_states() {
  local i
  for ((i = 0; i < 1200; i++)); do
    (($(grep -c ' state$' "$WORK/waits.out") >= $1)) && return 0
    kill -0 "$driver" 2>/dev/null || return 1
    sleep 0.1
  done
  return 1
}
waits() { for ((i = 0; i < $1; i++)); do echo "wait 3600000"; done; }
{
  echo "open Form4"
  waits 3
  echo state
} >&5
if after_states 1; then
  early=$(peak_kb)
  {
    waits 30
    echo state
  } >&5
  if after_states 2; then
    late=$(peak_kb)
    echo "ok: peak memory ${early} KiB after 3 hours, ${late} KiB after 33 hours"
    ((late - early < 10000)) ||
      fail "thirty hours of waiting with the magnifier open took $((late - early)) KiB more"
  else
    fail "the driver did not finish thirty hours of waiting: $(head -c 300 "$WORK/waits.err")"
  fi
else
  fail "the driver did not finish the first waits: $(head -c 300 "$WORK/waits.err")"
fi
exec 5>&-
wait "$driver" || fail "the driver of the long waits ended with status $?"

exit "$FAILED"
