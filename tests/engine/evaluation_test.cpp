#include <gtest/gtest.h>

#include <cstdint>
#include <ostream>
#include <random>
#include <vector>

#include "engine/evaluation.h"
#include "run_length.h"
#include "tests/support/board_columns.h"

struct TValueCase {
    const char* Name;
    TColumns Position;
    std::int32_t GreenScore;
    std::int32_t YellowScore;
    std::int32_t Value;
};
void PrintTo(const TValueCase& c, std::ostream* os) {
    *os << c.Name;
}

class EvaluationTest : public testing::TestWithParam<TValueCase> {};

TEST_P(EvaluationTest, ScoresAndValue) {
    const TValueCase& c = GetParam();
    SetUpBoard(c.Position);
    EXPECT_EQ(ColourScore(clGreen), c.GreenScore);
    EXPECT_EQ(ColourScore(clYellow), c.YellowScore);
    EXPECT_EQ(EvaluatePosition(), c.Value);
}

INSTANTIATE_TEST_SUITE_P(
    Positions, EvaluationTest,
    testing::Values(
        TValueCase{"Empty", {}, 0, 0, 0},
        // Every direction counts the disc itself.
        TValueCase{"OneDiscBottomLeft", {"G"}, 4, 0, -4},
        TValueCase{"OneDiscTopRight", {"", "", "", "", "", "", ".....G"}, 4, 0, -4},
        TValueCase{"OneDiscMiddle", {"", "", "", "..G"}, 4, 0, -4},
        // (1,1) adds 1 + 2 + 1 + 1, (2,1) adds 4.
        TValueCase{"TwoInARow", {"G", "G"}, 9, 0, -9},
        // The scan stops right after (1,1), where the four starts.
        TValueCase{"PersonsVerticalFour", {"GGGG"}, 100003, 0, -100000},
        // A falling diagonal is found from its upper left cell, in the last
        // direction, before the early stop is tested.
        TValueCase{"PersonsFallingDiagonal", {"YYYG", "YYG", "YG", "G"}, 100003, 37, -100000},
        // The person's four decides alone.
        TValueCase{"FourEach", {"YYYY", "GGGG"}, 100003, 100003, -100000},
        // A computer's four is not a fixed value: the person's score is taken off.
        TValueCase{"ComputersFourAgainstThree", {"YG", "YG", "YG", "Y"}, 15, 100003, 99988},
        // (1,2), (1,3), (1,4) and (7,1) come after the stop and add nothing.
        TValueCase{"DiscsAfterTheStop", {"YYYY", "", "", "", "", "", "Y"}, 0, 100003, 100003},
        TValueCase{"TwoFoursFromOneCell", {"YYYY", "YG", "YG", "Y", "G"}, 13, 200002, 199989},
        TValueCase{"FiveInARow", {"Y", "Y", "Y", "Y", "Y"}, 0, 100003, 100003},
        // Counted cell by cell (each disc: up, right, up-right, down-right):
        // greens 5+5+7+6+5+4+5+6+5+4, yellows 5+5+4+6+6+6+7+6+4+4.
        TValueCase{"Midgame", MIDGAME, 52, 53, 1}),
    [](const testing::TestParamInfo<TValueCase>& info) { return info.param.Name; });

// The score is the sum of the four runs from every cell of the colour, in
// scan order, up to the first cell after which the sum is above EARLY_STOP.
std::int32_t runByRunScore(TColor colour) {
    std::int32_t sum = 0;
    for (std::int32_t col = 1; col <= COLUMN_COUNT; ++col) {
        for (std::int32_t row = 1; row <= ROW_COUNT; ++row) {
            if (Board[col][row] != colour) {
                continue;
            }
            sum += RunLength(colour, col, row, 0, 1) + RunLength(colour, col, row, 1, 0) +
                   RunLength(colour, col, row, 1, 1) + RunLength(colour, col, row, 1, -1);
            if (sum > EARLY_STOP) {
                return sum;
            }
        }
    }
    return sum;
}

