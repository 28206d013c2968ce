#pragma once
// What a screen reader is told of a window beyond its controls: its client
// area read as a grid of cells in words, the cell that has the keyboard's
// attention, and short lines told as things happen. All of it goes through
// the toolkit's accessibility: nothing here draws, so a window looks the
// same whether anyone listens or not.
//
// The window's frame (its title bar's icon and buttons) is readable by
// itself: see platform/COMPATIBILITY.md.

#include <functional>
#include <string>

#include "platform/base/win_types.h"

struct TAccessibleGrid {
    std::string Name;
    // Row 0 is the top row, column 0 the left column.
    int Rows = 0;
    int Columns = 0;
    // Cells lie side by side from the client area's top-left corner.
    int CellWidth = 0;
    int CellHeight = 0;
    // What a cell holds, in words; asked for whenever a reader asks.
    std::function<std::string(int Row, int Column)> CellText;
};

// Shows the window's client area to screen readers as Grid, a table.
void SetAccessibleGrid(HWND Window, TAccessibleGrid Grid);

// The cell the keyboard's cursor is on: it becomes the focused and selected
// cell, and a screen reader reads it out.
void FocusAccessibleCell(HWND Window, int Row, int Column);

// Tells screen readers one short line now, as a notification. Each line is
// an object of its own, so a reader that asks for it late (the thread may be
// asleep when it is told) still reads the line it was told.
void Announce(HWND Window, const std::string& Text);
