"""Orca, the desktop's screen reader, run for a test in the test's X
session, and what it says, read from its debug log: every utterance is a
line stamped with the time of day.

Orca runs as a person runs it, in a home of its own (fresh settings, its
settings in memory), with speech on and no speech synthesiser to reach (it
still logs what it would say). It is never asked to replace another Orca;
a process namespace of its own keeps another Orca of the same user (the
developer's own, another test's) from stopping it at start.

Standard library only.
"""

import datetime
import os
import re
import signal
import subprocess
import time


# Generous: a loaded machine may be slow to start the reader or play a turn.
TIMEOUT = 30

# Read by Orca from its settings directory at start: log its INFO level
# (every utterance, little else), a line at a time, so that a test reads an
# utterance as it is made.
CUSTOMIZATIONS = """\
from orca import debug
debug.debugLevel = debug.LEVEL_INFO
debug.debugFile.reconfigure(line_buffering=True)
"""

# "18:57:25.945777 - SPEECH OUTPUT: 'column 4, row 1, empty.'{'established': False}"
SPEECH = re.compile(r"(\d\d):(\d\d):(\d\d\.\d+) - SPEECH OUTPUT: '(.*)'(?: voice=\S+)? ?(?:\{.*\})?$",
                    re.DOTALL)
# A text spoken over several lines goes on in lines indented this far.
CONTINUED = " " * 18


def time_of_day(moment=None):
    """Seconds since midnight, local time, as Orca stamps its lines."""
    moment = moment or datetime.datetime.now()
    return moment.hour * 3600 + moment.minute * 60 + moment.second + moment.microsecond / 1e6


def since(earlier, later):
    """Seconds from one time of day to another, across midnight too."""
    return (later - earlier + 43200) % 86400 - 43200


def plain(text):
    """An utterance without what Orca adds to a notification's words (the
    role before, a full stop after), to compare with the program's words."""
    text = text.strip()
    if text.startswith("notification "):
        text = text[len("notification "):]
    return text.rstrip(". ")


class Orca:
    """Orca in the X session, started before the program, and what it said."""

    def __init__(self, session):
        self.session = session
        home = os.path.join(session.runtime, "orca-home")
        dirs = {name: os.path.join(home, name.lower()) for name in
                ("XDG_CONFIG_HOME", "XDG_DATA_HOME", "XDG_CACHE_HOME", "XDG_RUNTIME_DIR")}
        for path in dirs.values():
            os.makedirs(path, mode=0o700)
        os.makedirs(os.path.join(dirs["XDG_DATA_HOME"], "orca"))
        with open(os.path.join(dirs["XDG_DATA_HOME"], "orca", "orca-customizations.py"), "w") as f:
            f.write(CUSTOMIZATIONS)
        env = dict(session.env, HOME=home, GSETTINGS_BACKEND="memory",
                   SPEECHD_ADDRESS="unix_socket:" + os.path.join(home, "no-synthesiser"), **dirs)
        self.log_path = os.path.join(home, "orca-debug.log")
        started = time_of_day()
        with session.log("orca") as log:
            self.process = subprocess.Popen(
                ["unshare", "--map-current-user", "--pid", "--fork", "--mount-proc",
                 "--kill-child=SIGTERM", "orca", "--debug-file", self.log_path],
                env=env, stdout=log, stderr=subprocess.STDOUT)
        self.log = None
        self.partial = ""
        self.speaking = False  # whether the last line read was an utterance
        # (time of day Orca gave, text) of every utterance so far.
        self.said = []
        try:
            self.wait_for(lambda: self.after(started, "Screen reader on"), "Orca to start")
        except BaseException:
            self.close()
            raise

    def read(self):
        """Takes in the lines Orca has written since the last read."""
        if self.log is None:
            if not os.path.exists(self.log_path):
                return
            self.log = open(self.log_path, errors="replace")
        self.partial += self.log.read()
        *lines, self.partial = self.partial.split("\n")
        for line in lines:
            if line.startswith(CONTINUED) and self.speaking:
                at, _, raw = self.said[-1]
                raw += "\n" + line[len(CONTINUED):]
                self.said[-1] = (at, SPEECH.match(raw).group(4), raw)
                continue
            match = SPEECH.match(line)
            self.speaking = match is not None
            if match:
                hours, minutes, seconds, text = match.groups()
                self.said.append((int(hours) * 3600 + int(minutes) * 60 + float(seconds), text,
                                  line))

    def wait_for(self, condition, what, timeout=TIMEOUT):
        """Waits for a condition on what Orca has said; says what it said
        last when it never holds."""
        deadline = time.monotonic() + timeout
        while time.monotonic() < deadline:
            self.read()
            result = condition()
            if result:
                return result
            if self.process.poll() is not None:
                break
            time.sleep(0.01)
        heard = " | ".join(text for at, text, raw in self.said[-12:])
        raise AssertionError(f"timed out waiting for {what}; Orca said last: {heard}")

    def between(self, start, end=None):
        """The utterances from time of day start (to end), as (delay from
        start, text)."""
        return [(since(start, at), text) for at, text, raw in self.said
                if since(start, at) >= 0 and (end is None or since(end, at) < 0)]

    def after(self, start, words):
        """The first utterance from start whose words are words, as (delay,
        text), or None."""
        return next(((delay, text) for delay, text in self.between(start)
                     if plain(text) == plain(words)), None)

    def close(self):
        """Ends Orca as its own signal handler expects (the namespace's
        first process is Orca), then the namespace."""
        if self.process.poll() is None:
            children = f"/proc/{self.process.pid}/task/{self.process.pid}/children"
            try:
                with open(children) as f:
                    for pid in f.read().split():
                        os.kill(int(pid), signal.SIGTERM)
            except (FileNotFoundError, ProcessLookupError):
                pass
            try:
                self.process.wait(timeout=10)
            except subprocess.TimeoutExpired:
                self.process.kill()
                self.process.wait()
        if self.log is not None:
            self.log.close()
