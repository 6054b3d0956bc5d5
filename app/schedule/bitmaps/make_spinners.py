#!/usr/bin/env python3
"""Draws the schedule views' spinners: the doctor stepper's 42 x 19 face
with a letter between its arrows, W for the week (resource 241), M for the
month (242), Y for the year (243) and G for the schedule group (245), as
24-bit Windows bitmaps."""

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


def main():
    for name, letter in FACES.items():
        make_stepper.write(name, face(letter))


if __name__ == "__main__":
    main()
