// The computer's whole thought happens inside one press of the person's, so
// a search has to stay far below what a person notices.

#include <benchmark/benchmark.h>

#include <cstdint>
#include <utility>
#include <vector>

#include "engine/evaluation.h"
#include "engine/search.h"

namespace {

using TDiscs = std::vector<std::pair<std::int32_t, std::int32_t>>;

// Twenty discs in, no four, every column open (heights 4, 2, 3, 4, 3, 2, 2):
// a middle-game search with leaves of 24 discs.
void setUpMidgame() {
    const TDiscs greens = {{1, 2}, {2, 2}, {3, 1}, {4, 1}, {4, 2},
                           {4, 4}, {5, 1}, {6, 2}, {7, 1}, {7, 2}};
    const TDiscs yellows = {{1, 1}, {1, 3}, {1, 4}, {2, 1}, {3, 2},
                            {3, 3}, {4, 3}, {5, 2}, {5, 3}, {6, 1}};
    ClearBoard();
    for (const auto& [col, row] : greens) {
        Board[col][row] = clGreen;
    }
    for (const auto& [col, row] : yellows) {
        Board[col][row] = clYellow;
    }
}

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

void BM_SearchMidgame(benchmark::State& state) {
    setUpMidgame();
    searchFrom(state);
}
BENCHMARK(BM_SearchMidgame)->Unit(benchmark::kMicrosecond);

void BM_EvaluateMidgame(benchmark::State& state) {
    setUpMidgame();
    for ([[maybe_unused]] auto _ : state) {
        benchmark::DoNotOptimize(EvaluatePosition());
        benchmark::ClobberMemory();
    }
}
BENCHMARK(BM_EvaluateMidgame);

} // namespace
