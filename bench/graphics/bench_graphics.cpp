// The drawing primitives the main window's redraw is made of, each on its
// own: 42 cells of four shapes each into a 750 x 550 bitmap, the block copy
// into the 750 x 468 client area, and the banner written twice in bold 96 px
// "Arial". The real DrawBoard, all three together, is timed in bench_forms.

#include "platform/graphics/bitmap.h"
#include "platform/graphics/canvas_qt.h"
#include "platform/graphics/gdi.h"

#include <QGuiApplication>
#include <benchmark/benchmark.h>
#include <cstring>
#include <memory>

namespace {

// A board in mid-game: empty, the person's and the computer's cells.
constexpr TColor CELL_COLOURS[] = {0xFFFFFF, 0x008000, 0x00FFFF};
constexpr char BANNER[] = "QUADREL 4";

struct TWindow {
    TWindow() : Surface(750, 468, QImage::Format_RGB32), Canvas(std::make_unique<HDC__>(Surface)) {
        Surface.fill(0xFFFFFFFF);
        Canvas.Font->Name = "Arial";
        Canvas.Font->Height = -96;
        Canvas.Font->Style = TFontStyles() << fsBold;
        Picture.SetSize(750, 550);
    }

    void DrawCells() {
        TCanvas* cv = Picture.Canvas();
        const int cellW = Picture.Width() / 7, cellH = Picture.Height() / 7;
        for (int i = 1; i <= 7; ++i) {
            for (int j = 1; j <= 6; ++j) {
                const int x1 = (i - 1) * cellW, y1 = j * cellH, x2 = i * cellW,
                          y2 = (j + 1) * cellH;
                cv->Brush->Color = clBlack;
                cv->Rectangle(x1, y1, x2, y2);
                cv->Brush->Color = clRed;
                cv->Rectangle(x1 + 3, y1 + 3, x2 - 3, y2 - 3);
                cv->Brush->Color = clBlue;
                cv->Ellipse(x1, y1, x2, y2);
                cv->Brush->Color = CELL_COLOURS[(i * 5 + j * 3) % 3];
                cv->Ellipse(x1 + 3, y1 + 3, x2 - 3, y2 - 3);
            }
        }
    }
    void CopyToWindow() {
        BitBlt(Canvas.Handle(), 0, -78, 750, 600, Picture.Canvas()->Handle(), 0, 0, SRCCOPY);
    }
    void DrawBanner() {
        HDC dc = Canvas.Handle();
        const int length = static_cast<int>(std::strlen(BANNER));
        SetTextColor(dc, 0x000000);
        SetBkMode(dc, TRANSPARENT);
        TextOutA(dc, 110, 180, BANNER, length);
        SetTextColor(dc, 0x00FFFF);
        SetBkMode(dc, TRANSPARENT);
        TextOutA(dc, 116, 186, BANNER, length);
    }

    QImage Surface;
    TCanvas Canvas;
    TBitmap Picture;
};

void BM_Cells(benchmark::State& state) {
    TWindow window;
    for (auto _ : state) {
        window.DrawCells();
    }
}
BENCHMARK(BM_Cells)->Unit(benchmark::kMillisecond);

void BM_BlockCopy(benchmark::State& state) {
    TWindow window;
    for (auto _ : state) {
        window.CopyToWindow();
    }
}
BENCHMARK(BM_BlockCopy)->Unit(benchmark::kMillisecond);

void BM_Banner(benchmark::State& state) {
    TWindow window;
    for (auto _ : state) {
        window.DrawBanner();
    }
}
BENCHMARK(BM_Banner)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) {
        return 1;
    }
    // Drawing needs fonts, not a screen.
    if (!qEnvironmentVariableIsSet("QT_QPA_PLATFORM")) {
        qputenv("QT_QPA_PLATFORM", "offscreen");
    }
    QGuiApplication app(argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
