// When the player holds, opens, closes and opens again the audio device:
// the start gate, the device closed after a sound, a device that was lost.

#include "sound_player_fixture.h"

namespace sound_player_test {
namespace {

// While the start is held nothing is loaded or opened; released, the newest
// request plays whole from its beginning.
TEST_F(SoundPlayerTest, HeldStartPlaysTheNewestRequestOnceReleased) {
    const TBytes first = makeWave(longTag, longFrames);
    const TBytes second = makeWave(shortTag, shortFrames);
    HoldStartGate(std::chrono::minutes(1));
    Player->Play(first);
    Player->Play(second);
    std::this_thread::sleep_for(std::chrono::milliseconds(300));
    EXPECT_FALSE(Capture->DeviceHolds()) << "the device was opened while held";
    OpenStartGate();
    ASSERT_TRUE(waitUntil([](const TBytes& bytes) {
        const auto runs = transcript(bytes);
        return runs.size() >= 2 && runs.back().Tag == 0 && runs[runs.size() - 2].Tag == shortTag;
    }));
    EXPECT_EQ(finish(), (std::vector<TRun>{{shortTag, 0, shortFrames}}));
}

TEST_F(SoundPlayerTest, HeldStartOpensByItselfWhenItsTimeIsUp) {
    const TBytes wav = makeWave(longTag, longFrames);
    HoldStartGate(std::chrono::milliseconds(100));
    Player->Play(wav);
    EXPECT_TRUE(
        waitForRuns([](auto& runs) { return !runs.empty() && runs[0].Count >= heardEnough; }));
}

TEST_F(SoundPlayerTest, PlayerEndsAtOnceWhileTheStartIsHeld) {
    const TBytes wav = makeWave(longTag, longFrames);
    HoldStartGate(std::chrono::minutes(1));
    Player->Play(wav);
    std::this_thread::sleep_for(std::chrono::milliseconds(100)); // the worker waits at the gate
    const auto started = std::chrono::steady_clock::now();
    Player.reset();
    EXPECT_LT(std::chrono::steady_clock::now() - started, std::chrono::seconds(20));
    EXPECT_FALSE(Capture->DeviceHolds());
}

// Once a sound has ended the device closes, so the sound server can let its
// output sleep, but only after the sound's last samples and some silence
// have gone out. The next sound opens it again and is heard whole.
TEST_F(SoundPlayerTest, DeviceClosesWhenTheSoundHasEndedAndOpensForTheNext) {
    const TBytes first = makeWave(shortTag, shortFrames);
    const TBytes second = makeWave(longTag, shortFrames);
    Player->Play(first);
    ASSERT_TRUE(waitFor([&] { return Capture->Closings() == 1; }));
    const auto heard = transcript(output());
    ASSERT_GE(heard.size(), 3u) << testing::PrintToString(heard);
    // A short lead-in of silence: a sound server may drop the first moments
    // of a new stream.
    EXPECT_EQ(heard.front().Tag, 0);
    EXPECT_GE(heard.front().Count, rate / 20);
    EXPECT_EQ(heard.back().Tag, 0);
    EXPECT_GE(heard.back().Count, rate / 10) << "the device closed right behind the sound";

    Player->Play(second);
    ASSERT_TRUE(waitFor([&] { return Capture->Closings() == 2; }));
    const auto runs = sounds(transcript(output()));
    ASSERT_EQ(runs.size(), 3u) << testing::PrintToString(runs);
    EXPECT_EQ(runs[0], (TRun{shortTag, 0, shortFrames}));
    EXPECT_EQ(runs[1].Tag, 0);
    EXPECT_EQ(runs[2], (TRun{longTag, 0, shortFrames}));
}

// A device lost while it plays (the sound server has gone away) is closed,
// and a later sound opens it again: while the server is still gone that
// sound is lost with it, and is not kept to be played once the server is
// back. A sound asked for after that is heard from its beginning.
TEST_F(SoundPlayerTest, LostDeviceIsOpenedAgainForALaterSound) {
    constexpr std::int16_t silentTimeTag = 3000, backTag = 4000;
    const TBytes first = makeWave(longTag, longFrames);
    const TBytes duringSilence = makeWave(silentTimeTag, shortFrames);
    const TBytes back = makeWave(backTag, shortFrames);
    Player->Play(first);
    ASSERT_TRUE(
        waitForRuns([](auto& runs) { return !runs.empty() && runs[0].Count >= heardEnough; }));
    Capture->Disconnect();
    ASSERT_TRUE(waitFor([&] { return !Capture->DeviceHolds(); })) << "the lost device stays open";

    Player->Play(duringSilence);
    ASSERT_TRUE(waitFor([&] { return Capture->Lost() == 1 && !Capture->DeviceHolds(); }))
        << "no new device was tried";
    Capture->Connect();
    Player->Play(back);
    ASSERT_TRUE(waitFor([&] { return Capture->Closings() == 1; }));

    auto runs = finish();
    std::erase_if(runs, [](const TRun& run) { return run.Tag == 0; });
    ASSERT_EQ(runs.size(), 2u) << testing::PrintToString(runs);
    EXPECT_EQ(runs[0].Tag, longTag);
    EXPECT_EQ(runs[0].First, 0);
    EXPECT_LT(runs[0].Count, longFrames);
    EXPECT_EQ(runs[1], (TRun{backTag, 0, shortFrames}));
}

// With no audio driver at all, nothing is heard and the player still ends
// at once, requests pending.
TEST(SoundPlayerWithoutDevice, EndsWithRequestsPending) {
    // A driver name SDL does not have, so the audio subsystem cannot start.
    ::setenv("SDL_AUDIODRIVER", "quadrel4-no-such-driver", 1);
    const auto start = FindResourceData("WAVE", "RSTART");
    const auto pop = FindResourceData("WAVE", "RPOP");
    for (int round = 0; round < 20; ++round) {
        TSoundPlayer player;
        player.Play(start);
        player.Play(pop);
    }
}

} // namespace
} // namespace sound_player_test
