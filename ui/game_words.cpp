#include "ui/game_words.h"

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

std::string GreetingWords() {
    return "You play green. Keys 1 to 7 drop a disc; F1 says all keys.";
}

std::string KeysWords() {
    return "Keys: 1 to 7 drop your disc in that column. Left and Right move the column "
           "cursor, Home and End take it to the first and last column, and Down, Return or "
           "Space drop your disc in its column. Shift+F10 or the Menu key opens the system menu.";
}
