// One press, one turn: which column a press plays, which presses are no
// move, presses and keys that arrive while the computer thinks, and the
// range error of a reply that no search has chosen.

#include <algorithm>
#include <functional>

#include "platform/base/virtual_keys.h"
#include "turn_fixture.h"

namespace {

TEST_F(Turn, PressPlaysTheColumnUnderThePointerWhateverTheButtonOrHeight) {
    struct TCase {
        int X, Y;
        Qt::MouseButton Button;
        int Col;
    };
    const TCase cases[] = {
        {0, CLIENT_HEIGHT - 1, Qt::LeftButton, 1},
        {CELL_W - 1, 1, Qt::RightButton, 1},
        {CELL_W, 230, Qt::MiddleButton, 2},
        {400, 200, Qt::LeftButton, 4},
        {7 * CELL_W - 1, 0, Qt::LeftButton, 7},
        // Past the seventh cell's width, still column 7.
        {CLIENT_WIDTH - 1, 100, Qt::RightButton, 7},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE("x " + std::to_string(c.X) + ", y " + std::to_string(c.Y));
        ClearBoard();
        SoundsAsked().clear();
        Press(c.X, c.Y, c.Button);
        EXPECT_EQ(SoundsAsked(), std::vector<std::string>{"RPOP"});
        EXPECT_EQ(StatusText, "");
        EXPECT_TRUE(IsSoundBoard());
        // Every first disc is answered in the lowest column.
        TBoard expected = BoardOf({});
        expected[c.Col][1] = clGreen;
        expected[1][c.Col == 1 ? 2 : 1] = clYellow;
        EXPECT_EQ(Board, expected) << BoardText(Board);
        EXPECT_EQ(At(Window(), ColumnX(c.Col), RowY(1)), Rgb(clGreen));
        EXPECT_EQ(At(Window(), ColumnX(1), RowY(c.Col == 1 ? 2 : 1)), Rgb(clYellow));
    }
    EXPECT_TRUE(Pauses.empty());
}

// While the left button is held after a press in the window, the window
// keeps the mouse, and a press of another button outside it (beside the
// client area, on the title bar, below the window) reaches the handler with
// a position outside the client area.
TEST_F(Turn, PressOutsideTheClientAreaIsNoMove) {
    TInputLog log;
    QTest::mousePress(Frame(), Qt::LeftButton, {}, InFrame(ColumnX(3), 200));
    ASSERT_EQ(Board[3][1], clGreen);
    // As it stands between games: the outcome's banner, Idle.
    StatusText = "  YOU WIN!";
    Form1->Idle = true;
    Form1->DrawBoard();
    const TBoard board = Board;
    const QImage window = Window().copy();
    const QPoint outside[] = {{-1, 300},  {-50, 300}, {CLIENT_WIDTH, 300},  {800, 300}, {300, -1},
                              {300, -10}, {300, -40}, {300, CLIENT_HEIGHT}, {300, 520}, {-1, -1}};
    for (const QPoint& at : outside) {
        SCOPED_TRACE("x " + std::to_string(at.x()) + ", y " + std::to_string(at.y()));
        SoundsAsked().clear();
        log.Seen.clear();
        QTest::mouseClick(Frame(), Qt::RightButton, {}, InFrame(at.x(), at.y()));
        ASSERT_EQ(log.Seen.size(), 1u) << "the press reaches the program";
        EXPECT_EQ(log.Seen[0].Value, at.x());
        EXPECT_TRUE(SoundsAsked().empty());
        EXPECT_EQ(Board, board) << BoardText(Board);
        EXPECT_EQ(StatusText, "  YOU WIN!");
        EXPECT_TRUE(Form1->Idle);
        EXPECT_EQ(Window(), window);
    }
    QTest::mouseRelease(Frame(), Qt::LeftButton, {}, InFrame(ColumnX(3), 200));
    EXPECT_TRUE(Pauses.empty());
}

// The second press of a double click comes as a double-click message: a
// press of its own.
TEST_F(Turn, DoubleClickPlaysTwoTurns) {
    TInputLog log;
    QTest::mouseDClick(Frame(), Qt::LeftButton, {}, InFrame(ColumnX(5), 200));
    Application->ProcessMessages();
    ASSERT_EQ(log.Seen.size(), 2u);
    EXPECT_EQ(log.Seen[0].Message, WM_LBUTTONDOWN);
    EXPECT_EQ(log.Seen[1].Message, WM_LBUTTONDBLCLK);
    EXPECT_EQ(SoundsAsked(), (std::vector<std::string>{"RPOP", "RPOP"}));
    EXPECT_EQ(Discs(Board, clGreen), 2) << BoardText(Board);
    EXPECT_EQ(Discs(Board, clYellow), 2);
    EXPECT_EQ(Board[5][1], clGreen);
    EXPECT_TRUE(IsSoundBoard());
}

// The search lets events run after every trial disc. Presses and keys made
// then wait, unseen even by the message hook, until the turn is over, and
// are then played in the order they came, each a turn of its own on a board
// of real discs only.
TEST_F(Turn, InputDuringTheSearchIsPlayedAfterTheTurnInOrder) {
    using TInput = std::function<void()>;
    const auto click = [](int col, int y) {
        return [=] { QTest::mouseClick(Frame(), Qt::LeftButton, {}, InFrame(ColumnX(col), y)); };
    };
    const auto key = [](Qt::Key key) { return [=] { QTest::keyClick(Frame(), key); }; };
    struct TSeenInput {
        UINT Message;
        int Value;  // a press's x, a key's virtual key
        int Played; // the person's column it plays, 0 for none
    };
    struct TCase {
        const char* Name;
        TInput Start; // plays column 4 on an empty board
        std::vector<TInput> During;
        std::vector<TSeenInput> Seen;
    };
    const TCase cases[] = {
        {"presses",
         [] { QTest::mousePress(Frame(), Qt::LeftButton, {}, InFrame(ColumnX(4), 200)); },
         // The first press's button comes up, then two more clicks.
         {[] { QTest::mouseRelease(Frame(), Qt::LeftButton, {}, InFrame(ColumnX(4), 200)); },
          click(2, 100), click(6, 300)},
         {{WM_LBUTTONDOWN, ColumnX(4), 4},
          {WM_LBUTTONDOWN, ColumnX(2), 2},
          {WM_LBUTTONDOWN, ColumnX(6), 6}}},
        {"keys and a press",
         key(Qt::Key_4),
         {key(Qt::Key_2), click(6, 100), key(Qt::Key_End), key(Qt::Key_Down)},
         {{WM_KEYDOWN, '4', 4},
          {WM_KEYDOWN, '2', 2},
          {WM_LBUTTONDOWN, ColumnX(6), 6},
          {WM_KEYDOWN, VK_END, 0},
          {WM_KEYDOWN, VK_DOWN, 7}}},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.Name);
        ClearBoard();
        Form1->DrawBoard();
        SoundsAsked().clear();
        TInputLog log;
        int depthThen = -1;
        std::size_t soundsThen = 0, seenThen = 0;
        TBoard boardThen{};
        // The first event the search lets run.
        QTimer::singleShot(0, [&] {
            depthThen = Form1->Depth;
            for (const TInput& input : c.During)
                input();
            soundsThen = SoundsAsked().size();
            seenThen = log.Seen.size();
            boardThen = Board;
        });
        c.Start();
        const std::size_t turns =
            std::ranges::count_if(c.Seen, [](const TSeenInput& seen) { return seen.Played != 0; });
        ASSERT_TRUE(ProcessUntil([&] { return SoundsAsked().size() == turns; }));

        EXPECT_GT(depthThen, 0) << "the input came while the search ran";
        EXPECT_EQ(soundsThen, 1u);
        EXPECT_EQ(seenThen, 1u) << "not even the message hook saw the held input";
        EXPECT_EQ(Discs(boardThen, clGreen), 1) << "nothing played in the search";

        ASSERT_EQ(log.Seen.size(), c.Seen.size());
        EXPECT_EQ(log.Seen[1].Board, BoardOf({"Y", "", "", "G"})) << "the first turn's two discs";
        int played = 0;
        for (std::size_t i = 0; i < c.Seen.size(); ++i) {
            SCOPED_TRACE("input " + std::to_string(i));
            const TBoard& found = log.Seen[i].Board;
            EXPECT_EQ(log.Seen[i].Message, c.Seen[i].Message);
            EXPECT_EQ(log.Seen[i].Value, c.Seen[i].Value);
            // The turns before it, whole, and no trial disc of a search.
            EXPECT_EQ(Discs(found, clGreen), played) << BoardText(found);
            EXPECT_EQ(Discs(found, clYellow), played) << BoardText(found);
            if (c.Seen[i].Played == 0)
                continue;
            ++played;
            const TBoard& after = i + 1 < c.Seen.size() ? log.Seen[i + 1].Board : Board;
            int gained = 0;
            for (int row = 1; row <= ROW_COUNT; ++row)
                gained += after[c.Seen[i].Played][row] == clGreen &&
                          found[c.Seen[i].Played][row] == clWhite;
            EXPECT_EQ(gained, 1) << "its turn played column " << c.Seen[i].Played
                                 << BoardText(after);
        }
        EXPECT_EQ(Discs(Board, clGreen), played) << BoardText(Board);
        EXPECT_EQ(Discs(Board, clYellow), played);
        EXPECT_TRUE(IsSoundBoard());
    }
    EXPECT_TRUE(Pauses.empty());
}

