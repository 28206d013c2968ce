// Ending the program in the middle of things: each way of closing, asked for
// while the computer searches, while a finished game pauses, and between
// turns, inside the real message loop. The running turn finishes first, then
// the loop ends, then the windows go with the closing cue and two seconds'
// wait; nothing queued meanwhile is played after the close.

#include <QTest>
#include <QTimer>
#include <QWidget>
#include <functional>
#include <gtest/gtest.h>
#include <memory>
#include <optional>
#include <string>
#include <tuple>
#include <vector>

#include "game_watch.h"
#include "platform/components/application.h"
#include "platform/components/control_qt.h"
#include "platform/components/stdctrls.h"
#include "platform/window/messages.h"
#include "platform/window/window_qt.h"
#include "tests/support/main_window_fixture.h"
#include "ui/unit2.h"
#include "ui/upuzz.h"

namespace {

std::vector<std::string> events; // in the order they happened

enum class TMoment { Search, Pause, BetweenTurns };

struct TCloser {
    const char* Name;
    std::function<void()> Close;
};

const TCloser closers[] = {
    {"CloseButton",
     [] {
         // The frame's own close button: at the right end of the title bar.
         QWidget* frame = Form1->Handle()->Frame;
         QTest::mouseClick(frame, Qt::LeftButton, {}, QPoint(frame->width() - 12, 12));
     }},
    {"SystemMenuClose", [] { PostMessageA(Form1->Handle(), WM_SYSCOMMAND, SC_CLOSE, 0); }},
    {"AltF4", [] { QTest::keyClick(ClientAreaOf(*Form1), Qt::Key_F4, Qt::AltModifier); }},
    {"WindowManagerClose", [] { Form1->Handle()->Frame->close(); }},
    {"Disagree", [] { QTest::mouseClick(ControlWidget(*Form2->Button1), Qt::LeftButton); }},
};

class Shutdown : public ::testing::TestWithParam<std::tuple<int, TMoment>> {
protected:
    void SetUp() override {
        events.clear();
        window.emplace(
            [this](DWORD ms) {
                events.push_back("sleep " + std::to_string(ms));
                if (onSleep)
                    onSleep(ms);
            },
            [](const std::string& name) { events.push_back("sound " + name); });
        Application->CreateForm(Form2);
        turn = Form1->OnMouseDown;
        Form1->OnMouseDown = [this](TObject* sender, TMouseButton button, TShiftState shift, int x,
                                    int y) {
            events.push_back("turn");
            turn(sender, button, shift, x, y);
            events.push_back("turn over");
        };
        destroy = Form1->OnDestroy;
        Form1->OnDestroy = [this](TObject* sender) {
            events.push_back("destroy");
            destroy(sender);
        };
    }

    void close() {
        events.push_back("close");
        closer().Close();
    }

    const TCloser& closer() const { return closers[std::get<0>(GetParam())]; }

    TMouseEvent turn;
    TNotifyEvent destroy;
    TSleepHandler onSleep; // after the sleep is logged
    std::optional<TMainWindowFixture> window;
};

TEST_P(Shutdown, EndsAfterTheRunningTurnWithTheClosingCue) {
    const TMoment moment = std::get<1>(GetParam());
    QWidget* client = ClientAreaOf(*Form1);
    std::unique_ptr<TAfterPasses> duringSearch;
    bool closedInSearch = false;
    onSleep = [&](DWORD ms) {
        // Presses after the close wait for the pause like it, and then are
        // too late.
        if (ms == 3000 && moment == TMoment::Pause) {
            close();
            PostMessageA(Form1->Handle(), WM_LBUTTONDOWN, 0, MAKELPARAM(300, 10));
        }
    };

    // Well after the start-up timer, as a person would.
    QTimer::singleShot(100, [&] {
        if (closer().Name == std::string("Disagree"))
            Form1->About1Click(Form1->About1);
        switch (moment) {
        case TMoment::Search:
            // Some way into the search: a press that must wait, then the close.
            duringSearch = std::make_unique<TAfterPasses>(700, [&] {
                closedInSearch = Form1->Depth > 0;
                PostMessageA(Form1->Handle(), WM_LBUTTONDOWN, 0, MAKELPARAM(500, 10));
                close();
            });
            QTest::mouseClick(client, Qt::LeftButton, {}, QPoint(330, 200));
            break;
        case TMoment::Pause:
            // Column 1 is full: the press is a draw, and the pause follows.
            for (int row = 1; row <= ROW_COUNT; ++row)
                Board[1][row] = row % 2 != 0 ? clGreen : clYellow;
            QTest::mouseClick(client, Qt::LeftButton, {}, QPoint(20, 200));
            break;
        case TMoment::BetweenTurns:
            QTest::mouseClick(client, Qt::LeftButton, {}, QPoint(20, 200));
            close();
            break;
        }
    });
    // A close that never arrives must not hang the test.
    QTimer::singleShot(10000, [] { Application->Terminate(); });
    Application->Run();
    // The loop's end has freed both forms.
    Form1 = nullptr;
    Form2 = nullptr;

    if (moment == TMoment::Search) {
        EXPECT_TRUE(closedInSearch) << "the close came after the search";
    }
    // The turn under way ends; no later press is played; then the window
    // goes, with the closing cue and the two seconds.
    const auto closed = std::find(events.begin(), events.end(), "close");
    ASSERT_NE(closed, events.end());
    const std::vector<std::string> after(closed + 1, events.end());
    std::vector<std::string> expected{"destroy", "sound RSTRUM", "sleep 2000"};
    if (moment != TMoment::BetweenTurns)
        expected.insert(expected.begin(), "turn over");
    EXPECT_EQ(after, expected);
}

std::string caseName(const ::testing::TestParamInfo<std::tuple<int, TMoment>>& info) {
    static const char* moments[] = {"InTheSearch", "InThePause", "BetweenTurns"};
    return std::string(closers[std::get<0>(info.param)].Name) +
           moments[int(std::get<1>(info.param))];
}

INSTANTIATE_TEST_SUITE_P(EveryWayAtEveryMoment, Shutdown,
                         ::testing::Combine(::testing::Range(0, int(std::size(closers))),
                                            ::testing::Values(TMoment::Search, TMoment::Pause,
                                                              TMoment::BetweenTurns)),
                         caseName);

} // namespace
