/*
 * Keeps the game's keys in one table and answers from it: KeyPressOf turns a virtual key into an
 * action, GameKeys hands the table to the key help, and KeyActionWords gives the words each action
 * is told by.
 */
#include "ui/game_keys.h"

#include <array>

#include "engine/board.h"
#include "platform/base/virtual_keys.h"

namespace {

// Top-row digit keys have virtual-key codes equal to their characters, so column 1 is '1'.
constexpr WORD digitKey(std::int32_t col) {
    return static_cast<WORD>('0' + col);
}

// Keypad digits are consecutive codes from VK_NUMPAD0.
constexpr WORD keypadKey(std::int32_t col) {
    return static_cast<WORD>(VK_NUMPAD0 + col);
}

// The keypad's Enter reaches the window as VK_RETURN, as Return does; it has
// its own row for its name.
constexpr std::array<TGameKey, 15> GAME_KEYS = {{
    {"1 to 7", digitKey(1), digitKey(COLUMN_COUNT), TKeyAction::PlayColumn},
    {"keypad 1 to 7", keypadKey(1), keypadKey(COLUMN_COUNT), TKeyAction::PlayColumn},
    {"Left", VK_LEFT, VK_LEFT, TKeyAction::CursorLeft},
    {"Right", VK_RIGHT, VK_RIGHT, TKeyAction::CursorRight},
    {"Home", VK_HOME, VK_HOME, TKeyAction::CursorFirst},
    {"End", VK_END, VK_END, TKeyAction::CursorLast},
    {"Down", VK_DOWN, VK_DOWN, TKeyAction::DropAtCursor},
    {"Return", VK_RETURN, VK_RETURN, TKeyAction::DropAtCursor},
    {"Enter", VK_RETURN, VK_RETURN, TKeyAction::DropAtCursor},
    {"Space", VK_SPACE, VK_SPACE, TKeyAction::DropAtCursor},
    {"Up", VK_UP, VK_UP, TKeyAction::SayColumn},
    {"B", 'B', 'B', TKeyAction::ReadBoard},
    {"T", 'T', 'T', TKeyAction::SayThreats},
    {"R", 'R', 'R', TKeyAction::RepeatTurn},
    {"F1", VK_F1, VK_F1, TKeyAction::SayKeys},
}};

} // namespace

std::span<const TGameKey> GameKeys() {
    return GAME_KEYS;
}

std::optional<TKeyPress> KeyPressOf(WORD Key) {
    // Rows are tried in order and the first whose range holds the key wins, so VK_RETURN always
    // meets "Return" before "Enter"; both drop at the cursor. A run's column is the key's offset
    // in it plus one: VK_NUMPAD0 + 3 lies 2 past keypadKey(1), giving column 3.
    for (const TGameKey& key : GAME_KEYS)
        if (Key >= key.First && Key <= key.Last)
            return TKeyPress{key.Action, key.Action == TKeyAction::PlayColumn
                                             ? static_cast<std::int32_t>(Key - key.First) + 1
                                             : 0};
    return std::nullopt;
}

const char* KeyActionWords(TKeyAction Action) {
    switch (Action) {
    case TKeyAction::PlayColumn:
        return "drop your disc in that column";
    case TKeyAction::CursorLeft:
        return "move the column cursor left";
    case TKeyAction::CursorRight:
        return "move the column cursor right";
    case TKeyAction::CursorFirst:
        return "take the cursor to the first column";
    case TKeyAction::CursorLast:
        return "take the cursor to the last column";
    case TKeyAction::DropAtCursor:
        return "drop your disc in the cursor's column";
    case TKeyAction::SayColumn:
        return "say what the cursor's column holds";
    case TKeyAction::ReadBoard:
        return "read the board, row by row from the bottom";
    case TKeyAction::SayThreats:
        return "say where one more disc makes four";
    case TKeyAction::RepeatTurn:
        return "say the last turn again";
    case TKeyAction::SayKeys:
        return "say these keys";
    }
    // Reached only by a value outside the enumerators, each of which returns above.
    return "";
}
