#!/usr/bin/env python3
"""Draws the framework's 16-colour bitmaps (button glyphs, control marks,
message-box icons, background patterns and the two start-up banners) and
writes them as .bmp files next to this script, with KernelBitmaps.rc
naming them by resource id. Run it again after changing a drawing."""
import os
import struct

HERE = os.path.dirname(os.path.abspath(__file__))

# The standard 16-colour palette.
PALETTE = [
    (0, 0, 0), (128, 0, 0), (0, 128, 0), (128, 128, 0), (0, 0, 128), (128, 0, 128), (0, 128, 128),
    (192, 192, 192), (128, 128, 128), (255, 0, 0), (0, 255, 0), (255, 255, 0), (0, 0, 255), (255, 0, 255),
    (0, 255, 255), (255, 255, 255),
]
BLACK, MAROON, GREEN, OLIVE, NAVY, PURPLE, TEAL, SILVER, GREY, RED, LIME, YELLOW, BLUE, FUCHSIA, AQUA, WHITE = range(16)

FONT = {  # 5 x 7 letters, one string of five bits per row
    'A': ["01110", "10001", "10001", "11111", "10001", "10001", "10001"],
    'C': ["01110", "10001", "10000", "10000", "10000", "10001", "01110"],
    'D': ["11110", "10001", "10001", "10001", "10001", "10001", "11110"],
    'E': ["11111", "10000", "10000", "11110", "10000", "10000", "11111"],
    'F': ["11111", "10000", "10000", "11110", "10000", "10000", "10000"],
    'G': ["01110", "10001", "10000", "10111", "10001", "10001", "01111"],
    'I': ["01110", "00100", "00100", "00100", "00100", "00100", "01110"],
    'K': ["10001", "10010", "10100", "11000", "10100", "10010", "10001"],
    'L': ["10000", "10000", "10000", "10000", "10000", "10000", "11111"],
    'M': ["10001", "11011", "10101", "10101", "10001", "10001", "10001"],
    'N': ["10001", "11001", "10101", "10011", "10001", "10001", "10001"],
    'O': ["01110", "10001", "10001", "10001", "10001", "10001", "01110"],
    'P': ["11110", "10001", "10001", "11110", "10000", "10000", "10000"],
    'R': ["11110", "10001", "10001", "11110", "10100", "10010", "10001"],
    'S': ["01111", "10000", "10000", "01110", "00001", "00001", "11110"],
    'T': ["11111", "00100", "00100", "00100", "00100", "00100", "00100"],
    'U': ["10001", "10001", "10001", "10001", "10001", "10001", "01110"],
    'V': ["10001", "10001", "10001", "10001", "10001", "01010", "00100"],
    'Y': ["10001", "10001", "01010", "00100", "00100", "00100", "00100"],
    '!': ["00100", "00100", "00100", "00100", "00100", "00000", "00100"],
    '?': ["01110", "10001", "00001", "00110", "00100", "00000", "00100"],
    'i': ["00100", "00000", "01100", "00100", "00100", "00100", "01110"],
    ' ': ["00000"] * 7,
    '-': ["00000", "00000", "00000", "11111", "00000", "00000", "00000"],
    '&': ["01100", "10010", "10100", "01000", "10101", "10010", "01101"],
}


