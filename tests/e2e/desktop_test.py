#!/usr/bin/env python3
"""The program on desktops as a person meets them, tied to its desktop
entry:

- on a Wayland desktop (weston, as a window on an X server of its own, so
  xdotool there is the person's keyboard and mouse): every window's app_id
  is the entry's id, and the system menu opens under the window's icon from
  the icon and from Alt+Space;
- on that desktop's XWayland: after the window has been moved, the menu
  still opens under the icon, at the window's new place;
- on a Wayland desktop with launch activation (sway, headless): the window
  hands the launcher's activation token back when it shows;
- on X11 (Xvfb with openbox): WM_CLASS matches the entry's StartupWMClass,
  and the launcher's startup notification ends when the window shows; the
  About dialog has no taskbar or window-switcher entry of its own, and still
  goes behind the main window.

    desktop_test.py PROGRAM DESKTOP_ENTRY_TEMPLATE STARTUP_NOTICES [CLASS...]
"""

import os
import pwd
import re
import shutil
import subprocess
import sys
import tempfile
import time
import unittest

from harness import ABOUT_CAPTION, CAPTION, ICON, TITLE_GRAB, UNDER_ICON, Game, window_class
from xsession import XSession, end

# The main window's frame from its top-left corner inwards, diagonally: the
# face, the light edge, the face, then the active title bar's left end. A
# disc's ring can be the title's colour, never this run of four.
FRAME_CORNER = ((192, 192, 192), (255, 255, 255), (192, 192, 192), (0, 0, 128))
PROGRAM, ENTRY, STARTUP_NOTICES = sys.argv[1:4]
# The entry as written (its template: the installed one only adds its path).
APP_ID = os.path.basename(ENTRY).split(".desktop")[0]


def entry_value(key):
    with open(ENTRY) as entry:
        return re.search(rf"^{key}=(.*)$", entry.read(), re.M).group(1)


class WestonDesktop:
    """weston with XWayland, shown as a window on a bare X server. Its log
    has what its window manager for XWayland hears from X clients."""

    SOCKET = "q4-desktop"
    # No fade-in at start: a screen fading in shows every colour darker,
    # which a look at the screen could take for another.
    CONFIG = "[shell]\nstartup-animation=none\n"

    def __init__(self):
        self.outer = XSession(window_manager=None)
        self.runtime = self.outer.runtime
        self.weston = None
        config = os.path.join(self.runtime, "weston.ini")
        with open(config, "w") as ini:
            ini.write(self.CONFIG)
        with self.outer.log("weston") as log:
            self.weston = subprocess.Popen(
                ["weston", "--backend=x11-backend.so", "--use-pixman", "--config=" + config,
                 f"--width={self.outer.width}", f"--height={self.outer.height}",
                 "--socket=" + self.SOCKET, "--idle-time=0", "--xwayland",
                 "--logger-scopes=log,xwm-wm-x11"],
                env=self.outer.env, stdout=subprocess.DEVNULL, stderr=log)
        listening = lambda: re.search(r"xserver listening on display (:\d+)", self.weston_log())
        try:
            self.outer.wait_for(lambda: self.weston.poll() is not None or listening(),
                                "weston and its XWayland", timeout=30)
            if self.weston.poll() is not None:
                raise AssertionError("weston ended: " + self.weston_log()[-500:])
            # Once it has drawn: moved as soon as weston listens, its pointer
            # now and then still went its own way.
            self.outer.wait_for(self.shown, "weston's desktop on the screen", timeout=30)
            self.put_pointers_together()
        except BaseException:
            self.close()
            raise
        base = {k: v for k, v in self.outer.env.items()
                if k not in ("DISPLAY", "WAYLAND_DISPLAY", "QT_QPA_PLATFORM")}
        self.wayland_env = dict(base, WAYLAND_DISPLAY=self.SOCKET, XDG_SESSION_TYPE="wayland",
                                WAYLAND_DEBUG="1")
        self.xwayland_env = dict(base, DISPLAY=listening().group(1))

    def shown(self):
        """Whether the desktop is on the screen: its far corner, the
        background's, is black until the shell has drawn."""
        return self.outer.screenshot().at(self.outer.width - 1, self.outer.height - 1) != (0, 0, 0)

    def put_pointers_together(self):
        """weston's own pointer follows X's by its moves alone, and now and
        then starts at the screen's top-left corner wherever X's is (X told
        it where the pointer came in before its screen was set up). X's
        pushed into that corner is where weston's is, whether weston follows
        this move or drops it, as it does the first after such a start."""
        self.outer.run("xdotool", "mousemove", "0", "0")

    def weston_log(self):
        with open(os.path.join(self.runtime, "weston.log")) as log:
            return log.read()

    def close(self):
        if self.weston is not None:
            end(self.weston)
        self.outer.close()

    def xwayland(self, *command):
        return subprocess.run(command, env=self.xwayland_env, capture_output=True,
                              text=True).stdout

    def keys(self, *keys):
        """Typed on the desktop with the pointer resting on the compositor."""
        self.outer.run("xdotool", "key", *keys)


