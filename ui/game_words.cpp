#include "ui/game_words.h"

#include <initializer_list>
#include <vector>

#include "ui/game_keys.h"

namespace {

// The pattern with %1 to %9 replaced by the values in order. Every line is
// made by this, from patterns that each stand whole in one literal.
std::string Fill(const std::string& pattern, std::initializer_list<std::string> values) {
    const std::vector<std::string> args(values);
    std::string line;
    for (std::size_t i = 0; i < pattern.size(); ++i) {
        const char next = i + 1 < pattern.size() ? pattern[i + 1] : '\0';
        const std::size_t index = static_cast<std::size_t>(next - '1');
        if (pattern[i] == '%' && next >= '1' && next <= '9' && index < args.size()) {
            line += args[index];
            ++i;
        } else {
            line += pattern[i];
        }
    }
    return line;
}

std::string number(std::int32_t n) {
    return std::to_string(n);
}

// "1", "1 and 5", "1, 2 and 5".
std::string listWords(const std::vector<std::string>& items) {
    if (items.empty())
        return {};
    std::string list = items.front();
    for (std::size_t i = 1; i + 1 < items.size(); ++i)
        list = Fill("%1, %2", {list, items[i]});
    return items.size() == 1 ? list : Fill("%1 and %2", {list, items.back()});
}

// A disc's colour in a list of a column's discs.
std::string discWords(TColor cell) {
    return cell == clGreen ? "green" : "yellow";
}

// The sentence for a four, by its shape; the turn's cells come first in
// every pattern, then the four's places from its first cell to its last.
std::string fourLine(const TFour& four, TCellPos person, TCellPos computer, bool personWins) {
    const TCellPos first = four.front(), last = four.back();
    if (first.Row == last.Row)
        return Fill(personWins ? "You played column %1, row %2: four in a row, row %5, columns %6 "
                                 "to %7. You win. After your win I played column %3, row %4."
                               : "You played column %1, row %2. I played column %3, row %4: four "
                                 "in a row, row %5, columns %6 to %7. I win.",
                    {number(person.Col), number(person.Row), number(computer.Col),
                     number(computer.Row), number(first.Row), number(first.Col), number(last.Col)});
    if (first.Col == last.Col)
        return Fill(personWins ? "You played column %1, row %2: four in a row, column %5, rows %6 "
                                 "to %7. You win. After your win I played column %3, row %4."
                               : "You played column %1, row %2. I played column %3, row %4: four "
                                 "in a row, column %5, rows %6 to %7. I win.",
                    {number(person.Col), number(person.Row), number(computer.Col),
                     number(computer.Row), number(first.Col), number(first.Row), number(last.Row)});
    return Fill(personWins ? "You played column %1, row %2: four in a row, column %5, row %6 to "
                             "column %7, row %8. You win. After your win I played column %3, row "
                             "%4."
                           : "You played column %1, row %2. I played column %3, row %4: four in "
                             "a row, column %5, row %6 to column %7, row %8. I win.",
                {number(person.Col), number(person.Row), number(computer.Col), number(computer.Row),
                 number(first.Col), number(first.Row), number(last.Col), number(last.Row)});
}

// One row's discs, the colour of its leftmost disc first; empty for an
// empty row.
std::string rowWords(std::int32_t row) {
    std::vector<std::string> green, yellow;
    TColor leftmost = clWhite;
    for (std::int32_t col = 1; col <= COLUMN_COUNT; ++col) {
        const TColor cell = Board[col][row];
        if (cell != clGreen && cell != clYellow)
            continue;
        if (leftmost == clWhite)
            leftmost = cell;
        (cell == clGreen ? green : yellow).push_back(number(col));
    }
    if (leftmost == clWhite)
        return {};
    if (yellow.empty())
        return Fill("Row %1: green %2.", {number(row), listWords(green)});
    if (green.empty())
        return Fill("Row %1: yellow %2.", {number(row), listWords(yellow)});
    return leftmost == clGreen ? Fill("Row %1: green %2, yellow %3.",
                                      {number(row), listWords(green), listWords(yellow)})
                               : Fill("Row %1: yellow %2, green %3.",
                                      {number(row), listWords(yellow), listWords(green)});
}

// Sentences, each whole, told one after another.
void appendSentence(std::string& line, const std::string& sentence) {
    if (sentence.empty())
        return;
    line += line.empty() ? sentence : " " + sentence;
}

} // namespace

