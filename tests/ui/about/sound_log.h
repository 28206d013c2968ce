#pragma once
// The sounds asked for through PlaySoundA, recorded instead of played.

#include <string>
#include <vector>

#include "platform/audio/play_sound.h"

struct TSoundRequest {
    std::string Name;
    HMODULE Module;
    DWORD Flags;
};

inline std::vector<TSoundRequest>& SoundLog() {
    static std::vector<TSoundRequest> log;
    return log;
}

inline BOOL RecordSound(const char* name, HMODULE module, DWORD flags) {
    SoundLog().push_back({name != nullptr ? name : "", module, flags});
    return TRUE;
}
