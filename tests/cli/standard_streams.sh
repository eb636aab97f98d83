#!/usr/bin/env bash
# The standard streams of caromin, caromin-table and caromin-script, without a display:
# - output that cannot be written (a full disk, a closed standard output) is no success: status
#   1 and a line on standard error saying so; the same output into /dev/null succeeds;
# - an argument or a file name quoted in a message is escaped, never sent raw to the terminal;
# - a closed descriptor 0, 1 or 2 is taken by /dev/null before the program opens anything, so
#   that no file it opens (its X connection, a data file) is written as standard output.
# Usage: standard_streams.sh CAROMIN TABLE DRIVER
set -uo pipefail
export CAROMIN=$1 TABLE=$2 DRIVER=$3
WORK=$(mktemp -d)
trap 'rm -rf "$WORK"' EXIT
export SCRIPT=$WORK/state.script
printf 'state\n' >"$SCRIPT"
failures=0
fail() {
  echo "FAIL: $*" >&2
  failures=$((failures + 1))
}

# Each case: NAME | STATUS | TEXT ON STANDARD ERROR ('' for none) | COMMAND run by bash.
cases=(
  'caromin --help into /dev/null|0||"$CAROMIN" --help >/dev/null'
  'caromin --help on a full disk|1|cannot write the help to standard output (No space left on device)|"$CAROMIN" --help >/dev/full'
  'caromin --version, standard output closed|1|cannot write the version to standard output (Bad file descriptor)|"$CAROMIN" --version >&-'
  'caromin-table --help into /dev/null|0||"$TABLE" --help >/dev/null'
  'caromin-table --help on a full disk|1|cannot write the help to standard output (No space left on device)|"$TABLE" --help >/dev/full'
  'caromin-table --help, standard output closed|1|cannot write the help to standard output (Bad file descriptor)|"$TABLE" --help >&-'
  'caromin-script into /dev/null|0||"$DRIVER" "$SCRIPT" >/dev/null'
  'caromin-script on a full disk|1|cannot write the transcript to standard output (No space left on device)|"$DRIVER" "$SCRIPT" >/dev/full'
  'caromin-script, standard output closed|1|cannot write the transcript to standard output (Bad file descriptor)|"$DRIVER" "$SCRIPT" >&-'
  'caromin-script from standard input, output closed|1|cannot write the transcript|"$DRIVER" <"$SCRIPT" >&-'
  # Arguments with escape sequences, shown escaped.
  $'caromin, an unknown option|2|unknown option \'--\\x1b[31mred\'|"$CAROMIN" $\'--\\e[31mred\''
  $'caromin, a language|2|not \'\\x1b]0;title\\x07\'|"$CAROMIN" --language $\'\\e]0;title\\a\''
  $'caromin-table, an unknown argument|2|unknown argument \'\\x1b[2J\'|"$TABLE" $\'\\e[2J\''
  $'caromin-table, a seed|2|not \'1\\x1b[1m\'|"$TABLE" --seed $\'1\\e[1m\''
  $'caromin-table, a layout file\'s name|2|layout /nonexistent/\\x1b[31mred\\n.layout: cannot be opened|"$TABLE" --layout $\'/nonexistent/\\e[31mred\\n.layout\''
)
for entry in "${cases[@]}"; do
  IFS='|' read -r name expected text command <<<"$entry"
  status=0
  timeout 20 env -u DISPLAY -u WAYLAND_DISPLAY bash -c "$command" 2>"$WORK/err" || status=$?
  shown=$(head -c 300 "$WORK/err" | cat -v)
  if [[ $status != "$expected" ]]; then
    fail "$name: status $status, expected $expected; standard error: $shown"
  elif [[ -z $text && -s "$WORK/err" ]]; then
    fail "$name: expected nothing on standard error, got: $shown"
  elif [[ -n $text ]] && ! grep -qF -- "$text" "$WORK/err"; then
    fail "$name: expected \"$text\" on standard error, got: $shown"
  elif LC_ALL=C grep -q '[^[:print:]]' <(head -n 1 "$WORK/err"); then
    fail "$name: raw control characters in the message: $shown"
  else
    echo "ok: $name${text:+: $(head -n 1 "$WORK/err")}"
  fi
done

# A program started with descriptors 1 and 2 closed finds them taken by /dev/null: the driver,
# reading its script from a FIFO, is looked at while it waits for the next line.
mkfifo "$WORK/script.fifo"
"$DRIVER" <"$WORK/script.fifo" >&- 2>&- &
driver=$!
exec 5>"$WORK/script.fifo"
printf 'wait 10\n' >&5
sleep 0.5
for fd in 1 2; do
  target=$(readlink "/proc/$driver/fd/$fd" 2>/dev/null || echo closed)
  if [[ $target == /dev/null ]]; then
    echo "ok: caromin-script started with descriptor $fd closed has /dev/null there"
  else
    fail "caromin-script started with descriptor $fd closed: descriptor $fd is $target"
  fi
done
exec 5>&-
wait "$driver"

if ((failures)); then
  echo "$failures check(s) failed" >&2
  exit 1
fi
echo "PASS: the standard streams"
