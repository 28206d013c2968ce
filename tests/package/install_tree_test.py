#!/usr/bin/env python3
"""What `cmake --install` lays out, checked in a scratch prefix the way a
desktop reads it: the program in PREFIX/games, a desktop entry that validates,
starts that program and names an icon present at every theme size, AppStream
metadata that validates and launches that entry, and the documents Debian
wants: a manual page that the formatters read without a warning, a changelog
of this version and a machine-readable copyright file carrying the licence
agreement the program shows, all compressed as Debian compresses them. Each
language of po/LINGUAS has its lines in the entry and the metadata, and its
manual page.

    install_tree_test.py BUILD_DIR PROGRAM VERSION
"""

import configparser
import gzip
import os
import shlex
import shutil
import struct
import subprocess
import sys
import tempfile
import unittest
import xml.etree.ElementTree as ElementTree

APP_ID = "org.ovrintarvek.Quadrel4"
THEME_SIZES = (16, 32, 48, 64, 128, 256)
SOURCE = os.path.join(os.path.dirname(os.path.abspath(__file__)), os.pardir, os.pardir)
AGREEMENT = os.path.join(SOURCE, "resources", "text", "AGREEMENT.txt")
# German is the language whose words the tests know.
GERMAN = {"GenericName": "Vier in einer Reihe",
          "summary": "Vier in einer Reihe gegen den Computer",
          "NAME": "quadrel4 \\- vier in einer Reihe gegen den Computer"}


def languages():
    with open(os.path.join(SOURCE, "po", "LINGUAS"), encoding="utf-8") as linguas:
        return [name for line in linguas for name in line.split("#", 1)[0].split()]

BUILD, PROGRAM, VERSION = sys.argv[1], sys.argv[2], sys.argv[3]


def png_size(path):
    with open(path, "rb") as png:
        head = png.read(24)
    if head[:8] != b"\x89PNG\r\n\x1a\n" or head[12:16] != b"IHDR":
        return None
    return struct.unpack(">II", head[16:24])


def deb822_paragraphs(text):
    """Fields of each paragraph; a continuation line keeps its leading space."""
    paragraphs = []
    for block in text.strip("\n").split("\n\n"):
        fields = {}
        for line in block.splitlines():
            if line[:1] in (" ", "\t"):
                fields[name] += "\n" + line
            else:
                name, _, value = line.partition(":")
                fields[name] = value.strip()
        paragraphs.append(fields)
    return paragraphs