// Every column full but one, whose top three cells are empty, and no search
// run since the window was made: after the person's disc two cells are left,
// the search can record no move, and BestCol and BestRow are still 0.
TEST_F(Turn, ReplyThatNoSearchChoseIsARangeCheckErrorAndPlayGoesOn) {
    SetUpBoard({"GYGYGY", "YGYGYG", "GYGYGY", "GYGYGY", "YGYGY", "YGYGY", "GYGYG"});
    ASSERT_EQ(Form1->BestCol, 0);
    ASSERT_EQ(Form1->BestRow, 0);
    TReports reports;

    Press(ColumnX(5));
    ASSERT_TRUE(ProcessUntil([&] { return !reports.Shown.empty(); }));
    EXPECT_EQ(reports.Shown[0],
              (std::pair<std::string, std::string>{Application->Title(), "Range check error."}));
    EXPECT_EQ(Board[5][6], clGreen) << "the person's disc stays, without a reply";
    EXPECT_EQ(Board[6][6], clWhite);
    EXPECT_EQ(Board[7][6], clWhite);
    EXPECT_EQ(SoundsAsked(), std::vector<std::string>{"RPOP"});
    EXPECT_TRUE(IsSoundBoard());

    // The game goes on: one empty cell after the next disc, which the search
    // takes.
    Press(ColumnX(6));
    EXPECT_EQ(Board[6][6], clGreen);
    EXPECT_EQ(Board[7][6], clYellow);
    EXPECT_EQ(At(Window(), ColumnX(7), RowY(6)), Rgb(clYellow));
    EXPECT_EQ(reports.Shown.size(), 1u);
    EXPECT_EQ(SoundsAsked(), (std::vector<std::string>{"RPOP", "RPOP"}));
    EXPECT_TRUE(IsSoundBoard());
    EXPECT_TRUE(Pauses.empty());
}

