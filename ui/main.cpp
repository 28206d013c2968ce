#include <exception>

#include "platform/audio/sound_stream.h"
#include "platform/base/program_identity.h"
#include "platform/components/application.h"
#include "ui/unit2.h"
#include "ui/upuzz.h"

int main() {
    try {
        SetProgramIdentity({"Quadrel 4", QUADREL_APP_ID});
        // Through the environment, so before Initialize starts any thread.
        ConfigureSoundStream();
        Application->Initialize();
        Application->CreateForm(Form1);
        Application->CreateForm(Form2);
        Application->Run();
    } catch (const std::exception& exception) {
        // Only start-up can get here (a form description that does not
        // read); errors in handlers are reported inside the loop.
        Application->ShowException(exception);
        return 1;
    }
    return 0;
}
