#pragma once
// Seams the tests put in place of the sound service and Sleep: nothing is
// heard or waited for, and each test sees what was asked.

#include <string>
#include <vector>

#include "platform/audio/play_sound.h"
#include "platform/window/sleep.h"

inline std::vector<std::string>& SoundsAsked() {
    static std::vector<std::string> sounds;
    return sounds;
}

inline std::vector<DWORD>& SleepsAsked() {
    static std::vector<DWORD> sleeps;
    return sleeps;
}

struct TRecorders {
    TRecorders() {
        SoundsAsked().clear();
        SleepsAsked().clear();
        previousSound = SetPlaySoundHandler([](const char* name, HMODULE, DWORD) -> BOOL {
            SoundsAsked().emplace_back(name);
            return TRUE;
        });
        previousSleep = SetSleepHandler([](DWORD ms) { SleepsAsked().push_back(ms); });
    }
    ~TRecorders() {
        SetPlaySoundHandler(previousSound);
        SetSleepHandler(previousSleep);
    }
    TPlaySoundHandler previousSound;
    TSleepHandler previousSleep;
};
