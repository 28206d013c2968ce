// The real player on SDL's disk audio driver, which writes everything the
// device plays into a file: what would be heard is read back frame by frame.
// The driver plays in real time, so the tests wait for content to appear,
// never for a length of time.

#include <gtest/gtest.h>

#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <memory>
#include <ostream>
#include <random>
#include <string>
#include <thread>
#include <vector>

#include "platform/play_sound.h"
#include "platform/resource.h"
#include "platform/sound_player.h"

namespace {

using TBytes = std::vector<std::byte>;

constexpr DWORD cueFlags = SND_RESOURCE | SND_NODEFAULT | SND_ASYNC;
constexpr int indexCycle = 30000;
constexpr int rate = 44100;

void putLe(TBytes& out, std::uint32_t value, int bytes) {
    for (int k = 0; k < bytes; ++k)
        out.push_back(std::byte(value >> (8 * k)));
}

// The 44-byte head of a PCM WAVE file with `dataSize` bytes of samples.
TBytes waveHead(std::uint16_t formatTag, int channels, int frameRate, int bits,
                std::uint32_t dataSize) {
    TBytes wav;
    const int frameBytes = channels * bits / 8;
    for (char c : std::string("RIFF"))
        wav.push_back(std::byte(c));
    putLe(wav, 36 + dataSize, 4);
    for (char c : std::string("WAVEfmt "))
        wav.push_back(std::byte(c));
    putLe(wav, 16, 4);
    putLe(wav, formatTag, 2);
    putLe(wav, channels, 2);
    putLe(wav, frameRate, 4);
    putLe(wav, frameRate * frameBytes, 4);
    putLe(wav, frameBytes, 2);
    putLe(wav, bits, 2);
    for (char c : std::string("data"))
        wav.push_back(std::byte(c));
    putLe(wav, dataSize, 4);
    return wav;
}

// A 16-bit stereo recording at 44.1 kHz, the format the player asks the
// device for, so it reaches the output unchanged. Frame i holds
// 1 + i % indexCycle on the left and `tag` on the right: every frame tells
// which recording it came from and where in it.
TBytes makeWave(std::int16_t tag, int frames, std::uint16_t formatTag = 1) {
    TBytes wav = waveHead(formatTag, 2, rate, 16, std::uint32_t(frames) * 4);
    for (int i = 0; i < frames; ++i) {
        putLe(wav, std::uint16_t(1 + i % indexCycle), 2);
        putLe(wav, std::uint16_t(tag), 2);
    }
    return wav;
}

// A stretch of output: silence (Tag 0), or consecutive frames of one
// recording starting at frame First (counted modulo indexCycle).
struct TRun {
    int Tag = 0;
    int First = 0;
    int Count = 0;
    friend bool operator==(const TRun&, const TRun&) = default;
    friend std::ostream& operator<<(std::ostream& out, const TRun& run) {
        return out << "{tag " << run.Tag << ", from " << run.First << ", " << run.Count
                   << " frames}";
    }
};

std::vector<TRun> transcript(const TBytes& output) {
    std::vector<TRun> runs;
    for (std::size_t at = 0; at + 4 <= output.size(); at += 4) {
        std::int16_t left, right;
        std::memcpy(&left, &output[at], 2);
        std::memcpy(&right, &output[at + 2], 2);
        const bool silent = left == 0 && right == 0;
        const int tag = silent ? 0 : right;
        const int index = silent ? 0 : left - 1;
        if (!runs.empty() && runs.back().Tag == tag &&
            (silent || (runs.back().First + runs.back().Count) % indexCycle == index)) {
            ++runs.back().Count;
        } else {
            runs.push_back({tag, index, 1});
        }
    }
    return runs;
}

// The runs between the silence before the first sound and after the last.
std::vector<TRun> sounds(std::vector<TRun> runs) {
    if (!runs.empty() && runs.back().Tag == 0)
        runs.pop_back();
    if (!runs.empty() && runs.front().Tag == 0)
        runs.erase(runs.begin());
    return runs;
}

constexpr std::int16_t longTag = 1000;
constexpr int longFrames = 8 * rate;
constexpr std::int16_t shortTag = 2000;
constexpr int shortFrames = rate / 4;
constexpr int heardEnough = 2000; // frames of a sound seen before the next request

class SoundPlayerTest : public testing::Test {
protected:
    void SetUp() override {
        Output = std::filesystem::temp_directory_path() /
                 ("quadrel4-sound-" + std::to_string(::getpid()) + "-" +
                  testing::UnitTest::GetInstance()->current_test_info()->name() + ".raw");
        // Read by SDL when the audio subsystem starts and when a device opens.
        ::setenv("SDL_AUDIODRIVER", "disk", 1);
        ::setenv("SDL_DISKAUDIOFILE", Output.c_str(), 1);
        std::filesystem::remove(Output);
    }
    void TearDown() override {
        Player.reset();
        ReleaseSoundStart();
        std::filesystem::remove(Output);
    }

