/*
 * Scans every cell, column by column and each from the bottom, to find a standing four of one
 * colour or the empty cells that one more disc would turn into a four. Both searches rest on
 * runAfter, which counts matching discs stepping away from a cell, with holds treating any cell
 * off the board as not matching. Neither search changes the board.
 */
#include "engine/fours.h"

namespace {

struct TStep {
    std::int32_t Col;
    std::int32_t Row;
};

// In FindFour's order of preference: across, up, up-right, down-right.
constexpr std::array<TStep, 4> DIRECTIONS = {{{1, 0}, {0, 1}, {1, 1}, {1, -1}}};

bool holds(TColor colour, std::int32_t col, std::int32_t row) {
    return col >= 1 && col <= COLUMN_COUNT && row >= 1 && row <= ROW_COUNT &&
           Board[col][row] == colour;
}

// How many discs of colour follow (col, row) in steps of step, the cell
// itself not counted.
std::int32_t runAfter(TColor colour, std::int32_t col, std::int32_t row, TStep step) {
    std::int32_t count = 0;
    // Off-board cells fail holds, so the count stops at the edge: from column 5 stepping right, at
    // most columns 6 and 7 count, giving 2.
    while (holds(colour, col + (count + 1) * step.Col, row + (count + 1) * step.Row))
        ++count;
    return count;
}

} // namespace

std::optional<TFour> FindFour(TColor colour) {
    for (std::int32_t col = 1; col <= COLUMN_COUNT; ++col)
        for (std::int32_t row = 1; row <= ROW_COUNT; ++row) {
            if (!holds(colour, col, row))
                continue;
            for (const TStep step : DIRECTIONS) {
                // Needs three matching discs beyond the start cell, which is itself of colour.
                if (runAfter(colour, col, row, step) < 3)
                    continue;
                TFour four;
                for (std::int32_t i = 0; i < 4; ++i)
                    four[i] = {col + i * step.Col, row + i * step.Row};
                // Falling to the right: its lower end is the last cell.
                if (step.Row < 0)
                    four = {four[3], four[2], four[1], four[0]};
                return four;
            }
        }
    return std::nullopt;
}

std::vector<TCellPos> FindThreats(TColor colour) {
    std::vector<TCellPos> threats;
    for (std::int32_t col = 1; col <= COLUMN_COUNT; ++col)
        for (std::int32_t row = 1; row <= ROW_COUNT; ++row) {
            if (Board[col][row] != clWhite)
                continue;
            for (const TStep step : DIRECTIONS) {
                const TStep back = {-step.Col, -step.Row};
                // Joins the discs on both sides of the empty cell along one line: two to its left
                // and one to its right sum to 3, so a disc here makes four; the break lists each
                // cell once.
                if (runAfter(colour, col, row, step) + runAfter(colour, col, row, back) >= 3) {
                    threats.push_back({col, row});
                    break;
                }
            }
        }
    return threats;
}
