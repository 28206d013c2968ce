#!/usr/bin/python3
"""The game as a person who cannot see it meets it: played from the keyboard
alone and followed from the desktop's accessibility bus alone. A real X
session (Xvfb, openbox), a session bus with at-spi2-core's accessibility bus
and registry, the screen-reader switch of that bus turned on as a screen
reader turns it on, and a client reading the bus (pyatspi, as Orca does):
the window and its title bar, the board's 42 cells before and after keyed
turns, the line told after every turn, ending and new game, the system
menu, and the About dialog's texts and buttons in tab order.

    screen_reader_test.py PROGRAM

Run it with Debian's python3 (python3-pyatspi).
"""

import os
import subprocess
import sys
import time
import unittest
import warnings

from harness import (ABOUT_CAPTION, BANNER_CELLS, BLACK, CAPTION, CELL_W, GREEN, WHITE, YELLOW,
                     Game, window_class)
from xsession import XSession, end

APP_NAME = "Quadrel 4"
# Generous: a loaded machine may be slow to play a turn.
TIMEOUT = 20

PROGRAM = sys.argv[1]
# The X class of every window: the program file's name, whatever the name
# on the bus.
WINDOW_CLASS = os.path.basename(PROGRAM)


class AccessibilityBus:
    """A session bus for the X session, and on it the desktop's accessibility
    bus (the bus launcher starts the registry), with the screen-reader switch
    on."""

    def __init__(self, session):
        self.processes = []
        with session.log("dbus-daemon") as log:
            daemon = subprocess.Popen(
                ["dbus-daemon", "--session", "--nofork", "--print-address=1"],
                env=session.env, stdout=subprocess.PIPE, stderr=log, text=True)
        self.processes.append(daemon)
        address = daemon.stdout.readline().strip()
        if not address:
            raise AssertionError("the session bus did not start")
        session.env["DBUS_SESSION_BUS_ADDRESS"] = address
        with session.log("at-spi-bus-launcher") as log:
            self.processes.append(subprocess.Popen(
                ["/usr/libexec/at-spi-bus-launcher", "--launch-immediately"],
                env=session.env, stdout=subprocess.DEVNULL, stderr=log))
        # The client talks to the same buses.
        os.environ["DBUS_SESSION_BUS_ADDRESS"] = address
        os.environ["DISPLAY"] = session.env["DISPLAY"]
        from gi.repository import Gio, GLib
        bus = Gio.bus_get_sync(Gio.BusType.SESSION, None)
        session.wait_for(lambda: self.switch_on(bus, GLib), "the accessibility bus")

    @staticmethod
    def switch_on(bus, glib):
        try:
            bus.call_sync("org.a11y.Bus", "/org/a11y/bus", "org.freedesktop.DBus.Properties",
                          "Set", glib.Variant("(ssv)", ("org.a11y.Status", "ScreenReaderEnabled",
                                                        glib.Variant("b", True))),
                          None, 0, 1000, None)
            return True
        except glib.Error:
            return False

    def close(self):
        for process in reversed(self.processes):
            end(process)


