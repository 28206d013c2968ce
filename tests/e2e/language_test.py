#!/usr/bin/python3
"""The program in another language, followed from the accessibility bus as
a screen reader follows it: started with LANGUAGE set, it gives its window's
caption, the cursor's column line, a turn's line, the system menu's first
entry and the About dialog's title in that language. The words expected are
read from the language's catalogue (po/<language>.po), as gettext takes
them: a message the catalogue leaves untranslated, or marks fuzzy, stays
English. A language not yet in po/LINGUAS is skipped.

    language_test.py PROGRAM PO_DIRECTORY

Run it with Debian's python3 (python3-pyatspi).
"""

import os
import re
import sys
import time
import unittest

from atspi_client import AtspiTestCase
from harness import Game

# The catalogues are read as the catalogue checks read them.
sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "po"))
from po_file import languages, read_po  # noqa: E402

PROGRAM, PO_DIR = sys.argv[1], sys.argv[2]


def read_catalogue(language):
    """{English text: translation} of po/<language>.po, the translations
    gettext gives: neither fuzzy nor empty, nor kept only as obsolete."""
    with open(os.path.join(PO_DIR, language + ".po"), encoding="utf-8") as f:
        entries = read_po(f.read())
    return {e["msgid"]: e["msgstr"] for e in entries
            if e["msgid"] and e.get("msgstr") and e["msgctxt"] is None
            and "msgid_plural" not in e and "fuzzy" not in e["flags"]}


class Words:
    """A language's words: the English text's translation, or the English
    text where there is none."""

    def __init__(self, language):
        self.catalogue = read_catalogue(language)

    def __call__(self, english, *values):
        """The text with %1, %2... filled in."""
        return re.sub(r"%(\d)", lambda m: str(values[int(m[1]) - 1]),
                      self.catalogue.get(english, english))

    def pattern(self, english):
        """A regular expression for the text with numbers in place of %1,
        %2...; group pN holds %N."""
        seen, parts = set(), []
        for part in re.split(r"(%\d)", self.catalogue.get(english, english)):
            if re.fullmatch(r"%\d", part):
                name = "p" + part[1]
                parts.append(f"(?P={name})" if name in seen else rf"(?P<{name}>\d+)")
                seen.add(name)
            else:
                parts.append(re.escape(part))
        return re.compile("".join(parts))

    def menu(self, english):
        """A menu entry's name, without the mark of its access key."""
        return re.sub(r"&(.)", r"\1", self(english))

    def translated(self, english):
        return english in self.catalogue


CAPTION = "Ovrin Tarvek Presents Quadrel 4"
ABOUT_CAPTION = "About Quadrel Rozo"
ABOUT = "About Quadrel 4"
SYSTEM_MENU = "System menu"
BOARD = "Board"
CELL_EMPTY = "column %1, row %2, empty"
COLUMN_EMPTY = "Column %1: empty. Lands in row %2."
COLUMN = "Column %1: %2. Lands in row %3."
GREEN = "green"
TURN = "You played column %1, row %2. I played column %3, row %4."


