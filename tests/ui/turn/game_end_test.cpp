// The ends of a game: a press on a full column, a four of the person's, a
// four of the computer's; the banner over the final position during the
// pause and over the empty board after it; a game from its first press to
// its end.

#include <QExposeEvent>
#include <cstdint>

#include "platform/window/held_input_qt.h"
#include "turn_fixture.h"

namespace {

// A full board without a four, 21 discs each: every column alternates, and
// the columns start G Y G G Y Y G at the bottom.
const TColumns FULL_WITHOUT_FOUR = {"GYGYGY", "YGYGYG", "GYGYGY", "GYGYGY",
                                    "YGYGYG", "YGYGYG", "GYGYGY"};

struct TEnding {
    const char* Name;
    TColumns Before;
    int Col;         // the person's press
    TColumns Judged; // the board when the pause begins: the press and the reply on it
    const char* Banner;
    const char* Cue;
    // The value of the judged board lies from Low to High.
    std::int32_t Low, High;
};

constexpr std::int32_t ANY_LOW = INT32_MIN, ANY_HIGH = INT32_MAX;

const TEnding ENDINGS[] = {
    // A press on a full column, with room elsewhere: no disc, no search.
    {"draw",
     {"", "", "GYGYGY", "", "GY"},
     3,
     {"", "", "GYGYGY", "", "GY"},
     "   DRAW ! ",
     "REXIT",
     ANY_LOW,
     ANY_HIGH},
    // The person's four in row 1 is still answered; with a four of the
    // person's on the board every reply is as bad, so the lowest column.
    {"person's four",
     {"GY", "GY", "G", "", "", "", "Y"},
     4,
     {"GYY", "GY", "G", "G", "", "", "Y"},
     "  YOU WIN!",
     "RTICK",
     PERSON_FOUR_VALUE,
     PERSON_FOUR_VALUE},
    // The computer completes its row instead of blocking nothing.
    {"computer's four",
     {"Y", "Y", "Y", "", "G", "", "GG"},
     6,
     {"Y", "Y", "Y", "Y", "G", "G", "GG"},
     "   I WIN ! ",
     "RAIR",
     90001,
     99999},
    // The reply at (1, 1) completes a row and a rising diagonal that both
    // start there: worth about 200000, still the computer's win (the sign
    // decides, not the size).
    {"computer's two fours",
     {"", "YY", "YGY", "YGGY", "G", "G", "G"},
     5,
     {"Y", "YY", "YGY", "YGGY", "GG", "G", "G"},
     "   I WIN ! ",
     "RAIR",
     2 * FOUR_VALUE - 504,
     ANY_HIGH},
};

TEST_F(Turn, EachEndingShowsItsBannerOverTheFinalBoardThenClearsIt) {
    for (const TEnding& ending : ENDINGS) {
        SCOPED_TRACE(ending.Name);
        SetUpBoard(ending.Before);
        StatusText.clear();
        Form1->DrawBoard();
        // Not a move any search on these boards would record.
        Form1->BestCol = 7;
        Form1->BestRow = 6;
        SoundsAsked().clear();
        Pauses.clear();

        Press(ColumnX(ending.Col));

        EXPECT_EQ(SoundsAsked(), (std::vector<std::string>{"RPOP", ending.Cue}));
        ASSERT_EQ(Pauses.size(), 1u);
        const TPause& pause = Pauses[0];
        EXPECT_EQ(pause.Milliseconds, 3000u);
        EXPECT_EQ(pause.Banner, ending.Banner);
        EXPECT_FALSE(pause.Idle);
        EXPECT_EQ(pause.Board, BoardOf(ending.Judged)) << BoardText(pause.Board);
        ExpectBannerOver(pause.Window, pause.Board);
        EXPECT_GE(pause.Value, ending.Low);
        EXPECT_LE(pause.Value, ending.High);
        if (std::string(ending.Cue) == "REXIT") {
            EXPECT_EQ(std::pair(Form1->BestCol, Form1->BestRow), std::pair(7, 6)) << "no search";
        }

        // After the pause: the empty board under the same banner, between
        // games.
        EXPECT_EQ(Board, BoardOf({})) << BoardText(Board);
        EXPECT_TRUE(Form1->Idle);
        EXPECT_EQ(StatusText, ending.Banner);
        ExpectBannerOver(Window(), Board);
        EXPECT_TRUE(IsSoundBoard());
    }
}

TEST_F(Turn, BannerStaysOverTheEmptyBoardUntilTheNextPress) {
    SetUpBoard(ENDINGS[0].Before);
    Press(ColumnX(3));
    ASSERT_EQ(Pauses.size(), 1u);
    // A repaint between games draws the banner again.
    Window().fill(Qt::white);
    ClientAreaOf(*Form1)->repaint();
    ExpectBannerOver(Window(), BoardOf({}));

    SoundsAsked().clear();
    Press(ColumnX(5));
    EXPECT_EQ(SoundsAsked(), std::vector<std::string>{"RPOP"});
    EXPECT_EQ(StatusText, "");
    EXPECT_FALSE(Form1->Idle);
    EXPECT_EQ(Board, BoardOf({"Y", "", "", "", "G"})) << BoardText(Board);
    const TBannerMarks marks = BannerOver(Window(), Board);
    EXPECT_TRUE(marks.Changed.isEmpty()) << "no banner left over the new game";
}

// The ending's pause is a real wait here, shortened. The window exposed
// again during it repaints the final board under the banner; a click and a
// digit made during it wait, and then play in that order on the cleared
// board.
TEST_F(Turn, ThePauseRepaintsTheEndingAndHoldsInputForTheNextGame) {
    SetUpBoard(ENDINGS[0].Before);
    QImage repainted;
    TBoard judged{};
    // The fixture's recorder is back once this test's locals go.
    struct TRestore {
        TSleepHandler Previous;
        ~TRestore() { SetSleepHandler(std::move(Previous)); }
    };
    const TRestore restore{SetSleepHandler([&](DWORD) {
        judged = Board;
        // Whatever the screen had is gone, as after a window over it moved
        // away; the window system says so.
        Window().fill(Qt::magenta);
        QCoreApplication::postEvent(Frame(), new QExposeEvent(QRegion(0, 0, 800, 600)));
        // The person's input comes from the window system while the loop
        // runs.
        QMetaObject::invokeMethod(
            Frame(),
            [] {
                QTest::mouseClick(Frame(), Qt::LeftButton, {}, InFrame(ColumnX(2), 200));
                QTest::keyClick(Frame(), Qt::Key_5);
            },
            Qt::QueuedConnection);
        HoldInputFor(100);
        repainted = Window().copy();
    })};
    TInputLog log;
    SoundsAsked().clear();

    Press(ColumnX(3));
    ASSERT_TRUE(ProcessUntil([&] { return SoundsAsked().size() == 4; }));

    EXPECT_EQ(judged, BoardOf(ENDINGS[0].Judged)) << BoardText(judged);
    ExpectBannerOver(repainted, judged);
    ASSERT_EQ(log.Seen.size(), 3u);
    EXPECT_EQ(log.Seen[1].Message, WM_LBUTTONDOWN);
    EXPECT_EQ(log.Seen[1].Value, ColumnX(2));
    EXPECT_EQ(log.Seen[1].Board, BoardOf({})) << "after the pause, on the cleared board";
    EXPECT_EQ(log.Seen[2].Message, WM_KEYDOWN);
    EXPECT_EQ(log.Seen[2].Value, '5');
    EXPECT_EQ(SoundsAsked(), (std::vector<std::string>{"RPOP", "REXIT", "RPOP", "RPOP"}));
    EXPECT_EQ(Board[2][1], clGreen) << BoardText(Board);
    EXPECT_TRUE(Board[5][1] == clGreen || Board[5][2] == clGreen) << BoardText(Board);
    EXPECT_EQ(Discs(Board, clGreen), 2) << BoardText(Board);
    EXPECT_TRUE(IsSoundBoard());
}

// The person's disc and the computer's reply fill the last two cells without
// a four: the game goes on, and the next press, on any column, is a draw.
TEST_F(Turn, FullBoardWithoutAFourEndsAtTheNextPressAsADraw) {
    TColumns lastTwoOpen = FULL_WITHOUT_FOUR;
    lastTwoOpen[5] = "YGYGY";
    lastTwoOpen[6] = "GYGYG";
    SetUpBoard(lastTwoOpen);
    Press(ColumnX(6));
    EXPECT_EQ(Board, BoardOf(FULL_WITHOUT_FOUR)) << BoardText(Board);
    EXPECT_TRUE(Pauses.empty());
    EXPECT_EQ(SoundsAsked(), std::vector<std::string>{"RPOP"});
    EXPECT_FALSE(Form1->Idle);

    Press(ColumnX(2));
    EXPECT_EQ(SoundsAsked(), (std::vector<std::string>{"RPOP", "RPOP", "REXIT"}));
    ASSERT_EQ(Pauses.size(), 1u);
    EXPECT_EQ(Pauses[0].Banner, "   DRAW ! ");
    EXPECT_EQ(Pauses[0].Board, BoardOf(FULL_WITHOUT_FOUR));
    EXPECT_EQ(Board, BoardOf({}));
    EXPECT_TRUE(Form1->Idle);
}

// A whole game through the handler: the person always takes the lowest open
// column, and after every turn the window shows the board as it is, until
// the game ends and the board is cleared.
TEST_F(Turn, GameFromTheFirstPressToItsEnd) {
    int turns = 0;
    while (Pauses.empty() && turns < 21) {
        int col = 1;
        while (LandingRow(col) > ROW_COUNT)
            ++col;
        SoundsAsked().clear();
        Press(ColumnX(col));
        ++turns;
        SCOPED_TRACE("turn " + std::to_string(turns));
        ASSERT_TRUE(IsSoundBoard());
        ASSERT_FALSE(SoundsAsked().empty());
        ASSERT_EQ(SoundsAsked().front(), "RPOP");
        if (!Pauses.empty())
            break;
        ASSERT_EQ(SoundsAsked().size(), 1u);
        ASSERT_EQ(Discs(Board, clGreen), turns) << BoardText(Board);
        ASSERT_EQ(Discs(Board, clYellow), turns);
        for (int c = 1; c <= COLUMN_COUNT; ++c)
            for (int row = 1; row <= ROW_COUNT; ++row)
                ASSERT_EQ(At(Window(), ColumnX(c), RowY(row)), Rgb(Board[c][row]))
                    << c << "," << row;
    }
    ASSERT_EQ(Pauses.size(), 1u) << "the game ended";
    const TPause& end = Pauses[0];
    const std::string cue = SoundsAsked().back();
    if (end.Banner == "  YOU WIN!")
        EXPECT_EQ(cue, "RTICK");
    else if (end.Banner == "   I WIN ! ")
        EXPECT_EQ(cue, "RAIR");
    else
        EXPECT_EQ(end.Banner, "   DRAW ! ");
    EXPECT_EQ(Board, BoardOf({}));
    EXPECT_TRUE(Form1->Idle);
}

} // namespace