class ScreenReader(unittest.TestCase):
    @classmethod
    def setUpClass(cls):
        cls.x = XSession()
        try:
            cls.bus = AccessibilityBus(cls.x)
        except BaseException:
            cls.x.close()
            raise
        # pyatspi's own calls into the library it wraps are deprecated there.
        warnings.filterwarnings("ignore", category=DeprecationWarning)
        import pyatspi
        from gi.repository import GLib
        cls.pyatspi, cls.glib, cls.context = pyatspi, GLib, GLib.MainContext.default()
        cls.heard, cls.menus = [], []
        pyatspi.Registry.registerEventListener(cls.hear, "object:state-changed:showing",
                                               "focus:")
        cls.game = Game(cls.x, PROGRAM)
        cls.window = cls.game.window
        cls.app = cls.wait_for(cls.find_app, "the program on the accessibility bus")

    @classmethod
    def tearDownClass(cls):
        cls.game.kill()
        cls.bus.close()
        cls.x.close()

    # ---- what the client hears and reads --------------------------------------

    @classmethod
    def hear(cls, event):
        """Keeps (time, kind, role, name) of what a screen reader would speak:
        notifications that show, and focus moves; and the menus that show
        (a popup is not among the program's windows)."""
        if event.type.startswith("object") and event.detail1 != 1:
            return
        try:
            role = event.source.getRoleName()
        except cls.glib.Error:
            return  # gone already
        if role == "popup menu" and event.type.startswith("object"):
            cls.menus.append(event.source)
        if event.type.startswith("focus") or role == "notification":
            cls.heard.append((time.monotonic(), event.type.split(":")[0], role,
                              event.source.name))

    @classmethod
    def wait_for(cls, condition, what, timeout=TIMEOUT):
        """Like the session's wait, with the client's events taken in."""
        deadline = time.monotonic() + timeout
        while time.monotonic() < deadline:
            while cls.context.iteration(False):
                pass
            result = condition()
            if result:
                return result
            time.sleep(0.01)
        raise AssertionError(f"timed out waiting for {what}")

    @classmethod
    def find_app(cls):
        """The program's application on the bus, found by its process, so
        that the name it gives is the test's to read."""
        desktop = cls.pyatspi.Registry.getDesktop(0)
        for app in desktop:
            if (app is not None and app.get_process_id() == cls.game.program.pid
                    and app.childCount > 0):
                return app
        return None

    def frame(self, caption):
        for window in self.app:
            if window is not None and window.name == caption:
                return window
        return None

    def board(self):
        frame = self.frame(CAPTION)
        return [child for child in frame if child.getRoleName() == "table"][0]

    def cells(self):
        """Each column bottom to top, as the cells' words say: G, Y or ."""
        table = self.board().queryTable()
        columns = []
        for col in range(7):
            cells = ""
            for row in range(5, -1, -1):
                name = table.getAccessibleAt(row, col).name
                self.assertTrue(name.startswith(f"column {col + 1}, row {6 - row}, "), name)
                cells += {"green": "G", "yellow": "Y", "empty": "."}[name.rsplit(", ", 1)[1]]
            columns.append(cells)
        return columns

    def lines_after(self, start):
        return [name for at, kind, role, name in self.heard
                if role == "notification" and at >= start]

    def wait_for_lines(self, start, count, what):
        return self.wait_for(lambda: (lambda lines: lines if len(lines) >= count else None)(
            self.lines_after(start)), what)

    def key(self, *keys):
        self.x.run("xdotool", "key", "--delay", "80", *keys)

    def play(self, keys, board):
        """Types keys that play one turn; returns the line told and the board
        the cells now show, checked against the line."""
        start = time.monotonic()
        self.key(*keys)
        line = self.wait_for_lines(start, 1, f"the line after {keys}")[0]
        if "played" not in line:
            return line, board
        words = line.split(".")[0].split(", ")
        person, computer = int(words[0].split()[-1]), int(words[1].split()[-1])
        expected = list(board)
        for col, disc in ((person, "G"), (computer, "Y")):
            cells = expected[col - 1].rstrip(".") + disc
            expected[col - 1] = cells + "." * (6 - len(cells))
        if "win" not in line:
            self.assertEqual(self.cells(), expected, line)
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
        buttons = [child for child in frame if child.getRoleName() == "push button"]
        self.assertEqual([b.name for b in buttons], ["System menu", "Minimize", "Close"])
        for button in buttons:
            action = button.queryAction()
            self.assertEqual([action.getName(i) for i in range(action.nActions)], ["Press"])
        table = self.board()
        self.assertEqual(table.name, "Board")
        self.assertEqual((table.queryTable().nRows, table.queryTable().nColumns), (6, 7))
        self.assertEqual(self.cells(), ["......"] * 7)

    def test_2_a_game_played_with_digits_ends_in_a_draw_heard_as_it_happens(self):
        # The window has the keys from its start: nothing activates it here.
        self.assertEqual(self.cursor_line(5), BLACK, "no cursor before a cursor key")
        start = time.monotonic()
        self.key("Right")
        self.wait_for(lambda: any(kind == "focus" and name == "column 5, row 1, empty"
                                  for at, kind, role, name in self.heard if at >= start),
                      "the cursor's cell focused")
        self.x.wait_for(lambda: self.cursor_line(5) == WHITE, "the cursor on the screen")
        start = time.monotonic()
        self.key("Home")
        self.wait_for(lambda: any(kind == "focus" and name == "column 1, row 1, empty"
                                  for at, kind, role, name in self.heard if at >= start),
                      "the first column's cell focused")
        board = ["......"] * 7
        for turn in range(4):
            line, board = self.play(["1"], board)
            self.assertTrue(line.startswith("You played column 1, I played column "), line)
        self.assertNotIn(".", board[0], "column 1 is full")

        start = time.monotonic()
        self.key("1")
        self.wait_for_lines(start, 2, "the ending and the new game")
        (draw_at, draw), (new_at, new) = [(at, name) for at, kind, role, name in self.heard
                                          if role == "notification" and at >= start][:2]
        self.assertEqual(draw, "Column 1 is full. Draw.")
        self.assertEqual(new, "New game.")
        self.assertGreater(new_at - draw_at, 2.5, "the ending was heard as the pause began")
        self.assertEqual(self.cells(), ["......"] * 7)

    def test_3_a_game_played_with_the_cursor_is_won_by_the_computer(self):
        self.x.run("xdotool", "windowactivate", "--sync", self.window)
        self.key("End", "Left", "Left", "Left")
        board = ["......"] * 7
        lines = []
        for turn in range(5):
            start = time.monotonic()
            line, board = self.play(["Return" if turn % 2 else "space"], board)
            lines.append(line)
        self.assertTrue(all(l.startswith("You played column 4, I played column ") for l in lines),
                        lines)
        self.assertTrue(lines[-1].endswith(". I win."), lines)
        self.assertTrue(all("win" not in l for l in lines[:-1]), lines)
        # A key typed during the pause waits, and is the new game's first move.
        self.key("5")
        told = self.wait_for_lines(start, 3, "the new game and its first turn")
        self.assertEqual(told[1], "New game.")
        self.assertTrue(told[2].startswith("You played column 5, "), told)
        self.assertEqual(self.cells()[4], "G.....")

    def test_4_the_system_menu_and_the_about_dialog(self):
        menu_button = [c for c in self.frame(CAPTION) if c.name == "System menu"][0]
        menu_button.queryAction().doAction(0)
        popup = self.wait_for(lambda: self.menus and self.menus[-1], "the system menu")
        self.assertEqual(popup.name, "System menu")
        items = [item.name for item in popup if item.getRoleName() == "menu item"]
        self.assertEqual(items[0], "About Quadrel 4")
        self.assertIn("Move", items)
        about = [item for item in popup if item.name == "About Quadrel 4"][0]
        about.queryAction().doAction(0)

        dialog = self.wait_for(lambda: self.frame(ABOUT_CAPTION), "the About dialog")
        self.assertEqual(dialog.getRoleName(), "frame")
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
        agreement = [c for c in client if c.getRoleName() == "text"][0]
        self.assertEqual(agreement.description, "Quadrel 4 Licence Agreement")
        text = agreement.queryText()
        self.assertGreater(text.characterCount, 1000)
        self.assertTrue(text.getText(0, -1).startswith("Quadrel 4 Licence Agreement"))

        # Agreeing closes the dialog; the game has the keys again.
        ok = [c for c in client if c.name == "Yes I Agree. [OK]"][0]
        ok.queryAction().doAction(0)
        self.x.wait_for(lambda: self.x.find_window(ABOUT_CAPTION) is None, "the dialog gone")
        start = time.monotonic()
        self.key("7")
        line = self.wait_for_lines(start, 1, "a turn after the dialog")[0]
        self.assertTrue(line.startswith("You played column 7, "), line)

        # The cursor shows until the mouse is pressed in the board.
        self.assertEqual(self.cursor_line(7), WHITE)
        start = time.monotonic()
        self.game.click_column(1)
        self.wait_for_lines(start, 1, "the turn of a press")
        self.x.wait_for(lambda: self.cursor_line(7) == BLACK, "the cursor gone")
        self.assertIsNone(self.game.program.poll())



if __name__ == "__main__":
    unittest.main(argv=sys.argv[:1], verbosity=2)
