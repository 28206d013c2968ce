#pragma once
// The value of a position, seen from the computer's side (clYellow):
// positive favours the computer, negative the person. There is no separate
// test for four in a row: a four shows as a value of 100000 or more in
// magnitude. Only reads the board.

#include <cstdint>

#include "engine/board.h"

// A run is counted up to this many discs; a longer one counts the same.
inline constexpr std::int32_t RUN_CAP = 4;
// What a run of RUN_CAP discs is worth instead of its length.
inline constexpr std::int32_t FOUR_VALUE = 100000;
// ColourScore stops scanning once its sum is above this: only a four gets
// there, since a disc without one adds at most 12.
inline constexpr std::int32_t EARLY_STOP = 100000;
// The value of every position in which the person has a four.
inline constexpr std::int32_t PERSON_FOUR_VALUE = -100000;

// How many cells of colour follow one another from (col, row) in steps of
// (colStep, rowStep), the start cell included: 0 to 3, or FOUR_VALUE once
// RUN_CAP are counted. A start outside the board or on another colour gives
// 0; the edge is tested before any cell is read, so this never reads
// outside the board.
std::int32_t RunLength(TColor colour, std::int32_t col, std::int32_t row, std::int32_t colStep,
                       std::int32_t rowStep);

// The sum, over the cells of colour in scan order (columns left to right,
// each bottom to top), of the four RunLength values from that cell: up,
// right, up-right, down-right. Returns as soon as the sum is above
// EARLY_STOP, so the score of a colour with a four counts its discs only up
// to the first cell that starts one.
std::int32_t ColourScore(TColor colour);

// ColourScore(clYellow) - ColourScore(clGreen), except that any four of the
// person's is worth PERSON_FOUR_VALUE outright, whatever the computer has.
std::int32_t EvaluatePosition();
