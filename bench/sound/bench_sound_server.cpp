// How soon a cue is heard through a real sound server, and what it costs
// the program: the time from PlayCue to the cue's first sample on the
// server's output (recorded from its monitor, so about 2 ms late at worst),
// and the processor time the program spends on it up to then (all threads).
// The sound device is open only while a cue plays, so a cue usually starts
// from a closed device; after the server has gone and come back, the first
// cue also reconnects. Also the processor time of ten idle seconds, and
// whether the start-up tune plays whole, at rest and with every core busy:
// the times the server saw the program's stream run dry, and the tune's
// length as recorded. Runs its own PulseAudio server with a null sink.

#include <benchmark/benchmark.h>

#include <csignal>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <memory>
#include <thread>
#include <vector>

#include "bench/support/sound_server.h"
#include "platform/audio/sound_stream.h"
#include "sound/play_cue.h"

namespace {

using Clock = MonitorRecording::Clock;
using namespace std::chrono_literals;

constexpr int TUNE = 0; // the start-up tune: 15.9 s
constexpr auto TUNE_LENGTH = 15900ms;
constexpr int POP = 3; // the press cue: 0.42 s, starts loud
// Silence long enough for the program to have closed its device (it waits
// two seconds after a cue).
constexpr auto CLOSED = 3000ms;

std::unique_ptr<SoundServer> server;
std::unique_ptr<MonitorRecording> heard;

double processSeconds() {
    timespec now{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &now);
    return double(now.tv_sec) + double(now.tv_nsec) * 1e-9;
}

// Waits until the output has been silent for `quiet`: the cue has ended
// and, given long enough, the program has closed its device.
void waitForSilence(std::chrono::milliseconds quiet) {
    while (Clock::now() - heard->LastSound() < quiet)
        std::this_thread::sleep_for(10ms);
}

// Plays the press cue and times it to its first sample on the output.
void timeCue(benchmark::State& state, double& processorSeconds) {
    const std::size_t onset = heard->Onsets();
    const double processor = processSeconds();
    const auto asked = Clock::now();
    PlayCue(POP);
    const auto first = heard->WaitForOnset(onset, 10s);
    if (first == Clock::time_point{}) {
        state.SkipWithError("the cue was not heard");
        return;
    }
    processorSeconds += processSeconds() - processor;
    state.SetIterationTime(std::chrono::duration<double>(first - asked).count());
}

void reportProcessor(benchmark::State& state, double processorSeconds) {
    state.counters["cpu_ms"] =
        benchmark::Counter(processorSeconds * 1e3 / double(state.iterations()));
}

// The device closed: the program has been silent for a while.
void BM_CueFromClosedDevice(benchmark::State& state) {
    double processor = 0;
    for (auto _ : state) {
        waitForSilence(CLOSED);
        timeCue(state, processor);
    }
    reportProcessor(state, processor);
}
BENCHMARK(BM_CueFromClosedDevice)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond)
    ->Iterations(1)
    ->Repetitions(10);

// The device still open, just after the cue before has ended: a press soon
// after the one before, and how every cue started while the device stayed
// open for the whole run.
void BM_CueOnOpenDevice(benchmark::State& state) {
    double processor = 0;
    for (auto _ : state) {
        waitForSilence(150ms);
        PlayCue(POP);
        heard->WaitForOnset(heard->Onsets(), 10s);
        waitForSilence(150ms);
        timeCue(state, processor);
    }
    reportProcessor(state, processor);
}
BENCHMARK(BM_CueOnOpenDevice)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond)
    ->Iterations(1)
    ->Repetitions(10);

// The server killed and started again while the program was silent: the
// first cue after it reconnects to the server.
void BM_FirstCueAfterServerRestart(benchmark::State& state) {
    double processor = 0;
    for (auto _ : state) {
        waitForSilence(CLOSED);
        heard.reset();
        server->Kill();
        server->Start();
        heard = std::make_unique<MonitorRecording>(*server);
        // A null sink plays its first two seconds after the server starts
        // as one block, and a stream that begins within them waits for its
        // end: that is the test server's, whoever plays.
        std::this_thread::sleep_for(2500ms);
        timeCue(state, processor);
    }
    reportProcessor(state, processor);
}
BENCHMARK(BM_FirstCueAfterServerRestart)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond)
    ->Iterations(1)
    ->Repetitions(10);

