#pragma once
// The program's main window, made the way the program makes it at start-up,
// with the sound and Sleep seams recording (tests/support/recorders.h): the
// start-up cue is recorded, and closing neither sounds nor waits. The one
// way tests and benchmarks make a main window; the window goes with the
// fixture, or earlier by Close().

#include <utility>

#include "platform/components/application.h"
#include "tests/support/recorders.h"
#include "ui/upuzz.h"

class TMainWindowFixture {
public:
    // onSleep and onSound run after each request is recorded.
    explicit TMainWindowFixture(TSleepHandler onSleep = {}, TSoundWatch onSound = {})
        : recorders(std::move(onSleep), std::move(onSound)) {
        Application->CreateForm(Form1);
    }
    ~TMainWindowFixture() { Close(); }
    TMainWindowFixture(const TMainWindowFixture&) = delete;
    TMainWindowFixture& operator=(const TMainWindowFixture&) = delete;

    // Frees the window as closing it does: the closing cue and its wait are
    // recorded.
    static void Close() {
        if (Form1 != nullptr)
            Form1->Free();
        Form1 = nullptr;
    }

private:
    TRecorders recorders;
};
