#!/usr/bin/env python3
"""What `cmake --install` lays out, checked in a scratch prefix the way a
desktop reads it: the program, a desktop entry that validates and names an
icon present at every theme size, and AppStream metadata that validates and
launches that entry.

    install_tree_test.py BUILD_DIR PROGRAM VERSION
"""

import configparser
import os
import shutil
import struct
import subprocess
import sys
import tempfile
import unittest
import xml.etree.ElementTree as ElementTree

APP_ID = "org.ovrintarvek.Quadrel4"
THEME_SIZES = (16, 32, 48, 64, 128, 256)

BUILD, PROGRAM, VERSION = sys.argv[1], sys.argv[2], sys.argv[3]


def png_size(path):
    with open(path, "rb") as png:
        head = png.read(24)
    if head[:8] != b"\x89PNG\r\n\x1a\n" or head[12:16] != b"IHDR":
        return None
    return struct.unpack(">II", head[16:24])


class InstallTree(unittest.TestCase):
    @classmethod
    def setUpClass(cls):
        cls.prefix = tempfile.mkdtemp(prefix="q4-install-")
        cls.addClassCleanup(shutil.rmtree, cls.prefix, ignore_errors=True)
        subprocess.run(["cmake", "--install", BUILD, "--prefix", cls.prefix],
                       check=True, stdout=subprocess.DEVNULL)
        cls.share = os.path.join(cls.prefix, "share")

    def validate(self, *command):
        run = subprocess.run(command, capture_output=True, text=True)
        self.assertEqual(run.returncode, 0, run.stdout + run.stderr)

    def test_program(self):
        installed = os.path.join(self.prefix, "bin", "quadrel4")
        self.assertTrue(os.access(installed, os.X_OK))
        with open(installed, "rb") as a, open(PROGRAM, "rb") as b:
            self.assertEqual(a.read(), b.read(), "the program as built")

    def test_desktop_entry(self):
        path = os.path.join(self.share, "applications", APP_ID + ".desktop")
        self.validate("desktop-file-validate", path)
        entry = configparser.ConfigParser(interpolation=None)
        entry.optionxform = str
        entry.read(path)
        main = entry["Desktop Entry"]
        self.assertEqual(main["Name"], "Quadrel 4")
        self.assertIn("Game", main["Categories"].split(";"))
        self.assertEqual(main["Exec"].split()[0], "quadrel4")
        self.assertEqual(main["Icon"], APP_ID)

    def test_icon_at_every_theme_size(self):
        theme = os.path.join(self.share, "icons", "hicolor")
        shipped = sorted(os.listdir(theme))
        self.assertEqual(shipped, sorted(f"{s}x{s}" for s in THEME_SIZES))
        for size in THEME_SIZES:
            with self.subTest(size=size):
                icon = os.path.join(theme, f"{size}x{size}", "apps", APP_ID + ".png")
                self.assertEqual(png_size(icon), (size, size))

    def test_appstream_metadata(self):
        path = os.path.join(self.share, "metainfo", APP_ID + ".metainfo.xml")
        self.validate("appstreamcli", "validate", "--no-net", path)
        component = ElementTree.parse(path).getroot()
        self.assertEqual(component.findtext("id"), APP_ID)
        self.assertEqual(component.findtext("launchable"), APP_ID + ".desktop")
        self.assertEqual(component.findtext("provides/binary"), "quadrel4")
        self.assertEqual(component.find("releases/release").get("version"), VERSION)


if __name__ == "__main__":
    unittest.main(argv=sys.argv[:1], verbosity=2)
