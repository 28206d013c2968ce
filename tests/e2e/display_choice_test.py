#!/usr/bin/env python3
"""Where the program starts: on whichever display the toolkit can open, X or
Wayland, in the toolkit's order; with none, one line on stderr naming every
display it tried, and status 1.

A table of DISPLAY / WAYLAND_DISPLAY / XDG_SESSION_TYPE / QT_QPA_PLATFORM,
with a real X server (Xvfb) and a real Wayland compositor (weston, headless)
running side by side.

    display_choice_test.py PROGRAM
"""

import os
import subprocess
import sys
import unittest

from harness import CAPTION
from xsession import XSession, end

PROGRAM = sys.argv[1]

X, WAYLAND = "x", "wayland"          # where a row expects the program to start
LIVE_X, DEAD_X = "live X", ":9876"   # the live one is filled in once Xvfb runs
LIVE_W, DEAD_W = "q4-wayland", "q4-no-compositor"
NO_RUNTIME = object()                # in the QT_QPA_PLATFORM column: unset, and no XDG_RUNTIME_DIR

STARTS = [
    # name, DISPLAY, WAYLAND_DISPLAY, XDG_SESSION_TYPE, QT_QPA_PLATFORM, expected
    ("X session", LIVE_X, None, "x11", None, X),
    ("console, X only", LIVE_X, None, "tty", None, X),
    ("Wayland session with XWayland", LIVE_X, LIVE_W, "wayland", None, WAYLAND),
    ("compositor started from a console", None, LIVE_W, "tty", None, WAYLAND),
    ("compositor from a console, DISPLAY left over", DEAD_X, LIVE_W, "tty", None, WAYLAND),
    ("compositor, no session type", None, LIVE_W, None, None, WAYLAND),
    ("Wayland session whose compositor has gone", LIVE_X, DEAD_W, "wayland", None, X),
    ("X asked for in a Wayland session", LIVE_X, LIVE_W, "wayland", "xcb", X),
    ("Wayland asked for from a console", None, LIVE_W, "tty", "wayland", WAYLAND),
    ("Wayland or else X asked for", LIVE_X, DEAD_W, "tty", "wayland;xcb", X),
]

FAILS = [
    # name, DISPLAY, WAYLAND_DISPLAY, XDG_SESSION_TYPE, QT_QPA_PLATFORM, named in the line
    ("nothing set", None, None, None, None, ["X display (DISPLAY is not set)",
                                             "Wayland display wayland-0"]),
    ("nothing set, not even XDG_RUNTIME_DIR", None, None, None, NO_RUNTIME,
     ["X display (DISPLAY is not set)", "Wayland display wayland-0"]),
    ("both gone", DEAD_X, DEAD_W, "tty", None, ["X display " + DEAD_X,
                                                "Wayland display " + DEAD_W]),
    ("Wayland asked for, gone", LIVE_X, DEAD_W, "wayland", "wayland",
     ["Wayland display " + DEAD_W, "QT_QPA_PLATFORM=wayland"]),
    ("X asked for, gone", DEAD_X, LIVE_W, "x11", "xcb", ["X display " + DEAD_X]),
]


class DisplayChoice(unittest.TestCase):
    @classmethod
    def setUpClass(cls):
        cls.x = XSession()
        cls.addClassCleanup(cls.x.close)  # runs even when setting up fails
        cls.runtime = cls.x.runtime
        with cls.x.log("weston") as log:
            cls.weston = subprocess.Popen(
                ["weston", "--backend=headless-backend.so", "--socket=" + LIVE_W,
                 "--idle-time=0", "--no-config"],
                env=dict(cls.x.env, XDG_RUNTIME_DIR=cls.runtime), stdout=subprocess.DEVNULL,
                stderr=log)
        cls.addClassCleanup(cls.stop_weston)
        socket = os.path.join(cls.runtime, LIVE_W)
        cls.x.wait_for(lambda: os.path.exists(socket) or cls.weston.poll() is not None,
                       "the compositor", timeout=30)
        if cls.weston.poll() is not None:
            raise AssertionError("weston ended: " + cls.x.stderr_tail(cls.weston))

    @classmethod
    def stop_weston(cls):
        end(cls.weston)

    def environment(self, display, wayland, session, platform):
        env = {k: v for k, v in self.x.env.items()
               if k not in ("DISPLAY", "WAYLAND_DISPLAY", "XDG_SESSION_TYPE",
                            "QT_QPA_PLATFORM", "WAYLAND_SOCKET")}
        if platform is NO_RUNTIME:
            platform = None
            del env["XDG_RUNTIME_DIR"]
        env["WAYLAND_DEBUG"] = "1"
        live_x = self.x.env["DISPLAY"]
        for name, value in (("DISPLAY", live_x if display == LIVE_X else display),
                            ("WAYLAND_DISPLAY", wayland), ("XDG_SESSION_TYPE", session),
                            ("QT_QPA_PLATFORM", platform)):
            if value is not None:
                env[name] = value
        return env

    def run_row(self, display, wayland, session, platform):
        """Starts the program; returns where its window came up (X, WAYLAND),
        or (status, stderr) when it ended first."""
        log_path = os.path.join(self.runtime, "program.log")
        with open(log_path, "w") as log:
            program = subprocess.Popen([PROGRAM], env=self.environment(display, wayland, session,
                                                                        platform),
                                       stdout=subprocess.DEVNULL, stderr=log)
        def read_log():
            with open(log_path, errors="replace") as log:
                return log.read()
        try:
            def shown():
                if self.x.find_window(CAPTION):
                    return X
                if f'set_title("{CAPTION}")' in read_log():
                    return WAYLAND
                if program.poll() is not None:
                    return "ended"
                return None
            seen = self.x.wait_for(shown, "the window or the end of the program", timeout=60)
        finally:
            end(program)
        return seen if seen != "ended" else (program.returncode, read_log())

    def test_starts_where_a_display_opens(self):
        for name, display, wayland, session, platform, expected in STARTS:
            with self.subTest(name):
                self.assertEqual(self.run_row(display, wayland, session, platform), expected)

    def test_says_what_it_tried_when_no_display_opens(self):
        for name, display, wayland, session, platform, names in FAILS:
            with self.subTest(name):
                seen = self.run_row(display, wayland, session, platform)
                self.assertIsInstance(seen, tuple, f"started on {seen}")
                status, stderr = seen
                lines = [line for line in stderr.splitlines() if line.strip()]
                self.assertEqual(status, 1, stderr)
                self.assertEqual(len(lines), 1, stderr)
                self.assertIn("cannot open", lines[0])
                for tried in names:
                    self.assertIn(tried, lines[0])


if __name__ == "__main__":
    unittest.main(argv=sys.argv[:1], verbosity=2)
