#pragma once
// The player behind PlaySoundA, private to audio; tests use it
// directly to play bytes that are not among the program's resources.

#include <cstddef>
#include <memory>
#include <span>

class TSoundPlayer {
public:
    // Starts no thread: the player's own starts with the first Play.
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
