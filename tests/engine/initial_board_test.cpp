#include <gtest/gtest.h>

#include "engine/board.h"

// Before the first ClearBoard every cell is 0, which is not clWhite, so
// every column counts as full and a search started then tries nothing.
TEST(InitialBoard, EveryCellIsZeroAndEveryColumnFull) {
    for (std::int32_t col = 1; col <= COLUMN_COUNT; ++col) {
        for (std::int32_t row = 1; row <= ROW_COUNT; ++row) {
            EXPECT_EQ(Board[col][row], 0u) << col << "," << row;
        }
        EXPECT_EQ(LandingRow(col), FULL_COLUMN) << "column " << col;
    }
}
