// The one rule for a program that is busy (platform/window/held_input_qt.h),
// the same whether or not a screen reader listens: during a wait the
// windows paint and queued calls run, while input, requests to close and
// posted messages are held and then arrive in the order they came; a wait
// inside a handler leaves what it held behind what the handler held.

#include <gtest/gtest.h>

#include <QApplication>
#include <QCloseEvent>
#include <QExposeEvent>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QTest>
#include <QTimer>
#include <QWindow>
#include <functional>
#include <string>
#include <thread>
#include <vector>

#include "platform/graphics/canvas.h"
#include "platform/window/held_input_qt.h"
#include "platform/window/message_queue_qt.h"
#include "platform/window/messages.h"
#include "platform/window/sleep.h"
#include "platform/window/window_qt.h"

namespace {

// What arrived, in order.
std::vector<std::string> seen;

// The application's route in small: held input stays, the rest is told.
void routed(MSG& message) {
    if (THeldInput::Hold(message))
        return;
    if (IsMouseDownMessage(message.message))
        seen.push_back("press " + std::to_string(GET_X_LPARAM(message.lParam)));
    else if (IsKeyDownMessage(message.message))
        seen.push_back("key " + std::to_string(message.wParam));
    else
        seen.push_back("message " + std::to_string(message.wParam));
}

// A widget that tells of a close asked of it.
class TCloseWitness : public QWidget {
protected:
    void closeEvent(QCloseEvent* event) override {
        seen.push_back("close");
        event->ignore();
    }
};

class HeldInput : public ::testing::Test {
protected:
    void SetUp() override {
        seen.clear();
        StartMessageQueue(&routed);
        window.FitFrame(QSize(200, 100));
        window.MakeNative();
        window.Frame().show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&window.Frame()));
        window.Frame().activateWindow();
        QCoreApplication::processEvents();
        paintsInWait = 0;
    }

    // A press on the client area at x, as the window system hands it over.
    void press(int x) {
        const QPointF at(x, 50);
        QCoreApplication::postEvent(&window.Client(),
                                    new QMouseEvent(QEvent::MouseButtonPress, at,
                                                    window.Client().mapToGlobal(at), Qt::LeftButton,
                                                    Qt::LeftButton, Qt::NoModifier));
    }
    // A typed digit, to the window's frame (no control takes it).
    void key(Qt::Key digit) {
        QCoreApplication::postEvent(&window.Frame(),
                                    new QKeyEvent(QEvent::KeyPress, digit, Qt::NoModifier));
    }
    // The real wait, with the procedure told it runs inside it.
    void wait(DWORD milliseconds) {
        waiting = true;
        Sleep(milliseconds);
        waiting = false;
    }

    bool waiting = false;
    int paintsInWait = 0;
    TNativeWindow window{[this](MSG& msg) {
                             if (msg.message == WM_SIZE)
                                 window.ResizeSurface(window.ClientRect().size());
                             if (msg.message == WM_PAINT) {
                                 paintsInWait += waiting;
                                 window.Canvas().Rectangle(0, 0, 200, 100);
                             }
                         },
                         TFrameStyle()};
};

TEST_F(HeldInput, AWaitRunsQueuedCallsAndHoldsInputClosesAndMessagesUntilItIsOver) {
    TCloseWitness witness;
    press(30);
    key(Qt::Key_4);
    QCoreApplication::postEvent(&witness, new QCloseEvent);
    PostMessageA(nullptr, WM_SYSCOMMAND, 42, 0);
    // Queued calls, as a screen reader's questions come: one from this
    // thread, one from another (the bus's), both run inside the wait and
    // find nothing of the rest handled.
    std::vector<std::vector<std::string>> seenByCalls;
    std::vector<bool> callsInWait;
    const auto call = [&] {
        seenByCalls.push_back(seen);
        callsInWait.push_back(waiting);
    };
    QMetaObject::invokeMethod(&witness, call, Qt::QueuedConnection);
    std::thread reader([&] { QMetaObject::invokeMethod(&witness, call, Qt::QueuedConnection); });
    // A timer that would tick on every pass of the loop.
    int ticksInWait = 0, ticks = 0;
    QTimer timer;
    QObject::connect(&timer, &QTimer::timeout, [&] {
        ++ticks;
        ticksInWait += waiting;
    });
    timer.start(0);

    waiting = true;
    reader.join(); // its call is queued before the wait begins, at the latest
    Sleep(50);
    waiting = false;

    EXPECT_EQ(callsInWait, (std::vector<bool>{true, true}));
    EXPECT_EQ(seenByCalls, (std::vector<std::vector<std::string>>{{}, {}}));
    EXPECT_TRUE(seen.empty()) << "nothing of the input handled during the wait";
    EXPECT_EQ(ticksInWait, 0) << "the timer skipped its ticks";

    QCoreApplication::processEvents();
    EXPECT_EQ(seen, (std::vector<std::string>{"press 30", "key " + std::to_string('4'), "close",
                                              "message 42"}))
        << "after the wait, in the order they came";
    QTest::qWait(1);
    QCoreApplication::processEvents();
    EXPECT_GT(ticks, 0) << "the timer ticks again after the wait";
}

// A window asked to repaint, or exposed again, during a wait is painted
// inside it: its procedure draws then.
TEST_F(HeldInput, AWindowPaintsDuringAWait) {
    const std::pair<const char*, std::function<void()>> cases[] = {
        {"a paint request", [this] { window.Client().update(); }},
        {"an exposure",
         [this] {
             QWindow* native = window.Frame().windowHandle();
             QCoreApplication::postEvent(native, new QExposeEvent(QRegion(0, 0, 100, 100)));
         }},
    };
    for (const auto& [name, ask] : cases) {
        SCOPED_TRACE(name);
        QCoreApplication::processEvents();
        paintsInWait = 0;
        ask();
        wait(50);
        EXPECT_GT(paintsInWait, 0);
    }
}

// Inside a window's handler what a wait held joins what the handler held
// before the wait, and all of it comes back in the order it came when the
// handler returns, not when the wait ends.
TEST_F(HeldInput, AWaitInsideAHandlerLeavesItsInputBehindTheHandlers) {
    {
        const THeldInput handler(window.Handle());
        press(10);
        key(Qt::Key_1);
        QCoreApplication::processEvents(); // the handler lets events run
        EXPECT_TRUE(seen.empty()) << "held by the handler";
        press(20);
        PostMessageA(nullptr, WM_SYSCOMMAND, 7, 0);
        key(Qt::Key_2);
        wait(50);
        QCoreApplication::processEvents();
        EXPECT_TRUE(seen.empty()) << "the handler runs on after the wait, still holding";
    }
    QCoreApplication::processEvents();
    QCoreApplication::processEvents();
    EXPECT_EQ(seen, (std::vector<std::string>{"press 10", "key " + std::to_string('1'), "press 20",
                                              "message 7", "key " + std::to_string('2')}));
}

} // namespace
