#pragma once
// Decoding Microsoft ADPCM recordings block by block.

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <vector>

// A Microsoft ADPCM recording (the encoding of the long cues) is decoded one
// block at a time as it plays, so it is never held decoded whole.
struct TAdpcmLayout {
    std::span<const std::byte> Data; // the data chunk: whole blocks
    int Channels = 0;
    int Rate = 0; // frames a second
    int BlockAlign = 0;
    int SamplesPerBlock = 0; // frames in a block
    // Frames to play: the blocks' frames, cut to the "fact" chunk's count
    // where it has one (the last block's padding is not heard).
    std::size_t Frames = 0;
    std::vector<std::int16_t> Coefficients; // predictor pairs
};
// The layout of `wav` when it is such a recording that SDL's loader would
// also accept with the player's settings: 4 bits a sample, the standard
// predictors first, whole blocks only and every block's predictors in range;
// std::nullopt otherwise.
std::optional<TAdpcmLayout> AdpcmLayout(std::span<const std::byte> wav);
// Block `Index` as 16-bit samples, channels interleaved: SamplesPerBlock
// frames, exactly as SDL's loader decodes them.
void DecodeAdpcmBlock(const TAdpcmLayout& Layout, std::size_t Index,
                      std::vector<std::int16_t>& Samples);
