#!/usr/bin/env python3
"""Draws the About dialog's banner: bitmap/BANNER.bmp.

A 478 x 128 picture, 24 bits per pixel, uncompressed: a blue gradient, the
maker's logo (four discs in a row, the game's colours, standing on a bar),
and the maker's texts. Needs Python 3 and ImageMagick's `convert` with the
DejaVu fonts; the output is committed, so this is needed only to change the
picture.

    python3 resources/make_banner.py
"""

import os
import subprocess

HERE = os.path.dirname(os.path.abspath(__file__))
OUT = os.path.join(HERE, "bitmap", "BANNER.bmp")

WIDTH, HEIGHT = 478, 128

# Deep navy at the top left, a bright sky blue at the bottom right.
CORNERS = [(0, 0, "#081C5C"), (WIDTH - 1, 0, "#1A4FA8"),
           (0, HEIGHT - 1, "#12388C"), (WIDTH - 1, HEIGHT - 1, "#4A9BE8")]

# The logo: four discs in a row, as a finished game's four would stand.
DISC_COLOURS = ["#E03A2F", "#F5C518", "#2FA84F", "#F5C518"]
DISC_RADIUS = 15
DISC_TOP = 30
DISC_LEFT = 22
DISC_STEP = 34

TEXT_LEFT = 172


def disc(cx, cy, colour):
    """A disc with a dark rim and a soft highlight up and to the left."""
    r = DISC_RADIUS
    return [
        "-fill", "#00000060", "-stroke", "none",
        "-draw", f"circle {cx + 2},{cy + 3} {cx + 2 + r},{cy + 3}",
        "-fill", colour, "-stroke", "#0A1030", "-strokewidth", "1.5",
        "-draw", f"circle {cx},{cy} {cx + r},{cy}",
        "-fill", "#FFFFFF70", "-stroke", "none",
        "-draw", f"ellipse {cx - 5},{cy - 6} 5,3 0,360",
    ]


def text(x, y, font, size, colour, words):
    return ["-font", font, "-pointsize", str(size), "-fill", colour, "-stroke", "none",
            "-annotate", f"+{x}+{y}", words]


def main():
    corners = " ".join(f"{x},{y} {c}" for x, y, c in CORNERS)
    args = ["convert", "-size", f"{WIDTH}x{HEIGHT}", "xc:black",
            "-sparse-color", "Bilinear", corners]
    # Faint diagonal stripes give the gradient some texture.
    for x in range(-HEIGHT, WIDTH, 12):
        args += ["-stroke", "#FFFFFF08", "-strokewidth", "5",
                 "-draw", f"line {x},{HEIGHT} {x + HEIGHT},0"]
    # The bar the discs stand on, and the discs.
    bar_top = DISC_TOP + 2 * DISC_RADIUS + 6
    args += ["-fill", "#0A1030", "-stroke", "#7FB2F0", "-strokewidth", "1",
             "-draw", f"roundrectangle {DISC_LEFT - 8},{bar_top} "
                      f"{DISC_LEFT + 3 * DISC_STEP + 2 * DISC_RADIUS + 8},{bar_top + 8} 3,3"]
    for i, colour in enumerate(DISC_COLOURS):
        args += disc(DISC_LEFT + DISC_RADIUS + i * DISC_STEP, DISC_TOP + DISC_RADIUS, colour)
    args += text(DISC_LEFT - 6, bar_top + 30, "DejaVu-Sans-Bold", 13, "#DCE8FF", "OVRIN TARVEK")
    args += text(DISC_LEFT - 6, bar_top + 46, "DejaVu-Sans", 10, "#A8C4F0", "games for quiet evenings")
    # A thin rule between the logo and the title.
    args += ["-stroke", "#A8C4F080", "-strokewidth", "1",
             "-draw", f"line {TEXT_LEFT - 14},18 {TEXT_LEFT - 14},{HEIGHT - 18}"]
    args += text(TEXT_LEFT, 36, "DejaVu-Sans", 14, "#DCE8FF", "Ovrin Tarvek presents")
    # The title with a drop shadow.
    args += text(TEXT_LEFT + 3, 85, "DejaVu-Sans-Bold", 44, "#00000070", "Quadrel 4")
    args += text(TEXT_LEFT, 82, "DejaVu-Sans-Bold", 44, "#FFFFFF", "Quadrel 4")
    args += text(TEXT_LEFT + 2, 108, "DejaVu-Sans-Oblique", 13, "#F5C518",
                 "Four in a row. Against the machine.")
    # Plain 24-bit BMP: no alpha, no colour space header, no compression.
    args += ["-alpha", "off", "-type", "TrueColor", "-compress", "None", f"BMP3:{OUT}"]
    subprocess.run(args, check=True)


if __name__ == "__main__":
    main()
