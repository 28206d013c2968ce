#include "platform/audio/sound_stream.h"

#include <cstdlib>
#include <string>

#include "platform/base/program_identity.h"
#include "sound_stream_p.h"

namespace {

// The role the sound server gives games. Not "event": mixers file event
// sounds under the desktop's alert volume and leave them out of the list of
// programs playing, where a person looks for the game to make it quieter.
constexpr const char* ROLE = "game";
// The stream's own name, shown beside the program's.
constexpr const char* STREAM_NAME = "Game sounds";
// How much sound the server holds for the stream. SDL asks for as much as
// one device buffer and refills only once the server has room for a whole
// one, so the server is left with less than a buffer's worth: with the
// player's 12 ms buffer, any stall of the audio thread longer than a few
// milliseconds ran the stream dry, heard as a click or a jump. The server
// holding 40 ms leaves it about 30 ms; a sound started while the device is
// open comes that much later, still heard as one event with a press.
constexpr const char* SERVER_LATENCY_MS = "40";

} // namespace

void ConfigureSoundStream() {
    // SDL's role hint reaches only its PipeWire driver (which says "Game"
    // by itself); the sound server's client library takes these from
    // PULSE_PROP, a space-separated list of key=value, later keys winning.
    const std::string& id = ProgramIdentity().DesktopEntryId;
    std::string properties = std::string("media.role=") + ROLE;
    if (!id.empty())
        properties += " application.id=" + id + " application.icon_name=" + id;
    if (const char* set = std::getenv("PULSE_PROP"); set != nullptr && *set != '\0')
        properties += std::string(" ") + set;
    setenv("PULSE_PROP", properties.c_str(), 1);
    constexpr int KEEP_SET = 0;
    setenv("PULSE_LATENCY_MSEC", SERVER_LATENCY_MS, KEEP_SET);
}

void HintSoundStreamNames(const TSDL& Sdl) {
    // A hint of normal priority does not replace one set in the environment.
    if (const std::string& name = ProgramIdentity().Name; !name.empty())
        Sdl.SetHint(SDL_HINT_AUDIO_DEVICE_APP_NAME, name.c_str());
    Sdl.SetHint(SDL_HINT_AUDIO_DEVICE_STREAM_NAME, STREAM_NAME);
}
