"""A real X session for end-to-end tests: Xvfb with the openbox window
manager, the program started in it, and the tools a person's eyes and hands
stand in for (xdotool, xwininfo, xprop, ImageMagick's import); and, for the
tests that follow the program as a screen reader does, the session's
accessibility bus.

Standard library only, but for the accessibility bus (Debian's python3 and
its gi).
"""

import os
import re
import shlex
import shutil
import subprocess
import tempfile
import time

SCREEN_WIDTH, SCREEN_HEIGHT = 1024, 768


def end(process, at_once=False):
    """The one way to stop a process a test started: asks it to end, and
    makes it if it will not (at once: makes it straight away, as a crash
    would end it). Closes the pipes the test held to it."""
    if process.poll() is None:
        if at_once:
            process.kill()
        else:
            process.terminate()
        try:
            process.wait(timeout=5)
        except subprocess.TimeoutExpired:
            process.kill()
            process.wait()
    for pipe in (process.stdin, process.stdout, process.stderr):
        if pipe is not None:
            pipe.close()


class CommandFailed(AssertionError):
    """A command a test ran ended with a status it did not expect."""


def check(result, ok=(0,)):
    """result (a finished subprocess.run) when its status is one of ok;
    otherwise fails at once with the command, its status and its stderr."""
    if result.returncode not in ok:
        stderr = result.stderr if isinstance(result.stderr, str) else (
            result.stderr or b"").decode(errors="replace")
        raise CommandFailed(f"{shlex.join(map(str, result.args))} ended with status "
                            f"{result.returncode}: {stderr.strip() or '(nothing on stderr)'}")
    return result


