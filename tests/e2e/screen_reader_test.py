#!/usr/bin/python3
"""The game as a person who cannot see it meets it: played from the keyboard
alone and followed from the desktop's accessibility bus alone. A real X
session (Xvfb, openbox), a session bus with at-spi2-core's accessibility bus
and registry, the screen-reader switch of that bus turned on as a screen
reader turns it on, and a client reading the bus (pyatspi, as Orca does):
the window, its keys' description and its title bar, the board's 42 cells
before and after keyed turns (their words' rows counted from the bottom, as
their places on the screen), the focus on the landing cell of the cursor's
column, named by the column's line, the line told after every turn, ending
and new game, a reader's own key taken by its keystroke listener in the
pause after an ending, the system menu, and the About dialog's texts and
buttons in tab order.

    screen_reader_test.py PROGRAM

Run it with Debian's python3 (python3-pyatspi).
"""

import os
import re
import sys
import time
import unittest

from atspi_client import AtspiTestCase
from harness import (ABOUT_CAPTION, BANNER_CELLS, BLACK, CAPTION, CELL_W, GREEN, LIME, YELLOW,
                     Game, window_class)

APP_NAME = "Quadrel 4"

PROGRAM = sys.argv[1]
# The X class of every window: the program file's name, whatever the name
# on the bus.
WINDOW_CLASS = os.path.basename(PROGRAM)

# The words of a cell, and of the cursor's landing cell: its column's line.
CELL = re.compile(r"column (\d), row (\d), (green|yellow|empty)")
LANDS = re.compile(r"Column (\d): ((?:green|yellow|empty)(?:, (?:green|yellow))*)\. Lands in row (\d)\.")
FULL = re.compile(r"Column (\d) is full\.")
# Keypad Enter's keysym: the toolkit gives it the string "Return".
KP_ENTER = 0xFF8D
TURN = re.compile(r"You played column (\d)\b.* I played column (\d)\b")


def column_words(col, cells):
    """The line of column col holding cells (G, Y bottom to top)."""
    if len(cells) == 6:
        return f"Column {col} is full."
    colours = ", ".join({"G": "green", "Y": "yellow"}[disc] for disc in cells) or "empty"
    return f"Column {col}: {colours}. Lands in row {len(cells) + 1}."


def landing_words(col, cells):
    """The own words of the cursor's landing cell in column col holding
    cells: the top cell of a full column."""
    if len(cells) == 6:
        return f"column {col}, row 6, {dict(G='green', Y='yellow')[cells[-1]]}"
    return f"column {col}, row {len(cells) + 1}, empty"


GREETING = "You play green. Keys 1 to 7 drop a disc; F1 says all keys."


def fits(read, board):
    """Whether the columns read (? for a cell not told) are the board's."""
    return all(len(a) == len(b) and all(x in ("?", y) for x, y in zip(a, b))
               for a, b in zip(read, board))


