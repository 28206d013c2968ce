#include <gtest/gtest.h>

#include "platform/application.h"
#include "sound_log.h"
#include "ui/upuzz.h"

namespace {

// The program's main window, made once as at start-up, so that the dialogs
// under test are not the main form. Made when the tests run, not in main,
// so that listing the tests needs no display.
class MainWindowEnvironment : public ::testing::Environment {
public:
    void SetUp() override {
        SetPlaySoundHandler(&RecordSound);
        Application->Initialize();
        Application->CreateForm(Form1);
    }
};

} // namespace

// The toolkit never shuts fontconfig down, so the font cache it builds when
// text is first measured is still held at exit. (Read only by the leak
// checker of a sanitizer build.)
extern "C" const char* __lsan_default_suppressions() {
    return "leak:libfontconfig.so\n";
}

int main(int argc, char** argv) {
    ::testing::InitGoogleTest(&argc, argv);
    ::testing::AddGlobalTestEnvironment(new MainWindowEnvironment);
    return RUN_ALL_TESTS();
}
