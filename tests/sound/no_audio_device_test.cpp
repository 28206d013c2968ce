// With no usable audio device nothing is heard, and nothing else changes:
// the calls still succeed for the program's recordings. (The player's own
// shutdown without a device: tests/platform/audio.)

#include <gtest/gtest.h>

#include <cstdlib>

#include "platform/audio/play_sound.h"
#include "platform/resource/resource.h"
#include "sound/play_cue.h"

namespace {

class NoAudioDeviceTest : public testing::Test {
protected:
    // A driver name SDL does not have, so the audio subsystem cannot start.
    void SetUp() override { ::setenv("SDL_AUDIODRIVER", "quadrel4-no-such-driver", 1); }
};

TEST_F(NoAudioDeviceTest, EveryCueIsStillFoundAndTheCallerGoesOn) {
    for (const char* name : {"RSTART", "RCLICK", "RTICK", "RPOP", "RSTRUM", "REXIT", "RAIR"})
        EXPECT_EQ(PlaySoundA(name, HInstance, SND_RESOURCE | SND_NODEFAULT | SND_ASYNC), TRUE)
            << name;
    for (int round = 0; round < 3; ++round)
        for (int cue = 0; cue < 7; ++cue)
            PlayCue(cue);
    EXPECT_EQ(PlaySoundA("NOSUCHCUE", HInstance, SND_RESOURCE | SND_NODEFAULT | SND_ASYNC), FALSE);
}

} // namespace