class InLanguages(AtspiTestCase):
    """One X session and accessibility bus, the program started in it once
    for each language."""
    EVENTS = ("object:state-changed:showing", "focus:")

    @classmethod
    def hear(cls, event):
        """Keeps the lines told, as (time, words): the notifications that
        show and the words a focus move says after its cell; and the menus
        that show."""
        focus = event.type.startswith("focus")
        if not focus and event.detail1 != 1:
            return
        try:
            role = event.source.getRoleName()
            words = event.source.description if focus else event.source.name
        except cls.glib.Error:
            return
        if role == "popup menu" and not focus:
            cls.menus.append(event.source)
        elif role == "notification" or (focus and words):
            cls.heard.append((time.monotonic(), words))

    def frame(self, app, name):
        return next((w for w in app if w is not None and w.name == name), None)

    def focused_cell(self, frame, board_name):
        """The focused cell below the board, or None."""
        boards = [c for c in frame if c.name == board_name]
        parents = boards
        while parents:
            children = [c for p in parents for c in p if c is not None]
            for child in children:
                if child.childCount == 0 and child.getState().contains(
                        self.pyatspi.STATE_FOCUSED):
                    return child
            parents = [c for c in children if c.childCount > 0]
        return None

    def check_language(self, language):
        if language not in languages(PO_DIR):
            self.skipTest(f"{language} is not in po/LINGUAS yet: its catalogue is not built in")
        words = Words(language)
        texts = (CAPTION, ABOUT_CAPTION, ABOUT, CELL_EMPTY, COLUMN_EMPTY, COLUMN, TURN)
        print(f"{language}: translated: " + "; ".join(t for t in texts if words.translated(t)) +
              " | English still: " + ("; ".join(t for t in texts if not words.translated(t))
                                      or "none"), file=sys.stderr)
        before = dict(os.environ), dict(self.x.env)
        with Game(self.x, PROGRAM, LANGUAGE=language) as game:
            self.assertEqual((dict(os.environ), dict(self.x.env)), before,
                             "the program's language set for the test or the session")
            self.assertEqual(self.x.run("xdotool", "getwindowname", game.window).strip(),
                             words(CAPTION))
            app = self.wait_for(lambda: self.find_app(game), "the program on the bus")
            frame = self.wait_for(lambda: self.frame(app, words(CAPTION)), "the main window")

            # The cursor's column line: the focused cell's description.
            self.key("Right")
            cell = self.wait_for(
                lambda: (lambda c: c if c is not None and c.name == words(CELL_EMPTY, 5, 1)
                         else None)(self.focused_cell(frame, words(BOARD))),
                f"the focus on {words(CELL_EMPTY, 5, 1)!r}")
            column_line = cell.description
            self.assertEqual(column_line, words(COLUMN_EMPTY, 5, 1))

            # A turn's line.
            start = time.monotonic()
            self.key("4")
            line = self.wait_for(lambda: next((n for at, n in self.heard if at >= start), None),
                                 "the turn's line")
            turn = words.pattern(TURN).fullmatch(line)
            self.assertIsNotNone(turn, f"{line!r} is not {words(TURN, 4, 1, '?', '?')!r}")
            computer = int(turn["p3"])
            self.assertEqual((turn["p1"], turn["p2"], turn["p4"]),
                             ("4", "1", "2" if computer == 4 else "1"), line)
            # Up: the cursor's column, now holding the person's disc.
            start = time.monotonic()
            self.key("Up")
            held = words(GREEN) if computer != 4 else words("%1, %2", words(GREEN),
                                                                  words("yellow"))
            column = words(COLUMN, 4, held, 2 if computer != 4 else 3)
            self.assertEqual(self.wait_for(lambda: next(
                (n for at, n in self.heard if at >= start), None), "Up's line"), column)

            # The system menu's first entry and the About dialog's title.
            button = [c for c in frame if c.name == words(SYSTEM_MENU)][0]
            button.queryAction().doAction(0)
            popup = self.wait_for(lambda: self.menus and self.menus[-1], "the system menu")
            entries = [item for item in popup if item.getRoleName() == "menu item"]
            entry = entries[0].name
            self.assertEqual(entry, words.menu(ABOUT))
            entries[0].queryAction().doAction(0)
            dialog = self.wait_for(lambda: self.frame(app, words(ABOUT_CAPTION)),
                                   f"the About dialog as {words(ABOUT_CAPTION)!r}")
            self.assertEqual(dialog.getRoleName(), "dialog")
            window = self.x.wait_for(lambda: self.x.find_window(words(ABOUT_CAPTION)),
                                     "the dialog's window")
            self.x.run("xdotool", "windowactivate", "--sync", window)
            self.key("Escape")
            self.x.wait_for(lambda: self.x.find_window(words(ABOUT_CAPTION)) is None,
                            "the dialog gone")
            print(f"{language}: caption {words(CAPTION)!r}; column line {column_line!r}; "
                  f"turn {line!r}; Up {column!r}; menu {entry!r}; About "
                  f"{words(ABOUT_CAPTION)!r}", file=sys.stderr)
            game.close(self)

    def test_german(self):
        self.check_language("de")

    def test_japanese(self):
        self.check_language("ja")

    def test_chinese(self):
        self.check_language("zh_CN")


if __name__ == "__main__":
    unittest.main(argv=sys.argv[:1], verbosity=2)
