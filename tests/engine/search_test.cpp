#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cstdint>
#include <ostream>
#include <random>
#include <vector>

#include "engine/evaluation.h"
#include "engine/search.h"
#include "tests/support/board_columns.h"

namespace {

// Trials counted by the level of the node that placed them: the event
// operation runs right after each placement, while that node's Depth stands.
// Level 4 trials are the ones followed by a leaf.
using TTrialCounts = std::array<std::int64_t, SEARCH_DEPTH + 1>;

struct TTrialCounter {
    TSearchFields* Fields;
    TTrialCounts ByLevel{};

    void operator()() { ++ByLevel[std::clamp(Fields->Depth, 0, SEARCH_DEPTH)]; }
    std::int64_t Total() const {
        std::int64_t total = 0;
        for (std::int64_t count : ByLevel) {
            total += count;
        }
        return total;
    }
};

constexpr auto noEvents = [] {};

// Values that an earlier search might have left, to see that a search which
// records nothing keeps them.
constexpr std::int32_t EARLIER_COL = 5;
constexpr std::int32_t EARLIER_ROW = 3;

std::int32_t discCount() {
    std::int32_t count = 0;
    for (std::int32_t col = 1; col <= COLUMN_COUNT; ++col) {
        count += LandingRow(col) - 1;
    }
    return count;
}

bool keepsGravity() {
    for (std::int32_t col = 1; col <= COLUMN_COUNT; ++col) {
        for (std::int32_t row = 1; row <= ROW_COUNT; ++row) {
            if ((Board[col][row] == clWhite) != (row >= LandingRow(col))) {
                return false;
            }
        }
    }
    return true;
}

class SearchTest : public testing::Test {
protected:
    void SetUp() override { ClearBoard(); }

    // The value of each root move for the computer, found by playing it by
    // hand and searching the reply one level down; SEARCH_START_VALUE marks
    // a full column.
    std::array<std::int32_t, COLUMN_COUNT + 1> rootValues() {
        std::array<std::int32_t, COLUMN_COUNT + 1> values{};
        values.fill(SEARCH_START_VALUE);
        for (std::int32_t col = 1; col <= COLUMN_COUNT; ++col) {
            const std::int32_t row = LandingRow(col);
            if (row == FULL_COLUMN) {
                continue;
            }
            Board[col][row] = clYellow;
            TSearchFields reply;
            reply.Depth = 1;
            values[col] = -SearchMove(reply, clGreen, noEvents);
            Board[col][row] = clWhite;
        }
        return values;
    }

