#!/usr/bin/env python3
"""The two waits the end-to-end tests check only the order of, measured on
the real program in an X session of its own (Xvfb with openbox, as the
tests run it), with medians printed:

- the ending's delay: from the press that ends a game (a press on a full
  column, a draw) to the ending's banner on the screen;
- the closing cue: from the close button's click to the window gone, and
  from the window gone to the program's end (the cue played whole).

The screen is read by screenshots, a few tens of milliseconds each: the
ending's figure is that much coarse.

    bench_endings.py PROGRAM [ROUNDS]
"""

import os
import statistics
import sys
import time

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..",
                                "tests", "e2e"))
from harness import CAPTION, Game  # noqa: E402
from xsession import XSession  # noqa: E402

PROGRAM = sys.argv[1]
ROUNDS = int(sys.argv[2]) if len(sys.argv) > 2 else 7


def ending_delay(x, game):
    """Plays column 1 until it is full and presses it once more; seconds
    from that press to the banner, or None when a win came first."""
    discs = {}
    while (1, 6) not in discs:
        discs = game.play(1)
        if discs is None:
            return None
    game.x.wait_for(lambda: not game.banner_up(), "the board without a banner")
    pressed = time.monotonic()
    game.click_column(1)
    x.wait_for(game.banner_up, "the ending's banner", 20)
    return time.monotonic() - pressed


def closing(x, game):
    """Seconds from the close button's click to the window gone, and from
    then to the program's end."""
    clicked = time.monotonic()
    x.click(*game.close_button())
    x.wait_for(lambda: x.find_window(CAPTION) is None, "the window to go", 30)
    gone = time.monotonic()
    game.program.wait(timeout=30)
    return gone - clicked, time.monotonic() - gone


def main():
    endings, goes, cues = [], [], []
    x = XSession()
    try:
        for _ in range(ROUNDS):
            with Game(x, PROGRAM) as game:
                delay = ending_delay(x, game)
                if delay is not None:
                    endings.append(delay)
                # The pause over: the board cleared, the banner left up
                # until the next press.
                game.x.wait_for(lambda: game.discs() == {}, "the next game's empty board", 20)
                go, cue = closing(x, game)
                goes.append(go)
                cues.append(cue)
    finally:
        x.close()
    ms = lambda values: f"{statistics.median(values) * 1000:.0f} ms" if values else "none"
    print(f"the ending's delay, press to banner (median of {len(endings)}): {ms(endings)}")
    print(f"close click to the window gone (median of {len(goes)}): {ms(goes)}")
    print(f"the closing cue, window gone to the program's end (median of {len(cues)}): "
          f"{ms(cues)}")


if __name__ == "__main__":
    main()