// The turn above again, with two presses made during its search: they are
// held back while the error report is open, and only once it has been
// dismissed are they played, in order, each a whole turn.
TEST_F(Turn, PressesHeldDuringATurnThatRaisesWaitUntilTheReportIsDismissed) {
    SetUpBoard({"GYGYGY", "YGYGYG", "GYGYGY", "GYGYGY", "YGYGY", "YGYGY", "GYGYG"});
    TInputLog log;
    TReports reports;
    int depthThen = -1;
    QTimer::singleShot(0, [&] {
        depthThen = Form1->Depth;
        QTest::mouseRelease(Frame(), Qt::LeftButton, {}, InFrame(ColumnX(5), 200));
        QTest::mouseClick(Frame(), Qt::LeftButton, {}, InFrame(ColumnX(6), 100));
        QTest::mouseClick(Frame(), Qt::LeftButton, {}, InFrame(ColumnX(7), 300));
    });
    QTest::mousePress(Frame(), Qt::LeftButton, {}, InFrame(ColumnX(5), 200));
    ASSERT_TRUE(ProcessUntil([&] { return log.Seen.size() == 3 && !Pauses.empty(); }));

    EXPECT_GT(depthThen, 0) << "the clicks came while the search ran";
    ASSERT_EQ(reports.Shown.size(), 1u);
    EXPECT_EQ(reports.Shown[0].second, "Range check error.");
    for (const TInputLog::TSeen& seen : log.Seen)
        EXPECT_FALSE(seen.UnderModalBox)
            << "the press at x " << seen.Value << " played under the report";
    EXPECT_EQ(log.Seen[1].Value, ColumnX(6));
    EXPECT_EQ(log.Seen[2].Value, ColumnX(7));
    // The second press found the first turn's disc without a reply, and
    // got the last cell's reply; the third found column 7 full: a draw.
    EXPECT_EQ(log.Seen[1].Board,
              BoardOf({"GYGYGY", "YGYGYG", "GYGYGY", "GYGYGY", "YGYGYG", "YGYGY", "GYGYG"}))
        << BoardText(log.Seen[1].Board);
    EXPECT_EQ(log.Seen[2].Board,
              BoardOf({"GYGYGY", "YGYGYG", "GYGYGY", "GYGYGY", "YGYGYG", "YGYGYG", "GYGYGY"}))
        << BoardText(log.Seen[2].Board);
    ASSERT_EQ(Pauses.size(), 1u);
    EXPECT_EQ(Pauses[0].Banner, "   DRAW ! ");
    EXPECT_EQ(SoundsAsked(), (std::vector<std::string>{"RPOP", "RPOP", "RPOP", "REXIT"}));
    EXPECT_TRUE(IsSoundBoard());
}

} // namespace
