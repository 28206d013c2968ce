#pragma once
// The game in words, for a person who follows it with a screen reader: what
// a cell and a column hold, the one line told after a turn, and the keys.
// The words are made here and only here; the main window tells them (Upuzz).
// Rows count from the bottom everywhere, as discs stack.

#include <cstdint>
#include <string>

#include "engine/board.h"

// "column 4, row 1, green": a cell and what it holds (green, yellow or
// empty).
std::string CellWords(std::int32_t Col, std::int32_t Row);

// What the keyboard's cursor on a column says: its discs from the bottom and
// where the next one lands, "Column 4: green, yellow. Lands in row 3.", or
// "Column 4 is full." (a disc dropped there ends the game as a draw).
std::string ColumnWords(std::int32_t Col);

// The line after a turn: "You played column 4, I played column 3." At a
// four the win comes first, where it was made: "You played column 4: four
// in a row. You win. I played column 5." or "You played column 4, I played
// column 3: four in a row. I win."
std::string TurnWords(std::int32_t PersonCol, std::int32_t ComputerCol);
std::string PersonWinsWords(std::int32_t PersonCol, std::int32_t ComputerCol);
std::string ComputerWinsWords(std::int32_t PersonCol, std::int32_t ComputerCol);

// The draw a drop on a full column makes: "Column 4 is full. Draw."
std::string DrawWords(std::int32_t FullCol);

// Told once the board has been cleared after an ending.
std::string NewGameWords();

// How to play without a mouse, told when asked for.
std::string KeysWords();

// Read with the main window the first time it has the focus.
std::string GreetingWords();
