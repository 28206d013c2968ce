#include "ui/game_words.h"

namespace {

std::string column(std::int32_t col) {
    return "column " + std::to_string(col);
}

} // namespace

std::string CellWords(std::int32_t Col, std::int32_t Row) {
    const TColor cell = Board[Col][Row];
    const char* holds = cell == clGreen ? "green" : cell == clYellow ? "yellow" : "empty";
    return column(Col) + ", row " + std::to_string(Row) + ", " + holds;
}

std::string TurnWords(std::int32_t PersonCol, std::int32_t ComputerCol) {
    return "You played " + column(PersonCol) + ", I played " + column(ComputerCol) + ".";
}

std::string PersonWinsWords() {
    return "You win.";
}

std::string ComputerWinsWords() {
    return "I win.";
}

std::string DrawWords(std::int32_t FullCol) {
    return "Column " + std::to_string(FullCol) + " is full. Draw.";
}

std::string NewGameWords() {
    return "New game.";
}
