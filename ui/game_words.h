#pragma once
// The game in words, for a person who follows it with a screen reader: what
// a cell and a column hold, the line told after a turn, the whole board,
// the threats, and the keys. The words are made here and only here; the
// main window tells them (Upuzz). Rows count from the bottom everywhere, as
// discs stack. Every line comes from whole-sentence patterns with numbered
// places (%1, %2, ...), so a language can order its words its own way.

#include <cstdint>
#include <string>

#include "engine/board.h"
#include "engine/fours.h"

// "column 4, row 1, green": a cell and what it holds (green, yellow or
// empty).
std::string CellWords(std::int32_t Col, std::int32_t Row);

// What the keyboard's cursor on a column says: its discs from the bottom and
// where the next one lands, "Column 4: green, yellow. Lands in row 3.", or
// "Column 4 is full." (a disc dropped there ends the game as a draw).
std::string ColumnWords(std::int32_t Col);

// The line after a turn, both discs where they landed: "You played column
// 4, row 2. I played column 5, row 1."
std::string TurnWords(TCellPos Person, TCellPos Computer);

// The endings by a four, read from the board, which holds the four: whose
// it is and where it stands, "row 1, columns 3 to 6", "column 2, rows 1 to
// 4", or "column 1, row 1 to column 4, row 4" (a diagonal from its lower
// end). The computer's reply to the person's winning disc still lands, and
// is told as coming after the win:
// "You played column 3, row 1: four in a row, row 1, columns 3 to 6. You
// win. After your win I played column 2, row 1."
// "You played column 4, row 2. I played column 3, row 1: four in a row, row
// 1, columns 1 to 4. I win."
std::string PersonWinsWords(TCellPos Person, TCellPos Computer);
std::string ComputerWinsWords(TCellPos Person, TCellPos Computer);

// The draw a drop on a full column makes: "Column 4 is full. Draw."
std::string DrawWords(std::int32_t FullCol);

// Told once the board has been cleared after an ending.
std::string NewGameWords();

// The whole board, short enough to hear in one go: row by row from the
// bottom, only the occupied cells by column, empty rows left out; in a row
// the colour of its leftmost disc comes first. "Row 1: yellow 1, 5,
// green 3, 4. Row 2: yellow 4." or "The board is empty."
std::string BoardWords();

// Every empty cell where one more disc makes four, the person's first, then
// the computer's, each by column then row; said as playable now (the
// column's landing cell) or once the column reaches its row: "You can win
// in column 3. I can win in column 5 when it reaches row 2." or "No
// threats." A description of the board, never advice.
std::string ThreatWords();

// What there is to repeat before the first turn.
std::string NoTurnYetWords();

// How to play without a mouse, read with the main window: the keys of
// GameKeys (ui/game_keys.h) with what each does, then the frame's menu keys.
std::string KeysWords();

// Read with the main window the first time it has the focus.
std::string GreetingWords();
