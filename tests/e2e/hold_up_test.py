#!/usr/bin/env python3
"""The real program on a real X server, treated roughly: closed the moment a
press has gone in (while the computer thinks), closed during the pause after
a game, played with no working audio and with a sound server that dies in
the middle of a game, shown on a screen scaled twice, and pressed at the
borders of the columns and the client area at every usual scale.

    hold_up_test.py PROGRAM OUTPUT_DIR
"""

import math
import os
import shutil
import signal
import subprocess
import sys
import tempfile
import time
import unittest

from xsession import XSession

CAPTION = "Ovrin Tarvek Presents Quadrel 4"
ABOUT_CAPTION = "About Quadrel Rozo"
CLIENT_WIDTH, CLIENT_HEIGHT = 750, 468
BORDER, TITLE = 3, 20                  # the main window's frame, in logical pixels
ABOUT_BORDER = 4                       # the About dialog is sizeable
DISAGREE = (8 + 153 // 2, 412 + 29 // 2)  # the About dialog's Button1, client pixels
CELL_W, CELL_H = 107, 78
WHITE, GREEN, YELLOW = (255, 255, 255), (0, 128, 0), (255, 255, 0)
BLACK, RED, BLUE = (0, 0, 0), (255, 0, 0), (0, 0, 255)
SANITIZER_WORDS = ("AddressSanitizer", "LeakSanitizer", "runtime error:")

PROGRAM, OUTPUT = sys.argv[1], sys.argv[2]


class Game:
    """One run of the program in an X session, seen through screenshots."""

    def __init__(self, x, scale=1, **env):
        self.x, self.scale = x, scale
        self.program = subprocess.Popen([PROGRAM], env=dict(x.env, **env),
                                        stdout=subprocess.DEVNULL, stderr=subprocess.PIPE,
                                        text=True)
        try:
            # Generous: a sanitizer build on a busy machine starts slowly.
            self.window = x.wait_for(lambda: x.find_window(CAPTION), "the main window", 30)
            left, top, width, height, _ = x.geometry(self.window)
            self.frame = (left, top, width, height)
            self.origin = (left + BORDER * scale, top + (BORDER + TITLE) * scale)
            # The first paint comes with the first showing.
            x.wait_for(lambda: self.discs() is not None and self.cell(1, 1) == WHITE,
                       "the board")
        except BaseException:
            self.kill()
            raise

    def at(self, picture, x, y):
        """The pixel at logical client point (x, y)."""
        return picture.at(math.floor(self.origin[0] + x * self.scale),
                          math.floor(self.origin[1] + y * self.scale))

    def cell(self, col, row, picture=None):
        picture = picture or self.x.screenshot()
        return self.at(picture, (col - 1) * CELL_W + 53, (6 - row) * CELL_H + 10)

    def discs(self, picture=None):
        """{(col, row): colour} of the discs shown, leaving out cells under a
        banner that is up; None while something else covers a cell."""
        picture = picture or self.x.screenshot()
        banner = self.banner_up(picture)
        shown = {}
        for col in range(1, 8):
            for row in range(1, 7):
                if banner and col > 1 and row == 3:
                    continue
                colour = self.cell(col, row, picture)
                if colour not in (WHITE, GREEN, YELLOW):
                    return None
                if colour != WHITE:
                    shown[col, row] = colour
        return shown

    def banner_up(self, picture=None):
        picture = picture or self.x.screenshot()
        band = [self.at(picture, x, y) for y in range(186, 290, 3) for x in range(116, 700, 3)]
        return band.count(YELLOW) > 300

    def click(self, x, y, button=1):
        """A click at logical client point (x, y)."""
        self.x.click(math.floor(self.origin[0] + x * self.scale),
                     math.floor(self.origin[1] + y * self.scale), button)

    def play(self, x):
        """Presses at x and waits for the reply; returns the discs then shown,
        or None when the press ended the game (the banner is up)."""
        before = self.discs() or {}
        self.click(x, 120)

        def settled():
            picture = self.x.screenshot()
            if self.banner_up(picture):
                return "ended"
            shown = self.discs(picture)
            return shown if shown is not None and len(shown) == len(before) + 2 else None

        result = self.x.wait_for(settled, "the computer's reply")
        return None if result == "ended" else result

    def close_button(self):
        left, top, width, _ = self.frame
        return (left + width - (BORDER + 2 + 8) * self.scale, top + (BORDER + 3 + 7) * self.scale)

    def open_about(self):
        # The system menu from the title bar's icon; its first entry is the
        # About one. (The window manager keeps Alt+Space for its own menu.)
        left, top, _, _ = self.frame
        self.x.click(left + (BORDER + 2 + 8) * self.scale, top + (BORDER + 2 + 8) * self.scale)
        time.sleep(0.3)
        self.x.run("xdotool", "key", "Down", "Return")
        about = self.x.wait_for(lambda: self.x.find_window(ABOUT_CAPTION), "the About dialog")
        # Out of the main window's way: a press on the board raises that
        # window, and it must not cover the dialog's buttons.
        self.x.run("xdotool", "windowmove", "--sync", about, "0", "0")
        left, top, _, _, _ = self.x.geometry(about)
        return (left + ABOUT_BORDER + DISAGREE[0], top + ABOUT_BORDER + TITLE + DISAGREE[1])

    def ends(self, test, since, longest):
        """Waits for the program to end; checks it ended well, after the two
        seconds of the closing cue and within `longest` seconds of `since`."""
        try:
            status = self.program.wait(timeout=longest + 10)
        except subprocess.TimeoutExpired:
            self.program.kill()
            test.fail("the program did not end")
        took = time.monotonic() - since
        errors = self.program.stderr.read()
        test.assertEqual(status, 0, errors)
        for word in SANITIZER_WORDS:
            test.assertNotIn(word, errors)
        test.assertGreater(took, 1.9, "the closing cue has two seconds")
        test.assertLess(took, longest)

    def kill(self):
        if self.program.poll() is None:
            self.program.kill()
            self.program.wait()
        self.program.stderr.close()


def gravity_fault(discs):
    for (col, row) in discs:
        if row > 1 and (col, row - 1) not in discs:
            return f"the disc at {col},{row} floats"
    greens = sum(1 for c in discs.values() if c == GREEN)
    if greens * 2 != len(discs):
        return f"{greens} green discs among {len(discs)}"
    return None


class Closing(unittest.TestCase):
    """Each way of closing, sent right behind a press so that it arrives
    while the computer searches, and once during the pause after a game."""

    @classmethod
    def setUpClass(cls):
        # Room for the About dialog beside the main window.
        cls.x = XSession(2048, 1536)

    @classmethod
    def tearDownClass(cls):
        cls.x.close()

    def test_closing_right_behind_a_press(self):
        cases = {
            "close button": lambda g: ["mousemove", *map(str, g.close_button()), "click", "1"],
            "Alt+F4": lambda g: ["key", "alt+F4"],
            "disagree": lambda g: ["mousemove", *map(str, g.about), "click", "1"],
        }
        for name, closing in cases.items():
            with self.subTest(name):
                game = Game(self.x)
                try:
                    self.assertIsNone(gravity_fault(game.play(330)))
                    game.about = game.open_about() if name == "disagree" else None
                    press = (game.origin[0] + 500, game.origin[1] + 100)
                    self.x.run("xdotool", "mousemove", *map(str, press), "click", "1",
                               *closing(game))
                    since = time.monotonic()
                    # The window goes at once, the program after the closing cue.
                    self.x.wait_for(lambda: self.x.find_window(CAPTION) is None,
                                    "the window to go", 1.5)
                    game.ends(self, since, 4.0)
                finally:
                    game.kill()

    def test_closing_during_the_pause_after_a_game(self):
        game = Game(self.x)
        try:
            # Column 1 again and again: it fills, and the next press is a draw
            # (unless someone wins first).
            for _ in range(12):
                discs = game.play(50)
                if discs is None:
                    break
                self.assertIsNone(gravity_fault(discs))
            else:
                self.fail("no game ended")
            # The pause has begun (at most a screenshot ago): a press, then
            # the close, both waiting for the pause to pass.
            self.x.run("xdotool", "mousemove", str(game.origin[0] + 600),
                       str(game.origin[1] + 100), "click", "1", "key", "alt+F4")
            since = time.monotonic()
            game.ends(self, since, 3.0 + 2.0 + 1.0)
        finally:
            game.kill()


class Silence(unittest.TestCase):
    """Sound is never vital: without a working audio path the game plays on."""

    @classmethod
    def setUpClass(cls):
        cls.x = XSession()
        cls.scratch = tempfile.mkdtemp(prefix="q4-sound-")

    @classmethod
    def tearDownClass(cls):
        cls.x.close()
        shutil.rmtree(cls.scratch, ignore_errors=True)

    def play_a_while_and_close(self, game, moves=(330, 650, 120)):
        for x in moves:
            discs = game.play(x)
            if discs is not None:
                self.assertIsNone(gravity_fault(discs))
        self.x.click(*game.close_button())
        game.ends(self, time.monotonic(), 3.5)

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
            with self.subTest(name):
                game = Game(self.x, **env)
                try:
                    self.play_a_while_and_close(game)
                finally:
                    game.kill()

    def test_sound_server_that_dies_mid_game(self):
        if shutil.which("pulseaudio") is None:
            self.skipTest("pulseaudio is not installed")
        home = tempfile.mkdtemp(dir=self.scratch)
        socket = os.path.join(home, "native")
        server_env = dict(self.x.env, HOME=home, XDG_RUNTIME_DIR=home, XDG_CONFIG_HOME=home)
        server = subprocess.Popen(
            ["pulseaudio", "--daemonize=no", "--use-pid-file=no", "--exit-idle-time=-1",
             "--disallow-module-loading", "-n", "-L", "module-null-sink",
             "-L", f"module-native-protocol-unix socket={socket} auth-anonymous=1"],
            env=server_env, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        pactl = lambda *args: subprocess.run(["pactl", "-s", socket, *args], env=server_env,
                                             capture_output=True, text=True)
        game = None
        try:
            self.x.wait_for(lambda: pactl("info").returncode == 0, "the sound server")
            game = Game(self.x, SDL_AUDIODRIVER="pulseaudio", PULSE_SERVER="unix:" + socket)
            # The start-up cue has opened a stream on the server.
            self.x.wait_for(lambda: pactl("list", "short", "sink-inputs").stdout.strip(),
                            "the program's sound stream")
            self.assertIsNone(gravity_fault(game.play(330)))
            server.send_signal(signal.SIGKILL)
            server.wait()
            started = time.monotonic()
            self.play_a_while_and_close(game, moves=(650, 120, 440))
            self.assertLess(time.monotonic() - started, 30)
        finally:
            if game:
                game.kill()
            if server.poll() is None:
                server.kill()
                server.wait()


class Scaled(unittest.TestCase):
    """On a screen scaled twice the whole window is twice the size, and the
    board keeps its geometry in logical pixels: cells of 214 x 156 device
    pixels, and a press plays the column under the pointer."""

    def test_the_window_scales_alike(self):
        x = XSession(2048, 1536)
        game = None
        try:
            game = Game(x, scale=2, QT_SCALE_FACTOR="2")
            _, _, width, height = game.frame
            self.assertEqual((width, height), (2 * (CLIENT_WIDTH + 2 * BORDER),
                                               2 * (CLIENT_HEIGHT + 2 * BORDER + TITLE)))
            # A press goes by the logical pixel under the pointer: the last
            # one of column 1's cells is column 1, the next one column 2.
            first = game.origin[0] + 2 * (CELL_W - 1)
            x.click(first, game.origin[1] + 400)
            discs = x.wait_for(lambda: (lambda d: d if d and len(d) == 2 else None)(game.discs()),
                               "the first reply")
            self.assertEqual(discs.get((1, 1)), GREEN, discs)
            row = 1 + sum(1 for (col, _) in discs if col == 2)
            x.click(first + 2, game.origin[1] + 400)
            discs = x.wait_for(lambda: (lambda d: d if d and len(d) == 4 else None)(game.discs()),
                               "the second reply")
            self.assertEqual(discs.get((2, row)), GREEN, discs)
            self.assertIsNone(gravity_fault(discs))
            picture = x.screenshot(os.path.join(OUTPUT, "e2e-scaled-window.png"))
            # Every cell, in device pixels: 214 x 156, black frame corners,
            # red inside, the disc in its place.
            wrong = []
            left, top = game.origin
            for col in range(1, 8):
                for row in range(1, 7):
                    cx, cy = left + (col - 1) * 214, top + (6 - row) * 156
                    expect = {(0, 0): BLACK, (213, 155): BLACK, (8, 8): RED, (205, 147): RED,
                              (4, 78): BLUE, (107, 20): discs.get((col, row), WHITE),
                              (107, 136): discs.get((col, row), WHITE)}
                    wrong += [((col, row, dx, dy), picture.at(cx + dx, cy + dy), colour)
                              for (dx, dy), colour in expect.items()
                              if picture.at(cx + dx, cy + dy) != colour]
            self.assertEqual(wrong, [])
            x.click(*game.close_button())
            game.ends(self, time.monotonic(), 3.5)
        finally:
            if game:
                game.kill()
            x.close()


class ScaledBorders(unittest.TestCase):
    """At every scale a press plays the column whose logical pixel holds the
    pointer's device pixel: the first and last device pixel of a column are
    that column, and the device pixels just outside the client area are no
    move. A device pixel belongs to the logical pixel its left (top) edge
    lies in."""

    @classmethod
    def setUpClass(cls):
        cls.x = XSession(2048, 1536)

    @classmethod
    def tearDownClass(cls):
        cls.x.close()

    @staticmethod
    def probes(scale):
        """(what, device x, device y from the frame's top-left, column or 0
        for no move), each no move right before a press that plays."""
        first = lambda logical: math.ceil(logical * scale)      # first device pixel
        last = lambda logical_end: math.ceil(logical_end * scale) - 1
        left, top = BORDER, BORDER + TITLE
        right, bottom = left + CLIENT_WIDTH, top + CLIENT_HEIGHT
        x4, y = first(left + 3 * CELL_W + CELL_W // 2), first(top + 240)
        return [("column 1's last", last(left + CELL_W), y, 1),
                ("left of the client area", first(left) - 1, y, 0),
                ("column 2's first", first(left + CELL_W), y, 2),
                ("right of the client area", last(right) + 1, y, 0),
                ("column 7's last", last(right), y, 7),
                ("above the client area", x4, first(top) - 1, 0),
                ("the client area's top row", x4, first(top), 4),
                ("below the client area", x4, last(bottom) + 1, 0),
                ("the client area's bottom row", x4, last(bottom), 4)]

    def test_border_presses_at_every_scale(self):
        for scale in (1, 1.25, 1.5, 1.75, 2):
            with self.subTest(scale=scale):
                game = Game(self.x, scale=scale, QT_SCALE_FACTOR=str(scale))
                try:
                    self.assertEqual(self.played(game), [
                        (what, dx, dy, col) for what, dx, dy, col in self.probes(scale)])
                finally:
                    game.kill()

    def played(self, game):
        """The probes as played: the column of each press's disc, 0 for none."""
        left, top, _, _ = game.frame
        shown, played, waiting = game.discs(), [], []
        for what, dx, dy, col in self.probes(game.scale):
            # The middle button: every button plays, and on the frame this one
            # neither moves the window nor opens the system menu.
            self.x.click(left + dx, top + dy, 2)
            waiting.append((what, dx, dy))
            if col == 0:
                continue
            # The press that plays has its reply: whatever went before it
            # has been played too. Each new green disc is a press's.
            before = shown
            try:
                self.x.wait_for(
                    lambda: (lambda d: d and len(d) >= len(before) + 2)(game.discs()),
                    f"the reply to the press on {what}")
            except AssertionError:
                # Nothing played: the probes so far tell what went wrong.
                return played + [(w, x, y, 0) for w, x, y in waiting]
            shown = game.discs()
            greens = sorted(c for c, colour in shown.items()
                            if colour == GREEN and c not in before)
            # One new disc: it is the last press's; more: the presses before
            # it played as well, in the order the discs cannot tell.
            columns = [c for c, _ in greens]
            columns = [0] * (len(waiting) - len(columns)) + columns
            played += [(w, x, y, c) for (w, x, y), c in zip(waiting, columns)]
            waiting = []
        return played


if __name__ == "__main__":
    unittest.main(argv=sys.argv[:1], verbosity=2)
