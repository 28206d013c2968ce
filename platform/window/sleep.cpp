#include "platform/window/sleep.h"

#include "platform/window/held_input_qt.h"
#include "platform/window/window_qt.h"

namespace {
TSleepHandler& sleepHandler() {
    static TSleepHandler handler;
    return handler;
}
} // namespace

void Sleep(DWORD Milliseconds) {
    FlushWindowDrawing();
    if (sleepHandler())
        sleepHandler()(Milliseconds);
    else
        HoldInputFor(Milliseconds);
}

TSleepHandler SetSleepHandler(TSleepHandler Handler) {
    return std::exchange(sleepHandler(), std::move(Handler));
}
