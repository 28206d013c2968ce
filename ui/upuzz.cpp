#include "ui/upuzz.h"

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <optional>

#include "engine/evaluation.h"
#include "platform/components/application.h"
#include "platform/graphics/canvas.h"
#include "platform/graphics/gdi.h"
#include "platform/resource/translation.h"
#include "platform/window/accessibility.h"
#include "platform/window/sleep.h"
#include "sound/play_cue.h"
#include "ui/banner.h"
#include "ui/game_keys.h"
#include "ui/game_words.h"
#include "ui/unit2.h"

TForm1* Form1 = nullptr;
std::string StatusText;

const TPublished& TForm1::Published() {
    static const TPublished table = TPublished::Of<TForm1>("TForm1")
                                        .Field("Image1", &TForm1::Image1)
                                        .Field("Timer1", &TForm1::Timer1)
                                        .Field("OvrinSystemMenu1", &TForm1::OvrinSystemMenu1)
                                        .Field("PopupMenu1", &TForm1::PopupMenu1)
                                        .Field("About1", &TForm1::About1)
                                        .Field("N1", &TForm1::N1)
                                        .Method("FormCreate", &TForm1::FormCreate)
                                        .Method("FormDestroy", &TForm1::FormDestroy)
                                        .Method("FormPaint", &TForm1::FormPaint)
                                        .Method("Image1MouseDown", &TForm1::Image1MouseDown)
                                        .Method("FormKeyDown", &TForm1::FormKeyDown)
                                        .Method("Timer1Timer", &TForm1::Timer1Timer)
                                        .Method("About1Click", &TForm1::About1Click);
    return table;
}

void TForm1::FormCreate(TObject*) {
    PlayCue(START_UP_CUE);
    Idle = true;
    StatusText = "QUADREL 4";
    toldLinesTimer = new TTimer(this);
    toldLinesTimer->SetEnabled(false);
    toldLinesTimer->OnTimer = [this](TObject*) {
        toldLines.SayDue();
        sayWhenDue();
    };
    ClearBoard();
    DrawBoard();
    // Screen readers meet the board cell by cell, its top row first, and the
    // window tells them how to play without a mouse.
    SetAccessibleGrid(
        // TRANSLATORS: the board as a screen reader names it.
        Handle(), {Tr("Board"), ROW_COUNT, COLUMN_COUNT,
                   [this](int row, int column) { return CellRect(column + 1, ROW_COUNT - row); },
                   [](int row, int column) { return CellWords(column + 1, ROW_COUNT - row); }});
    SetAccessibleGreeting(Handle(), GreetingWords());
    followCursor();
}

// The start-up timer runs once: it resets the board and switches itself off.
// After a slow start its tick can come from inside the search of a press
// made before it; a reset then would pull the board from under the search,
// whose reply would land on the emptied board, floating. So it leaves that
// game alone.
void TForm1::Timer1Timer(TObject*) {
    if (Depth == 0) {
        Idle = true;
        ClearBoard();
        DrawBoard();
    }
    Timer1->SetEnabled(false);
}

void TForm1::About1Click(TObject*) {
    PlayCue(ABOUT_CUE);
    Form2->ShowAbout();
}

void TForm1::FormPaint(TObject*) {
    DrawBoard();
}

void TForm1::FormDestroy(TObject*) {
    PlayCue(CLOSING_CUE);
    Sleep(2000);
}

