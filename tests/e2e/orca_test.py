#!/usr/bin/python3
"""The game played as a blind person plays it, with the desktop's screen
reader itself (Orca) running beside it: what Orca says is read from its
debug log, where every utterance is a timestamped SPEECH OUTPUT line. The
keys are read with the window; each cursor key is one line naming its
column; after a turn the played column's line is said; a full column is
called full; an ending is heard after its key and before the next game's
"New game." (how soon: bench/e2e/bench_endings.py); Orca's own keys
typed in the pause after an ending are answered by Orca and are no moves;
a turn's line and an ending's are heard whole, nothing of the game's said
over them (the log's times against the time the line takes to say); a
move typed in the pause comes after "New game." has been heard; the
reading keys (Up, B, T, R, F1) say their lines of the board played; the
system menu is told as it opens.

Orca runs in a home of its own, and a process namespace of its own
(orca_reader.py).

    orca_test.py PROGRAM

Run it with Debian's python3 (orca, python3-pyatspi).
"""

import re
import sys
import unittest

from harness import CAPTION, Game
from orca_reader import TIMEOUT, Orca, plain, since, time_of_day
from xsession import AccessibilityBus, XSession

PROGRAM = sys.argv[1]


def column_words(col, cells):
    """The line of a column as the cursor's landing cell names it, from
    its discs bottom to top ("G", "Y")."""
    if len(cells) == 6:
        return f"Column {col} is full."
    if not cells:
        return f"Column {col}: empty. Lands in row 1."
    colours = ", ".join({"G": "green", "Y": "yellow"}[disc] for disc in cells)
    return f"Column {col}: {colours}. Lands in row {len(cells) + 1}."


TURN = re.compile(r"You played column (\d), row \d\. I played column (\d), row \d\.")
# How long a line takes to say, as the game paces its lines: about three
# words a second, Orca's usual rate.
SECONDS_A_WORD = 0.333
# What the log's times may be off by, either way, from the program's saying
# a line to Orca's logging it.
SLACK = 0.25
KEYS = ("Keys: 1 to 7 or keypad 1 to 7: drop your disc in that column. Left: move the column "
        "cursor left. Right: move the column cursor right. Home: take the cursor to the first "
        "column. End: take the cursor to the last column. Down, Return, Enter or Space: drop "
        "your disc in the cursor's column. Up: say what the cursor's column holds. B: read the "
        "board, row by row from the bottom. T: say where one more disc makes four. R: say the "
        "last turn again. F1: say these keys. Shift+F10 or the Menu key: open the system menu.")
COLOURS = {"G": "green", "Y": "yellow"}


def time_to_say(line):
    return len(plain(line).split()) * SECONDS_A_WORD


def spoken_list(items):
    """"1", "1, 5", "1, 2, 5"."""
    return ", ".join(items)


def board_words(board):
    """Key B's line for a board (columns of "G", "Y" bottom to top): row by
    row from the bottom, each the colour of its leftmost disc first."""
    rows = []
    for row in range(6):
        discs = [(col, cells[row]) for col, cells in enumerate(board, 1) if len(cells) > row]
        if not discs:
            continue
        order = [discs[0][1]] + [c for c in "GY" if c != discs[0][1]]
        parts = [f"{COLOURS[c]} {spoken_list([str(col) for col, d in discs if d == c])}"
                 for c in order if any(d == c for _, d in discs)]
        rows.append(f"Row {row + 1}: {', '.join(parts)}.")
    return " ".join(rows) or "The board is empty."


def threat_sentences(board):
    """Key T's sentences for a board: every empty cell where one more disc
    of a colour makes four (across, up or diagonally), the person's first;
    a cell above the column's landing row says when the column reaches
    it."""
    def disc(col, row):
        cells = board[col - 1] if 1 <= col <= 7 else ""
        return cells[row - 1] if 1 <= row <= len(cells) else None

    sentences = []
    for colour, who in (("G", "You"), ("Y", "I")):
        for col in range(1, 8):
            landing = len(board[col - 1]) + 1
            for row in range(landing, 7):
                def run(dc, dr):
                    n = 1
                    while disc(col + dc * n, row + dr * n) == colour:
                        n += 1
                    return n - 1
                if any(run(dc, dr) + run(-dc, -dr) >= 3
                       for dc, dr in ((1, 0), (0, 1), (1, 1), (1, -1))):
                    sentences.append(f"{who} can win in column {col}." if row == landing else
                                     f"{who} can win in column {col} when it reaches row {row}.")
    return sentences
