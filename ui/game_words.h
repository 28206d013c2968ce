#pragma once
// The game in words, for a person who follows it with a screen reader: what
// a cell holds, and the one line told after a turn. The words are made here
// and only here; the main window tells them (Upuzz).

#include <cstdint>
#include <string>

#include "engine/board.h"

// "column 4, row 1, green": a cell and what it holds (green, yellow or
// empty). Rows count from the bottom, as the game does.
std::string CellWords(std::int32_t Col, std::int32_t Row);

// "You played column 4, I played column 3."
std::string TurnWords(std::int32_t PersonCol, std::int32_t ComputerCol);

// The endings, in the banner's meaning: "You win.", "I win.", and the draw
// a press on a full column makes, "Column 4 is full. Draw."
std::string PersonWinsWords();
std::string ComputerWinsWords();
std::string DrawWords(std::int32_t FullCol);

// Told once the board has been cleared after an ending.
std::string NewGameWords();