namespace {

// The banners of the three endings, spaces and all: their leading spaces
// place them on the board (a translation is placed by PlaceBanner).
// TRANSLATORS: the banner of a drawn game, in 96-pixel bold capitals across
// the board; leave out the leading spaces: the banner is centred where the
// English one is. It must fit the board's width (about 12 capitals).
constexpr const char* DRAW_BANNER = TrNoop("   DRAW ! ");
// TRANSLATORS: the banner when the person playing wins; as "   DRAW ! ".
constexpr const char* PERSON_WINS_BANNER = TrNoop("  YOU WIN!");
// TRANSLATORS: the banner when the computer wins (it speaks of itself); as
// "   DRAW ! ".
constexpr const char* COMPUTER_WINS_BANNER = TrNoop("   I WIN ! ");

// A value above this, after the computer's reply, is a four of the
// computer's: one is worth at least FOUR_VALUE + 3 less the person's score,
// a few hundred at most, while a position without a four is worth a few
// hundred either way. (The person's four is tested first and is worth
// exactly PERSON_FOUR_VALUE.)
constexpr std::int32_t COMPUTER_WINS_ABOVE = 90000;

constexpr DWORD GAME_END_PAUSE_MS = 3000;

// The column cursor: a lime frame two pixels wide just inside the column's
// edges, on the cells' black corners and the blue rings' outer edges, never
// on a disc, which starts three pixels in; lime, so that it stands out from
// the board and from the window's light border alike. A dot of the
// person's green marks the cell a disc dropped there would land in.
void drawColumnCursor(TCanvas& picture, const TCellRect& top, const TCellRect& bottom,
                      const TCellRect* landing) {
    const int x1 = top.Left, x2 = top.Left + top.Width;
    const int y1 = top.Top, y2 = bottom.Top + bottom.Height;
    picture.Brush->Color = clLime;
    picture.Pen->Color = clLime;
    picture.Rectangle(x1 + 1, y1 + 1, x1 + 3, y2 - 1);
    picture.Rectangle(x2 - 3, y1 + 1, x2 - 1, y2 - 1);
    picture.Rectangle(x1 + 1, y1 + 1, x2 - 1, y1 + 3);
    picture.Rectangle(x1 + 1, y2 - 3, x2 - 1, y2 - 1);
    picture.Pen->Color = clBlack;
    if (landing != nullptr) {
        const int cx = landing->Left + landing->Width / 2, cy = landing->Top + landing->Height / 2;
        const int r = landing->Height / 6;
        picture.Brush->Color = clGreen;
        picture.Ellipse(cx - r, cy - r, cx + r, cy + r);
    }
}

} // namespace

TBoardGeometry TForm1::Geometry() const {
    return {CellW, CellH};
}

TCellRect TForm1::CellRect(std::int32_t Col, std::int32_t Row) const {
    return Geometry().InClient(Col, Row);
}

// A press plays the column under it. While a button is held the window keeps
// the mouse, so a press of another button outside the client area (beside
// it, on the title bar, below the window) arrives here too: it is no move.
// Every button plays; a press takes the keyboard's cursor away.
void TForm1::Image1MouseDown(TObject*, TMouseButton, TShiftState, int X, int Y) {
    if (X < 0 || X >= ClientWidth() || Y < 0 || Y >= ClientHeight())
        return;
    if (cursorShown) {
        cursorShown = false;
        DrawBoard();
    }
    playTurn(Geometry().ColumnAt(X));
}

// One turn is the person's disc, the computer's reply and the judgement. The
// platform holds back presses and keys that arrive while this runs (the
// search lets events run), so a turn never starts on a board that carries
// another turn's trial discs.
void TForm1::playTurn(std::int32_t Col) {
    const bool cursorColumnOpen = LandingRow(cursorCol) != FULL_COLUMN;
    PlayCue(POP_CUE);
    StatusText.clear();
    PlayerColour = clGreen;
    Idle = false;
    std::int32_t top = ROW_COUNT;
    while (top > 0 && CheckedCell(Col, top) == clWhite)
        --top;
    if (top == ROW_COUNT) {
        endGame(DRAW_BANNER, DRAW_CUE, DrawWords(Col));
        return;
    }
    const TCellPos personCell = {Col, top + 1};
    CheckedCell(Col, top + 1) = PlayerColour;
    DrawBoard();
    Update();

    SearchMove(*this, clYellow, [] { Application->ProcessMessages(); });
    // Fails only when no search has ever chosen a move: the person's disc
    // then stays without a reply and the error is reported.
    CheckedCell(BestCol, BestRow) = clYellow;
    const TCellPos computerCell = {BestCol, BestRow};
    DrawBoard();
    Update();

    // The person's four is exactly PERSON_FOUR_VALUE; anything above
    // COMPUTER_WINS_ABOVE is the computer's four, however many fours its
    // reply completes.
    const std::int32_t value = EvaluatePosition();
    if (value <= PERSON_FOUR_VALUE) {
        endGame(PERSON_WINS_BANNER, PERSON_WINS_CUE, PersonWinsWords(personCell, computerCell));
    } else if (value > COMPUTER_WINS_ABOVE) {
        endGame(COMPUTER_WINS_BANNER, COMPUTER_WINS_CUE,
                ComputerWinsWords(personCell, computerCell));
    } else {
        // The focus stays on the top cell of the cursor's column as it fills,
        // and a reader does not read the cell it is on again: the line says
        // the column is full.
        std::string line = TurnWords(personCell, computerCell);
        if (cursorColumnOpen && LandingRow(cursorCol) == FULL_COLUMN)
            line.append(" ").append(ColumnWords(cursorCol));
        lastTurnLine = line;
        focusWithNextLine();
        tell(line);
    }
}

