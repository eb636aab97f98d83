#!/usr/bin/env bash
# Caromin's command line, run as a user would: --help and --version print and succeed, an
# unknown option or language is refused with one line and status 2, and without a reachable X display
# (none set, a display nobody serves, a Wayland session without X) the program says in one
# line that it needs X11 and how to use xvfb-run, and ends with status 2 instead of aborting.
# Usage: command_line.sh PROGRAM VERSION
set -uo pipefail
program=$1
version=$2
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
failures=0

# run NAME EXPECTED_STATUS ENV... -- ARGS...: runs the program; sets OUT and ERR.
run() {
  local name=$1 expected=$2
  shift 2
  local -a environment=()
  while [[ $1 != -- ]]; do environment+=("$1"); shift; done
  shift
  local status=0
  timeout 20 env -u DISPLAY -u WAYLAND_DISPLAY -u XDG_SESSION_TYPE -u QT_QPA_PLATFORM \
    "${environment[@]}" "$program" "$@" >"$work/out" 2>"$work/err" || status=$?
  OUT=$(cat "$work/out")
  ERR=$(cat "$work/err")
  if [[ $status != "$expected" ]]; then
    echo "FAIL [$name]: status $status, expected $expected; stderr: $ERR" >&2
    failures=$((failures + 1))
    return 1
  fi
}

# expect NAME CONDITION-DESCRIPTION TEST...: one more check on the last run.
expect() {
  local name=$1 what=$2
  shift 2
  if ! "$@"; then
    echo "FAIL [$name]: $what; stdout: '$OUT' stderr: '$ERR'" >&2
    failures=$((failures + 1))
  fi
}
lines() { [[ -n "$1" ]] && (($(printf '%s\n' "$1" | wc -l) == $2)); }

for option in --version -v; do
  if run "$option" 0 -- "$option"; then
    expect "$option" "prints the project's version" [ "$OUT" == "Caromin $version" ]
    expect "$option" "nothing on stderr" [ -z "$ERR" ]
  fi
done

for option in --help -h; do
  if run "$option" 0 -- "$option"; then
    expect "$option" "names every option" grep -q -- '--version' "$work/out"
    expect "$option" "names xvfb-run" grep -q 'xvfb-run' "$work/out"
    expect "$option" "nothing on stderr" [ -z "$ERR" ]
  fi
done

# Unknown options, before or after a known one: refused in one line naming the option.
for args in "--bogus" "-x" "--help --bogus" "--versions" "file.txt"; do
  read -ra words <<<"$args"
  bad=${words[-1]}
  if run "$args" 2 -- "${words[@]}"; then
    expect "$args" "one line on stderr" lines "$ERR" 1
    expect "$args" "names '$bad'" grep -qF -- "'$bad'" "$work/err"
    expect "$args" "nothing on stdout" [ -z "$OUT" ]
  fi
done

# The language: zh or en, as one argument or two; anything else is refused in one line.
for args in "--language en --version" "--language=zh --version" "--version --language en"; do
  read -ra words <<<"$args"
  if run "$args" 0 -- "${words[@]}"; then
    expect "$args" "prints the version" [ "$OUT" == "Caromin $version" ]
  fi
done
for args in "--language xx" "--language=fr" "--language"; do
  read -ra words <<<"$args"
  if run "$args" 2 -- "${words[@]}"; then
    expect "$args" "one line on stderr" lines "$ERR" 1
    expect "$args" "says the option takes zh or en" grep -q 'zh or en' "$work/err"
  fi
done

# No X display to be had: one line, X11 and xvfb-run named, status 2 (Qt would abort: 134).
free=99
while [[ -e /tmp/.X11-unix/X$free || -e /tmp/.X$free-lock ]]; do free=$((free - 1)); done
cases=(
  "no DISPLAY|"
  "a display nobody serves|DISPLAY=:$free"
  "a Wayland session without X|WAYLAND_DISPLAY=wayland-77 XDG_SESSION_TYPE=wayland XDG_RUNTIME_DIR=$work"
)
for entry in "${cases[@]}"; do
  name=${entry%%|*}
  read -ra environment <<<"${entry#*|}"
  if run "$name" 2 "${environment[@]}" --; then
    expect "$name" "one line on stderr" lines "$ERR" 1
    expect "$name" "says it needs X11" grep -q 'X11' "$work/err"
    expect "$name" "tells how to use xvfb-run" grep -q 'xvfb-run' "$work/err"
  fi
done

if ((failures)); then
  echo "$failures check(s) failed" >&2
  exit 1
fi
echo "PASS: the command line"
