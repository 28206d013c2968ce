#pragma once
// The player behind PlaySoundA, private to the platform layer; tests use it
// directly to play bytes that are not among the program's resources.

#include <chrono>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <span>
#include <vector>

class TSoundPlayer {
public:
    TSoundPlayer();
    // Stops the sound and closes the audio device.
    ~TSoundPlayer();
    TSoundPlayer(const TSoundPlayer&) = delete;
    TSoundPlayer& operator=(const TSoundPlayer&) = delete;

    // Starts `wav`, a complete RIFF WAVE file, in place of whatever is
    // playing, and returns at once; empty or unplayable bytes just stop the
    // sound. The bytes are read on the player's own thread: they must stay
    // valid and unchanged until a later Play or the player's end.
    void Play(std::span<const std::byte> wav);

private:
    class TImpl;
    std::unique_ptr<TImpl> impl;
};

// The start of sound output can be held back while a program brings up its
// first window: loading the audio libraries and decoding the first recording
// would otherwise compete with it for the processor. While held, players take
// requests (the newest wins, as always) but load, open and play nothing.
// Held at most `longest`; the first window's first paint releases it.
void HoldSoundStart(std::chrono::milliseconds longest);
void ReleaseSoundStart();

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
