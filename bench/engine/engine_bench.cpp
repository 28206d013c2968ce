// The computer's whole thought happens inside one press of the person's, so
// a search has to stay far below what a person notices.

#include <benchmark/benchmark.h>

#include "engine/evaluation.h"
#include "engine/search.h"
#include "tests/support/board_columns.h"

namespace {

constexpr auto noEvents = [] {};

void searchFrom(benchmark::State& state) {
    TSearchFields fields;
    for ([[maybe_unused]] auto _ : state) {
        benchmark::DoNotOptimize(SearchMove(fields, clYellow, noEvents));
    }
    benchmark::DoNotOptimize(fields.BestCol);
}

void BM_SearchEmptyBoard(benchmark::State& state) {
    ClearBoard();
    searchFrom(state);
}
BENCHMARK(BM_SearchEmptyBoard)->Unit(benchmark::kMicrosecond);

// Twenty discs in, every column open: a middle-game search with leaves of 24
// discs.
void BM_SearchMidgame(benchmark::State& state) {
    SetUpBoard(MIDGAME);
    searchFrom(state);
}
BENCHMARK(BM_SearchMidgame)->Unit(benchmark::kMicrosecond);

void BM_EvaluateMidgame(benchmark::State& state) {
    SetUpBoard(MIDGAME);
    for ([[maybe_unused]] auto _ : state) {
        benchmark::DoNotOptimize(EvaluatePosition());
        benchmark::ClobberMemory();
    }
}
BENCHMARK(BM_EvaluateMidgame);

} // namespace
