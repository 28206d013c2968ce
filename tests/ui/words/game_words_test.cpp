// The lines a screen reader is told, made from fixed boards: the board in
// short, the threats, the turn and the endings with their fours, and the
// cell and column words.

#include <gtest/gtest.h>

#include <sstream>
#include <string>

#include "tests/support/board_columns.h"
#include "ui/game_words.h"

namespace {

// One board case: Name labels a failing case through SCOPED_TRACE, Position is the board
// SetUpBoard builds, and Words is the whole line expected back, compared exactly.
struct TBoardCase {
    const char* Name;
    TColumns Position;
    const char* Words;
};

// Within a row the colour of the leftmost disc is named first, each colour's columns rising. In
// the yellow-leftmost case row 1 holds yellow in 1 and 5 and green in 3 and 4 (the bottom of
// "GY"), so yellow leads; row 2 holds only column 4's yellow. As the expected words show, a dot
// leaves a cell without a disc.
TEST(BoardWords, RowByRowFromTheBottomOnlyTheDiscs) {
    const TBoardCase cases[] = {
        {"Empty", {}, "The board is empty."},
        {"One disc", {"G"}, "Row 1: green 1."},
        {"Two of one colour", {"Y", "", "", "", "Y"}, "Row 1: yellow 1, 5."},
        {"Yellow leftmost, so yellow first",
         {"Y", "", "G", "GY", "Y"},
         "Row 1: yellow 1, 5, green 3, 4. Row 2: yellow 4."},
        {"Green leftmost, so green first",
         {"G", "Y", "Y", "G", "Y"},
         "Row 1: green 1, 4, yellow 2, 3, 5."},
        {"Rows without discs are left out",
         {"..G", "", "", "", "", "", "Y....Y"},
         "Row 1: yellow 7. Row 3: green 1. Row 6: yellow 7."},
        {"Twenty discs", MIDGAME,
         "Row 1: yellow 1, 2, 6, green 3, 4, 5, 7. Row 2: green 1, 2, 4, 6, 7, yellow 3, 5. "
         "Row 3: yellow 1, 3, 4, 5. Row 4: yellow 1, green 4."},
    };
    // BoardWords takes no arguments and reads the board, so each case sets up its position first;
    // the trace names the case a failure comes from.
    for (const TBoardCase& c : cases) {
        SCOPED_TRACE(c.Name);
        SetUpBoard(c.Position);
        EXPECT_EQ(BoardWords(), c.Words);
    }
}

// At about three words a second, twenty discs are heard in at most 15 s:
// the game's own middle game, and the longest a board of twenty can be
// said, both colours in every row (an "and" before each list's last column
// would take it to 50 words).
TEST(BoardWords, TwentyDiscsTakeAtMostFortyFiveWords) {
    // The second board has both colours in all six rows. Each row costs two words for "Row n:",
    // one per colour named and one per disc, so 6 × 4 + 20 = 44 words, within 45.
    const TColumns boards[] = {MIDGAME, {"GYGYGY", "YGYGYG", "GYGY", "YG", "GY"}};
    for (const TColumns& board : boards) {
        SetUpBoard(board);
        std::istringstream words(BoardWords());
        int count = 0;
        // A word is a run between whitespace, so "1," counts as one.
        for (std::string word; words >> word;)
            ++count;
        EXPECT_LE(count, 45) << BoardWords();
    }
}

// Green's threats are said before yellow's, and a threat is playable now only when its column
// lands in its row. In the person's above-the-landing-cell case green holds column 1 row 1, column
// 2 row 2 and column 3 row 3; column 4 is empty and lands in row 1, so row 4 is said as later.
TEST(ThreatWords, BothSidesNowOrWhenTheColumnReachesTheRow) {
    const TBoardCase cases[] = {
        {"Empty", {}, "No threats."},
        {"Threes blocked at both ends", {"Y", "G", "G", "G", "Y"}, "No threats."},
        {"The person's, both playable now",
         {"", "G", "G", "G"},
         "You can win in column 1. You can win in column 5."},
        {"The person's, above its column's landing cell",
         {"G", "YG", "YYG"},
         "You can win in column 4 when it reaches row 4."},
        {"The computer's, above its column's landing cell",
         {"Y", "GY", "GGY"},
         "I can win in column 4 when it reaches row 4."},
        {"The person's first, then the computer's",
         {"", "", "GGG", "GY", "", "YY", "GY"},
         "You can win in column 3. I can win in column 5 when it reaches row 2."},
        {"One cell for both sides",
         {"G", "G", "G", "", "Y", "Y", "Y"},
         "You can win in column 4. I can win in column 4."},
        {"Two in one column, the lower first",
         {"G", "GG", "GYG"},
         "You can win in column 4. You can win in column 4 when it reaches row 4."},
    };
    for (const TBoardCase& c : cases) {
        SCOPED_TRACE(c.Name);
        SetUpBoard(c.Position);
        EXPECT_EQ(ThreatWords(), c.Words);
    }
}

TEST(TurnWords, BothDiscsByColumnAndRow) {
    EXPECT_EQ(TurnWords({4, 2}, {5, 1}), "You played column 4, row 2. I played column 5, row 1.");
    EXPECT_EQ(TurnWords({7, 6}, {1, 3}), "You played column 7, row 6. I played column 1, row 3.");
}

// Person and Computer are the turn's two cells as {column, row}; PersonWins picks which ending
// function is asked, and a person's win still names the computer's reply.
struct TEndingCase {
    const char* Name;
    TColumns Position;
    TCellPos Person;
    TCellPos Computer;
    bool PersonWins;
    const char* Words;
};

// Where the four stands comes from the board, not from the turn's cells. In the falling case
// yellow holds (4,1), (3,2), (2,3) and (1,4), and the line starts at the lower end, column 4, row
// 1; the five greens in row 1 are named by columns 1 to 4.
TEST(EndingWords, NameWhoseFourAndWhereItStands) {
    const TEndingCase cases[] = {
        {"The person's, across",
         {"", "Y", "G", "G", "G", "G"},
         {3, 1},
         {2, 1},
         true,
         "You played column 3, row 1: four in a row, row 1, columns 3 to 6. You win. After "
         "your win I played column 2, row 1."},
        {"The computer's, across",
         {"Y", "Y", "Y", "YG"},
         {4, 2},
         {3, 1},
         false,
         "You played column 4, row 2. I played column 3, row 1: four in a row, row 1, columns "
         "1 to 4. I win."},
        {"The computer's, up",
         {"", "YYYY", "GG", "G"},
         {4, 1},
         {2, 4},
         false,
         "You played column 4, row 1. I played column 2, row 4: four in a row, column 2, rows "
         "1 to 4. I win."},
        {"The person's, up",
         {"", "", "YGGGG", "Y", "Y"},
         {3, 5},
         {5, 1},
         true,
         "You played column 3, row 5: four in a row, column 3, rows 2 to 5. You win. After "
         "your win I played column 5, row 1."},
        {"The person's, rising to the right",
         {"G", "YG", "YYG", "YYYG", "Y"},
         {4, 4},
         {5, 1},
         true,
         "You played column 4, row 4: four in a row, column 1, row 1 to column 4, row 4. You "
         "win. After your win I played column 5, row 1."},
        {"The computer's, falling to the right, from its lower end",
         {"GGGY", "GGY", "GY", "Y", "G"},
         {5, 1},
         {2, 3},
         false,
         "You played column 5, row 1. I played column 2, row 3: four in a row, column 4, row 1 "
         "to column 1, row 4. I win."},
        {"A five names its leftmost four",
         {"G", "G", "G", "G", "G", "Y"},
         {3, 1},
         {6, 1},
         true,
         "You played column 3, row 1: four in a row, row 1, columns 1 to 4. You win. After "
         "your win I played column 6, row 1."},
    };
    for (const TEndingCase& c : cases) {
        SCOPED_TRACE(c.Name);
        SetUpBoard(c.Position);
        EXPECT_EQ(c.PersonWins ? PersonWinsWords(c.Person, c.Computer)
                               : ComputerWinsWords(c.Person, c.Computer),
                  c.Words);
    }
}

// ClearBoard leaves no four, so both lines fall back to naming no place, even though the cells
// passed hold no discs.
TEST(EndingWords, WithoutAFourOnTheBoardTheyNameNoPlace) {
    ClearBoard();
    EXPECT_EQ(PersonWinsWords({4, 1}, {3, 1}),
              "You played column 4, row 1: four in a row. You win. After your win I played "
              "column 3, row 1.");
    EXPECT_EQ(ComputerWinsWords({4, 1}, {3, 1}),
              "You played column 4, row 1. I played column 3, row 1: four in a row. I win.");
}

// Column 1 holds green then yellow and lands in row 3, so ColumnWords lists rows 1 and 2; column 3
// holds six discs and is full. DrawWords only formats the column it is given.
TEST(CellAndColumnWords, SayWhatTheyHold) {
    SetUpBoard({"GY", "", "GYGYGY"});
    EXPECT_EQ(CellWords(1, 1), "column 1, row 1, green");
    EXPECT_EQ(CellWords(1, 2), "column 1, row 2, yellow");
    EXPECT_EQ(CellWords(7, 6), "column 7, row 6, empty");
    EXPECT_EQ(ColumnWords(1), "Column 1: green, yellow. Lands in row 3.");
    EXPECT_EQ(ColumnWords(2), "Column 2: empty. Lands in row 1.");
    EXPECT_EQ(ColumnWords(3), "Column 3 is full.");
    EXPECT_EQ(DrawWords(3), "Column 3 is full. Draw.");
}

} // namespace
