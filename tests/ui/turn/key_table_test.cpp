// The keys that play, as people are told them: the README's list and the
// screen reader's description both name every key of the table and no
// other.

#include <gtest/gtest.h>

#include <fstream>
#include <regex>
#include <set>
#include <sstream>
#include <string>

#include "ui/game_keys.h"
#include "ui/game_words.h"

namespace {

// The README's "From the keyboard" bullet, up to the next bullet.
std::string keyboardBullet() {
    // A missing or unreadable README leaves the stream failed, so the loop never runs and an empty
    // string comes back, which the test below turns into a failure.
    std::ifstream readme(Q4_README);
    std::string line, bullet;
    bool in = false;
    while (std::getline(readme, line)) {
        // Only lines starting with "- " change state: each one decides whether its bullet is the
        // keyboard one, and lines not starting with "- " keep the current state, so a bullet's
        // continuation lines are gathered with it.
        if (line.rfind("- ", 0) == 0)
            in = line.rfind("- From the keyboard:", 0) == 0;
        if (in)
            bullet += line + "\n";
    }
    return bullet;
}

// A set, so a name given by two keys counts once and the comparison ignores the table's order.
std::set<std::string> tableNames() {
    std::set<std::string> names;
    for (const TGameKey& key : GameKeys())
        names.insert(key.Name);
    return names;
}

TEST(KeyTable, TheReadmeNamesInBoldEveryKeyOfTheTableAndNoOther) {
    const std::string bullet = keyboardBullet();
    ASSERT_FALSE(bullet.empty()) << "no keyboard bullet in " << Q4_README;
    std::set<std::string> bold;
    // Captures the text between each pair of double asterisks; the capture may not contain an
    // asterisk, so a term cannot run across two bold spans.
    const std::regex boldTerm(R"(\*\*([^*]+)\*\*)");
    for (auto it = std::sregex_iterator(bullet.begin(), bullet.end(), boldTerm);
         it != std::sregex_iterator(); ++it)
        bold.insert((*it)[1].str());
    // Fails both for a bold term that names no key and for a key the bullet never makes bold.
    EXPECT_EQ(bold, tableNames()) << bullet;
}

TEST(KeyTable, TheDescriptionTellsEveryKeyWithWhatItDoes) {
    // Compared in full, so any change to the table's wording or order must be made here too.
    EXPECT_EQ(KeysWords(),
              "Keys: 1 to 7 or keypad 1 to 7: drop your disc in that column. Left: move the "
              "column cursor left. Right: move the column cursor right. Home: take the cursor "
              "to the first column. End: take the cursor to the last column. Down, Return, "
              "Enter or Space: drop your disc in the cursor's column. Up: say what the "
              "cursor's column holds. B: read the board, row by row from the bottom. T: say "
              "where one more disc makes four. R: say the last turn again. F1: say these keys. "
              "Shift+F10 or the Menu key: open the system menu.");
}

// Each key becomes its action; digits and keypad digits name their column.
TEST(KeyTable, EachKeyBecomesItsAction) {
    // Plays false means KeyPressOf gives no value; Col is 0 for every action but PlayColumn.
    struct TCase {
        WORD Key;
        bool Plays;
        TKeyAction Action;
        std::int32_t Col;
    };
    // Each accepted range is paired with the codes just outside it, such as '0' and '8' around '1'
    // to '7', and 0x60 and 0x68 around 0x61 to 0x67.
    const TCase cases[] = {
        {'1', true, TKeyAction::PlayColumn, 1},
        {'7', true, TKeyAction::PlayColumn, 7},
        {0x61, true, TKeyAction::PlayColumn, 1},
        {0x67, true, TKeyAction::PlayColumn, 7},
        {0x25, true, TKeyAction::CursorLeft, 0},
        {0x27, true, TKeyAction::CursorRight, 0},
        {0x24, true, TKeyAction::CursorFirst, 0},
        {0x23, true, TKeyAction::CursorLast, 0},
        {0x28, true, TKeyAction::DropAtCursor, 0},
        {0x0D, true, TKeyAction::DropAtCursor, 0},
        {0x20, true, TKeyAction::DropAtCursor, 0},
        {'0', false, {}, 0},
        {'8', false, {}, 0},
        {0x60, false, {}, 0},
        {0x68, false, {}, 0},
        {0x26, true, TKeyAction::SayColumn, 0},
        {'B', true, TKeyAction::ReadBoard, 0},
        {'T', true, TKeyAction::SayThreats, 0},
        {'R', true, TKeyAction::RepeatTurn, 0},
        {0x70, true, TKeyAction::SayKeys, 0},
        {'A', false, {}, 0},
        {0x71, false, {}, 0},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.Key);
        const std::optional<TKeyPress> press = KeyPressOf(c.Key);
        // ASSERT rather than EXPECT, so the dereferences below are never reached when the result
        // holds no value.
        ASSERT_EQ(press.has_value(), c.Plays);
        if (!c.Plays)
            continue;
        EXPECT_EQ(press->Action, c.Action);
        EXPECT_EQ(press->Col, c.Col);
    }
}

} // namespace
