#!/usr/bin/env python3
"""Draws the program's cursors, icons, the about-box logo and the tool button bitmaps and writes
them as .cur, .ico and .bmp files into resources/cursors, resources/icons and resources/bitmaps
(the buttons into resources/bitmaps/buttons).

Run it again after changing a picture here; the generated files are committed beside it, so the
build needs no Python. Cursors are 32 x 32 monochrome: every shape is drawn in black and gets a
white outline one pixel wide, so it stays visible on any background."""

import math
import os
import struct

HERE = os.path.dirname(os.path.abspath(__file__))
TOP = os.path.dirname(HERE)

# A 3 x 5 pixel font for the few letters the cursors carry.
GLYPHS = {
    "x": ["X.X", "X.X", ".X.", "X.X", "X.X"],
    "y": ["X.X", "X.X", ".X.", ".X.", ".X."],
    "z": ["XXX", "..X", ".X.", "X..", "XXX"],
    "a": [".X.", "X.X", "XXX", "X.X", "X.X"],
    "1": [".X.", "XX.", ".X.", ".X.", "XXX"],
    "2": ["XX.", "..X", ".X.", "X..", "XXX"],
    "T": ["XXX", ".X.", ".X.", ".X.", ".X."],
    "G": [".XX", "X..", "X.X", "X.X", ".XX"],
    "M": ["X.X", "XXX", "XXX", "X.X", "X.X"],
}


