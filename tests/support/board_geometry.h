#pragma once
// The board's geometry as the design states it, for tests to check the
// program against: 107 x 78 pixel cells, from the 750 x 550 picture divided
// into 7 columns and 7 bands, the top band hidden above the 750 x 468
// client area. Fixed numbers, never asked of the program.

#include <algorithm>

inline constexpr int CELL_W = 107;
inline constexpr int CELL_H = 78;
inline constexpr int CLIENT_WIDTH = 750;
inline constexpr int CLIENT_HEIGHT = 468;
inline constexpr int PICTURE_WIDTH = 750;
inline constexpr int PICTURE_HEIGHT = 550;
// Where the banner's black copy starts; the yellow text is 6 pixels right
// and down of it.
inline constexpr int BANNER_LEFT = 110;
inline constexpr int BANNER_TOP = 180;

// A cell's left and top edge in the client area (row 1 at the bottom).
inline constexpr int CellLeft(int col) {
    return (col - 1) * CELL_W;
}
inline constexpr int CellTop(int row) {
    return (6 - row) * CELL_H;
}

// The client-area x of the middle of a column, and the y of a board row's
// middle.
inline constexpr int ColumnX(int col) {
    return CellLeft(col) + CELL_W / 2;
}
inline constexpr int RowY(int row) {
    return CellTop(row) + CELL_H / 2;
}

// The column a press at client-area x plays: the last pixel column, past
// the seventh cell, is column 7's.
inline constexpr int ColumnAtX(int x) {
    return std::min(x / CELL_W + 1, 7);
}
