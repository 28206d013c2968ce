#pragma once
// The computer's move: a plain negamax of fixed depth 4 on the shared board.
// Every node tries every non-full column in column order, with no pruning,
// no move ordering, no memory of positions and no test for a finished game
// inside the tree; only the positions four plies ahead are judged, by
// EvaluatePosition. The trial discs stand on the board while pending window
// events run, so a repaint in the middle of the search shows them.

#include <cstdint>

#include "engine/board.h"
#include "engine/event_operation.h"

// A node entered with Depth at this value or more is a leaf.
inline constexpr std::int32_t SEARCH_DEPTH = 4;
// A node's best value before its first trial, and its result when it tries
// nothing. Lower than any evaluation, so to the parent such a trial is worth
// more than any real line.
inline constexpr std::int32_t SEARCH_START_VALUE = -1000000;

// The search's state, held by its caller. The main window derives from it;
// all four are 0 (false) when the holder is made.
struct TSearchFields {
    // Inner nodes currently open; 0 between searches, so the node entered
    // with 0 is the root and only the root sees 1 in its loop.
    std::int32_t Depth = 0;
    // While true no node places a further trial disc. The search only reads
    // it, before every trial; the event operation may set it, though in this
    // program nothing does while a search runs, so every search runs whole.
    bool Idle = false;
    // The best root move found, written together and only when the root
    // finds a strictly better value: a search that records nothing leaves
    // the values of an earlier one.
    std::int32_t BestCol = 0;
    std::int32_t BestRow = 0;
};

// Returns the best value that colour, to move, can reach on the current board
// within the plies left before fields.Depth reaches SEARCH_DEPTH, seen from
// colour's side (leaves are valued from clYellow's side, which is the side to
// move at every leaf of a search started for clYellow at Depth 0).
//
// Among moves of equal value the lowest column wins. A node that tries
// nothing (every column full, or Idle set before its first trial) returns
// SEARCH_START_VALUE, so the root records a move only when some trial is
// worth more than that.
//
// events runs once after every trial placement, with the line's trial discs
// on the board. The search leaves the board as it found it by writing clWhite
// back into each trial cell, and Depth at its entry value; it relies on
// nothing but Idle being changed by events meanwhile. It allocates nothing.
std::int32_t SearchMove(TSearchFields& fields, TColor colour, TEventOperation events);
