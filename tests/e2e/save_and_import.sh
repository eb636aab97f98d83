#!/usr/bin/env bash
# Stores a calibration under a Chinese title through the save dialog, checks the record's bytes
# in the data file, quits, starts the program again and imports records from the list.
#
# The fields' texts cannot be read from outside the program, so what a field holds is checked
# through the program's own writers: the loaded fields are saved again into another slot, or
# confirmed, which stores them as slot 10, and those records' bytes are compared.
set -euo pipefail
source "$(dirname "$0")/lib.sh"
e2e_setup save_and_import "$1"

# The save dialog's controls, in twips (left top width height).
SLOT_FIELD="4200 120 255 270"
TITLE_FIELD="2040 480 2295 270"
SAVE_OK="1320 960 735 255"

# open_save_dialog PID CALIB: 保存当前设置 opens the dialog; sets DIALOG.
open_save_dialog() {
  click_calibration "$2" Command1
  wait_window "$1" '^Caromin 保存设置$'
  DIALOG=$WINDOW
  # 4800 x 1335 twips = 320 x 89 px, centred: (15360 - 4800) / 2 = 5280 twips = 352 px;
  # (11520 - 1335) / 2 = 5092 twips (remainder dropped) = 339.5 px, shown at 339.
  expect_geometry "$DIALOG" 352 339 320 89 "save dialog"
  focus "$DIALOG"
}

# fill_save_dialog SLOT TITLE: the slot digit and the title typed into the open dialog.
fill_save_dialog() {
  click_control "$DIALOG" $SLOT_FIELD
  keys "$1"
  click_control "$DIALOG" $TITLE_FIELD
  type_text "$2"
  settle
}

# save_into PID CALIB SLOT TITLE: the whole save into an existing data file, without a message.
save_into() {
  open_save_dialog "$1" "$2"
  fill_save_dialog "$3" "$4"
  click_control "$DIALOG" $SAVE_OK
  wait_window_gone "$1" '^Caromin 保存设置$'
  [[ -z "$(message_boxes "$1" "$PANEL")" ]] || fail "a message box after saving slot $3"
}

# _popup PID: the list's drop-down, an override-redirect window of the process; sets POPUP.
_popup() {
  local w
  for w in $(windows_of "$1" ''); do
    if override_redirect "$w"; then POPUP=$w; return 0; fi
  done
  return 1
}

_no_popup() { ! _popup "$1"; }

# pick_record PID CALIB N: opens the list of records and clicks its N-th item.
pick_record() {
  click_calibration "$2" List1
  wait_until 10 "the list's drop-down" _popup "$1"
  local px py pw ph
  read -r px py pw ph < <(geometry "$POPUP")
  # Nine items of equal height: the middle of the N-th ninth.
  click $((px + pw / 2)) $((py + (2 * $3 - 1) * ph / 18))
  wait_until 5 "the drop-down to close" _no_popup "$1"
  settle
}

# put_record FILE SLOT WARN VALUES...: writes a record as another tool would: slot field, a
# title of blanks, the five values and the flag WARN as given (any 16-bit number).
put_record() {
  local file=$1 slot=$2 warn=$3
  shift 3
  local v bytes
  bytes=$(printf '\\x%02x\\x%02x' $((slot & 255)) $(((slot >> 8) & 255)))
  bytes+=$(printf '\\x20%.0s' {1..24})
  for v in "$@" "$warn"; do
    bytes+=$(printf '\\x%02x\\x%02x' $((v & 255)) $(((v >> 8) & 255)))
  done
  printf "$bytes" | dd of="$file" bs=1 seek=$(((slot - 1) * 38)) conv=notrunc status=none
}

TITLE3="中袋练习 A1"                      # 8 + 3 bytes in code page 936, then 13 blanks
TITLE7="一二三四五六七八九十百千万"        # 13 characters: only the first 12 fit 24 bytes
map_characters "$TITLE3" "$TITLE7"

# ---- first run: capture, save into slot 3 of a data file that does not exist yet ----
start_caromin
wait_panel "$CAROMIN_PID"
open_calibration "$CAROMIN_PID" "$PANEL"
focus "$CALIB"
capture w 400 123   # top 123
capture s 400 567   # bottom 567
capture a 87 300    # left 87
capture d 911 300   # right 911
capture g 500 333
capture h 531 333   # diameter |500 - 531| = 31
click_calibration "$CALIB" Check1   # 可能误差时提示 ticked: stored as -1
settle

open_save_dialog "$CAROMIN_PID" "$CALIB"
fill_save_dialog 3 "$TITLE3"
click_control "$DIALOG" $SAVE_OK
# No data file yet: the dialog says so, and stores the record once the user has confirmed.
wait_message_box "$CAROMIN_PID" "$PANEL"
# Nothing is stored while the message waits (the file may already exist, empty).
[[ $(file_size "$DATA_FILE") == missing || $(file_size "$DATA_FILE") == 0 ]] ||
  fail "the record was stored before the missing-file message was confirmed"
confirm_message_box "$WINDOW" "$CAROMIN_PID"
wait_window_gone "$CAROMIN_PID" '^Caromin 保存设置$'

