#!/usr/bin/env python3
"""The real program's sound through a real sound server: a private PulseAudio
server whose outputs are null sinks, heard by recording the sinks' monitors.
A cue is heard again after the server has been killed and started anew; the
program's stream goes once a cue has ended, so the server can let its output
sleep; a cue goes to the desktop's default output of the moment; and the
stream carries the program's name, icon, id and role for the mixer.

    sound_server_test.py PROGRAM APP_ID
"""

import os
import re
import shutil
import signal
import subprocess
import sys
import tempfile
import threading
import time
import unittest

from xsession import XSession

CAPTION = "Ovrin Tarvek Presents Quadrel 4"
BORDER, TITLE = 3, 20  # the main window's frame
SANITIZER_WORDS = ("AddressSanitizer", "LeakSanitizer", "runtime error:")
LOUD = 64              # a sample further from zero than this is sound, not silence

PROGRAM, APP_ID = sys.argv[1:3]


class SoundServer:
    """A PulseAudio server of our own, on a socket of its own, with one null
    sink for each name (the first is the default output)."""

    def __init__(self, home, env, sinks=("first",)):
        self.socket = os.path.join(home, "native")
        self.sinks = sinks
        self.env = dict(env, HOME=home, XDG_RUNTIME_DIR=home, XDG_CONFIG_HOME=home)
        self.process = None
        self.start()

    def start(self):
        command = ["pulseaudio", "--daemonize=no", "--use-pid-file=no", "--exit-idle-time=-1",
                   "--disallow-module-loading", "-n"]
        for sink in self.sinks:
            command += ["-L", f"module-null-sink sink_name={sink}"]
        command += ["-L", f"module-native-protocol-unix socket={self.socket} auth-anonymous=1"]
        self.process = subprocess.Popen(command, env=self.env, stdout=subprocess.DEVNULL,
                                        stderr=subprocess.DEVNULL)
        XSession.wait_for(lambda: self.pactl("info").returncode == 0, "the sound server", 20)

    def kill(self):
        if self.process.poll() is None:
            self.process.send_signal(signal.SIGKILL)
            self.process.wait()

    def pactl(self, *args):
        return subprocess.run(["pactl", "-s", self.socket, *args], env=self.env,
                              capture_output=True, text=True)

    def address(self):
        return "unix:" + self.socket

    def streams(self):
        """The streams playing into the server: a list of {"sink", "corked"}."""
        streams = []
        for line in self.pactl("list", "sink-inputs").stdout.splitlines():
            line = line.strip()
            if line.startswith("Sink Input #"):
                streams.append({})
            elif line.startswith("Sink:") and streams:
                streams[-1]["sink"] = line.split()[1]
            elif line.startswith("Corked:") and streams:
                streams[-1]["corked"] = line.split()[1] == "yes"
        return streams

    def stream_properties(self):
        """The properties of each stream playing into the server."""
        streams = []
        for line in self.pactl("list", "sink-inputs").stdout.splitlines():
            if line.startswith("Sink Input #"):
                streams.append({})
            elif match := re.fullmatch(r'\s+([\w.-]+) = "(.*)"', line):
                streams[-1][match.group(1)] = match.group(2)
        return streams

    def sinks_now(self):
        """{sink name: (index, state)}, the state RUNNING, IDLE or SUSPENDED."""
        rows = (line.split("\t") for line in self.pactl("list", "short", "sinks").stdout.splitlines())
        return {row[1]: (row[0], row[-1]) for row in rows if len(row) >= 5}

    def record(self, sink):
        return Recording(self, sink)


