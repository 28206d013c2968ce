#pragma once
// The value of a position, seen from the computer's side (clYellow):
// positive favours the computer, negative the person. There is no separate
// test for four in a row: the person's four makes the value exactly
// PERSON_FOUR_VALUE; the computer's makes it FOUR_VALUE + 3 or more less the
// person's score (at most 12 a disc, and a game has 21 of them), so above
// 99700 in any game; without a four the value stays within a few hundred of
// 0. Only reads the board.

#include <cstdint>

#include "engine/board.h"

// A run is counted up to this many discs; a longer one counts the same.
inline constexpr std::int32_t RUN_CAP = 4;
// What a run of RUN_CAP discs is worth instead of its length.
inline constexpr std::int32_t FOUR_VALUE = 100000;
// The value of every position in which the person has a four.
inline constexpr std::int32_t PERSON_FOUR_VALUE = -100000;

// The sum, over the cells of colour in scan order (columns left to right,
// each bottom to top), of the runs from that cell (up, right, up-right,
// down-right), each worth its length up to RUN_CAP - 1 or FOUR_VALUE at
// RUN_CAP. A colour with a four has only its cells up to and including the
// first one in scan order that starts a four counted.
std::int32_t ColourScore(TColor colour);

// ColourScore(clYellow) - ColourScore(clGreen), except that any four of the
// person's is worth PERSON_FOUR_VALUE outright, whatever the computer has.
std::int32_t EvaluatePosition();
