#include "engine/search.h"

#include <array>

#include "engine/evaluation.h"

std::int32_t SearchMove(TSearchFields& fields, TColor colour, TEventOperation events) {
    // Step 1. Four plies deep: judge the position as it stands.
    if (fields.Depth >= SEARCH_DEPTH) {
        return EvaluatePosition();
    }

    // Step 2. Open an inner node.
    ++fields.Depth;

    // Step 3. The landing rows serve the whole node: every trial below is
    // undone before the next column is tried.
    std::array<std::int32_t, COLUMN_COUNT + 1> landing{};
    for (std::int32_t col = 1; col <= COLUMN_COUNT; ++col) {
        landing[col] = LandingRow(col);
    }

    // Step 4.
    std::int32_t best = SEARCH_START_VALUE;
    const TColor other = colour == clGreen ? clYellow : clGreen;

    // Step 5. Try every open column, left to right.
    for (std::int32_t col = 1; col <= COLUMN_COUNT; ++col) {
        const std::int32_t row = landing[col];
        if (row == FULL_COLUMN || fields.Idle) {
            continue;
        }
        Board[col][row] = colour;
        events();
        const std::int32_t value = -SearchMove(fields, other, events);
        // Strictly greater, so the lowest column keeps a tie.
        if (value > best) {
            best = value;
            if (fields.Depth == 1) {
                fields.BestCol = col;
                fields.BestRow = row;
            }
        }
        // Empty again, not what the cell held before: only an empty cell can
        // have been a landing cell.
        Board[col][row] = clWhite;
    }

    // Step 6. Close the node.
    --fields.Depth;

    // Step 7.
    return best;
}
