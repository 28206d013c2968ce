#include "ui/game_words.h"

#include "ui/game_keys.h"

namespace {

std::string column(std::int32_t col) {
    return "column " + std::to_string(col);
}

std::string Column(std::int32_t col) {
    return "Column " + std::to_string(col);
}

const char* colourWords(TColor cell) {
    return cell == clGreen ? "green" : cell == clYellow ? "yellow" : "empty";
}

} // namespace

std::string CellWords(std::int32_t Col, std::int32_t Row) {
    return column(Col) + ", row " + std::to_string(Row) + ", " + colourWords(Board[Col][Row]);
}

std::string ColumnWords(std::int32_t Col) {
    const std::int32_t landing = LandingRow(Col);
    if (landing == FULL_COLUMN)
        return Column(Col) + " is full.";
    std::string discs;
    for (std::int32_t row = 1; row < landing; ++row)
        discs += (row > 1 ? ", " : "") + std::string(colourWords(Board[Col][row]));
    return Column(Col) + ": " + (discs.empty() ? "empty" : discs) + ". Lands in row " +
           std::to_string(landing) + ".";
}

std::string TurnWords(std::int32_t PersonCol, std::int32_t ComputerCol) {
    return "You played " + column(PersonCol) + ", I played " + column(ComputerCol) + ".";
}

std::string PersonWinsWords(std::int32_t PersonCol, std::int32_t ComputerCol) {
    return "You played " + column(PersonCol) + ": four in a row. You win. I played " +
           column(ComputerCol) + ".";
}

std::string ComputerWinsWords(std::int32_t PersonCol, std::int32_t ComputerCol) {
    return "You played " + column(PersonCol) + ", I played " + column(ComputerCol) +
           ": four in a row. I win.";
}

std::string DrawWords(std::int32_t FullCol) {
    return Column(FullCol) + " is full. Draw.";
}

std::string NewGameWords() {
    return "New game.";
}

// The keys' names, those of one action together: "Down, Return or Space:
// drop your disc in the cursor's column."
std::string KeysWords() {
    std::string words = "Keys:";
    const std::span<const TGameKey> keys = GameKeys();
    for (std::size_t i = 0; i < keys.size();) {
        std::size_t end = i + 1;
        while (end < keys.size() && keys[end].Action == keys[i].Action)
            ++end;
        words += ' ';
        for (std::size_t k = i; k < end; ++k)
            words.append(k == i ? "" : k + 1 == end ? " or " : ", ").append(keys[k].Name);
        words.append(": ").append(KeyActionWords(keys[i].Action)).append(".");
        i = end;
    }
    // The frame's own keys, which every window of the program has.
    return words + " Shift+F10 or the Menu key: open the system menu.";
}
