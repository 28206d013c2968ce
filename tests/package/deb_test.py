#!/usr/bin/env python3
"""The Debian package built for the package tests, on this machine: it
names the packages the program needs, installs with dpkg, the installed
program opens its window on a real X server and closes, and dpkg -r takes
everything away again.

Installing needs root; without it the test is skipped. One package test at
a time on the machine, whichever build directory it comes from: a lock file
under /run/lock keeps them apart.

    deb_test.py DEB_DIR
"""

import configparser
import fcntl
import glob
import os
import subprocess
import sys
import time
import unittest

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), os.pardir, "e2e"))
from harness import CAPTION  # noqa: E402
from xsession import XSession  # noqa: E402

SKIPPED = 77
PACKAGE = "quadrel4"
APP_ID = "org.ovrintarvek.Quadrel4"
INSTALLED_PROGRAM = "/usr/games/quadrel4"
LOCK_FILE = "/run/lock/quadrel4-package-test.lock"
# Named by hand because the program does not link them: the faces it draws
# with, Qt's platform plugins and SDL, loaded at run time.
NAMED_DEPENDS = ("fonts-liberation2", "fonts-dejavu-core", "qt6-qpa-plugins", "libsdl2-2.0-0")
# Found by dpkg-shlibdeps from the program's links.
LIBRARY_DEPENDS = ("libqt6widgets6", "libqt6gui6", "libqt6core6", "libc6")

DEB_DIR = sys.argv[1]


def run(*command, check=True):
    return subprocess.run(command, capture_output=True, text=True, check=check,
                          env=dict(os.environ, DEBIAN_FRONTEND="noninteractive"))


def dpkg(*args):
    """dpkg, waiting while someone else (apt, another dpkg) holds its lock."""
    deadline = time.monotonic() + 120
    while True:
        result = run("dpkg", *args, check=False)
        if "locked" not in result.stderr or time.monotonic() > deadline:
            return result
        time.sleep(1)


def status(package):
    return run("dpkg-query", "-W", "-f=${Status}", package, check=False).stdout


def known_to_dpkg(package):
    """Installed, half-installed or leaving configuration behind."""
    state = status(package)
    return state != "" and not state.endswith(" not-installed")


def installed_packages():
    listing = run("dpkg-query", "-W", "-f=${Package}:${Architecture} ${Status}\n").stdout
    return {line.split()[0] for line in listing.splitlines() if line.endswith(" installed")}


def depends_names(field):
    """Package names of a Depends field, version constraints dropped."""
    return {alternative.split("(")[0].strip()
            for clause in field.split(",") for alternative in clause.split("|")}


def take_machine_lock():
    lock = open(LOCK_FILE, "w")
    deadline = time.monotonic() + 240
    while True:
        try:
            fcntl.flock(lock, fcntl.LOCK_EX | fcntl.LOCK_NB)
            return lock
        except BlockingIOError:
            if time.monotonic() > deadline:
                raise AssertionError("another package test holds " + LOCK_FILE)
            time.sleep(1)


class DebianPackage(unittest.TestCase):
    @classmethod
    def setUpClass(cls):
        cls.deb, = glob.glob(os.path.join(DEB_DIR, PACKAGE + "_*.deb"))

    def field(self, name):
        return run("dpkg-deb", "-f", self.deb, name).stdout.strip()

    def test_1_control_fields(self):
        depends = depends_names(self.field("Depends"))
        for name in NAMED_DEPENDS + LIBRARY_DEPENDS:
            self.assertIn(name, depends)
        self.assertEqual(self.field("Package"), PACKAGE)
        self.assertEqual(self.field("Section"), "games")
        # ctest -V shows it; the README quotes it.
        print(f"\n{os.path.basename(self.deb)}: Installed-Size {self.field('Installed-Size')} KiB,"
              f" file {os.path.getsize(self.deb) // 1024} KiB", flush=True)

    def test_2_installs_runs_and_removes(self):
        lock = take_machine_lock()
        self.addCleanup(lock.close)
        if known_to_dpkg(PACKAGE) or os.path.exists(INSTALLED_PROGRAM):
            self.skipTest(f"{INSTALLED_PROGRAM} is already on this machine; left alone")
        before = installed_packages()
        self.addCleanup(self.remove, before)

        result = dpkg("-i", self.deb)
        if result.returncode != 0:
            # Only when a dependency is missing; apt fetches it.
            run("apt-get", "-f", "install", "-y", "-q")
        self.assertEqual(status(PACKAGE), "install ok installed", result.stderr)
        files = set(run("dpkg", "-L", PACKAGE).stdout.split())
        for path in (INSTALLED_PROGRAM, f"/usr/share/applications/{APP_ID}.desktop",
                     f"/usr/share/metainfo/{APP_ID}.metainfo.xml",
                     f"/usr/share/icons/hicolor/256x256/apps/{APP_ID}.png",
                     "/usr/share/man/man6/quadrel4.6.gz", f"/usr/share/doc/{PACKAGE}/copyright",
                     f"/usr/share/doc/{PACKAGE}/changelog.gz"):
            self.assertIn(path, files)

        # Started as a desktop's menu starts it: by the entry's command.
        entry = configparser.ConfigParser(interpolation=None)
        entry.read(f"/usr/share/applications/{APP_ID}.desktop")
        self.assertEqual(entry["Desktop Entry"]["Exec"], INSTALLED_PROGRAM)
        self.assertEqual(run("man", "--where", "6", PACKAGE).stdout.strip(),
                         "/usr/share/man/man6/quadrel4.6.gz")

        x = XSession()
        self.addCleanup(x.close)
        program = x.start(entry["Desktop Entry"]["Exec"])
        self.addCleanup(self.stop, program)
        window = x.wait_for(lambda: x.find_window(CAPTION), "the installed program's window")
        x.run("xdotool", "windowactivate", "--sync", window)
        x.run("xdotool", "key", "alt+F4")
        _, errors = program.communicate(timeout=20)
        self.assertEqual(program.returncode, 0, errors)

        self.remove(before)
        self.assertFalse(known_to_dpkg(PACKAGE), status(PACKAGE))
        for path in files - {"/.", "/usr", "/usr/games", "/usr/share"}:
            if not os.path.isdir(path):
                self.assertFalse(os.path.exists(path), path)

    @staticmethod
    def stop(program):
        if program.poll() is None:
            program.kill()
        program.communicate()

    @staticmethod
    def remove(before):
        """The package and whatever apt brought in for it go; the rest stays."""
        if known_to_dpkg(PACKAGE):
            dpkg("-r", PACKAGE)
        added = sorted(installed_packages() - before)
        if added:
            run("apt-get", "purge", "-y", "-q", *added, check=False)


if __name__ == "__main__":
    if os.geteuid() != 0:
        print("Skipped: installing a package needs root.")
        sys.exit(SKIPPED)
    result = unittest.main(argv=sys.argv[:1], verbosity=2, exit=False).result
    sys.exit(0 if result.wasSuccessful() else 1)
