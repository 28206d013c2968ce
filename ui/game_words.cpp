#include "ui/game_words.h"

#include <vector>

#include "platform/resource/translation.h"
#include "ui/game_keys.h"

namespace {

std::string number(std::int32_t n) {
    return std::to_string(n);
}

// "1", "1, 5", "1, 2, 5": no "and" before the last, which a board of twenty
// discs would say a dozen times.
std::string listWords(const std::vector<std::string>& items) {
    if (items.empty())
        return {};
    std::string list = items.front();
    for (std::size_t i = 1; i < items.size(); ++i)
        // TRANSLATORS: a list of column numbers or colours said by a screen
        // reader, one more item: %1 the list so far, %2 the next item.
        list = Format(Tr("%1, %2"), list, items[i]);
    return list;
}

// A disc's colour in a list of a column's discs.
std::string discWords(TColor cell) {
    // TRANSLATORS: a disc's colour in a column's list, said by a screen
    // reader ("Column 4: green, yellow. Lands in row 3."); the person's
    // discs are green, the computer's yellow.
    return cell == clGreen ? Tr("green") : Tr("yellow");
}

// The sentence for a four, by its shape; the turn's cells come first in
// every pattern, then the four's places from its first cell to its last.
//
// TRANSLATORS (all six): said by a screen reader at the end of a game; %1,
// %2 the column and row of the person's disc, %3, %4 those of the
// computer's reply ("I" is the computer), then where the four stands. Rows
// count from the bottom. Keep it short: it is heard at every win.
std::string fourLine(const TFour& four, TCellPos person, TCellPos computer, bool personWins) {
    const TCellPos first = four.front(), last = four.back();
    if (first.Row == last.Row)
        // TRANSLATORS: a four across: %5 its row, %6 to %7 its columns.
        return Format(personWins ? Tr("You played column %1, row %2: four in a row, row %5, "
                                      "columns %6 to %7. You win. After your win I played column "
                                      "%3, row %4.")
                                 // TRANSLATORS: a four across: %5 its row, %6 to %7 its columns.
                                 : Tr("You played column %1, row %2. I played column %3, row %4: "
                                      "four in a row, row %5, columns %6 to %7. I win."),
                      person.Col, person.Row, computer.Col, computer.Row, first.Row, first.Col,
                      last.Col);
    if (first.Col == last.Col)
        // TRANSLATORS: a four upwards: %5 its column, %6 to %7 its rows.
        return Format(personWins ? Tr("You played column %1, row %2: four in a row, column %5, "
                                      "rows %6 to %7. You win. After your win I played column %3, "
                                      "row %4.")
                                 // TRANSLATORS: a four upwards: %5 its column, %6 to %7 its rows.
                                 : Tr("You played column %1, row %2. I played column %3, row %4: "
                                      "four in a row, column %5, rows %6 to %7. I win."),
                      person.Col, person.Row, computer.Col, computer.Row, first.Col, first.Row,
                      last.Row);
    // TRANSLATORS: a diagonal four, from its lower end (column %5, row %6)
    // to its upper end (column %7, row %8).
    return Format(personWins ? Tr("You played column %1, row %2: four in a row, column %5, row %6 "
                                  "to column %7, row %8. You win. After your win I played column "
                                  "%3, row %4.")
                             // TRANSLATORS: a diagonal four, from its lower end (column %5, row
                             // %6) to its upper end (column %7, row %8).
                             : Tr("You played column %1, row %2. I played column %3, row %4: four "
                                  "in a row, column %5, row %6 to column %7, row %8. I win."),
                  person.Col, person.Row, computer.Col, computer.Row, first.Col, first.Row,
                  last.Col, last.Row);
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
    // TRANSLATORS: one row of the board read by a screen reader (key B): %1
    // the row, counted from the bottom; %2 (and %3) the columns of the
    // person's green and the computer's yellow discs in it ("1, 3, 4").
    if (yellow.empty())
        return Format(Tr("Row %1: green %2."), row, listWords(green));
    // TRANSLATORS: as "Row %1: green %2."
    if (green.empty())
        return Format(Tr("Row %1: yellow %2."), row, listWords(yellow));
    // TRANSLATORS: as "Row %1: green %2."; the leftmost disc's colour first.
    return leftmost == clGreen ? Format(Tr("Row %1: green %2, yellow %3."), row, listWords(green),
                                        listWords(yellow))
                               // TRANSLATORS: as "Row %1: green %2, yellow %3."
                               : Format(Tr("Row %1: yellow %2, green %3."), row, listWords(yellow),
                                        listWords(green));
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
    // TRANSLATORS: one cell of the board as a screen reader reads it: %1 its
    // column, %2 its row counted from the bottom; the person's discs are
    // green, the computer's yellow.
    return Format(cell == clGreen    ? Tr("column %1, row %2, green")
                  : cell == clYellow ? Tr("column %1, row %2, yellow")
                                     : Tr("column %1, row %2, empty"),
                  Col, Row);
}

std::string ColumnWords(std::int32_t Col) {
    const std::int32_t landing = LandingRow(Col);
    // TRANSLATORS: said by a screen reader for the column under the cursor,
    // or after a turn that filled it: %1 the column.
    if (landing == FULL_COLUMN)
        return Format(Tr("Column %1 is full."), Col);
    // TRANSLATORS: the cursor's empty column %1; %2 the row a disc would
    // land in.
    if (landing == 1)
        return Format(Tr("Column %1: empty. Lands in row %2."), Col, landing);
    std::string discs = discWords(Board[Col][1]);
    for (std::int32_t row = 2; row < landing; ++row)
        discs = Format(Tr("%1, %2"), discs, discWords(Board[Col][row]));
    // TRANSLATORS: the cursor's column %1, its discs' colours from the bottom
    // up (%2, "green, yellow"), and the row %3 a disc would land in.
    return Format(Tr("Column %1: %2. Lands in row %3."), Col, discs, landing);
}

std::string TurnWords(TCellPos Person, TCellPos Computer) {
    // TRANSLATORS: said by a screen reader after every turn: %1, %2 the
    // column and row of the person's disc, %3, %4 those of the computer's
    // ("I"). Rows count from the bottom. Keep it short: heard at every turn.
    return Format(Tr("You played column %1, row %2. I played column %3, row %4."), Person.Col,
                  Person.Row, Computer.Col, Computer.Row);
}

// The board holds the four whenever these are asked for (the evaluation
// found it); without one the line still says who won, naming no place.
std::string PersonWinsWords(TCellPos Person, TCellPos Computer) {
    if (const auto four = FindFour(clGreen))
        return fourLine(*four, Person, Computer, true);
    // TRANSLATORS: the person's win, said by a screen reader: %1, %2 the
    // person's disc, %3, %4 the computer's reply after the win.
    return Format(Tr("You played column %1, row %2: four in a row. You win. After your win I "
                     "played column %3, row %4."),
                  Person.Col, Person.Row, Computer.Col, Computer.Row);
}

std::string ComputerWinsWords(TCellPos Person, TCellPos Computer) {
    if (const auto four = FindFour(clYellow))
        return fourLine(*four, Person, Computer, false);
    // TRANSLATORS: the computer's win, said by a screen reader: %1, %2 the
    // person's disc, %3, %4 the computer's ("I").
    return Format(
        Tr("You played column %1, row %2. I played column %3, row %4: four in a row. I win."),
        Person.Col, Person.Row, Computer.Col, Computer.Row);
}

std::string DrawWords(std::int32_t FullCol) {
    // TRANSLATORS: said by a screen reader when a disc is dropped on the full
    // column %1, which ends the game as a draw.
    return Format(Tr("Column %1 is full. Draw."), FullCol);
}

std::string NewGameWords() {
    // TRANSLATORS: said by a screen reader when the board has been cleared
    // after a game.
    return Tr("New game.");
}

std::string BoardWords() {
    std::string line;
    for (std::int32_t row = 1; row <= ROW_COUNT; ++row)
        appendSentence(line, rowWords(row));
    // TRANSLATORS: key B (read the board) on an empty board.
    return line.empty() ? Tr("The board is empty.") : line;
}

std::string ThreatWords() {
    std::string line;
    for (const TColor colour : {clGreen, clYellow})
        for (const TCellPos cell : FindThreats(colour)) {
            const bool now = LandingRow(cell.Col) == cell.Row;
            const bool person = colour == clGreen;
            // TRANSLATORS: key T (the threats): a disc in column %1 now would
            // complete four, for the person ("You") or the computer ("I").
            // A description of the board, not advice.
            const std::string playable =
                person ? Tr("You can win in column %1.") : Tr("I can win in column %1.");
            // TRANSLATORS: key T: a disc in column %1 will complete four once
            // the column has grown to row %2 (counted from the bottom).
            const std::string later = person
                                          ? Tr("You can win in column %1 when it reaches row %2.")
                                          : Tr("I can win in column %1 when it reaches row %2.");
            appendSentence(line,
                           now ? Format(playable, cell.Col) : Format(later, cell.Col, cell.Row));
        }
    // TRANSLATORS: key T when nobody can complete four with one more disc.
    return line.empty() ? Tr("No threats.") : line;
}

std::string GreetingWords() {
    // TRANSLATORS: said once by a screen reader when the game first gets the
    // focus, after the window's name. 1 to 7 and F1 are keys.
    return Tr("You play green. Keys 1 to 7 drop a disc; F1 says all keys.");
}

std::string NoTurnYetWords() {
    // TRANSLATORS: key R (repeat the last turn) before any turn.
    return Tr("No turn yet.");
}

// The keys' names, those of one action together: "Down, Return or Space:
// drop your disc in the cursor's column."
std::string KeysWords() {
    // TRANSLATORS: the start of the key help a screen reader says (key F1).
    std::string words = Tr("Keys:");
    const std::span<const TGameKey> keys = GameKeys();
    for (std::size_t i = 0; i < keys.size();) {
        std::size_t end = i + 1;
        while (end < keys.size() && keys[end].Action == keys[i].Action)
            ++end;
        std::string names = Tr(keys[i].Name);
        for (std::size_t k = i + 1; k < end; ++k)
            // TRANSLATORS: key names in the key help: %1 the names so far, %2
            // the last one ("Down, Return or Space").
            names = k + 1 == end ? Format(Tr("%1 or %2"), names, Tr(keys[k].Name))
                                 : Format(Tr("%1, %2"), names, Tr(keys[k].Name));
        // TRANSLATORS: one line of the key help: %1 the keys' names, %2 what
        // they do.
        words.append(" ").append(Format(Tr("%1: %2."), names, KeyActionWords(keys[i].Action)));
        i = end;
    }
    // TRANSLATORS: the last line of the key help: the frame's keys, which
    // every window of the program has.
    return words.append(" ").append(Tr("Shift+F10 or the Menu key: open the system menu."));
}
