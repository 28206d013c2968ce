// The ADPCM decoder against the program's own recordings: the player decodes
// an ADPCM recording a block at a time as it plays, at the rate and for the
// frames its layout gives, and block by block it must come out exactly as
// SDL's loader decodes it whole.

#include <gtest/gtest.h>

#include <SDL.h>

#include <cstdint>
#include <cstring>
#include <optional>
#include <vector>

#include "adpcm_p.h"
#include "platform/resource/resource.h"

namespace {

struct TRecording {
    const char* Name;
    bool Adpcm;
};

const TRecording recordings[] = {{"RSTART", true}, {"RCLICK", true},  {"RTICK", false},
                                 {"RPOP", false},  {"RSTRUM", false}, {"REXIT", true},
                                 {"RAIR", false}};

TEST(Adpcm, BlocksOfEachRecordingDecodeExactlyAsTheLoaderDecodesTheWhole) {
    SDL_SetHint(SDL_HINT_WAVE_FACT_CHUNK, "truncate");
    SDL_SetHint(SDL_HINT_WAVE_TRUNCATION, "verystrict");
    for (const TRecording& recording : recordings) {
        SCOPED_TRACE(recording.Name);
        const auto wav = FindResourceData("WAVE", recording.Name);
        ASSERT_FALSE(wav.empty());
        const std::optional<TAdpcmLayout> layout = AdpcmLayout(wav);
        if (!recording.Adpcm) {
            EXPECT_FALSE(layout.has_value());
            continue;
        }
        ASSERT_TRUE(layout.has_value());
        SDL_AudioSpec decoded{};
        Uint8* whole = nullptr;
        Uint32 length = 0;
        ASSERT_NE(SDL_LoadWAV_RW(SDL_RWFromConstMem(wav.data(), int(wav.size())), 1, &decoded,
                                 &whole, &length),
                  nullptr)
            << SDL_GetError();
        ASSERT_EQ(decoded.format, AUDIO_S16LSB);
        EXPECT_EQ(layout->Rate, decoded.freq);
        EXPECT_EQ(layout->Channels, decoded.channels);
        EXPECT_EQ(layout->Frames * std::size_t(layout->Channels) * 2, length);
        std::vector<std::int16_t> blocks, block;
        for (std::size_t i = 0; i < layout->Data.size() / std::size_t(layout->BlockAlign); ++i) {
            DecodeAdpcmBlock(*layout, i, block);
            blocks.insert(blocks.end(), block.begin(), block.end());
        }
        ASSERT_GE(blocks.size() * 2, length);
        std::size_t differing = 0;
        for (std::size_t i = 0; i < length / 2; ++i) {
            std::int16_t expected;
            std::memcpy(&expected, whole + 2 * i, 2);
            differing += blocks[i] != expected;
        }
        SDL_FreeWAV(whole);
        EXPECT_EQ(differing, 0u) << "of " << length / 2 << " samples";
    }
}

} // namespace