class XSession:
    """window_manager: the command of the window manager, or None for none.
    openbox is waited for until its loop handles events; any other until it
    has made its first windows."""

    def __init__(self, width=SCREEN_WIDTH, height=SCREEN_HEIGHT, window_manager=("openbox",)):
        self.width, self.height = width, height
        self.window_manager = window_manager
        self.runtime = tempfile.mkdtemp(prefix="q4-e2e-")
        os.chmod(self.runtime, 0o700)
        self.xvfb = self.wm = None
        # A loaded machine can take a while to bring a session up, and now and
        # then one never gets its window manager: start again from a fresh
        # server, and say what was seen when every try failed.
        seen = []
        for _ in range(3):
            try:
                self.start_server()
                self.start_window_manager()
                return
            except SessionFailed as failure:
                seen.append(str(failure))
                self.stop_processes()
            except BaseException:
                self.close()
                raise
        self.close()
        raise AssertionError("no X session came up: " + "; ".join(seen))

    def start_server(self):
        read_fd, write_fd = os.pipe()
        with self.log("Xvfb") as log:
            self.xvfb = subprocess.Popen(
                ["Xvfb", "-displayfd", str(write_fd), "-screen", "0",
                 f"{self.width}x{self.height}x24", "-nolisten", "tcp"],
                pass_fds=(write_fd,), stdout=subprocess.DEVNULL, stderr=log)
        os.close(write_fd)
        with os.fdopen(read_fd) as pipe:
            number = pipe.readline().strip()
        if not number:
            raise SessionFailed("Xvfb did not start: " + self.stderr_tail(self.xvfb))
        # No session bus here: without an address the toolkit and the sound
        # library would fork a bus launcher from a threaded process, which
        # hangs the child under the address sanitizer.
        self.env = dict(os.environ, DISPLAY=":" + number, XDG_RUNTIME_DIR=self.runtime,
                        SDL_AUDIODRIVER="dummy", DBUS_SESSION_BUS_ADDRESS="disabled:")
        self.env.pop("QT_QPA_PLATFORM", None)
        self.env.pop("WAYLAND_DISPLAY", None)
        self.env.pop("SESSION_MANAGER", None)

    def start_window_manager(self):
        if self.window_manager is None:
            return
        name = os.path.basename(self.window_manager[0])
        with self.log(name) as log:
            self.wm = subprocess.Popen(list(self.window_manager), env=self.env,
                                       stdout=subprocess.DEVNULL, stderr=log)
        if name == "openbox":
            ready = lambda: "window id" in self.run("xprop", "-root", "_NET_SUPPORTING_WM_CHECK")
        else:
            ready = lambda: " 0 children" not in self.run("xwininfo", "-root", "-children")
        try:
            self.wait_for(lambda: self.wm.poll() is not None or self.xvfb.poll() is not None
                          or ready(), "the window manager", timeout=20.0)
        except AssertionError:
            pass
        if self.xvfb.poll() is not None:
            raise SessionFailed(f"Xvfb on {self.env['DISPLAY']} ended with status "
                                f"{self.xvfb.returncode}: {self.stderr_tail(self.xvfb)}")
        if self.wm.poll() is not None:
            raise SessionFailed(f"{name} ended with status {self.wm.returncode}: "
                                f"{self.stderr_tail(self.wm)}")
        if not ready():
            raise SessionFailed(f"{name} on {self.env['DISPLAY']} was not ready "
                                f"within 20 s: {self.stderr_tail(self.wm)}")
        if name == "openbox":
            self.wait_for_openbox_loop()

    def wait_for_openbox_loop(self):
        """Returns once openbox handles events. It announces itself before it
        has finished starting, and what reaches it meanwhile (a program's
        request to map its window among them) it leaves unhandled until
        another event wakes it: a loaded machine then left the program's
        window unmapped for good. Asked to restore the desktop names it keeps
        on the root window, openbox answers only from its loop; each look
        sets a property of no meaning to it as the event that wakes it."""
        names = lambda: " = " in self.run("xprop", "-root", "_NET_DESKTOP_NAMES")

        def answered():
            self.run("xprop", "-root", "-f", "_Q4_E2E_WAKE", "8s", "-set", "_Q4_E2E_WAKE", "")
            return names()
        try:
            # Made while it starts: taken away only after, so that what puts
            # them back is the loop.
            self.wait_for(names, "openbox's desktop names", timeout=20.0)
            self.run("xprop", "-root", "-remove", "_NET_DESKTOP_NAMES")
            self.wait_for(answered, "openbox's loop", timeout=20.0)
        except AssertionError:
            raise SessionFailed(f"openbox on {self.env['DISPLAY']} handled no event "
                                f"within 20 s: {self.stderr_tail(self.wm)}")
        self.run("xprop", "-root", "-remove", "_Q4_E2E_WAKE")

    def log(self, name):
        """A fresh file in the session's directory for what a process says on
        stderr (a file, not a pipe: nobody reads it while the session runs)."""
        return open(os.path.join(self.runtime, name + ".log"), "w")

    def stderr_tail(self, process):
        """The last lines a session process wrote on stderr."""
        with open(os.path.join(self.runtime, os.path.basename(process.args[0]) + ".log")) as log:
            lines = log.read().strip().splitlines()
        return " | ".join(lines[-5:]) or "(nothing on stderr)"

    def stop_processes(self):
        for process in (self.wm, self.xvfb):
            if process is not None:
                end(process)
        self.wm = self.xvfb = None

    def close(self):
        self.stop_processes()
        shutil.rmtree(self.runtime, ignore_errors=True)

    def run(self, *command, ok=(0,)):
        """The command's output; a status not in ok fails at once, with
        what the command said on stderr."""
        return check(subprocess.run(command, env=self.env, capture_output=True, text=True),
                     ok).stdout

    def start(self, program):
        return subprocess.Popen([program], env=self.env, stdout=subprocess.PIPE,
                                stderr=subprocess.PIPE, text=True)

    @staticmethod
    def wait_for(condition, what, timeout=10.0):
        deadline = time.monotonic() + timeout
        while time.monotonic() < deadline:
            result = condition()
            if result:
                return result
            time.sleep(0.01)
        raise AssertionError(f"timed out waiting for {what}")

    def find_window(self, name):
        # Status 1: no such window.
        found = self.run("xdotool", "search", "--onlyvisible", "--name",
                         "^" + re.escape(name) + "$", ok=(0, 1))
        return found.split()[0] if found.split() else None

    def windows_of(self, pid):
        """The visible windows of a process, by the process id each carries
        (_NET_WM_PID): found whatever their captions say."""
        # Status 1: no such window.
        return self.run("xdotool", "search", "--onlyvisible", "--pid", str(pid), ok=(0, 1)).split()

    def geometry(self, window):
        """(x, y, width, height, map state) of a window on the screen."""
        info = self.run("xwininfo", "-id", window)
        field = lambda label: re.search(label + r":\s+(\S+)", info).group(1)
        return (int(field("Absolute upper-left X")), int(field("Absolute upper-left Y")),
                int(field("Width")), int(field("Height")), field("Map State"))

    def screenshot(self, save_as=None):
        """The whole screen as a Picture; also written as PNG when asked."""
        raw = check(subprocess.run(["import", "-window", "root", "-depth", "8", "rgb:-"],
                                   env=self.env, capture_output=True)).stdout
        picture = Picture(raw, self.width, self.height)
        if save_as:
            check(subprocess.run(["convert", "-size", f"{self.width}x{self.height}", "-depth",
                                  "8", "rgb:-", save_as], input=raw, capture_output=True))
        return picture

    def click(self, x, y, button=1):
        self.run("xdotool", "mousemove", str(x), str(y), "click", str(button))

    def drag(self, x, y, to_x, to_y):
        self.run("xdotool", "mousemove", str(x), str(y), "mousedown", "1",
                 "mousemove", str((x + to_x) // 2), str((y + to_y) // 2),
                 "mousemove", str(to_x), str(to_y), "mouseup", "1")


class SessionFailed(Exception):
    """A try at starting the session that came to nothing."""


class Picture:
    def __init__(self, raw, width, height):
        self.raw, self.width, self.height = raw, width, height

    def at(self, x, y):
        i = (y * self.width + x) * 3
        return tuple(self.raw[i:i + 3])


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
            end(daemon)
            raise AssertionError(f"dbus-daemon ended with status {daemon.returncode}: "
                                 f"{session.stderr_tail(daemon)}")
        session.env["DBUS_SESSION_BUS_ADDRESS"] = address
        self.address, self.display = address, session.env["DISPLAY"]
        with session.log("at-spi-bus-launcher") as log:
            launcher = subprocess.Popen(
                ["/usr/libexec/at-spi-bus-launcher", "--launch-immediately"],
                env=session.env, stdout=subprocess.DEVNULL, stderr=log)
        self.processes.append(launcher)
        from gi.repository import Gio, GLib
        flags = (Gio.DBusConnectionFlags.AUTHENTICATION_CLIENT
                 | Gio.DBusConnectionFlags.MESSAGE_BUS_CONNECTION)
        bus = Gio.DBusConnection.new_for_address_sync(address, flags, None, None)

        def switched_on():
            if launcher.poll() is not None:
                raise AssertionError(f"at-spi-bus-launcher ended with status "
                                     f"{launcher.returncode}: {session.stderr_tail(launcher)}")
            return self.switch_on(bus, GLib)
        session.wait_for(switched_on, "the accessibility bus")

    def client_environment(self):
        """What a client of these buses in the test's own process needs in
        its environment (the toolkit's accessibility library reads it there);
        the test that runs one sets it, the bus does not."""
        return {"DBUS_SESSION_BUS_ADDRESS": self.address, "DISPLAY": self.display}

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
