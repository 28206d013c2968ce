// Start-up in a desktop session (Xvfb, openbox, a session bus): the time from
// exec to the empty board on the screen, against a bare toolkit window built
// the same way (exec to its red on the screen) and against the floor (that
// window plus what the design cannot do without, floor_window.cpp), and the
// programs' resident memory three seconds after start. The program runs in
// English and in German (LANGUAGE=de), and, when QUADREL_BENCH_BEFORE names
// another build of it, that build too (in English), for a before and after
// in one run. The programs take turns, round by round; each launch is one
// repetition, and the report's median is over ten rounds (memory: five).

#include <benchmark/benchmark.h>

#include <array>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <fcntl.h>
#include <fstream>
#include <functional>
#include <string>
#include <sys/resource.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>
#include <vector>

#include "bench/support/desktop.h"

namespace {

// Starts `command` on the session's display, quietly, in `language`.
pid_t spawn(const std::vector<std::string>& command, const char* language = "en") {
    const pid_t pid = fork();
    if (pid == 0) {
        setenv("SDL_AUDIODRIVER", "dummy", 1);
        setenv("LANGUAGE", language, 1);
        unsetenv("QT_QPA_PLATFORM");
        std::vector<char*> argv;
        for (const std::string& word : command)
            argv.push_back(const_cast<char*>(word.c_str()));
        argv.push_back(nullptr);
        const int quiet = open("/dev/null", O_WRONLY);
        dup2(quiet, 1);
        dup2(quiet, 2);
        execvp(argv[0], argv.data());
        _exit(127);
    }
    return pid;
}

// Ends the process; returns the processor time it used, in milliseconds.
double stop(pid_t pid) {
    kill(pid, SIGKILL);
    rusage usage{};
    wait4(pid, nullptr, 0, &usage);
    return (usage.ru_utime.tv_sec + usage.ru_stime.tv_sec) * 1e3 +
           (usage.ru_utime.tv_usec + usage.ru_stime.tv_usec) / 1e3;
}

// One desktop session for the whole run: an X server, a session bus and a
// window manager.
class Session {
public:
    Session() : server("bench_startup"), bus("bench_startup"), wm(spawn({"openbox"})) {
        std::this_thread::sleep_for(std::chrono::milliseconds(500));
    }
    ~Session() { stop(wm); }

    std::uint32_t Pixel(int x, int y) { return screen.Pixel(x, y); }

    // Seconds from exec until shown() holds; the process is then ended.
    // Its processor time until then goes to ProcessorMs: on a busy machine
    // that is the steadier figure.
    double Launch(const std::string& program, const std::function<bool()>& shown,
                  const char* language) {
        while (shown()) // the last launch's window must be gone first
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        const auto start = std::chrono::steady_clock::now();
        const pid_t pid = spawn({program}, language);
        while (!shown())
            std::this_thread::sleep_for(std::chrono::microseconds(500));
        const std::chrono::duration<double> took = std::chrono::steady_clock::now() - start;
        ProcessorMs = stop(pid);
        return took.count();
    }

    // Resident memory in MiB, `after` seconds after exec.
    double ResidentMiB(const std::string& program, int after, const char* language) {
        const pid_t pid = spawn({program}, language);
        std::this_thread::sleep_for(std::chrono::seconds(after));
        std::ifstream status("/proc/" + std::to_string(pid) + "/status");
        double kib = 0;
        for (std::string line; std::getline(status, line);)
            if (line.rfind("VmRSS:", 0) == 0)
                kib = std::stod(line.substr(6));
        stop(pid);
        return kib / 1024;
    }

