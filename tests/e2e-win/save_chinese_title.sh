#!/usr/bin/env bash
# caromin.exe under wine stores a calibration under a Chinese title through the save dialog,
# into a data file that does not exist yet. The file must then hold, byte for byte, what the
# Linux program writes for the same actions (../e2e/save_and_import.sh checks those bytes on
# Linux): slots 1 and 2 as gaps of zeros and slot 3 with the title in code page 936.
set -euo pipefail
source "$(dirname "$0")/lib.sh"
wine_e2e_setup save_chinese_title "$1" "$2"

TITLE="中袋练习 A1"
map_characters "$TITLE"

# le16_bytes VALUE: the two bytes of a little-endian 16-bit integer, as printf escapes.
le16_bytes() { printf '\\x%02x\\x%02x' $(($1 & 255)) $((($1 >> 8) & 255)); }

start_caromin_exe
wait_panel_exe "$CAROMIN_PID"
wait_geometry "$PANEL" 712 635 310 76 "main panel"
save_calibration_exe 3 "$TITLE"

# No data file yet: the dialog says so, and stores the record once the user has confirmed.
wait_wine_message_box "$CAROMIN_PID" "$PANEL"
[[ $(file_size "$DATA_FILE") == missing || $(file_size "$DATA_FILE") == 0 ]] ||
  fail "the record was stored before the missing-file message was confirmed"
confirm_wine_box "$WINDOW"
wait_window_gone "$CAROMIN_PID" '^Caromin 保存设置$'
wait_file_size "$DATA_FILE" 114 "slot 3 to be written"

# What the Linux program writes for these actions: two slots of zeros, then slot 3.
expected="$WORK/expected.dat"
{
  head -c 76 /dev/zero
  printf "$(le16_bytes 3)"
  printf '%s%*s' "$TITLE" $((24 - ${#TITLE})) '' | iconv -f UTF-8 -t CP936 | head -c 24
  for v in 123 567 87 911 31 -1; do printf "$(le16_bytes "$v")"; done
} >"$expected"
[[ $(file_size "$expected") == 114 ]] || fail "the expected file is $(file_size "$expected") bytes"
expect_record "$DATA_FILE" 3 "$TITLE" 123 567 87 911 31 -1
cmp "$expected" "$DATA_FILE" || fail "$DATA_FILE differs from $expected"
# The title spelled out: 中 d6d0, 袋 b4fc, 练 c1b7, 习 cfb0, blank, "A1", 13 blanks.
[[ $(hex "$DATA_FILE" $((2 * 38 + 2)) 24) == d6d0b4fcc1b7cfb0204131$(printf '20%.0s' {1..13}) ]] ||
  fail "title of slot 3 is $(hex "$DATA_FILE" $((2 * 38 + 2)) 24)"
expect_alive "$CAROMIN_PID"