# _NET_WM_MOVERESIZE's direction for a move with the pointer.
MOVE = 8


def stop(process):
    end(process, at_once=True)


def popups_closed(log):
    """How many popups the program has taken down."""
    return len(re.findall(r"xdg_popup@\d+\.destroy\(\)", log))


def menu_anchors(log):
    """Where each popup was asked to open, relative to its parent window."""
    return [tuple(map(int, m)) for m in
            re.findall(r"xdg_positioner@\d+\.set_anchor_rect\((-?\d+), (-?\d+), 1, 1\)", log)]


class OnWayland(unittest.TestCase):
    @classmethod
    def setUpClass(cls):
        # Cleanups run even when setting up fails half-way.
        cls.desktop = WestonDesktop()
        cls.addClassCleanup(cls.desktop.close)
        cls.log_path = os.path.join(cls.desktop.runtime, "program.log")
        with open(cls.log_path, "w") as log:
            cls.program = subprocess.Popen([PROGRAM], env=cls.desktop.wayland_env,
                                           stdout=subprocess.DEVNULL, stderr=log)
        cls.addClassCleanup(stop, cls.program)
        cls.desktop.outer.wait_for(lambda: cls.corner() is not None, "the window on the desktop",
                                   timeout=60)

    @classmethod
    def log(cls):
        with open(cls.log_path, errors="replace") as log:
            return log.read()

    @classmethod
    def corner(cls):
        """The window's top-left on the screen, where the run of its frame's
        colours to its active title bar starts."""
        picture = cls.desktop.outer.screenshot()
        last = len(FRAME_CORNER) - 1
        for y in range(picture.height - last):
            for x in range(picture.width - last):
                # The title's colour first: the rarest.
                if picture.at(x + last, y + last) == FRAME_CORNER[last] and all(
                        picture.at(x + i, y + i) == colour for i, colour in enumerate(FRAME_CORNER)):
                    return x, y
        return None

    def open_menu(self, press, release):
        """Opens the system menu with xdotool's `press`, held until the
        compositor has answered, as a person's finger is still on the key or
        button when the menu shows, then `release`; where the menu was asked
        to open."""
        since = len(self.log())
        self.desktop.outer.run("xdotool", *press)
        try:
            popup = self.desktop.outer.wait_for(
                lambda: re.search(r"get_popup\(new id xdg_popup@(\d+)", self.log()[since:]),
                "the system menu", timeout=20)[1]
            answer = self.desktop.outer.wait_for(
                lambda: re.search(rf"\] xdg_popup@{popup}\.(configure|popup_done)\(",
                                  self.log()[since:]),
                "the compositor to show the system menu", timeout=20)
        finally:
            self.desktop.outer.run("xdotool", *release)
        self.assertEqual(answer[1], "configure", "the compositor took the menu down at once")
        return menu_anchors(self.log()[since:])[0]

    def close_menu(self):
        # A press made while the menu is still up would only close it.
        self.desktop.keys("Escape")
        self.desktop.outer.wait_for(
            lambda: popups_closed(self.log()) >= len(menu_anchors(self.log())),
            "the system menu to close", timeout=20)

    def test_1_system_menu_opens_under_the_icon(self):
        # The compositor may hand the focus round once more after the
        # window first shows active.
        x, y = self.desktop.outer.wait_for(self.corner, "the window active", timeout=30)
        ways = {
            "the icon": (("mousemove", str(x + ICON[0]), str(y + ICON[1]), "mousedown", "1"),
                         ("mouseup", "1")),
            "Alt+Space": (("keydown", "alt+space"), ("keyup", "alt+space")),
        }
        for name, (press, release) in ways.items():
            with self.subTest(name):
                try:
                    self.assertEqual(self.open_menu(press, release), UNDER_ICON)
                finally:
                    self.close_menu()

    def test_2_every_window_names_the_desktop_entry(self):
        # The About dialog from the system menu's first entry.
        self.open_menu(("keydown", "alt+space"), ("keyup", "alt+space"))
        self.desktop.keys("Down", "Return")
        app_ids = lambda: re.findall(r'xdg_toplevel@\d+\.set_app_id\("([^"]*)"\)', self.log())
        self.desktop.outer.wait_for(lambda: len(app_ids()) >= 2, "the About dialog", timeout=30)
        self.assertEqual(app_ids(), [APP_ID, APP_ID])


