#include <gtest/gtest.h>

#include "platform/application.h"

namespace {

// The application connects to the (offscreen) display when the tests run,
// not in main, so that listing the tests needs no display.
class ApplicationEnvironment : public ::testing::Environment {
public:
    void SetUp() override { Application->Initialize(); }
};

} // namespace

// The toolkit never shuts fontconfig down, so the font cache built when the
// banner is first drawn is still held at exit: not a leak of ours.
extern "C" const char* __lsan_default_suppressions() {
    return "leak:libfontconfig.so\n";
}

int main(int argc, char** argv) {
    ::testing::InitGoogleTest(&argc, argv);
    ::testing::AddGlobalTestEnvironment(new ApplicationEnvironment);
    return RUN_ALL_TESTS();
}
