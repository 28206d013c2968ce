// Start-up under a real X server (Xvfb with openbox): the time from exec to
// the empty board on the screen, against a bare toolkit window built the
// same way (exec to its red on the screen), and the program's resident
// memory three seconds after start. Each launch is one repetition; the
// report's median is over ten.

#include <benchmark/benchmark.h>

#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <fstream>
#include <functional>
#include <string>
#include <sys/resource.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>
#include <vector>
#include <xcb/xcb.h>

namespace {

constexpr int SCREEN_WIDTH = 1024, SCREEN_HEIGHT = 768;

pid_t spawn(const std::vector<std::string>& command, const std::string& display) {
    const pid_t pid = fork();
    if (pid == 0) {
        if (!display.empty())
            setenv("DISPLAY", display.c_str(), 1);
        setenv("SDL_AUDIODRIVER", "dummy", 1);
        unsetenv("QT_QPA_PLATFORM");
        unsetenv("WAYLAND_DISPLAY");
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

// One X server with a window manager for the whole run.
class Session {
public:
    Session() {
        char runtime[] = "/tmp/q4-bench-XXXXXX";
        runtimeDir = mkdtemp(runtime);
        setenv("XDG_RUNTIME_DIR", runtimeDir.c_str(), 1);
        int fds[2];
        if (pipe(fds) != 0)
            std::abort();
        xvfb = spawn({"Xvfb", "-displayfd", std::to_string(fds[1]), "-screen", "0",
                      std::to_string(SCREEN_WIDTH) + "x" + std::to_string(SCREEN_HEIGHT) + "x24",
                      "-nolisten", "tcp"},
                     "");
        close(fds[1]);
        char number[16] = {};
        if (read(fds[0], number, sizeof number - 1) <= 0)
            std::abort();
        close(fds[0]);
        display = ":" + std::string(number, strcspn(number, "\n"));
        connection = xcb_connect(display.c_str(), nullptr);
        root = xcb_setup_roots_iterator(xcb_get_setup(connection)).data->root;
        wm = spawn({"openbox"}, display);
        std::this_thread::sleep_for(std::chrono::milliseconds(500));
    }
    ~Session() {
        xcb_disconnect(connection);
        stop(wm);
        stop(xvfb);
        rmdir(runtimeDir.c_str());
    }

    // The screen's pixel at (x, y) as 0xRRGGBB.
    std::uint32_t Pixel(int x, int y) {
        auto* reply = xcb_get_image_reply(connection,
                                          xcb_get_image(connection, XCB_IMAGE_FORMAT_Z_PIXMAP, root,
                                                        static_cast<int16_t>(x),
                                                        static_cast<int16_t>(y), 1, 1, ~0u),
                                          nullptr);
        std::uint32_t pixel = 0;
        if (reply != nullptr) {
            std::memcpy(&pixel, xcb_get_image_data(reply), 4);
            free(reply);
        }
        return pixel & 0xFFFFFF;
    }

    // Seconds from exec until shown() holds; the process is then ended.
    // Its processor time until then goes to ProcessorMs: on a busy machine
    // that is the steadier figure.
    double Launch(const std::string& program, const std::function<bool()>& shown) {
        while (shown()) // the last launch's window must be gone first
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        const auto start = std::chrono::steady_clock::now();
        const pid_t pid = spawn({program}, display);
        while (!shown())
            std::this_thread::sleep_for(std::chrono::microseconds(500));
        const std::chrono::duration<double> took = std::chrono::steady_clock::now() - start;
        ProcessorMs = stop(pid);
        return took.count();
    }

    // Resident memory in MiB, `after` seconds after exec.
    double ResidentMiB(const std::string& program, int after) {
        const pid_t pid = spawn({program}, display);
        std::this_thread::sleep_for(std::chrono::seconds(after));
        std::ifstream status("/proc/" + std::to_string(pid) + "/status");
        double kib = 0;
        for (std::string line; std::getline(status, line);)
            if (line.rfind("VmRSS:", 0) == 0)
                kib = std::stod(line.substr(6));
        stop(pid);
        return kib / 1024;
    }

    std::string display;
    double ProcessorMs = 0;

private:
    std::string runtimeDir;
    pid_t xvfb = 0, wm = 0;
    xcb_connection_t* connection = nullptr;
    xcb_window_t root = 0;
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
