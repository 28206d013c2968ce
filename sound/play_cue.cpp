#include "sound/play_cue.h"

#include <array>

#include "platform/audio/play_sound.h"
#include "platform/resource/resource.h"

namespace {

// Each cue's WAVE resource, by TCue.
constexpr std::array<const char*, CUE_COUNT> CUE_NAMES = [] {
    std::array<const char*, CUE_COUNT> names{};
    names[START_UP_CUE] = "RSTART";
    names[ABOUT_CUE] = "RCLICK";
    names[PERSON_WINS_CUE] = "RTICK";
    names[POP_CUE] = "RPOP";
    names[CLOSING_CUE] = "RSTRUM";
    names[DRAW_CUE] = "REXIT";
    names[COMPUTER_WINS_CUE] = "RAIR";
    return names;
}();

} // namespace

void PlayCue(int n) {
    // Negative numbers turn into huge ones, so one test bounds both ends.
    const auto cue = static_cast<unsigned>(n);
    if (cue >= CUE_NAMES.size())
        return;
    PlaySoundA(CUE_NAMES[cue], HInstance, SND_RESOURCE | SND_NODEFAULT | SND_ASYNC);
}