class InstallTree(unittest.TestCase):
    @classmethod
    def setUpClass(cls):
        cls.prefix = tempfile.mkdtemp(prefix="q4-install-")
        cls.addClassCleanup(shutil.rmtree, cls.prefix, ignore_errors=True)
        subprocess.run(["cmake", "--install", BUILD, "--prefix", cls.prefix],
                       check=True, stdout=subprocess.DEVNULL)
        cls.share = os.path.join(cls.prefix, "share")

    def validate(self, *command, stdin=None):
        run = subprocess.run(command, capture_output=True, text=True, input=stdin)
        self.assertEqual(run.returncode, 0, run.stdout + run.stderr)
        return run

    def gunzip(self, path):
        """The text of a file compressed as Debian wants: at the highest level,
        with no name and no time stamp in the header, so builds repeat."""
        with open(path, "rb") as file:
            head = file.read(10)
        flags, mtime, extra_flags = head[3], struct.unpack("<I", head[4:8])[0], head[8]
        self.assertEqual(head[:3], b"\x1f\x8b\x08", path)
        self.assertEqual(flags & 0x08, 0, "a file name in the header")
        self.assertEqual(mtime, 0, "a time stamp in the header")
        self.assertEqual(extra_flags, 2, "not compressed at the highest level")
        with gzip.open(path, "rt", encoding="utf-8") as file:
            return file.read()

    def test_program(self):
        installed = os.path.join(self.prefix, "games", "quadrel4")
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
        self.assertEqual(main["Exec"], os.path.join(self.prefix, "games", "quadrel4"))
        self.assertEqual(main["Icon"], APP_ID)
        for language in languages():
            for key in ("Name", "GenericName", "Comment", "Keywords"):
                self.assertIn(f"{key}[{language}]", main)
        self.assertEqual(main["GenericName[de]"], GERMAN["GenericName"])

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

        self.assertIsNotNone(component.find("content_rating[@type='oars-1.1']"))
        lang = "{http://www.w3.org/XML/1998/namespace}lang"
        for language in languages():
            for element in ("name", "summary"):
                self.assertIsNotNone(component.find(f"{element}[@{lang}='{language}']"),
                                     f"{element} in {language}")
            self.assertIsNotNone(component.find(f"description/p[@{lang}='{language}']"))
        self.assertEqual(component.findtext(f"summary[@{lang}='de']"), GERMAN["summary"])

    def test_manual_page(self):
        page = os.path.join(self.share, "man", "man6", "quadrel4.6.gz")
        text = self.gunzip(page)
        for lint in (["mandoc", "-T", "lint", "-W", "style"], ["groff", "-man", "-ww", "-z"]):
            with self.subTest(lint=lint[0]):
                run = self.validate(*lint, stdin=text)
                self.assertEqual(run.stdout + run.stderr, "")
        title = shlex.split(next(line for line in text.splitlines() if line.startswith(".TH")))
        self.assertEqual(title[1:3], ["QUADREL4", "6"])
        self.assertEqual(title[4], "Quadrel 4 " + VERSION)
        sections = [shlex.split(line)[1] for line in text.splitlines() if line.startswith(".SH")]
        for section in ("NAME", "SYNOPSIS", "DESCRIPTION", "OPTIONS", "FILES", "ENVIRONMENT",
                        "EXIT STATUS"):
            self.assertIn(section, sections)
        for variable in ("DISPLAY", "WAYLAND_DISPLAY", "QT_SCALE_FACTOR", "SDL_AUDIODRIVER"):
            self.assertIn(f"\n.B {variable}\n", text)

    def test_manual_page_in_every_language(self):
        # Translated pages are written by po4a, in UTF-8 as man reads it:
        # lines are not kept within 80 bytes, so style is not asked of them.
        # They are typeset for the terminal, as man does (the default
        # PostScript device has no Cyrillic or CJK glyphs); groff cannot
        # break a line of Japanese or Chinese, which has no spaces, so its
        # warnings of long lines are not asked of those (the text wraps
        # where the terminal ends it).
        for language in languages():
            with self.subTest(language=language):
                page = os.path.join(self.share, "man", language, "man6", "quadrel4.6.gz")
                text = self.gunzip(page)
                unbroken = ["-Wbreak"] if language.split("_")[0] in ("ja", "zh") else []
                for lint in (["mandoc", "-T", "lint", "-W", "warning"],
                             ["groff", "-man", "-ww", *unbroken, "-z", "-K", "utf8", "-T",
                              "utf8"]):
                    run = self.validate(*lint, stdin=text)
                    self.assertEqual(run.stdout + run.stderr, "", lint[0])
                title = shlex.split(next(l for l in text.splitlines() if l.startswith(".TH")))
                self.assertEqual(title[1:5], ["QUADREL4", "6", "2026-12-16", "Quadrel 4 " + VERSION])
                if language == "de":
                    self.assertIn(GERMAN["NAME"], text)

    def test_changelog_of_this_version(self):
        changelog = os.path.join(self.prefix, "changelog")
        with open(changelog, "w", encoding="utf-8") as plain:
            plain.write(self.gunzip(os.path.join(self.share, "doc", "quadrel4", "changelog.gz")))
        for field, value in (("Source", "quadrel4"), ("Version", VERSION)):
            with self.subTest(field=field):
                run = self.validate("dpkg-parsechangelog", "-l", changelog, "-S", field)
                self.assertEqual(run.stdout.strip(), value)

    def test_copyright_carries_the_agreement(self):
        with open(os.path.join(self.share, "doc", "quadrel4", "copyright"), encoding="utf-8") as f:
            header, *paragraphs = deb822_paragraphs(f.read())
        self.assertEqual(header["Format"],
                         "https://www.debian.org/doc/packaging-manuals/copyright-format/1.0/")
        files = [p for p in paragraphs if "Files" in p]
        texts = {p["License"].split("\n")[0]: p["License"] for p in paragraphs if "Files" not in p}
        self.assertEqual(files[0]["Files"], "*")
        for paragraph in files:
            self.assertTrue(paragraph["Copyright"])
            self.assertIn(paragraph["License"], texts, "a licence named but not given")
        # The program's licence, unfolded: one leading space off each line,
        # "." for an empty line.
        lines = [line[1:] for line in texts[files[0]["License"]].split("\n")[1:]]
        unfolded = "\n".join("" if line == "." else line for line in lines)
        with open(AGREEMENT, encoding="utf-8") as agreement:
            self.assertEqual(unfolded, agreement.read().strip())


if __name__ == "__main__":
    unittest.main(argv=sys.argv[:1], verbosity=2)
