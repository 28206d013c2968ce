#pragma once
// Boards for the engine tests, given by their discs; every other cell is
// clWhite.

#include <cstdint>
#include <vector>

#include "engine/board.h"

struct TCell {
    std::int32_t Col;
    std::int32_t Row;
};

inline void SetUpBoard(const std::vector<TCell>& greens, const std::vector<TCell>& yellows) {
    ClearBoard();
    for (const TCell& cell : greens) {
        Board[cell.Col][cell.Row] = clGreen;
    }
    for (const TCell& cell : yellows) {
        Board[cell.Col][cell.Row] = clYellow;
    }
}

// Every cell but the given empty ones holds a disc; which colour does not
// matter to the tests that use it, so the colours just alternate.
inline void FillBoardExcept(const std::vector<TCell>& empty) {
    for (std::int32_t col = 1; col <= COLUMN_COUNT; ++col) {
        for (std::int32_t row = 1; row <= ROW_COUNT; ++row) {
            Board[col][row] = (col + row) % 2 == 0 ? clGreen : clYellow;
        }
    }
    for (const TCell& cell : empty) {
        Board[cell.Col][cell.Row] = clWhite;
    }
}

// A position of a game twenty discs in, no four for either side, every
// column open: heights 4, 2, 3, 4, 3, 2, 2.
inline const std::vector<TCell> MIDGAME_GREENS = {{1, 2}, {2, 2}, {3, 1}, {4, 1}, {4, 2},
                                                  {4, 4}, {5, 1}, {6, 2}, {7, 1}, {7, 2}};
inline const std::vector<TCell> MIDGAME_YELLOWS = {{1, 1}, {1, 3}, {1, 4}, {2, 1}, {3, 2},
                                                   {3, 3}, {4, 3}, {5, 2}, {5, 3}, {6, 1}};
