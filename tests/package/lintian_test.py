#!/usr/bin/env python3
"""Debian's own package checker on the package built for the package tests:
no error and no warning. Tags of lower severity (info, pedantic) are printed
for `ctest -V` to show but do not fail the test. Needs no root.

    lintian_test.py DEB_DIR
"""

import glob
import os
import subprocess
import sys
import unittest

DEB_DIR = sys.argv[1]


class Lintian(unittest.TestCase):
    def test_no_error_or_warning(self):
        deb, = glob.glob(os.path.join(DEB_DIR, "quadrel4_*.deb"))
        result = subprocess.run(
            ["lintian", "--fail-on", "error,warning", "--display-info", "--pedantic",
             "--display-experimental", "--show-overrides", deb],
            capture_output=True, text=True)
        print(result.stdout, end="", flush=True)
        failing = [line for line in result.stdout.splitlines() if line[:2] in ("E:", "W:")]
        self.assertEqual(failing, [])
        self.assertEqual(result.returncode, 0, result.stderr)


if __name__ == "__main__":
    unittest.main(argv=sys.argv[:1], verbosity=2)
