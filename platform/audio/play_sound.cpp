#include "platform/audio/play_sound.h"

#include <atomic>

#include "platform/resource/resource.h"
#include "sound_player_p.h"

namespace {

BOOL playResource(const char* name, HMODULE module, DWORD flags) {
    // Made on first use and destroyed at exit, which closes the device. The
    // program's last cue has ended by then: it waits after starting it.
    static TSoundPlayer player;
    std::span<const std::byte> wav;
    if (name != nullptr && module == HInstance && (flags & SND_RESOURCE) == SND_RESOURCE)
        wav = FindResourceData("WAVE", name);
    player.Play(wav);
    return wav.empty() ? FALSE : TRUE;
}

std::atomic<TPlaySoundHandler> currentHandler{&playResource};

} // namespace

BOOL PlaySoundA(const char* name, HMODULE module, DWORD flags) {
    return currentHandler.load()(name, module, flags);
}

TPlaySoundHandler SetPlaySoundHandler(TPlaySoundHandler handler) {
    return currentHandler.exchange(handler != nullptr ? handler : &playResource);
}
