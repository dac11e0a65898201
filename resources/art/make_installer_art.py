#!/usr/bin/env python3
"""Draws the installer's progress cylinder, a 31 x 73 picture of a glass tube, and writes it as
resources/installer/Zylinder.bmp (24 bits per pixel). The installer fills the tube's inside,
columns 10 to 20 and rows 16 to 65, row by row in XOR as the installation goes on; the picture
keeps that inside white so the filling shows as a clear colour.

Run it again after changing the picture; the generated file is committed beside the script."""

import os
import struct

HERE = os.path.dirname(os.path.abspath(__file__))
TOP = os.path.dirname(HERE)
W, H = 31, 73
GREY = (192, 192, 192)
DARK = (64, 64, 64)
WHITE = (255, 255, 255)
GLASS = (224, 224, 224)


def draw():
    px = [[GREY for _ in range(W)] for _ in range(H)]

    def put(x, y, c):
        if 0 <= x < W and 0 <= y < H:
            px[y][x] = c

    # The glass wall around the inside, with a rounded top and bottom.
    for y in range(12, 70):
        for x in range(7, 24):
            put(x, y, GLASS)
    for y in range(12, 70):
        put(7, y, DARK)
        put(23, y, DARK)
    for x in range(8, 23):
        put(x, 11, DARK)
        put(x, 70, DARK)
    # The inside that fills.
    for y in range(16, 66):
        for x in range(10, 21):
            put(x, y, WHITE)
    # A scale of ticks every ten percent on the right.
    for p in range(0, 101, 10):
        y = 65 - p // 2
        for x in range(24, 27 if p % 50 else 29):
            put(x, y, DARK)
    return px


def write_bmp(path, px):
    row = (W * 3 + 3) & ~3
    data = bytearray()
    for y in range(H - 1, -1, -1):
        line = bytearray()
        for (r, g, b) in px[y]:
            line += bytes((b, g, r))
        line += b"\0" * (row - len(line))
        data += line
    header = struct.pack("<2sIHHI", b"BM", 54 + len(data), 0, 0, 54)
    info = struct.pack("<IiiHHIIiiII", 40, W, H, 1, 24, 0, len(data), 2835, 2835, 0, 0)
    with open(path, "wb") as f:
        f.write(header + info + data)


if __name__ == "__main__":
    out = os.path.join(TOP, "installer", "Zylinder.bmp")
    write_bmp(out, draw())
    print("wrote", out)
