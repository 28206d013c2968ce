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
    int BlockAlign = 0;
    int SamplesPerBlock = 0;                // frames in a block
    std::vector<std::int16_t> Coefficients; // predictor pairs
};
// The layout of `wav` when it is such a recording, of whole blocks only and
// with every block's predictors in range; std::nullopt otherwise.
std::optional<TAdpcmLayout> AdpcmLayout(std::span<const std::byte> wav);
// Block `Index` as 16-bit samples, channels interleaved: SamplesPerBlock
// frames, exactly as SDL's loader decodes them.
void DecodeAdpcmBlock(const TAdpcmLayout& Layout, std::size_t Index,
                      std::vector<std::int16_t>& Samples);
