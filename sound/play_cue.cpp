#include "sound/play_cue.h"

#include <array>

#include "platform/audio/play_sound.h"
#include "platform/resource/resource.h"

namespace {

constexpr std::array<const char*, 7> CueNames = {"RSTART", "RCLICK", "RTICK", "RPOP",
                                                 "RSTRUM", "REXIT",  "RAIR"};

} // namespace

void PlayCue(int n) {
    // Negative numbers turn into huge ones, so one test bounds both ends.
    const auto cue = static_cast<unsigned>(n);
    if (cue >= CueNames.size())
        return;
    PlaySoundA(CueNames[cue], HInstance, SND_RESOURCE | SND_NODEFAULT | SND_ASYNC);
}
