#pragma once
// The SDL calls the sound player makes, through a table filled when SDL is
// first loaded.

#include <SDL.h>

// SDL, loaded by the sound thread when it first plays: linked into the
// program, SDL and the forty-odd libraries it needs (sound servers, codecs,
// window systems) would be loaded and relocated before the window could
// show. This is every call the player makes, each named once (without its
// SDL_ prefix): the table's members and its loader are both made from it.
#define Q4_SDL_CALLS(CALL)                                                                         \
    CALL(SetHint)                                                                                  \
    CALL(InitSubSystem)                                                                            \
    CALL(QuitSubSystem)                                                                            \
    CALL(GetCurrentAudioDriver)                                                                    \
    CALL(TLSCleanup)                                                                               \
    CALL(OpenAudioDevice)                                                                          \
    CALL(CloseAudioDevice)                                                                         \
    CALL(PauseAudioDevice)                                                                         \
    CALL(GetAudioDeviceStatus)                                                                     \
    CALL(LockAudioDevice)                                                                          \
    CALL(UnlockAudioDevice)                                                                        \
    CALL(RWFromConstMem)                                                                           \
    CALL(LoadWAV_RW)                                                                               \
    CALL(FreeWAV)                                                                                  \
    CALL(NewAudioStream)                                                                           \
    CALL(AudioStreamPut)                                                                           \
    CALL(AudioStreamGet)                                                                           \
    CALL(AudioStreamAvailable)                                                                     \
    CALL(AudioStreamFlush)                                                                         \
    CALL(FreeAudioStream)

struct TSDL {
#define Q4_SDL_MEMBER(name) decltype(&::SDL_##name) name;
    Q4_SDL_CALLS(Q4_SDL_MEMBER)
#undef Q4_SDL_MEMBER
};

// Null when SDL is not installed or lacks a call: there is no sound then.
// Loaded once and kept for the life of the process.
const TSDL* LoadSDL();