class Recording:
    """What a sink plays, from its monitor, read as it comes."""

    def __init__(self, server, sink):
        self.process = subprocess.Popen(
            ["parec", "--server", server.address(), "--device", sink + ".monitor", "--raw",
             "--format=s16le", "--rate=44100", "--channels=2", "--latency-msec=20"],
            env=server.env, stdout=subprocess.PIPE, stderr=subprocess.DEVNULL)
        self.lock = threading.Lock()
        self.loud = False
        self.reader = threading.Thread(target=self.read, daemon=True)
        self.reader.start()

    def read(self):
        while True:
            chunk = self.process.stdout.read1(65536)
            if not chunk:
                return
            samples = memoryview(chunk[:len(chunk) // 2 * 2]).cast("h")
            if any(abs(sample) > LOUD for sample in samples):
                with self.lock:
                    self.loud = True

    def heard(self):
        with self.lock:
            return self.loud

    def forget(self):
        with self.lock:
            self.loud = False

    def stop(self):
        if self.process.poll() is None:
            self.process.terminate()
        self.process.wait()
        self.reader.join()
        self.process.stdout.close()


class Game:
    """The program, playing its sound through `server`."""

    def __init__(self, x, server, errors, env=()):
        self.x = x
        self.errors = errors
        self.program = subprocess.Popen(
            [PROGRAM], env=dict(x.env, SDL_AUDIODRIVER="pulseaudio", PULSE_SERVER=server.address(),
                                **dict(env)),
            stdout=subprocess.DEVNULL, stderr=errors)
        try:
            window = x.wait_for(lambda: x.find_window(CAPTION), "the main window", 30)
            self.left, self.top, self.width, _, _ = x.geometry(window)
        except BaseException:
            self.kill()
            raise

    def press(self, column):
        """A press on the board, which plays the press cue at once."""
        self.x.click(self.left + BORDER + (column - 1) * 107 + 53, self.top + BORDER + TITLE + 120)

    def close(self, test):
        """Closes the window and checks the program ends well."""
        self.x.click(self.left + self.width - (BORDER + 2 + 8), self.top + BORDER + 3 + 7)
        try:
            status = self.program.wait(timeout=30)
        except subprocess.TimeoutExpired:
            self.kill()
            test.fail("the program did not end")
        self.errors.seek(0)
        errors = self.errors.read()
        test.assertEqual(status, 0, errors)
        for word in SANITIZER_WORDS:
            test.assertNotIn(word, errors)

    def kill(self):
        if self.program.poll() is None:
            self.program.kill()
            self.program.wait()


class SoundServerTest(unittest.TestCase):
    @classmethod
    def setUpClass(cls):
        if shutil.which("pulseaudio") is None or shutil.which("parec") is None:
            raise unittest.SkipTest("pulseaudio or parec is not installed")
        cls.x = XSession()

    @classmethod
    def tearDownClass(cls):
        cls.x.close()

    def setUp(self):
        self.home = tempfile.mkdtemp(prefix="q4-sound-")
        self.errors = tempfile.TemporaryFile("w+")
        self.cleanups = []

    def tearDown(self):
        for cleanup in reversed(self.cleanups):
            cleanup()
        self.errors.close()
        shutil.rmtree(self.home, ignore_errors=True)

    def server(self, sinks=("first",)):
        server = SoundServer(self.home, self.x.env, sinks)
        self.cleanups.append(server.kill)
        return server

    def record(self, server, sink="first"):
        recording = server.record(sink)
        self.cleanups.append(recording.stop)
        return recording

    def game(self, server, env=()):
        game = Game(self.x, server, self.errors, env)
        self.cleanups.append(game.kill)
        return game

    def test_a_cue_is_heard_after_the_server_restarts(self):
        server = self.server()
        before = self.record(server)
        game = self.game(server)
        self.x.wait_for(before.heard, "the start-up cue", 30)
        server.kill()
        # A press while the server is gone: silent, and not kept for later.
        game.press(4)
        time.sleep(0.5)
        server.start()
        after = self.record(server)
        time.sleep(2.0)
        self.assertFalse(after.heard(), "a cue asked for while the server was gone came late")
        # The press cue, again and again until heard: a press that comes
        # less than a second after a failed try is not tried again.
        for column in (1, 2, 3, 5, 6):
            game.press(column)
            try:
                self.x.wait_for(after.heard, "the press cue", 3)
                break
            except AssertionError:
                pass
        self.assertTrue(after.heard(), "no cue was heard after the server came back")
        game.close(self)

    def test_the_stream_goes_once_the_cue_has_ended(self):
        server = self.server()
        game = self.game(server)
        self.x.wait_for(server.streams, "the start-up cue's stream", 30)
        game.press(4)  # the short press cue cuts the long start-up cue off

        def idle():
            playing = [s for s in server.streams() if not s.get("corked")]
            return not playing and server.sinks_now()["first"][1] in ("IDLE", "SUSPENDED")

        self.x.wait_for(idle, "the program's stream to go and the output to fall idle", 20)
        game.close(self)

    def test_a_cue_goes_to_the_default_output_of_the_moment(self):
        server = self.server(("first", "second"))
        sinks = {name: index for name, (index, _) in server.sinks_now().items()}
        second = self.record(server, "second")
        game = self.game(server)
        streams = self.x.wait_for(server.streams, "the start-up cue's stream", 30)
        self.assertEqual([s["sink"] for s in streams], [sinks["first"]])
        game.press(4)
        self.x.wait_for(lambda: not server.streams(), "the program's stream to go", 20)
        self.assertEqual(server.pactl("set-default-sink", "second").returncode, 0)
        self.assertFalse(second.heard())
        game.press(4)
        streams = self.x.wait_for(server.streams, "the press cue's stream", 10)
        self.assertEqual([s["sink"] for s in streams], [sinks["second"]])
        self.x.wait_for(second.heard, "the press cue on the new default output", 10)
        game.close(self)

    def test_the_stream_carries_the_programs_name_icon_and_role(self):
        ours = {"application.name": "Quadrel 4", "media.name": "Game sounds",
                "application.icon_name": APP_ID, "application.id": APP_ID, "media.role": "game"}
        # What the person sets in the environment stays: their properties
        # win, and ours fill in the rest.
        theirs = {"PULSE_PROP": "media.role=music q4.test=kept",
                  "SDL_AUDIO_DEVICE_STREAM_NAME": "Their name"}
        kept = dict(ours, **{"media.role": "music", "q4.test": "kept", "media.name": "Their name"})
        server = self.server()
        for name, env, expected in (("as the program sets it", {}, ours),
                                    ("with the person's settings", theirs, kept)):
            with self.subTest(name):
                game = self.game(server, env)
                # The start-up cue's stream, while it plays.
                streams = self.x.wait_for(server.stream_properties, "the start-up cue's stream", 30)
                self.assertEqual(len(streams), 1)
                self.assertEqual({key: streams[0].get(key) for key in expected}, expected)
                game.close(self)
                self.x.wait_for(lambda: not server.streams(), "the program's stream to go", 20)


if __name__ == "__main__":
    unittest.main(argv=sys.argv[:1], verbosity=2)