class Mono:
    """A 32 x 32 cursor picture: None transparent, 0 black, 1 white."""

    def __init__(self, hot=(15, 15)):
        self.px = [[None] * 32 for _ in range(32)]
        self.hot = hot

    def dot(self, x, y, v=0):
        if 0 <= x < 32 and 0 <= y < 32:
            self.px[y][x] = v

    def line(self, x0, y0, x1, y1, v=0):
        dx, dy = abs(x1 - x0), -abs(y1 - y0)
        sx, sy = (1 if x0 < x1 else -1), (1 if y0 < y1 else -1)
        err = dx + dy
        while True:
            self.dot(x0, y0, v)
            if x0 == x1 and y0 == y1:
                break
            e2 = 2 * err
            if e2 >= dy:
                err += dy
                x0 += sx
            if e2 <= dx:
                err += dx
                y0 += sy

    def rect(self, x0, y0, x1, y1, v=0, dashed=False):
        for i, (a, b, c, d) in enumerate(((x0, y0, x1, y0), (x1, y0, x1, y1), (x1, y1, x0, y1), (x0, y1, x0, y0))):
            if not dashed:
                self.line(a, b, c, d, v)
                continue
            n = max(abs(c - a), abs(d - b))
            for k in range(n + 1):
                if (k // 2) % 2 == 0:
                    self.dot(a + (c - a) * k // max(n, 1), b + (d - b) * k // max(n, 1), v)

    def fill(self, x0, y0, x1, y1, v=0):
        for y in range(y0, y1 + 1):
            for x in range(x0, x1 + 1):
                self.dot(x, y, v)

    def arc(self, cx, cy, r, a0, a1, v=0):
        steps = int(abs(a1 - a0) * r / 20) + 8
        pts = []
        for k in range(steps + 1):
            a = math.radians(a0 + (a1 - a0) * k / steps)
            pts.append((round(cx + r * math.cos(a)), round(cy - r * math.sin(a))))
        for (xa, ya), (xb, yb) in zip(pts, pts[1:]):
            self.line(xa, ya, xb, yb, v)
        return pts

    def polygon(self, pts, v=0):
        for a, b in zip(pts, pts[1:] + pts[:1]):
            self.line(a[0], a[1], b[0], b[1], v)

    def text(self, x, y, s, v=0):
        for ch in s:
            for row, bits in enumerate(GLYPHS[ch]):
                for col, b in enumerate(bits):
                    if b == "X":
                        self.dot(x + col, y + row, v)
            x += 4

    def head(self, x, y, angle, size=4, v=0):
        """A filled arrow head with its tip at (x, y) pointing along angle (degrees, y up)."""
        for s in range(size + 1):
            for side in (-1, 1):
                a = math.radians(angle + 180 + side * 35)
                self.line(x, y, round(x + s * math.cos(a)), round(y - s * math.sin(a)), v)

    def outline(self):
        black = [(x, y) for y in range(32) for x in range(32) if self.px[y][x] == 0]
        for x, y in black:
            for dx in (-1, 0, 1):
                for dy in (-1, 0, 1):
                    nx, ny = x + dx, y + dy
                    if 0 <= nx < 32 and 0 <= ny < 32 and self.px[ny][nx] is None:
                        self.px[ny][nx] = 1
        return self


def cur_bytes(pic):
    """A CUR file: one 32 x 32 1-bit image; XOR bits carry the colour, AND bits the transparency."""
    xor_rows, and_rows = [], []
    for y in reversed(range(32)):  # bottom-up rows
        xr = ar = 0
        for x in range(32):
            v = pic.px[y][x]
            bit = 1 << (31 - x)
            if v is None:
                ar |= bit
            elif v == 1:
                xr |= bit
        xor_rows.append(struct.pack(">I", xr))
        and_rows.append(struct.pack(">I", ar))
    header = struct.pack("<IiiHHIIiiII", 40, 32, 64, 1, 1, 0, 256, 0, 0, 2, 0)
    palette = struct.pack("<II", 0x000000, 0xFFFFFF)
    image = header + palette + b"".join(xor_rows) + b"".join(and_rows)
    entry = struct.pack("<BBBBHHII", 32, 32, 2, 0, pic.hot[0], pic.hot[1], len(image), 6 + 16)
    return struct.pack("<HHH", 0, 2, 1) + entry + image


# ---- the cursors -------------------------------------------------------------------------------

def arrow(pic, x=0, y=0):
    """The pointer arrow with its tip at (x, y)."""
    shape = [
        "X", "XX", "XXX", "XXXX", "XXXXX", "XXXXXX", "XXXXXXX", "XXXXXXXX", "XXXXXXXXX",
        "XXXXXXXXXX", "XXXXXX", "XXX.XXX", "XX..XXX", "X....XXX", ".....XXX", "......XX",
    ]
    for row, bits in enumerate(shape):
        for col, b in enumerate(bits):
            if b == "X":
                pic.dot(x + col, y + row)


def cross(pic, cx=15, cy=15, r=7, gap=2):
    pic.line(cx - r, cy, cx - gap, cy)
    pic.line(cx + gap, cy, cx + r, cy)
    pic.line(cx, cy - r, cx, cy - gap)
    pic.line(cx, cy + gap, cx, cy + r)


def magnifier(pic, box=False):
    pic.arc(11, 11, 8, 0, 360)
    pic.arc(11, 11, 7, 0, 360)
    for k in range(3):
        pic.line(17 + k, 18, 26 + k, 27)
        pic.line(18, 17 + k, 27, 26 + k)
    if box:
        pic.rect(7, 7, 15, 15, dashed=True)
    else:
        pic.line(8, 11, 14, 11)
        pic.line(11, 8, 11, 14)


def hexagon(pic, cx, cy, r):
    pts = [(round(cx + r * math.cos(math.radians(90 + 60 * k))), round(cy - r * math.sin(math.radians(90 + 60 * k))))
           for k in range(6)]
    pic.polygon(pts)


def rotation(pic, letters):
    pts = pic.arc(15, 15, 10, 30, 320)
    (x1, y1), (x0, y0) = pts[-1], pts[-2]
    pic.head(x1, y1, math.degrees(math.atan2(-(y1 - y0), x1 - x0)), 5)
    pic.dot(15, 15)
    pic.text(15 - 2 * len(letters), 13, letters)


def four_way(pic):
    pic.line(3, 15, 27, 15)
    pic.line(15, 3, 15, 27)
    for x, y, a in ((3, 15, 180), (27, 15, 0), (15, 3, 90), (15, 27, 270)):
        pic.head(x, y, a, 4)


def cursors():
    pics = {}

    p = Mono(hot=(1, 1)); arrow(p, 1, 1); pics["StandardCursor"] = p

    p = Mono(hot=(15, 15))
    p.fill(7, 2, 23, 3); p.fill(7, 28, 23, 29)
    p.line(8, 4, 15, 15); p.line(22, 4, 15, 15); p.line(8, 27, 15, 16); p.line(22, 27, 15, 16)
    p.fill(11, 7, 19, 7); p.fill(13, 9, 17, 9); p.fill(14, 24, 16, 24); p.fill(12, 26, 18, 26)
    pics["WaitCursor"] = p

    p = Mono(hot=(11, 11)); magnifier(p, box=True); pics["LupenBoxCursor"] = p
    p = Mono(hot=(11, 11)); magnifier(p); pics["LupenCursor"] = p

    p = Mono(hot=(15, 15)); cross(p, r=9)
    for gx in (5, 25):
        for gy in (5, 25):
            p.fill(gx - 1, gy - 1, gx + 1, gy + 1)
    pics["PosGridCursor"] = p

    p = Mono(hot=(15, 15)); cross(p, r=6)
    pts = p.arc(15, 15, 11, 100, 170)
    p.head(pts[-1][0], pts[-1][1], 260, 4)
    for gx, gy in ((26, 6), (26, 26), (6, 26)):
        p.fill(gx - 1, gy - 1, gx + 1, gy + 1)
    pics["DirGridCursor"] = p

    p = Mono(hot=(1, 1)); arrow(p, 1, 1); p.rect(18, 18, 27, 27); pics["AktivObjCursor"] = p
    p = Mono(hot=(1, 1)); arrow(p, 1, 1); p.rect(16, 16, 24, 24); p.rect(20, 20, 28, 28); pics["AktivGrpCursor"] = p
    p = Mono(hot=(15, 15)); cross(p, r=6); p.rect(18, 18, 29, 29, dashed=True); pics["AktivBoxCursor"] = p
    p = Mono(hot=(1, 1)); arrow(p, 1, 1); hexagon(p, 23, 23, 7); pics["AktivMolCursor"] = p

    p = Mono(hot=(15, 15))
    for k in (-1, 0, 1):
        p.line(6 + k, 6, 24 + k, 24); p.line(24 + k, 6, 6 + k, 24)
    pics["DeleteCursor"] = p

    p = Mono(hot=(15, 15)); four_way(p); pics["Move2DxyCursor"] = p

    for name, letters in (("Rot3DxyCursor", "xy"), ("Rot3DxCursor", "x"), ("Rot3DyCursor", "y"),
                          ("Rot3DzCursor", "z"), ("Rot3DaCursor", "a")):
        p = Mono(hot=(15, 15)); rotation(p, letters); pics[name] = p

    p = Mono(hot=(15, 15))
    p.polygon([(2, 22), (10, 10), (29, 10), (21, 22)]); cross(p, r=5, gap=1)
    p.line(15, 3, 15, 8); p.head(15, 3, 90, 3)
    pics["PlaneCursor"] = p

    for name, digit in (("Match1Cursor", "1"), ("Match2Cursor", "2")):
        p = Mono(hot=(15, 15)); cross(p, r=9); p.arc(15, 15, 4, 0, 360); p.text(22, 21, digit); pics[name] = p

    p = Mono(hot=(1, 1)); arrow(p, 1, 1); p.text(19, 19, "T"); hexagon(p, 25, 25, 5); pics["TempleSelCursor"] = p
    p = Mono(hot=(15, 15)); cross(p, r=9); p.text(21, 20, "T"); hexagon(p, 8, 23, 5); pics["TempleSetCursor"] = p

    p = Mono(hot=(15, 15))
    p.line(4, 25, 25, 4); p.line(5, 25, 26, 4)
    p.head(4, 25, 225, 5); p.head(26, 4, 45, 5)
    p.fill(3, 24, 5, 26); p.fill(25, 3, 27, 5)
    pics["BondEditCursor"] = p

    p = Mono(hot=(15, 15))
    p.line(4, 15, 26, 15); p.line(4, 16, 26, 16); p.head(4, 15, 180, 4); p.head(26, 15, 0, 4)
    p.line(15, 4, 15, 10); p.line(15, 21, 15, 27); p.head(15, 4, 90, 3); p.head(15, 27, 270, 3)
    pics["BondHVCursor"] = p

    return {name: pic.outline() for name, pic in pics.items()}


# ---- icons and the logo (colour) ---------------------------------------------------------------

class Colour:
    def __init__(self, w, h, background=None):
        self.w, self.h = w, h
        self.px = [[background] * w for _ in range(h)]

    def dot(self, x, y, c, width=1):
        r = width // 2
        for yy in range(y - r, y - r + width):
            for xx in range(x - r, x - r + width):
                if 0 <= xx < self.w and 0 <= yy < self.h:
                    self.px[yy][xx] = c

    def line(self, x0, y0, x1, y1, c, width=1):
        n = max(abs(x1 - x0), abs(y1 - y0), 1)
        for k in range(n + 1):
            self.dot(round(x0 + (x1 - x0) * k / n), round(y0 + (y1 - y0) * k / n), c, width)

    def disc(self, cx, cy, r, c):
        for y in range(self.h):
            for x in range(self.w):
                if (x - cx) ** 2 + (y - cy) ** 2 <= r * r:
                    self.px[y][x] = c

    def ring(self, cx, cy, r, c, width=1):
        for k in range(int(2 * math.pi * r * 2) + 8):
            a = 2 * math.pi * k / (int(2 * math.pi * r * 2) + 8)
            self.dot(round(cx + r * math.cos(a)), round(cy + r * math.sin(a)), c, width)

    def hexagon(self, cx, cy, r, c, width=1, inner=False):
        pts = [(cx + r * math.cos(math.radians(90 + 60 * k)), cy - r * math.sin(math.radians(90 + 60 * k))) for k in range(6)]
        for a, b in zip(pts, pts[1:] + pts[:1]):
            self.line(round(a[0]), round(a[1]), round(b[0]), round(b[1]), c, width)
        if inner:
            self.ring(cx, cy, r * 0.55, c, max(1, width - 1))
        return pts

    def rows_bgr(self, background):
        out = []
        for y in reversed(range(self.h)):
            row = b"".join(bytes((c or background)[::-1]) for c in self.px[y])
            row += b"\0" * ((4 - len(row) % 4) % 4)
            out.append(row)
        return b"".join(out)


def bmp_bytes(pic, background=(255, 255, 255)):
    pixels = pic.rows_bgr(background)
    info = struct.pack("<IiiHHIIiiII", 40, pic.w, pic.h, 1, 24, 0, len(pixels), 3780, 3780, 0, 0)
    head = struct.pack("<2sIHHI", b"BM", 14 + len(info) + len(pixels), 0, 0, 14 + len(info))
    return head + info + pixels


def ico_bytes(pic):
    """An ICO with one 32 x 32 24-bit image; transparent where the picture has no colour."""
    pixels = pic.rows_bgr((0, 0, 0))
    mask = b""
    for y in reversed(range(pic.h)):
        bits = 0
        for x in range(pic.w):
            if pic.px[y][x] is None:
                bits |= 1 << (31 - x)
        mask += struct.pack(">I", bits)
    info = struct.pack("<IiiHHIIiiII", 40, pic.w, pic.h * 2, 1, 24, 0, len(pixels) + len(mask), 0, 0, 0, 0)
    image = info + pixels + mask
    entry = struct.pack("<BBBBHHII", 32, 32, 0, 0, 1, 24, len(image), 6 + 16)
    return struct.pack("<HHH", 0, 1, 1) + entry + image


NAVY, TEAL, RED, BLACK, WHITE, GOLD = (20, 40, 120), (0, 128, 128), (200, 30, 30), (0, 0, 0), (255, 255, 255), (230, 170, 0)


def program_icon():
    p = Colour(32, 32)
    p.disc(16, 16, 15, WHITE)
    p.hexagon(16, 16, 11, NAVY, 2, inner=True)
    p.line(16, 5, 16, 0, NAVY, 2)
    p.disc(26, 26, 4, RED)
    return p


def about_icon_flask():
    p = Colour(32, 32)
    for y in range(14, 29):
        half = 4 + (y - 14) * 9 // 15
        for x in range(16 - half, 16 + half + 1):
            p.px[y][x] = TEAL if y > 20 else WHITE
    p.line(12, 3, 12, 14, BLACK); p.line(20, 3, 20, 14, BLACK)
    p.line(12, 14, 3, 29, BLACK); p.line(20, 14, 29, 29, BLACK); p.line(3, 29, 29, 29, BLACK)
    p.line(10, 3, 22, 3, BLACK)
    return p


def about_icon_molecule():
    p = Colour(32, 32)
    atoms = [(8, 8, RED), (24, 10, NAVY), (14, 24, GOLD), (27, 26, TEAL)]
    for a, b in ((0, 1), (0, 2), (1, 2), (2, 3), (1, 3)):
        p.line(atoms[a][0], atoms[a][1], atoms[b][0], atoms[b][1], BLACK, 2)
    for x, y, c in atoms:
        p.disc(x, y, 4, c)
    return p


def logo():
    """The about box's picture: two fused rings with a side chain on white, 96 x 64."""
    p = Colour(96, 64, WHITE)
    a = p.hexagon(30, 32, 16, NAVY, 3, inner=True)
    p.hexagon(30 + 16 * math.sqrt(3), 32, 16, NAVY, 3)
    end = (30 + 16 * math.sqrt(3) + 16 * math.cos(math.radians(30)), 32 - 8)
    p.line(round(end[0]), round(end[1]), 92, 10, RED, 3)
    p.disc(92, 10, 3, RED)
    p.line(round(a[2][0]), round(a[2][1]), 3, 56, TEAL, 3)
    return p


# ---- tool buttons ------------------------------------------------------------------------------
# Every button bitmap carries its colours in its last pixel row, which the program never shows:
# x 0/1 frame released/pressed, 2/3 highlight, 4/5 shadow, 6/7 face of a text button, 8 text, and
# from x 10 pairs (from, to) recoloured while the button is pressed, ended by a pair of equal
# colours. One size per family: bonds, arrow styles and compass types 24 x 20, shortcuts 22 x 20,
# graphic tools 38 x 24 (plus the legend row each).

FACE, FACE_DOWN, SHADOW, INK, MARK = (192, 192, 192), (224, 224, 224), (128, 128, 128), (0, 0, 0), (0, 0, 160)
LEGEND = [INK, INK, WHITE, SHADOW, SHADOW, WHITE, FACE, FACE_DOWN, INK, FACE,
          FACE, FACE_DOWN, MARK, RED, FACE, FACE]

# A 3 x 5 pixel font for the letters some buttons carry.
BUTTON_GLYPHS = dict(GLYPHS)
BUTTON_GLYPHS.update({
    "A": [".X.", "X.X", "XXX", "X.X", "X.X"], "C": [".XX", "X..", "X..", "X..", ".XX"],
    "D": ["XX.", "X.X", "X.X", "X.X", "XX."], "E": ["XXX", "X..", "XX.", "X..", "XXX"],
    "S": [".XX", "X..", ".X.", "..X", "XX."], "Q": [".X.", "X.X", "X.X", "XX.", ".XX"],
    "H": ["X.X", "X.X", "XXX", "X.X", "X.X"], "V": ["X.X", "X.X", "X.X", "X.X", ".X."],
    "L": ["X..", "X..", "X..", "X..", "XXX"], "O": [".X.", "X.X", "X.X", "X.X", ".X."],
    "R": ["XX.", "X.X", "XX.", "X.X", "X.X"], "I": ["XXX", ".X.", ".X.", ".X.", "XXX"],
    "N": ["X.X", "XXX", "XXX", "XXX", "X.X"], "P": ["XX.", "X.X", "XX.", "X..", "X.."],
    "3": ["XX.", "..X", ".X.", "..X", "XX."], "4": ["X.X", "X.X", "XXX", "..X", "..X"],
    "6": [".XX", "X..", "XX.", "X.X", ".X."], "0": [".X.", "X.X", "X.X", "X.X", ".X."],
    ":": ["...", ".X.", "...", ".X.", "..."], "+": ["...", ".X.", "XXX", ".X.", "..."],
    "-": ["...", "...", "XXX", "...", "..."], "u": ["...", "X.X", "X.X", "X.X", "XXX"],
})


class Button(Colour):
    def __init__(self, w, h):
        super().__init__(w, h + 1, FACE)
        self.ph = h

    def text(self, x, y, s, c=INK):
        for ch in s:
            for row, bits in enumerate(BUTTON_GLYPHS[ch]):
                for col, b in enumerate(bits):
                    if b == "X":
                        self.dot(x + col, y + row, c)
            x += 4

    def head(self, x, y, angle, size=4, c=INK, half=False):
        sides = (1,) if half else (-1, 1)
        for k in range(size + 1):
            for side in sides:
                a = math.radians(angle + 180 + side * 30)
                self.line(x, y, round(x + k * math.cos(a)), round(y - k * math.sin(a)), c)

    def rect(self, x0, y0, x1, y1, c=INK):
        self.line(x0, y0, x1, y0, c); self.line(x1, y0, x1, y1, c)
        self.line(x1, y1, x0, y1, c); self.line(x0, y1, x0, y0, c)

    def dashed(self, x0, y0, x1, y1, c=INK, on=2, off=2):
        n = max(abs(x1 - x0), abs(y1 - y0), 1)
        for k in range(n + 1):
            if k % (on + off) < on:
                self.dot(round(x0 + (x1 - x0) * k / n), round(y0 + (y1 - y0) * k / n), c)

    def arc(self, cx, cy, r, a0, a1, c=INK, width=1):
        steps = max(8, int(abs(a1 - a0) * r / 15))
        pts = [(round(cx + r * math.cos(math.radians(a0 + (a1 - a0) * k / steps))),
                round(cy - r * math.sin(math.radians(a0 + (a1 - a0) * k / steps)))) for k in range(steps + 1)]
        for a, b in zip(pts, pts[1:]):
            self.line(a[0], a[1], b[0], b[1], c, width)
        return pts

    def bezier(self, p0, p1, p2, p3, c=INK, width=1):
        pts = []
        for k in range(25):
            t = k / 24
            u = 1 - t
            pts.append((round(u ** 3 * p0[0] + 3 * u * u * t * p1[0] + 3 * u * t * t * p2[0] + t ** 3 * p3[0]),
                        round(u ** 3 * p0[1] + 3 * u * u * t * p1[1] + 3 * u * t * t * p2[1] + t ** 3 * p3[1])))
        for a, b in zip(pts, pts[1:]):
            self.line(a[0], a[1], b[0], b[1], c, width)
        return pts

    def finish(self):
        """Writes the colour legend into the last row."""
        for x in range(self.w):
            self.px[self.ph][x] = LEGEND[x] if x < len(LEGEND) else FACE
        return self


def angle_of(a, b):
    return math.degrees(math.atan2(-(b[1] - a[1]), b[0] - a[0]))


def bond_buttons():
    out = {}
    a, b = (4, 15), (19, 4)

    def pic(draw):
        p = Button(24, 20); draw(p); return p.finish()

    def parallel(p, d, dashed=False):
        # A line beside a-b, shifted by d pixels across it.
        ox, oy = d * 0.6, d * 0.8
        (p.dashed if dashed else p.line)(round(a[0] + ox), round(a[1] + oy), round(b[0] + ox), round(b[1] + oy), INK)

    # By bond type: single, broken, double, asymmetric double, triple, thick, wedge, hashed wedge,
    # thick hashed, zigzag, wavy, aromatic, invisible.
    def asymmetric(p):
        p.line(*a, *b, INK)
        ox, oy = 2.4 * 0.6, 2.4 * 0.8
        p.line(round(a[0] + ox + 2.5), round(a[1] + oy - 1.5), round(b[0] + ox - 2.5), round(b[1] + oy + 1.5), INK)

    def wedge(p, hashed):
        for k in range(16):
            t = k / 15
            x, y = a[0] + (b[0] - a[0]) * t, a[1] + (b[1] - a[1]) * t
            w = 0.3 + 3.2 * t
            if hashed and k % 3:
                continue
            p.line(round(x - w * 0.6), round(y - w * 0.8), round(x + w * 0.6), round(y + w * 0.8), INK)

    def thick_hashed(p):
        for k in range(0, 16, 3):
            t = k / 15
            x, y = a[0] + (b[0] - a[0]) * t, a[1] + (b[1] - a[1]) * t
            p.line(round(x - 1.8), round(y - 2.4), round(x + 1.8), round(y + 2.4), INK)

    def zigzag(p):
        pts = [(a[0] + (b[0] - a[0]) * k // 6 + (2 if k % 2 else -2), a[1] + (b[1] - a[1]) * k // 6 + (2 if k % 2 else -2))
               for k in range(7)]
        for u, v in zip(pts, pts[1:]):
            p.line(u[0], u[1], v[0], v[1], INK)

    def wavy(p):
        pts = []
        for k in range(31):
            t = k / 30
            s = 2 * math.sin(t * 4 * math.pi)
            pts.append((round(a[0] + (b[0] - a[0]) * t + s * 0.8), round(a[1] + (b[1] - a[1]) * t - s * 0.6)))
        for u, v in zip(pts, pts[1:]):
            p.line(u[0], u[1], v[0], v[1], INK)

    out["B_sb"] = pic(lambda p: p.line(*a, *b, INK))
    out["B_ub"] = pic(lambda p: p.dashed(*a, *b, INK, 3, 2))
    out["B_db"] = pic(lambda p: (parallel(p, -1.5), parallel(p, 1.5)))
    out["B_ab"] = pic(asymmetric)
    out["B_tb"] = pic(lambda p: (parallel(p, -2.5), p.line(*a, *b, INK), parallel(p, 2.5)))
    out["B_fb"] = pic(lambda p: p.line(*a, *b, INK, 3))
    out["B_pb"] = pic(lambda p: wedge(p, False))
    out["B_up"] = pic(lambda p: wedge(p, True))
    out["B_bb"] = pic(thick_hashed)
    out["B_wb"] = pic(zigzag)
    out["B_zb"] = pic(wavy)
    out["B_ar"] = pic(lambda p: (parallel(p, -1.5), parallel(p, 1.5, dashed=True)))
    out["B_iv"] = pic(lambda p: p.dashed(*a, *b, SHADOW, 1, 3))
    return out


def graphic_buttons():
    out = {}

    def pic(draw):
        p = Button(38, 24); draw(p); return p.finish()

    out["G_Li"] = pic(lambda p: p.line(6, 18, 31, 5, INK))
    out["G_Re"] = pic(lambda p: p.rect(7, 5, 30, 18))
    out["G_Pf"] = pic(lambda p: (p.line(6, 18, 31, 5, INK), p.head(31, 5, angle_of((6, 18), (31, 5)), 6)))
    out["G_Te"] = pic(lambda p: (p.line(12, 4, 25, 4, INK, 2), p.line(18, 4, 18, 19, INK, 2)))
    out["G_Ci"] = pic(lambda p: p.ring(18.5, 11.5, 8, INK))
    out["G_Be"] = pic(lambda p: p.bezier((5, 18), (11, 0), (25, 24), (32, 5)))

    def file_object(p):
        p.rect(11, 3, 26, 20)
        p.line(22, 3, 26, 7, INK)
        for y in (9, 12, 15):
            p.line(14, y, 23, y, SHADOW)
    out["G_Da"] = pic(file_object)

    def anchor(p):
        p.line(18, 4, 18, 18, INK); p.line(13, 8, 23, 8, INK)
        p.arc(18, 12, 7, 200, 340); p.ring(18, 3, 1.5, INK)
    out["G_An"] = pic(anchor)
    return out


def arrow_buttons():
    """Straight (NP00-NP14), circle (KP00-KP08) and Bezier (BP00-BP08) arrow styles: the head at
    neither, one or both ends, whole, half or open, in two sizes."""
    out = {}
    # (head at end, head at start, size, half, open)
    straight = [(0, 0, 0, 0, 0), (1, 0, 4, 0, 0), (0, 1, 4, 0, 0), (1, 1, 4, 0, 0), (1, 0, 6, 0, 0),
                (0, 1, 6, 0, 0), (1, 1, 6, 0, 0), (1, 0, 4, 1, 0), (0, 1, 4, 1, 0), (1, 1, 4, 1, 0),
                (1, 0, 5, 0, 1), (0, 1, 5, 0, 1), (1, 1, 5, 0, 1), (1, 0, 6, 1, 0), (1, 1, 6, 1, 0)]
    curved = straight[1:10]

    def heads(p, path, style):
        end, start, size, half, open_ = style
        for on, tip, base in ((end, path[-1], path[-3]), (start, path[0], path[2])):
            if not on:
                continue
            ang = angle_of(base, tip)
            if open_:
                for side in (-1, 1):
                    r = math.radians(ang + 180 + side * 30)
                    p.line(tip[0], tip[1], round(tip[0] + size * math.cos(r)), round(tip[1] - size * math.sin(r)), INK)
            else:
                p.head(tip[0], tip[1], ang, size, INK, half)

    for i, style in enumerate(straight):
        p = Button(24, 20)
        path = [(3 + k, 10) for k in range(18)]
        p.line(3, 10, 20, 10, INK)
        heads(p, path, style)
        out["NP%02d" % i] = p.finish()
    for i, style in enumerate(curved):
        p = Button(24, 20)
        path = p.arc(12, 15, 9, 170, 10)
        heads(p, path, style)
        out["KP%02d" % i] = p.finish()
    for i, style in enumerate(curved):
        p = Button(24, 20)
        path = p.bezier((3, 15), (8, 0), (15, 22), (20, 5))
        heads(p, path, style)
        out["BP%02d" % i] = p.finish()
    return out


def shortcut_buttons():
    out = {}

    def pic(name, draw):
        p = Button(22, 20); draw(p); out[name] = p.finish()

    def grid(p, step, hexagonal=0):
        for row, y in enumerate(range(3, 18, step)):
            for x in range(3 + (step // 2 if hexagonal and row % 2 else 0), 19, step):
                p.dot(x, y, INK)

    def magnifier(p, sign):
        p.ring(8, 8, 5, INK); p.line(12, 12, 18, 18, INK, 2)
        p.line(6, 8, 10, 8, INK)
        if sign == "+":
            p.line(8, 6, 8, 10, INK)

    def page(p):
        p.rect(5, 2, 16, 18); p.line(13, 2, 16, 5, INK)

    def rotation(p, letters):
        pts = p.arc(11, 10, 7, 40, 320)
        p.head(pts[-1][0], pts[-1][1], angle_of(pts[-3], pts[-1]), 3)
        p.text(11 - 2 * len(letters) + 1, 8, letters, MARK)

    pic("S_mi", lambda p: p.text(4, 8, "uM"))
    pic("S_li", lambda p: ([p.line(2, 13, 19, 13, INK)] + [p.line(x, 13, x, 9 if x % 4 == 3 else 11, INK) for x in range(3, 20, 2)]))
    pic("S_ak", lambda p: (p.dashed(3, 3, 18, 3), p.dashed(18, 3, 18, 16), p.dashed(18, 16, 3, 16), p.dashed(3, 16, 3, 3)))
    pic("S_qu", lambda p: (p.rect(3, 5, 18, 14), p.text(9, 7, "Q")))
    pic("S_fe", lambda p: (page(p), p.ring(11, 11, 3, MARK)))
    pic("S_au", lambda p: p.text(7, 8, "AC"))
    pic("S_ch", lambda p: (p.disc(11, 10, 2, MARK), p.line(3, 10, 19, 10, INK), p.line(11, 2, 11, 18, INK),
                           p.head(19, 10, 0, 3), p.head(3, 10, 180, 3), p.head(11, 2, 90, 3), p.head(11, 18, 270, 3)))
    pic("S_pr", lambda p: (p.rect(3, 8, 18, 15), p.rect(6, 3, 15, 8), p.line(6, 12, 15, 12, INK), p.dot(16, 10, RED)))
    pic("S_r1", lambda p: (grid(p, 4), p.text(16, 14, "1", MARK)))
    pic("S_r2", lambda p: (grid(p, 4), p.text(16, 14, "2", MARK)))
    pic("S_rs", lambda p: grid(p, 3))
    pic("S_r0", lambda p: _hex_lying(p))
    pic("S_r9", lambda p: (p.hexagon(11, 10, 7, INK), p.dot(11, 10, INK)))
    pic("S_gg", lambda p: (grid(p, 2), p.text(8, 14, "+", MARK)))
    pic("S_pg", lambda p: (grid(p, 5), p.line(11, 4, 11, 16, MARK), p.line(5, 10, 17, 10, MARK)))
    pic("S_dg", lambda p: (grid(p, 5), p.arc(11, 10, 6, 0, 120, MARK)))
    pic("S_lu", lambda p: magnifier(p, "-"))
    pic("S_mo", lambda p: magnifier(p, "+"))
    pic("S_sa", lambda p: (p.rect(3, 3, 18, 16), p.hexagon(11, 10, 4, MARK)))
    pic("S_no", lambda p: p.text(5, 8, "1:1"))
    pic("S_as", lambda p: (p.dashed(3, 3, 14, 3), p.dashed(14, 3, 14, 12), p.dashed(14, 12, 3, 12), p.dashed(3, 12, 3, 3),
                           p.ring(14, 12, 3, INK), p.line(16, 14, 19, 17, INK)))
    pic("S_sh", lambda p: (p.rect(3, 3, 10, 10), p.rect(11, 9, 18, 16), p.line(7, 7, 14, 13, MARK), p.head(14, 13, -40, 3, MARK)))
    pic("S_ro", lambda p: (p.rect(7, 6, 14, 13), rotation(p, "")))
    pic("S_zo", lambda p: (p.rect(3, 9, 9, 15), p.rect(3, 3, 17, 15), p.line(8, 10, 16, 4, MARK), p.head(16, 4, 37, 3, MARK)))
    pic("S_es", lambda p: p.text(5, 8, "ESC", RED))
    pic("S_op", lambda p: (p.rect(3, 7, 16, 16), p.line(3, 7, 6, 4, INK), p.line(6, 4, 10, 4, INK), p.line(10, 4, 11, 7, INK),
                           p.line(6, 10, 19, 10, INK), p.line(19, 10, 16, 16, INK)))
    pic("S_sv", lambda p: (p.rect(4, 3, 17, 16), p.rect(7, 3, 14, 8), p.rect(7, 11, 14, 16), p.dot(12, 5, INK)))
    pic("S_ne", page)
    pic("S_dl", lambda p: (p.line(5, 4, 16, 15, RED, 2), p.line(16, 4, 5, 15, RED, 2)))
    pic("S_xy", lambda p: rotation(p, "xy"))
    pic("S_Dz", lambda p: rotation(p, "z"))
    pic("S_Pl", lambda p: (p.line(2, 15, 7, 6, INK), p.line(7, 6, 20, 6, INK), p.line(20, 6, 15, 15, INK), p.line(15, 15, 2, 15, INK),
                           p.hexagon(11, 10, 3, MARK)))
    pic("S_Ma", lambda p: (p.hexagon(6, 10, 4, INK), p.hexagon(16, 10, 4, INK), p.line(10, 10, 12, 10, MARK, 2)))
    pic("S_HV", lambda p: (p.text(4, 8, "H"), p.text(14, 8, "V"), p.line(11, 3, 11, 17, MARK)))
    return out


def _hex_lying(p):
    # The six-membered ring lying: an edge at the top.
    pts = [(round(11 + 7 * math.cos(math.radians(60 * k))), round(10 - 7 * math.sin(math.radians(60 * k)))) for k in range(6)]
    for a, b in zip(pts, pts[1:] + pts[:1]):
        p.line(a[0], a[1], b[0], b[1], INK)
    p.dot(11, 10, INK)


def compass_buttons():
    out = {}

    def pic(name, draw):
        p = Button(24, 20); draw(p); out[name] = p.finish()

    def star(p, angles, centre=(12, 10), r=7):
        for a in angles:
            p.line(centre[0], centre[1], round(centre[0] + r * math.cos(math.radians(a))),
                   round(centre[1] - r * math.sin(math.radians(a))), INK)
        p.disc(centre[0], centre[1], 1.5, MARK)

    pic("C_2D", lambda p: p.text(8, 8, "2D"))
    pic("C_LI", lambda p: star(p, (0, 180)))
    pic("C_TR", lambda p: star(p, (90, 210, 330)))
    pic("C_TE", lambda p: (star(p, (90, 200, 340)), p.dashed(12, 10, 15, 16, INK, 1, 1)))
    pic("C_OC", lambda p: star(p, (0, 90, 180, 270, 35, 215)))
    pic("C_RE", lambda p: (star(p, (30, 150, 270), r=5), p.arc(12, 10, 8, 200, 340, RED)))
    return out


def text_button():
    """Only its legend row is used: the colours of the text buttons."""
    p = Button(20, 1)
    return p.finish()


def buttons():
    out = {}
    for family in (bond_buttons, graphic_buttons, arrow_buttons, shortcut_buttons, compass_buttons):
        out.update(family())
    out["TextButton"] = text_button()
    return out


def write(path, data):
    os.makedirs(os.path.dirname(path), exist_ok=True)
    with open(path, "wb") as f:
        f.write(data)


def main():
    for name, pic in cursors().items():
        write(os.path.join(TOP, "cursors", name + ".cur"), cur_bytes(pic))
    write(os.path.join(TOP, "icons", "QorvantaIcon.ico"), ico_bytes(program_icon()))
    write(os.path.join(TOP, "icons", "XAboutIcon3.ico"), ico_bytes(about_icon_flask()))
    write(os.path.join(TOP, "icons", "XAboutIcon4.ico"), ico_bytes(about_icon_molecule()))
    write(os.path.join(TOP, "bitmaps", "TRAMELOX.bmp"), bmp_bytes(logo()))
    pics = buttons()
    for name, pic in sorted(pics.items()):
        write(os.path.join(TOP, "bitmaps", "buttons", name + ".bmp"), bmp_bytes(pic))
    # The resource script that names them, included from qorvanta.rc.
    lines = ["// Tool button bitmaps, written by art/make_art.py with the bitmaps themselves.", ""]
    lines += ['%s BITMAP "bitmaps/buttons/%s.bmp"' % (name, name) for name in sorted(pics)]
    with open(os.path.join(TOP, "buttons.rc"), "w", newline="\n") as f:
        f.write("\n".join(lines) + "\n")


if __name__ == "__main__":
    main()
