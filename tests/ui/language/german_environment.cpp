#include <gtest/gtest.h>

#include <memory>

#include "platform/components/application.h"
#include "tests/support/main_window_fixture.h"
#include "ui/unit2.h"

namespace {

// Both forms made once, as at start-up, in the language of the environment.
class GermanForms : public ::testing::Environment {
public:
    void SetUp() override {
        Application->Initialize();
        window = std::make_unique<TMainWindowFixture>();
        Application->CreateForm(Form2);
    }
    void TearDown() override { window.reset(); }

private:
    std::unique_ptr<TMainWindowFixture> window;
};

[[maybe_unused]] ::testing::Environment* const forms =
    ::testing::AddGlobalTestEnvironment(new GermanForms);

} // namespace
