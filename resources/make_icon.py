#!/usr/bin/env python3
"""Draws the application icon MAINICON: a grey columned building.

Writes icon/MAINICON.ico with eight images, 16, 32, 48 and 64 pixels square,
each in 256 colours (a grey palette with a transparency mask) and in true
colour (32-bit with alpha). Writes the same drawing as PNGs for the desktop's
icon theme, ../packaging/icons/quadrel4_<size>.png, at those sizes and at 128
and 256. Standard library only; the output is committed, so this is needed
only to change the picture.

    python3 resources/make_icon.py
"""

import os
import struct
import zlib

SIZES = (16, 32, 48, 64)
THEME_SIZES = SIZES + (128, 256)
SAMPLES = 6  # per axis, per output pixel

OUTLINE = 0x40
DARK = 0x70
MID = 0xA8
LIGHT = 0xD4
BRIGHT = 0xEC


def rect(x1, y1, x2, y2, grey):
    return ("rect", (x1, y1, x2, y2), grey)


def triangle(a, b, c, grey):
    return ("tri", (a, b, c), grey)


def column(x, top, bottom):
    """A fluted column with a capital and a base, lit from the left."""
    return [
        rect(x - 1, top, x + 7, top + 2, OUTLINE),       # capital outline
        rect(x - 0.5, top + 0.5, x + 6.5, top + 1.6, LIGHT),
        rect(x, top + 2, x + 6, bottom, OUTLINE),
        rect(x + 0.6, top + 2, x + 2.2, bottom, BRIGHT),
        rect(x + 2.2, top + 2, x + 4.2, bottom, LIGHT),
        rect(x + 4.2, top + 2, x + 5.4, bottom, MID),
        rect(x - 1, bottom - 1.5, x + 7, bottom, OUTLINE),  # base
    ]


def building():
    """Shapes in 64-unit coordinates, painted in order."""
    shapes = [
        triangle((4, 20), (60, 20), (32, 5), OUTLINE),       # pediment
        triangle((8.5, 18.8), (55.5, 18.8), (32, 7.3), LIGHT),
        triangle((20, 17.3), (44, 17.3), (32, 11.5), MID),    # tympanum shade
        rect(6, 20, 58, 26, OUTLINE),                         # entablature
        rect(7, 21, 57, 23, BRIGHT),
        rect(7, 23.5, 57, 25, MID),
    ]
    for x in (9, 19, 29, 39, 49):
        shapes += column(x, 26, 50)
    shapes += [
        rect(5, 50, 59, 54, OUTLINE),                         # three steps
        rect(6, 50.8, 58, 53.2, LIGHT),
        rect(3, 54, 61, 58, OUTLINE),
        rect(4, 54.8, 60, 57.2, MID),
        rect(1, 58, 63, 62, OUTLINE),
        rect(2, 58.8, 62, 61.2, DARK),
    ]
    return shapes


def inside(shape, x, y):
    kind, geometry, _ = shape
    if kind == "rect":
        x1, y1, x2, y2 = geometry
        return x1 <= x < x2 and y1 <= y < y2
    (ax, ay), (bx, by), (cx, cy) = geometry

    def side(px, py, qx, qy):
        return (qx - px) * (y - py) - (qy - py) * (x - px)

    d1, d2, d3 = side(ax, ay, bx, by), side(bx, by, cx, cy), side(cx, cy, ax, ay)
    return (d1 >= 0 and d2 >= 0 and d3 >= 0) or (d1 <= 0 and d2 <= 0 and d3 <= 0)


def render(size, shapes):
    """Rows of (grey, alpha) pixels, top row first."""
    scale = 64.0 / size
    # Above 64 pixels a pixel is smaller than a drawing unit, so fewer
    # samples smooth the edges as well and keep the large sizes quick.
    samples = SAMPLES if size <= 64 else max(2, SAMPLES * 64 // size)
    topmost_first = shapes[::-1]
    rows = []
    for py in range(size):
        row = []
        for px in range(size):
            covered, total = 0, 0
            for sy in range(samples):
                for sx in range(samples):
                    x = (px + (sx + 0.5) / samples) * scale
                    y = (py + (sy + 0.5) / samples) * scale
                    # Shapes are painted in order, so the last one that
                    # covers the point shows.
                    for shape in topmost_first:
                        if inside(shape, x, y):
                            covered += 1
                            total += shape[2]
                            break
            n = samples * samples
            row.append((round(total / covered) if covered else 0, round(255 * covered / n)))
        rows.append(row)
    return rows


def mask_rows(rows):
    """The 1-bit AND mask, bottom row first, rows padded to 32 bits."""
    size = len(rows)
    stride = ((size + 31) // 32) * 4
    data = b""
    for row in reversed(rows):
        bits = bytearray(stride)
        for x, (_, alpha) in enumerate(row):
            if alpha < 128:
                bits[x // 8] |= 0x80 >> (x % 8)
        data += bytes(bits)
    return data


def bmp_entry(rows, bits):
    size = len(rows)
    header = struct.pack("<IiiHHIIiiII", 40, size, size * 2, 1, bits, 0, 0, 0, 0,
                         256 if bits == 8 else 0, 0)
    if bits == 32:
        pixels = b"".join(bytes((g, g, g, a)) for row in reversed(rows) for g, a in row)
        return header + pixels + mask_rows(rows)
    palette = b"".join(bytes((g, g, g, 0)) for g in range(256))
    stride = (size + 3) // 4 * 4
    pixels = b"".join(bytes(g if a >= 128 else 0 for g, a in row).ljust(stride, b"\0")
                      for row in reversed(rows))
    return header + palette + pixels + mask_rows(rows)


def png(rows):
    """A PNG of 8-bit RGBA pixels, unfiltered."""
    size = len(rows)

    def chunk(kind, data):
        return (struct.pack(">I", len(data)) + kind + data
                + struct.pack(">I", zlib.crc32(kind + data)))

    header = struct.pack(">IIBBBBB", size, size, 8, 6, 0, 0, 0)
    scanlines = b"".join(b"\0" + bytes(v for g, a in row for v in (g, g, g, a)) for row in rows)
    return (b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", header)
            + chunk(b"IDAT", zlib.compress(scanlines, 9)) + chunk(b"IEND", b""))


def main():
    shapes = building()
    here = os.path.dirname(os.path.abspath(__file__))
    theme_dir = os.path.join(here, os.pardir, "packaging", "icons")
    os.makedirs(theme_dir, exist_ok=True)
    images = []
    for size in THEME_SIZES:
        rows = render(size, shapes)
        with open(os.path.join(theme_dir, f"quadrel4_{size}.png"), "wb") as out:
            out.write(png(rows))
        if size in SIZES:
            for bits in (8, 32):
                images.append((size, bits, bmp_entry(rows, bits)))
    directory = struct.pack("<HHH", 0, 1, len(images))
    offset = len(directory) + 16 * len(images)
    entries, blobs = b"", b""
    for size, bits, blob in images:
        entries += struct.pack("<BBBBHHII", size, size, 0, 0, 1, bits, len(blob), offset)
        offset += len(blob)
        blobs += blob
    with open(os.path.join(here, "icon", "MAINICON.ico"), "wb") as out:
        out.write(directory + entries + blobs)


if __name__ == "__main__":
    main()
