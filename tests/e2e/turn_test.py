#!/usr/bin/env python3
"""Playing the game on a real X server, clicking like a person and looking at
the screen: each click shows the person's green disc and the computer's
yellow reply; a click on a full column ends the game as a draw, with the
banner over the board during the three-second pause and over the cleared
board after it; a double click plays two turns; the computer's four ends a
game with its banner.

    turn_test.py PROGRAM OUTPUT_DIR
"""

import os
import sys
import time
import unittest

from harness import BANNER_CELLS, BANNER_YELLOW, GREEN, YELLOW, Game, gravity_fault
from xsession import XSession

# Generous: a loaded machine may be slow to show a turn.
TURN_TIMEOUT = 20

PROGRAM, OUTPUT = sys.argv[1], sys.argv[2]


def count(discs, colour):
    return sum(1 for c in discs.values() if c == colour)


class Turns(unittest.TestCase):
    @classmethod
    def setUpClass(cls):
        cls.x = XSession()
        cls.addClassCleanup(cls.x.close)
        cls.game = Game(cls.x, PROGRAM)
        cls.addClassCleanup(cls.game.kill)
        # The start-up board, under its banner.
        cls.x.wait_for(cls.cleared, "the empty board")

    @classmethod
    def cleared(cls):
        """The screen when it shows the empty board under a banner."""
        picture = cls.x.screenshot()
        return picture if cls.game.banner_up(picture) and cls.game.discs(picture) == {} else None

    def banner_over(self, before):
        """The screen when a banner has come over the picture before."""
        picture = self.x.screenshot()
        return picture if self.game.banner_pixels(picture, before)[0] > BANNER_YELLOW else None

    def play(self, col, board, turns=1):
        """Clicks col (turns clicks at once for a double click) and waits for
        the person's discs and the replies; checks that the discs shown
        before stay, that the person's discs landed in col, each reply on a
        free cell with support, and returns the new board."""
        greens = count(board, GREEN) + turns
        self.game.click_column(col, y=60, repeat=turns)
        shown = lambda d: d is not None and count(d, GREEN) == greens == count(d, YELLOW)
        now = self.x.wait_for(lambda: (lambda d: d if shown(d) else None)(self.game.discs()),
                              f"the turn in column {col}", TURN_TIMEOUT)
        self.assertIsNone(gravity_fault(now))
        self.assertEqual({c: now.get(c) for c in board}, board, "discs stay put")
        added = {c: colour for c, colour in now.items() if c not in board}
        in_col = [added[c] for c in sorted(added) if c[0] == col]
        self.assertEqual(in_col[:turns], [GREEN] * turns, "the person's discs in the column")
        self.assertEqual(count(added, GREEN), turns, "green only where clicked")
        return now

    def test_1_a_game_ended_by_a_click_on_a_full_column(self):
        board = {}
        for turn in range(4):
            board = self.play(1, board)
        self.x.screenshot(os.path.join(OUTPUT, "e2e-turn-game.png"))
        self.assertEqual([row for c, row in board if c == 1], list(range(1, 7)),
                         "column 1 is full")
        before = self.x.screenshot()

        self.game.click_column(1, y=60)
        clicked = time.monotonic()
        # During the pause: the banner over the final board.
        during = self.x.wait_for(lambda: self.banner_over(before), "the banner", TURN_TIMEOUT)
        seen_during = time.monotonic() - clicked
        self.x.screenshot(os.path.join(OUTPUT, "e2e-turn-draw-banner.png"))
        self.assertGreater(self.game.banner_pixels(during, before)[1], 20, "the banner's shadow")
        uncovered = {c: colour for c, colour in board.items() if c not in BANNER_CELLS}
        self.assertEqual(self.game.discs(during), uncovered, "the board during the pause")

        # After it: the empty board, the banner still over it.
        self.x.wait_for(self.cleared, "the cleared board", TURN_TIMEOUT)
        cleared_after = time.monotonic() - clicked
        self.x.screenshot(os.path.join(OUTPUT, "e2e-turn-draw-cleared.png"))
        self.assertLess(seen_during, 2.9, "the banner shows at the start of the pause")
        self.assertGreater(cleared_after, 2.9, "the board is cleared after three seconds")
        self.assertIsNone(self.game.program.poll())

    def test_2_a_double_click_plays_two_turns_and_the_computer_wins(self):
        # The last game's banner goes with the first turn of the next.
        board = self.play(4, {}, turns=2)
        self.assertFalse(self.game.banner_up())
        for turn in range(2):
            board = self.play(4, board)
        # A fifth disc in column 4, and the computer completes column 1.
        before = self.x.screenshot()
        self.game.click_column(4, y=60)
        self.x.wait_for(lambda: self.banner_over(before), "the computer's banner", TURN_TIMEOUT)
        final = self.game.discs(
            self.x.screenshot(os.path.join(OUTPUT, "e2e-turn-computer-wins.png")))
        self.assertEqual([final.get((1, row)) for row in range(1, 5)], [YELLOW] * 4)
        self.x.wait_for(self.cleared, "the cleared board", TURN_TIMEOUT)
        self.assertIsNone(self.game.program.poll())


if __name__ == "__main__":
    unittest.main(argv=sys.argv[:1], verbosity=2)
