#pragma once
// A sound server for a benchmark of its own: PulseAudio on a private socket,
// its output a null sink (one that plays into nothing, in real time), and a
// recording of that output as it is played. Header only; it runs the
// pulseaudio and parec programs.
//
//   SoundServer server("bench_x");  // PULSE_SERVER names it
//   MonitorRecording heard(server); // what the output plays, as it plays
//   heard.Onsets();                 // sounds begun so far, and when
//   server.Underruns();             // times a stream ran dry, so far

#include <algorithm>
#include <chrono>
#include <condition_variable>
#include <csignal>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <fstream>
#include <mutex>
#include <string>
#include <sys/socket.h>
#include <sys/un.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>
#include <vector>

class SoundServer {
public:
    explicit SoundServer(const char* who) : who(who) {
        char home[] = "/tmp/q4-bench-sound-XXXXXX";
        Home = mkdtemp(home);
        Socket = Home + "/native";
        setenv("PULSE_SERVER", ("unix:" + Socket).c_str(), 1);
        Start();
    }
    ~SoundServer() {
        Kill();
        unlink(logPath().c_str());
        unlink(Socket.c_str());
        rmdir(Home.c_str());
    }
    SoundServer(const SoundServer&) = delete;
    SoundServer& operator=(const SoundServer&) = delete;

    // Starts the server and returns once it takes connections. It logs at
    // full verbosity, which is what tells of a stream running dry.
    void Start() {
        server = fork();
        if (server == 0) {
            const int quiet = open("/dev/null", O_WRONLY);
            dup2(quiet, 1);
            dup2(quiet, 2);
            setenv("HOME", Home.c_str(), 1);
            setenv("XDG_RUNTIME_DIR", Home.c_str(), 1);
            setenv("XDG_CONFIG_HOME", Home.c_str(), 1);
            const std::string protocol =
                "module-native-protocol-unix socket=" + Socket + " auth-anonymous=1";
            const std::string log = "--log-target=file:" + logPath();
            execlp("pulseaudio", "pulseaudio", "--daemonize=no", "--use-pid-file=no",
                   "--exit-idle-time=-1", "--disallow-module-loading", "-n", "-L",
                   "module-null-sink sink_name=out", "-L", protocol.c_str(), "--log-level=debug",
                   log.c_str(), static_cast<char*>(nullptr));
            _exit(127);
        }
        for (int tries = 0; tries < 1000; ++tries) {
            if (takesConnections())
                return;
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        }
        std::fprintf(stderr, "%s: pulseaudio did not start\n", who);
        std::exit(1);
    }

    // Ends the server at once, as a crash would.
    void Kill() {
        if (server <= 0)
            return;
        kill(server, SIGKILL);
        waitpid(server, nullptr, 0);
        server = 0;
    }

    // How many times a stream has run dry and been fed again since the
    // server started. Every stream also does so once as it starts, before
    // its first data.
    std::size_t Underruns() const {
        std::ifstream log(logPath());
        std::size_t count = 0;
        for (std::string line; std::getline(log, line);)
            count += line.find("end of underrun") != std::string::npos ? 1 : 0;
        return count;
    }

    std::string Home, Socket;

private:
    std::string logPath() const { return Home + "/log"; }

    bool takesConnections() const {
        const int fd = socket(AF_UNIX, SOCK_STREAM, 0);
        sockaddr_un address{};
        address.sun_family = AF_UNIX;
        std::strncpy(address.sun_path, Socket.c_str(), sizeof address.sun_path - 1);
        const bool connected =
            connect(fd, reinterpret_cast<const sockaddr*>(&address), sizeof address) == 0;
        close(fd);
        return connected;
    }

    const char* who;
    pid_t server = 0;
};

// The server's output, recorded from its monitor in small pieces (about
// 2 ms) as the output plays them. A piece with a sample further from zero
// than a whisper, after a tenth of a second of silence, begins a sound.
// Where sounds begin and end is also kept by the recording's own count of
// frames, which no delay in reading it moves.
class MonitorRecording {
public:
    using Clock = std::chrono::steady_clock;

