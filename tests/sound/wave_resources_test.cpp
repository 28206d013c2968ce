// The seven embedded recordings: complete RIFF WAVE files in the formats the
// cue table lists, and playable by SDL's loader with the player's settings.

#include <gtest/gtest.h>

#include <SDL.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <ostream>
#include <string>
#include <utility>
#include <vector>

#include "platform/resource/resource.h"

namespace {

// Values of the format tag that opens the "fmt " chunk; in the WAVE standard, 1 is plain PCM and 2
// is Microsoft ADPCM.
constexpr std::uint16_t WAVE_FORMAT_PCM = 1;
constexpr std::uint16_t WAVE_FORMAT_ADPCM = 2;

// One expected cue: the fmt fields it must carry, the fmt body size, the fact count (ADPCM only),
// and a duration that both parameterized tests accept within 2 percent.
struct TWaveRow {
    const char* Name;
    std::uint16_t FormatTag;
    std::uint16_t Channels;
    std::uint32_t Rate;
    std::uint16_t Bits;
    std::uint16_t BlockAlign;
    std::uint32_t FmtSize;
    std::uint32_t FactSamples; // samples per channel; ADPCM only
    double Seconds;
};

const TWaveRow waveTable[] = {
    {"RSTART", WAVE_FORMAT_ADPCM, 2, 22050, 4, 1024, 50, 349439, 15.85},
    {"RCLICK", WAVE_FORMAT_ADPCM, 2, 22050, 4, 1024, 50, 169512, 7.69},
    {"RTICK", WAVE_FORMAT_PCM, 1, 22050, 8, 1, 16, 0, 7.02},
    {"RPOP", WAVE_FORMAT_PCM, 2, 44100, 16, 4, 16, 0, 0.42},
    {"RSTRUM", WAVE_FORMAT_PCM, 1, 22050, 8, 1, 16, 0, 0.72},
    {"REXIT", WAVE_FORMAT_ADPCM, 2, 22050, 4, 1024, 50, 169240, 7.68},
    {"RAIR", WAVE_FORMAT_PCM, 1, 22050, 8, 1, 16, 0, 3.52},
};

// gtest calls this to print a parameter in failure output, so a failing case shows the cue name
// instead of the struct's raw bytes.
void PrintTo(const TWaveRow& row, std::ostream* out) {
    *out << row.Name;
}

// RIFF fields are little-endian, so bytes are assembled low first, whatever the host byte order.
std::uint16_t u16(const std::byte* p) {
    return std::uint16_t(std::uint16_t(p[0]) | std::uint16_t(p[1]) << 8);
}
std::uint32_t u32(const std::byte* p) {
    return std::uint32_t(u16(p)) | std::uint32_t(u16(p + 2)) << 16;
}
std::string fourcc(const std::byte* p) {
    return std::string(reinterpret_cast<const char*>(p), 4);
}

// Body points into the resource buffer, so a chunk stays valid only while that buffer does.
struct TChunk {
    std::string Id;
    const std::byte* Body;
    std::uint32_t Size;
};

class WaveResourceTest : public testing::TestWithParam<TWaveRow> {};

TEST_P(WaveResourceTest, IsACompleteWaveFileInTheListedFormat) {
    const TWaveRow& row = GetParam();
    const auto wav = FindResourceData("WAVE", row.Name);
    // 44 bytes is the smallest canonical header: 12 for RIFF/WAVE, 24 for a chunk with a 16-byte
    // fmt body, and 8 for the data chunk header.
    ASSERT_GE(wav.size(), 44u);
    const std::byte* const file = wav.data();
    EXPECT_EQ(fourcc(file), "RIFF");
    // The RIFF size counts everything after its own 8-byte header.
    EXPECT_EQ(u32(file + 4), wav.size() - 8);
    EXPECT_EQ(fourcc(file + 8), "WAVE");

    std::vector<TChunk> chunks;
    // Walks chunks from just past "WAVE"; both bounds checks stop the walk before a header or body
    // is read past the buffer.
    for (std::size_t at = 12; at < wav.size();) {
        ASSERT_LE(at + 8, wav.size()) << "a chunk header runs past the end";
        const std::uint32_t size = u32(file + at + 4);
        ASSERT_LE(at + 8 + size, wav.size()) << fourcc(file + at) << " runs past the end";
        chunks.push_back({fourcc(file + at), file + at + 8, size});
        // An odd-sized body is followed by a pad byte, so a 5-byte chunk at offset 12 puts the
        // next header at 26, not 25.
        at += 8 + size + (size & 1);
    }
    std::vector<std::string> ids;
    for (const TChunk& chunk : chunks)
        ids.push_back(chunk.Id);
    const bool adpcm = row.FormatTag == WAVE_FORMAT_ADPCM;
    const std::vector<std::string> expectedIds =
        adpcm ? std::vector<std::string>{"fmt ", "fact", "data", "LIST"}
              : std::vector<std::string>{"fmt ", "data"};
    // Order is checked as well as presence, which lets the lines below pick fmt and data by
    // position.
    ASSERT_EQ(ids, expectedIds);

    const TChunk& fmt = chunks[0];
    const TChunk& data = chunks[adpcm ? 2 : 1];
    // For ADPCM, 50 = 16 basic bytes + 2 for the extra-size field + 32 extra bytes (samples per
    // block, coefficient count, seven 4-byte pairs).
    ASSERT_EQ(fmt.Size, row.FmtSize);
    EXPECT_EQ(u16(fmt.Body), row.FormatTag);
    EXPECT_EQ(u16(fmt.Body + 2), row.Channels);
    EXPECT_EQ(u32(fmt.Body + 4), row.Rate);
    EXPECT_EQ(u16(fmt.Body + 12), row.BlockAlign);
    EXPECT_EQ(u16(fmt.Body + 14), row.Bits);
    EXPECT_EQ(data.Size % row.BlockAlign, 0u) << "the data holds whole blocks";

    double seconds = 0;
    if (adpcm) {
        // The ADPCM extras follow the basic fields: extra size at 16, samples per block at 18,
        // coefficient count at 20, coefficient pairs from 22.
        const std::uint32_t samplesPerBlock = u16(fmt.Body + 18);
        EXPECT_EQ(u16(fmt.Body + 16), 32u) << "extra format bytes";
        // In a 1024-byte stereo block, 14 header bytes carry 2 frames and each of the other 1010
        // bytes carries one stereo frame, giving 1012.
        EXPECT_EQ(samplesPerBlock, 1012u);
        // 22050 * 1024 / 1012 is about 22311.7, stored rounded down.
        EXPECT_EQ(u32(fmt.Body + 8), 22311u) << "average bytes per second";
        const std::int16_t standardCoefficients[7][2] = {
            {256, 0}, {512, -256}, {0, 0}, {192, 64}, {240, 0}, {460, -208}, {392, -232}};
        ASSERT_EQ(u16(fmt.Body + 20), 7u);
        for (int k = 0; k < 7; ++k) {
            EXPECT_EQ(std::int16_t(u16(fmt.Body + 22 + 4 * k)), standardCoefficients[k][0]);
            EXPECT_EQ(std::int16_t(u16(fmt.Body + 24 + 4 * k)), standardCoefficients[k][1]);
        }
        const std::uint32_t fact = u32(chunks[1].Body);
        const std::uint32_t blocks = data.Size / row.BlockAlign;
        EXPECT_EQ(fact, row.FactSamples);
        // The fact count must end inside the final block: RSTART's 349439 samples need 346 blocks
        // of 1012, since 345 blocks hold only 349140.
        EXPECT_GE(blocks * samplesPerBlock, fact) << "the fact count lies in the last block";
        EXPECT_LT((blocks - 1) * samplesPerBlock, fact) << "the fact count lies in the last block";
        // ADPCM duration comes from fact rather than data size, because the last block is only
        // partly used: 349439 / 22050 is about 15.85 seconds.
        seconds = double(fact) / row.Rate;
        // A LIST body starts with its 4-byte list type.
        ASSERT_GE(chunks[3].Size, 4u);
        EXPECT_EQ(fourcc(chunks[3].Body), "INFO");
    } else {
        // PCM frame size follows from the format: RPOP's 2 channels of 16 bits give 4 bytes per
        // frame and 176400 bytes per second.
        EXPECT_EQ(row.BlockAlign, row.Channels * row.Bits / 8);
        EXPECT_EQ(u32(fmt.Body + 8), row.Rate * row.BlockAlign) << "average bytes per second";
        seconds = double(data.Size) / (row.Rate * row.BlockAlign);
    }
    EXPECT_NEAR(seconds, row.Seconds, row.Seconds * 0.02);
}

TEST_P(WaveResourceTest, DecodesToAudibleUnclippedSound) {
    const TWaveRow& row = GetParam();
    const auto wav = FindResourceData("WAVE", row.Name);
    ASSERT_FALSE(wav.empty());
    // As the player loads them: the exact length from "fact", no fragments.
    SDL_SetHint(SDL_HINT_WAVE_FACT_CHUNK, "truncate");
    SDL_SetHint(SDL_HINT_WAVE_TRUNCATION, "verystrict");
    SDL_AudioSpec decoded{};
    Uint8* samples = nullptr;
    Uint32 length = 0;
    // With freesrc set to 1, SDL closes the memory stream itself.
    ASSERT_NE(SDL_LoadWAV_RW(SDL_RWFromConstMem(wav.data(), int(wav.size())), 1, &decoded, &samples,
                             &length),
              nullptr)
        << SDL_GetError();
    EXPECT_EQ(decoded.freq, int(row.Rate));
    EXPECT_EQ(decoded.channels, row.Channels);

    // Every sample as a fraction of full scale.
    std::vector<double> values;
    if (decoded.format == AUDIO_U8) {
        for (Uint32 i = 0; i < length; ++i)
            values.push_back((int(samples[i]) - 128) / 128.0);
    } else {
        ASSERT_EQ(decoded.format, AUDIO_S16LSB);
        for (Uint32 i = 0; i + 1 < length; i += 2) {
            std::int16_t s;
            // memcpy reads the sample without assuming the byte buffer is aligned for int16.
            std::memcpy(&s, samples + i, 2);
            values.push_back(s / 32768.0);
        }
    }
    SDL_FreeWAV(samples);

    // Samples are interleaved, so a stereo file yields two values per frame.
    const std::size_t frames = values.size() / row.Channels;
    if (row.FormatTag == WAVE_FORMAT_ADPCM) {
        // Under the "truncate" hint, decoding stops exactly at the fact count.
        EXPECT_EQ(frames, row.FactSamples);
    }
    EXPECT_NEAR(double(frames) / row.Rate, row.Seconds, row.Seconds * 0.02);
    double peak = 0, energy = 0;
    for (double v : values) {
        peak = std::max(peak, std::abs(v));
        energy += v * v;
    }
    // Mean-square power in decibels; -30 dB is a mean square of 0.001, an RMS of about 0.032 of
    // full scale.
    const double rmsDb = 10 * std::log10(energy / double(values.size()));
    EXPECT_GT(peak, 0.5) << "too quiet";
    EXPECT_LT(peak, 0.99) << "clipped";
    EXPECT_GT(rmsDb, -30.0) << "mostly silence";
}

// Start-up reads the forms, the icon, the banner's head and the agreement,
// and plays RSTART. The other cues lie together after all of that, so that
// none of them shares the pages start-up brings into memory.
TEST(WaveResources, CuesHeardLaterLieTogetherAfterWhatStartUpReads) {
    // The largest end address among these resources marks where start-up's data stops.
    const std::pair<const char*, const char*> early[] = {
        {"WAVE", "RSTART"},   {"FORM", "TForm1"},   {"FORM", "TForm2"},
        {"ICON", "MAINICON"}, {"BITMAP", "BANNER"}, {"TEXT", "AGREEMENT"}};
    std::uintptr_t earlyEnd = 0;
    for (const auto& [type, name] : early) {
        const auto data = FindResourceData(type, name);
        ASSERT_FALSE(data.empty()) << name;
        earlyEnd = std::max(earlyEnd, std::uintptr_t(data.data() + data.size()));
    }
    // The bounds start at the extremes so the first cue sets both.
    std::uintptr_t laterBegin = UINTPTR_MAX, laterEnd = 0;
    std::size_t laterBytes = 0;
    for (const TWaveRow& row : waveTable) {
        if (std::string(row.Name) == "RSTART")
            continue;
        const auto data = FindResourceData("WAVE", row.Name);
        ASSERT_FALSE(data.empty()) << row.Name;
        laterBegin = std::min(laterBegin, std::uintptr_t(data.data()));
        laterEnd = std::max(laterEnd, std::uintptr_t(data.data() + data.size()));
        laterBytes += data.size();
    }
    // Every later cue must begin after the last early byte.
    EXPECT_GT(laterBegin, earlyEnd);
    // Nothing else between them but the bundle's own bookkeeping.
    EXPECT_LT(laterEnd - laterBegin, laterBytes + 4096);
}

// The name generator makes each case's suffix the cue name, such as RPOP, so results read per
// recording.
INSTANTIATE_TEST_SUITE_P(Cues, WaveResourceTest, testing::ValuesIn(waveTable),
                         [](const testing::TestParamInfo<TWaveRow>& info) {
                             return std::string(info.param.Name);
                         });

} // namespace
