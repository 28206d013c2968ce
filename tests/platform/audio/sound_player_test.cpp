// What the player plays: cut-offs, restarts, formats, bad data and the
// program's own recordings (see sound_player_fixture.h for how it is heard).

#include "sound_player_fixture.h"

namespace sound_player_test {
namespace {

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

// RCLICK, an ADPCM recording, cut to its first `blocks` blocks: RIFF head,
// its format chunk, a "fact" chunk counting `frames`, the blocks.
TBytes cutAdpcm(std::size_t blocks, std::uint32_t frames) {
    const auto click = FindResourceData("WAVE", "RCLICK");
    const std::optional<TAdpcmLayout> layout = AdpcmLayout(click);
    EXPECT_TRUE(layout.has_value());
    if (!layout)
        return {};
    const auto fmt = std::search(click.begin(), click.end(), "fmt ", "fmt " + 4,
                                 [](std::byte b, char c) { return b == std::byte(c); });
    const std::size_t fmtChunk = 8 + std::to_integer<std::size_t>(fmt[4]);
    const std::uint32_t dataSize = std::uint32_t(blocks * std::size_t(layout->BlockAlign));
    TBytes adpcm;
    const auto put = [&](const char* fourcc) {
        for (const char c : std::string(fourcc))
            adpcm.push_back(std::byte(c));
    };
    put("RIFF");
    putLe(adpcm, std::uint32_t(4 + fmtChunk + 12 + 8 + dataSize), 4);
    put("WAVE");
    adpcm.insert(adpcm.end(), fmt, fmt + std::ptrdiff_t(fmtChunk));
    put("fact");
    putLe(adpcm, 4, 4);
    putLe(adpcm, frames, 4);
    put("data");
    putLe(adpcm, dataSize, 4);
    adpcm.insert(adpcm.end(), layout->Data.begin(), layout->Data.begin() + dataSize);
    return adpcm;
}

// An ADPCM recording plays from its blocks, decoded as they are needed, for
// the frames its "fact" chunk counts: heard, it is the same as those samples
// played from a 16-bit recording.
TEST_F(SoundPlayerTest, AdpcmRecordingSoundsAsItsDecodedSamples) {
    constexpr std::size_t blocks = 12; // about half a second
    const std::optional<TAdpcmLayout> layout = AdpcmLayout(FindResourceData("WAVE", "RCLICK"));
    ASSERT_TRUE(layout.has_value());
    // The count ends inside the last block.
    const std::size_t frames = blocks * std::size_t(layout->SamplesPerBlock) - 300;
    const TBytes adpcm = cutAdpcm(blocks, std::uint32_t(frames));
    // The same samples as a 16-bit recording.
    std::vector<std::int16_t> samples, block;
    for (std::size_t i = 0; i < blocks; ++i) {
        DecodeAdpcmBlock(*layout, i, block);
        samples.insert(samples.end(), block.begin(), block.end());
    }
    samples.resize(frames * std::size_t(layout->Channels));
    TBytes pcm = waveHead(1, layout->Channels, 22050, 16, std::uint32_t(samples.size() * 2));
    for (std::int16_t sample : samples)
        putLe(pcm, std::uint16_t(sample), 2);

    // What the device plays, from the first sounding frame to the last.
    const auto heard = [&](const TBytes& wav) {
        finish();
        Capture->Clear();
        Player = std::make_unique<TSoundPlayer>();
        Player->Play(wav);
        EXPECT_TRUE(waitUntil([](const TBytes& bytes) {
            const auto runs = transcript(bytes);
            return runs.size() >= 2 && runs.back().Tag == 0 && runs.back().Count >= rate / 5;
        }));
        TBytes bytes = output();
        const auto frameSounds = [&](std::size_t at) {
            return std::any_of(bytes.begin() + std::ptrdiff_t(at),
                               bytes.begin() + std::ptrdiff_t(at + 4),
                               [](std::byte b) { return b != std::byte{0}; });
        };
        std::size_t first = 0, last = bytes.size() / 4 * 4;
        while (first < last && !frameSounds(first))
            first += 4;
        while (last > first && !frameSounds(last - 4))
            last -= 4;
        return TBytes(bytes.begin() + std::ptrdiff_t(first), bytes.begin() + std::ptrdiff_t(last));
    };
    const TBytes fromBlocks = heard(adpcm);
    const TBytes fromSamples = heard(pcm);
    EXPECT_GT(fromBlocks.size(), std::size_t(rate)) << "half a second, doubled in rate";
    EXPECT_TRUE(fromBlocks == fromSamples)
        << fromBlocks.size() << " bytes against " << fromSamples.size();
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
    // The last block's predictor for the left channel is out of range (the
    // recording has seven).
    TBytes damagedBlock = cutAdpcm(12, 12 * 1012); // 1012 frames a block
    damagedBlock[damagedBlock.size() - 1024] = std::byte{200};
    return {{"noise", noise},
            {"noise after a RIFF header", noiseWithHeader},
            {"a recording cut in half", truncated},
            {"an ADPCM recording damaged in its last block", damagedBlock},
            {"an encoding SDL does not know", makeWave(shortTag, shortFrames, 0x55)}};
}

TEST_F(SoundPlayerTest, UnplayableDataStopsTheSoundAndStaysSilent) {
    const TBytes wav = makeWave(longTag, longFrames);
    for (const TBadWave& bad : badWaves()) {
        SCOPED_TRACE(bad.What);
        // The last round's output must not pass for this round's.
        finish();
        Capture->Clear();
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

// Through the service itself, with the program's own recordings: the pop,
// then requests that name nothing to play, then the pop again; only the two
// pops are heard. Its player lives for the whole process, so the output is
// read while the device still plays.
TEST_F(SoundPlayerTest, ServicePlaysTheProgramsResourcesAndNothingElse) {
    Player.reset();
    const auto pop = FindResourceData("WAVE", "RPOP");
    ASSERT_FALSE(pop.empty());
    // RPOP is already in the device's format: its data chunk must appear in
    // the output byte for byte.
    const std::byte* const data = pop.data() + 44;
    ASSERT_EQ(std::memcmp(data - 8, "data", 4), 0);
    const TBytes samples(data, pop.data() + pop.size());
    const auto pops = [&](const TBytes& bytes) {
        std::vector<std::size_t> found;
        for (auto at = bytes.begin();
             (at = std::search(at, bytes.end(), samples.begin(), samples.end())) != bytes.end();
             at += std::ptrdiff_t(samples.size()))
            found.push_back(std::size_t(at - bytes.begin()));
        return found;
    };

    EXPECT_EQ(PlaySoundA("RPOP", HInstance, cueFlags), TRUE);
    ASSERT_TRUE(waitUntil([&](const TBytes& bytes) { return pops(bytes).size() == 1; }));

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
    // The device goes quiet and closes; the next pop opens it again.
    ASSERT_TRUE(waitFor([&] { return Capture->Closings() == 1; }));
    EXPECT_EQ(PlaySoundA("RPOP", HInstance, cueFlags), TRUE);
    TBytes bytes;
    ASSERT_TRUE(waitFor([&] {
        bytes = output();
        return pops(bytes).size() == 2;
    }));
    const auto found = pops(bytes);
    const auto silent = [](std::byte b) { return b == std::byte{0}; };
    EXPECT_TRUE(std::all_of(bytes.begin(), bytes.begin() + std::ptrdiff_t(found[0]), silent));
    EXPECT_TRUE(std::all_of(bytes.begin() + std::ptrdiff_t(found[0] + samples.size()),
                            bytes.begin() + std::ptrdiff_t(found[1]), silent));
}

} // namespace
} // namespace sound_player_test
