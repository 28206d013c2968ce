// What the program puts in the environment for the sound server's client
// library, next to what the person has set there.

#include "platform/audio/sound_stream.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <optional>
#include <string>

#include "platform/base/program_identity.h"

namespace {

std::optional<std::string> variable(const char* name) {
    const char* value = std::getenv(name);
    return value != nullptr ? std::optional<std::string>(value) : std::nullopt;
}

void put(const char* name, const std::optional<std::string>& value) {
    if (value)
        setenv(name, value->c_str(), 1);
    else
        unsetenv(name);
}

struct TEnvironmentCase {
    const char* Name;
    std::optional<std::string> TheirProperties, TheirLatency;
    std::string Properties, Latency;
};

// The properties are ours followed by the person's, so their keys win; a
// latency the person has chosen stays, even an empty one.
TEST(SoundStream, SetsPropertiesAndServerLatencyKeepingThePersonsOwn) {
    SetProgramIdentity({"Quadrel 4", "org.example.q4"});
    const std::string ours = "media.role=game application.id=org.example.q4 "
                             "application.icon_name=org.example.q4";
    const TEnvironmentCase cases[] = {
        {"nothing set", std::nullopt, std::nullopt, ours, "40"},
        {"their properties", "media.role=music q4.test=kept", std::nullopt,
         ours + " media.role=music q4.test=kept", "40"},
        {"empty properties", "", std::nullopt, ours, "40"},
        {"their latency", std::nullopt, "120", ours, "120"},
        {"their empty latency", std::nullopt, "", ours, ""},
    };
    for (const TEnvironmentCase& test : cases) {
        SCOPED_TRACE(test.Name);
        put("PULSE_PROP", test.TheirProperties);
        put("PULSE_LATENCY_MSEC", test.TheirLatency);
        ConfigureSoundStream();
        EXPECT_EQ(variable("PULSE_PROP"), test.Properties);
        EXPECT_EQ(variable("PULSE_LATENCY_MSEC"), test.Latency);
    }
    unsetenv("PULSE_PROP");
    unsetenv("PULSE_LATENCY_MSEC");
    SetProgramIdentity({});
}

} // namespace
