#!/usr/bin/env python3
"""A scripted session of the real program under valgrind's memcheck, on a
real X server: start, a few moves, the About dialog, close. Memcheck must
report no invalid access and no definite leak; only third-party libraries'
own findings are suppressed (third_party.supp).

    memcheck_session_test.py PROGRAM SUPPRESSIONS OUTPUT_DIR
"""

import os
import re
import subprocess
import sys

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "e2e"))
from harness import ABOUT_CAPTION, BORDER, CAPTION, GREEN, TITLE, YELLOW, disc_point  # noqa: E402
from xsession import XSession  # noqa: E402


def main():
    program, suppressions, output = sys.argv[1:4]
    log = os.path.join(output, "memcheck-session.log")
    x = XSession()
    try:
        valgrind = subprocess.Popen(
            ["valgrind", "--tool=memcheck", "--leak-check=full", "--show-leak-kinds=definite",
             "--errors-for-leak-kinds=definite", "--error-exitcode=99", "--num-callers=30",
             "--suppressions=" + suppressions, "--gen-suppressions=all", "--log-file=" + log,
             program], env=x.env, stdout=subprocess.DEVNULL, stderr=subprocess.PIPE, text=True)
        window = x.wait_for(lambda: x.find_window(CAPTION), "the main window", timeout=90)
        left, top, _, _, _ = x.geometry(window)
        client = (left + BORDER, top + BORDER + TITLE)

        def discs():
            picture = x.screenshot()
            points = [disc_point(col, row) for col in range(1, 8) for row in range(1, 7)]
            return [picture.at(client[0] + x, client[1] + y) for x, y in points]

        # A few moves, each waited for: the person's disc and the reply are
        # on the screen (the start-up banner, yellow too, went with the
        # first disc).
        def shown(count):
            cells = discs()
            return cells.count(GREEN) == count and cells.count(YELLOW) == count

        for count, column in enumerate((3, 6, 1), start=1):
            x.click(client[0] + disc_point(column + 1, 1)[0], client[1] + 200)
            x.wait_for(lambda: shown(count), f"reply {count}", timeout=120)
        # The About dialog from the system menu, agreed to, then opened again
        # and left open.
        for round in range(2):
            # The title bar's icon opens the system menu; About is its first
            # entry.
            shown = len(x.windows_of(valgrind.pid))
            x.click(left + BORDER + 10, top + BORDER + 10)
            x.wait_for(lambda: len(x.windows_of(valgrind.pid)) > shown, "the system menu",
                       timeout=60)
            x.run("xdotool", "key", "Down", "Return")
            about = x.wait_for(lambda: x.find_window(ABOUT_CAPTION), "the About dialog",
                               timeout=60)
            if round == 0:
                # The agree button (OKButton1) of the sizeable dialog.
                at = x.geometry(about)
                x.click(at[0] + 4 + 164 + 150, at[1] + 4 + TITLE + 412 + 14)
                x.wait_for(lambda: x.find_window(ABOUT_CAPTION) is None, "the dialog to go",
                           timeout=60)
        # The main window's close button, at the right end of its title bar.
        width = x.geometry(window)[2]
        x.click(left + width - BORDER - 2 - 8, top + BORDER + 3 + 7)
        status = valgrind.wait(timeout=150)
    finally:
        if valgrind.poll() is None:
            valgrind.kill()
        x.close()

    report = open(log).read()
    summary = [line.split("== ", 1)[-1] for line in report.splitlines()
               if re.search(r"ERROR SUMMARY|definitely lost:|indirectly lost:|in use at exit",
                            line)]
    print("\n".join(summary))
    if status != 0:
        print(f"memcheck reported errors (status {status}); see {log}")
        print(report[-20000:])
        return 1
    return 0


if __name__ == "__main__":
    sys.exit(main())
