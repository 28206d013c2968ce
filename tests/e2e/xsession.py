"""A real X session for end-to-end tests: Xvfb with the openbox window
manager, the program started in it, and the tools a person's eyes and hands
stand in for (xdotool, xwininfo, xprop, ImageMagick's import).

Standard library only.
"""

import os
import re
import shutil
import subprocess
import tempfile
import time

SCREEN_WIDTH, SCREEN_HEIGHT = 1024, 768


class XSession:
    def __init__(self, width=SCREEN_WIDTH, height=SCREEN_HEIGHT):
        self.width, self.height = width, height
        self.runtime = tempfile.mkdtemp(prefix="q4-e2e-")
        os.chmod(self.runtime, 0o700)
        read_fd, write_fd = os.pipe()
        self.xvfb = subprocess.Popen(
            ["Xvfb", "-displayfd", str(write_fd), "-screen", "0",
             f"{width}x{height}x24", "-nolisten", "tcp"],
            pass_fds=(write_fd,), stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        os.close(write_fd)
        with os.fdopen(read_fd) as pipe:
            number = pipe.readline().strip()
        if not number:
            raise RuntimeError("Xvfb did not start")
        # No session bus here: without an address the toolkit and the sound
        # library would fork a bus launcher from a threaded process, which
        # hangs the child under the address sanitizer.
        self.env = dict(os.environ, DISPLAY=":" + number, XDG_RUNTIME_DIR=self.runtime,
                        SDL_AUDIODRIVER="dummy", DBUS_SESSION_BUS_ADDRESS="disabled:")
        self.env.pop("QT_QPA_PLATFORM", None)
        self.env.pop("WAYLAND_DISPLAY", None)
        self.wm = None
        try:
            self.start_window_manager()
        except BaseException:
            self.close()
            raise

    def start_window_manager(self):
        # A loaded machine can take a while to bring the window manager up, and
        # now and then one never announces itself: give it a second chance.
        for attempt in (1, 2):
            self.wm = subprocess.Popen(["openbox"], env=self.env, stdout=subprocess.DEVNULL,
                                       stderr=subprocess.DEVNULL)
            try:
                self.wait_for(lambda: "window id" in self.run("xprop", "-root",
                                                              "_NET_SUPPORTING_WM_CHECK"),
                              "the window manager", timeout=20.0)
                return
            except AssertionError:
                self.wm.kill()
                self.wm.wait()
                if attempt == 2:
                    raise

    def close(self):
        for process in (self.wm, self.xvfb):
            if process is not None and process.poll() is None:
                process.terminate()
                process.wait()
        shutil.rmtree(self.runtime, ignore_errors=True)

    def run(self, *command):
        return subprocess.run(command, env=self.env, capture_output=True, text=True).stdout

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
        found = self.run("xdotool", "search", "--onlyvisible", "--name", "^" + re.escape(name) + "$")
        return found.split()[0] if found.split() else None

    def geometry(self, window):
        """(x, y, width, height, map state) of a window on the screen."""
        info = self.run("xwininfo", "-id", window)
        field = lambda label: re.search(label + r":\s+(\S+)", info).group(1)
        return (int(field("Absolute upper-left X")), int(field("Absolute upper-left Y")),
                int(field("Width")), int(field("Height")), field("Map State"))

    def screenshot(self, save_as=None):
        """The whole screen as a Picture; also written as PNG when asked."""
        raw = subprocess.run(["import", "-window", "root", "-depth", "8", "rgb:-"],
                             env=self.env, capture_output=True, check=True).stdout
        picture = Picture(raw, self.width, self.height)
        if save_as:
            subprocess.run(["convert", "-size", f"{self.width}x{self.height}", "-depth", "8",
                            "rgb:-", save_as], input=raw, check=True)
        return picture

    def click(self, x, y, button=1):
        self.run("xdotool", "mousemove", str(x), str(y), "click", str(button))

    def drag(self, x, y, to_x, to_y):
        self.run("xdotool", "mousemove", str(x), str(y), "mousedown", "1",
                 "mousemove", str((x + to_x) // 2), str((y + to_y) // 2),
                 "mousemove", str(to_x), str(to_y), "mouseup", "1")


class Picture:
    def __init__(self, raw, width, height):
        self.raw, self.width, self.height = raw, width, height

    def at(self, x, y):
        i = (y * self.width + x) * 3
        return tuple(self.raw[i:i + 3])
