#include "ui/upuzz.h"

#include "platform/canvas.h"
#include "platform/gdi.h"
#include "platform/sleep.h"
#include "sound/play_cue.h"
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
                                        .Method("Timer1Timer", &TForm1::Timer1Timer)
                                        .Method("About1Click", &TForm1::About1Click);
    return table;
}

void TForm1::FormCreate(TObject*) {
    PlayCue(0);
    Idle = true;
    StatusText = "QUADREL 4";
    ClearBoard();
    DrawBoard();
}

// The start-up timer runs once: it resets the board and switches itself off.
void TForm1::Timer1Timer(TObject*) {
    Idle = true;
    ClearBoard();
    DrawBoard();
    Timer1->SetEnabled(false);
}

void TForm1::About1Click(TObject*) {
    PlayCue(1);
    Form2->Show();
}

void TForm1::FormPaint(TObject*) {
    DrawBoard();
}

void TForm1::FormDestroy(TObject*) {
    PlayCue(4);
    Sleep(2000);
}

// One press is one whole turn of the game; the turn cycle is not written yet.
void TForm1::Image1MouseDown(TObject*, TMouseButton, TShiftState, int, int) {}

void TForm1::DrawBoard() {
    TCanvas* picture = Image1->Canvas();
    CellW = Image1->Width() / 7;
    CellH = Image1->Height() / 7;
    // Screen row j = 1 is the top; it shows board row 7 - j. The picture's
    // top band (j = 0) is never painted and never shown.
    for (int i = 1; i <= COLUMN_COUNT; ++i) {
        for (int j = 1; j <= ROW_COUNT; ++j) {
            const int x1 = (i - 1) * CellW, y1 = j * CellH, x2 = i * CellW, y2 = (j + 1) * CellH;
            picture->Brush->Color = clBlack;
            picture->Rectangle(x1, y1, x2, y2);
            picture->Brush->Color = clRed;
            picture->Rectangle(x1 + 3, y1 + 3, x2 - 3, y2 - 3);
            picture->Brush->Color = clBlue;
            picture->Ellipse(x1, y1, x2, y2);
            picture->Brush->Color = Board[i][7 - j];
            picture->Ellipse(x1 + 3, y1 + 3, x2 - 3, y2 - 3);
        }
    }
    // Fixed numbers: the block is taller than the picture and the window cuts
    // off what falls below its client area.
    BitBlt(Canvas()->Handle(), 0, -78, 750, 600, picture->Handle(), 0, 0, SRCCOPY);
    DrawStatusText();
}

void DrawStatusText() {
    HDC dc = Form1->Canvas()->Handle();
    const int length = static_cast<int>(StatusText.size());
    SetTextColor(dc, 0x000000);
    SetBkMode(dc, TRANSPARENT);
    TextOutA(dc, 110, 180, StatusText.c_str(), length);
    SetTextColor(dc, clYellow);
    SetBkMode(dc, TRANSPARENT);
    TextOutA(dc, 116, 186, StatusText.c_str(), length);
}
