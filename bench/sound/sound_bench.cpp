// How long PlayCue keeps its caller: the press cue is started ahead of every
// move and the start-up cue is almost 16 seconds long, so neither may wait
// for decoding or playing. Plays on SDL's disk driver into /dev/null, a real
// device that needs no sound server.

#include <benchmark/benchmark.h>

#include <cstdlib>

#include "sound/play_cue.h"

namespace {

void BM_PlayCue(benchmark::State& state) {
    const int cue = int(state.range(0));
    for (auto _ : state)
        PlayCue(cue);
}
BENCHMARK(BM_PlayCue)->Arg(0)->Arg(3)->ArgName("cue");

// A new cue while the one before is still being decoded or played.
void BM_PlayCueAlternating(benchmark::State& state) {
    int cue = 0;
    for (auto _ : state) {
        PlayCue(cue);
        cue = 3 - cue;
    }
}
BENCHMARK(BM_PlayCueAlternating);

} // namespace

int main(int argc, char** argv) {
    ::setenv("SDL_AUDIODRIVER", "disk", 1);
    ::setenv("SDL_DISKAUDIOFILE", "/dev/null", 1);
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
