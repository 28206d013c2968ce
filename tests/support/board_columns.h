#pragma once
// Boards for tests, written the way the discs stand: seven columns, each
// from the bottom up, 'G' the person's disc, 'Y' the computer's, '.' an
// empty cell under a disc (only positions no game reaches need it). Cells
// past a column's end are empty; columns left out at the right are empty.
// Standard library and the engine only, so the engine tests can use it.

#include <array>
#include <cstdint>
#include <cstring>

#include "engine/board.h"

using TColumns = std::array<const char*, COLUMN_COUNT>;

inline TBoard BoardOf(const TColumns& columns) {
    TBoard board{};
    for (int col = 1; col <= COLUMN_COUNT; ++col) {
        const char* column = columns[col - 1] != nullptr ? columns[col - 1] : "";
        const int height = static_cast<int>(std::strlen(column));
        for (int row = 1; row <= ROW_COUNT; ++row) {
            const char cell = row <= height ? column[row - 1] : '.';
            board[col][row] = cell == 'G' ? clGreen : cell == 'Y' ? clYellow : clWhite;
        }
    }
    return board;
}

inline void SetUpBoard(const TColumns& columns) {
    Board = BoardOf(columns);
}

// A position of a game twenty discs in, no four for either side, every
// column open: heights 4, 2, 3, 4, 3, 2, 2.
inline constexpr TColumns MIDGAME = {"YGYY", "YG", "GYY", "GGYG", "GYY", "YG", "GG"};

// A cell's coordinates, for tests that walk cells on and off the board.
struct TCell {
    std::int32_t Col;
    std::int32_t Row;
};