class ScreenReader(AtspiTestCase):
    EVENTS = ("object:state-changed:showing", "focus:")
    # Generous: a loaded machine may be slow to play a turn.
    TIMEOUT = 20

    @classmethod
    def setUpClass(cls):
        super().setUpClass()
        cls.game = Game(cls.x, PROGRAM)
        cls.window = cls.game.window
        cls.app = cls.wait_for(lambda: cls.find_app(cls.game),
                               "the program on the accessibility bus")

    @classmethod
    def tearDownClass(cls):
        cls.game.kill()
        super().tearDownClass()

    # ---- what the client hears and reads --------------------------------------

    @classmethod
    def hear(cls, event):
        """Keeps (time, kind, role, name, words) of what a screen reader
        would speak: notifications that show, and focus moves with the words
        they say after the object's name (its description); and the menus
        that show (a popup is not among the program's windows)."""
        if event.type.startswith("object") and event.detail1 != 1:
            return
        try:
            role = event.source.getRoleName()
        except cls.glib.Error:
            return  # gone already
        if role == "popup menu" and event.type.startswith("object"):
            cls.menus.append(event.source)
        kind = event.type.split(":")[0]
        if kind == "focus" or role == "notification":
            words = event.source.description if kind == "focus" else ""
            cls.heard.append((time.monotonic(), kind, role, event.source.name, words))

    def frame(self, caption):
        for window in self.app:
            if window is not None and window.name == caption:
                return window
        return None

    def board(self):
        frame = self.frame(CAPTION)
        return [child for child in frame if child.name == "Board"][0]

    def board_cells(self):
        """The board's cells, wherever they are below it (the lines told
        are there too)."""
        found, parents = [], [self.board()]
        while parents:
            children = [child for parent in parents for child in parent if child is not None]
            found += [child for child in children if child.childCount == 0
                      and child.getRoleName() not in ("filler", "notification")]
            parents = [child for child in children if child.childCount > 0]
        return found

    def place(self, cell, board_box):
        """(column, row) of a cell by where it is on the screen, rows from
        the bottom."""
        box = cell.queryComponent().getExtents(self.pyatspi.DESKTOP_COORDS)
        x, y = box.x + box.width // 2 - board_box.x, box.y + box.height // 2 - board_box.y
        return x * 7 // board_box.width + 1, 6 - y * 6 // board_box.height

    def cells(self):
        """Each column bottom to top, as the cells' words say: G, Y or ..
        Checks that each cell's words name the place it has on the screen
        (one numbering: rows from the bottom), focused or not, and the
        focused cell's description: its column line, checked against its
        cells, or the last line told, which the focus's move said."""
        board = self.board()
        board_box = board.queryComponent().getExtents(self.pyatspi.DESKTOP_COORDS)
        cells = self.board_cells()
        self.assertEqual(len(cells), 42)
        read, lines = {}, {}
        for cell in cells:
            col, row = self.place(cell, board_box)
            match = CELL.fullmatch(cell.name)
            self.assertIsNotNone(match, cell.name)
            self.assertEqual((int(match[1]), int(match[2])), (col, row), cell.name)
            read[col, row] = {"green": "G", "yellow": "Y", "empty": "."}[match[3]]
            if cell.description:
                self.assertTrue(cell.getState().contains(self.pyatspi.STATE_FOCUSED), cell.name)
                line = LANDS.fullmatch(cell.description) or FULL.fullmatch(cell.description)
                if line is None:
                    self.assertEqual(cell.description, self.lines_after(0)[-1], cell.name)
                    continue
                self.assertEqual(int(line[1]), col, cell.description)
                lines[col] = cell.description
                if line.re is LANDS:
                    self.assertEqual(int(line[3]), row, cell.description)
        self.assertEqual(len(read), 42, "two cells in one place")
        columns = ["".join(read[col, row] for row in range(1, 7)) for col in range(1, 8)]
        for col, line in lines.items():
            discs = columns[col - 1].replace(".", "")
            self.assertEqual(line, column_words(col, discs), columns)
        return columns

    def focused(self):
        """The board's focused cell, or None."""
        for cell in self.board_cells():
            if cell.getState().contains(self.pyatspi.STATE_FOCUSED):
                return cell
        return None

    def wait_focus(self, col, board, what):
        """Waits until the focus is on col's landing cell, its own words what
        the board holds there."""
        words = landing_words(col, board[col - 1].rstrip("."))
        self.wait_for(lambda: (lambda cell: cell is not None and cell.name == words)(
            self.focused()), f"{what}: the focus on '{words}'")

    @staticmethod
    def told(kind, role, name, words):
        """The line a reader hears from an event, if it tells one: a
        notification, or the words a focus move says after its cell (a
        turn's line, an ending's, "New game."), not the cursor's column."""
        if role == "notification":
            return name
        if kind == "focus" and words and not (LANDS.fullmatch(words) or FULL.fullmatch(words)):
            return words
        return None

    def told_after(self, start):
        """(time, line) of each line told from start."""
        return [(at, line) for at, *event in self.heard
                if at >= start and (line := self.told(*event)) is not None]

    def lines_after(self, start):
        return [line for at, line in self.told_after(start)]

    def wait_for_lines(self, start, count, what):
        return self.wait_for(lambda: (lambda lines: lines if len(lines) >= count else None)(
            self.lines_after(start)), what)

    def play(self, keys, board):
        """Types keys that play one turn; returns the line told and the board
        the cells now show, checked against the line, and the focus on the
        landing cell of the column played."""
        start = time.monotonic()
        self.key(*keys)
        line = self.wait_for_lines(start, 1, f"the line after {keys}")[0]
        # A move made while "New game." is still being said carries it in
        # front, so that it is heard whole.
        line = line.removeprefix("New game. ")
        turn = TURN.match(line)
        if not turn:
            return line, board
        person, computer = int(turn[1]), int(turn[2])
        expected = list(board)
        for col, disc in ((person, "G"), (computer, "Y")):
            cells = expected[col - 1].rstrip(".") + disc
            expected[col - 1] = cells + "." * (6 - len(cells))
        if "win" not in line:
            self.wait_focus(person, expected, line)
            self.assertTrue(fits(self.cells(), expected), line)
            self.assertEqual(self.x.wait_for(lambda: self.shows(expected), "the turn on the screen"),
                             True, line)
        return line, expected

    def shows(self, board):
        """Whether the screen shows the discs of board (as the cells tell
        it); cells under a banner are not looked at."""
        picture = self.x.screenshot()
        shown = self.game.discs(picture)
        if shown is None:
            return False
        skip = BANNER_CELLS if self.game.banner_up(picture) else frozenset()
        colours = {"G": GREEN, "Y": YELLOW}
        wanted = {(col, row): colours[cell] for col, cells in enumerate(board, 1)
                  for row, cell in enumerate(cells, 1) if cell != "."}
        return all(shown.get(cell) == wanted.get(cell)
                   for cell in (set(wanted) | set(shown)) - skip)

    def cursor_line(self, col):
        """The screen's pixel where the cursor's left line runs in col, in
        a cell's black corner."""
        return self.game.at(self.x.screenshot(), (col - 1) * CELL_W + 1, 100)

    # ---- the tests ------------------------------------------------------------------

    def test_1_the_window_its_title_bar_and_the_empty_board(self):
        self.assertEqual(self.app.name, APP_NAME)
        self.assertEqual(window_class(self.x, self.window), WINDOW_CLASS)
        frame = self.frame(CAPTION)
        self.assertEqual(frame.getRoleName(), "frame")
        # One sentence with the first focus; the whole keys are F1's.
        self.assertEqual(frame.description, GREETING)
        buttons = [child for child in frame if child.getRoleName() == "push button"]
        self.assertEqual([b.name for b in buttons], ["System menu", "Minimize", "Close"])
        for button in buttons:
            action = button.queryAction()
            self.assertEqual([action.getName(i) for i in range(action.nActions)], ["Press"])
        # No table: a reader would give a table's rows a numbering of its
        # own, from the top.
        with self.assertRaises(NotImplementedError):
            self.board().queryTable()
        self.assertEqual(self.cells(), ["......"] * 7)

    def test_2_a_game_played_with_digits_ends_in_a_draw_heard_as_it_happens(self):
        # The window has the keys from its start: nothing activates it here.
        self.assertEqual(self.cursor_line(5), BLACK, "no cursor before a cursor key")
        board = ["......"] * 7
        start = time.monotonic()
        self.key("Right")
        self.wait_for(lambda: any(kind == "focus" and name == "column 5, row 1, empty"
                                  for at, kind, role, name, words in self.heard if at >= start),
                      "the cursor's cell focused")
        self.assertEqual(self.focused().description, column_words(5, ""))
        self.x.wait_for(lambda: self.cursor_line(5) == LIME, "the cursor on the screen")
        for turn in range(4):
            before = board
            line, board = self.play(["1"], board)
            self.assertRegex(line, r"^You played column 1, row \d\. I played column \d, row \d\.")
        self.assertNotIn(".", board[0], "column 1 is full")
        # Moved there by the turn, with the turn's line as its words, no
        # column line; unless the turn left the focus on the column's top
        # cell, where it was, and told its line apart.
        moved = before[0].count(".") != 1
        self.assertEqual((self.focused().name, self.focused().description),
                         (landing_words(1, board[0]), line if moved else ""))
        self.assertTrue(fits(self.cells(), board))

        # In the pause after the ending, keypad Enter is a reader's own key:
        # a reader's listener takes it, and the game plays nothing.
        taken = []
        def reader(event):
            if event.id != KP_ENTER:
                return False
            if event.type == self.pyatspi.KEY_PRESSED_EVENT:
                taken.append(time.monotonic())
            return True
        start = time.monotonic()
        self.key("1")
        self.wait_for_lines(start, 1, "the ending")
        self.pyatspi.Registry.registerKeystrokeListener(reader, synchronous=True, preemptive=True)
        try:
            typed = time.monotonic()
            self.key("KP_Enter")
            self.wait_for(lambda: taken, "keypad Enter at the reader")
            # The new game is told with the focus's move to the cursor's
            # landing cell on the cleared board, its words "New game.", so
            # that the move does not cut the ending's line off.
            new_at = self.wait_for(
                lambda: next((at for at, kind, role, name, words in self.heard if at >= start and
                              kind == "focus" and name == "column 1, row 1, empty"), None),
                "the new game")
        finally:
            self.pyatspi.Registry.deregisterKeystrokeListener(reader)
        (draw_at, draw), = self.told_after(start)[:1]
        self.assertEqual(draw, "Column 1 is full. Draw.")
        self.assertEqual(self.focused().description, "New game.")
        # In order: the ending, keypad Enter typed in the pause, the new game.
        self.assertLess(draw_at, typed, "the ending was heard only after the pause")
        self.assertLess(typed, new_at, "keypad Enter was typed in the pause")
        self.assertLess(taken[0], new_at, "the reader had keypad Enter only after the pause")
        print(f"keypad Enter at the reader {taken[0] - typed:.3f} s after it was typed, "
              f"{new_at - taken[0]:.3f} s before the new game", file=sys.stderr)
        # Whatever the pause held back has been played before a key typed now.
        self.key("Home")
        self.wait_focus(1, ["......"] * 7, "the cursor in the new game")
        self.assertEqual(self.lines_after(new_at), ["New game."], "a turn from the reader's key")
        self.assertEqual(self.cells(), ["......"] * 7)
        self.assertEqual(self.x.wait_for(lambda: self.shows(["......"] * 7), "an empty board"),
                         True)

    def test_3_a_game_played_with_the_cursor_is_won_by_the_computer(self):
        self.x.run("xdotool", "windowactivate", "--sync", self.window)
        self.key("End", "Left", "Left", "Left")
        board = ["......"] * 7
        lines = []
        for turn in range(5):
            start = time.monotonic()
            line, board = self.play(["Return" if turn % 2 else "space"], board)
            lines.append(line)
        self.assertTrue(all(re.match(r"You played column 4, row \d\. I played column \d, ", l)
                            for l in lines), lines)
        self.assertRegex(lines[-1], r"^You played column 4, row \d\. I played column \d, row "
                                    r"\d: four in a row, .+\. I win\.$")
        self.assertTrue(all("win" not in l for l in lines[:-1]), lines)
        # A key typed during the pause waits, and is the new game's first
        # move. The win's line is still being heard when the pause ends, so
        # "New game." is still waiting then: it comes in front of the turn's
        # line, in one line, and the turn does not cut it off.
        self.key("5")
        told = self.wait_for_lines(start, 2, "the new game and its first turn")
        self.assertTrue(told[1].startswith("New game. You played column 5, "), told)
        person, computer = map(int, TURN.match(told[1][len("New game. "):]).groups())
        board = ["......"] * 7
        board[4] = "G....."
        board[computer - 1] = board[computer - 1].replace(".", "Y", 1)
        self.wait_focus(5, board, "the digit's column")
        self.assertTrue(fits(self.cells(), board))

    def test_4_the_system_menu_and_the_about_dialog(self):
        menu_button = [c for c in self.frame(CAPTION) if c.name == "System menu"][0]
        start = time.monotonic()
        menu_button.queryAction().doAction(0)
        popup = self.wait_for(lambda: self.menus and self.menus[-1], "the system menu")
        self.assertEqual(popup.name, "System menu")
        # Told as it opens: the focus goes to its first entry.
        self.wait_for(lambda: any(kind == "focus" and role == "menu item" and
                                  name == "About Quadrel 4"
                                  for at, kind, role, name, _ in self.heard if at >= start),
                      "the menu's first entry focused")
        items = {item.name: item for item in popup if item.getRoleName() == "menu item"}
        self.assertEqual(list(items)[0], "About Quadrel 4")
        self.assertIn("Move", items)
        # The shortcut is the item's key binding, not part of its name.
        self.assertEqual(items["Close"].queryAction().getKeyBinding(0), "Alt+F4")
        self.assertEqual([name for name in items if "\t" in name], [])
        about = [item for item in popup if item.name == "About Quadrel 4"][0]
        about.queryAction().doAction(0)

        dialog = self.wait_for(lambda: self.frame(ABOUT_CAPTION), "the About dialog")
        # A dialog: a reader says its title and its texts as it opens.
        self.assertEqual(dialog.getRoleName(), "dialog")
        window = self.x.wait_for(lambda: self.x.find_window(ABOUT_CAPTION), "the dialog's window")
        self.assertEqual(window_class(self.x, window), WINDOW_CLASS)
        client = dialog[dialog.childCount - 1]
        read = [(c.getRoleName(), c.name) for c in client if c.name or c.getRoleName() == "text"]
        self.assertEqual(read, [
            ("push button", "Yes I Agree. [OK]"),
            ("label", "Quadrel 4 - Four in a Row"),
            ("label", "Version 4.0.1 (build 1207) for Linux"),
            ("label", "Copyright (c) 1999-2026 Ovrin Tarvek"),
            ("label", "Freeware: copy and share freely"),
            ("text", ""),
            ("push button", "No. I Don't Agree."),
            ("label", "Mail: ovrin@example.com"),
        ])
        buttons = [c for c in client if c.getRoleName() == "push button"]
        self.assertEqual([(b.name, b.description) for b in buttons],
                         [("Yes I Agree. [OK]", ""), ("No. I Don't Agree.", "Closes Quadrel 4.")])
        # The first focus on agreeing; Tab goes to the agreement, then ends
        # on disagreeing, then comes round again.
        stops = []
        for _ in range(4):
            stops.append(self.wait_for(
                lambda: next((c.name or c.getRoleName() for c in client
                              if c.getState().contains(self.pyatspi.STATE_FOCUSED)), None),
                "a focused control"))
            self.x.run("xdotool", "windowactivate", "--sync", window)
            self.key("Tab")
            self.wait_for(lambda: next((c.name or c.getRoleName() for c in client if
                                        c.getState().contains(self.pyatspi.STATE_FOCUSED)),
                                       None) != stops[-1], "the focus moved by Tab")
        self.assertEqual(stops, ["Yes I Agree. [OK]", "text", "No. I Don't Agree.",
                                 "Yes I Agree. [OK]"])
        agreement = [c for c in client if c.getRoleName() == "text"][0]
        self.assertEqual(agreement.description, "Quadrel 4 Licence Agreement")
        text = agreement.queryText()
        self.assertGreater(text.characterCount, 1000)
        self.assertTrue(text.getText(0, -1).startswith("Quadrel 4 Licence Agreement"))

        # Escape answers as agreeing: the dialog goes, and the focus is back
        # on the board's cursor cell.
        self.x.run("xdotool", "windowactivate", "--sync", window)
        start = time.monotonic()
        self.key("Escape")
        self.x.wait_for(lambda: self.x.find_window(ABOUT_CAPTION) is None, "the dialog gone")
        self.wait_for(lambda: any(kind == "focus" and CELL.fullmatch(name or "")
                                  for at, kind, role, name, words in self.heard
                                  if at >= start),
                      "the board's cell focused again")
        self.assertIsNone(self.game.program.poll(), "Escape is no disagreeing")
        start = time.monotonic()
        self.key("7")
        line = self.wait_for_lines(start, 1, "a turn after the dialog")[0]
        self.assertTrue(line.startswith("You played column 7, "), line)

        # The cursor shows until the mouse is pressed in the board.
        self.assertEqual(self.cursor_line(7), LIME)
        start = time.monotonic()
        self.game.click_column(1)
        self.wait_for_lines(start, 1, "the turn of a press")
        self.x.wait_for(lambda: self.cursor_line(7) == BLACK, "the cursor gone")
        self.assertIsNone(self.game.program.poll())



if __name__ == "__main__":
    unittest.main(argv=sys.argv[:1], verbosity=2)
