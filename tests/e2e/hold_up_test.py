#!/usr/bin/env python3
"""The real program on a real X server, treated roughly: closed by the
window manager the moment a press has gone in (while the computer thinks)
and during the pause after a game, played with no working audio, and shown
on a screen scaled twice.

Every way of closing at every moment is tried on the offscreen platform
(tests/soak/shutdown_test.cpp) and presses at every scale's column borders
in tests/ui/turn/scaled_press_test.cpp; here is what takes a real window
manager, a real pause and a real screen.

    hold_up_test.py PROGRAM OUTPUT_DIR
"""

import os
import shutil
import sys
import tempfile
import unittest

from harness import (BLACK, BLUE, BORDER, CAPTION, CELL_H, CELL_W, CLIENT_HEIGHT, CLIENT_WIDTH,
                     GREEN, RED, TITLE, WHITE, Game, gravity_fault)
from xsession import XSession

PROGRAM, OUTPUT = sys.argv[1], sys.argv[2]


class Closing(unittest.TestCase):
    """The window manager's close (openbox keeps Alt+F4 for it), sent right
    behind a press so that it arrives while the computer searches, and
    during the pause after a game."""

    @classmethod
    def setUpClass(cls):
        cls.x = XSession()
        cls.addClassCleanup(cls.x.close)

    def test_closing_right_behind_a_press(self):
        with Game(self.x, PROGRAM) as game:
            self.assertIsNone(gravity_fault(game.play(4)))
            self.x.run("xdotool", "mousemove", *map(str, game.point(500, 100)), "click", "1",
                       "key", "alt+F4")
            # The window goes, the program after the closing cue.
            game.ended(self)

    def test_closing_during_the_pause_after_a_game(self):
        with Game(self.x, PROGRAM) as game:
            # Column 1 again and again: it fills, and the next press is a draw
            # (unless someone wins first).
            for _ in range(12):
                discs = game.play(1)
                if discs is None:
                    break
                self.assertIsNone(gravity_fault(discs))
            else:
                self.fail("no game ended")
            # The pause has begun (at most a screenshot ago): a press, then
            # the close, both waiting for the pause to pass.
            self.x.run("xdotool", "mousemove", *map(str, game.point(600, 100)), "click", "1",
                       "key", "alt+F4")
            game.ended(self)


class Silence(unittest.TestCase):
    """Sound is never vital: without a working audio path the game plays on.
    (A sound server that dies mid-game: sound_server_test.py.)"""

    @classmethod
    def setUpClass(cls):
        cls.x = XSession()
        cls.addClassCleanup(cls.x.close)
        cls.scratch = tempfile.mkdtemp(prefix="q4-sound-")
        cls.addClassCleanup(shutil.rmtree, cls.scratch, ignore_errors=True)

    def test_without_a_working_audio_driver(self):
        cases = {
            "unknown driver": {"SDL_AUDIODRIVER": "nosuchdriver"},
            "file that cannot be made": {
                "SDL_AUDIODRIVER": "disk",
                "SDL_DISKAUDIOFILE": os.path.join(self.scratch, "missing", "out.raw")},
            "no sound server": {
                "SDL_AUDIODRIVER": "pulseaudio",
                "PULSE_SERVER": "unix:" + os.path.join(self.scratch, "no-server")},
        }
        for name, env in cases.items():
            with self.subTest(name), Game(self.x, PROGRAM, **env) as game:
                for col in (4, 7, 2):
                    discs = game.play(col)
                    if discs is not None:
                        self.assertIsNone(gravity_fault(discs))
                game.close(self)


class Scaled(unittest.TestCase):
    """On a screen scaled twice the whole window is twice the size, the
    board keeps its geometry in logical pixels (cells of 214 x 156 device
    pixels), and a press plays the column under the pointer."""

    def test_the_window_scales_alike(self):
        x = XSession(2048, 1536)
        self.addCleanup(x.close)
        with Game(x, PROGRAM, scale=2, QT_SCALE_FACTOR="2") as game:
            _, _, width, height = game.frame
            self.assertEqual((width, height), (2 * (CLIENT_WIDTH + 2 * BORDER),
                                               2 * (CLIENT_HEIGHT + 2 * BORDER + TITLE)))
            discs = game.play(3)
            self.assertEqual(discs.get((3, 1)), GREEN, discs)
            self.assertIsNone(gravity_fault(discs))
            picture = x.screenshot(os.path.join(OUTPUT, "e2e-scaled-window.png"))
            # Every cell, in device pixels: 214 x 156, black frame corners,
            # red inside, the disc in its place.
            wrong = []
            left, top = game.point(0, 0)
            for col in range(1, 8):
                for row in range(1, 7):
                    cx, cy = left + (col - 1) * 2 * CELL_W, top + (6 - row) * 2 * CELL_H
                    w, h = 2 * CELL_W, 2 * CELL_H
                    disc = discs.get((col, row), WHITE)
                    expect = {(0, 0): BLACK, (w - 1, h - 1): BLACK, (8, 8): RED,
                              (w - 9, h - 9): RED, (4, h // 2): BLUE, (w // 2, 20): disc,
                              (w // 2, h - 20): disc}
                    wrong += [((col, row, dx, dy), picture.at(cx + dx, cy + dy), colour)
                              for (dx, dy), colour in expect.items()
                              if picture.at(cx + dx, cy + dy) != colour]
            self.assertEqual(wrong, [])
            game.close(self)


if __name__ == "__main__":
    unittest.main(argv=sys.argv[:1], verbosity=2)
