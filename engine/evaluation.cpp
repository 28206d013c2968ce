#include "engine/evaluation.h"

#include <array>

// The score runs at every leaf of every search, so it counts all runs of a
// colour at once on a bit mask of its cells instead of walking them one run
// at a time (the tests hold it against that walk, cell for cell).
namespace {

using TMask = std::uint64_t;

// Cell (col, row) is bit (col - 1) * BITS_PER_COLUMN + row - 1. The bit above
// row 6 of every column stays clear, so a step off the top or the bottom of a
// column lands on a clear bit instead of in the next column, just as a run
// stops at the board's edge; a step right of column 7 leaves the mask.
constexpr std::int32_t BITS_PER_COLUMN = ROW_COUNT + 1;
static_assert(COLUMN_COUNT * BITS_PER_COLUMN <= 64);

// The directions' bit distances, in the order of the runs: up, right,
// up-right, down-right.
constexpr std::array<std::int32_t, 4> DIRECTION_SHIFTS = {1, BITS_PER_COLUMN, BITS_PER_COLUMN + 1,
                                                          BITS_PER_COLUMN - 1};

// Runs are counted as the cells that start a run of 1, 2, 3 and 4.
static_assert(RUN_CAP == 4);

// Without a hardware instruction in the baseline instruction set,
// std::popcount is a library call; this is the same count, inlined.
constexpr std::int32_t bitCount(TMask bits) {
    bits -= (bits >> 1) & 0x5555555555555555u;
    bits = (bits & 0x3333333333333333u) + ((bits >> 2) & 0x3333333333333333u);
    bits = (bits + (bits >> 4)) & 0x0F0F0F0F0F0F0F0Fu;
    return static_cast<std::int32_t>((bits * 0x0101010101010101u) >> 56);
}

// The loops below run at every leaf; they are unrolled so that every shift
// is a constant, which -O2 does not do by itself.
TMask cellsOf(TColor colour) {
    TMask cells = 0;
#pragma GCC unroll 7
    for (std::int32_t col = 1; col <= COLUMN_COUNT; ++col) {
#pragma GCC unroll 6
        for (std::int32_t row = 1; row <= ROW_COUNT; ++row) {
            cells |= TMask{Board[col][row] == colour} << ((col - 1) * BITS_PER_COLUMN + row - 1);
        }
    }
    return cells;
}

std::int32_t scoreOf(TMask cells) {
    std::array<TMask, 4> twos{};
    std::array<TMask, 4> threes{};
    std::array<TMask, 4> fours{};
    TMask anyFour = 0;
#pragma GCC unroll 4
    for (std::size_t d = 0; d < DIRECTION_SHIFTS.size(); ++d) {
        const std::int32_t shift = DIRECTION_SHIFTS[d];
        twos[d] = cells & (cells >> shift);
        threes[d] = twos[d] & (cells >> 2 * shift);
        fours[d] = threes[d] & (cells >> 3 * shift);
        anyFour |= fours[d];
    }
    // Bits ascend in scan order (columns left to right, each bottom to top),
    // so the cells counted are the bits up to and including the lowest
    // start of a four.
    const TMask scanned = anyFour != 0 ? anyFour ^ (anyFour - 1) : ~TMask{0};

    // A run of k below the cap counts 1 in each of its first k start masks;
    // a four counts FOUR_VALUE in place of the 1 + 1 + 1 of the masks below.
    std::int32_t sum =
        static_cast<std::int32_t>(DIRECTION_SHIFTS.size()) * bitCount(cells & scanned);
#pragma GCC unroll 4
    for (std::size_t d = 0; d < DIRECTION_SHIFTS.size(); ++d) {
        sum += bitCount(twos[d] & scanned) + bitCount(threes[d] & scanned) +
               (FOUR_VALUE - (RUN_CAP - 1)) * bitCount(fours[d] & scanned);
    }
    return sum;
}

} // namespace

std::int32_t ColourScore(TColor colour) {
    return scoreOf(cellsOf(colour));
}

std::int32_t EvaluatePosition() {
    const std::int32_t person = ColourScore(clGreen);
    if (person >= FOUR_VALUE) {
        return PERSON_FOUR_VALUE;
    }
    return ColourScore(clYellow) - person;
}