// Announces the end of a game over the final position, holds it for three
// seconds, then leaves an empty board under the same banner until the next
// press.
void TForm1::endGame(const char* Banner, TCue Cue, const std::string& Line) {
    StatusText = Banner;
    PlayCue(Cue);
    DrawStatusText();
    lastTurnLine = Line;
    focusWithNextLine();
    tell(Line);
    Sleep(GAME_END_PAUSE_MS);
    Idle = true;
    ClearBoard();
    DrawBoard();
    // The cleared board moves the focus to the cursor's new landing cell,
    // and waits for "New game.", which waits until the ending's line has
    // been heard.
    focusWithNextLine();
    follow(NewGameWords());
}

void TForm1::FormKeyDown(TObject*, WORD& Key, TShiftState Shift) {
    // With Ctrl or Alt a key is the desktop's or the frame's, never a move.
    if (Shift.Contains(ssCtrl) || Shift.Contains(ssAlt))
        return;
    const std::optional<TKeyPress> press = KeyPressOf(Key);
    if (!press)
        return;
    switch (press->Action) {
    case TKeyAction::PlayColumn:
        cursorCol = press->Col;
        playTurn(cursorCol);
        break;
    case TKeyAction::CursorLeft:
        moveCursor(std::max(cursorCol - 1, 1));
        break;
    case TKeyAction::CursorRight:
        moveCursor(std::min(cursorCol + 1, COLUMN_COUNT));
        break;
    case TKeyAction::CursorFirst:
        moveCursor(1);
        break;
    case TKeyAction::CursorLast:
        moveCursor(COLUMN_COUNT);
        break;
    case TKeyAction::DropAtCursor:
        cursorShown = true;
        playTurn(cursorCol);
        break;
    case TKeyAction::SayColumn:
        tell(ColumnWords(cursorCol));
        break;
    case TKeyAction::ReadBoard:
        tell(BoardWords());
        break;
    case TKeyAction::SayThreats:
        tell(ThreatWords());
        break;
    case TKeyAction::RepeatTurn:
        tell(lastTurnLine.empty() ? NoTurnYetWords() : lastTurnLine);
        break;
    case TKeyAction::SayKeys:
        tell(KeysWords());
        break;
    }
    Key = 0;
}

// Tells a screen reader what just happened, in one short line.
void TForm1::tell(const std::string& Line) {
    toldLines.Answer(Line);
    sayWhenDue();
}

// Paced only while a reader listens: otherwise nobody hears the lines, and
// they are told as they come.
void TForm1::follow(const std::string& Line) {
    if (!ScreenReaderListens()) {
        tell(Line);
        return;
    }
    toldLines.Follow(Line);
    sayWhenDue();
}

void TForm1::sayWhenDue() {
    const auto due = toldLines.Due();
    toldLinesTimer->SetEnabled(false);
    if (!due)
        return;
    const auto wait =
        std::chrono::ceil<std::chrono::milliseconds>(*due - std::chrono::steady_clock::now());
    toldLinesTimer->SetInterval(static_cast<unsigned>(std::max<std::int64_t>(wait.count(), 1)));
    toldLinesTimer->SetEnabled(true);
}

void TForm1::moveCursor(std::int32_t Col) {
    cursorCol = Col;
    cursorShown = true;
    DrawBoard();
    followCursor();
}

// The screen reader's focus is on the cell a disc dropped in the cursor's
// column would land in (the top cell of a full column), set after every
// key, drop, turn, ending and new game, so the reader is always where the
// cursor is. Here it says what the column holds, or, quietly, only the
// cell's own words.
void TForm1::followCursor(bool Quietly) {
    focusWaits = false;
    FocusAccessibleCell(Handle(), ROW_COUNT - cursorCellRow(), cursorCol - 1,
                        ColumnWords(cursorCol), Quietly);
}

