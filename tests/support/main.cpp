#include <cstdlib>

#include <gtest/gtest.h>

#include "platform/components/application.h"

// The main of the test programs that run on the component library.

namespace {

// The application connects to the (offscreen) display when the tests run,
// not in main, so that listing the tests needs no display.
class ApplicationEnvironment : public ::testing::Environment {
public:
    void SetUp() override { Application->Initialize(); }
};

} // namespace

// The toolkit never shuts fontconfig down, so the font cache built when text
// is first drawn or measured is still held at exit: not a leak of ours.
// (Read only by the leak checker of a sanitizer build.)
extern "C" const char* __lsan_default_suppressions() {
    return "leak:libfontconfig.so\n";
}

int main(int argc, char** argv) {
    // Sounds go through the recording seam; should anything reach the audio
    // layer all the same, it must not need a device.
    setenv("SDL_AUDIODRIVER", "dummy", 0);
    // The texts as written, whatever language the desktop running the tests
    // speaks; a test program of another language names it.
    const char* language = std::getenv("QUADREL_TEST_LANGUAGE");
    setenv("LANGUAGE", language != nullptr ? language : "C", 1);
    ::testing::InitGoogleTest(&argc, argv);
    ::testing::AddGlobalTestEnvironment(new ApplicationEnvironment);
    return RUN_ALL_TESTS();
}
