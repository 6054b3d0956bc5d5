#!/usr/bin/env python3
"""Draws the bitmaps of the main frame's bars: the tool bar's buttons
(14 by 14, the add button 9 by 14) and the side-bar panels' buttons (24 by
24, the laboratory panel's 24 by 20), each a subject with, for the list
states, a mark in its lower right corner. Writes them as .bmp files next to
this script and ../BarBitmaps.rc naming them by resource id. Run it again
after changing a drawing."""
import importlib.util
import os

HERE = os.path.dirname(os.path.abspath(__file__))
ROOT = os.path.normpath(os.path.join(HERE, '..', '..', '..'))
_spec = importlib.util.spec_from_file_location(
    'framework_bitmaps', os.path.join(ROOT, 'framework', 'core', 'bitmaps', 'make_bitmaps.py'))
fw = importlib.util.module_from_spec(_spec)
_spec.loader.exec_module(fw)
Canvas = fw.Canvas
(BLACK, MAROON, GREEN, OLIVE, NAVY, PURPLE, TEAL, SILVER, GREY, RED, LIME, YELLOW, BLUE, FUCHSIA, AQUA,
 WHITE) = range(16)


# Subjects, drawn into a box (x, y, size) so that one drawing serves both
# the small tool-bar faces and the larger side-bar faces.

def person(c, x, y, s, shirt=BLUE):
    c.disc(x + s * 0.5, y + s * 0.28, s * 0.2, OLIVE)
    c.disc(x + s * 0.5, y + s * 0.28, s * 0.16, YELLOW)
    c.polygon([(x + s * 0.12, y + s), (x + s * 0.2, y + s * 0.6), (x + s * 0.8, y + s * 0.6),
               (x + s * 0.88, y + s)], shirt)


def people(c, x, y, s):
    person(c, x + s * 0.25, y, s * 0.75, TEAL)
    person(c, x - s * 0.05, y + s * 0.15, s * 0.85, BLUE)


def sheet(c, x, y, w, h, lines=GREY):
    c.fill(x, y, w, h, WHITE)
    c.frame(x, y, w, h, BLACK)
    for ly in range(y + 2, y + h - 2, 2):
        c.fill(x + 2, ly, max(w - 4, 1), 1, lines)


