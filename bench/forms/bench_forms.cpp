// The main window's drawing and the message loop's cost, offscreen:
// DrawBoard (42 cells, the block copy, the banner), two of its steps on
// their own (the cells; the banner, written twice in bold 96 px "Arial"),
// so that the block copy is what is left, DrawBoard with the screen brought
// up to date, and ProcessMessages with nothing to do, which the search calls
// after every trial placement.

#include <benchmark/benchmark.h>

#include <QLibraryInfo>
#include <QTranslator>

#include <cstdlib>

#include "engine/board.h"
#include "platform/components/application.h"
#include "platform/resource/translation.h"
#include "tests/support/main_window_fixture.h"
#include "ui/upuzz.h"

namespace {

void MakeMainWindow() {
    if (Form1 != nullptr)
        return;
    // Kept to the end of the run; never closed.
    new TMainWindowFixture;
    for (int i = 0; i < 10; ++i)
        Application->ProcessMessages();
}

void BM_DrawBoard(benchmark::State& state) {
    MakeMainWindow();
    StatusText = state.range(0) != 0 ? "QUADREL 4" : "";
    Board[4][1] = clGreen;
    Board[4][2] = clYellow;
    for (auto _ : state)
        Form1->DrawBoard();
    Form1->Update();
}
BENCHMARK(BM_DrawBoard)->ArgName("banner")->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);

void BM_DrawCells(benchmark::State& state) {
    MakeMainWindow();
    Board[4][1] = clGreen;
    Board[4][2] = clYellow;
    for (auto _ : state)
        Form1->DrawCells();
}
BENCHMARK(BM_DrawCells)->Unit(benchmark::kMicrosecond);

void BM_DrawStatusText(benchmark::State& state) {
    MakeMainWindow();
    StatusText = "QUADREL 4";
    for (auto _ : state)
        DrawStatusText();
    Form1->Update();
}
BENCHMARK(BM_DrawStatusText)->Unit(benchmark::kMicrosecond);

void BM_DrawBoardThenUpdate(benchmark::State& state) {
    MakeMainWindow();
    StatusText = "QUADREL 4";
    for (auto _ : state) {
        Form1->DrawBoard();
        Form1->Update();
    }
}
BENCHMARK(BM_DrawBoardThenUpdate)->Unit(benchmark::kMicrosecond);

void BM_ProcessMessagesIdle(benchmark::State& state) {
    MakeMainWindow();
    Form1->Timer1->SetEnabled(false);
    for (auto _ : state)
        Application->ProcessMessages();
}
BENCHMARK(BM_ProcessMessagesIdle)->Unit(benchmark::kMicrosecond);

} // namespace

// What a language costs at start-up beyond English: its catalogue read from
// the program's resources (English reads none), and the toolkit's own
// catalogue loaded from where the toolkit keeps it.
void BM_ReadGermanCatalogue(benchmark::State& state) {
    for (auto _ : state)
        SetLanguage("de");
    SetLanguage("");
}
BENCHMARK(BM_ReadGermanCatalogue)->Unit(benchmark::kMicrosecond);

void BM_LoadToolkitGermanCatalogue(benchmark::State& state) {
    for (auto _ : state) {
        QTranslator toolkit;
        benchmark::DoNotOptimize(
            toolkit.load("qtbase_de", QLibraryInfo::path(QLibraryInfo::TranslationsPath)));
    }
}
BENCHMARK(BM_LoadToolkitGermanCatalogue)->Unit(benchmark::kMicrosecond);

int main(int argc, char** argv) {
    setenv("QT_QPA_PLATFORM", "offscreen", 0);
    benchmark::Initialize(&argc, argv);
    Application->Initialize();
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
