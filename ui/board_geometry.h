#pragma once
// Where the board lies: the one account of its geometry, which drawing,
// presses, the column cursor and screen readers all go by. The cells are
// the picture's width and height divided into columns and bands; the
// picture (Image1's bitmap) has one band more than the board has rows, on
// top, never painted and never shown: the block copy puts it above the
// client area.

#include <algorithm>
#include <cstdint>

#include "engine/board.h"
#include "platform/window/accessibility.h"

struct TBoardPoint {
    int X = 0;
    int Y = 0;
};

struct TBoardGeometry {
    std::int32_t CellW = 0;
    std::int32_t CellH = 0;

    // The block copied from the picture into the window: a fixed size,
    // taller than the picture, the window cutting off what falls below its
    // client area. It goes one band up, so the hidden band lies above the
    // client area.
    static constexpr int COPY_WIDTH = 750;
    static constexpr int COPY_HEIGHT = 600;
    // The banner: a black copy, then the yellow text over it, a few pixels
    // right and down. Fixed, whatever the cells.
    static constexpr TBoardPoint BANNER_SHADOW_AT = {110, 180};
    static constexpr TBoardPoint BANNER_AT = {116, 186};

    static TBoardGeometry OfPicture(int Width, int Height) {
        return {Width / COLUMN_COUNT, Height / (ROW_COUNT + 1)};
    }

    // Where the block copy puts the picture's top-left corner in the client
    // area.
    TBoardPoint CopyAt() const { return {0, -CellH}; }

    // A cell (Row 1 at the bottom) in the client area.
    TCellRect InClient(std::int32_t Col, std::int32_t Row) const {
        return {(Col - 1) * CellW, (ROW_COUNT - Row) * CellH, CellW, CellH};
    }
    // The same cell in the picture: one band lower.
    TCellRect InPicture(std::int32_t Col, std::int32_t Row) const {
        TCellRect cell = InClient(Col, Row);
        cell.Top -= CopyAt().Y;
        return cell;
    }

    // The column under client-area x (0 <= X < the client area's width).
    // The client area's last pixel column lies past the seventh cell's
    // width; it still belongs to column 7.
    std::int32_t ColumnAt(int X) const { return std::min(X / CellW + 1, COLUMN_COUNT); }
};
