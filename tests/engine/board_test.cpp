/*
 * Tests ClearBoard, LandingRow and CheckedCell on the shared Board, whose cells run from column 1
 * to COLUMN_COUNT and from row 1 to ROW_COUNT. Board is shared by every test, so each test sets up
 * the cells it reads before using them. LandingRow is checked against a table of single-column
 * cases that is laid into every column.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <limits>
#include <ostream>
#include <vector>

#include "engine/board.h"
#include "engine/range_error.h"
#include "tests/support/board_columns.h"

TEST(ClearBoard, EmptiesEveryCellWhateverItHeld) {
    for (std::int32_t col = 1; col <= COLUMN_COUNT; ++col) {
        for (std::int32_t row = 1; row <= ROW_COUNT; ++row) {
            // A repeating mix of 0, clGreen and clYellow, so ClearBoard must overwrite any value,
            // not only discs.
            Board[col][row] = row % 3 == 0 ? 0u : (row % 3 == 1 ? clGreen : clYellow);
        }
    }
    ClearBoard();
    for (std::int32_t col = 1; col <= COLUMN_COUNT; ++col) {
        for (std::int32_t row = 1; row <= ROW_COUNT; ++row) {
            EXPECT_EQ(Board[col][row], clWhite) << col << "," << row;
        }
        // A cleared column also takes its next disc in row 1.
        EXPECT_EQ(LandingRow(col), 1) << "column " << col;
    }
}

struct TLandingCase {
    const char* Name;
    std::vector<TColor> Column; // rows 1 upwards; rows not given are clWhite
    std::int32_t Expected;
};
// Lets gtest print a failing case by its name.
void PrintTo(const TLandingCase& c, std::ostream* os) {
    *os << c.Name;
}

class LandingRowTest : public testing::TestWithParam<TLandingCase> {};

TEST_P(LandingRowTest, LooksDownFromTheTop) {
    const TLandingCase& c = GetParam();
    ClearBoard();
    // The same column in every position, so no column is favoured by accident.
    for (std::int32_t col = 1; col <= COLUMN_COUNT; ++col) {
        // Index i of Column is row i + 1, so {G} puts a disc in row 1 and LandingRow should give
        // 2.
        for (std::size_t i = 0; i < c.Column.size(); ++i) {
            Board[col][static_cast<std::int32_t>(i) + 1] = c.Column[i];
        }
        EXPECT_EQ(LandingRow(col), c.Expected) << "column " << col;
    }
}

constexpr TColor G = clGreen;
constexpr TColor Y = clYellow;
constexpr TColor W = clWhite;

// Expected is the row above the highest cell that is not clWhite, or FULL_COLUMN once the sixth
// row is taken. The name generator uses Name, so each must be unique and a valid gtest name.
INSTANTIATE_TEST_SUITE_P(
    Columns, LandingRowTest,
    testing::Values(TLandingCase{"Empty", {}, 1}, TLandingCase{"OneDisc", {G}, 2},
                    TLandingCase{"ThreeDiscs", {G, Y, G}, 4},
                    TLandingCase{"FiveDiscs", {Y, Y, G, G, Y}, 6},
                    TLandingCase{"Full", {G, Y, G, Y, G, Y}, FULL_COLUMN},
                    // Gaps never arise in play; the rule still lands above the
                    // highest disc instead of filling the gap.
                    TLandingCase{"OnlyRowThree", {W, W, G}, 4},
                    TLandingCase{"OnlyRowSix", {W, W, W, W, W, Y}, FULL_COLUMN},
                    // Any value but clWhite is occupied, the uncleared 0 included.
                    TLandingCase{"UnclearedCells", {0, 0, 0, 0, 0, 0}, FULL_COLUMN},
                    TLandingCase{"UnclearedBottom", {0}, 2}),
    [](const testing::TestParamInfo<TLandingCase>& info) { return info.param.Name; });

TEST(CheckedCell, ReachesTheSharedCellInsideTheBoard) {
    ClearBoard();
    for (std::int32_t col = 1; col <= COLUMN_COUNT; ++col) {
        for (std::int32_t row = 1; row <= ROW_COUNT; ++row) {
            // Writing through CheckedCell and then reading Board, and the reverse, shows the
            // returned reference is the board's own cell.
            CheckedCell(col, row) = clGreen;
            EXPECT_EQ(Board[col][row], clGreen) << col << "," << row;
            Board[col][row] = clYellow;
            EXPECT_EQ(CheckedCell(col, row), clYellow) << col << "," << row;
        }
    }
}

TEST(CheckedCell, RaisesTheRangeErrorOutsideTheBoard) {
    constexpr std::int32_t MIN = std::numeric_limits<std::int32_t>::min();
    constexpr std::int32_t MAX = std::numeric_limits<std::int32_t>::max();
    // One step past each edge (column 0 or 8, row 0 or 7), both corner cases, a negative column,
    // and the int32 extremes, which must not wrap into range.
    const std::vector<TCell> outside = {{0, 1}, {8, 1},  {1, 0},   {1, 7},  {0, 0},
                                        {8, 7}, {-1, 3}, {MIN, 1}, {1, MAX}};
    for (const TCell& cell : outside) {
        try {
            CheckedCell(cell.Col, cell.Row);
            // Reached only when CheckedCell returned instead of throwing.
            ADD_FAILURE() << "no error for " << cell.Col << "," << cell.Row;
        } catch (const ERangeError& error) {
            // The default error report shows what() of any std::exception.
            const std::exception& shown = error;
            // Reading through the base shows ERangeError derives from std::exception and reports
            // this text there.
            EXPECT_STREQ(shown.what(), "Range check error");
        }
    }
}
