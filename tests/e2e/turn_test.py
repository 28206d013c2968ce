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

from xsession import XSession

CAPTION = "Ovrin Tarvek Presents Quadrel 4"
CLIENT_WIDTH, CLIENT_HEIGHT = 750, 468
CELL_WIDTH, CELL_HEIGHT = 107, 78
GREEN, YELLOW, WHITE, BLACK = (0, 128, 0), (255, 255, 0), (255, 255, 255), (0, 0, 0)
DISC = {GREEN: "G", YELLOW: "Y", WHITE: "."}
# Where a banner's text may fall in the client area.
BANNER_AREA = (110, 180, 740, 320)
# Generous: a loaded machine may be slow to show a turn.
TURN_TIMEOUT = 20

PROGRAM, OUTPUT = sys.argv[1], sys.argv[2]


def column_x(col):
    return (col - 1) * CELL_WIDTH + CELL_WIDTH // 2


def row_y(row):
    return (6 - row) * CELL_HEIGHT + CELL_HEIGHT // 2


def under_banner(col, row):
    """Whether a banner may cover the middle of the cell."""
    left, top, right, bottom = BANNER_AREA
    return left <= column_x(col) <= right and top <= row_y(row) <= bottom


EMPTY = ["......"] * 7
EMPTY_UNDER_BANNER = ["".join("-" if under_banner(col, row) else "." for row in range(1, 7))
                      for col in range(1, 8)]