// ColourScore counts all runs at once, not disc by disc; on any board (gaps,
// uncleared cells, fours in every direction, several at once) it must come
// to the same sum, early stop included.
TEST(ColourScore, EqualsTheRunsCountedDiscByDisc) {
    std::mt19937 random(4711);
    // Mostly discs, so that fours are common.
    std::discrete_distribution<int> pick({3, 3, 1, 1});
    const std::vector<TColor> values = {clGreen, clYellow, clWhite, 0};
    std::int32_t boardsWithFours = 0;
    for (int board = 0; board < 2000; ++board) {
        for (std::int32_t col = 1; col <= COLUMN_COUNT; ++col) {
            for (std::int32_t row = 1; row <= ROW_COUNT; ++row) {
                Board[col][row] = values[pick(random)];
            }
        }
        for (TColor colour : values) {
            const std::int32_t expected = runByRunScore(colour);
            ASSERT_EQ(ColourScore(colour), expected) << "board " << board << " colour " << colour;
            boardsWithFours += expected > EARLY_STOP ? 1 : 0;
        }
        const std::int32_t person = runByRunScore(clGreen);
        ASSERT_EQ(EvaluatePosition(),
                  person >= FOUR_VALUE ? PERSON_FOUR_VALUE : runByRunScore(clYellow) - person);
    }
    // The comparison above covered both sides of the stop.
    EXPECT_GT(boardsWithFours, 500);
    EXPECT_LT(boardsWithFours, 7500);
    ClearBoard();
}

struct TRunCase {
    TColor Colour;
    std::int32_t Col;
    std::int32_t Row;
    std::int32_t ColStep;
    std::int32_t RowStep;
    std::int32_t Expected;
};

// Yellow five in a row along the bottom, a yellow column at the right edge
// running to the top, a green falling diagonal from (1,6).
TEST(RunLength, CountsUpToFourAndStopsAtTheEdgeAndOtherColours) {
    SetUpBoard({"Y....G", "Y...G", "Y..G", "Y.G", "Y", "", "..YYYY"});
    const std::vector<TRunCase> cases = {
        // Five in a row count as four, from either of the first two cells.
        {clYellow, 1, 1, 1, 0, 100000},
        {clYellow, 2, 1, 1, 0, 100000},
        {clYellow, 3, 1, 1, 0, 3},
        {clYellow, 4, 1, 1, 0, 2},
        {clYellow, 5, 1, 1, 0, 1},
        // Runs are counted in one sense only.
        {clYellow, 5, 1, -1, 0, 100000},
        {clYellow, 1, 1, 0, 1, 1},
        // Up to the top edge, and off it.
        {clYellow, 7, 3, 0, 1, 100000},
        {clYellow, 7, 4, 0, 1, 3},
        {clYellow, 7, 6, 1, 1, 1},
        {clYellow, 7, 6, 1, -1, 1},
        {clGreen, 1, 6, 1, -1, 100000},
        {clGreen, 2, 5, 1, -1, 3},
        {clGreen, 4, 3, 1, -1, 1},
        // A start on another colour or on an empty cell.
        {clGreen, 1, 1, 1, 0, 0},
        {clYellow, 1, 6, 1, -1, 0},
        {clYellow, 6, 1, 1, 0, 0},
    };
    for (const TRunCase& c : cases) {
        EXPECT_EQ(RunLength(c.Colour, c.Col, c.Row, c.ColStep, c.RowStep), c.Expected)
            << "from " << c.Col << "," << c.Row << " step " << c.ColStep << "," << c.RowStep;
    }
}

// The edge is tested before a cell is read. On an uncleared board every cell,
// the unused index 0 included, holds 0, so a run of colour 0 that read
// outside the board would count.
TEST(RunLength, StartOutsideTheBoardGivesZeroWithoutReading) {
    Board = TBoard{};
    const std::vector<TCell> outside = {{0, 1}, {8, 1}, {1, 0}, {1, 7}, {0, 0}, {8, 7}};
    for (const TCell& start : outside) {
        for (const TCell& step : std::vector<TCell>{{0, 1}, {1, 0}, {1, 1}, {1, -1}}) {
            EXPECT_EQ(RunLength(0, start.Col, start.Row, step.Col, step.Row), 0)
                << "from " << start.Col << "," << start.Row;
        }
    }
    // Inside, the same board gives a full run, so the zero above is the edge.
    EXPECT_EQ(RunLength(0, 1, 1, 0, 1), 100000);
    EXPECT_EQ(RunLength(0, 1, 4, 0, 1), 3);
    ClearBoard();
}
