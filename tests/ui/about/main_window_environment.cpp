#include <gtest/gtest.h>
#include <memory>

#include "platform/components/application.h"
#include "tests/support/main_window_fixture.h"

namespace {

// The program's main window, made once as at start-up, so that the dialogs
// under test are not the main form. Made when the tests run, not in main,
// so that listing the tests needs no display.
class MainWindowEnvironment : public ::testing::Environment {
public:
    void SetUp() override {
        Application->Initialize();
        window = std::make_unique<TMainWindowFixture>();
    }
    void TearDown() override { window.reset(); }

private:
    std::unique_ptr<TMainWindowFixture> window;
};

[[maybe_unused]] ::testing::Environment* const mainWindow =
    ::testing::AddGlobalTestEnvironment(new MainWindowEnvironment);

} // namespace