    TSearchFields fields;
};

struct TMoveCase {
    const char* Name;
    TColumns Position;
    std::int32_t Value;
    std::int32_t BestCol;
    std::int32_t BestRow;
    std::vector<std::int32_t> RootValues; // columns 1 to 7
};
void PrintTo(const TMoveCase& c, std::ostream* os) {
    *os << c.Name;
}

std::vector<TMoveCase> moveCases() {
    constexpr std::int32_t FOUR = PERSON_FOUR_VALUE;
    std::vector<TMoveCase> cases = {
        {"EmptyBoard", {}, 0, 1, 1, {0, 0, 0, 0, 0, 0, 0}},
        // Both sides can make four; blocking the person is worth more than
        // completing its own, which the person answers with a four.
        {"BlocksInsteadOfWinning",
         {"Y", "Y", "Y", "", "G", "", "GGG"},
         -10,
         7,
         4,
         {FOUR, FOUR, FOUR, FOUR, FOUR, FOUR, -10}},
        {"CompletesItsFour",
         {"Y", "Y", "Y", "", "G", "G", "G"},
         99975,
         4,
         1,
         {FOUR, FOUR, FOUR, 99975, FOUR, FOUR, FOUR}},
        // No test for a finished game: the first open column wins the tie.
        {"PersonHasFourAlready",
         {"GGGG", "Y", "Y", "Y"},
         FOUR,
         1,
         5,
         {FOUR, FOUR, FOUR, FOUR, FOUR, FOUR, FOUR}},
    };
    // The person's first move, in every column.
    static const char* const FIRST_MOVE_NAMES[] = {"",        "Person1", "Person2", "Person3",
                                                   "Person4", "Person5", "Person6", "Person7"};
    for (std::int32_t col = 1; col <= COLUMN_COUNT; ++col) {
        TColumns position{};
        position[col - 1] = "G";
        cases.push_back({FIRST_MOVE_NAMES[col],
                         position,
                         -6,
                         1,
                         col == 1 ? 2 : 1,
                         {-6, -6, -6, -6, -6, -6, -6}});
    }
    return cases;
}

class SearchMoveTest : public SearchTest, public testing::WithParamInterface<TMoveCase> {};

TEST_P(SearchMoveTest, RecordsTheBestRootMove) {
    const TMoveCase& c = GetParam();
    SetUpBoard(c.Position);
    const TBoard before = Board;

    EXPECT_EQ(SearchMove(fields, clYellow, noEvents), c.Value);
    EXPECT_EQ(fields.BestCol, c.BestCol);
    EXPECT_EQ(fields.BestRow, c.BestRow);
    EXPECT_EQ(fields.Depth, 0);
    EXPECT_EQ(Board, before);

    const auto values = rootValues();
    for (std::int32_t col = 1; col <= COLUMN_COUNT; ++col) {
        EXPECT_EQ(values[col], c.RootValues[col - 1]) << "column " << col;
    }
}

INSTANTIATE_TEST_SUITE_P(Positions, SearchMoveTest, testing::ValuesIn(moveCases()),
                         [](const testing::TestParamInfo<TMoveCase>& info) {
                             return info.param.Name;
                         });

// Nearly full boards, where lines run out of moves before the leaves: a node
// that tries nothing is worth SEARCH_START_VALUE, so its parent's trial is
// worth more than any evaluation.
struct TEndgameCase {
    const char* Name;
    TColumns Position;
    std::int32_t Value;
    std::int32_t BestCol; // the earlier values when nothing is recorded
    std::int32_t BestRow;
    std::int64_t Trials;
};
void PrintTo(const TEndgameCase& c, std::ostream* os) {
    *os << c.Name;
}

class SearchEndgameTest : public SearchTest, public testing::WithParamInterface<TEndgameCase> {};

TEST_P(SearchEndgameTest, RunsOutOfMoves) {
    const TEndgameCase& c = GetParam();
    SetUpBoard(c.Position);
    const TBoard before = Board;
    fields.BestCol = EARLIER_COL;
    fields.BestRow = EARLIER_ROW;
    TTrialCounter counter{&fields};

    EXPECT_EQ(SearchMove(fields, clYellow, counter), c.Value);
    EXPECT_EQ(fields.BestCol, c.BestCol);
    EXPECT_EQ(fields.BestRow, c.BestRow);
    EXPECT_EQ(counter.Total(), c.Trials);
    EXPECT_EQ(fields.Depth, 0);
    EXPECT_EQ(Board, before);
}

INSTANTIATE_TEST_SUITE_P(
    Boards, SearchEndgameTest,
    testing::Values(
        TEndgameCase{"AllFull",
                     {"GYGYGY", "YGYGYG", "GYGYGY", "YGYGYG", "GYGYGY", "YGYGYG", "GYGYGY"},
                     SEARCH_START_VALUE,
                     EARLIER_COL,
                     EARLIER_ROW,
                     0},
        TEndgameCase{"OneEmptyCell",
                     {"GYGYGY", "YGYGYG", "GYGYGY", "YGYGYG", "GYGYGY", "YGYGYG", "GYGYG"},
                     1000000,
                     7,
                     6,
                     1},
        // Lines 6-6-7, 6-7-6 and 7-6-6: 2 + 3 + 3 trials.
        TEndgameCase{"ThreeEmptyCells",
                     {"GYGYGY", "YGYGYG", "GYGYGY", "YGYGYG", "GYGYGY", "YGYG", "GYGYG"},
                     1000000,
                     6,
                     5,
                     8},
        // An even number of empty cells never reaches the search in an
        // undisturbed game: every root move is worth SEARCH_START_VALUE.
        TEndgameCase{"TwoEmptyInOneColumn",
                     {"GYGYGY", "YGYGYG", "GYGY", "YGYGYG", "GYGYGY", "YGYGYG", "GYGYGY"},
                     SEARCH_START_VALUE,
                     EARLIER_COL,
                     EARLIER_ROW,
                     2},
        TEndgameCase{"TwoEmptyInTwoColumns",
                     {"GYGYGY", "YGYGY", "GYGYGY", "YGYGYG", "GYGYG", "YGYGYG", "GYGYGY"},
                     SEARCH_START_VALUE,
                     EARLIER_COL,
                     EARLIER_ROW,
                     4}),
    [](const testing::TestParamInfo<TEndgameCase>& info) { return info.param.Name; });

TEST_F(SearchTest, IdleOnEntryTriesNothing) {
    SetUpBoard(MIDGAME);
    const TBoard before = Board;
    fields.Idle = true;
    fields.BestCol = EARLIER_COL;
    fields.BestRow = EARLIER_ROW;
    TTrialCounter counter{&fields};

    EXPECT_EQ(SearchMove(fields, clYellow, counter), SEARCH_START_VALUE);
    EXPECT_EQ(counter.Total(), 0);
    EXPECT_EQ(fields.BestCol, EARLIER_COL);
    EXPECT_EQ(fields.BestRow, EARLIER_ROW);
    EXPECT_EQ(fields.Depth, 0);
    EXPECT_TRUE(fields.Idle);
    EXPECT_EQ(Board, before);
}

// Idle set by an event stops every further trial; the nodes still open
// finish with what they have, so the root may still record the trial that
// was under way.
struct TIdleCase {
    const char* Name;
    std::int32_t SetOnCall;
    std::int32_t Value;
    std::int32_t BestCol;
    std::int32_t BestRow;
};
void PrintTo(const TIdleCase& c, std::ostream* os) {
    *os << c.Name;
}

class SearchIdleTest : public SearchTest, public testing::WithParamInterface<TIdleCase> {};

TEST_P(SearchIdleTest, StopsTryingOnceIdle) {
    const TIdleCase& c = GetParam();
    const TBoard before = Board;
    fields.BestCol = EARLIER_COL;
    fields.BestRow = EARLIER_ROW;
    std::int32_t calls = 0;
    auto events = [&] {
        if (++calls == c.SetOnCall) {
            fields.Idle = true;
        }
    };

    EXPECT_EQ(SearchMove(fields, clYellow, events), c.Value);
    EXPECT_EQ(calls, c.SetOnCall);
    EXPECT_EQ(fields.BestCol, c.BestCol);
    EXPECT_EQ(fields.BestRow, c.BestRow);
    EXPECT_EQ(fields.Depth, 0);
    EXPECT_EQ(Board, before);
}

INSTANTIATE_TEST_SUITE_P(
    EmptyBoard, SearchIdleTest,
    testing::Values(
        // The reply node tries nothing, so the root's first trial is worth
        // the most there is.
        TIdleCase{"DuringRootTrial", 1, 1000000, 1, 1},
        // The third ply tries nothing, so the reply's first trial is worth
        // the most to the person, and the root's trial the least.
        TIdleCase{"DuringReplyTrial", 2, SEARCH_START_VALUE, EARLIER_COL, EARLIER_ROW}),
    [](const testing::TestParamInfo<TIdleCase>& info) { return info.param.Name; });

TEST_F(SearchTest, DepthFourOnEntryIsALeaf) {
    SetUpBoard({"YG", "YG", "YG", "Y"});
    const TBoard before = Board;
    fields.Depth = 4;
    TTrialCounter counter{&fields};

    EXPECT_EQ(SearchMove(fields, clYellow, counter), 99988);
    EXPECT_EQ(counter.Total(), 0);
    EXPECT_EQ(fields.Depth, 4);
    EXPECT_EQ(fields.BestCol, 0);
    EXPECT_EQ(Board, before);
}

TEST_F(SearchTest, DepthThreeOnEntrySearchesOnePly) {
    SetUpBoard(MIDGAME);
    std::int32_t expected = SEARCH_START_VALUE;
    for (std::int32_t col = 1; col <= COLUMN_COUNT; ++col) {
        const std::int32_t row = LandingRow(col);
        Board[col][row] = clYellow;
        // Each trial is followed by a leaf valued from the computer's side,
        // which the node negates as the reply's value.
        expected = std::max(expected, -EvaluatePosition());
        Board[col][row] = clWhite;
    }
    const TBoard before = Board;
    fields.Depth = 3;
    TTrialCounter counter{&fields};

    EXPECT_EQ(SearchMove(fields, clYellow, counter), expected);
    EXPECT_EQ(counter.ByLevel, (TTrialCounts{0, 0, 0, 0, 7}));
    EXPECT_EQ(fields.Depth, 3);
    EXPECT_EQ(fields.BestCol, 0);
    EXPECT_EQ(fields.BestRow, 0);
    EXPECT_EQ(Board, before);
}

// While the event operation runs, the board shows exactly the line being
// explored: on an empty board the first line climbs column 1, and the
// fourth ply's second trial replaces its first in column 2.
TEST_F(SearchTest, EventsSeeTheTrialDiscsOfTheLine) {
    struct TSeen {
        std::int32_t Depth;
        TBoard Board;
    };
    std::vector<TSeen> seen;
    seen.reserve(5);
    auto events = [&] {
        if (seen.size() < 5) {
            seen.push_back({fields.Depth, Board});
        }
    };
    SearchMove(fields, clYellow, events);
    ASSERT_EQ(seen.size(), 5u);

    const std::vector<TColumns> lines = {{"Y"}, {"YG"}, {"YGY"}, {"YGYG"}, {"YGY", "G"}};
    const std::vector<std::int32_t> depths = {1, 2, 3, 4, 4};
    for (std::size_t i = 0; i < seen.size(); ++i) {
        SetUpBoard(lines[i]);
        EXPECT_EQ(seen[i].Depth, depths[i]) << "call " << i + 1;
        EXPECT_EQ(seen[i].Board, Board) << "call " << i + 1;
    }
}

// The reply to any colour but clGreen is clGreen's.
TEST_F(SearchTest, RepliesToAnyOtherColourWithGreen) {
    constexpr TColor RED = 0x0000FF;
    std::vector<TColor> replies;
    auto events = [&] {
        if (fields.Depth == 4) {
            replies.push_back(Board[1][2]);
        }
    };
    fields.Depth = 2;
    SearchMove(fields, RED, events);
    ASSERT_FALSE(replies.empty());
    EXPECT_EQ(replies.front(), clGreen);
}

// The size of the tree, pinned like a node count: any change in which moves
// are tried shows here.
struct TTreeCase {
    const char* Name;
    TColumns Position;
    TTrialCounts Trials; // by level; level 4 trials each lead to one leaf
};
void PrintTo(const TTreeCase& c, std::ostream* os) {
    *os << c.Name;
}

class SearchTreeTest : public SearchTest, public testing::WithParamInterface<TTreeCase> {};

TEST_P(SearchTreeTest, TriesEveryOpenColumnAtEveryPly) {
    const TTreeCase& c = GetParam();
    SetUpBoard(c.Position);
    TTrialCounter counter{&fields};
    SearchMove(fields, clYellow, counter);
    EXPECT_EQ(counter.ByLevel, c.Trials);
}

INSTANTIATE_TEST_SUITE_P(
    Positions, SearchTreeTest,
    testing::Values(
        // 7 + 49 + 343 + 2401 = 2800 trials, 2401 leaves.
        TTreeCase{"EmptyBoard", {}, {0, 7, 49, 343, 2401}},
        // Column 7 takes two more discs: of the 7^3 lines, 7-7-7 is gone, and of
        // the 7^4, the 4 * 6 + 1 with three or four discs in column 7.
        TTreeCase{"TwoCellsLeftInAColumn", {"", "", "", "", "", "", "GYGY"}, {0, 7, 49, 342, 2376}},
        // Six open columns all the way down.
        TTreeCase{"OneColumnFull", {"", "", "", "GYGYGY"}, {0, 6, 36, 216, 1296}}),
    [](const testing::TestParamInfo<TTreeCase>& info) { return info.param.Name; });

// Trials by level that a search from Depth 0 must make, from the column
// heights alone.
void countLines(std::array<std::int32_t, COLUMN_COUNT + 1>& heights, std::int32_t level,
                TTrialCounts& trials) {
    for (std::int32_t col = 1; col <= COLUMN_COUNT; ++col) {
        if (heights[col] == ROW_COUNT) {
            continue;
        }
        ++trials[level];
        if (level < SEARCH_DEPTH) {
            ++heights[col];
            countLines(heights, level + 1, trials);
            --heights[col];
        }
    }
}

// Positions reachable in play (discs alternate from the person's, each lands
// by gravity; fours are not stopped at, since the search must cope anyway).
TEST_F(SearchTest, InvariantsOverRandomPositions) {
    std::mt19937 random(20240611);
    for (int position = 0; position < 150; ++position) {
        ClearBoard();
        const std::int32_t discs = std::uniform_int_distribution<std::int32_t>(0, 42)(random);
        for (std::int32_t i = 0; i < discs; ++i) {
            std::vector<std::int32_t> open;
            for (std::int32_t col = 1; col <= COLUMN_COUNT; ++col) {
                if (LandingRow(col) != FULL_COLUMN) {
                    open.push_back(col);
                }
            }
            const std::int32_t col =
                open[std::uniform_int_distribution<std::size_t>(0, open.size() - 1)(random)];
            Board[col][LandingRow(col)] = i % 2 == 0 ? clGreen : clYellow;
        }
        SCOPED_TRACE("position " + std::to_string(position) + ", " + std::to_string(discs) +
                     " discs");

        const TBoard before = Board;
        const std::int32_t baseDiscs = discCount();
        std::array<std::int32_t, COLUMN_COUNT + 1> heights{};
        for (std::int32_t col = 1; col <= COLUMN_COUNT; ++col) {
            heights[col] = LandingRow(col) - 1;
        }
        TTrialCounts expectedTrials{};
        countLines(heights, 1, expectedTrials);

        fields = TSearchFields{};
        fields.BestCol = EARLIER_COL;
        fields.BestRow = EARLIER_ROW;
        TTrialCounter counter{&fields};
        std::int32_t badLines = 0;
        auto events = [&] {
            counter();
            if (discCount() != baseDiscs + fields.Depth || !keepsGravity()) {
                ++badLines;
            }
        };
        const std::int32_t value = SearchMove(fields, clYellow, events);

        EXPECT_EQ(Board, before);
        EXPECT_EQ(fields.Depth, 0);
        EXPECT_EQ(badLines, 0);
        EXPECT_EQ(counter.ByLevel, expectedTrials);

        const auto values = rootValues();
        const auto best = std::max_element(values.begin() + 1, values.end());
        EXPECT_EQ(value, *best);
        if (value > SEARCH_START_VALUE) {
            EXPECT_EQ(fields.BestCol, best - values.begin());
            ASSERT_GE(fields.BestCol, 1);
            ASSERT_LE(fields.BestCol, COLUMN_COUNT);
            EXPECT_EQ(fields.BestRow, LandingRow(fields.BestCol));
        } else {
            EXPECT_EQ(fields.BestCol, EARLIER_COL);
            EXPECT_EQ(fields.BestRow, EARLIER_ROW);
        }
    }
}

} // namespace
