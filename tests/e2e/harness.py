"""What the end-to-end tests know about the program, for tests that start it
in a session of xsession.py and look at it as a person would:

- the windows' captions and the main window's geometry: its frame, client
  area, cells, and the places a person presses (icon, minimise and close
  buttons, title bar), in logical pixels;
- Game: one run of the program, found on the screen by its process
  (whatever language its caption is in); it
  presses at client points, reads the discs and the banner off
  screenshots, plays a turn and checks how the program ended;
- gravity_fault: what is wrong with a board as read, if anything;
- window_class: the class a desktop knows a window by;
- SoundServer and Recording: a PulseAudio server of the test's own with
  null sinks, and what a sink plays.

Standard library only.
"""

import math
import os
import re
import shutil
import subprocess
import threading
import time

from xsession import XSession, end

CAPTION = "Ovrin Tarvek Presents Quadrel 4"
ABOUT_CAPTION = "About Quadrel Rozo"

# The main window, in logical pixels: a fixed frame (border and title bar)
# around the client area, which shows the board's seven columns of six cells.
BORDER, TITLE = 3, 20
ABOUT_BORDER = 4                         # the About dialog is sizeable
# The board's geometry as the design states it, the one copy the Python
# tests use: 107 x 78 cells (the 750 x 550 picture in 7 columns and 7
# bands, the top band hidden above the client area).
CLIENT_WIDTH, CLIENT_HEIGHT = 750, 468
CELL_W, CELL_H = 107, 78
# From the frame's top-left corner; the buttons from its top-right corner.
ICON = (BORDER + 2 + 8, BORDER + 2 + 8)
UNDER_ICON = (BORDER, BORDER + TITLE)    # where the system menu opens
CLOSE_FROM_RIGHT = (BORDER + 2 + 8, BORDER + 3 + 7)
MINIMISE_FROM_RIGHT = (BORDER + 2 + 16 + 2 + 8, BORDER + 3 + 7)
TITLE_GRAB = (250, BORDER + TITLE // 2)  # a point of the title bar with nothing on it

BLACK, WHITE, RED, BLUE = (0, 0, 0), (255, 255, 255), (255, 0, 0), (0, 0, 255)
GREEN, YELLOW = (0, 128, 0), (255, 255, 0)
LIME = (0, 255, 0)                       # the keyboard's column cursor
SANITIZER_WORDS = ("AddressSanitizer", "LeakSanitizer", "runtime error:")

# The banner's text (black shadow, yellow over it) falls in this part of the
# client area, and covers the discs of row 3 in columns 2 to 7.
BANNER_AREA = (110, 180, 740, 320)
BANNER_CELLS = frozenset((col, 3) for col in range(2, 8))


def window_class(x, window):
    """The class half of a window's WM_CLASS, which desktops match against
    a desktop entry's StartupWMClass."""
    return re.findall(r'"([^"]*)"', x.run("xprop", "-id", window, "WM_CLASS"))[1]


def disc_point(col, row):
    """The client point read for a cell's disc: near its top, where only
    row 3's is under the banner. Row 1 is the bottom one."""
    return (col - 1) * CELL_W + CELL_W // 2, (6 - row) * CELL_H + 10


def _off_the_discs(x, y):
    """Whether client point (x, y) lies on the board outside every disc
    (grid, ring, corners): only a banner draws yellow there."""
    dx, dy = (x % CELL_W - CELL_W // 2) / 50, (y % CELL_H - CELL_H / 2 + 0.5) / 36
    return x < 7 * CELL_W and dx * dx + dy * dy > 1.2


BANNER_SAMPLES = [(x, y) for y in range(BANNER_AREA[1], BANNER_AREA[3], 2)
                  for x in range(BANNER_AREA[0], BANNER_AREA[2], 2) if _off_the_discs(x, y)]
# More yellow samples than this: a banner is up (without one there are
# none; each banner shows several hundred).
BANNER_YELLOW = 100


def gravity_fault(discs):
    """What is wrong with {(col, row): colour} as a board of the game (a
    floating disc, unequal counts), or None."""
    for (col, row) in discs:
        if row > 1 and (col, row - 1) not in discs:
            return f"the disc at {col},{row} floats"
    greens = sum(1 for c in discs.values() if c == GREEN)
    if greens * 2 != len(discs):
        return f"{greens} green discs among {len(discs)}"
    return None


class Game:
    """One run of the program in an XSession; its window is found by the
    process that made it, so that a program speaking another language is
    found as well.

    scale: the screen's scale (QT_SCALE_FACTOR in env); points are given
    in logical pixels and pressed at the device pixel they fall in.
    env: more environment for the program alone (LANGUAGE=de, say): the
    session's and the test's own stay as they are.
    Use it in a with statement, or call kill(), to leave no program behind.
    """

    def __init__(self, x, program, scale=1, **env):
        self.x, self.scale = x, scale
        self.errors_path = os.path.join(x.runtime, f"program-{id(self)}.log")
        with open(self.errors_path, "w") as errors:
            self.program = subprocess.Popen([program], env=dict(x.env, **env),
                                            stdout=subprocess.DEVNULL, stderr=errors)
        try:
            # Generous: a sanitizer build on a busy machine starts slowly.
            self.window = x.wait_for(self.main_window, "the main window", 30)
            self.find_frame()
        except BaseException:
            self.kill()
            raise

    def __enter__(self):
        return self

    def __exit__(self, *_):
        self.kill()

    def main_window(self):
        """The program's visible window that is no dialog (no window it is
        transient for), or None."""
        for window in self.x.windows_of(self.program.pid):
            if "WM_TRANSIENT_FOR(" not in self.x.run("xprop", "-id", window, "WM_TRANSIENT_FOR",
                                                     ok=(0, 1)):
                return window
        return None

    def shown(self):
        """Whether the main window is still on the screen."""
        return self.window in self.x.windows_of(self.program.pid)

    def find_frame(self):
        """Reads where the window is now (after a move)."""
        left, top, width, height, _ = self.x.geometry(self.window)
        self.frame = (left, top, width, height)
        self.origin = (left + BORDER * self.scale, top + (BORDER + TITLE) * self.scale)

    def point(self, x, y):
        """The screen's device pixel of logical client point (x, y)."""
        return (math.floor(self.origin[0] + x * self.scale),
                math.floor(self.origin[1] + y * self.scale))

    def frame_point(self, x, y, from_right=False):
        """The screen's pixel of logical frame point (x, y), from the frame's
        top-right corner when from_right."""
        left, top, width, _ = self.frame
        return (left + width - x * self.scale if from_right else left + x * self.scale,
                top + y * self.scale)

    def close_button(self):
        return self.frame_point(*CLOSE_FROM_RIGHT, from_right=True)

    def minimise_button(self):
        return self.frame_point(*MINIMISE_FROM_RIGHT, from_right=True)

    def icon(self):
        return self.frame_point(*ICON)

    def at(self, picture, x, y):
        """The pixel at logical client point (x, y)."""
        return picture.at(*self.point(x, y))

    def discs(self, picture=None):
        """{(col, row): colour} of the discs shown, leaving out the cells
        under a banner that is up; None while anything else covers a cell."""
        picture = picture or self.x.screenshot()
        skip = BANNER_CELLS if self.banner_up(picture) else ()
        shown = {}
        for col in range(1, 8):
            for row in range(1, 7):
                if (col, row) in skip:
                    continue
                colour = self.at(picture, *disc_point(col, row))
                if colour not in (WHITE, GREEN, YELLOW):
                    return None
                if colour != WHITE:
                    shown[col, row] = colour
        return shown

    def banner_pixels(self, picture, reference=None):
        """Yellow and black samples off the discs in the banner's area,
        counting only those that differ from reference when one is given."""
        points = BANNER_SAMPLES
        if reference is not None:
            points = [p for p in points if self.at(picture, *p) != self.at(reference, *p)]
        colours = [self.at(picture, *p) for p in points]
        return colours.count(YELLOW), colours.count(BLACK)

    def banner_up(self, picture=None):
        return self.banner_pixels(picture or self.x.screenshot())[0] > BANNER_YELLOW

    def click(self, x, y, button=1, repeat=1):
        """Clicks at logical client point (x, y); a double click with
        repeat=2."""
        command = ["xdotool", "mousemove", *map(str, self.point(x, y)), "click"]
        if repeat > 1:
            command += ["--repeat", str(repeat), "--delay", "60"]
        self.x.run(*command, str(button))

    def click_column(self, col, y=120, repeat=1):
        self.click(disc_point(col, 1)[0], y, repeat=repeat)

    def play(self, col, timeout=20):
        """Presses in col and waits for the reply; returns the discs then
        shown, or None when the press ended the game (a banner came up)."""
        picture = self.x.screenshot()
        before, banner_before = self.discs(picture) or {}, self.banner_up(picture)
        self.click_column(col)

        def settled():
            picture = self.x.screenshot()
            if self.banner_up(picture):
                # A banner from before (at start-up, after a game) goes with
                # the turn; one that comes ends the game.
                return None if banner_before else "ended"
            shown = self.discs(picture)
            return shown if shown is not None and len(shown) == len(before) + 2 else None

        # Generous: a loaded machine may be slow to show a turn.
        result = self.x.wait_for(settled, "the computer's reply", timeout)
        return None if result == "ended" else result

    def errors(self):
        with open(self.errors_path, errors="replace") as errors:
            return errors.read()

    def ended(self, test, timeout=30):
        """Waits for the program to end, and checks it ended well and in
        order: status 0, no sanitizer report, and its window gone while the
        program was still running, which it is for the closing cue. How long
        that takes is measured by bench/e2e/bench_endings.py, not here."""
        gone_while_running = False
        deadline = time.monotonic() + timeout
        while self.program.poll() is None and time.monotonic() < deadline:
            if not gone_while_running and not self.shown():
                gone_while_running = self.program.poll() is None
            time.sleep(0.01)
        if self.program.poll() is None:
            self.kill()
            test.fail(f"the program did not end within {timeout} s")
        errors = self.errors()
        test.assertEqual(self.program.returncode, 0, errors)
        for word in SANITIZER_WORDS:
            test.assertNotIn(word, errors)
        test.assertTrue(gone_while_running,
                        "the program ended before its window went: no closing cue after it")

    def close(self, test):
        """Closes the window by its close button and checks the program
        ends well."""
        self.x.click(*self.close_button())
        self.ended(test)

    def kill(self):
        end(self.program, at_once=True)


def have_sound_server():
    return shutil.which("pulseaudio") is not None and shutil.which("parec") is not None


class SoundServer:
    """A PulseAudio server of our own, on a socket of its own in `home`,
    with one null sink for each name (the first is the default output).
    address() is what PULSE_SERVER takes."""

    def __init__(self, home, env, sinks=("first",)):
        self.socket = os.path.join(home, "native")
        self.sinks = sinks
        self.env = dict(env, HOME=home, XDG_RUNTIME_DIR=home, XDG_CONFIG_HOME=home)
        self.process = None
        self.start()

    def start(self):
        command = ["pulseaudio", "--daemonize=no", "--use-pid-file=no", "--exit-idle-time=-1",
                   "--disallow-module-loading", "-n"]
        for sink in self.sinks:
            command += ["-L", f"module-null-sink sink_name={sink}"]
        command += ["-L", f"module-native-protocol-unix socket={self.socket} auth-anonymous=1"]
        self.process = subprocess.Popen(command, env=self.env, stdout=subprocess.DEVNULL,
                                        stderr=subprocess.DEVNULL)
        XSession.wait_for(lambda: self.pactl("info").returncode == 0, "the sound server", 20)

    def kill(self):
        """Ends the server at once, as a crash would."""
        end(self.process, at_once=True)

    def pactl(self, *args):
        return subprocess.run(["pactl", "-s", self.socket, *args], env=self.env,
                              capture_output=True, text=True)

    def address(self):
        return "unix:" + self.socket

    def streams(self):
        """The streams playing into the server: a list of {"sink", "corked"}."""
        streams = []
        for line in self.pactl("list", "sink-inputs").stdout.splitlines():
            line = line.strip()
            if line.startswith("Sink Input #"):
                streams.append({})
            elif line.startswith("Sink:") and streams:
                streams[-1]["sink"] = line.split()[1]
            elif line.startswith("Corked:") and streams:
                streams[-1]["corked"] = line.split()[1] == "yes"
        return streams

    def stream_properties(self):
        """The properties of each stream playing into the server: a list of
        {key: value}."""
        streams = []
        for line in self.pactl("list", "sink-inputs").stdout.splitlines():
            if line.startswith("Sink Input #"):
                streams.append({})
            elif (match := re.fullmatch(r'\s+([\w.-]+) = "(.*)"', line)) and streams:
                streams[-1][match.group(1)] = match.group(2)
        return streams

    def sinks_now(self):
        """{sink name: (index, state)}, the state RUNNING, IDLE or SUSPENDED."""
        rows = (line.split("\t") for line in self.pactl("list", "short", "sinks").stdout.splitlines())
        return {row[1]: (row[0], row[-1]) for row in rows if len(row) >= 5}


class Recording:
    """What a sink of a SoundServer plays, from its monitor, read as it
    comes: heard() once a sample has been further from zero than a
    whisper."""

    LOUD = 64

    def __init__(self, server, sink="first"):
        self.process = subprocess.Popen(
            ["parec", "--server", server.address(), "--device", sink + ".monitor", "--raw",
             "--format=s16le", "--rate=44100", "--channels=2", "--latency-msec=20"],
            env=server.env, stdout=subprocess.PIPE, stderr=subprocess.DEVNULL)
        self.lock = threading.Lock()
        self.loud = False
        self.reader = threading.Thread(target=self.read, daemon=True)
        self.reader.start()

    def read(self):
        while True:
            chunk = self.process.stdout.read1(65536)
            if not chunk:
                return
            samples = memoryview(chunk[:len(chunk) // 2 * 2]).cast("h")
            if any(abs(sample) > self.LOUD for sample in samples):
                with self.lock:
                    self.loud = True

    def heard(self):
        with self.lock:
            return self.loud

    def stop(self):
        if self.process.poll() is None:
            self.process.terminate()
            self.process.wait()
        self.reader.join()
        end(self.process)