std::string CellWords(std::int32_t Col, std::int32_t Row) {
    const TColor cell = Board[Col][Row];
    return Fill(cell == clGreen    ? "column %1, row %2, green"
                : cell == clYellow ? "column %1, row %2, yellow"
                                   : "column %1, row %2, empty",
                {number(Col), number(Row)});
}

std::string ColumnWords(std::int32_t Col) {
    const std::int32_t landing = LandingRow(Col);
    if (landing == FULL_COLUMN)
        return Fill("Column %1 is full.", {number(Col)});
    if (landing == 1)
        return Fill("Column %1: empty. Lands in row %2.", {number(Col), number(landing)});
    std::string discs = discWords(Board[Col][1]);
    for (std::int32_t row = 2; row < landing; ++row)
        discs = Fill("%1, %2", {discs, discWords(Board[Col][row])});
    return Fill("Column %1: %2. Lands in row %3.", {number(Col), discs, number(landing)});
}

std::string TurnWords(TCellPos Person, TCellPos Computer) {
    return Fill(
        "You played column %1, row %2. I played column %3, row %4.",
        {number(Person.Col), number(Person.Row), number(Computer.Col), number(Computer.Row)});
}

// The board holds the four whenever these are asked for (the evaluation
// found it); without one the line still says who won, naming no place.
std::string PersonWinsWords(TCellPos Person, TCellPos Computer) {
    if (const auto four = FindFour(clGreen))
        return fourLine(*four, Person, Computer, true);
    return Fill(
        "You played column %1, row %2: four in a row. You win. After your win I played "
        "column %3, row %4.",
        {number(Person.Col), number(Person.Row), number(Computer.Col), number(Computer.Row)});
}

std::string ComputerWinsWords(TCellPos Person, TCellPos Computer) {
    if (const auto four = FindFour(clYellow))
        return fourLine(*four, Person, Computer, false);
    return Fill(
        "You played column %1, row %2. I played column %3, row %4: four in a row. I win.",
        {number(Person.Col), number(Person.Row), number(Computer.Col), number(Computer.Row)});
}

std::string DrawWords(std::int32_t FullCol) {
    return Fill("Column %1 is full. Draw.", {number(FullCol)});
}

std::string NewGameWords() {
    return "New game.";
}

std::string BoardWords() {
    std::string line;
    for (std::int32_t row = 1; row <= ROW_COUNT; ++row)
        appendSentence(line, rowWords(row));
    return line.empty() ? "The board is empty." : line;
}

std::string ThreatWords() {
    std::string line;
    for (const TColor colour : {clGreen, clYellow})
        for (const TCellPos cell : FindThreats(colour)) {
            const bool now = LandingRow(cell.Col) == cell.Row;
            const bool person = colour == clGreen;
            appendSentence(
                line, now ? Fill(person ? "You can win in column %1." : "I can win in column %1.",
                                 {number(cell.Col)})
                          : Fill(person ? "You can win in column %1 when it reaches row %2."
                                        : "I can win in column %1 when it reaches row %2.",
                                 {number(cell.Col), number(cell.Row)}));
        }
    return line.empty() ? "No threats." : line;
}

std::string GreetingWords() {
    return "You play green. Keys 1 to 7 drop a disc; F1 says all keys.";
}

std::string NoTurnYetWords() {
    return "No turn yet.";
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
