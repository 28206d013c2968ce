// Where fours stand and where one more disc would make one, on fixed boards.

#include <gtest/gtest.h>

#include <optional>
#include <ostream>
#include <vector>

#include "engine/fours.h"
#include "tests/support/board_columns.h"

// gtest picks up this overload when it prints a cell, so a failed comparison of threat lists shows
// each cell as (col, row), for example (4, 1).
void PrintTo(const TCellPos& cell, std::ostream* os) {
    *os << "(" << cell.Col << ", " << cell.Row << ")";
}

namespace {

// A board given column by column from row 1 up, with '.' or an empty string for empty cells, the
// colour to look for, and the four expected for it, or nullopt when that colour has none.
struct TFourCase {
    const char* Name;
    TColumns Position;
    TColor Colour;
    std::optional<TFour> Four;
};

// The cases fix how a four is named: across from its left cell, up from its bottom cell, and a
// falling diagonal from its lower right end, so the green one on "YYYG", "YYG", "YG", "G" is
// (4,1), (3,2), (2,3), (1,4). Where a colour has several fours, the cases show which one comes
// back: the start furthest left, then the lower start in the same column, then across before up.
TEST(FindFour, NamesTheCellsFromTheLeftOrTheLowerEnd) {
    const TFourCase cases[] = {
        {"Empty board", {}, clGreen, std::nullopt},
        {"Three across", {"G", "G", "G"}, clGreen, std::nullopt},
        {"Four across with a gap", {"G", "G", "", "G", "G"}, clGreen, std::nullopt},
        {"The other colour's four", {"", "", "G", "G", "G", "G"}, clYellow, std::nullopt},
        {"Across, row 1",
         {"", "", "G", "G", "G", "G"},
         clGreen,
         TFour{{{3, 1}, {4, 1}, {5, 1}, {6, 1}}}},
        {"Across, row 3",
         {"GGY", "YGY", "GYY", "YGY"},
         clYellow,
         TFour{{{1, 3}, {2, 3}, {3, 3}, {4, 3}}}},
        {"Up", {"", "YGGGG"}, clGreen, TFour{{{2, 2}, {2, 3}, {2, 4}, {2, 5}}}},
        {"Up at the top",
         {"", "", "", "", "", "", "GGYYYY"},
         clYellow,
         TFour{{{7, 3}, {7, 4}, {7, 5}, {7, 6}}}},
        {"Rising to the right",
         {"", "", "", "G", "YG", "YYG", "YYYG"},
         clGreen,
         TFour{{{4, 1}, {5, 2}, {6, 3}, {7, 4}}}},
        {"Falling to the right, told from its lower end",
         {"YYYG", "YYG", "YG", "G"},
         clGreen,
         TFour{{{4, 1}, {3, 2}, {2, 3}, {1, 4}}}},
        {"Falling to the right, high up",
         {"", "", "GGGGGY", "GGGGY", "GGGY", "GGY"},
         clYellow,
         TFour{{{6, 3}, {5, 4}, {4, 5}, {3, 6}}}},
        // Rules for more than one: the leftmost start, then across before up.
        {"A five across is its first four",
         {"Y", "Y", "Y", "Y", "Y"},
         clYellow,
         TFour{{{1, 1}, {2, 1}, {3, 1}, {4, 1}}}},
        {"Two fours from one start: across first",
         {"GGGG", "G", "G", "G"},
         clGreen,
         TFour{{{1, 1}, {2, 1}, {3, 1}, {4, 1}}}},
        {"Two fours: the one starting further left",
         {"", "YYYY", "", "Y", "Y", "Y", "Y"},
         clYellow,
         TFour{{{2, 1}, {2, 2}, {2, 3}, {2, 4}}}},
        {"Two fours: the lower start in the same column",
         {"GYG", "YGG", "YYG", "YYGG"},
         clGreen,
         TFour{{{1, 1}, {2, 2}, {3, 3}, {4, 4}}}},
    };
    // Each case sets up its own board before FindFour runs, and the trace adds the case name to
    // any failure.
    for (const TFourCase& c : cases) {
        SCOPED_TRACE(c.Name);
        SetUpBoard(c.Position);
        EXPECT_EQ(FindFour(c.Colour), c.Four);
    }
}

// Expected threat cells for each colour, in column order and then row order. The comparison with a
// vector depends on order, so a search that lists its cells in a different order fails.
struct TThreatCase {
    const char* Name;
    TColumns Position;
    std::vector<TCellPos> Green;
    std::vector<TCellPos> Yellow;
};

// A threat cell does not have to be playable yet. On "G", "YG", "YYG", the cell (4,4) counts while
// column 4 is still empty. A cell held by the other colour or above the top row gives nothing.
TEST(FindThreats, EveryEmptyCellThatCompletesAFourByColumnThenRow) {
    const TThreatCase cases[] = {
        {"Empty board", {}, {}, {}},
        {"Two of a kind make no threat", {"G", "G", "", "Y", "Y"}, {}, {}},
        {"Three across, open at both ends", {"", "G", "G", "G"}, {{1, 1}, {5, 1}}, {}},
        {"Three across, one end taken", {"Y", "G", "G", "G"}, {{5, 1}}, {}},
        {"Three across, both ends taken", {"Y", "G", "G", "G", "Y"}, {}, {}},
        {"A gap inside the line", {"G", "G", "", "G"}, {{3, 1}}, {}},
        {"Three up", {"YYY"}, {}, {{1, 4}}},
        {"Three up under the top: nowhere left", {"GGGYYY"}, {}, {}},
        {"Rising diagonal, its end in the air", {"G", "YG", "YYG"}, {{4, 4}}, {}},
        {"Falling diagonal, its end on the floor", {"GYYG", "YYG", "YG"}, {{4, 1}}, {}},
        {"Two in one column, the lower first", {"G", "GG", "GYG"}, {{4, 1}, {4, 4}}, {}},
        {"One cell completes a four for both sides",
         {"G", "G", "G", "", "Y", "Y", "Y"},
         {{4, 1}},
         {{4, 1}}},
        {"Both sides, several columns",
         {"YYY", "G", "G", "G", "", "", "GGG"},
         {{5, 1}, {7, 4}},
         {{1, 4}}},
    };
    for (const TThreatCase& c : cases) {
        SCOPED_TRACE(c.Name);
        SetUpBoard(c.Position);
        // Both colours are checked on the same board, so a cell that completes a four for each
        // side, like (4,1), shows up in both lists.
        EXPECT_EQ(FindThreats(clGreen), c.Green);
        EXPECT_EQ(FindThreats(clYellow), c.Yellow);
    }
}

} // namespace
