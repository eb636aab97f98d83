# The practice table's side of the end-to-end tests that play on it: its events, what a user
# sees of it, and shots struck on it through Caromin. Sourced after lib.sh; the test sets
# EVENTS (the table's --events output), PANEL, TABLE_WINDOW and TABLE (its first table event).

# ---- the table's events --------------------------------------------------------------------

count_events() { grep -c "\"event\":\"$1\"" "$EVENTS" || true; }

_events_at_least() {
  E2E_SEEN="$(count_events "$1") $1 events"
  (($(count_events "$1") >= $2))
}

# wait_events KIND N WHAT [SECONDS]: until the table has reported N events of KIND.
wait_events() {
  wait_until "${4:-15}" "$3 (event '$1' number $2)" _events_at_least "$1" "$2"
}

# last_event KIND: the table's latest line of that kind.
last_event() { grep "\"event\":\"$1\"" "$EVENTS" | tail -n1; }

# field LINE NAME: a number field of a line, as a whole number.
field() {
  local value
  value=$(sed -n "s/.*\"$2\":\(-\{0,1\}[0-9.]*\).*/\1/p" <<<"$1")
  [[ -n "$value" ]] || fail "no field $2 in: $1"
  printf '%.0f' "$value"
}

# ball_in LINE NUMBER: "x y" of that ball in a line's balls, as whole numbers.
ball_in() {
  local item
  item=$(grep -o "{\"ball\":$2,\"x\":[-0-9.]*,\"y\":[-0-9.]*}" <<<"$1") ||
    fail "ball $2 is not in: $1"
  echo "$(field "$item" x) $(field "$item" y)"
}

# ---- what a user sees ----------------------------------------------------------------------

# first_change PNG X Y DX DY: walking from pixel (X, Y) by (DX, DY), the first pixel of another
# colour than (X, Y)'s, in CHANGE_X and CHANGE_Y; fails the test when there is none.
first_change() {
  local png=$1 x=$2 y=$3 dx=$4 dy=$5 n=1024
  local x0=$x y0=$y w=1 h=1
  ((dx < 0)) && x0=$((x - n + 1))
  ((dy < 0)) && y0=$((y - n + 1))
  ((dx != 0)) && w=$n
  ((dy != 0)) && h=$n
  ((x0 < 0)) && { w=$((w + x0)); x0=0; }
  ((y0 < 0)) && { h=$((h + y0)); y0=0; }
  local order=cat
  ((dx < 0 || dy < 0)) && order=tac
  local step
  step=$(convert "$png" -crop "${w}x${h}+${x0}+${y0}" +repage -depth 8 txt:- | tail -n +2 |
    awk '{ print $3 }' | $order | awk 'NR == 1 { c = $1 } $1 != c { print NR - 1; exit }')
  [[ -n "$step" ]] || fail "no change of colour from ($x,$y) along ($dx,$dy) in $png"
  CHANGE_X=$((x + dx * step))
  CHANGE_Y=$((y + dy * step))
}

# ---- shots on the table ---------------------------------------------------------------------

START=200,610   # where the pointer rests for keys that name no ball: the floor below the table

# _aim_held: the pointer rests away from START and, moved aside, is put back at once: Caromin
# holds it on the aim point (a glide, moved aside, would go on from where it was). Sets HELD.
_aim_held() {
  local a b
  a=$(pointer)
  sleep 0.1
  b=$(pointer)
  E2E_SEEN="pointer at $a, then $b"
  [[ "$a" == "$b" && "$a" != "${START/,/ }" ]] || return 1
  move $((${a% *} + 37)) $((${a#* } - 23))
  local deadline=$(($(now_ms) + 1000))
  while (($(now_ms) < deadline)); do
    if [[ "$(pointer)" == "$a" ]]; then
      HELD=$a
      return 0
    fi
    sleep 0.03
  done
  E2E_SEEN="pointer at $a, not put back there after a move aside"
  return 1
}

# strike WHAT KEY@X,Y...: types the shot on the panel; when the glide has brought the pointer
# to the aim point and holds it there, clicks; the table must strike towards that point. Waits
# for the balls to come to rest; sets AIM ("x y") and SHOT (the table's events of this shot,
# from its strike line to its rest line).
strike() {
  local what=$1
  shift
  local strikes rests
  strikes=$(count_events strike)
  rests=$(count_events rest)
  # The panel has the keyboard: nobody has clicked it since the last strike.
  wait_focus "$PANEL" "the panel before $what"
  type_shot "$@"
  wait_until 10 "the pointer held on the aim point of $what" _aim_held
  AIM=$HELD
  click ${AIM% *} ${AIM#* }
  wait_events strike $((strikes + 1)) "the table to strike ($what)" 5
  focus_is "$PANEL" || fail "$what: the click on the table took the keyboard from the panel ($E2E_SEEN)"
  local line
  line=$(last_event strike)
  [[ "$(field "$line" targetX) $(field "$line" targetY)" == "$AIM" ]] ||
    fail "$what: the table struck towards $(field "$line" targetX) $(field "$line" targetY)," \
      "the click was at the aim point $AIM"
  wait_events rest $((rests + 1)) "the balls to come to rest after $what" 20
  SHOT=$(awk -v n=$((strikes + 1)) '/"event":"strike"/ { s++ } s == n' "$EVENTS")
}

# potted BALL POCKET: whether BALL dropped in POCKET in the last shot.
potted() { grep -q "\"event\":\"pocketed\",\"time\":[0-9.]*,\"ball\":$1,\"pocket\":$2," <<<"$SHOT"; }

# released WHAT: the dwell ends and the pointer is the user's again: the panel takes a new
# shot then.
released() { wait_until 15 "the pointer to be released after the dwell of $1" pointer_stays 300 620; }

# play WHAT BALL POCKET KEY@X,Y...: strikes the shot; BALL must drop in POCKET before the balls
# come to rest.
play() {
  local what=$1 ball=$2 pocket=$3
  shift 3
  strike "$what" "$@"
  potted "$ball" "$pocket" || fail "$what: ball $ball did not drop in pocket $pocket (aim $AIM); the shot: $SHOT"
  echo "[$E2E_NAME] $what: aim $AIM, ball $ball in pocket $pocket"
  released "$what"
}

# rerack WAY: the table puts the layout's balls back where they started, re-racked from its
# menu ("menu": a right click on the table's floor, then the menu's first item) or by R on the
# table with the keyboard given to it ("key").
rerack() {
  local tables
  tables=$(count_events table)
  if [[ $1 == menu ]]; then
    click 200 610 3
    wait_until 10 "the table's menu" _table_menu
    read -r mx my mw mh < <(geometry "$MENU")
    click $((mx + mw / 3)) $((my + mh / 4))
  else
    focus "$TABLE_WINDOW"
    keys r
  fi
  wait_events table $((tables + 1)) "the table to re-rack ($1)"
  local balls
  balls=$(last_event table | grep -o '"balls":.*')
  [[ "$balls" == "$(grep -o '"balls":.*' <<<"$TABLE")" ]] ||
    fail "the re-rack ($1) put the balls at $balls, not where the layout has them"
}
# _table_menu: the table's menu is on the screen (a window of the table's other than the table);
# sets MENU.
_table_menu() {
  local w
  E2E_SEEN="no menu"
  for w in $(windows_of "$TABLE_PID" ''); do
    [[ "$w" == "$TABLE_WINDOW" ]] && continue
    MENU=$w
    return 0
  done
  return 1
}
