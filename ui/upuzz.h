#pragma once
// Unit Upuzz: the main window. The form carries the little game state that
// is not on the board (the person's colour, the cell size, and through
// TSearchFields the search's chosen move, ply count and Idle flag), and
// draws the board and the banner.

#include <cstdint>
#include <string>

#include "engine/board.h"
#include "engine/search.h"
#include "platform/components/component_class.h"
#include "platform/components/form.h"
#include "platform/components/image.h"
#include "platform/components/menu.h"
#include "platform/components/timer.h"
#include "platform/window/accessibility.h"
#include "sound/play_cue.h"
#include "ui/board_geometry.h"
#include "ui/sys_menu.h"
#include "ui/told_lines.h"

class TForm1 : public TForm, public TSearchFields {
public:
    using TForm::TForm;

    TImage* Image1 = nullptr; // the off-screen drawing surface, outside the client area
    TTimer* Timer1 = nullptr; // one-shot start-up timer
    TOvrinSystemMenu* OvrinSystemMenu1 = nullptr; // puts PopupMenu1 into the system menu
    TPopupMenu* PopupMenu1 = nullptr;             // the system-menu entries, not a context menu
    TMenuItem* About1 = nullptr;
    TMenuItem* N1 = nullptr;
    TColor PlayerColour = 0;
    // The cell size: 0 until the first DrawBoard, which sets both from
    // Image1's size through TBoardGeometry.
    std::int32_t CellW = 0;
    std::int32_t CellH = 0;

    void FormCreate(TObject* Sender);
    void FormDestroy(TObject* Sender);
    void FormPaint(TObject* Sender);
    void Image1MouseDown(TObject* Sender, TMouseButton Button, TShiftState Shift, int X, int Y);
    // The keys of GameKeys (ui/game_keys.h): each becomes its action, which
    // runs here. A key's turn is the very turn a press over that column
    // plays.
    void FormKeyDown(TObject* Sender, WORD& Key, TShiftState Shift);
    void Timer1Timer(TObject* Sender);
    // The system menu's "About Quadrel 4": the click cue, and the About
    // dialog shown without blocking the game.
    void About1Click(TObject* Sender);

    // Paints all 42 cells into Image1's bitmap, copies it into the window in
    // one block, then writes the banner over it.
    void DrawBoard();
    // The first of those steps: the cells, and the column cursor if shown.
    void DrawCells();

    // The board's geometry as the last DrawBoard found it.
    TBoardGeometry Geometry() const;
    // Where a cell (Row 1 at the bottom) lies in the client area, as DrawBoard
    // puts it there.
    TCellRect CellRect(std::int32_t Col, std::int32_t Row) const;

    static const TPublished& Published();

private:
    // One whole turn in column Col, for a press and a key alike.
    void playTurn(std::int32_t Col);
    void endGame(const char* Banner, TCue Cue, const std::string& Line);
    void moveCursor(std::int32_t Col);
    void followCursor(bool Quietly = false);
    void focusWithNextLine();
    std::int32_t cursorCellRow() const;
    // A line for screen readers that answers what the person did, and one
    // of the game's own accord (ui/told_lines.h).
    void tell(const std::string& Line);
    void follow(const std::string& Line);
    void sayWhenDue();

    std::string sayLine(const std::string& Line);

    TToldLines toldLines{[this](const std::string& line) { return sayLine(line); }};
    bool focusWaits = false;          // the focus moves with the next line said
    TTimer* toldLinesTimer = nullptr; // says what waits in toldLines when it is due
    std::string lastTurnLine;         // for the key that repeats it

    // The keyboard's column cursor: drawn once a cursor key has been used,
    // until the mouse is pressed in the board.
    std::int32_t cursorCol = 4;
    bool cursorShown = false;
};

extern TForm1* Form1;

// The banner written over the board: "QUADREL 4" from start-up, empty during
// a game, the outcome after one.
extern std::string StatusText;

// Writes StatusText straight into the window, over what it shows: a black
// copy, then the yellow text a few pixels off (TBoardGeometry's banner
// points).
void DrawStatusText();
