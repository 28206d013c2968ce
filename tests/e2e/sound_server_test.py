#!/usr/bin/env python3
"""The real program's sound through a real sound server: a private PulseAudio
server whose outputs are null sinks, heard by recording the sinks' monitors.
When the server dies mid-game the game plays on, and a cue is heard again
once the server has started anew; the program's stream goes once a cue has
ended, so the server can let its output sleep; a cue goes to the desktop's
default output of the moment; and the stream carries the program's name,
icon, id and role for the mixer.

    sound_server_test.py PROGRAM APP_ID
"""

import shutil
import sys
import tempfile
import time
import unittest

from harness import Game, Recording, SoundServer, gravity_fault, have_sound_server
from xsession import XSession

PROGRAM, APP_ID = sys.argv[1:3]


class SoundServerTest(unittest.TestCase):
    @classmethod
    def setUpClass(cls):
        if not have_sound_server():
            raise unittest.SkipTest("pulseaudio or parec is not installed")
        cls.x = XSession()
        cls.addClassCleanup(cls.x.close)

    def setUp(self):
        self.home = tempfile.mkdtemp(prefix="q4-sound-")
        self.addCleanup(shutil.rmtree, self.home, ignore_errors=True)

    def server(self, sinks=("first",)):
        server = SoundServer(self.home, self.x.env, sinks)
        self.addCleanup(server.kill)
        return server

    def record(self, server, sink="first"):
        recording = Recording(server, sink)
        self.addCleanup(recording.stop)
        return recording

    def game(self, server, **env):
        game = Game(self.x, PROGRAM, SDL_AUDIODRIVER="pulseaudio", PULSE_SERVER=server.address(),
                    **env)
        self.addCleanup(game.kill)
        return game

    def test_the_game_plays_on_when_the_server_dies_and_is_heard_once_it_is_back(self):
        server = self.server()
        before = self.record(server)
        game = self.game(server)
        self.x.wait_for(before.heard, "the start-up cue", 30)
        self.assertIsNone(gravity_fault(game.play(4)))
        server.kill()
        # Turns while the server is gone: played, their cues silent and not
        # kept for later.
        for col in (2, 6):
            discs = game.play(col)
            if discs is not None:
                self.assertIsNone(gravity_fault(discs))
        server.start()
        after = self.record(server)
        time.sleep(2.0)
        self.assertFalse(after.heard(), "a cue asked for while the server was gone came late")
        # The press cue, again and again until heard: a press that comes
        # less than a second after a failed try is not tried again.
        for col in (1, 3, 5, 7, 1):
            game.click_column(col)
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
        game.click_column(4)  # the short press cue cuts the long start-up cue off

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
        game.click_column(4)
        self.x.wait_for(lambda: not server.streams(), "the program's stream to go", 20)
        self.assertEqual(server.pactl("set-default-sink", "second").returncode, 0)
        self.assertFalse(second.heard())
        game.click_column(4)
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
                game = self.game(server, **env)
                # The start-up cue's stream, while it plays.
                streams = self.x.wait_for(server.stream_properties, "the start-up cue's stream", 30)
                self.assertEqual(len(streams), 1)
                self.assertEqual({key: streams[0].get(key) for key in expected}, expected)
                game.close(self)
                self.x.wait_for(lambda: not server.streams(), "the program's stream to go", 20)


if __name__ == "__main__":
    unittest.main(argv=sys.argv[:1], verbosity=2)
