#!/usr/bin/env python3
"""The pictures the README shows, taken from the real program on a real X
server: the main window a few moves into a game, and the About dialog opened
the way a person finds it, from the window's icon in the title bar.

Each picture is cropped to its window's frame and written to
OUTPUT_DIR/docs/. With QUADREL_UPDATE_DOCS=1 in the environment the pictures
are also copied over the committed ones in the source tree's docs/.

    screenshots.py PROGRAM OUTPUT_DIR
"""

import os
import shutil
import subprocess
import sys
import unittest

from harness import ABOUT_BORDER, ABOUT_CAPTION, BORDER, GREEN, TITLE, YELLOW, Game
from xsession import XSession

ABOUT_CLIENT = (474, 446)
MENU_ENTRY_HEIGHT = 22                   # a menu entry is well over this tall
EMBLEM = (44, 148)                       # the About dialog's Image2, client pixels

PROGRAM, OUTPUT = sys.argv[1], sys.argv[2]
HERE = os.path.dirname(os.path.abspath(__file__))
SOURCE_DOCS = os.path.join(HERE, os.pardir, os.pardir, "docs")
THEME_ICON = os.path.join(HERE, os.pardir, os.pardir, "packaging", "icons", "quadrel4_64.png")


def save_region(picture, left, top, width, height, path):
    subprocess.run(["convert", "-size", f"{picture.width}x{picture.height}", "-depth", "8",
                    "rgb:-", "-crop", f"{width}x{height}+{left}+{top}", "+repage", path],
                   input=picture.raw, check=True)


def rgba_pixels(path):
    """Rows of (r, g, b, a) of a PNG, through ImageMagick."""
    size = subprocess.run(["identify", "-format", "%w %h", path], capture_output=True,
                          text=True, check=True).stdout.split()
    width, height = int(size[0]), int(size[1])
    raw = subprocess.run(["convert", path, "-depth", "8", "rgba:-"], capture_output=True,
                         check=True).stdout
    return [[tuple(raw[(y * width + x) * 4:(y * width + x) * 4 + 4]) for x in range(width)]
            for y in range(height)]


class Screenshots(unittest.TestCase):
    @classmethod
    def setUpClass(cls):
        cls.docs = os.path.join(OUTPUT, "docs")
        os.makedirs(cls.docs, exist_ok=True)
        cls.x = XSession()
        cls.addClassCleanup(cls.x.close)
        cls.game = Game(cls.x, PROGRAM)
        cls.addClassCleanup(cls.game.kill)

    def test_1_a_game_under_way(self):
        # The start-up banner covers the middle rows until the first press.
        self.x.wait_for(self.game.banner_up, "the start-up banner")
        for col in (4, 3, 5):
            self.game.play(col)
        picture = self.x.screenshot()
        shown = self.game.discs(picture)
        self.assertEqual([shown[col, 1] for col in (3, 4, 5)], [GREEN] * 3)
        self.assertEqual(sum(1 for c in shown.values() if c == YELLOW), 3)
        path = os.path.join(self.docs, "quadrel4.png")
        save_region(picture, *self.game.frame, path)
        self.assertEqual(rgba_pixels(path)[BORDER + TITLE][BORDER][:3],
                         self.game.at(picture, 0, 0))

    def test_2_the_about_dialog_from_the_title_bar_icon(self):
        before = set(self.x.run("xdotool", "search", "--onlyvisible", "--name", ".*").split())
        self.x.click(*self.game.icon())

        def menu():
            for window in set(self.x.run("xdotool", "search", "--onlyvisible", "--name",
                                         ".*").split()) - before:
                left, top, width, height, _ = self.x.geometry(window)
                if width > 1 and top >= self.game.icon()[1]:
                    return left, top, width, height
            return None

        left, top, width, _ = self.x.wait_for(menu, "the system menu")
        # The program's own entry is the first one.
        self.x.click(left + width // 3, top + MENU_ENTRY_HEIGHT // 2)
        about = self.x.wait_for(lambda: self.x.find_window(ABOUT_CAPTION), "the About dialog")
        a_left, a_top, a_width, a_height, _ = self.x.geometry(about)
        self.assertEqual((a_width - 2 * ABOUT_BORDER, a_height - 2 * ABOUT_BORDER - TITLE),
                         ABOUT_CLIENT)
        # The emblem is the icon's 64-pixel drawing: its opaque pixels show
        # as drawn.
        emblem = (a_left + ABOUT_BORDER + EMBLEM[0], a_top + ABOUT_BORDER + TITLE + EMBLEM[1])
        icon = rgba_pixels(THEME_ICON)

        def emblem_shown():
            picture = self.x.screenshot()
            wrong = [(x, y) for y, row in enumerate(icon) for x, (r, g, b, a) in enumerate(row)
                     if a == 255 and picture.at(emblem[0] + x, emblem[1] + y) != (r, g, b)]
            return picture if not wrong else None

        picture = self.x.wait_for(emblem_shown, "the emblem in the About dialog")
        save_region(picture, a_left, a_top, a_width, a_height,
                    os.path.join(self.docs, "about.png"))


if __name__ == "__main__":
    result = unittest.main(argv=sys.argv[:1], verbosity=2, exit=False).result
    if not result.wasSuccessful():
        sys.exit(1)
    if os.environ.get("QUADREL_UPDATE_DOCS") == "1":
        os.makedirs(SOURCE_DOCS, exist_ok=True)
        for name in ("quadrel4.png", "about.png"):
            shutil.copyfile(os.path.join(OUTPUT, "docs", name), os.path.join(SOURCE_DOCS, name))
        print("Pictures copied to", os.path.normpath(SOURCE_DOCS))
