#!/usr/bin/env python3
"""Every catalogue of po/LINGUAS is complete and keeps what the program
needs of each text: every message translated and none fuzzy, the same
placeholders (%1 to %9), one access key (&) where the English has one, the
key after a TAB, the same messages as the template, and msgfmt --check
passes. The checker is shown each fault on a small catalogue first."""

import re
import subprocess
import sys
import unittest
from pathlib import Path

from po_file import languages, read_po

SOURCE = Path(sys.argv.pop(1)) if len(sys.argv) > 1 else Path(__file__).resolve().parents[2]
PO_DIR = SOURCE / "po"
PLACEHOLDER = re.compile(r"%[1-9]")
ACCESS_KEY = re.compile(r"&(?!&)")


def faults(text):
    """What is wrong with a catalogue's messages, one line each."""
    found = []
    for e in read_po(text):
        if e["msgid"] == "":
            continue  # the header
        name = repr(e["msgid"][:60])
        source, shown = e["msgid"], e.get("msgstr", "")
        if "fuzzy" in e["flags"]:
            found.append(f"{name}: fuzzy")
        if not shown:
            found.append(f"{name}: untranslated")
            continue
        if sorted(PLACEHOLDER.findall(source)) != sorted(PLACEHOLDER.findall(shown)):
            found.append(f"{name}: placeholders {PLACEHOLDER.findall(source)} "
                         f"became {PLACEHOLDER.findall(shown)}")
        if len(ACCESS_KEY.findall(source)) != len(ACCESS_KEY.findall(shown)):
            found.append(f"{name}: the access key (&) is lost or doubled")
        if source.partition("\t")[1:] != shown.partition("\t")[1:]:
            found.append(f"{name}: the part after the TAB must stay as written")
    return found


class CheckerSeesEachFault(unittest.TestCase):
    HEADER = 'msgid ""\nmsgstr "Content-Type: text/plain; charset=UTF-8\\n"\n\n'

    def check(self, entry, expected):
        found = faults(self.HEADER + entry)
        self.assertEqual(len(found), 1 if expected else 0, found)
        if expected:
            self.assertIn(expected, found[0])

    def test_each_fault(self):
        cases = [
            ('msgid "Column %1 is full."\nmsgstr "Spalte %1 ist voll."\n', None),
            ('msgid "Column %1 is full."\nmsgstr ""\n', "untranslated"),
            ('#, fuzzy\nmsgid "Close"\nmsgstr "Schließen"\n', "fuzzy"),
            ('msgid "Column %1 is full."\nmsgstr "Die Spalte ist voll."\n', "placeholders"),
            ('msgid "Column %1"\nmsgstr "Spalte %1 %2"\n', "placeholders"),
            ('msgid "%1 and %2"\nmsgstr "%2 und %1"\n', None),
            ('msgid "&Close"\nmsgstr "Schließen"\n', "access key"),
            ('msgid "&Close"\nmsgstr "&Schlie&ßen"\n', "access key"),
            ('msgid "Salt && pepper"\nmsgstr "Salz && Pfeffer"\n', None),
            ('msgid "&Close\\tAlt+F4"\nmsgstr "&Schließen\\tAlt+F5"\n', "TAB"),
            ('msgid "A long "\n"text"\nmsgstr ""\n"Ein langer Text"\n', None),
            ('msgctxt "menu"\nmsgid "Close"\nmsgstr ""\n', "untranslated"),
            ('#~ msgid "Gone"\n#~ msgstr ""\n', None),
        ]
        for entry, expected in cases:
            with self.subTest(entry=entry):
                self.check(entry, expected)


class Catalogues(unittest.TestCase):
    def test_every_language_is_complete(self):
        template = {(e["msgctxt"], e["msgid"]) for e in read_po((PO_DIR / "quadrel4.pot").read_text())}
        self.assertTrue(languages(PO_DIR), "po/LINGUAS names no language")
        for language in languages(PO_DIR):
            with self.subTest(language=language):
                po = PO_DIR / f"{language}.po"
                self.assertTrue(po.is_file(), f"{po} is missing")
                text = po.read_text(encoding="utf-8")
                self.assertEqual(faults(text), [])
                messages = {(e["msgctxt"], e["msgid"]) for e in read_po(text)}
                self.assertEqual(messages ^ template, set(),
                                 "the catalogue and the template differ: run po/update_catalogues.sh")
                check = subprocess.run(["msgfmt", "--check", "--output-file=/dev/null", str(po)],
                                       capture_output=True, text=True)
                self.assertEqual(check.returncode, 0, check.stderr)


if __name__ == "__main__":
    unittest.main(verbosity=2)
