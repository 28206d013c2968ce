#include "sound_stream_p.h"

#include <SDL_hints.h>

#include <cstdlib>
#include <string>

namespace {

// The role the sound server gives games. Not "event": mixers file event
// sounds under the desktop's alert volume and leave them out of the list of
// programs playing, where a person looks for the game to make it quieter.
constexpr const char* ROLE = "game";
// The stream's own name, shown beside the program's.
constexpr const char* STREAM_NAME = "Game sounds";

} // namespace

void NameSoundStream(const TProgramIdentity& Identity) {
    constexpr int KEEP_SET = 0;
    if (!Identity.Name.empty())
        setenv(SDL_HINT_AUDIO_DEVICE_APP_NAME, Identity.Name.c_str(), KEEP_SET);
    setenv(SDL_HINT_AUDIO_DEVICE_STREAM_NAME, STREAM_NAME, KEEP_SET);

    // SDL's role hint reaches only its PipeWire driver (which says "Game"
    // by itself); the sound server's client library takes these from
    // PULSE_PROP, a space-separated list of key=value, later keys winning.
    std::string properties = std::string("media.role=") + ROLE;
    if (!Identity.DesktopEntryId.empty())
        properties += " application.id=" + Identity.DesktopEntryId +
                      " application.icon_name=" + Identity.DesktopEntryId;
    if (const char* set = std::getenv("PULSE_PROP"); set != nullptr && *set != '\0')
        properties += std::string(" ") + set;
    setenv("PULSE_PROP", properties.c_str(), 1);
}
