/*
 * Holds the one shared grid and the routines that read or reset it: a range-checked cell
 * reference, a reset to empty, and the search for a column's landing row.
 */
#include "engine/board.h"

#include "engine/range_error.h"

TBoard Board{};

TColor& CheckedCell(std::int32_t col, std::int32_t row) {
    if (col < 1 || col > COLUMN_COUNT || row < 1 || row > ROW_COUNT) {
        throw ERangeError();
    }
    return Board[col][row];
}

void ClearBoard() {
    for (std::int32_t col = 1; col <= COLUMN_COUNT; ++col) {
        for (std::int32_t row = 1; row <= ROW_COUNT; ++row) {
            Board[col][row] = clWhite;
        }
    }
}

std::int32_t LandingRow(std::int32_t col) {
    std::int32_t row = ROW_COUNT;
    // Stops at the highest non-white cell, e.g. discs in rows 1 and 2 stop here at 2 and give 3; a
    // taken row 6 gives 7.
    while (row > 0 && Board[col][row] == clWhite) {
        --row;
    }
    return row + 1;
}
