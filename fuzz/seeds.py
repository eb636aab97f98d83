#!/usr/bin/env python3
"""Writes the seed corpora of the fuzz targets into fuzz/corpus/<target>/: a few small inputs
that reach each target's main paths, in the input formats that fuzz/drivers.h reads. Run it
again after changing a format; libFuzzer takes it from there."""
import pathlib
import shutil
import struct

ROOT = pathlib.Path(__file__).resolve().parent / "corpus"


def record(slot, title, top, bottom, left, right, diameter, warn):
    """One 38-byte slot of the data file: title in code page 936, blank-padded to 24 bytes."""
    t = title.encode("cp936")[:24].ljust(24, b" ")
    return struct.pack("<h24s6h", slot, t, top, bottom, left, right, diameter, -1 if warn else 0)


def units(text):
    """A text as the drivers read it: a length byte, then UTF-16LE code units."""
    data = text.encode("utf-16-le", "surrogatepass")
    return bytes([len(data) // 2]) + data


def i32(v):
    return struct.pack("<i", v)


def u16(v):
    return struct.pack("<H", v)


# calibration_fields steps
def field(index, text, typed=True):
    return bytes([0, index | (0x80 if typed else 0)]) + units(text)


def pointer(x, y):
    return bytes([2]) + i32(x) + i32(y)


def wait(ms):
    return bytes([3, ms - 1])


def save(slot, title, typed=True):
    return bytes([5, 3 if typed else 0]) + units(slot) + units(title)


def setup(with_file, place=0):
    """The first byte of a calibration_fields input: an empty data file or none, and what else
    stands at its place (0 usual, 1 a pipe, 2 a folder, 3 a link to /dev/null, 4 a file longer
    than any accepted, 5 temporary files of killed saves beside it)."""
    return bytes([(1 if with_file else 0) | place << 1])


CONFIRM = bytes([6])
TICK = bytes([4])


def table(top, bottom, left, right, diameter, dwell, typed=True):
    return b"".join(field(i, t, typed) for i, t in enumerate([top, bottom, left, right, diameter, dwell]))


# panel_keys steps
def key(code):
    return bytes([0, code]) if code < 256 else bytes([2]) + u16(code)


def near(x, y):
    return bytes([4]) + u16(x + 100) + u16(y + 100)


def advance(ms):
    return bytes([5]) + u16(ms)


def button(n):  # 0 help, 1 about, 2 magnifier, 3 settings, 4 "Time:", 5 quit
    return bytes([6, n])


def usable_table(top, bottom, left, right, diameter, dwell):
    lows = [50, 400, 20, 600, 8, 0]
    return bytes([8]) + b"".join(u16(v - lo) for v, lo in zip([top, bottom, left, right, diameter, dwell], lows))


def on_control(window, control, how, text=None):
    return bytes([10, window, control, how]) + (units(text) if text is not None else b"")


SEEDS = {
    "data_file": {
        "empty": b"",
        "one_record": record(1, "中式八球", 150, 450, 100, 700, 24, False),
        "three_records": record(1, "Snooker", 120, 500, 80, 900, 18, True)
        + record(2, "", 0, 0, 0, 0, 0, False)
        + record(3, "台球桌三号", 150, 450, 100, 700, 24, False),
        "ten_records": b"".join(record(n, f"记录{n}", 100 + n, 500 + n, 50 + n, 800 + n, 20, n % 2 == 1)
                                for n in range(1, 11)),
        "torn": record(1, "cut", 150, 450, 100, 700, 24, False) + b"\x01\x00abc",
        "extremes": record(-32768, "\x00" * 3, -32768, 32767, -1, 32767, -32768, True)
        + bytes([0xFF] * 38),
    },
    "calibration_fields": {
        "confirm": b"\x00" + table("150", "450", "100", "700", "24", "1") + CONFIRM,
        "save_then_confirm": b"\x01" + table("150", "450", "100", "700", "24", "2") + TICK
        + save("3", "球桌") + CONFIRM,
        "poll_letters": b"\x00" + field(0, "W") + pointer(300, 120) + wait(20) + field(1, "s")
        + pointer(300, 600) + wait(20) + field(2, "A") + pointer(40, 300) + wait(20) + field(3, "d")
        + pointer(980, 300) + wait(20) + field(4, "G") + pointer(500, 300) + wait(20) + field(4, "H")
        + pointer(524, 300) + wait(20) + CONFIRM,
        "refused": b"\x01" + table("12a", "1e5", "-5", "0.5", "", "x") + save("0", "") + CONFIRM,
        "long_untyped": b"\x01" + table("00150", "450.", "  100  ", "7d2", "24", "9", typed=False)
        + save("9", "一个很长很长很长很长很长很长很长很长的标题", typed=False) + CONFIRM,
        "title_outside_code_page": setup(True) + table("150", "450", "100", "700", "24", "1")
        + save("3", "Pool™ 😀") + save("4", "طاولة 당구대") + save("5", "a\ud800b") + CONFIRM,
        "pipe_at_the_place": setup(False, 1) + table("150", "450", "100", "700", "24", "1")
        + save("2", "t") + CONFIRM,
        "folder_at_the_place": setup(True, 2) + table("150", "450", "100", "700", "24", "1")
        + save("2", "t") + CONFIRM,
        "device_at_the_place": setup(False, 3) + table("150", "450", "100", "700", "24", "1")
        + save("2", "t") + CONFIRM,
        "huge_file": setup(True, 4) + table("150", "450", "100", "700", "24", "1")
        + save("7", "big") + CONFIRM,
        "leftovers_of_killed_saves": setup(True, 5) + table("150", "450", "100", "700", "24", "1")
        + save("1", "after a kill") + CONFIRM,
        "leftovers_without_file": setup(False, 5) + table("150", "450", "100", "700", "24", "1")
        + save("9", "new") + CONFIRM,
    },
    "panel_keys": {
        "shot": b"\x00" + usable_table(150, 450, 100, 700, 24, 1) + advance(20) + near(300, 300)
        + key(ord("1")) + near(500, 320) + key(ord("2")) + advance(1500) + key(ord("9")) + advance(2000),
        "nudges": b"\x01" + usable_table(120, 500, 80, 900, 18, 2) + advance(20) + near(400, 200) + key(ord("1"))
        + b"".join(key(c) for c in [ord("W"), ord("a"), ord("S"), ord("d"), 23, 1, 19, 4, ord("0")])
        + advance(3000) + key(27),
        "magnifier": b"\x02" + u16(799) + u16(599) + button(2) + near(10, 10) + advance(500)
        + bytes([3]) + i32(-2147483648) + i32(2147483647) + advance(500) + button(2),
        "windows": b"\x00" + button(0) + advance(100) + button(1) + advance(100) + button(3)
        + on_control(1, 1, 0, "W") + advance(50) + on_control(1, 14, 0) + button(4) + button(5)
        + advance(5000),
    },
    "codec": {
        "ascii": "Caromin 1.01".encode("utf-16-le"),
        "chinese": "台球瞄准器:步骤->".encode("utf-16-le"),
        "beyond_the_table": "😀\u20ac\u00e9\ud800x\udc00".encode("utf-16-le", "surrogatepass"),
        "gbk_bytes": "设置".encode("cp936") + b"\x81\x30\xff\x80?",
    },
    "ball_finder": {
        # area at (0, 0), 100 x 100 on green cloth; one ball: number, centre, diameter in tenths
        "one_ball": u16(2000) + u16(2000) + bytes([99, 99, 0x1D, 0x7F, 0x47, 1, 5])
        + u16(900) + u16(905) + u16(206) + bytes([0, 0]) + u16(140) + u16(141) + u16(306),
        "two_touching": u16(2000) + u16(2000) + bytes([119, 79, 0x1F, 0x5C, 0x9E, 2, 0])
        + u16(803) + u16(801) + u16(200) + bytes([11]) + u16(1003) + u16(801) + u16(200)
        + bytes([0, 0]) + u16(160) + u16(160) + u16(300),
        "covered_at_the_edge": u16(1995) + u16(2000) + bytes([59, 59, 0x6E, 0x1E, 0x2A, 1, 8])
        + u16(400) + u16(500) + u16(260) + bytes([1, 5, 5, 30, 30, 0, 0, 0, 3])
        + u16(17) + bytes([255, 255, 255]) + u16(99) + u16(100) + u16(0xFFFF),
    },
}

SEEDS["exact_tables"] = {
    "two_slots": b"Caromin exact tables 1\n"
    b"slot 3 fields 80 601 99 900 - exact 80.25 600.875 99.0625 900.4375 -\n"
    b"slot 10 fields 119 601 99 900 19 exact 119.3125 600.875 99.0625 900.4375 19.8125\n"
    b"end\n",
    "windows_line_ends": b"Caromin exact tables 1\r\n"
    b"slot 1 fields 82 552 42 982 20 exact 82 552 42 982 21.079862454783044\r\nend\r\n",
    "cut_short": b"Caromin exact tables 1\nslot 10 fields 119 601 99 900 19 exact 119.31",
}

for target, seeds in SEEDS.items():
    folder = ROOT / target
    shutil.rmtree(folder, ignore_errors=True)
    folder.mkdir(parents=True)
    for name, data in seeds.items():
        (folder / name).write_bytes(data)
