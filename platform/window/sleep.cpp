/*
 * Sleep puts pending drawing on the screen, then waits in one of three ways: through a handler a
 * test set with SetSleepHandler, answering screen readers while one listens, or as a plain thread
 * sleep.
 */
#include "platform/window/sleep.h"

#include <chrono>
#include <thread>

#include "accessibility_p.h"
#include "platform/window/accessibility.h"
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
    else if (ScreenReaderListens())
        WaitAnsweringScreenReaders(Milliseconds);
    else
        std::this_thread::sleep_for(std::chrono::milliseconds(Milliseconds));
}

TSleepHandler SetSleepHandler(TSleepHandler Handler) {
    return std::exchange(sleepHandler(), std::move(Handler));
}
