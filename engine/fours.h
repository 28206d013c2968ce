#pragma once
// Where the fours are on the board, for words that name them: the cells of
// a four that stands, and the empty cells where one more disc would make
// one. The evaluation only values fours; these say where they are. Only
// read the board.

#include <array>
#include <cstdint>
#include <optional>
#include <vector>

#include "engine/board.h"

// One cell of the board, column 1..7 from the left, row 1..6 from the bottom.
struct TCellPos {
    std::int32_t Col;
    std::int32_t Row;
    friend bool operator==(const TCellPos&, const TCellPos&) = default;
};

// A four's cells in order along it: an across four from the left, the others
// from their lower end up (a diagonal falling to the right therefore starts
// at its right end).
using TFour = std::array<TCellPos, 4>;

// A four of colour, if the board holds one. Of several (a five, or two fours
// made by one disc), the first found wins: start cells column by column from
// the left, each from the bottom, and from each cell across, up, up-right,
// then down-right. A five across columns 1 to 5 is therefore columns 1 to 4.
std::optional<TFour> FindFour(TColor colour);

// Every empty cell where a disc of colour would complete a four (with three
// of its discs in a line through it), playable now or not, by column and
// then row.
std::vector<TCellPos> FindThreats(TColor colour);