// A turn, an ending or a new game moves the focus and tells a line. A reader
// speaks every move of its focus, and whatever it speaks next cuts that
// off: while one listens, the move waits for the next line said and says it
// after the cell's own words, in one go. Otherwise it is made at once,
// quietly.
void TForm1::focusWithNextLine() {
    if (ScreenReaderListens())
        focusWaits = true;
    else
        followCursor(true);
}

std::int32_t TForm1::cursorCellRow() const {
    return std::min(LandingRow(cursorCol), ROW_COUNT);
}

// A line goes out as the words of the focus move that waited for it; or, when
// nothing waits or the focus stayed on its cell (which a reader does not read
// again), as a notification, the focus quietly on the cursor's cell. Returns
// all that a reader hears.
std::string TForm1::sayLine(const std::string& Line) {
    if (focusWaits) {
        if (FocusAccessibleCellSaying(Handle(), ROW_COUNT - cursorCellRow(), cursorCol - 1,
                                      Line)) {
            focusWaits = false;
            return CellWords(cursorCol, cursorCellRow()) + " " + Line;
        }
        followCursor(true);
    }
    Announce(Handle(), Line);
    return Line;
}

void TForm1::DrawCells() {
    TCanvas* picture = Image1->Canvas();
    const TBoardGeometry geometry = TBoardGeometry::OfPicture(Image1->Width(), Image1->Height());
    CellW = geometry.CellW;
    CellH = geometry.CellH;
    // Column by column, each from the top row down.
    for (int i = 1; i <= COLUMN_COUNT; ++i) {
        for (int row = ROW_COUNT; row >= 1; --row) {
            const TCellRect cell = geometry.InPicture(i, row);
            const int x1 = cell.Left, y1 = cell.Top, x2 = x1 + cell.Width, y2 = y1 + cell.Height;
            picture->Brush->Color = clBlack;
            picture->Rectangle(x1, y1, x2, y2);
            picture->Brush->Color = clRed;
            picture->Rectangle(x1 + 3, y1 + 3, x2 - 3, y2 - 3);
            picture->Brush->Color = clBlue;
            picture->Ellipse(x1, y1, x2, y2);
            picture->Brush->Color = Board[i][row];
            picture->Ellipse(x1 + 3, y1 + 3, x2 - 3, y2 - 3);
        }
    }
    if (cursorShown) {
        const std::int32_t landing = LandingRow(cursorCol);
        const TCellRect landingCell = geometry.InPicture(cursorCol, std::min(landing, ROW_COUNT));
        drawColumnCursor(*picture, geometry.InPicture(cursorCol, ROW_COUNT),
                         geometry.InPicture(cursorCol, 1),
                         landing == FULL_COLUMN ? nullptr : &landingCell);
    }
}

void TForm1::DrawBoard() {
    DrawCells();
    const TBoardPoint at = Geometry().CopyAt();
    BitBlt(Canvas()->Handle(), at.X, at.Y, TBoardGeometry::COPY_WIDTH, TBoardGeometry::COPY_HEIGHT,
           Image1->Canvas()->Handle(), 0, 0, SRCCOPY);
    DrawStatusText();
}

void DrawStatusText() {
    HDC dc = Form1->Canvas()->Handle();
    const TBoardPoint shadow = TBoardGeometry::BANNER_SHADOW_AT, text = TBoardGeometry::BANNER_AT;
    const TBannerText banner = PlaceBanner(*Form1->Canvas(), StatusText, shadow.X);
    const int length = static_cast<int>(banner.Text.size());
    // A translated banner moves sideways to where the English one stands.
    const int shift = banner.Left - shadow.X;
    SetTextColor(dc, 0x000000);
    SetBkMode(dc, TRANSPARENT);
    TextOutA(dc, shadow.X + shift, shadow.Y, banner.Text.c_str(), length);
    SetTextColor(dc, clYellow);
    SetBkMode(dc, TRANSPARENT);
    TextOutA(dc, text.X + shift, text.Y, banner.Text.c_str(), length);
}