PLAYED = re.compile(r"You played column \d|Column \d is full\. Draw\.")
CELL = re.compile(r"column \d, row \d, (?:green|yellow|empty)")
GREETING = "You play green. Keys 1 to 7 drop a disc; F1 says all keys."
# Orca's answers to Insert + keypad Enter: the window's title, or, when it
# comes within half a second of a Return (the toolkit names keypad Enter
# "Return" too, and Orca takes it for a second press), the status bar's.
TITLE_ANSWERS = (CAPTION, "Status bar not found")


class WithOrca(unittest.TestCase):
    @classmethod
    def setUpClass(cls):
        cls.x = XSession()
        cls.bus = cls.orca = cls.game = None
        try:
            cls.bus = AccessibilityBus(cls.x)
            cls.orca = Orca(cls.x)
            cls.started = time_of_day()
            cls.game = Game(cls.x, PROGRAM)
        except BaseException:
            cls.tearDownClass()
            raise
        # Column by column, the discs bottom to top ("G", "Y").
        cls.board = [""] * 7

    @classmethod
    def tearDownClass(cls):
        for part in (cls.game and cls.game.kill, cls.orca and cls.orca.close,
                     cls.bus and cls.bus.close, cls.x.close):
            if part:
                part()

    def key(self, *keys):
        """Types keys; returns the time of day just before they were sent."""
        sent = time_of_day()
        self.x.run("xdotool", "key", "--delay", "80", *keys)
        return sent

    def wait_said(self, start, words, what=None):
        return self.orca.wait_for(lambda: self.orca.after(start, words), what or repr(words))

    def heard_whole(self, at, line):
        """Waits until the utterance of line at time of day at has had the
        time to be said, and a little more; returns what else began to be
        said in that time, as (delay from at, text)."""
        end = at + time_to_say(line)
        self.orca.wait_for(lambda: since(end + 1, time_of_day()) >= 0, f"{line!r} to be said")
        self.orca.read()
        said = [(t, text) for t, text, raw in self.orca.said if since(at, t) >= 0]
        mine = next(i for i, (t, text) in enumerate(said) if t == at and text == line)
        return [(since(at, t), text) for t, text in said[mine + 1:]
                if since(at, t) < time_to_say(line) - SLACK]

    def wait_saying(self, start, words, what=None):
        """Waits for an utterance from start that holds words."""
        return self.orca.wait_for(
            lambda: next(((d, t) for d, t in self.orca.between(start) if words in t), None),
            what or repr(words))

    def cursor(self, keys_and_columns):
        """Types cursor keys one at a time, each once the reader has said
        the last one's line; returns, for each key, everything said from it
        to the next key (the last key's up to its own line)."""
        said = []
        sent = None
        for key, col in keys_and_columns:
            now = self.key(key)
            if sent is not None:
                said.append([text for _, text in self.orca.between(sent, now)])
            self.wait_saying(now, column_words(col, self.board[col - 1]), f"{key}'s line")
            sent = now
        return said

    def test_1_the_window_greets_in_one_sentence(self):
        said = self.orca.wait_for(
            lambda: (lambda lines: lines if any(GREETING in t for t in lines) else None)(
                [text for _, text in self.orca.between(self.started)]),
            "the window's greeting")
        spoken = " ".join(said)
        self.assertIn(CAPTION, spoken[:spoken.index(GREETING)], "the window's title first")
        self.assertNotIn("Keys:", spoken, "the whole keys are F1's")
        print("first focus: " + " | ".join(said), file=sys.stderr)

    def test_2_one_line_for_each_cursor_key(self):
        # The cursor starts in the middle column. The last key only closes
        # the one before it.
        said = self.cursor([("Right", 5), ("Left", 4), ("Home", 1), ("End", 7), ("Left", 6)])
        print("cursor keys: " + " || ".join(" | ".join(lines) for lines in said), file=sys.stderr)
        # The cell's own words, then the column's line, each said once.
        for col, lines in zip((5, 4, 1, 7), said):
            spoken = " ".join(lines)
            self.assertEqual(spoken.count(column_words(col, "")), 1, lines)
            self.assertEqual(spoken.count(f"column {col}, row 1, empty"), 1, lines)
            self.assertLess(spoken.index(f"column {col}, row 1"),
                            spoken.index(column_words(col, "")), lines)

    def turn(self, key):
        """Types a key that plays a turn; returns the delay from the key and
        the line told, what was said from the key up to it as (delay, text),
        and the time of day Orca said the line."""
        sent = self.key(key)
        at, line = self.orca.wait_for(
            lambda: next(((t, text) for t, text, raw in self.orca.said
                          if since(sent, t) >= 0 and PLAYED.search(text)), None),
            f"the line after {key}")
        delay = since(sent, at)
        return delay, line, [(d, text) for d, text in self.orca.between(sent) if d <= delay], at

    def test_2b_the_reading_keys_before_any_turn(self):
        # The cursor is on column 6, where test 2 left it.
        for key, words in (("r", "No turn yet."), ("b", "The board is empty."),
                           ("t", "No threats."), ("Up", column_words(6, "")), ("F1", KEYS)):
            sent = self.key(key)
            self.wait_said(sent, words, f"{key}'s line")
        print(f"F1: {self.orca.after(sent, KEYS)[1]}", file=sys.stderr)

    def reading_keys(self, col, last_turn):
        """Up, B, T and R on the board played, the cursor on col: each says
        its line of that board."""
        said = {}
        for key, words in (("Up", column_words(col, self.board[col - 1])),
                           ("b", board_words(self.board)), ("r", last_turn)):
            sent = self.key(key)
            said[key] = self.wait_said(sent, words, f"{key}'s line {words!r}")[1]
        said["t"] = self.threats()
        print("reading keys on " + " ".join(c or "-" for c in self.board) + ": " +
              " || ".join(f"{k}: {t}" for k, t in said.items()), file=sys.stderr)

    def threats(self):
        """T on the board played: its line names every cell where one more
        disc makes four, the person's first; returns the line."""
        sent = self.key("t")
        wanted = threat_sentences(self.board)
        _, line = self.orca.wait_for(
            lambda: next(((d, t) for d, t in self.orca.between(sent)
                          if re.search(r"can win in column|No threats", t)), None), "T's line")
        if not wanted:
            self.assertEqual(plain(line), plain("No threats."))
            return line
        sentences = [plain(s) for s in re.split(r"(?<=\.) ", plain(line) + ".")]
        self.assertCountEqual(sentences, [plain(s) for s in wanted], line)
        whose = [s.startswith("You") for s in sentences]
        self.assertEqual(whose, sorted(whose, reverse=True), "the person's threats first")
        return line

    def test_3_turns_fill_a_column_and_a_press_there_is_a_draw_heard_in_the_pause(self):
        self.cursor([("Home", 1)])
        unsaid, cut = [], []
        overlaps = []
        while len(self.board[0]) < 6:
            delay, line, said, at = self.turn("Return")
            person, computer = map(int, TURN.search(line).groups())
            self.board[person - 1] += "G"
            person_row = len(self.board[person - 1])
            self.board[computer - 1] += "Y"
            computer_row = len(self.board[computer - 1])
            # The turn that fills the cursor's column says so: the reader
            # does not read the cell it stays on again.
            filled = " Column 1 is full." if len(self.board[0]) >= 6 else ""
            self.assertEqual(plain(line),
                             plain(f"You played column 1, row {person_row}. I played column "
                                   f"{computer}, row {computer_row}.{filled}"))
            # The focus moves to the landing cell of the column played with
            # the turn's line as its words: the column's line is not said.
            words = column_words(1, self.board[0])
            if any(words in text for d, text in said[:-1]):
                unsaid.append((words, said))
            # The move's cell is said with the line, in one presentation,
            # not apart before a line of its own (a notification), which
            # cuts it off.
            if line.startswith("notification") and any(CELL.search(t) for d, t in said[:-1]):
                cut.append(said)
            # Heard whole: nothing begins while it is said.
            over = self.heard_whole(at, line)
            if over:
                overlaps.append((line, over))
            print(f"turn: {' | '.join(text for d, text in said)}; then for {time_to_say(line):.1f} s: "
                  f"{over or 'nothing'}", file=sys.stderr)
        said = self.cursor([("Right", 2), ("Left", 1), ("Right", 2)])
        self.assertIn("Column 1 is full.", " ".join(said[1]))
        with self.subTest("turns' lines heard whole"):
            self.assertEqual(overlaps, [])
        self.reading_keys(2, line)

        sent = self.key("1")
        delay, draw = self.wait_said(sent, "Column 1 is full. Draw.")
        new_game, _ = self.wait_said(sent, "New game.")
        self.board[:] = [""] * 7
        with self.subTest("no column line over a turn's"):
            self.assertEqual(unsaid, [])
        with self.subTest("no cell cut off by a turn's line"):
            self.assertEqual(cut, [])
        with self.subTest("the draw heard in the pause, before the new game"):
            self.assertLess(delay, new_game, draw)

    def test_4_a_win_is_heard_in_the_pause_and_the_readers_keys_there_are_no_moves(self):
        self.cursor([("End", 7), ("Left", 6), ("Left", 5), ("Left", 4)])
        delays, threats = [], []
        for _ in range(5):
            delay, line, _, at = self.turn("Return")
            delays.append(delay)
            if "win" in line:
                break
            person, computer = map(int, TURN.search(line).groups())
            self.board[person - 1] += "G"
            self.board[computer - 1] += "Y"
            threats.append(self.threats())
        ended_at = at
        self.board[:] = [""] * 7
        print(f"T between the turns: {' || '.join(threats)}", file=sys.stderr)

        # Orca's "read the title" in the three seconds' pause: Orca answers,
        # the game plays nothing, the next game starts empty.
        title_key = self.key("Insert+KP_Enter")
        title = self.orca.wait_for(lambda: next(((d, t) for d, t in self.orca.between(title_key)
                                                 if any(a in t for a in TITLE_ANSWERS)), None),
                                   "Orca's answer")
        new_game = self.wait_said(title_key, "New game.")
        # Whatever the pause held back has been played before a key typed now.
        probe = self.key("Right")
        self.wait_said(probe, column_words(5, ""), "the new game's cursor line")
        played = [text for _, text in self.orca.between(title_key) if PLAYED.search(text)]
        self.assertEqual(played, [])
        self.assertEqual(self.x.wait_for(lambda: self.game.discs() == {}, "an empty board"), True)

        self.assertLess(title[0], new_game[0], "Orca's answer came after the pause")
        # The game's own "New game." waits until the win has been heard
        # whole; Orca's answer to its own key may come over it.
        new_game_at = next(t for t, text, raw in self.orca.said
                           if since(title_key, t) >= 0 and plain(text) == plain("New game."))
        self.assertGreaterEqual(since(ended_at, new_game_at), time_to_say(line) - SLACK,
                                f"'New game.' began {since(ended_at, new_game_at):.2f} s into "
                                f"{line!r}")
        self.assertRegex(plain(line), r"^You played column 4, row \d\. I played column \d, "
                                      r"row \d: four in a row, .+\. I win$")
        print(f"turns' lines {', '.join(f'{d:.3f}' for d in delays)} s after their keys; in "
              f"the pause, the title {title[0]:.3f} s after its key, the new game "
              f"{new_game[0]:.3f} s", file=sys.stderr)

    def test_4b_a_move_typed_in_the_pause_comes_after_the_new_game_is_heard(self):
        self.cursor([("End", 7), ("Left", 6), ("Left", 5), ("Left", 4)])
        for _ in range(8):
            _, ending, _, ended_at = self.turn("Return")
            if "win" in ending or "Draw" in ending:
                break
        sent = self.key("5")
        move_at, move = self.orca.wait_for(
            lambda: next(((t, text) for t, text, raw in self.orca.said
                          if since(sent, t) >= 0 and "You played column 5" in text), None),
            "the move typed in the pause")
        said = [(round(since(ended_at, t), 3), text) for t, text, raw in self.orca.said
                if since(ended_at, t) >= 0 and since(move_at, t) <= 0]
        print(f"an ending and a move typed in its pause: {said}", file=sys.stderr)
        turn = TURN.search(move)
        self.assertIsNotNone(turn, move)
        self.board[:] = [""] * 7
        self.board[4] += "G"
        self.board[int(turn[2]) - 1] += "Y"
        if plain(move).startswith("New game. You played column 5"):
            return  # in front of the move's line, in one
        new_game = [t for t, text, raw in self.orca.said if plain(text) == plain("New game.")
                    and since(ended_at, t) >= 0 and since(move_at, t) <= 0]
        self.assertTrue(new_game, f"no 'New game.' before {move!r}: {said}")
        self.assertGreaterEqual(since(new_game[-1], move_at),
                                time_to_say("New game.") - SLACK,
                                f"{move!r} began before 'New game.' was heard: {said}")

    def test_5_the_system_menu_is_told_as_it_opens(self):
        opened = self.key("shift+F10")
        # The menu opens on its first entry, which the reader says at once.
        self.wait_said(opened, "About Quadrel 4")
        sent = self.key("Up")
        delay, item = self.orca.wait_for(
            lambda: next(((d, t) for d, t in self.orca.between(sent) if t.startswith("Close")),
                         None), "the last item")
        said = [text for _, text in self.orca.between(opened, sent)]
        closed = self.key("Escape")
        while_open = [text for _, text in self.orca.between(opened, closed)]
        # Closed, the reader is back on the cursor's cell.
        self.orca.wait_for(lambda: any(CELL.search(text) for _, text in self.orca.between(closed)),
                           "the cursor's cell again")
        print(f"menu: {' | '.join(said)} || Up: {item} || Escape: "
              f"{' | '.join(t for _, t in self.orca.between(closed))}", file=sys.stderr)
        self.assertNotIn("\t", item)
        self.assertTrue(any(text.startswith("About Quadrel 4") for text in said), said)
        with self.subTest("nothing of the window while the menu is open"):
            self.assertFalse([t for t in while_open if GREETING in t or "Keys:" in t
                              or CAPTION in t], while_open)
        with self.subTest("back on the cell, the last turn not said again"):
            back = [t for _, t in self.orca.between(closed)]
            self.assertFalse([t for t in back if PLAYED.search(t)], back)

    def test_5b_the_about_dialog_from_the_keyboard(self):
        opened = self.key("shift+F10")
        self.wait_said(opened, "About Quadrel 4")
        chosen = self.key("Return")
        # Its title and its lines, then the first focus on agreeing.
        self.wait_saying(chosen, "Quadrel 4 - Four in a Row", "the dialog's lines")
        self.wait_saying(chosen, "Yes I Agree", "the agree button")
        said = [text for _, text in self.orca.between(chosen)]
        closed = self.key("Escape")
        self.orca.wait_for(lambda: any(CELL.search(text) for _, text in self.orca.between(closed)),
                           "the cursor's cell again")
        print(f"About: {' | '.join(said)} || Escape: "
              f"{' | '.join(t for _, t in self.orca.between(closed))}", file=sys.stderr)
        spoken = " ".join(said)
        self.assertIn("Version 4.0.1", spoken)
        self.assertNotIn("Licence Agreement", spoken, "the licence waits for Tab")
        self.assertNotIn("No. I Don't Agree", spoken)
        # The game goes on.
        self.assertIsNone(self.game.program.poll())
        probe = self.key("Home")
        self.wait_saying(probe, column_words(1, self.board[0]), "a cursor key after the dialog")

    def test_6_the_game_closes_well(self):
        self.assertIsNone(self.game.program.poll(), self.game.errors())
        self.game.close(self)


if __name__ == "__main__":
    unittest.main(argv=sys.argv[:1], verbosity=2)
