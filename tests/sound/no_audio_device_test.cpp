// With no usable audio device nothing is heard, and nothing else changes:
// the calls still succeed for the program's recordings and the player shuts
// down cleanly.

#include <gtest/gtest.h>

#include <cstdlib>

#include "platform/audio/play_sound.h"
#include "platform/resource/resource.h"
#include "sound/play_cue.h"
#include "sound_player_p.h"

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

TEST_F(NoAudioDeviceTest, PlayerWithoutDeviceShutsDownWithRequestsPending) {
    const auto start = FindResourceData("WAVE", "RSTART");
    const auto pop = FindResourceData("WAVE", "RPOP");
    for (int round = 0; round < 20; ++round) {
        TSoundPlayer player;
        player.Play(start);
        player.Play(pop);
    }
}

} // namespace
