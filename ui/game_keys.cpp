#include "ui/game_keys.h"

#include <array>

#include "engine/board.h"
#include "platform/base/virtual_keys.h"
#include "platform/resource/translation.h"

namespace {

constexpr WORD digitKey(std::int32_t col) {
    return static_cast<WORD>('0' + col);
}

constexpr WORD keypadKey(std::int32_t col) {
    return static_cast<WORD>(VK_NUMPAD0 + col);
}

// The keypad's Enter reaches the window as VK_RETURN, as Return does; it has
// its own row for its name.
//
// The letters and F1 are named as printed on the key, in every language.
//
// TRANSLATORS: the names of keys in the key help a screen reader says (F1);
// use the names printed on keyboards in your language.
constexpr std::array<TGameKey, 15> GAME_KEYS = {{
    {TrNoop("1 to 7"), digitKey(1), digitKey(COLUMN_COUNT), TKeyAction::PlayColumn},
    {TrNoop("keypad 1 to 7"), keypadKey(1), keypadKey(COLUMN_COUNT), TKeyAction::PlayColumn},
    {TrNoop("Left"), VK_LEFT, VK_LEFT, TKeyAction::CursorLeft},
    {TrNoop("Right"), VK_RIGHT, VK_RIGHT, TKeyAction::CursorRight},
    {TrNoop("Home"), VK_HOME, VK_HOME, TKeyAction::CursorFirst},
    {TrNoop("End"), VK_END, VK_END, TKeyAction::CursorLast},
    {TrNoop("Down"), VK_DOWN, VK_DOWN, TKeyAction::DropAtCursor},
    {TrNoop("Return"), VK_RETURN, VK_RETURN, TKeyAction::DropAtCursor},
    {TrNoop("Enter"), VK_RETURN, VK_RETURN, TKeyAction::DropAtCursor},
    {TrNoop("Space"), VK_SPACE, VK_SPACE, TKeyAction::DropAtCursor},
    {TrNoop("Up"), VK_UP, VK_UP, TKeyAction::SayColumn},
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
    for (const TGameKey& key : GAME_KEYS)
        if (Key >= key.First && Key <= key.Last)
            return TKeyPress{key.Action, key.Action == TKeyAction::PlayColumn
                                             ? static_cast<std::int32_t>(Key - key.First) + 1
                                             : 0};
    return std::nullopt;
}

std::string KeyActionWords(TKeyAction Action) {
    // TRANSLATORS: what a key does, in the key help a screen reader says
    // (F1), after the keys' names.
    switch (Action) {
    case TKeyAction::PlayColumn:
        return Tr("drop your disc in that column");
    case TKeyAction::CursorLeft:
        return Tr("move the column cursor left");
    case TKeyAction::CursorRight:
        return Tr("move the column cursor right");
    case TKeyAction::CursorFirst:
        return Tr("take the cursor to the first column");
    case TKeyAction::CursorLast:
        return Tr("take the cursor to the last column");
    case TKeyAction::DropAtCursor:
        return Tr("drop your disc in the cursor's column");
    case TKeyAction::SayColumn:
        return Tr("say what the cursor's column holds");
    case TKeyAction::ReadBoard:
        return Tr("read the board, row by row from the bottom");
    case TKeyAction::SayThreats:
        return Tr("say where one more disc makes four");
    case TKeyAction::RepeatTurn:
        return Tr("say the last turn again");
    case TKeyAction::SayKeys:
        return Tr("say these keys");
    }
    return "";
}
