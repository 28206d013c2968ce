#!/usr/bin/env python3
"""Dragging our own title bar where the window manager adds a frame of its
own and does not do the move itself (twm): the window moves by exactly the
distance the pointer moved, drag after drag.

    self_move_test.py PROGRAM
"""

import os
import re
import sys
import unittest

from harness import TITLE_GRAB, Game
from xsession import XSession

PROGRAM = sys.argv[1]
TWMRC = os.path.join(os.path.dirname(os.path.abspath(__file__)), "twmrc")


class SelfMove(unittest.TestCase):
    @classmethod
    def setUpClass(cls):
        cls.x = XSession(window_manager=("twm", "-f", TWMRC))
        cls.addClassCleanup(cls.x.close)  # runs even when setting up fails
        cls.game = Game(cls.x, PROGRAM)
        cls.addClassCleanup(cls.game.kill)
        # twm has put its frame around the window once the window's parent
        # is no longer the root.
        cls.x.wait_for(lambda: not re.search(r"Parent window id: \S+ \(the root window\)",
                                             cls.x.run("xwininfo", "-id", cls.game.window,
                                                       "-tree")),
                       "twm's frame around the window")

    def position(self):
        return self.x.geometry(self.game.window)[:2]

    def test_a_drag_moves_the_window_by_the_pointers_distance(self):
        for dx, dy in ((60, 45), (-130, 20), (25, -90)):
            with self.subTest(drag=(dx, dy)):
                x, y = self.position()
                grab_x, grab_y = x + TITLE_GRAB[0], y + TITLE_GRAB[1]
                self.x.drag(grab_x, grab_y, grab_x + dx, grab_y + dy)
                try:
                    self.x.wait_for(lambda: self.position() == (x + dx, y + dy),
                                    "the window to move")
                except AssertionError:
                    pass
                moved = self.position()
                self.assertEqual((moved[0] - x, moved[1] - y), (dx, dy))


if __name__ == "__main__":
    unittest.main(argv=sys.argv[:1], verbosity=2)
