#pragma once
// The game's one position: a grid of 7 columns (1 = left) by 6 rows
// (1 = bottom) of cell colours, shared by the engine, the turn cycle and the
// renderer. There is no board object and no copy: the search places and
// removes its trial discs on this very grid, and a repaint during the search
// shows them.

#include <array>
#include <cstdint>

// A colour in the window system's 0x00BBGGRR layout. The cell colour is the
// disc's identity; there is no separate code for the sides.
using TColor = std::uint32_t;

inline constexpr TColor clWhite = 0xFFFFFF;  // empty cell
inline constexpr TColor clGreen = 0x008000;  // the person's disc
inline constexpr TColor clYellow = 0x00FFFF; // the computer's disc

inline constexpr std::int32_t COLUMN_COUNT = 7;
inline constexpr std::int32_t ROW_COUNT = 6;
// LandingRow's answer for a column that has no room left.
inline constexpr std::int32_t FULL_COLUMN = ROW_COUNT + 1;

// Indexed [column][row] from 1, as the game counts; index 0 is never used.
// Access through operator[] is unchecked: the engine stays inside by
// construction, and callers that may not go through CheckedCell.
using TBoard = std::array<std::array<TColor, ROW_COUNT + 1>, COLUMN_COUNT + 1>;

// Every cell is 0 (neither empty nor a disc) until the first ClearBoard.
extern TBoard Board;

// The cell at (col, row) after checking col against 1..7 and row against
// 1..6; throws ERangeError otherwise. For callers whose indices come from
// outside the engine.
TColor& CheckedCell(std::int32_t col, std::int32_t row);

// Sets all 42 cells to clWhite.
void ClearBoard();

// The row (1..6) in which a disc dropped into col (1..7) comes to rest, or
// FULL_COLUMN when row 6 is taken. Looks down from the top for the first
// occupied cell (any value but clWhite), so a column with a gap below its
// highest disc still lands above that disc, and a never-cleared column
// counts as full.
std::int32_t LandingRow(std::int32_t col);
