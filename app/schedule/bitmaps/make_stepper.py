#!/usr/bin/env python3
"""Draws the schedule views' doctor stepper (resource 244): a 42 x 19 face
with an arrow to the left in its left half and one to the right in its right
half, as a 24-bit Windows bitmap."""

import struct
from pathlib import Path

WIDTH, HEIGHT = 42, 19
FACE = (192, 192, 192)
LIGHT = (255, 255, 255)
SHADOW = (128, 128, 128)
ARROW = (0, 0, 0)


def pixel(x, y):
    if x in (0, 21) or y == 0:
        return LIGHT
    if x in (20, WIDTH - 1) or y == HEIGHT - 1:
        return SHADOW
    mid = HEIGHT // 2
    reach = 4 - abs(y - mid)
    if reach >= 0:
        if 7 <= x <= 11 and x - 7 >= 4 - reach:
            return ARROW
        if 30 <= x <= 34 and 34 - x >= 4 - reach:
            return ARROW
    return FACE


def write(name, face):
    stride = (WIDTH * 3 + 3) & ~3
    rows = bytearray()
    for y in range(HEIGHT - 1, -1, -1):
        line = bytearray()
        for x in range(WIDTH):
            r, g, b = face(x, y)
            line += bytes((b, g, r))
        line += b"\0" * (stride - len(line))
        rows += line
    header = struct.pack("<2sIHHI", b"BM", 54 + len(rows), 0, 0, 54)
    info = struct.pack("<IiiHHIIiiII", 40, WIDTH, HEIGHT, 1, 24, 0, len(rows), 2835, 2835, 0, 0)
    Path(__file__).with_name(name).write_bytes(header + info + rows)


def main():
    write("stepper.bmp", pixel)


if __name__ == "__main__":
    main()