    double ProcessorMs = 0;

private:
    XServer server;
    XConnection screen;
    SessionBus bus;
    pid_t wm;
};

Session& session() {
    static Session instance;
    return instance;
}

// The main window is centred: its client area starts 3 pixels in and below
// the 20-pixel title bar.
constexpr int CLIENT_X = (SCREEN_WIDTH - 756) / 2 + 3, CLIENT_Y = (SCREEN_HEIGHT - 494) / 2 + 23;

bool boardShown() {
    Session& s = session();
    return s.Pixel(CLIENT_X + 53, CLIENT_Y + 10) == 0xFFFFFF &&
           s.Pixel(CLIENT_X + 1, CLIENT_Y + 1) == 0x000000 &&
           s.Pixel(CLIENT_X + 4, CLIENT_Y + 4) == 0xFF0000;
}

bool redShown() {
    return session().Pixel(SCREEN_WIDTH / 2, SCREEN_HEIGHT / 2) == 0xFF0000;
}

struct TProgram {
    const char* Path;
    bool (*Shown)();
    const char* Language;
};
// The bare window, the floor (the bare window plus what the design cannot do
// without: the caption and the banner's text drawn, the board's picture, the
// sound device opened after the first paint), the program in English and in
// German, and the build before (the program itself when none is named).
enum { BARE, FLOOR, GAME, GAME_DE, BEFORE, PROGRAMS };

const char* beforePath() {
    const char* before = std::getenv("QUADREL_BENCH_BEFORE");
    return before != nullptr && *before != '\0' ? before : QUADREL4;
}

const TProgram programs[PROGRAMS] = {{BARE_WINDOW, redShown, "en"},
                                     {FLOOR_WINDOW, redShown, "en"},
                                     {QUADREL4, boardShown, "en"},
                                     {QUADREL4, boardShown, "de"},
                                     {beforePath(), boardShown, "en"}};

constexpr int STARTUP_ROUNDS = 10, RESIDENT_ROUNDS = 5;

struct TLaunch {
    double Seconds = 0, ProcessorMs = 0;
};

// Every round launches the three programs once each, the first of them
// turning from round to round, so that the machine's drifting speed falls on
// all three alike. Run once, on the first benchmark's first repetition.
const std::vector<std::array<TLaunch, PROGRAMS>>& startupRounds() {
    static const auto rounds = [] {
        std::vector<std::array<TLaunch, PROGRAMS>> all(STARTUP_ROUNDS);
        for (int round = 0; round < STARTUP_ROUNDS; ++round)
            for (int k = 0; k < PROGRAMS; ++k) {
                const int program = (round + k) % PROGRAMS;
                TLaunch& launch = all[round][program];
                launch.Seconds = session().Launch(programs[program].Path, programs[program].Shown,
                                                  programs[program].Language);
                launch.ProcessorMs = session().ProcessorMs;
            }
        return all;
    }();
    return rounds;
}

// One repetition is one round's launch of `program`, rounds in order.
const std::array<TLaunch, PROGRAMS>& nextRound(int program) {
    static int taken[PROGRAMS] = {};
    return startupRounds()[taken[program]++ % STARTUP_ROUNDS];
}

void reportLaunch(benchmark::State& state, int program) {
    const std::array<TLaunch, PROGRAMS>& round = nextRound(program);
    for (auto _ : state)
        state.SetIterationTime(round[program].Seconds);
    state.counters["cpu_ms"] = round[program].ProcessorMs;
    if (program == GAME) {
        state.counters["vs_bare"] = round[GAME].Seconds / round[BARE].Seconds;
        state.counters["vs_floor"] = round[GAME].Seconds / round[FLOOR].Seconds;
        state.counters["vs_before"] = round[GAME].Seconds / round[BEFORE].Seconds;
    }
    if (program == GAME_DE)
        state.counters["vs_english"] = round[GAME_DE].Seconds / round[GAME].Seconds;
}

// Each launch is one repetition, timed by hand.
void asLaunches(benchmark::internal::Benchmark* launches) {
    launches->Iterations(1)
        ->Repetitions(STARTUP_ROUNDS)
        ->UseManualTime()
        ->Unit(benchmark::kMillisecond);
}

void BM_StartupBareWindow(benchmark::State& state) {
    reportLaunch(state, BARE);
}
void BM_StartupFloor(benchmark::State& state) {
    reportLaunch(state, FLOOR);
}
void BM_StartupToBoard(benchmark::State& state) {
    reportLaunch(state, GAME);
}
void BM_StartupToBoardInGerman(benchmark::State& state) {
    reportLaunch(state, GAME_DE);
}
void BM_StartupToBoardBefore(benchmark::State& state) {
    reportLaunch(state, BEFORE);
}
BENCHMARK(BM_StartupBareWindow)->Apply(asLaunches);
BENCHMARK(BM_StartupFloor)->Apply(asLaunches);
BENCHMARK(BM_StartupToBoard)->Apply(asLaunches);
BENCHMARK(BM_StartupToBoardInGerman)->Apply(asLaunches);
BENCHMARK(BM_StartupToBoardBefore)->Apply(asLaunches);

// Resident memory three seconds after start, the programs in turn.
void BM_ResidentAfterThreeSeconds(benchmark::State& state) {
    static int round = 0;
    double resident[PROGRAMS] = {};
    for (auto _ : state) {
        for (int k = 0; k < PROGRAMS; ++k) {
            const int program = (round + k) % PROGRAMS;
            resident[program] =
                session().ResidentMiB(programs[program].Path, 3, programs[program].Language);
        }
        ++round;
    }
    state.counters["bare_MiB"] = resident[BARE];
    state.counters["floor_MiB"] = resident[FLOOR];
    state.counters["quadrel4_MiB"] = resident[GAME];
    state.counters["german_MiB"] = resident[GAME_DE];
    state.counters["before_MiB"] = resident[BEFORE];
}
BENCHMARK(BM_ResidentAfterThreeSeconds)
    ->Iterations(1)
    ->Repetitions(RESIDENT_ROUNDS)
    ->Unit(benchmark::kSecond);

} // namespace

BENCHMARK_MAIN();
