#pragma once
// The game's keys, in one table: what each key is called, which virtual
// key it is, and what it does. The main window turns a key into its action
// here and runs it; the words that tell a person the keys are made from the
// same table, and the README's list is checked against it.
//
// A new key is one more row, and a new kind of key one more TKeyAction
// with its words (KeyActionWords) and its case in the main window.

#include <cstdint>
#include <optional>
#include <span>
#include <string>

#include "platform/base/win_types.h"

enum class TKeyAction {
    PlayColumn,   // play column Col and take the cursor there
    CursorLeft,   // the cursor one column left, stopping at the edge
    CursorRight,  // the cursor one column right, stopping at the edge
    CursorFirst,  // the cursor to column 1
    CursorLast,   // the cursor to the last column
    DropAtCursor, // play the cursor's column
    SayColumn,    // say what the cursor's column holds
    ReadBoard,    // read the whole board, row by row
    SayThreats,   // say every cell where one more disc makes four
    RepeatTurn,   // say the last turn's line again
    SayKeys,      // say all the keys
};

struct TGameKey {
    // As the words and the README name it: one key, or a run ("1 to 7").
    const char* Name;
    // The virtual keys, First to Last; a run plays columns 1, 2, ... in
    // order.
    WORD First;
    WORD Last;
    TKeyAction Action;
};

// Every key of the game, in the order the words name them.
std::span<const TGameKey> GameKeys();

// A key's action, and for PlayColumn the column: the first row that holds
// the key.
struct TKeyPress {
    TKeyAction Action;
    std::int32_t Col = 0;
};
std::optional<TKeyPress> KeyPressOf(WORD Key);

// What an action does, in words after the keys' names: "drop your disc in
// that column".
const char* KeyActionWords(TKeyAction Action);