class OnXWayland(unittest.TestCase):
    @classmethod
    def setUpClass(cls):
        cls.desktop = WestonDesktop()
        cls.addClassCleanup(cls.desktop.close)
        cls.program = subprocess.Popen([PROGRAM], env=cls.desktop.xwayland_env,
                                       stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        cls.addClassCleanup(stop, cls.program)
        cls.window = cls.desktop.outer.wait_for(cls.main_window, "the window", timeout=60)
        # The window is found where X first put it; the compositor then puts
        # it where it likes, which XWayland learns a moment later. A press
        # before that goes beside the window.
        cls.desktop.outer.wait_for(cls.placed, "the compositor to place the window", timeout=60)

    @classmethod
    def main_window(cls):
        found = cls.desktop.xwayland("xdotool", "search", "--onlyvisible", "--name",
                                     "^" + re.escape(CAPTION) + "$").split()
        return found[0] if found else None

    @classmethod
    def placed(cls):
        """Whether XWayland has the window's frame where the compositor
        last said it goes."""
        log = cls.desktop.weston_log()
        frame = re.search(rf"XCB_MAP_REQUEST \(window {cls.window}, \S+, frame (\d+)", log)
        said = frame and re.findall(rf"XWM: configure window {frame[1]}: x=(-?\d+) y=(-?\d+)", log)
        return bool(said) and cls.position(frame[1]) == tuple(map(int, said[-1]))

    @classmethod
    def position(cls, window):
        """A window's top-left on the screen; None once it has gone."""
        info = cls.desktop.xwayland("xwininfo", "-id", window)
        place = [re.search(label + r":\s+(-?\d+)", info)
                 for label in ("Absolute upper-left X", "Absolute upper-left Y")]
        return tuple(int(m[1]) for m in place) if all(place) else None

    def menu(self):
        """The system menu's place, once it is on the screen."""
        found = self.desktop.xwayland("xdotool", "search", "--onlyvisible", "--class",
                                      "quadrel4").split()
        popups = [w for w in found if w != self.window]
        return self.position(popups[0]) if popups else None

    def move_asked(self, since):
        """Whether the compositor has heard the program ask to be moved
        since the log's first `since` characters."""
        return re.search(rf"_NET_WM_MOVERESIZE -?\d+ -?\d+ {MOVE} \d+ \d+ win {self.window}\)",
                         self.desktop.weston_log()[since:])

    def drag(self, dx, dy):
        """Drags the window by its title bar, each step once the compositor
        has taken the one before: the press, which the program answers by
        asking the compositor to move it, then the pointer's move, which
        the compositor follows with the window, then the release."""
        outer = self.desktop.outer
        x, y = self.position(self.window)
        grab_x, grab_y = x + TITLE_GRAB[0], y + TITLE_GRAB[1]
        since = len(self.desktop.weston_log())
        outer.run("xdotool", "mousemove", str(grab_x), str(grab_y), "mousedown", "1")
        try:
            outer.wait_for(lambda: self.move_asked(since), "the program to ask for the move", 20)
            outer.run("xdotool", "mousemove", str(grab_x + dx), str(grab_y + dy))
            outer.wait_for(lambda: self.position(self.window) == (x + dx, y + dy),
                           "the window to follow the pointer", 20)
        finally:
            outer.run("xdotool", "mouseup", "1")

    def test_system_menu_opens_under_the_icon_after_a_move(self):
        self.drag(100, 80)
        x, y = self.position(self.window)
        under_icon = (x + UNDER_ICON[0], y + UNDER_ICON[1])
        ways = {
            "the icon": lambda: self.desktop.outer.click(x + ICON[0], y + ICON[1]),
            "Alt+Space": lambda: self.desktop.keys("alt+space"),
        }
        for name, how in ways.items():
            with self.subTest(name):
                how()
                try:
                    self.assertEqual(self.desktop.outer.wait_for(self.menu, "the system menu"),
                                     under_icon)
                finally:
                    self.desktop.keys("Escape")
                    self.desktop.outer.wait_for(lambda: self.menu() is None, "the menu to close")


class OnWaylandLaunch(unittest.TestCase):
    """A launcher on a Wayland desktop hands the program an activation token
    (sway here: weston has no activation protocol); the program's window
    uses it when it shows, which ends the launcher's busy feedback."""

    def test_the_window_hands_the_launchers_token_back(self):
        runtime = tempfile.mkdtemp(prefix="q4-sway-")
        self.addCleanup(shutil.rmtree, runtime, ignore_errors=True)
        config = os.path.join(runtime, "config")
        open(config, "w").close()
        env = {k: v for k, v in os.environ.items()
               if k not in ("DISPLAY", "WAYLAND_DISPLAY", "QT_QPA_PLATFORM")}
        env.update(XDG_RUNTIME_DIR=runtime, HOME=runtime, WLR_BACKENDS="headless",
                   WLR_LIBINPUT_NO_DEVICES="1", WLR_RENDERER="pixman")
        command = ["sway", "-c", config]
        if os.geteuid() == 0:
            # sway will not run as root: as nobody, in a runtime directory
            # of nobody's that root can still reach.
            os.chown(runtime, pwd.getpwnam("nobody").pw_uid, -1)
            command = ["setpriv", "--reuid=nobody", "--regid=nogroup", "--clear-groups", *command]
        with open(os.path.join(runtime, "sway.log"), "w") as log:
            sway = subprocess.Popen(command, env=env, stdout=subprocess.DEVNULL, stderr=log)
        self.addCleanup(stop, sway)
        sockets = lambda: [n for n in os.listdir(runtime)
                           if n.startswith("wayland-") and not n.endswith(".lock")]
        XSession.wait_for(lambda: sway.poll() is not None or sockets(), "sway", timeout=30)
        self.assertIsNone(sway.poll(), "sway ended")
        token = "q4-launcher-token-42"
        program_log = os.path.join(runtime, "program.log")
        with open(program_log, "w") as log:
            program = subprocess.Popen(
                [PROGRAM], stdout=subprocess.DEVNULL, stderr=log,
                env=dict(env, WAYLAND_DISPLAY=sockets()[0], XDG_SESSION_TYPE="wayland",
                         WAYLAND_DEBUG="1", XDG_ACTIVATION_TOKEN=token, SDL_AUDIODRIVER="dummy"))
        self.addCleanup(stop, program)

        def handed_back():
            with open(program_log, errors="replace") as log:
                return re.search(r'xdg_activation_v1@\d+\.activate\("' + re.escape(token) + '"',
                                 log.read())

        XSession.wait_for(handed_back, "the window to hand the token back", timeout=60)
        self.assertEqual(entry_value("StartupNotify"), "true")


class OnX11(unittest.TestCase):
    def test_window_class_and_startup_notification_match_the_entry(self):
        x = XSession()
        self.addCleanup(x.close)
        notices = subprocess.Popen([STARTUP_NOTICES], env=x.env, stdout=subprocess.PIPE,
                                   text=True)
        self.addCleanup(notices.stdout.close)
        self.addCleanup(stop, notices)
        self.assertEqual(notices.stdout.readline().strip(), "listening")
        launch = "q4-launcher-1_TIME42"
        with Game(x, PROGRAM, DESKTOP_STARTUP_ID=launch) as game:
            # The notice that ends the launcher's busy cursor, for the window
            # that has shown.
            self.assertEqual(notices.stdout.readline().strip(), f"remove: ID={launch}")
            self.assertEqual(window_class(x, game.window), entry_value("StartupWMClass"))

    def test_the_about_dialog_has_no_taskbar_entry_of_its_own(self):
        x = XSession()
        self.addCleanup(x.close)
        game = Game(x, PROGRAM)
        self.addCleanup(game.kill)
        main = game.window
        states = lambda window: x.run("xprop", "-id", window, "_NET_WM_STATE")
        # Hidden and shown again too: the window manager forgets a window's
        # state when it is hidden.
        for showing in ("first", "again"):
            with self.subTest(showing):
                about = open_about(x, main)
                self.assertIn("_NET_WM_STATE_SKIP_TASKBAR", states(about))
                self.assertNotIn("_NET_WM_STATE_SKIP_TASKBAR", states(main))
                # Not tied to the main window, which can come in front of it.
                self.assertIn("not found", x.run("xprop", "-id", about, "WM_TRANSIENT_FOR"))
                x.run("xdotool", "windowactivate", "--sync", main)
                self.assertLess(stacking(x).index(int(about)), stacking(x).index(int(main)))
                # The window switcher passes it over: from the main window it
                # finds no other window to go to.
                x.run("xdotool", "key", "alt+Tab")
                time.sleep(0.5)
                self.assertEqual(x.run("xdotool", "getactivewindow").strip(), main)
                # The dialog is the entry's too, by its class.
                self.assertEqual(window_class(x, about), entry_value("StartupWMClass"))
                x.run("xdotool", "windowactivate", "--sync", about, "key", "Return")
                x.wait_for(lambda: x.find_window(ABOUT_CAPTION) is None, "the dialog to close")


def stacking(x):
    """The window manager's windows, bottom to top."""
    listed = x.run("xprop", "-root", "_NET_CLIENT_LIST_STACKING").split("#")[1]
    return [int(window, 16) for window in listed.split(",")]


def open_about(x, main):
    """The About dialog, from the system menu's first entry: the menu opens
    from the desktop's context-menu key (the window manager keeps
    Alt+Space)."""
    x.run("xdotool", "windowactivate", "--sync", main, "key", "shift+F10")
    menu = lambda: [w for w in x.run("xdotool", "search", "--onlyvisible", "--classname",
                                     "^quadrel4$").split() if w != main]
    x.wait_for(menu, "the system menu")
    x.run("xdotool", "key", "Down", "Return")
    return x.wait_for(lambda: x.find_window(ABOUT_CAPTION), "the About dialog")


if __name__ == "__main__":
    # Any further arguments name the test classes to run.
    unittest.main(argv=sys.argv[:1] + sys.argv[4:], verbosity=2)