class Turns(unittest.TestCase):
    @classmethod
    def setUpClass(cls):
        cls.x = XSession()
        cls.program = cls.x.start(PROGRAM)
        cls.window = cls.x.wait_for(lambda: cls.x.find_window(CAPTION), "the main window")
        x, y, width, height, _ = cls.x.geometry(cls.window)
        border = (width - CLIENT_WIDTH) // 2
        cls.left, cls.top = x + border, y + height - border - CLIENT_HEIGHT
        # The start-up board, under its banner.
        cls.x.wait_for(lambda: cls.read_board(cls.x.screenshot(), skip_banner=True) ==
                       EMPTY_UNDER_BANNER, "the empty board")

    @classmethod
    def tearDownClass(cls):
        if cls.program.poll() is None:
            cls.program.kill()
            cls.program.wait()
        cls.x.close()

    @classmethod
    def at(cls, picture, x, y):
        return picture.at(cls.left + x, cls.top + y)

    @classmethod
    def read_board(cls, picture, skip_banner=False):
        """Each column bottom to top: G, Y, . for empty, ? for anything else
        (- where a banner may cover the cell and skip_banner is set)."""
        columns = []
        for col in range(1, 8):
            cells = ""
            for row in range(1, 7):
                if skip_banner and under_banner(col, row):
                    cells += "-"
                else:
                    cells += DISC.get(cls.at(picture, column_x(col), row_y(row)), "?")
            columns.append(cells)
        return columns

    def banner_pixels(self, picture, reference=None):
        """Yellow and black pixels in the banner's area (sampled), counting
        only those that differ from reference when one is given."""
        left, top, right, bottom = BANNER_AREA
        points = [(x, y) for y in range(top, bottom, 2) for x in range(left, right, 2)]
        if reference is not None:
            points = [p for p in points if self.at(picture, *p) != self.at(reference, *p)]
        colours = [self.at(picture, *p) for p in points]
        return colours.count(YELLOW), colours.count(BLACK)

    def click(self, col, y=60, repeat=1):
        x = self.left + column_x(col)
        command = ["xdotool", "mousemove", str(x), str(self.top + y), "click"]
        if repeat > 1:
            command += ["--repeat", str(repeat), "--delay", "60"]
        self.x.run(*command, "1")

    def play(self, col, board, turns=1):
        """Clicks col (turns clicks at once for a double click) and waits for
        the person's discs and the replies; checks that each green disc landed
        in col, each reply on a free cell with support, and returns the new
        board."""
        greens = sum(c.count("G") for c in board) + turns
        self.click(col, repeat=turns)
        shown = lambda b: (sum(c.count("G") for c in b) == greens and
                           sum(c.count("Y") for c in b) == greens and "?" not in "".join(b))
        now = self.x.wait_for(lambda: (lambda b: b if shown(b) else None)(
            self.read_board(self.x.screenshot())), f"the turn in column {col}", TURN_TIMEOUT)
        for c in range(1, 8):
            before, after = board[c - 1].rstrip("."), now[c - 1].rstrip(".")
            self.assertNotIn(".", after, f"no gap in column {c}")
            self.assertTrue(after.startswith(before), f"discs stay put in column {c}")
            added = after[len(before):]
            if c == col:
                self.assertEqual(added[:turns], "G" * turns, "the person's discs in the column")
            else:
                self.assertNotIn("G", added, "green only where clicked")
        return now

    def test_1_a_game_ended_by_a_click_on_a_full_column(self):
        board = EMPTY
        for turn in range(4):
            board = self.play(1, board)
        self.x.screenshot(os.path.join(OUTPUT, "e2e-turn-game.png"))
        self.assertNotIn(".", board[0], "column 1 is full")
        before = self.x.screenshot()

        self.click(1)
        clicked = time.monotonic()
        # During the pause: the banner over the final board.
        during = self.x.wait_for(
            lambda: (lambda p: p if self.banner_pixels(p, before)[0] > 500 else None)(
                self.x.screenshot()), "the banner", TURN_TIMEOUT)
        seen_during = time.monotonic() - clicked
        self.x.screenshot(os.path.join(OUTPUT, "e2e-turn-draw-banner.png"))
        self.assertGreater(self.banner_pixels(during, before)[1], 100, "the banner's shadow")
        kept = self.read_board(during, skip_banner=True)
        for col in range(1, 8):
            for row in range(1, 7):
                if not under_banner(col, row):
                    self.assertEqual(kept[col - 1][row - 1], board[col - 1][row - 1],
                                     f"cell {col},{row} during the pause")

        # After it: the empty board, the banner still over it.
        cleared = self.x.wait_for(
            lambda: (lambda p: p if self.read_board(p, skip_banner=True) == EMPTY_UNDER_BANNER
                     else None)(self.x.screenshot()),
            "the cleared board", TURN_TIMEOUT)
        cleared_after = time.monotonic() - clicked
        self.x.screenshot(os.path.join(OUTPUT, "e2e-turn-draw-cleared.png"))
        self.assertLess(seen_during, 2.9, "the banner shows at the start of the pause")
        self.assertGreater(cleared_after, 2.9, "the board is cleared after three seconds")
        self.assertGreater(self.banner_pixels(cleared)[0], 500, "the banner stays")
        self.assertEqual(self.program.poll(), None)

    def test_2_a_double_click_plays_two_turns_and_the_computer_wins(self):
        # The last game's banner goes with the first turn of the next.
        board = self.play(4, EMPTY, turns=2)
        self.assertLess(self.banner_pixels(self.x.screenshot())[0], 100)
        for turn in range(2):
            board = self.play(4, board)
        # A fifth disc in column 4, and the computer completes column 1.
        before = self.x.screenshot()
        self.click(4)
        self.x.wait_for(lambda: self.banner_pixels(self.x.screenshot(), before)[0] > 500,
                        "the computer's banner", TURN_TIMEOUT)
        final = self.read_board(self.x.screenshot(os.path.join(OUTPUT, "e2e-turn-computer-wins.png")),
                                skip_banner=True)
        self.assertEqual(final[0][:4], "YYYY")
        self.x.wait_for(lambda: self.read_board(self.x.screenshot(), skip_banner=True) ==
                        EMPTY_UNDER_BANNER, "the cleared board", TURN_TIMEOUT)
        self.assertEqual(self.program.poll(), None)

if __name__ == "__main__":
    unittest.main(argv=sys.argv[:1], verbosity=2)