    explicit MonitorRecording(const SoundServer& server) {
        int fds[2];
        if (pipe(fds) != 0)
            std::abort();
        recorder = fork();
        if (recorder == 0) {
            close(fds[0]);
            dup2(fds[1], 1);
            const int quiet = open("/dev/null", O_WRONLY);
            dup2(quiet, 2);
            // The program's own setting would read the output in coarser pieces.
            unsetenv("PULSE_LATENCY_MSEC");
            execlp("parec", "parec", "--server", ("unix:" + server.Socket).c_str(), "--device",
                   "out.monitor", "--raw", "--format=s16le", "--rate=44100", "--channels=2",
                   "--latency-msec=2", static_cast<char*>(nullptr));
            _exit(127);
        }
        close(fds[1]);
        output = fds[0];
        reader = std::thread([this] { read(); });
    }
    ~MonitorRecording() {
        kill(recorder, SIGTERM);
        waitpid(recorder, nullptr, 0);
        reader.join();
        close(output);
    }
    MonitorRecording(const MonitorRecording&) = delete;
    MonitorRecording& operator=(const MonitorRecording&) = delete;

    std::size_t Onsets() const {
        std::lock_guard lock(mutex);
        return onsets.size();
    }
    // When sound number `n` (from 0) began; waits for it at most `longest`.
    // Clock::time_point{} when it did not come.
    Clock::time_point WaitForOnset(std::size_t n, std::chrono::seconds longest) const {
        std::unique_lock lock(mutex);
        changed.wait_for(lock, longest, [&] { return onsets.size() > n; });
        return onsets.size() > n ? onsets[n] : Clock::time_point{};
    }
    // When the output last played something other than silence.
    Clock::time_point LastSound() const {
        std::lock_guard lock(mutex);
        return lastSound;
    }
    // Frames of the recording from the first sample of sound number `n` to
    // the last sample of sound heard so far.
    std::uint64_t FramesSinceOnset(std::size_t n) const {
        std::lock_guard lock(mutex);
        return n < onsets.size() ? lastSoundFrame - onsetFrames[n] : 0;
    }

private:
    void read() {
        constexpr std::size_t CHANNELS = 2;
        std::vector<std::int16_t> piece(4096);
        std::size_t held = 0; // bytes of a frame split between two reads
        std::uint64_t frames = 0;
        for (;;) {
            const ssize_t got = ::read(output, reinterpret_cast<char*>(piece.data()) + held,
                                       piece.size() * 2 - held);
            if (got <= 0)
                return;
            const auto now = Clock::now();
            const std::size_t bytes = held + std::size_t(got);
            const std::size_t samples = bytes / 2 / CHANNELS * CHANNELS;
            std::size_t first = samples, last = 0;
            for (std::size_t k = 0; k < samples; ++k) {
                if (piece[k] > 64 || piece[k] < -64) {
                    first = std::min(first, k);
                    last = k;
                }
            }
            const std::uint64_t start = frames;
            frames += samples / CHANNELS;
            held = bytes - samples * 2;
            std::memmove(piece.data(), reinterpret_cast<char*>(piece.data()) + samples * 2, held);
            if (first == samples)
                continue;
            std::lock_guard lock(mutex);
            if (now - lastSound > std::chrono::milliseconds(100)) {
                onsets.push_back(now);
                onsetFrames.push_back(start + first / CHANNELS);
            }
            lastSound = now;
            lastSoundFrame = start + last / CHANNELS + 1;
            changed.notify_all();
        }
    }

    pid_t recorder = 0;
    int output = -1;
    std::thread reader;
    mutable std::mutex mutex;
    mutable std::condition_variable changed;
    std::vector<Clock::time_point> onsets;
    std::vector<std::uint64_t> onsetFrames;
    Clock::time_point lastSound;
    std::uint64_t lastSoundFrame = 0;
};
