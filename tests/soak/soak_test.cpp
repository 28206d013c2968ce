// Hundreds of random games through the real main window on the offscreen
// platform, with presses, repaints, minimising and the About dialog thrown in
// while the computer searches and while a finished game pauses. After every
// turn the board must still be a position of the game, the search must be
// closed, and the window must show the board. The run is seeded: the same
// seed makes the same games with the same events at the same trial discs.

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QTest>
#include <QTimer>
#include <QWidget>
#include <algorithm>
#include <cstdio>
#include <gtest/gtest.h>
#include <memory>
#include <optional>
#include <random>
#include <string>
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

// About 300 games: the count and the mix of events below keep the run near
// a minute and a half under the sanitizers on two cores.
constexpr int GAMES = 300;
constexpr unsigned SEED = 4041;
// The search lets events run once per trial disc: 2800 times on an empty
// board, fewer as the board fills.
constexpr int SEARCH_PASSES = 2800;

class Soak : public ::testing::Test {
protected:
    void SetUp() override {
        window.emplace([this](DWORD ms) { paused(ms); });
        Application->CreateForm(Form2);
        // The start-up timer resets the board once, 20 ms in; a person's
        // first press comes later than that.
        QElapsedTimer clock;
        clock.start();
        while (Form1->Timer1->Enabled() && clock.elapsed() < 5000)
            Application->ProcessMessages();
        ASSERT_FALSE(Form1->Timer1->Enabled());
        client = ClientAreaOf(*Form1);
        turn = Form1->OnMouseDown;
        Form1->OnMouseDown = [this](TObject* sender, TMouseButton button, TShiftState shift, int x,
                                    int y) { watchedTurn(sender, button, shift, x, y); };
    }

    void TearDown() override {
        SleepsAsked().clear();
        Form2->Free();
        Form2 = nullptr;
        window->Close();
        EXPECT_EQ(SleepsAsked(), std::vector<DWORD>{2000}) << "closing waits two seconds";
        window.reset();
    }

    // One turn as the window runs it, checked when it returns.
    void watchedTurn(TObject* sender, TMouseButton button, TShiftState shift, int x, int y) {
        if (inTurn)
            fail("a turn started inside another turn");
        inTurn = true;
        ++turns;
        const TBoard before = Board;
        const std::size_t soundsBefore = SoundsAsked().size();
        const int endsBefore = gamesEnded;
        try {
            turn(sender, button, shift, x, y);
        } catch (const std::exception& error) {
            fail(std::string("a turn raised \"") + error.what() + "\"");
        }
        inTurn = false;

        if (Form1->Depth != 0)
            fail("Depth is " + std::to_string(Form1->Depth) + " after a turn");
        if (std::string fault = BoardFault(); !fault.empty())
            fail(fault);
        if (std::string fault = WindowFault(); !fault.empty())
            fail(fault);
        if (x < 0 || x >= CLIENT_WIDTH) {
            if (Board != before || SoundsAsked().size() != soundsBefore)
                fail("a press outside the window at x " + std::to_string(x) + " did something");
            return;
        }
        if (gamesEnded != endsBefore) {
            if (!BoardIsEmpty() || !Form1->Idle)
                fail("a finished game did not leave an empty board");
            return;
        }
        // The person's disc lands in the column under the pointer, and
        // exactly one reply joins it.
        const int col = ColumnAtX(x);
        int row = 1;
        while (row <= ROW_COUNT && before[col][row] != clWhite)
            ++row;
        int added = 0;
        for (int c = 1; c <= COLUMN_COUNT; ++c)
            for (int r = 1; r <= ROW_COUNT; ++r)
                added += Board[c][r] != before[c][r];
        if (row > ROW_COUNT || Board[col][row] != clGreen || added != 2)
            fail("a press at x " + std::to_string(x) + " did not play column " +
                 std::to_string(col));
        if (Form1->Idle)
            fail("a game goes on with Idle set");
    }

    // The pause after a game: the banner is up, and whatever the person does
    // now waits until the board has been cleared.
    void paused(DWORD ms) {
        if (ms != 3000)
            return;
        ++gamesEnded;
        if (StatusText != "   DRAW ! " && StatusText != "  YOU WIN!" && StatusText != "   I WIN ! ")
            fail("the pause came with the banner \"" + StatusText + "\"");
        outcomes.push_back(StatusText);
        if (pick(4) == 0) {
            post(pressInside());
            ++pressesDuringPause;
        }
        if (pick(6) == 0)
            client->update();
    }

    int pick(int n) { return std::uniform_int_distribution<int>(0, n - 1)(random); }

    MSG pressInside() {
        static constexpr UINT kinds[] = {WM_LBUTTONDOWN, WM_RBUTTONDOWN, WM_MBUTTONDOWN,
                                         WM_LBUTTONDBLCLK};
        return {Form1->Handle(),
                kinds[pick(4)],
                0,
                MAKELPARAM(pick(CLIENT_WIDTH), pick(CLIENT_HEIGHT)),
                0,
                {}};
    }

    MSG pressOutside() {
        // Left of the window, or right of it, as a press of another button
        // while the window holds the mouse would come.
        const int x = pick(2) == 0 ? -1 - pick(400) : CLIENT_WIDTH + pick(400);
        return {Form1->Handle(), WM_RBUTTONDOWN, MK_LBUTTON, MAKELPARAM(x, pick(600) - 60), 0, {}};
    }

