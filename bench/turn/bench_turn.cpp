// One turn on a real X server (an Xvfb of our own, no window manager: the
// window draws its own frame and nothing here needs the focus), with the
// main window made in this process on the toolkit's X11 platform.
//
// BM_PressToReply: from the moment a button press is handed to the X server
// (XTest, the way a pointing device's press enters) until the X server holds
// the computer's reply in the client area. That covers the press reaching
// the program, the person's disc drawn and flushed, the search with its 2800
// event passes, and the reply drawn and flushed. A second thread with its
// own connection reads the reply cell's pixel back from the server; its
// polling adds up to about a tenth of a millisecond. Each repetition is one
// press on an empty board (column 4, so the reply goes to column 1, row 1);
// the report's median is over 20 presses.
//
// BM_SearchWithProcessMessages: the search alone for the reply to that first
// disc, with Application->ProcessMessages as its event operation, as the
// window runs it.

#include <benchmark/benchmark.h>

#include <QAbstractEventDispatcher>
#include <QCoreApplication>
#include <QThread>
#include <QWidget>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <thread>

#include "bench/support/desktop.h"

#include "engine/board.h"
#include "engine/search.h"
#include "platform/audio/play_sound.h"
#include "platform/components/application.h"
#include "platform/components/control_qt.h"
#include "platform/window/window_qt.h"
#include "tests/support/board_geometry.h"
#include "tests/support/main_window_fixture.h"
#include "ui/upuzz.h"

namespace {

using Clock = std::chrono::steady_clock;

constexpr int PRESSED_COL = 4;
// The search's answer to a first disc outside column 1.
constexpr int REPLY_COL = 1, REPLY_ROW = 1;
constexpr std::uint32_t SCREEN_YELLOW = 0xFFFF00, SCREEN_WHITE = 0xFFFFFF;

// The cell's middle in client coordinates (row 1 is at the bottom).
QPoint CellMiddle(int col, int row) {
    return {ColumnX(col), RowY(row)};
}

QPoint OnScreen(int col, int row) {
    return ClientAreaOf(*Form1)->mapToGlobal(CellMiddle(col, row));
}

// Turns the loop until the X server shows the pixel, or five seconds pass.
bool ShowsSoon(XConnection& x, QPoint at, std::uint32_t colour) {
    const auto deadline = Clock::now() + std::chrono::seconds(5);
    while (x.Pixel(at.x(), at.y()) != colour) {
        if (Clock::now() > deadline)
            return false;
        QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
    }
    return true;
}

// An empty board on the screen and no game going on.
bool ResetBoard(XConnection& x) {
    ClearBoard();
    StatusText.clear();
    Form1->Idle = true;
    Form1->DrawBoard();
    Form1->Update();
    return ShowsSoon(x, OnScreen(REPLY_COL, REPLY_ROW), SCREEN_WHITE) &&
           ShowsSoon(x, OnScreen(PRESSED_COL, 1), SCREEN_WHITE);
}

void BM_PressToReply(benchmark::State& state) {
    XConnection x;
    XConnection watcher;
    const QPoint press = OnScreen(PRESSED_COL, 3);
    const QPoint reply = OnScreen(REPLY_COL, REPLY_ROW);
    QAbstractEventDispatcher* loop = QAbstractEventDispatcher::instance(QThread::currentThread());
    for (auto _ : state) {
        if (!ResetBoard(x)) {
            state.SkipWithError("the empty board did not show");
            break;
        }
        std::atomic<bool> seen = false;
        const Clock::time_point deadline = Clock::now() + std::chrono::seconds(5);
        Clock::time_point shown;
        std::thread watch([&] {
            while (watcher.Pixel(reply.x(), reply.y()) != SCREEN_YELLOW && Clock::now() < deadline)
                std::this_thread::sleep_for(std::chrono::microseconds(100));
            shown = Clock::now();
            seen = true;
            loop->wakeUp();
        });
        const Clock::time_point start = Clock::now();
        x.Click(press.x(), press.y());
        while (!seen)
            QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
        watch.join();
        if (shown >= deadline) {
            state.SkipWithError("no reply on the screen");
            break;
        }
        state.SetIterationTime(std::chrono::duration<double>(shown - start).count());
    }
}
BENCHMARK(BM_PressToReply)
    ->Iterations(1)
    ->Repetitions(20)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);

void BM_SearchWithProcessMessages(benchmark::State& state) {
    XConnection x;
    if (!ResetBoard(x)) {
        state.SkipWithError("the empty board did not show");
        return;
    }
    Board[PRESSED_COL][1] = clGreen;
    Form1->Idle = false;
    Form1->DrawBoard();
    Form1->Update();
    long calls = 0;
    const auto events = [&] {
        ++calls;
        Application->ProcessMessages();
    };
    for (auto _ : state)
        benchmark::DoNotOptimize(SearchMove(*Form1, clYellow, events));
    state.counters["event_passes"] =
        benchmark::Counter(static_cast<double>(calls), benchmark::Counter::kAvgIterations);
}
BENCHMARK(BM_SearchWithProcessMessages)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    XServer server("bench_turn");
    unsetenv("QT_QPA_PLATFORM");
    Application->Initialize();
    TMainWindowFixture window;
    {
        // Shown, and the start-up timer's one reset over.
        XConnection x;
        if (!ShowsSoon(x, OnScreen(1, 1), SCREEN_WHITE)) {
            std::fputs("bench_turn: the main window did not show\n", stderr);
            return 1;
        }
        while (Form1->Timer1->Enabled())
            QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
    }
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
