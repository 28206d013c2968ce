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

// A cell's place in the client area, in its pixels.
struct TCellRect {
    int Left = 0;
    int Top = 0;
    int Width = 0;
    int Height = 0;
};

struct TAccessibleGrid {
    std::string Name;
    // Row 0 is the top row, column 0 the left column.
    int Rows = 0;
    int Columns = 0;
    // Where a cell lies, and what it holds in words; asked for whenever a
    // reader asks.
    std::function<TCellRect(int Row, int Column)> CellRect;
    std::function<std::string(int Row, int Column)> CellText;
};

// Shows the window's client area to screen readers as Grid: its cells, each
// an object a reader can reach and read (flat review, or by the pointer).
// It is no table: a reader would read a whole row at a move between rows,
// and count rows its own way.
void SetAccessibleGrid(HWND Window, TAccessibleGrid Grid);

// The cell that has the keyboard's attention: it becomes the focused cell,
// keeping its own words as its name and saying Words as its description
// while it has the focus; a screen reader reads both out. Focusing the cell
// that has the focus again with the same words tells the reader nothing
// new. Quietly is for a move that a line told right after it (Announce)
// explains: the reader's focus still lands on the cell, but the cell says
// only its own words, which the line cuts short (a reader speaks every move
// of its focus, and each thing it speaks interrupts the one before).
void FocusAccessibleCell(HWND Window, int Row, int Column, std::string Words, bool Quietly = false);

// The same, with Line said with the move only: a reader that comes back to
// the cell later (the window focused again, a menu closed) hears the cell's
// own words, as after a quiet move. Returns whether a reader was told: the
// focus moved to another cell while one listens, and it hears the cell's
// words, then Line, as one.
bool FocusAccessibleCellSaying(HWND Window, int Row, int Column, std::string Line);

// What a screen reader reads with the window, after its name; nothing on
// the screen shows it.
void SetAccessibleDescription(HWND Window, const std::string& Text);

// Read with the window, after its name, the first time it has the focus
// only: once the window has lost the focus it has no description, and each
// time it gets the focus back the reader hears its name and then the
// focused cell.
void SetAccessibleGreeting(HWND Window, const std::string& Text);

// A window read as a dialog: a reader says its title and then its texts
// that label no control, as a dialog opens.
void SetAccessibleDialog(HWND Window);

// Tells screen readers one short line now, as a notification. Each line is
// an object of its own, so a reader that asks for it late (the thread may be
// asleep when it is told) still reads the line it was told.
void Announce(HWND Window, const std::string& Text);

// True while a screen reader listens to the program.
bool ScreenReaderListens();