class Canvas:
    def __init__(self, w, h, fill=SILVER):
        self.w, self.h = w, h
        self.px = [[fill] * w for _ in range(h)]

    def set(self, x, y, c):
        if 0 <= x < self.w and 0 <= y < self.h:
            self.px[y][x] = c

    def fill(self, x, y, w, h, c):
        for yy in range(y, y + h):
            for xx in range(x, x + w):
                self.set(xx, yy, c)

    def line(self, x0, y0, x1, y1, c, width=1):
        dx, dy = abs(x1 - x0), -abs(y1 - y0)
        sx, sy = (1 if x0 < x1 else -1), (1 if y0 < y1 else -1)
        err = dx + dy
        while True:
            for ox in range(width):
                for oy in range(width):
                    self.set(x0 + ox, y0 + oy, c)
            if x0 == x1 and y0 == y1:
                break
            e2 = 2 * err
            if e2 >= dy:
                err += dy
                x0 += sx
            if e2 <= dx:
                err += dx
                y0 += sy

    def frame(self, x, y, w, h, c):
        self.fill(x, y, w, 1, c)
        self.fill(x, y + h - 1, w, 1, c)
        self.fill(x, y, 1, h, c)
        self.fill(x + w - 1, y, 1, h, c)

    def raised(self, x, y, w, h, face=SILVER):
        """A classic raised 3-D button face."""
        self.fill(x, y, w, h, face)
        self.fill(x, y, w - 1, 1, WHITE)
        self.fill(x, y, 1, h - 1, WHITE)
        self.fill(x, y + h - 1, w, 1, BLACK)
        self.fill(x + w - 1, y, 1, h, BLACK)
        self.fill(x + 1, y + h - 2, w - 2, 1, GREY)
        self.fill(x + w - 2, y + 1, 1, h - 2, GREY)

    def sunken(self, x, y, w, h, face=WHITE):
        self.fill(x, y, w, h, face)
        self.fill(x, y, w - 1, 1, GREY)
        self.fill(x, y, 1, h - 1, GREY)
        self.fill(x, y + h - 1, w, 1, WHITE)
        self.fill(x + w - 1, y, 1, h, WHITE)

    def disc(self, cx, cy, r, c):
        for y in range(int(cy - r - 1), int(cy + r + 2)):
            for x in range(int(cx - r - 1), int(cx + r + 2)):
                if (x - cx) ** 2 + (y - cy) ** 2 <= r * r:
                    self.set(x, y, c)

    def ring(self, cx, cy, r, c, width=1.0):
        for y in range(int(cy - r - 2), int(cy + r + 3)):
            for x in range(int(cx - r - 2), int(cx + r + 3)):
                d = ((x - cx) ** 2 + (y - cy) ** 2) ** 0.5
                if r - width <= d <= r:
                    self.set(x, y, c)

    def polygon(self, points, c):
        ys = [p[1] for p in points]
        for y in range(int(min(ys)), int(max(ys)) + 1):
            for x in range(self.w):
                if inside(points, x + 0.5, y + 0.5):
                    self.set(x, y, c)

    def text(self, x, y, s, c, scale=1):
        for ch in s:
            rows = FONT.get(ch, FONT[' '])
            for ry, row in enumerate(rows):
                for rx, bit in enumerate(row):
                    if bit == '1':
                        self.fill(x + rx * scale, y + ry * scale, scale, scale, c)
            x += 6 * scale

    def save(self, name):
        row_bytes = ((self.w + 1) // 2 + 3) // 4 * 4
        data = bytearray()
        for y in range(self.h - 1, -1, -1):
            row = bytearray(row_bytes)
            for x in range(self.w):
                if x % 2 == 0:
                    row[x // 2] |= self.px[y][x] << 4
                else:
                    row[x // 2] |= self.px[y][x]
            data += row
        palette = b''.join(struct.pack('<BBBB', b, g, r, 0) for (r, g, b) in PALETTE)
        offset = 14 + 40 + len(palette)
        header = struct.pack('<2sIHHI', b'BM', offset + len(data), 0, 0, offset)
        info = struct.pack('<IiiHHIIiiII', 40, self.w, self.h, 1, 4, 0, len(data), 2835, 2835, 16, 16)
        with open(os.path.join(HERE, name), 'wb') as f:
            f.write(header + info + palette + data)


def inside(points, x, y):
    result = False
    n = len(points)
    for i in range(n):
        x0, y0 = points[i]
        x1, y1 = points[(i + 1) % n]
        if (y0 > y) != (y1 > y) and x < (x1 - x0) * (y - y0) / (y1 - y0) + x0:
            result = not result
    return result


def cross(c, x, y, size, colour=RED, width=2):
    c.line(x, y, x + size, y + size, colour, width)
    c.line(x, y + size, x + size, y, colour, width)


def page(c, x, y, w, h):
    c.fill(x, y, w, h, WHITE)
    c.frame(x, y, w, h, BLACK)
    for ly in range(y + 2, y + h - 2, 2):
        c.fill(x + 2, ly, w - 4, 1, GREY)


def plus(c, cx, cy, arm, colour=GREEN, width=2):
    c.fill(cx - arm, cy - width // 2, 2 * arm + 1, width, colour)
    c.fill(cx - width // 2, cy - arm, width, 2 * arm + 1, colour)


def triangle_right(c, x, y, h, colour=BLACK):
    c.polygon([(x, y), (x + h / 2 + 0.5, y + h / 2), (x, y + h)], colour)


def triangle_left(c, x, y, h, colour=BLACK):
    c.polygon([(x + h / 2 + 0.5, y), (x, y + h / 2), (x + h / 2 + 0.5, y + h)], colour)


def arrow_up(c, cx, y, half, colour=BLACK):
    for i in range(half):
        c.fill(cx - i, y + i, 2 * i + 1, 1, colour)


def arrow_down(c, cx, y, half, colour=BLACK):
    for i in range(half):
        c.fill(cx - (half - 1 - i), y + i, 2 * (half - 1 - i) + 1, 1, colour)


def glyphs():
    out = {}

    c = Canvas(14, 12); c.line(2, 6, 5, 9, GREEN, 2); c.line(5, 9, 11, 2, GREEN, 2); out[1] = ('ok.bmp', c)
    c = Canvas(22, 22); c.line(4, 11, 9, 16, GREEN, 3); c.line(9, 16, 18, 4, GREEN, 3); out[2] = ('okbig.bmp', c)
    c = Canvas(14, 12); cross(c, 3, 2, 7, RED, 2); out[3] = ('cancel.bmp', c)
    c = Canvas(22, 22); cross(c, 5, 5, 11, RED, 3); out[4] = ('cancelbig.bmp', c)

    c = Canvas(14, 12)
    c.fill(2, 0, 10, 12, NAVY); c.fill(4, 1, 6, 4, WHITE); c.fill(4, 8, 6, 4, SILVER); c.fill(7, 9, 2, 2, NAVY)
    out[5] = ('save.bmp', c)
    c = Canvas(14, 12); plus(c, 6, 5, 4, GREEN, 2); out[6] = ('add.bmp', c)
    c = Canvas(14, 12); page(c, 2, 0, 8, 12); cross(c, 7, 5, 5, RED, 2); out[7] = ('delete.bmp', c)
    c = Canvas(14, 12); page(c, 1, 0, 7, 9); page(c, 5, 3, 7, 9); out[8] = ('copy.bmp', c)
    c = Canvas(14, 12); page(c, 1, 0, 7, 8); page(c, 3, 2, 7, 8); page(c, 5, 4, 7, 8); out[9] = ('multi.bmp', c)
    c = Canvas(14, 12); page(c, 2, 0, 9, 12); c.fill(4, 2, 5, 8, WHITE); c.frame(4, 2, 5, 8, BLACK)
    c.fill(5, 6, 3, 3, RED); out[10] = ('incomplete.bmp', c)
    c = Canvas(14, 12)
    c.line(3, 10, 11, 2, OLIVE, 2); c.line(4, 10, 11, 3, YELLOW, 1); c.set(2, 11, BLACK); c.set(3, 11, BLACK)
    c.set(2, 10, BLACK); c.fill(11, 1, 2, 2, MAROON); out[11] = ('correct.bmp', c)
    c = Canvas(14, 12); c.fill(1, 4, 12, 8, OLIVE); c.fill(0, 2, 14, 3, YELLOW); c.frame(0, 2, 14, 3, BLACK)
    c.frame(1, 4, 12, 8, BLACK); c.fill(5, 6, 4, 2, BLACK); out[12] = ('archive.bmp', c)
    c = Canvas(14, 12); c.fill(1, 2, 12, 8, WHITE); c.frame(1, 2, 12, 8, BLACK)
    c.line(1, 2, 7, 6, BLACK); c.line(12, 2, 7, 6, BLACK); out[13] = ('send.bmp', c)
    c = Canvas(14, 12); c.fill(2, 1, 10, 11, OLIVE); c.fill(3, 3, 8, 8, WHITE); c.fill(5, 0, 4, 2, GREY)
    c.fill(4, 5, 6, 1, NAVY); c.fill(4, 7, 6, 1, NAVY); c.fill(4, 9, 4, 1, NAVY); out[14] = ('cpp.bmp', c)
    c = Canvas(14, 12); c.ring(5, 5, 4, BLACK, 1.5); c.disc(5, 5, 2.6, AQUA); c.line(8, 8, 12, 11, BLACK, 2)
    out[15] = ('find.bmp', c)

    c = Canvas(22, 12); c.fill(4, 2, 2, 8, BLACK); triangle_left(c, 6, 2, 8); triangle_left(c, 11, 2, 8)
    out[16] = ('first.bmp', c)
    c = Canvas(22, 12); triangle_left(c, 8, 2, 8); out[17] = ('prior.bmp', c)
    c = Canvas(22, 12); triangle_right(c, 9, 2, 8); out[18] = ('next.bmp', c)
    c = Canvas(22, 12); triangle_right(c, 6, 2, 8); triangle_right(c, 11, 2, 8); c.fill(16, 2, 2, 9, BLACK)
    out[19] = ('last.bmp', c)

    c = Canvas(22, 22); c.ring(10.5, 10.5, 8, RED, 2.5); c.line(5, 16, 16, 5, RED, 2); out[20] = ('no.bmp', c)
    c = Canvas(22, 22); c.ring(10.5, 11, 7, GREEN, 2.5); c.fill(13, 2, 8, 8, SILVER)
    c.polygon([(12, 1), (19, 6), (12, 9)], GREEN); out[21] = ('retry.bmp', c)
    c = Canvas(22, 22); c.polygon([(1, 11), (6, 6), (16, 6), (21, 11), (16, 16), (6, 16)], WHITE)
    c.ring(11, 11, 5, BLACK, 1); c.disc(11, 11, 3.5, BLUE); c.disc(11, 11, 1.5, BLACK); out[22] = ('view.bmp', c)
    c = Canvas(22, 22); plus(c, 10, 10, 7, GREEN, 4); out[23] = ('addbig.bmp', c)

    c = Canvas(20, 20); c.raised(0, 0, 20, 20); c.disc(9.5, 9.5, 3, NAVY); out[24] = ('decorate.bmp', c)
    c = Canvas(20, 12); c.raised(0, 0, 20, 12); cross(c, 7, 3, 5, RED, 2); out[25] = ('deleteitem.bmp', c)
    c = Canvas(11, 12); c.raised(0, 0, 11, 12); cross(c, 3, 3, 4, RED, 1); out[26] = ('deleteitemsmall.bmp', c)
    c = Canvas(9, 8, WHITE); c.line(1, 3, 3, 5, BLACK, 2); c.line(3, 5, 7, 1, BLACK, 2); out[27] = ('checkdot.bmp', c)
    c = Canvas(19, 19); c.raised(0, 0, 19, 19); arrow_down(c, 9, 7, 5); out[28] = ('combobox.bmp', c)
    c = Canvas(5, 5, WHITE); c.disc(2, 2, 2.2, BLACK); out[29] = ('radiodot.bmp', c)

    c = Canvas(14, 11); c.fill(3, 2, 2, 7, BLACK); triangle_left(c, 5, 1, 8); out[30] = ('soundbeg.bmp', c)
    c = Canvas(14, 11); triangle_right(c, 5, 1, 8); c.fill(9, 2, 2, 7, BLACK); out[31] = ('soundend.bmp', c)
    c = Canvas(14, 11); triangle_right(c, 5, 1, 8, GREEN); out[32] = ('soundplay.bmp', c)
    c = Canvas(14, 11); c.fill(4, 2, 2, 7, BLACK); c.fill(8, 2, 2, 7, BLACK); out[33] = ('soundpause.bmp', c)
    c = Canvas(14, 11); c.fill(4, 2, 7, 7, BLACK); out[34] = ('soundstop.bmp', c)
    c = Canvas(14, 11); c.disc(6.5, 5, 3.6, RED); out[35] = ('soundrecord.bmp', c)
    c = Canvas(14, 11); cross(c, 4, 2, 6, RED, 2); out[36] = ('sounddelete.bmp', c)

    c = Canvas(19, 19); c.raised(0, 0, 19, 10); c.raised(0, 9, 19, 10); arrow_up(c, 9, 3, 4); arrow_down(c, 9, 12, 4)
    out[37] = ('spin.bmp', c)
    for rid, letter, name in ((38, 'D', 'spinday.bmp'), (39, 'M', 'spinmonth.bmp'), (40, 'Y', 'spinyear.bmp')):
        c = Canvas(26, 37)
        c.raised(0, 0, 26, 13); c.raised(0, 24, 26, 13); c.sunken(0, 13, 26, 11, SILVER)
        arrow_up(c, 12, 4, 5); arrow_down(c, 12, 28, 5); c.text(10, 15, letter, NAVY, 1)
        out[rid] = (name, c)

    c = Canvas(8, 8)
    for y in range(8):
        for x in range(8):
            if (x + 2 * y) % 5 == 0:
                c.set(x, y, WHITE)
            elif (x * 3 + y) % 7 == 0:
                c.set(x, y, GREY)
    out[41] = ('steel.bmp', c)
    c = Canvas(8, 8)
    for y in range(8):
        for x in range(8):
            c.set(x, y, GREY if (x + y) % 2 else SILVER)
    out[42] = ('screen.bmp', c)

    c = Canvas(28, 28); c.polygon([(14, 1), (27, 26), (1, 26)], BLACK); c.polygon([(14, 4), (25, 25), (3, 25)], YELLOW)
    c.fill(13, 9, 3, 10, BLACK); c.fill(13, 21, 3, 3, BLACK); out[43] = ('exclaim.bmp', c)
    c = Canvas(28, 28); c.disc(13.5, 13.5, 12.5, BLACK); c.disc(13.5, 13.5, 11.5, WHITE)
    c.fill(12, 6, 4, 3, BLUE); c.fill(12, 11, 4, 11, BLUE); c.fill(10, 11, 4, 2, BLUE); c.fill(10, 20, 8, 2, BLUE)
    out[44] = ('information.bmp', c)
    c = Canvas(28, 28); c.disc(13.5, 13.5, 12.5, BLACK); c.disc(13.5, 13.5, 11.5, WHITE); c.text(9, 6, '?', BLUE, 2)
    out[45] = ('question.bmp', c)
    c = Canvas(28, 28); c.disc(13.5, 13.5, 12.5, BLACK); c.disc(13.5, 13.5, 11.5, RED); cross(c, 8, 8, 11, WHITE, 3)
    out[46] = ('stop.bmp', c)
    return out


def banner(name, accent, title, subtitle):
    c = Canvas(493, 272)
    for y in range(272):
        for x in range(493):
            if (x + 2 * y) % 5 == 0:
                c.set(x, y, WHITE)
    c.raised(0, 0, 493, 272)
    c.sunken(16, 16, 461, 240, SILVER)
    c.raised(24, 24, 445, 90, accent)
    c.text(48, 40, title, WHITE, 8)
    c.text(44, 140, subtitle, NAVY, 3)
    c.fill(44, 180, 405, 2, GREY)
    c.fill(44, 182, 405, 1, WHITE)
    c.text(44, 196, "OFFICE & BILLING", BLACK, 2)
    c.text(44, 222, "ONTARIO", BLACK, 2)
    c.save(name)


def main():
    rc = ['// Framework bitmaps by resource id; drawn by bitmaps/make_bitmaps.py.']
    for rid, (name, canvas) in sorted(glyphs().items()):
        canvas.save(name)
        rc.append('%d BITMAP "framework/core/bitmaps/%s"' % (rid, name))
    banner('banner.bmp', NAVY, "KVO", "PRACTICE MANAGER")
    banner('banner2.bmp', TEAL, "KVO", "PRACTICE MANAGER")
    rc.append('47 BITMAP "framework/core/bitmaps/banner.bmp"')
    rc.append('48 BITMAP "framework/core/bitmaps/banner2.bmp"')
    with open(os.path.join(HERE, '..', 'KernelBitmaps.rc'), 'w') as f:
        f.write('\n'.join(rc) + '\n')


if __name__ == '__main__':
    main()
