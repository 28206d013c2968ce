#include <gtest/gtest.h>

#include "platform/components/application.h"
#include "sound_log.h"
#include "ui/unit2.h"
#include "ui/upuzz.h"

namespace {

// Both forms made once, as at start-up, in the language of the environment.
class GermanForms : public ::testing::Environment {
public:
    void SetUp() override {
        SetPlaySoundHandler(&RecordSound);
        Application->Initialize();
        Application->CreateForm(Form1);
        Application->CreateForm(Form2);
    }
};

[[maybe_unused]] ::testing::Environment* const forms =
    ::testing::AddGlobalTestEnvironment(new GermanForms);

} // namespace