# Slot 3 of a new file: slots 1 and 2 are gaps of zeros, the file ends after slot 3.
[[ $(file_size "$DATA_FILE") == 114 ]] || fail "data file should be 3 x 38 = 114 bytes, is $(file_size "$DATA_FILE")"
expect_zero_slot "$DATA_FILE" 1
expect_zero_slot "$DATA_FILE" 2
expect_record "$DATA_FILE" 3 "$TITLE3" 123 567 87 911 31 -1
# The same title bytes spelled out: 中 d6d0, 袋 b4fc, 练 c1b7, 习 cfb0, blank, "A1", 13 blanks.
[[ $(hex "$DATA_FILE" $((2 * 38 + 2)) 24) == d6d0b4fcc1b7cfb0204131$(printf '20%.0s' {1..13}) ]] ||
  fail "title of slot 3 is $(hex "$DATA_FILE" $((2 * 38 + 2)) 24)"

# Quit with Esc on the panel.
focus "$PANEL"
keys Escape
wait_exit "$CAROMIN_PID"
[[ $EXIT_STATUS == 0 ]] || fail "caromin ended with status $EXIT_STATUS after Esc"

# Between the runs another tool writes slot 5: a negative value, and a flag of 1, which is not
# the -1 that ticks the check box.
put_record "$DATA_FILE" 5 1 200 -7 3 1500 99
expect_record "$DATA_FILE" 5 "" 200 -7 3 1500 99 1

# ---- second run: import the records ----
start_caromin
wait_panel "$CAROMIN_PID"
open_calibration "$CAROMIN_PID" "$PANEL"
# No calibration confirmed in this run yet, so the fields start empty; 导入已有设置-> fills the
# list from the file.
click_calibration "$CALIB" Command4
settle

# Slot 3, saved again into slot 7 under a title too long for the record.
pick_record "$CAROMIN_PID" "$CALIB" 3
save_into "$CAROMIN_PID" "$CALIB" 7 "$TITLE7"
expect_record "$DATA_FILE" 7 "$TITLE7" 123 567 87 911 31 -1
# 13 characters of two bytes each: the record keeps the first twelve, 24 bytes, no blank.
[[ $(hex "$DATA_FILE" $((6 * 38 + 2)) 24) == $(printf '一二三四五六七八九十百千' | iconv -f UTF-8 -t CP936 | od -A n -t x1 | tr -d ' \n') ]] ||
  fail "title of slot 7 should be the first twelve characters"

# Slot 5, saved again into slot 6: the values come back as written, the flag 1 as a clear box.
pick_record "$CAROMIN_PID" "$CALIB" 5
save_into "$CAROMIN_PID" "$CALIB" 6 "x"
expect_record "$DATA_FILE" 6 "x" 200 -7 3 1500 99 0

[[ $(file_size "$DATA_FILE") == 266 ]] || fail "data file should be 7 x 38 = 266 bytes, is $(file_size "$DATA_FILE")"
expect_record "$DATA_FILE" 3 "$TITLE3" 123 567 87 911 31 -1
for s in 1 2 4; do expect_zero_slot "$DATA_FILE" "$s"; done

# Slot 3 once more, confirmed: the loaded fields become slot 10, the previous settings.
pick_record "$CAROMIN_PID" "$CALIB" 3
set_dwell "$CALIB" 1
confirm_calibration "$CAROMIN_PID" "$CALIB"
wait_file_size "$DATA_FILE" 380 "slot 10 to be written"
expect_record "$DATA_FILE" 10 "前一次的设置!" 123 567 87 911 31 -1
for s in 1 2 4 8 9; do expect_zero_slot "$DATA_FILE" "$s"; done

# ---- typed values and a wrong slot ----
# Opened again after a confirmation, the window shows slot 10 (check box included). Typed
# values are cut to the fields' lengths: four characters for the top field, two for the
# diameter. A slot that is no digit 1 to 9 is refused with a message and the slot field
# emptied, so that the next digit is taken.
open_calibration "$CAROMIN_PID" "$PANEL"
focus "$CALIB"
click_calibration "$CALIB" Text1
keys ctrl+a BackSpace
type_text 98765
click_calibration "$CALIB" Text5
keys ctrl+a BackSpace
type_text 123
settle
open_save_dialog "$CAROMIN_PID" "$CALIB"
fill_save_dialog 0 "limits"
click_control "$DIALOG" $SAVE_OK
wait_message_box "$CAROMIN_PID" "$PANEL"
confirm_message_box "$WINDOW" "$CAROMIN_PID"
[[ -n "$(windows_of "$CAROMIN_PID" '^Caromin 保存设置$')" ]] || fail "the save dialog closed after a wrong slot"
focus "$DIALOG"
click_control "$DIALOG" $SLOT_FIELD
keys 9
click_control "$DIALOG" $SAVE_OK
wait_window_gone "$CAROMIN_PID" '^Caromin 保存设置$'
expect_record "$DATA_FILE" 9 "limits" 9876 567 87 911 12 -1
expect_record "$DATA_FILE" 10 "前一次的设置!" 123 567 87 911 31 -1
expect_alive "$CAROMIN_PID"
