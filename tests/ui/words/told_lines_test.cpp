// Lines told to a screen reader are paced so that none cuts off the one
// before it: on a clock of the test's own, what is said and when.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "ui/told_lines.h"

namespace {

using namespace std::chrono_literals;
using TLines = std::vector<std::string>;

const std::string ENDING = "You played column 4, row 2. I played column 1, row 4: four in a row, "
                           "column 1, rows 1 to 4. I win."; // 24 words
const std::string TURN = "You played column 4, row 1. I played column 3, row 1.";

struct Told : testing::Test {
    TToldLines::TTime clock{};
    TLines said;
    std::string cellWords; // said before a line, as a focus move's words
    TToldLines lines{[this](const std::string& line) {
                         said.push_back(line);
                         return cellWords.empty() ? line : cellWords + " " + line;
                     },
                     [this] { return clock; }};

    void After(std::chrono::milliseconds wait) {
        clock += wait;
        lines.SayDue();
    }
};

// The ending's pause is shorter than its line: "New game." waits for it.
TEST_F(Told, TheGamesOwnLineWaitsUntilTheOneBeforeItHasBeenHeard) {
    lines.Answer(ENDING);
    After(3s);
    lines.Follow("New game.");
    EXPECT_EQ(said, TLines{ENDING}) << "the ending is still being said";
    ASSERT_TRUE(lines.Due().has_value());
    EXPECT_EQ(*lines.Due() - clock, (24 + 1) * 333ms - 3s) << "the reader's role word too";
    After(4s);
    EXPECT_EQ(said, TLines{ENDING});
    After(2s);
    EXPECT_EQ(said, (TLines{ENDING, "New game."}));
    EXPECT_FALSE(lines.Due().has_value());
}

// Said as a focus move's words, the ending is heard after the cell's own:
// "New game." waits for both.
TEST_F(Told, WhatTheReaderSaysWithALineCountsInTheTimeItTakes) {
    cellWords = "column 4, row 3, empty."; // 5 words
    lines.Answer(ENDING);
    cellWords.clear();
    After(3s);
    lines.Follow("New game.");
    ASSERT_TRUE(lines.Due().has_value());
    EXPECT_EQ(*lines.Due() - clock, (5 + 24 + 1) * 333ms - 3s);
}

// A key typed in the pause plays right after it: its line carries "New
// game." in front, heard whole before the move.
TEST_F(Told, AnAnswerIsSaidAtOnceWithWhatWaitsInFront) {
    lines.Answer(ENDING);
    After(3s);
    lines.Follow("New game.");
    lines.Answer(TURN);
    EXPECT_EQ(said, (TLines{ENDING, "New game. " + TURN}));
    EXPECT_FALSE(lines.Due().has_value());
    lines.Answer("No threats.");
    EXPECT_EQ(said.back(), "No threats.") << "an answer cuts off another: the person asked";
}

// A draw's line is shorter than the pause: "New game." is said as the pause
// ends, and a move typed in the pause plays right then; its line says "New
// game." again, in front, rather than cut it off.
TEST_F(Told, AnAnswerRightAfterALineOfTheGamesOwnCarriesItInFront) {
    lines.Answer("Column 3 is full. Draw.");
    After(3s);
    lines.Follow("New game.");
    EXPECT_EQ(said, (TLines{"Column 3 is full. Draw.", "New game."}));
    lines.Answer(TURN);
    EXPECT_EQ(said.back(), "New game. " + TURN);
    lines.Answer("No threats.");
    EXPECT_EQ(said.back(), "No threats.") << "only once";
    After(10s);
    lines.Follow("New game.");
    After(1s);
    lines.Answer(TURN);
    EXPECT_EQ(said.back(), TURN) << "once it has been heard";
}

TEST_F(Told, LinesThatComeWhileOneWaitsAreSaidTogetherInOrder) {
    lines.Answer(TURN);
    lines.Follow("New game.");
    lines.Follow("Column 3 is full.");
    After(5s);
    EXPECT_EQ(said, (TLines{TURN, "New game. Column 3 is full."}));
}

TEST_F(Told, ALineOfTheGamesOwnOnceTheLastHasBeenHeardIsSaidAtOnce) {
    lines.Follow("New game.");
    clock += 1s;
    lines.Follow("New game.");
    EXPECT_EQ(said, (TLines{"New game.", "New game."}));
}

} // namespace