def claim(c, x, y, s):
    sheet(c, x + int(s * 0.15), y, int(s * 0.7), s)
    c.fill(x + int(s * 0.15) + 1, y + 1, int(s * 0.7) - 2, max(s // 6, 2), NAVY)


def flask(c, x, y, s):
    neck = max(int(s * 0.28), 2)
    cx = x + s // 2
    c.fill(cx - neck // 2, y, neck, int(s * 0.45), WHITE)
    c.frame(cx - neck // 2, y, neck, int(s * 0.45), BLACK)
    c.polygon([(cx - neck / 2, y + s * 0.45), (x + s * 0.05, y + s), (x + s * 0.95, y + s),
               (cx + neck / 2, y + s * 0.45)], BLACK)
    c.polygon([(cx - neck / 2 + 1, y + s * 0.5), (x + s * 0.1 + 1, y + s - 1), (x + s * 0.9 - 1, y + s - 1),
               (cx + neck / 2 - 1, y + s * 0.5)], LIME)


def clipboard(c, x, y, s):
    c.fill(x + int(s * 0.1), y + 1, int(s * 0.8), s - 1, OLIVE)
    sheet(c, x + int(s * 0.2), y + int(s * 0.2), int(s * 0.6), int(s * 0.75))
    c.fill(x + int(s * 0.35), y, int(s * 0.3), max(s // 6, 2), GREY)
    c.line(x + int(s * 0.3), y + int(s * 0.55), x + int(s * 0.7), y + int(s * 0.55), RED)
    c.line(x + s // 2, y + int(s * 0.38), x + s // 2, y + int(s * 0.72), RED)


def calendar(c, x, y, s):
    c.fill(x, y + 1, s, s - 1, WHITE)
    c.frame(x, y + 1, s, s - 1, BLACK)
    c.fill(x + 1, y + 2, s - 2, max(s // 4, 2), RED)
    step = max((s - 2) // 4, 2)
    for gx in range(x + step, x + s - 1, step):
        c.fill(gx, y + 2 + max(s // 4, 2), 1, s - 3 - max(s // 4, 2), GREY)
    for gy in range(y + 2 + max(s // 4, 2) + step, y + s - 1, step):
        c.fill(x + 1, gy, s - 2, 1, GREY)


def envelope(c, x, y, s, face=WHITE):
    h = int(s * 0.7)
    top = y + (s - h) // 2
    c.fill(x, top, s, h, face)
    c.frame(x, top, s, h, BLACK)
    c.line(x, top, x + s // 2, top + h // 2, BLACK)
    c.line(x + s - 1, top, x + s // 2, top + h // 2, BLACK)


def batch(c, x, y, s):
    for i in range(3):
        off = i * max(s // 8, 1)
        sheet(c, x + off, y + (2 - i) * max(s // 8, 1), int(s * 0.7), int(s * 0.75))
    c.text(x + int(s * 0.2), y + int(s * 0.3), 'M', NAVY) if s >= 20 else None


def coin(c, x, y, s, colour=YELLOW):
    c.disc(x + s / 2, y + s / 2, s * 0.48, OLIVE)
    c.disc(x + s / 2, y + s / 2, s * 0.38, colour)
    cx = x + s // 2
    c.line(cx, y + int(s * 0.2), cx, y + int(s * 0.8), OLIVE)
    c.line(cx - int(s * 0.15), y + int(s * 0.35), cx + int(s * 0.15), y + int(s * 0.35), OLIVE)
    c.line(cx - int(s * 0.15), y + int(s * 0.65), cx + int(s * 0.15), y + int(s * 0.65), OLIVE)


def bill(c, x, y, s):
    h = int(s * 0.6)
    top = y + (s - h) // 2
    c.fill(x, top, s, h, LIME)
    c.frame(x, top, s, h, GREEN)
    c.disc(x + s / 2, top + h / 2, h * 0.3, GREEN)


def printer(c, x, y, s):
    sheet(c, x + int(s * 0.25), y, int(s * 0.5), int(s * 0.45))
    c.fill(x, y + int(s * 0.4), s, int(s * 0.4), GREY)
    c.frame(x, y + int(s * 0.4), s, int(s * 0.4), BLACK)
    c.fill(x + int(s * 0.2), y + int(s * 0.75), int(s * 0.6), int(s * 0.25), WHITE)
    c.frame(x + int(s * 0.2), y + int(s * 0.75), int(s * 0.6), int(s * 0.25), BLACK)
    c.set(x + s - 3, y + int(s * 0.5), LIME)


def bolt(c, x, y, s):
    c.polygon([(x + s * 0.55, y), (x + s * 0.15, y + s * 0.58), (x + s * 0.45, y + s * 0.58), (x + s * 0.3, y + s),
               (x + s * 0.85, y + s * 0.4), (x + s * 0.55, y + s * 0.4), (x + s * 0.75, y)], YELLOW)
    c.line(int(x + s * 0.55), y, int(x + s * 0.15), int(y + s * 0.58), OLIVE)


def windows(c, x, y, s):
    w = int(s * 0.7)
    for i, title in ((0, GREY), (1, NAVY)):
        off = i * int(s * 0.3)
        c.fill(x + off, y + off, w, w, WHITE)
        c.frame(x + off, y + off, w, w, BLACK)
        c.fill(x + off + 1, y + off + 1, w - 2, max(s // 6, 2), title)


def card(c, x, y, s):
    h = int(s * 0.65)
    top = y + (s - h) // 2
    c.fill(x, top, s, h, WHITE)
    c.frame(x, top, s, h, BLACK)
    c.fill(x + 1, top + max(h // 5, 1), s - 2, max(h // 4, 2), BLACK)
    c.fill(x + 2, top + h - max(h // 4, 2) - 1, s // 2, 1, BLUE)


def gear(c, x, y, s):
    cx, cy = x + s / 2, y + s / 2
    for dx, dy in ((0, -1), (0, 1), (-1, 0), (1, 0), (-0.7, -0.7), (0.7, 0.7), (-0.7, 0.7), (0.7, -0.7)):
        c.disc(cx + dx * s * 0.36, cy + dy * s * 0.36, max(s * 0.1, 1), GREY)
    c.disc(cx, cy, s * 0.36, GREY)
    c.ring(cx, cy, s * 0.36, BLACK)
    c.disc(cx, cy, s * 0.13, SILVER)


def building(c, x, y, s):
    c.fill(x + int(s * 0.1), y + int(s * 0.25), int(s * 0.8), int(s * 0.75), WHITE)
    c.frame(x + int(s * 0.1), y + int(s * 0.25), int(s * 0.8), int(s * 0.75), BLACK)
    c.fill(x + s // 2 - 1, y + int(s * 0.4), 3, int(s * 0.35), RED)
    c.fill(x + s // 2 - int(s * 0.17), y + int(s * 0.52), int(s * 0.34) + 1, 3, RED)
    c.fill(x + int(s * 0.05), y + int(s * 0.18), int(s * 0.9), 2, MAROON)


def book(c, x, y, s, colour=PURPLE):
    c.fill(x + int(s * 0.15), y, int(s * 0.7), s, colour)
    c.frame(x + int(s * 0.15), y, int(s * 0.7), s, BLACK)
    c.fill(x + int(s * 0.3), y + int(s * 0.2), int(s * 0.4), int(s * 0.2), WHITE)


def pill(c, x, y, s):
    c.disc(x + s * 0.35, y + s * 0.35, s * 0.25, RED)
    c.disc(x + s * 0.65, y + s * 0.65, s * 0.25, WHITE)
    c.line(int(x + s * 0.2), int(y + s * 0.8), int(x + s * 0.8), int(y + s * 0.2), BLACK)


def screen(c, x, y, s):
    c.fill(x, y + 1, s, int(s * 0.7), BLACK)
    c.fill(x + 2, y + 3, s - 4, int(s * 0.7) - 4, AQUA)
    c.fill(x + int(s * 0.35), y + int(s * 0.75), int(s * 0.3), int(s * 0.25), GREY)


def heart(c, x, y, s):
    c.disc(x + s * 0.3, y + s * 0.35, s * 0.22, RED)
    c.disc(x + s * 0.7, y + s * 0.35, s * 0.22, RED)
    c.polygon([(x + s * 0.1, y + s * 0.45), (x + s * 0.5, y + s * 0.95), (x + s * 0.9, y + s * 0.45)], RED)


def phone(c, x, y, s):
    c.fill(x + int(s * 0.1), y + int(s * 0.45), int(s * 0.8), int(s * 0.5), BLACK)
    c.fill(x, y + int(s * 0.2), s, int(s * 0.2), BLACK)
    c.fill(x + int(s * 0.35), y + int(s * 0.55), int(s * 0.3), int(s * 0.3), WHITE)


def key(c, x, y, s):
    c.ring(x + s * 0.3, y + s * 0.3, s * 0.25, OLIVE, 2)
    c.line(int(x + s * 0.45), int(y + s * 0.45), x + s - 2, y + s - 2, OLIVE, 2)
    c.line(int(x + s * 0.75), int(y + s * 0.75), int(x + s * 0.9), int(y + s * 0.6), OLIVE, 2)


def address(c, x, y, s):
    envelope(c, x, y, s)
    c.fill(x + s // 2, y + int(s * 0.55), int(s * 0.4), 1, BLUE)
    c.fill(x + s // 2, y + int(s * 0.65), int(s * 0.3), 1, BLUE)


def umbrella(c, x, y, s):
    c.polygon([(x, y + s * 0.5), (x + s * 0.5, y), (x + s, y + s * 0.5)], BLUE)
    c.line(x + s // 2, y + s // 2, x + s // 2, y + s - 2, BLACK)
    c.line(x + s // 2, y + s - 2, x + int(s * 0.35), y + s - 2, BLACK)


def schedule_view(cells):
    """A calendar with the days of the view (column, row) marked."""
    def draw(c, x, y, s):
        calendar(c, x, y, s)
        step = max((s - 2) // 4, 2)
        top = y + 2 + max(s // 4, 2)
        for col, row in cells:
            c.fill(x + 1 + col * step, top + row * step, step - 1, step - 1, BLUE)
    return draw


def letters(text, colour):
    def draw(c, x, y, s):
        c.text(x + max((s - 6 * len(text)) // 2, 0), y + max((s - 7) // 2, 0), text, colour)
    return draw


# Marks of the list states, drawn in the lower right corner.

def mark_box(c, w, h, size=10):
    x, y = w - size - 1, h - size - 1
    return x, y, size


def tick(c, w, h):
    x, y, s = mark_box(c, w, h)
    c.line(x, y + s // 2, x + s // 3, y + s - 1, GREEN, 2)
    c.line(x + s // 3, y + s - 1, x + s - 1, y, GREEN, 2)


def ellipsis(c, w, h):
    x, y, s = mark_box(c, w, h)
    for i in range(3):
        c.fill(x + i * 4, y + s - 3, 2, 2, RED)


def bang(c, w, h):
    x, y, s = mark_box(c, w, h, 11)
    c.polygon([(x + s / 2, y - 1), (x - 0.5, y + s), (x + s + 0.5, y + s)], RED)
    c.fill(x + s // 2, y + 3, 1, 4, WHITE)
    c.fill(x + s // 2, y + 8, 1, 1, WHITE)


def cross(c, w, h):
    x, y, s = mark_box(c, w, h)
    fw.cross(c, x, y, s - 2)


def stack(c, w, h):
    x, y, s = mark_box(c, w, h)
    for i in range(3):
        c.fill(x, y + i * 3 + 1, s, 2, NAVY)


def pencil(c, w, h):
    x, y, s = mark_box(c, w, h)
    c.line(x + 1, y + s - 2, x + s - 2, y + 1, OLIVE, 3)
    c.set(x, y + s - 1, BLACK)


def balance(c, w, h):
    x, y, s = mark_box(c, w, h)
    c.fill(x, y + 2, s, 2, TEAL)
    c.fill(x, y + 6, s, 2, TEAL)


def archive(c, w, h):
    x, y, s = mark_box(c, w, h)
    c.fill(x, y + 2, s, s - 2, OLIVE)
    c.frame(x, y + 2, s, s - 2, BLACK)
    c.fill(x + 3, y + 5, s - 6, 2, BLACK)


def question(c, w, h):
    x, y, s = mark_box(c, w, h)
    c.fill(x + 1, y, s - 1, s, WHITE)
    c.frame(x + 1, y, s - 1, s, BLUE)
    c.text(x + 3, y + 1, '?', BLUE)


def hourglass(c, w, h):
    x, y, s = mark_box(c, w, h)
    c.polygon([(x + 1, y), (x + s - 1, y), (x + s / 2, y + s / 2)], NAVY)
    c.polygon([(x + s / 2, y + s / 2), (x + 1, y + s), (x + s - 1, y + s)], NAVY)


def star(c, w, h):
    x, y, s = mark_box(c, w, h)
    c.polygon([(x + s / 2, y), (x + s * 0.65, y + s * 0.4), (x + s, y + s * 0.4), (x + s * 0.7, y + s * 0.62),
               (x + s * 0.82, y + s), (x + s / 2, y + s * 0.75), (x + s * 0.18, y + s), (x + s * 0.3, y + s * 0.62),
               (x, y + s * 0.4), (x + s * 0.35, y + s * 0.4)], RED)


def printed(c, w, h):
    x, y, s = mark_box(c, w, h)
    c.fill(x, y + 3, s, s - 4, GREY)
    c.frame(x, y + 3, s, s - 4, BLACK)
    c.fill(x + 2, y, s - 4, 4, WHITE)
    c.frame(x + 2, y, s - 4, 4, BLACK)


def sent(c, w, h):
    x, y, s = mark_box(c, w, h)
    c.polygon([(x, y + s / 2 - 2), (x + s * 0.6, y + s / 2 - 2), (x + s * 0.6, y), (x + s, y + s / 2),
               (x + s * 0.6, y + s), (x + s * 0.6, y + s / 2 + 2), (x, y + s / 2 + 2)], GREEN)


def closed(c, w, h):
    x, y, s = mark_box(c, w, h)
    c.fill(x, y, s, s, WHITE)
    c.frame(x, y, s, s, BLACK)
    c.fill(x + 2, y + 2, s - 4, s - 4, RED)


def opened(c, w, h):
    x, y, s = mark_box(c, w, h)
    c.fill(x, y, s, s, WHITE)
    c.frame(x, y, s, s, BLACK)


def side(subject, mark=None, w=24, h=24):
    c = Canvas(w, h)
    inset = 1
    subject(c, inset, inset, min(w, h) - 2 * inset)
    if mark:
        mark(c, w, h)
    return c


def tool(subject, w=14, h=14):
    c = Canvas(w, h)
    subject(c, 0, 0, min(w, h))
    return c


def add_face():
    c = Canvas(9, 14)
    fw.plus(c, 4, 7, 3, GREEN, 2)
    return c


def ranged_list(subject):
    return lambda c, x, y, s: subject(c, x, y, int(s * 0.8))


def bitmaps():
    lab = lambda mark: side(ranged_list(flask), mark, 24, 20)
    report = lambda mark: side(ranged_list(lambda c, x, y, s: (sheet(c, x + 2, y, s - 4, s), flask(c, x + s // 2,
                                                                                              y + s // 2, s // 2))),
                               mark, 24, 20)
    claims = ranged_list(claim)
    return {
        2: ('tpatients.bmp', tool(people)),
        3: ('tclaims.bmp', tool(claim)),
        4: ('tlab.bmp', tool(flask)),
        6: ('tencounter.bmp', tool(clipboard)),
        7: ('tschedule.bmp', tool(calendar)),
        8: ('tmail.bmp', tool(envelope)),
        9: ('tmoh.bmp', tool(batch)),
        10: ('tpayments.bmp', tool(coin)),
        11: ('tmerge.bmp', tool(lambda c, x, y, s: (envelope(c, x, y, s), person(c, x + s // 2, y + s // 2, s // 2)))),
        12: ('tprint.bmp', tool(printer)),
        13: ('tcloseall.bmp', tool(lambda c, x, y, s: (windows(c, x, y, s), fw.cross(c, x + 5, y + 5, 6)))),
        14: ('tnext.bmp', tool(lambda c, x, y, s: (windows(c, x, y, s), fw.triangle_right(c, x + 6, y + 6, 7, RED)))),
        15: ('tcard.bmp', tool(card)),
        17: ('ttransmit.bmp', tool(bolt)),
        18: ('tsetup.bmp', tool(gear)),
        19: ('tadd.bmp', add_face()),
        31: ('spatall.bmp', side(ranged_list(people), tick)),
        32: ('spatinvalid.bmp', side(ranged_list(person), cross)),
        33: ('spatobec.bmp', side(ranged_list(person), hourglass)),
        34: ('spatversion.bmp', side(ranged_list(card), bang)),
        35: ('spatincomplete.bmp', side(ranged_list(person), question)),
        41: ('sclmcomplete.bmp', side(claims, tick)),
        42: ('sclmincomplete.bmp', side(claims, ellipsis)),
        43: ('sclmerror.bmp', side(claims, bang)),
        44: ('sclmrejected.bmp', side(claims, cross)),
        45: ('sclmbatched.bmp', side(claims, stack)),
        46: ('sclmcorrected.bmp', side(claims, pencil)),
        47: ('sclmreconciled.bmp', side(claims, balance)),
        48: ('sclmarchived.bmp', side(claims, archive)),
        51: ('sptinfo.bmp', side(person)),
        53: ('sptinsurer.bmp', side(umbrella)),
        54: ('sptservices.bmp', side(claim)),
        55: ('sptlab.bmp', side(flask)),
        58: ('sptencounter.bmp', side(clipboard)),
        59: ('sptschedule.bmp', side(calendar)),
        60: ('sptstatement.bmp', side(bill)),
        61: ('ssecurity.bmp', side(key)),
        62: ('scardsetup.bmp', side(card)),
        63: ('scommsetup.bmp', side(phone)),
        64: ('srefresh.bmp', side(lambda c, x, y, s: (c.ring(x + s / 2, y + s / 2, s * 0.4, GREEN, 2),
                                                       fw.arrow_down(c, x + int(s * 0.9), y + s // 3, 3, GREEN)))),
        65: ('sdoctors.bmp', side(lambda c, x, y, s: person(c, x, y, s, WHITE))),
        66: ('sreferring.bmp', side(lambda c, x, y, s: (person(c, x, y, s, WHITE), sent(c, s + 2, s + 2)))),
        67: ('shospitals.bmp', side(building)),
        68: ('sdiagcodes.bmp', side(book)),
        69: ('sfeecodes.bmp', side(lambda c, x, y, s: (book(c, x, y, s, GREEN), coin(c, x + s // 2, y + s // 2,
                                                                                         s // 2)))),
        70: ('slabcodes.bmp', side(lambda c, x, y, s: (book(c, x, y, s, TEAL), flask(c, x + s // 2, y + s // 2,
                                                                                        s // 2)))),
        72: ('spatcodes.bmp', side(lambda c, x, y, s: (book(c, x, y, s, BLUE), person(c, x + s // 2, y + s // 2,
                                                                                         s // 2)))),
        73: ('saddresses.bmp', side(address)),
        74: ('sinsurers.bmp', side(lambda c, x, y, s: (book(c, x, y, s, MAROON), umbrella(c, x + s // 2,
                                                                                           y + s // 2, s // 2)))),
        75: ('sreports.bmp', side(printer)),
        76: ('slocksmith.bmp', side(lambda c, x, y, s: (sheet(c, x, y, s - 6, s), key(c, x + s // 3, y + s // 3,
                                                                                      s * 2 // 3)))),
        80: ('slrqcomplete.bmp', lab(tick)),
        81: ('slrqincomplete.bmp', lab(ellipsis)),
        82: ('slrqprinted.bmp', lab(printed)),
        83: ('slrqsent.bmp', lab(sent)),
        84: ('slrqreported.bmp', lab(balance)),
        85: ('slrqarchived.bmp', lab(archive)),
        86: ('slrpunread.bmp', report(closed)),
        87: ('slrpunprinted.bmp', report(printed)),
        88: ('slrpall.bmp', report(stack)),
        89: ('slrpstat.bmp', report(star)),
        90: ('slrpnormal.bmp', report(tick)),
        91: ('slrpabnormal.bmp', report(bang)),
        92: ('slrparchived.bmp', report(archive)),
        111: ('sencomplete.bmp', side(ranged_list(clipboard), tick)),
        112: ('sencarchived.bmp', side(ranged_list(clipboard), archive)),
        121: ('smohbatches.bmp', side(ranged_list(batch), stack)),
        122: ('smohbydate.bmp', side(ranged_list(coin), lambda c, w, h: calendar(c, w - 11, h - 11, 10))),
        123: ('smohbytype.bmp', side(ranged_list(coin), lambda c, w, h: book(c, w - 11, h - 11, 10))),
        124: ('srastransmit.bmp', side(ranged_list(bolt), lambda c, w, h: phone(c, w - 11, h - 11, 10))),
        131: ('smailread.bmp', side(ranged_list(envelope), opened)),
        132: ('smailunread.bmp', side(ranged_list(lambda c, x, y, s: envelope(c, x, y, s, YELLOW)), closed)),
        133: ('smailcompose.bmp', side(ranged_list(envelope), pencil)),
        134: ('smailsent.bmp', side(ranged_list(envelope), sent)),
        135: ('smailarchived.bmp', side(ranged_list(envelope), archive)),
        141: ('sschmonth.bmp', side(schedule_view([(col, row) for col in range(4) for row in range(3)]))),
        142: ('sschdaysum.bmp', side(schedule_view([(1, 1)]))),
        143: ('sschdaydet.bmp', side(lambda c, x, y, s: (sheet(c, x + 2, y, s - 4, s, BLUE),
                                                         c.fill(x + 3, y + 1, s - 6, 3, RED)))),
        144: ('sschweek.bmp', side(schedule_view([(col, 1) for col in range(4)]))),
        145: ('sschmulti.bmp', side(ranged_list(calendar), lambda c, w, h: people(c, w - 12, h - 12, 11))),
        151: ('sreportquery.bmp', side(printer)),
        161: ('smohprocess.bmp', side(batch, lambda c, w, h: sent(c, w, h))),
        171: ('smailrecord.bmp', side(envelope)),
        181: ('scashreceipt.bmp', side(coin)),
        191: ('spayments.bmp', side(bill)),
        201: ('spreview.bmp', side(screen)),
        211: ('sdefaults.bmp', side(lambda c, x, y, s: (sheet(c, x + 3, y, s - 6, s), c.text(x + 9, y + 8, 'D', NAVY)))),
        231: ('shealthcare.bmp', side(heart)),
    }


def main():
    rc = ['// Bitmaps of the tool bar and the side-bar panels by resource id; drawn by',
          '// bitmaps/make_bitmaps.py.']
    for rid, (name, canvas) in sorted(bitmaps().items()):
        canvas.save(os.path.join(HERE, name))
        rc.append('%d BITMAP "app/shell/bitmaps/%s"' % (rid, name))
    with open(os.path.join(HERE, '..', 'BarBitmaps.rc'), 'w') as f:
        f.write('\n'.join(rc) + '\n')


if __name__ == '__main__':
    main()
