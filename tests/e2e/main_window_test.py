#!/usr/bin/env python3
"""The main window on a real X server, checked the way a person would: it
appears centred with its caption, shows the empty board under the banner,
cannot be resized or maximised, comes back whole after minimising, and
closing it ends the program about two seconds later.

    main_window_test.py PROGRAM OUTPUT_DIR
"""

import os
import sys
import time
import unittest

from harness import (ABOUT_CAPTION, BLACK, BLUE, BORDER, CAPTION, CELL_H, CELL_W, CLIENT_HEIGHT,
                     CLIENT_WIDTH, RED, TITLE, WHITE, YELLOW, Game)
from xsession import SCREEN_HEIGHT, SCREEN_WIDTH, XSession

PROGRAM, OUTPUT = sys.argv[1], sys.argv[2]


class MainWindow(unittest.TestCase):
    @classmethod
    def setUpClass(cls):
        cls.x = XSession()
        cls.addClassCleanup(cls.x.close)
        cls.game = Game(cls.x, PROGRAM)
        cls.addClassCleanup(cls.game.kill)
        cls.window = cls.game.window

    def board_shown(self, picture):
        """Where the client area's pixels differ from the empty board with
        its banner, or an empty list."""
        self.game.find_frame()
        at = lambda x, y: self.game.at(picture, x, y)
        under_banner = lambda x, y: x >= 100 and 170 <= y < 320
        wrong = []
        for col in range(7):
            for row in range(6):
                x, y = col * CELL_W, row * CELL_H
                expect = {(x + 53, y + 10): WHITE, (x + 1, y + 1): BLACK, (x + 4, y + 4): RED,
                          (x + 2, y + 39): BLUE, (x + 106, y + 77): BLACK}
                wrong += [(p, at(*p), c) for p, c in expect.items()
                          if not under_banner(*p) and at(*p) != c]
        wrong += [((749, y), at(749, y), WHITE) for y in range(0, CLIENT_HEIGHT, 13)
                  if at(749, y) != WHITE]
        banner = [at(x, y) for y in range(180, 300, 2) for x in range(110, 740, 2)]
        if banner.count(YELLOW) < 500 or banner.count(BLACK) < 200:
            wrong.append(("banner", banner.count(YELLOW), banner.count(BLACK)))
        return wrong

    def test_1_appears_centred_with_its_caption_showing_the_board(self):
        x, y, width, height, state = self.x.geometry(self.window)
        self.assertEqual(state, "IsViewable")
        self.assertEqual((x, y), ((SCREEN_WIDTH - width) // 2, (SCREEN_HEIGHT - height) // 2))
        self.assertEqual(self.x.run("xdotool", "getwindowname", self.window).strip(), CAPTION)
        self.assertEqual((width, height),
                         (CLIENT_WIDTH + 2 * BORDER, CLIENT_HEIGHT + 2 * BORDER + TITLE))
        picture = self.x.wait_for(
            lambda: (lambda p: p if not self.board_shown(p) else None)(self.x.screenshot()),
            "the board and banner on the screen", timeout=10)
        self.x.screenshot(os.path.join(OUTPUT, "e2e-main-window.png"))
        self.assertEqual(self.board_shown(picture), [])

    def test_2_cannot_be_resized_or_maximised(self):
        x, y, width, height = self.game.frame
        hints = self.x.run("xprop", "-id", self.window, "WM_NORMAL_HINTS")
        self.assertIn(f"minimum size: {width} by {height}", hints)
        self.assertIn(f"maximum size: {width} by {height}", hints)
        # Drag the bottom-right corner, ask for another size, double-click
        # the title bar.
        self.x.drag(x + width - 2, y + height - 2, x + width + 60, y + height + 40)
        self.x.run("xdotool", "windowsize", self.window, "900", "600")
        self.x.run("xdotool", "mousemove", str(x + width // 2), str(y + 10), "click",
                   "--repeat", "2", "--delay", "60", "1")
        time.sleep(0.3)
        self.assertEqual(self.x.geometry(self.window)[2:4], (width, height))
        # Two buttons in the title bar (minimise, close), none for maximise:
        # each button's top edge is a white line.
        picture = self.x.screenshot()
        row = [picture.at(px, y + BORDER + 3) == WHITE for px in range(x + width * 3 // 4, x + width)]
        self.assertEqual(sum(1 for a, b in zip(row, row[1:]) if b and not a), 2)

    def test_3_minimise_and_restore_redraws_it(self):
        self.x.click(*self.game.minimise_button())
        self.x.wait_for(lambda: self.x.geometry(self.window)[4] != "IsViewable", "minimising")
        self.x.run("xdotool", "windowactivate", self.window)
        self.x.wait_for(lambda: self.x.geometry(self.window)[4] == "IsViewable", "restoring")
        picture = self.x.wait_for(
            lambda: (lambda p: p if not self.board_shown(p) else None)(self.x.screenshot()),
            "the board after restoring", timeout=10)
        self.x.screenshot(os.path.join(OUTPUT, "e2e-main-window-restored.png"))
        self.assertEqual(self.board_shown(picture), [])

    def test_3a_the_keyboard_opens_the_system_menu(self):
        # The window manager keeps Alt+Space; the desktop's context-menu keys
        # reach the program. The menu opens over the client area's top-left
        # corner, where the first cell shows red while it is closed.
        self.x.run("xdotool", "windowactivate", "--sync", self.window)
        covered = lambda: self.game.at(self.x.screenshot(), 10, 10) != RED
        for key in ("shift+F10", "Menu"):
            with self.subTest(key):
                self.x.run("xdotool", "key", key)
                self.x.wait_for(covered, "the system menu to open")
                self.x.run("xdotool", "key", "Escape")
                self.x.wait_for(lambda: not covered(), "the system menu to close")
        # Its first entry is the About one; the dialog's default button
        # agrees and closes it.
        self.x.run("xdotool", "key", "shift+F10")
        self.x.wait_for(covered, "the system menu to open")
        self.x.run("xdotool", "key", "Down", "Return")
        about = self.x.wait_for(lambda: self.x.find_window(ABOUT_CAPTION), "the About dialog")
        self.x.run("xdotool", "windowactivate", "--sync", about, "key", "Return")
        self.x.wait_for(lambda: self.x.find_window(ABOUT_CAPTION) is None, "the dialog to close")
        self.x.wait_for(lambda: not covered(), "the board uncovered")

    def test_4_close_button_takes_the_window_then_ends_the_program(self):
        # The window goes first; the program stays for the closing cue.
        self.game.close(self)


if __name__ == "__main__":
    unittest.main(argv=sys.argv[:1], verbosity=2)
