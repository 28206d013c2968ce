// Lines told to a screen reader are paced so that none cuts off the one
// before it: on a clock of the test's own, what is said and when.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "ui/told_lines.h"

namespace {

using namespace std::chrono_literals;

struct Told : testing::Test {
    TToldLines::TTime clock{};
    std::vector<std::string> said;
    TToldLines lines{[this](const std::string& line) { said.push_back(line); },
                     [this] { return clock; }};

    void After(std::chrono::milliseconds wait) {
        clock += wait;
        lines.SayDue();
    }
};

TEST_F(Told, ALineWaitsUntilTheOneBeforeItHasBeenHeard) {
    lines.Tell("You played column 4, row 1. I played column 3, row 1."); // 12 words
    EXPECT_EQ(said.size(), 1u);
    lines.Tell("New game.");
    EXPECT_EQ(said.size(), 1u) << "the turn's line is still being said";
    ASSERT_TRUE(lines.Due().has_value());
    EXPECT_EQ(*lines.Due() - clock, 12 * 333ms);
    After(3s);
    EXPECT_EQ(said.size(), 1u);
    After(1s);
    EXPECT_EQ(said, (std::vector<std::string>{
                        "You played column 4, row 1. I played column 3, row 1.", "New game."}));
    EXPECT_FALSE(lines.Due().has_value());
}

TEST_F(Told, LinesThatComeWhileOneWaitsAreSaidTogetherInOrder) {
    lines.Tell("You win.");
    lines.Tell("New game.");
    lines.Tell("You played column 4, row 1. I played column 3, row 1.");
    After(1s);
    EXPECT_EQ(said, (std::vector<std::string>{
                        "You win.",
                        "New game. You played column 4, row 1. I played column 3, row 1."}));
}

TEST_F(Told, ALineAskedForIsSaidAtOnceAfterWhatWaits) {
    lines.Tell("You played column 4, row 1. I played column 3, row 1.");
    lines.Answer("Row 1: green 4, yellow 3.");
    lines.Tell("New game.");
    lines.Answer("No threats.");
    EXPECT_EQ(said, (std::vector<std::string>{
                        "You played column 4, row 1. I played column 3, row 1.",
                        "Row 1: green 4, yellow 3.", "New game. No threats."}));
    EXPECT_FALSE(lines.Due().has_value());
}

TEST_F(Told, ALineToldOnceTheLastHasBeenHeardIsSaidAtOnce) {
    lines.Tell("New game.");
    clock += 2s;
    lines.Tell("Column 3 is full. Draw.");
    EXPECT_EQ(said, (std::vector<std::string>{"New game.", "Column 3 is full. Draw."}));
}

} // namespace
