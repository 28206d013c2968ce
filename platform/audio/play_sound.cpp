#include "platform/audio/play_sound.h"

#include <atomic>

#include "platform/base/program_identity.h"
#include "platform/resource/resource.h"
#include "sound_player_p.h"
#include "sound_stream_p.h"

namespace {

// The player's thread starts with its first sound, so the stream can still
// be named safely here.
TSoundPlayer namedPlayer() {
    NameSoundStream(ProgramIdentity());
    return TSoundPlayer();
}

BOOL playResource(const char* name, HMODULE module, DWORD flags) {
    // Made on first use and destroyed at exit, which closes the device. The
    // program's last cue has ended by then: it waits after starting it.
    static TSoundPlayer player = namedPlayer();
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
