"""What a screen reader sees of the program, read from the test's own
process: an X session with the desktop's accessibility bus, pyatspi
listening on it, and its events taken in while a test waits.

A test class derives from AtspiTestCase, names the events it listens to
(EVENTS) and keeps what it hears in its own hear(event).
"""

import os
import subprocess
import time
import unittest
import warnings

from xsession import AccessibilityBus, XSession


class AtspiTestCase(unittest.TestCase):
    EVENTS = ("object:state-changed:showing",)
    # Generous: a loaded machine may be slow to start a program or play a
    # turn.
    TIMEOUT = 30

    @classmethod
    def setUpClass(cls):
        cls.x = XSession()
        try:
            cls.bus = AccessibilityBus(cls.x)
        except BaseException:
            cls.x.close()
            raise
        # pyatspi, in this process, finds the buses and the display through
        # this process's environment.
        os.environ.update(cls.bus.client_environment())
        # pyatspi's own calls into the library it wraps are deprecated there.
        warnings.filterwarnings("ignore", category=DeprecationWarning)
        import pyatspi
        from gi.repository import GLib
        cls.pyatspi, cls.glib, cls.context = pyatspi, GLib, GLib.MainContext.default()
        cls.heard, cls.menus = [], []
        pyatspi.Registry.registerEventListener(cls.hear, *cls.EVENTS)

    @classmethod
    def tearDownClass(cls):
        cls.bus.close()
        cls.x.close()

    @classmethod
    def hear(cls, event):
        raise NotImplementedError

    @classmethod
    def wait_for(cls, condition, what, timeout=None):
        """Like the session's wait, with the client's events taken in."""
        deadline = time.monotonic() + (timeout or cls.TIMEOUT)
        while time.monotonic() < deadline:
            while cls.context.iteration(False):
                pass
            result = condition()
            if result:
                return result
            time.sleep(0.01)
        raise AssertionError(f"timed out waiting for {what}")

    def key(self, *keys):
        """Types keys, taking in the client's events meanwhile (a keystroke
        listener's answer is awaited by the program)."""
        typing = subprocess.Popen(["xdotool", "key", "--delay", "80", *keys], env=self.x.env)
        self.wait_for(lambda: typing.poll() is not None, f"typing {keys}")

    @classmethod
    def find_app(cls, game):
        """The game's application on the bus, found by its process, so that
        the name it gives is the test's to read."""
        for app in cls.pyatspi.Registry.getDesktop(0):
            if app is not None and app.get_process_id() == game.program.pid and app.childCount:
                return app
        return None
