// One press, one turn: which column a press plays, which presses are no
// move, presses that arrive while the computer thinks, and the range error
// of a reply that no search has chosen.

#include "turn_fixture.h"

namespace {

TEST_F(Turn, PressPlaysTheColumnUnderThePointerWhateverTheButtonOrHeight) {
    struct TCase {
        int X, Y;
        Qt::MouseButton Button;
        int Col;
    };
    const TCase cases[] = {
        {0, 467, Qt::LeftButton, 1},     {106, 1, Qt::RightButton, 1},
        {107, 230, Qt::MiddleButton, 2}, {400, 200, Qt::LeftButton, 4},
        {748, 0, Qt::LeftButton, 7},     {749, 100, Qt::RightButton, 7},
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
    TPressLog log;
    QTest::mousePress(Frame(), Qt::LeftButton, {}, InFrame(ColumnX(3), 200));
    ASSERT_EQ(Board[3][1], clGreen);
    // As it stands between games: the outcome's banner, Idle.
    StatusText = "  YOU WIN!";
    Form1->Idle = true;
    Form1->DrawBoard();
    const TBoard board = Board;
    const QImage window = Window().copy();
    const QPoint outside[] = {{-1, 300},  {-50, 300}, {750, 300}, {800, 300}, {300, -1},
                              {300, -10}, {300, -40}, {300, 468}, {300, 520}, {-1, -1}};
    for (const QPoint& at : outside) {
        SCOPED_TRACE("x " + std::to_string(at.x()) + ", y " + std::to_string(at.y()));
        SoundsAsked().clear();
        log.Seen.clear();
        QTest::mouseClick(Frame(), Qt::RightButton, {}, InFrame(at.x(), at.y()));
        ASSERT_EQ(log.Seen.size(), 1u) << "the press reaches the program";
        EXPECT_EQ(log.Seen[0].X, at.x());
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
    TPressLog log;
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

// The search lets events run after every trial disc. Presses made then
// wait, unseen, until the turn is over, and are then played in order as
// turns of their own, each on a board with only real discs.
TEST_F(Turn, PressesDuringTheSearchArePlayedAfterTheTurnInOrder) {
    TPressLog log;
    int depthThen = -1;
    std::size_t soundsThen = 0, seenThen = 0;
    TBoard boardThen{};
    // The first event the search lets run: the first press's button comes
    // up, then two more clicks.
    QTimer::singleShot(0, [&] {
        depthThen = Form1->Depth;
        QTest::mouseRelease(Frame(), Qt::LeftButton, {}, InFrame(ColumnX(4), 200));
        QTest::mouseClick(Frame(), Qt::LeftButton, {}, InFrame(ColumnX(2), 100));
        QTest::mouseClick(Frame(), Qt::LeftButton, {}, InFrame(ColumnX(6), 300));
        soundsThen = SoundsAsked().size();
        seenThen = log.Seen.size();
        boardThen = Board;
    });
    QTest::mousePress(Frame(), Qt::LeftButton, {}, InFrame(ColumnX(4), 200));
    ASSERT_TRUE(ProcessUntil([] { return SoundsAsked().size() == 3; }));

    EXPECT_GT(depthThen, 0) << "the clicks came while the search ran";
    EXPECT_EQ(soundsThen, 1u);
    EXPECT_EQ(seenThen, 1u) << "not even the message hook saw the held presses";
    EXPECT_EQ(Discs(boardThen, clGreen), 1) << "nothing played in the search";

    ASSERT_EQ(log.Seen.size(), 3u);
    EXPECT_EQ(log.Seen[0].X, ColumnX(4));
    EXPECT_EQ(log.Seen[1].X, ColumnX(2));
    EXPECT_EQ(log.Seen[2].X, ColumnX(6));
    // The board each held press found: the first turn's two discs, then
    // the second's as well; no trial disc of a search.
    TBoard afterFirst = BoardOf({"Y", "", "", "G"});
    EXPECT_EQ(log.Seen[1].Board, afterFirst) << BoardText(log.Seen[1].Board);
    const TBoard& afterSecond = log.Seen[2].Board;
    EXPECT_EQ(afterSecond[2][1], clGreen) << BoardText(afterSecond);
    EXPECT_EQ(Discs(afterSecond, clGreen), 2);
    EXPECT_EQ(Discs(afterSecond, clYellow), 2);

    EXPECT_EQ(Discs(Board, clGreen), 3) << BoardText(Board);
    EXPECT_EQ(Discs(Board, clYellow), 3);
    EXPECT_EQ(Discs(Board, clGreen) - Discs(afterSecond, clGreen), 1);
    bool sixth = false;
    for (int row = 1; row <= ROW_COUNT; ++row)
        sixth |= Board[6][row] == clGreen && afterSecond[6][row] == clWhite;
    EXPECT_TRUE(sixth) << "the third turn played column 6" << BoardText(Board);
    EXPECT_TRUE(IsSoundBoard());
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
    TPressLog log;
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
    for (const TPressLog::TSeen& seen : log.Seen)
        EXPECT_FALSE(seen.UnderModalBox)
            << "the press at x " << seen.X << " played under the report";
    EXPECT_EQ(log.Seen[1].X, ColumnX(6));
    EXPECT_EQ(log.Seen[2].X, ColumnX(7));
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