    void post(const MSG& press) {
        PostMessageA(press.hwnd, press.message, press.wParam, press.lParam);
    }

    void realPress() {
        static constexpr Qt::MouseButton buttons[] = {Qt::LeftButton, Qt::RightButton,
                                                      Qt::MiddleButton};
        const QPoint at(pick(CLIENT_WIDTH), pick(CLIENT_HEIGHT));
        if (pick(5) == 0)
            QTest::mouseDClick(client, buttons[pick(3)], {}, at);
        else
            QTest::mouseClick(client, buttons[pick(3)], {}, at);
    }

    // Something a person or the window system may do at any moment.
    void mischief() {
        const bool searching = Form1->Depth > 0;
        switch (pick(9)) {
        case 0:
            post(pressInside());
            pressesDuringSearch += searching;
            break;
        case 1:
            post(pressOutside());
            pressesDuringSearch += searching;
            break;
        case 2:
            realPress();
            pressesDuringSearch += searching;
            break;
        case 3:
            client->update();
            repaintsDuringSearch += searching;
            break;
        case 4:
            client->repaint();
            repaintsDuringSearch += searching;
            break;
        case 5:
            // As the system menu's entry does: through the queue and the hook.
            PostMessageA(Form1->Handle(), WM_SYSCOMMAND, Form1->About1->Command(), 0);
            aboutShownDuringSearch += searching;
            break;
        case 6:
            // A timer of the toolkit's own, firing on the next pass.
            QTimer::singleShot(0, [] { Form1->About1Click(Form1->About1); });
            aboutShownDuringSearch += searching;
            break;
        case 7:
            if (pick(2) == 0)
                Form2->OKButton1->Click();
            else
                PostMessageA(Form2->Handle(), WM_SYSCOMMAND, SC_CLOSE, 0);
            aboutHiddenDuringSearch += searching;
            break;
        case 8:
            PostMessageA(Form1->Handle(), WM_SYSCOMMAND, SC_MINIMIZE, 0);
            PostMessageA(Form1->Handle(), WM_SYSCOMMAND, SC_RESTORE, 0);
            break;
        }
    }

    // One move of the person's, with up to three other events set to land
    // somewhere in the turn that follows.
    void move() {
        std::vector<std::unique_ptr<TAfterPasses>> armed;
        for (int i = pick(4); i > 0; --i)
            armed.push_back(
                std::make_unique<TAfterPasses>(1 + pick(SEARCH_PASSES), [this] { mischief(); }));
        switch (pick(10)) {
        case 0:
            post(pressOutside());
            break;
        case 1:
        case 2:
        case 3:
            post(pressInside());
            break;
        default:
            realPress();
            break;
        }
        // Until every armed event has fired and the presses held meanwhile
        // have been played.
        int quiet = 0;
        while (quiet < 3) {
            const int turnsBefore = turns;
            Application->ProcessMessages();
            bool done = true;
            for (auto& event : armed)
                done = done && event->Done();
            quiet = done && turns == turnsBefore ? quiet + 1 : 0;
        }
    }

    void fail(const std::string& what) {
        if (faults.size() < 20)
            faults.push_back("turn " + std::to_string(turns) + ": " + what);
        ++faultCount;
    }

    std::mt19937 random{SEED};
    QWidget* client = nullptr;
    TMouseEvent turn;
    bool inTurn = false;
    int turns = 0, gamesEnded = 0, faultCount = 0;
    int pressesDuringSearch = 0, pressesDuringPause = 0, repaintsDuringSearch = 0;
    int aboutShownDuringSearch = 0, aboutHiddenDuringSearch = 0;
    std::vector<std::string> outcomes, faults;
    std::optional<TMainWindowFixture> window; // last: closing it calls paused()
};

TEST_F(Soak, RandomGamesWithEventsDuringTheSearchAndThePause) {
    QElapsedTimer clock;
    clock.start();
    while (gamesEnded < GAMES && faultCount == 0)
        move();

    std::printf("%d games, %d turns in %.1f s (seed %u); during the search: %d presses, "
                "%d repaints, About shown %d and hidden %d times; %d presses in the pause\n",
                gamesEnded, turns, clock.elapsed() / 1000.0, SEED, pressesDuringSearch,
                repaintsDuringSearch, aboutShownDuringSearch, aboutHiddenDuringSearch,
                pressesDuringPause);
    for (const std::string& fault : faults)
        ADD_FAILURE() << fault;
    EXPECT_EQ(faultCount, 0);
    // The run did what it is for: every kind of event reached a running
    // search, and every ending came up.
    EXPECT_GT(pressesDuringSearch, 100);
    EXPECT_GT(repaintsDuringSearch, 50);
    EXPECT_GT(aboutShownDuringSearch, 20);
    EXPECT_GT(aboutHiddenDuringSearch, 20);
    EXPECT_GT(pressesDuringPause, 20);
    for (const char* banner : {"   DRAW ! ", "   I WIN ! "})
        EXPECT_NE(std::count(outcomes.begin(), outcomes.end(), banner), 0) << banner;
}

} // namespace
