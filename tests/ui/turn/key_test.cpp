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
        {"B", Qt::Key_B, {}, 0},
        {"F1", Qt::Key_F1, {}, 0},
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
    const int x1 = CellLeft(col), x2 = CellLeft(col + 1), bottom = CellTop(0);
    if (x < x1 + 1 || x > x2 - 2 || y < 1 || y > bottom - 2)
        return false;
    return x <= x1 + 2 || x >= x2 - 3 || y <= 2 || y >= bottom - 3;
}

// Whether a pixel lies in the box of some cell's disc.
bool InDisc(int x, int y) {
    const int col = x / CELL_W, row = y / CELL_H;
    return col < COLUMN_COUNT && x >= col * CELL_W + 3 && x <= (col + 1) * CELL_W - 4 &&
           y >= row * CELL_H + 3 && y <= (row + 1) * CELL_H - 4;
}

// Whether a pixel lies in the dot that marks the cell a disc would land in:
// a circle of a sixth of the cell's height around the cell's middle.
bool InLandingDot(int col, int row, int x, int y) {
    const int cx = ColumnX(col), cy = RowY(row), r = CELL_H / 6;
    return x >= cx - r && x < cx + r && y >= cy - r && y < cy + r;
}

TEST_F(Keys, TheCursorIsDrawnOnlyAfterACursorKeyAndGoesAtAPressOfTheMouse) {
    // A column of both colours, full, beside a mixed one; column 1 is empty.
    SetUpBoard({"", "GYGYGY", "YGYGYG", "GGY"});
    StatusText.clear();
    Form1->DrawBoard();
    const QImage plain = Drawn(Board);
    EXPECT_EQ(Window(), plain) << "no cursor before a cursor key";

    const struct {
        int Col;
        int Landing; // 0: the column is full
    } steps[] = {{3, 0}, {2, 0}, {1, 1}};
    for (const auto& step : steps) {
        SCOPED_TRACE("cursor on column " + std::to_string(step.Col));
        Key(Qt::Key_Left);
        const QImage shown = Window().copy();
        int framed = 0, dotted = 0;
        for (int y = 0; y < plain.height(); ++y) {
            for (int x = 0; x < plain.width(); ++x) {
                const QRgb before = At(plain, x, y), now = At(shown, x, y);
                if (step.Landing != 0 && InLandingDot(step.Col, step.Landing, x, y)) {
                    // Green on the empty disc: where the person's disc lands.
                    ASSERT_TRUE(now == before || now == Rgb(clGreen) || now == 0) << x << ", " << y;
                    dotted += now == Rgb(clGreen);
                    continue;
                }
                if (!OnCursorFrame(step.Col, x, y)) {
                    ASSERT_EQ(now, before) << "off the cursor at " << x << ", " << y;
                    continue;
                }
                ASSERT_FALSE(InDisc(x, y)) << x << ", " << y;
                // Lime where the board is black or blue, and beside the
                // window's light border: seen on every column.
                ASSERT_EQ(now, Rgb(clLime)) << x << ", " << y;
                ASSERT_TRUE(before == 0 || before == Rgb(clBlue)) << x << ", " << y;
                ++framed;
            }
        }
        EXPECT_EQ(framed, 2 * 2 * (6 * CELL_H - 2) + 2 * 2 * (CELL_W - 6));
        if (step.Landing != 0)
            EXPECT_GT(dotted, 300) << "the landing cell is marked";
        else
            EXPECT_EQ(dotted, 0);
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
    EXPECT_EQ(ToldLines(),
              std::vector<std::string>{"You played column 4, row 1. I played column 1, row 1."});

    // The computer completes its row.
    SetUpBoard({"Y", "Y", "Y", "", "G", "", "GG"});
    Press(ColumnX(6));
    EXPECT_EQ(LastTold(3),
              (std::vector<std::string>{
                  "You played column 4, row 1. I played column 1, row 1.",
                  "You played column 6, row 1. I played column 4, row 1: four in a row, row 1, "
                  "columns 1 to 4. I win.",
                  "New game."}));
    ASSERT_EQ(Pauses.size(), 1u);

    // The person's four is told first; the computer's reply still lands,
    // told as coming after the win.
    SetUpBoard({"GY", "GY", "G", "", "", "", "Y"});
    Key(Qt::Key_4);
    EXPECT_EQ(LastTold(2),
              (std::vector<std::string>{
                  "You played column 4, row 1: four in a row, row 1, columns 1 to 4. You win. "
                  "After your win I played column 1, row 3.",
                  "New game."}));

    SetUpBoard({"", "", "GYGYGY"});
    Key(Qt::Key_3);
    EXPECT_EQ(LastTold(2), (std::vector<std::string>{"Column 3 is full. Draw.", "New game."}));

    // The cursor's column filled by the turn: its focused top cell is read
    // no more, so the line says it.
    SetUpBoard({"", "", "", "", "GYGYG"});
    Key(Qt::Key_5);
    EXPECT_EQ(LastTold(1), std::vector<std::string>{
                               "You played column 5, row 6. I played column 4, row 1. Column 5 "
                               "is full."});
}

// The keys that read the board say their line at once and change nothing:
// no disc, no sound, no cursor drawn.
TEST_F(Keys, ReadingKeysSayTheBoardTheThreatsTheLastTurnAndTheKeys) {
    SetUpBoard({"GG", "Y", "G", "YY", "", "", ""});
    const TBoard before = Board;
    const QImage drawn = Window();
    SoundsAsked().clear();
    const struct {
        Qt::Key Key;
        const char* Line;
    } cases[] = {
        {Qt::Key_R, "No turn yet."},
        {Qt::Key_B, "Row 1: green 1, 3, yellow 2, 4. Row 2: green 1, yellow 4."},
        {Qt::Key_T, "No threats."},
        {Qt::Key_Up, "Column 4: yellow, yellow. Lands in row 3."},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Line);
        Key(c.Key);
        EXPECT_EQ(LastTold(1), std::vector<std::string>{c.Line});
    }
    Key(Qt::Key_F1);
    ASSERT_EQ(LastTold(1).size(), 1u);
    EXPECT_EQ(LastTold(1)[0].rfind("Keys: 1 to 7", 0), 0u) << LastTold(1)[0];
    EXPECT_EQ(Board, before);
    EXPECT_TRUE(SoundsAsked().empty());
    EXPECT_EQ(Window(), drawn);

    Key(Qt::Key_5);
    const std::string turn = "You played column 5, row 1. I played column 1, row 3.";
    Key(Qt::Key_R);
    EXPECT_EQ(LastTold(2), (std::vector<std::string>{turn, turn}));
}

