#!/usr/bin/env python3
"""Draws the app's icon (a fish over the sea, with a jewel) at any size, as PNG."""
import math
import struct
import sys
import zlib

SEA_TOP = (0x2b, 0xa6, 0xe8)
SEA_BOTTOM = (0x0b, 0x4f, 0x7a)
FISH = (0xff, 0x9f, 0x1c)
FIN = (0xf2, 0x6b, 0x1d)
EYE = (0x1b, 0x1b, 0x2f)
JEWEL = (0x7c, 0xf0, 0xc8)


def colour_at(x, y):
    """The colour at (x, y) in [0, 1]^2, y down."""
    r = (SEA_TOP[0] + (SEA_BOTTOM[0] - SEA_TOP[0]) * y,
         SEA_TOP[1] + (SEA_BOTTOM[1] - SEA_TOP[1]) * y,
         SEA_TOP[2] + (SEA_BOTTOM[2] - SEA_TOP[2]) * y)
    # The body: an ellipse; the tail: a triangle behind it; a fin on top.
    bx, by = (x - 0.47) / 0.30, (y - 0.50) / 0.19
    body = bx * bx + by * by <= 1
    tail = 0.70 <= x <= 0.90 and abs(y - 0.50) <= (x - 0.70) * 1.1
    fin = 0.38 <= x <= 0.58 and 0.26 <= y <= 0.33 and y >= 0.33 - (x - 0.38) * 0.6
    if tail or fin:
        r = FIN
    if body:
        stripe = abs(x - 0.52) < 0.035
        r = FIN if stripe else FISH
    ex, ey = (x - 0.30) / 0.045, (y - 0.46) / 0.045
    if ex * ex + ey * ey <= 1:
        r = EYE
    # A jewel: a diamond down and to the left.
    if abs(x - 0.22) + abs(y - 0.78) * 0.8 <= 0.08:
        r = JEWEL
    # Rounded corners become transparent.
    cx, cy = min(x, 1 - x), min(y, 1 - y)
    radius = 0.18
    if cx < radius and cy < radius and math.hypot(radius - cx, radius - cy) > radius:
        return (0, 0, 0, 0)
    return (int(r[0]), int(r[1]), int(r[2]), 255)


def draw(size, samples=3):
    rows = []
    for py in range(size):
        row = bytearray([0])  # filter: none
        for px in range(size):
            acc = [0, 0, 0, 0]
            for sy in range(samples):
                for sx in range(samples):
                    c = colour_at((px + (sx + 0.5) / samples) / size,
                                  (py + (sy + 0.5) / samples) / size)
                    for i in range(4):
                        acc[i] += c[i]
            n = samples * samples
            row.extend(int(a / n + 0.5) for a in acc)
        rows.append(bytes(row))
    return b"".join(rows)


def png(size):
    def chunk(kind, data):
        return (struct.pack(">I", len(data)) + kind + data +
                struct.pack(">I", zlib.crc32(kind + data) & 0xFFFFFFFF))
    header = struct.pack(">IIBBBBB", size, size, 8, 6, 0, 0, 0)
    return (b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", header) +
            chunk(b"IDAT", zlib.compress(draw(size), 9)) + chunk(b"IEND", b""))


def main():
    out = sys.argv[1]
    for size in (int(s) for s in sys.argv[2:]):
        with open(f"{out}/icon-{size}.png", "wb") as f:
            f.write(png(size))


if __name__ == "__main__":
    main()
