// Start-up in a desktop session (Xvfb, openbox, a session bus): the time from exec to
// the empty board on the screen, against a bare toolkit window built the
// same way (exec to its red on the screen), and the program's resident
// memory three seconds after start. Each launch is one repetition; the
// report's median is over ten.

#include <benchmark/benchmark.h>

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

// Starts `command` on the session's display, quietly.
pid_t spawn(const std::vector<std::string>& command) {
    const pid_t pid = fork();
    if (pid == 0) {
        setenv("SDL_AUDIODRIVER", "dummy", 1);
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
    double Launch(const std::string& program, const std::function<bool()>& shown) {
        while (shown()) // the last launch's window must be gone first
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        const auto start = std::chrono::steady_clock::now();
        const pid_t pid = spawn({program});
        while (!shown())
            std::this_thread::sleep_for(std::chrono::microseconds(500));
        const std::chrono::duration<double> took = std::chrono::steady_clock::now() - start;
        ProcessorMs = stop(pid);
        return took.count();
    }

    // Resident memory in MiB, `after` seconds after exec.
    double ResidentMiB(const std::string& program, int after) {
        const pid_t pid = spawn({program});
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

void BM_StartupToBoard(benchmark::State& state) {
    for (auto _ : state)
        state.SetIterationTime(session().Launch(QUADREL4, boardShown));
    state.counters["cpu_ms"] = session().ProcessorMs;
}
BENCHMARK(BM_StartupToBoard)
    ->Iterations(1)
    ->Repetitions(10)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);

void BM_StartupBareWindow(benchmark::State& state) {
    for (auto _ : state)
        state.SetIterationTime(session().Launch(BARE_WINDOW, redShown));
    state.counters["cpu_ms"] = session().ProcessorMs;
}
BENCHMARK(BM_StartupBareWindow)
    ->Iterations(1)
    ->Repetitions(10)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);

void BM_ResidentAfterThreeSeconds(benchmark::State& state) {
    double program = 0, bare = 0;
    for (auto _ : state) {
        program = session().ResidentMiB(QUADREL4, 3);
        bare = session().ResidentMiB(BARE_WINDOW, 3);
    }
    state.counters["quadrel4_MiB"] = program;
    state.counters["bare_MiB"] = bare;
}
BENCHMARK(BM_ResidentAfterThreeSeconds)->Iterations(1)->Repetitions(3)->Unit(benchmark::kSecond);

} // namespace

BENCHMARK_MAIN();
