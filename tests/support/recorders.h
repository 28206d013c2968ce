#pragma once
// Seams the tests put in place of the sound service and Sleep: nothing is
// heard or waited for, and each test sees what was asked, in order. A test
// that needs more (the moment of a pause, sounds among other events) adds a
// watch, which runs after the request is recorded.

#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "platform/audio/play_sound.h"
#include "platform/window/sleep.h"

struct TSoundRequest {
    std::string Name;
    HMODULE Module;
    DWORD Flags;
};

inline std::vector<TSoundRequest>& SoundRequests() {
    static std::vector<TSoundRequest> requests;
    return requests;
}

// The names of SoundRequests(), the usual thing to compare.
inline std::vector<std::string>& SoundsAsked() {
    static std::vector<std::string> sounds;
    return sounds;
}

inline std::vector<DWORD>& SleepsAsked() {
    static std::vector<DWORD> sleeps;
    return sleeps;
}

using TSoundWatch = std::function<void(const std::string& Name)>;

inline TSoundWatch& SoundWatch() {
    static TSoundWatch watch;
    return watch;
}

struct TRecorders {
    explicit TRecorders(TSleepHandler onSleep = {}, TSoundWatch onSound = {}) {
        SoundRequests().clear();
        SoundsAsked().clear();
        SleepsAsked().clear();
        previousWatch = std::exchange(SoundWatch(), std::move(onSound));
        previousSound = SetPlaySoundHandler([](const char* name, HMODULE module, DWORD flags) {
            const std::string text = name != nullptr ? name : "";
            SoundRequests().push_back({text, module, flags});
            SoundsAsked().push_back(text);
            if (SoundWatch())
                SoundWatch()(text);
            return BOOL(TRUE);
        });
        previousSleep = SetSleepHandler([onSleep = std::move(onSleep)](DWORD ms) {
            SleepsAsked().push_back(ms);
            if (onSleep)
                onSleep(ms);
        });
    }
    ~TRecorders() {
        SetPlaySoundHandler(previousSound);
        SetSleepHandler(previousSleep);
        SoundWatch() = std::move(previousWatch);
    }
    TRecorders(const TRecorders&) = delete;
    TRecorders& operator=(const TRecorders&) = delete;

    TPlaySoundHandler previousSound;
    TSleepHandler previousSleep;
    TSoundWatch previousWatch;
};