// The board's cells in words, rows counted from the bottom as the game
// counts them, and no table, whose reader would read whole rows and number
// them from the top.
QAccessibleInterface* Cell(QAccessibleInterface* board, int col, int row) {
    return board->child((ROW_COUNT - row) * COLUMN_COUNT + col - 1);
}

QAccessibleInterface* Focused(QAccessibleInterface* board) {
    QAccessibleInterface* cell = board->focusChild();
    EXPECT_NE(cell, nullptr);
    EXPECT_TRUE(cell == nullptr || cell->state().focused);
    return cell;
}

TEST_F(Keys, TheBoardIsCellsInWordsWithTheCursorsLandingCellFocused) {
    SetUpBoard({"G", "", "", "GYG", "", "GYGYGY"});
    QAccessibleInterface* board = QAccessible::queryAccessibleInterface(ClientAreaOf(*Form1));
    ASSERT_NE(board, nullptr);
    EXPECT_EQ(board->text(QAccessible::Name), "Board");
    // The window greets a reader in one sentence, with nothing on screen.
    EXPECT_EQ(QAccessible::queryAccessibleInterface(Form1->Handle()->Frame)
                  ->text(QAccessible::Description),
              "You play green. Keys 1 to 7 drop a disc; F1 says all keys.");
    EXPECT_EQ(board->tableInterface(), nullptr);
    EXPECT_NE(board->role(), QAccessible::Table);
    EXPECT_EQ(Cell(board, 1, 1)->text(QAccessible::Name), "column 1, row 1, green");
    EXPECT_EQ(Cell(board, 4, 3)->text(QAccessible::Name), "column 4, row 3, green");
    EXPECT_EQ(Cell(board, 4, 2)->text(QAccessible::Name), "column 4, row 2, yellow");
    EXPECT_EQ(Cell(board, 7, 6)->text(QAccessible::Name), "column 7, row 6, empty");
    EXPECT_EQ(board->indexOfChild(Cell(board, 5, 4)), 2 * 7 + 4);
    const QRect cell = Cell(board, 2, 4)->rect();
    EXPECT_EQ(cell.size(), QSize(CELL_W, CELL_H));
    EXPECT_EQ(cell.topLeft(), ClientAreaOf(*Form1)->mapToGlobal(QPoint(CellLeft(2), CellTop(4))))
        << "where the board is drawn";
    EXPECT_EQ(board->childAt(cell.center().x(), cell.center().y()), Cell(board, 2, 4));

    // The cursor's cell is where a disc would land: it keeps its own words
    // and adds, as its description, what its column holds; a full column
    // says so on its top cell.
    const struct {
        Qt::Key Key;
        int Col, Row;
        const char* Name;
        const char* Words;
    } moves[] = {
        {Qt::Key_Right, 5, 1, "column 5, row 1, empty", "Column 5: empty. Lands in row 1."},
        {Qt::Key_Left, 4, 4, "column 4, row 4, empty",
         "Column 4: green, yellow, green. Lands in row 4."},
        {Qt::Key_Home, 1, 2, "column 1, row 2, empty", "Column 1: green. Lands in row 2."},
        {Qt::Key_End, 7, 1, "column 7, row 1, empty", "Column 7: empty. Lands in row 1."},
        {Qt::Key_Left, 6, 6, "column 6, row 6, yellow", "Column 6 is full."},
    };
    for (const auto& move : moves) {
        SCOPED_TRACE(move.Words);
        Key(move.Key);
        QAccessibleInterface* focused = Focused(board);
        ASSERT_NE(focused, nullptr);
        EXPECT_EQ(focused, Cell(board, move.Col, move.Row));
        EXPECT_EQ(focused->text(QAccessible::Name), move.Name);
        EXPECT_EQ(focused->text(QAccessible::Description), move.Words);
    }
    EXPECT_EQ(Cell(board, 5, 1)->text(QAccessible::Name), "column 5, row 1, empty")
        << "a cell the cursor has left says what it holds";
    EXPECT_EQ(Cell(board, 5, 1)->text(QAccessible::Description), "") << "and nothing of the cursor";

    // After a turn, whether a digit's or the cursor's, the focus is on the
    // played column's new landing cell. The computer replies in column 3
    // both times. With no reader listening the move is quiet: the turn's
    // line says it, and the cell only its own words.
    Key(Qt::Key_2);
    ASSERT_EQ(Board, BoardOf({"G", "G", "Y", "GYG", "", "GYGYGY"})) << BoardText(Board);
    EXPECT_EQ(Focused(board), Cell(board, 2, 2));
    EXPECT_EQ(Focused(board)->text(QAccessible::Name), "column 2, row 2, empty");
    EXPECT_EQ(Focused(board)->text(QAccessible::Description), "");
    Key(Qt::Key_Return);
    ASSERT_EQ(Board, BoardOf({"G", "GG", "YY", "GYG", "", "GYGYGY"})) << BoardText(Board);
    EXPECT_EQ(Focused(board), Cell(board, 2, 3));
    // The next cursor key says the column again.
    Key(Qt::Key_Right);
    Key(Qt::Key_Left);
    EXPECT_EQ(Focused(board)->text(QAccessible::Description),
              "Column 2: green, green. Lands in row 3.");
}

} // namespace
