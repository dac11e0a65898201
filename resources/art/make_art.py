#!/usr/bin/env python3
"""Draws the program's cursors, icons and the about-box logo and writes them as .cur, .ico and
.bmp files into resources/cursors, resources/icons and resources/bitmaps.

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


if __name__ == "__main__":
    main()
