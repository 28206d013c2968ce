// Playing from the keyboard: which key plays which column, the column
// cursor and its drawing, and the lines a screen reader is told. (Keys that
// arrive during a turn: press_test.cpp.)

#include <QAccessible>
#include <algorithm>

#include "platform/base/virtual_keys.h"
#include "turn_fixture.h"

namespace {

class Keys : public Turn {
protected:
    static void Key(Qt::Key key, Qt::KeyboardModifiers modifiers = {}) {
        QTest::keyClick(Frame(), key, modifiers);
    }
    // The column whose bottom cell holds the person's disc, 0 for none.
    static int PlayedColumn() {
        for (int col = 1; col <= COLUMN_COUNT; ++col)
            if (Board[col][1] == clGreen)
                return col;
        return 0;
    }
};

TEST_F(Keys, DigitsOneToSevenPlayTheirColumnAndNoOtherKeyPlays) {
    struct TCase {
        const char* Name;
        Qt::Key Key;
        Qt::KeyboardModifiers Modifiers;
        int Col; // 0: no move
    };
    const TCase cases[] = {
        {"1", Qt::Key_1, {}, 1},
        {"4", Qt::Key_4, {}, 4},
        {"7", Qt::Key_7, {}, 7},
        {"keypad 1", Qt::Key_1, Qt::KeypadModifier, 1},
        {"keypad 6", Qt::Key_6, Qt::KeypadModifier, 6},
        // Layouts that type digits with Shift.
        {"Shift+3", Qt::Key_3, Qt::ShiftModifier, 3},
        {"0", Qt::Key_0, {}, 0},
        {"8", Qt::Key_8, {}, 0},
        {"keypad 8", Qt::Key_8, Qt::KeypadModifier, 0},
        {"Ctrl+4", Qt::Key_4, Qt::ControlModifier, 0},
        {"Alt+4", Qt::Key_4, Qt::AltModifier, 0},
        {"A", Qt::Key_A, {}, 0},
        {"Up", Qt::Key_Up, {}, 0},
        {"Escape", Qt::Key_Escape, {}, 0},
        {"Tab", Qt::Key_Tab, {}, 0},
        {"Page Down", Qt::Key_PageDown, {}, 0},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.Name);
        ClearBoard();
        Form1->DrawBoard();
        SoundsAsked().clear();
        Key(c.Key, c.Modifiers);
        EXPECT_EQ(PlayedColumn(), c.Col) << BoardText(Board);
        if (c.Col == 0) {
            EXPECT_TRUE(SoundsAsked().empty());
            EXPECT_EQ(Board, BoardOf({})) << BoardText(Board);
            continue;
        }
        // The very turn a press over the column plays.
        EXPECT_EQ(SoundsAsked(), std::vector<std::string>{"RPOP"});
        TBoard expected = BoardOf({});
        expected[c.Col][1] = clGreen;
        expected[1][c.Col == 1 ? 2 : 1] = clYellow;
        EXPECT_EQ(Board, expected) << BoardText(Board);
        EXPECT_EQ(At(Window(), ColumnX(c.Col), RowY(1)), Rgb(clGreen));
        EXPECT_TRUE(IsSoundBoard());
    }
}

// The cursor starts on the middle column and stops at the edges.
TEST_F(Keys, CursorKeysMoveTheCursorAndDownReturnEnterAndSpacePlayItsColumn) {
    struct TStep {
        std::vector<Qt::Key> Keys;
        int Col;
    };
    const TStep steps[] = {
        {{Qt::Key_Down}, 4},
        {{Qt::Key_Left, Qt::Key_Return}, 3},
        {{Qt::Key_Home, Qt::Key_Space}, 1},
        {{Qt::Key_End, Qt::Key_Enter}, 7},
        {{Qt::Key_Right, Qt::Key_Right, Qt::Key_Down}, 7},
        {{Qt::Key_Home, Qt::Key_Left, Qt::Key_Right, Qt::Key_Down}, 2},
        {{Qt::Key_Left, Qt::Key_Left, Qt::Key_Left}, 0},
        // A digit plays its column and takes the cursor there.
        {{Qt::Key_5, Qt::Key_Right}, 5},
        {{Qt::Key_Down}, 6},
    };
    for (const TStep& step : steps) {
        SCOPED_TRACE("to column " + std::to_string(step.Col));
        ClearBoard();
        Form1->DrawBoard();
        for (Qt::Key key : step.Keys)
            Key(key);
        EXPECT_EQ(PlayedColumn(), step.Col) << BoardText(Board);
        EXPECT_TRUE(IsSoundBoard());
    }
}

// Where the cursor's frame lies in the client area for a column: two
// pixels wide, one pixel in from the column's edges, the board's full
// height.
bool OnCursorFrame(int col, int x, int y) {
    const int x1 = (col - 1) * 107, x2 = col * 107;
    if (x < x1 + 1 || x > x2 - 2 || y < 1 || y > 466)
        return false;
    return x <= x1 + 2 || x >= x2 - 3 || y <= 2 || y >= 465;
}

// Whether a pixel lies in the box of some cell's disc.
bool InDisc(int x, int y) {
    const int col = x / 107, row = y / 78;
    return col < COLUMN_COUNT && x >= col * 107 + 3 && x <= col * 107 + 103 && y >= row * 78 + 3 &&
           y <= row * 78 + 74;
}