    TBytes output() const {
        std::ifstream in(Output, std::ios::binary);
        TBytes bytes;
        std::transform(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>(),
                       std::back_inserter(bytes), [](char c) { return std::byte(c); });
        return bytes;
    }

    // Polls the output until `done` holds for it; false after a generous
    // while, so a loaded machine only makes the test slower.
    bool waitUntil(const std::function<bool(const TBytes&)>& done) const {
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(30);
        while (std::chrono::steady_clock::now() < deadline) {
            if (done(output()))
                return true;
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
        }
        return false;
    }
    bool waitForRuns(const std::function<bool(const std::vector<TRun>&)>& done) const {
        return waitUntil([&](const TBytes& bytes) { return done(sounds(transcript(bytes))); });
    }

    // Closes the device, so the whole output is in the file.
    std::vector<TRun> finish() {
        Player.reset();
        return sounds(transcript(output()));
    }

    std::filesystem::path Output;
    std::unique_ptr<TSoundPlayer> Player = std::make_unique<TSoundPlayer>();
};

TEST_F(SoundPlayerTest, NextSoundCutsOffTheOneBefore) {
    const TBytes first = makeWave(longTag, longFrames);
    const TBytes second = makeWave(shortTag, shortFrames);
    Player->Play(first);
    ASSERT_TRUE(
        waitForRuns([](auto& runs) { return !runs.empty() && runs[0].Count >= heardEnough; }));
    Player->Play(second);
    // Wait until the second has played to its end and silence follows.
    ASSERT_TRUE(waitUntil([](const TBytes& bytes) {
        const auto runs = transcript(bytes);
        return runs.size() >= 2 && runs.back().Tag == 0 && runs[runs.size() - 2].Tag == shortTag;
    }));

    const auto runs = finish();
    ASSERT_EQ(runs.size(), 2u) << testing::PrintToString(runs);
    EXPECT_EQ(runs[0].Tag, longTag);
    EXPECT_EQ(runs[0].First, 0);
    EXPECT_GE(runs[0].Count, heardEnough);
    EXPECT_LT(runs[0].Count, longFrames);
    EXPECT_EQ(runs[1], (TRun{shortTag, 0, shortFrames}));
}

TEST_F(SoundPlayerTest, SameSoundAgainStartsFromItsBeginning) {
    const TBytes wav = makeWave(longTag, longFrames);
    Player->Play(wav);
    ASSERT_TRUE(
        waitForRuns([](auto& runs) { return !runs.empty() && runs[0].Count >= heardEnough; }));
    Player->Play(wav);
    ASSERT_TRUE(
        waitForRuns([](auto& runs) { return runs.size() >= 2 && runs[1].Count >= heardEnough; }));

    const auto runs = finish();
    ASSERT_EQ(runs.size(), 2u) << testing::PrintToString(runs);
    for (const TRun& run : runs) {
        EXPECT_EQ(run.Tag, longTag);
        EXPECT_EQ(run.First, 0);
        EXPECT_GE(run.Count, heardEnough);
        EXPECT_LT(run.Count, longFrames);
    }
}

// While the start is held nothing is loaded or opened; released, the newest
// request plays whole from its beginning.
TEST_F(SoundPlayerTest, HeldStartPlaysTheNewestRequestOnceReleased) {
    const TBytes first = makeWave(longTag, longFrames);
    const TBytes second = makeWave(shortTag, shortFrames);
    HoldSoundStart(std::chrono::minutes(1));
    Player->Play(first);
    Player->Play(second);
    std::this_thread::sleep_for(std::chrono::milliseconds(300));
    EXPECT_FALSE(std::filesystem::exists(Output)) << "the device was opened while held";
    ReleaseSoundStart();
    ASSERT_TRUE(waitUntil([](const TBytes& bytes) {
        const auto runs = transcript(bytes);
        return runs.size() >= 2 && runs.back().Tag == 0 && runs[runs.size() - 2].Tag == shortTag;
    }));
    EXPECT_EQ(finish(), (std::vector<TRun>{{shortTag, 0, shortFrames}}));
}

TEST_F(SoundPlayerTest, HeldStartOpensByItselfWhenItsTimeIsUp) {
    const TBytes wav = makeWave(longTag, longFrames);
    HoldSoundStart(std::chrono::milliseconds(100));
    Player->Play(wav);
    EXPECT_TRUE(
        waitForRuns([](auto& runs) { return !runs.empty() && runs[0].Count >= heardEnough; }));
}

TEST_F(SoundPlayerTest, PlayerEndsAtOnceWhileTheStartIsHeld) {
    const TBytes wav = makeWave(longTag, longFrames);
    HoldSoundStart(std::chrono::minutes(1));
    Player->Play(wav);
    std::this_thread::sleep_for(std::chrono::milliseconds(100)); // the worker waits at the gate
    const auto started = std::chrono::steady_clock::now();
    Player.reset();
    EXPECT_LT(std::chrono::steady_clock::now() - started, std::chrono::seconds(20));
    EXPECT_FALSE(std::filesystem::exists(Output));
}

// A recording in a format other than the device's: 8-bit mono at half the
// rate, one steady level throughout. Converted as it plays, it must come out
// whole: twice as many frames, the level on both channels, nothing lost at
// the joins between the pieces converted one after another or at the end.
TEST_F(SoundPlayerTest, RecordingInAnotherFormatComesOutWhole) {
    constexpr int sourceRate = rate / 2, sourceFrames = sourceRate; // one second
    constexpr std::uint8_t level = 0xC0;                            // 0x4000 in 16 bits
    TBytes wav = waveHead(1, 1, sourceRate, 8, sourceFrames);
    wav.insert(wav.end(), sourceFrames, std::byte(level));

    Player->Play(wav);
    ASSERT_TRUE(waitUntil([](const TBytes& bytes) {
        const auto runs = transcript(bytes);
        return runs.size() >= 2 && runs.back().Tag == 0 && runs.back().Count >= rate / 5;
    }));
    const TBytes bytes = output();
    std::vector<std::pair<std::int16_t, std::int16_t>> frames;
    for (std::size_t at = 0; at + 4 <= bytes.size(); at += 4) {
        std::int16_t left, right;
        std::memcpy(&left, &bytes[at], 2);
        std::memcpy(&right, &bytes[at + 2], 2);
        frames.emplace_back(left, right);
    }
    const auto sounding = [](const auto& frame) { return frame.first != 0 || frame.second != 0; };
    const auto first = std::find_if(frames.begin(), frames.end(), sounding);
    const auto last = std::find_if(frames.rbegin(), frames.rend(), sounding).base();
    ASSERT_LT(first, last);
    const std::ptrdiff_t heard = last - first;
    EXPECT_NEAR(double(heard), 2.0 * sourceFrames, 64.0);
    // Away from the edges, where resampling may ring, the level holds.
    int wrong = 0;
    for (auto frame = first + heard / 20; frame < last - heard / 20; ++frame)
        wrong += std::abs(frame->first - 0x4000) > 64 || frame->second != frame->first;
    EXPECT_EQ(wrong, 0);
}

struct TBadWave {
    const char* What;
    TBytes Bytes;
};

std::vector<TBadWave> badWaves() {
    std::mt19937 random(4);
    TBytes noise(4096);
    for (std::byte& b : noise)
        b = std::byte(random());
    TBytes noiseWithHeader = makeWave(shortTag, shortFrames);
    for (std::size_t k = 12; k < noiseWithHeader.size(); ++k)
        noiseWithHeader[k] = std::byte(random());
    TBytes truncated = makeWave(shortTag, shortFrames);
    truncated.resize(truncated.size() / 2);
    return {{"noise", noise},
            {"noise after a RIFF header", noiseWithHeader},
            {"a recording cut in half", truncated},
            {"an encoding SDL does not know", makeWave(shortTag, shortFrames, 0x55)}};
}

TEST_F(SoundPlayerTest, UnplayableDataStopsTheSoundAndStaysSilent) {
    const TBytes wav = makeWave(longTag, longFrames);
    for (const TBadWave& bad : badWaves()) {
        SCOPED_TRACE(bad.What);
        // The last round's output must not pass for this round's.
        std::filesystem::remove(Output);
        Player = std::make_unique<TSoundPlayer>();
        Player->Play(wav);
        ASSERT_TRUE(
            waitForRuns([](auto& runs) { return !runs.empty() && runs[0].Count >= heardEnough; }));
        Player->Play(bad.Bytes);
        // Silence for a fifth of a second after the cut-off sound.
        ASSERT_TRUE(waitUntil([](const TBytes& bytes) {
            const auto runs = transcript(bytes);
            return runs.size() >= 2 && runs.back().Tag == 0 && runs.back().Count >= rate / 5;
        })) << testing::PrintToString(transcript(output()));

        const auto runs = finish();
        ASSERT_EQ(runs.size(), 1u) << testing::PrintToString(runs);
        EXPECT_EQ(runs[0].Tag, longTag);
        EXPECT_EQ(runs[0].First, 0);
        EXPECT_LT(runs[0].Count, longFrames);
    }
}

// Through the service itself, with the program's own recordings. Its player
// lives for the whole process, so the file is read while it still writes.
TEST_F(SoundPlayerTest, ServicePlaysTheProgramsResourcesAndNothingElse) {
    Player.reset();
    const auto pop = FindResourceData("WAVE", "RPOP");
    ASSERT_FALSE(pop.empty());
    // RPOP is already in the device's format: its data chunk must appear in
    // the output byte for byte.
    const std::byte* const data = pop.data() + 44;
    ASSERT_EQ(std::memcmp(data - 8, "data", 4), 0);
    const TBytes samples(data, pop.data() + pop.size());

    EXPECT_EQ(PlaySoundA("RPOP", HInstance, cueFlags), TRUE);
    std::size_t popEnd = 0;
    ASSERT_TRUE(waitUntil([&](const TBytes& bytes) {
        const auto at = std::search(bytes.begin(), bytes.end(), samples.begin(), samples.end());
        popEnd = std::size_t(at - bytes.begin()) + samples.size();
        return at != bytes.end();
    }));

    struct TMiss {
        const char* Name;
        HMODULE Module;
        DWORD Flags;
    };
    const TMiss misses[] = {{"NOSUCHCUE", HInstance, cueFlags},
                            {"RPOP", nullptr, cueFlags},
                            {"RPOP", HInstance, SND_ASYNC | SND_NODEFAULT},
                            {nullptr, HInstance, cueFlags}};
    for (const TMiss& miss : misses)
        EXPECT_EQ(PlaySoundA(miss.Name, miss.Module, miss.Flags), FALSE)
            << (miss.Name ? miss.Name : "no name");
    // A second of output after the pop, and all of it silent.
    TBytes bytes;
    ASSERT_TRUE(waitUntil([&](const TBytes& now) {
        bytes = now;
        return now.size() >= popEnd + 4 * rate;
    }));
    EXPECT_TRUE(std::all_of(bytes.begin() + std::ptrdiff_t(popEnd), bytes.end(),
                            [](std::byte b) { return b == std::byte{0}; }));
}

} // namespace
