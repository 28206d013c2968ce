#pragma once
// The evaluation as the design words it, run by run and disc by disc, for
// the tests to hold ColourScore's bit-mask count against.

#include <cstdint>

#include "engine/evaluation.h"

// The disc-by-disc scan stops once its sum is above this: only a four gets
// there, since a disc without one adds at most 12, and a disc that starts
// one adds FOUR_VALUE + 3 or more. So the stop comes right after the first
// cell in scan order that starts a four.
inline constexpr std::int32_t EARLY_STOP = 100000;
static_assert(COLUMN_COUNT * ROW_COUNT * 4 * (RUN_CAP - 1) <= EARLY_STOP);
static_assert(FOUR_VALUE + 3 > EARLY_STOP);

// How many cells of colour follow one another from (col, row) in steps of
// (colStep, rowStep), the start cell included: 0 to 3, or FOUR_VALUE once
// RUN_CAP are counted. A start outside the board or on another colour gives
// 0; the edge is tested before any cell is read, so this never reads
// outside the board.
inline std::int32_t RunLength(TColor colour, std::int32_t col, std::int32_t row,
                              std::int32_t colStep, std::int32_t rowStep) {
    std::int32_t count = 0;
    while (col >= 1 && col <= COLUMN_COUNT && row >= 1 && row <= ROW_COUNT &&
           Board[col][row] == colour && count < RUN_CAP) {
        col += colStep;
        row += rowStep;
        ++count;
    }
    return count == RUN_CAP ? FOUR_VALUE : count;
}