TEST_F(Keys, TheCursorIsDrawnOnlyAfterACursorKeyAndGoesAtAPressOfTheMouse) {
    // A column of both colours, full, beside a mixed one.
    SetUpBoard({"", "GYGYGY", "YGYGYG", "GGY"});
    StatusText.clear();
    Form1->DrawBoard();
    const QImage plain = Drawn(Board);
    EXPECT_EQ(Window(), plain) << "no cursor before a cursor key";

    for (int col : {3, 2, 1}) {
        SCOPED_TRACE("cursor on column " + std::to_string(col));
        Key(Qt::Key_Left);
        const QImage shown = Window().copy();
        int changed = 0;
        for (int y = 0; y < plain.height(); ++y) {
            for (int x = 0; x < plain.width(); ++x) {
                const QRgb before = At(plain, x, y), now = At(shown, x, y);
                if (!OnCursorFrame(col, x, y)) {
                    ASSERT_EQ(now, before) << "off the cursor at " << x << ", " << y;
                    continue;
                }
                ASSERT_FALSE(InDisc(x, y)) << x << ", " << y;
                // White where the board is black or blue: seen whatever the
                // column holds.
                ASSERT_EQ(now, 0xFFFFFFu) << x << ", " << y;
                ASSERT_TRUE(before == 0 || before == Rgb(clBlue)) << x << ", " << y;
                ++changed;
            }
        }
        EXPECT_EQ(changed, 2 * 2 * 466 + 2 * 2 * (107 - 6));
    }

    // A press of the mouse plays and takes the cursor away; digits leave it
    // away, and the board is drawn as it always was.
    SoundsAsked().clear();
    Press(ColumnX(6));
    Key(Qt::Key_7);
    ASSERT_EQ(SoundsAsked(), (std::vector<std::string>{"RPOP", "RPOP"}));
    const QImage noCursor = Drawn(Board);
    EXPECT_EQ(Window(), noCursor);
    Key(Qt::Key_Right);
    EXPECT_NE(Window(), noCursor) << "back at the next cursor key";
}

// The lines told to screen readers so far (the last few are kept): the
// board's notifications, oldest first.
std::vector<std::string> ToldLines() {
    std::vector<std::string> lines;
    QAccessibleInterface* board = QAccessible::queryAccessibleInterface(ClientAreaOf(*Form1));
    for (int i = 0; i < board->childCount(); ++i)
        if (QAccessibleInterface* child = board->child(i);
            child->role() == QAccessible::Notification)
            lines.push_back(child->text(QAccessible::Name).toStdString());
    return lines;
}

// The last n lines told.
std::vector<std::string> LastTold(std::size_t n) {
    const std::vector<std::string> lines = ToldLines();
    return {lines.end() - static_cast<std::ptrdiff_t>(std::min(n, lines.size())), lines.end()};
}

TEST_F(Keys, EveryTurnEndingAndNewGameIsToldInOneLine) {
    EXPECT_TRUE(ToldLines().empty());
    Key(Qt::Key_4);
    EXPECT_EQ(ToldLines(), std::vector<std::string>{"You played column 4, I played column 1."});

    // The computer completes its row.
    SetUpBoard({"Y", "Y", "Y", "", "G", "", "GG"});
    Press(ColumnX(6));
    EXPECT_EQ(LastTold(3), (std::vector<std::string>{
                               "You played column 4, I played column 1.",
                               "You played column 6, I played column 4. I win.", "New game."}));
    ASSERT_EQ(Pauses.size(), 1u);

    SetUpBoard({"GY", "GY", "G", "", "", "", "Y"});
    Key(Qt::Key_4);
    EXPECT_EQ(LastTold(2), (std::vector<std::string>{
                               "You played column 4, I played column 1. You win.", "New game."}));

    SetUpBoard({"", "", "GYGYGY"});
    Key(Qt::Key_3);
    EXPECT_EQ(LastTold(2), (std::vector<std::string>{"Column 3 is full. Draw.", "New game."}));
}

// The board as a table of 6 rows by 7 columns, top row first, each cell in
// words; the cursor's landing cell is the focused one.
TEST_F(Keys, TheBoardIsATableOfCellsInWordsWithTheCursorsCellFocused) {
    SetUpBoard({"G", "", "", "GYG"});
    QAccessibleInterface* table = QAccessible::queryAccessibleInterface(ClientAreaOf(*Form1));
    ASSERT_NE(table, nullptr);
    EXPECT_EQ(table->role(), QAccessible::Table);
    EXPECT_EQ(table->text(QAccessible::Name), "Board");
    QAccessibleTableInterface* cells = table->tableInterface();
    ASSERT_NE(cells, nullptr);
    EXPECT_EQ(cells->rowCount(), 6);
    EXPECT_EQ(cells->columnCount(), 7);
    EXPECT_EQ(cells->cellAt(5, 0)->text(QAccessible::Name), "column 1, row 1, green");
    EXPECT_EQ(cells->cellAt(3, 3)->text(QAccessible::Name), "column 4, row 3, green");
    EXPECT_EQ(cells->cellAt(4, 3)->text(QAccessible::Name), "column 4, row 2, yellow");
    EXPECT_EQ(cells->cellAt(0, 6)->text(QAccessible::Name), "column 7, row 6, empty");
    EXPECT_EQ(table->child(5 * 7 + 0), cells->cellAt(5, 0));
    EXPECT_EQ(table->indexOfChild(cells->cellAt(2, 4)), 2 * 7 + 4);
    EXPECT_EQ(cells->cellAt(2, 1)->rect().size(), QSize(107, 78));
    EXPECT_EQ(cells->selectedCellCount(), 0);

    Key(Qt::Key_Right);
    ASSERT_EQ(cells->selectedCellCount(), 1);
    EXPECT_EQ(cells->selectedCells()[0]->text(QAccessible::Name), "column 5, row 1, empty");
    Key(Qt::Key_Home);
    EXPECT_EQ(table->focusChild()->text(QAccessible::Name), "column 1, row 2, empty");
    EXPECT_TRUE(table->focusChild()->state().focused);
}

} // namespace