// A process spinning on each core for as long as it lives, as a build or a
// busy desktop does: the program's threads get the processor only in turns.
class BusyCores {
public:
    BusyCores() {
        for (unsigned k = 0; k < std::thread::hardware_concurrency(); ++k) {
            const pid_t child = fork();
            if (child == 0) {
                volatile unsigned long spin = 0;
                for (;;)
                    spin = spin + 1;
            }
            spinners.push_back(child);
        }
    }
    ~BusyCores() {
        for (const pid_t child : spinners) {
            kill(child, SIGKILL);
            waitpid(child, nullptr, 0);
        }
    }
    BusyCores(const BusyCores&) = delete;
    BusyCores& operator=(const BusyCores&) = delete;

private:
    std::vector<pid_t> spinners;
};

// The start-up tune from a closed device, at rest (0) or with every core
// busy (1). Counters: the times the server saw the program's stream run dry
// while the tune played (0 when it plays whole), and the tune's length from
// its first sample to its last as recorded from the output, in frames of
// the output: the same in every run when the tune plays whole, as a stream
// that runs dry is heard with a gap or a jump.
void BM_StartUpTuneUnderruns(benchmark::State& state) {
    for (auto _ : state) {
        waitForSilence(CLOSED);
        const std::unique_ptr<BusyCores> load =
            state.range(0) != 0 ? std::make_unique<BusyCores>() : nullptr;
        const std::size_t onset = heard->Onsets();
        const auto asked = Clock::now();
        PlayCue(TUNE);
        if (heard->WaitForOnset(onset, 10s) == Clock::time_point{}) {
            state.SkipWithError("the tune was not heard");
            return;
        }
        // The stream's start, before its lead-in, is behind us now.
        const std::size_t before = server->Underruns();
        std::this_thread::sleep_until(asked + TUNE_LENGTH);
        waitForSilence(500ms);
        state.counters["underruns"] = double(server->Underruns() - before);
        state.counters["heard_frames"] = double(heard->FramesSinceOnset(onset));
        state.SetIterationTime(double(heard->FramesSinceOnset(onset)) / 44100.0);
    }
}
BENCHMARK(BM_StartUpTuneUnderruns)
    ->ArgName("busy")
    ->Arg(0)
    ->Arg(1)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond)
    ->Iterations(1)
    ->Repetitions(5);

// The processor time a cue costs while there is no server: the program tries
// to reach it at most once a second, so each cue here, a second apart, tries.
void BM_CueWithServerGone(benchmark::State& state) {
    waitForSilence(CLOSED);
    heard.reset();
    server->Kill();
    for (auto _ : state) {
        std::this_thread::sleep_for(1100ms);
        const double processor = processSeconds();
        PlayCue(POP);
        std::this_thread::sleep_for(200ms);
        state.SetIterationTime(processSeconds() - processor);
    }
    server->Start();
    heard = std::make_unique<MonitorRecording>(*server);
}
BENCHMARK(BM_CueWithServerGone)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond)
    ->Iterations(1)
    ->Repetitions(10);

// What the sound costs the process while nothing plays: processor time over
// ten seconds once a cue has ended and the device has closed (the recording
// of the output stopped, so only the program's own threads count).
void BM_IdleAfterCue(benchmark::State& state) {
    for (auto _ : state) {
        PlayCue(POP);
        heard->WaitForOnset(heard->Onsets(), 10s);
        waitForSilence(CLOSED);
        heard.reset();
        const double processor = processSeconds();
        std::this_thread::sleep_for(10s);
        state.SetIterationTime(processSeconds() - processor);
        heard = std::make_unique<MonitorRecording>(*server);
    }
}
BENCHMARK(BM_IdleAfterCue)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond)
    ->Iterations(1)
    ->Repetitions(1);

} // namespace

int main(int argc, char** argv) {
    // As the program's main does, before any thread.
    ConfigureSoundStream();
    server = std::make_unique<SoundServer>("bench_sound_server");
    heard = std::make_unique<MonitorRecording>(*server);
    ::setenv("SDL_AUDIODRIVER", "pulseaudio", 1);
    // The first cue loads the audio libraries: not what is measured here.
    PlayCue(POP);
    if (heard->WaitForOnset(0, 20s) == Clock::time_point{}) {
        std::fprintf(stderr, "bench_sound_server: no sound came through the server\n");
        return 1;
    }
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    heard.reset();
    server.reset();
    return 0;
}
