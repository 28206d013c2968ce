#pragma once
// The system's sound service: plays the program's own WAVE resources in the
// background, one sound at a time.

#include "platform/base/win_types.h"

inline constexpr DWORD SND_ASYNC = 0x0001;
inline constexpr DWORD SND_NODEFAULT = 0x0002;
inline constexpr DWORD SND_RESOURCE = 0x00040004;

// Starts the WAVE resource `name` of `module` (the program's HInstance, with
// SND_RESOURCE) and returns at once; the sound plays on while the caller
// goes on, also through blocking waits. Every call first stops the sound
// still playing, so the newest call wins and the same sound again starts
// over. Sound is never vital: an unknown name, data that cannot be played or
// a missing audio device all mean silence, and never a default sound. A
// device that is lost or will not open is tried again for a later call.
// Playing is always asynchronous and only resources are played, whatever
// the other flags say. Returns TRUE when the resource was found.
BOOL PlaySoundA(const char* name, HMODULE module, DWORD flags);

// The seam for tests: replaces the player behind PlaySoundA, so a test sees
// which sounds were asked for and nothing is heard. nullptr puts the real
// player back. Returns the handler it replaced.
using TPlaySoundHandler = BOOL (*)(const char* name, HMODULE module, DWORD flags);
TPlaySoundHandler SetPlaySoundHandler(TPlaySoundHandler handler);
