#include <gtest/gtest.h>

#include "platform/components/application.h"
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

[[maybe_unused]] ::testing::Environment* const mainWindow =
    ::testing::AddGlobalTestEnvironment(new MainWindowEnvironment);

} // namespace
