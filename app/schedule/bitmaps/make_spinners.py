#!/usr/bin/env python3
"""Draws the schedule views' spinners: the doctor stepper's 42 x 19 face
with a letter between its arrows, W for the week (resource 241), M for the
month (242), Y for the year (243) and G for the schedule group (245), as
24-bit Windows bitmaps."""

import struct
from pathlib import Path

import make_stepper

GLYPHS = {
    "W": ["10001", "10001", "10001", "10101", "10101", "11011", "10001"],
    "M": ["10001", "11011", "10101", "10101", "10001", "10001", "10001"],
    "Y": ["10001", "10001", "01010", "00100", "00100", "00100", "00100"],
    "G": ["01110", "10001", "10000", "10111", "10001", "10001", "01110"],
}
FACES = {"week.bmp": "W", "month.bmp": "M", "year.bmp": "Y", "group.bmp": "G"}


def face(letter):
    glyph = GLYPHS[letter]
    top = (make_stepper.HEIGHT - len(glyph)) // 2

    def pixel(x, y):
        # The letter straddles the two halves, between the arrows.
        gx, gy = x - 18, y - top
        if 0 <= gy < len(glyph) and 0 <= gx < 5 and glyph[gy][gx] == "1":
            return make_stepper.ARROW
        return make_stepper.pixel(x, y)

    return pixel


def write(name, pixel):
    width, height = make_stepper.WIDTH, make_stepper.HEIGHT
    stride = (width * 3 + 3) & ~3
    rows = bytearray()
    for y in range(height - 1, -1, -1):
        line = bytearray()
        for x in range(width):
            r, g, b = pixel(x, y)
            line += bytes((b, g, r))
        line += b"\0" * (stride - len(line))
        rows += line
    header = struct.pack("<2sIHHI", b"BM", 54 + len(rows), 0, 0, 54)
    info = struct.pack("<IiiHHIIiiII", 40, width, height, 1, 24, 0, len(rows), 2835, 2835, 0, 0)
    Path(__file__).with_name(name).write_bytes(header + info + rows)


def main():
    for name, letter in FACES.items():
        write(name, face(letter))


if __name__ == "__main__":
    main()
