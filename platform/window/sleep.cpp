#include "platform/window/sleep.h"

#include <QAccessible>
#include <QCoreApplication>
#include <chrono>
#include <thread>

#include "platform/window/window_qt.h"

namespace {
TSleepHandler& sleepHandler() {
    static TSleepHandler handler;
    return handler;
}

// How often a screen reader's questions are answered during a wait.
constexpr auto ANSWER_EVERY = std::chrono::milliseconds(10);

// A screen reader asks for the words of what it was just told (a game's
// ending is told as the pause begins), and the toolkit answers on this
// thread, as calls posted to it. Those calls, and nothing else, are
// answered while the thread waits; otherwise the reader would give up.
void waitAnsweringScreenReaders(std::chrono::milliseconds wait) {
    const auto end = std::chrono::steady_clock::now() + wait;
    for (;;) {
        QCoreApplication::sendPostedEvents(nullptr, QEvent::MetaCall);
        const auto left = end - std::chrono::steady_clock::now();
        if (left <= std::chrono::steady_clock::duration::zero())
            return;
        std::this_thread::sleep_for(
            std::min<std::chrono::steady_clock::duration>(left, ANSWER_EVERY));
    }
}
} // namespace

void Sleep(DWORD Milliseconds) {
    FlushWindowDrawing();
    if (sleepHandler())
        sleepHandler()(Milliseconds);
    else if (QAccessible::isActive())
        waitAnsweringScreenReaders(std::chrono::milliseconds(Milliseconds));
    else
        std::this_thread::sleep_for(std::chrono::milliseconds(Milliseconds));
}

TSleepHandler SetSleepHandler(TSleepHandler Handler) {
    return std::exchange(sleepHandler(), std::move(Handler));
}
