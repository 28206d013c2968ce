#pragma once
// The real player on SDL's disk audio driver, which writes everything the
// device plays into a file: what would be heard is read back frame by frame.
// The file is a pipe the test reads, so what every opening of the device
// plays is kept in order, and each closing of the device is seen. The driver
// plays in real time, so the tests wait for content to appear, never for a
// length of time.

#include <gtest/gtest.h>

#include <fcntl.h>
#include <poll.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <csignal>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <ostream>
#include <random>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

#include "adpcm_p.h"
#include "platform/audio/play_sound.h"
#include "platform/base/start_gate.h"
#include "platform/resource/resource.h"
#include "sound_player_p.h"

namespace sound_player_test {

using TBytes = std::vector<std::byte>;

constexpr DWORD cueFlags = SND_RESOURCE | SND_NODEFAULT | SND_ASYNC;
constexpr int indexCycle = 30000;
constexpr int rate = 44100;

inline void putLe(TBytes& out, std::uint32_t value, int bytes) {
    for (int k = 0; k < bytes; ++k)
        out.push_back(std::byte(value >> (8 * k)));
}

// The 44-byte head of a PCM WAVE file with `dataSize` bytes of samples.
inline TBytes waveHead(std::uint16_t formatTag, int channels, int frameRate, int bits,
                       std::uint32_t dataSize) {
    TBytes wav;
    const int frameBytes = channels * bits / 8;
    for (char c : std::string("RIFF"))
        wav.push_back(std::byte(c));
    putLe(wav, 36 + dataSize, 4);
    for (char c : std::string("WAVEfmt "))
        wav.push_back(std::byte(c));
    putLe(wav, 16, 4);
    putLe(wav, formatTag, 2);
    putLe(wav, channels, 2);
    putLe(wav, frameRate, 4);
    putLe(wav, frameRate * frameBytes, 4);
    putLe(wav, frameBytes, 2);
    putLe(wav, bits, 2);
    for (char c : std::string("data"))
        wav.push_back(std::byte(c));
    putLe(wav, dataSize, 4);
    return wav;
}

// A 16-bit stereo recording at 44.1 kHz, the format the player asks the
// device for, so it reaches the output unchanged. Frame i holds
// 1 + i % indexCycle on the left and `tag` on the right: every frame tells
// which recording it came from and where in it.
inline TBytes makeWave(std::int16_t tag, int frames, std::uint16_t formatTag = 1) {
    TBytes wav = waveHead(formatTag, 2, rate, 16, std::uint32_t(frames) * 4);
    for (int i = 0; i < frames; ++i) {
        putLe(wav, std::uint16_t(1 + i % indexCycle), 2);
        putLe(wav, std::uint16_t(tag), 2);
    }
    return wav;
}

// A stretch of output: silence (Tag 0), or consecutive frames of one
// recording starting at frame First (counted modulo indexCycle).
struct TRun {
    int Tag = 0;
    int First = 0;
    int Count = 0;
    friend bool operator==(const TRun&, const TRun&) = default;
    friend std::ostream& operator<<(std::ostream& out, const TRun& run) {
        return out << "{tag " << run.Tag << ", from " << run.First << ", " << run.Count
                   << " frames}";
    }
};

inline std::vector<TRun> transcript(const TBytes& output) {
    std::vector<TRun> runs;
    for (std::size_t at = 0; at + 4 <= output.size(); at += 4) {
        std::int16_t left, right;
        std::memcpy(&left, &output[at], 2);
        std::memcpy(&right, &output[at + 2], 2);
        const bool silent = left == 0 && right == 0;
        const int tag = silent ? 0 : right;
        const int index = silent ? 0 : left - 1;
        if (!runs.empty() && runs.back().Tag == tag &&
            (silent || (runs.back().First + runs.back().Count) % indexCycle == index)) {
            ++runs.back().Count;
        } else {
            runs.push_back({tag, index, 1});
        }
    }
    return runs;
}

// The runs between the silence before the first sound and after the last.
inline std::vector<TRun> sounds(std::vector<TRun> runs) {
    if (!runs.empty() && runs.back().Tag == 0)
        runs.pop_back();
    if (!runs.empty() && runs.front().Tag == 0)
        runs.erase(runs.begin());
    return runs;
}

constexpr std::int16_t longTag = 1000;
constexpr int longFrames = 8 * rate;
constexpr std::int16_t shortTag = 2000;
constexpr int shortFrames = rate / 4;
constexpr int heardEnough = 2000; // frames of a sound seen before the next request

// The device's output: a pipe read on a thread of its own, everything the
// device has written kept, and each time the device closed counted. It can
// also stand for a sound server that has gone away: every device then loses
// its output as soon as it writes (its writes find no reader), and nothing
// it writes is kept.
class TCapture {
public:
    explicit TCapture(const std::filesystem::path& dir) : dir(dir) {
        std::filesystem::create_directory(dir);
        if (::mkfifo(Path().c_str(), 0600) != 0)
            throw std::runtime_error("no pipe");
        reader = std::thread([this] { read(); });
    }
    ~TCapture() {
        stopping = true;
        reader.join();
        std::filesystem::remove_all(dir);
    }
    TCapture(const TCapture&) = delete;
    TCapture& operator=(const TCapture&) = delete;

    // What SDL_DISKAUDIOFILE names.
    std::filesystem::path Path() const { return dir / "output"; }

    void Disconnect() { gone = true; }
    void Connect() { gone = false; }

    TBytes Bytes() const {
        std::lock_guard lock(mutex);
        return bytes;
    }
    int Closings() const {
        std::lock_guard lock(mutex);
        return closings;
    }
    // Devices that opened while disconnected and lost their output.
    int Lost() const {
        std::lock_guard lock(mutex);
        return lost;
    }
    // A device has written to the pipe and not closed it yet.
    bool Writing() const {
        std::lock_guard lock(mutex);
        return writing;
    }
    void Clear() {
        std::lock_guard lock(mutex);
        bytes.clear();
        closings = 0;
    }
    // A device of this process has the pipe open.
    bool DeviceHolds() const {
        std::error_code error;
        for (const auto& entry : std::filesystem::directory_iterator("/proc/self/fd", error)) {
            std::error_code unreadable;
            if (std::filesystem::read_symlink(entry.path(), unreadable) == Path() &&
                entry.path().filename() != std::to_string(readerFd.load()))
                return true;
        }
        return false;
    }

private:
    // Holds the pipe open for reading, so a device never waits to open it. A
    // reader that has never had a writer sees no hang-up; one whose writer
    // has closed reads the end and opens afresh.
    void read() {
        int fd = -1;
        bool fdGone = false; // opened while disconnected
        while (!stopping) {
            if (fd >= 0 && fdGone != gone) {
                closeReader(fd);
                continue;
            }
            if (fd < 0) {
                // While disconnected a device still holding the pipe must
                // find no reader, or its writes would go on succeeding.
                if (gone && DeviceHolds()) {
                    std::this_thread::sleep_for(std::chrono::milliseconds(5));
                    continue;
                }
                fdGone = gone;
                fd = ::open(Path().c_str(), O_RDONLY | O_NONBLOCK);
                readerFd = fd;
                if (fd < 0)
                    throw std::runtime_error("cannot read the pipe");
            }
            pollfd wait{fd, POLLIN, 0};
            if (::poll(&wait, 1, 10) <= 0)
                continue;
            char chunk[65536];
            const ssize_t got = ::read(fd, chunk, sizeof chunk);
            std::lock_guard lock(mutex);
            if (got > 0 && fdGone) {
                ++lost;
                closeReader(fd);
            } else if (got > 0) {
                writing = true;
                for (ssize_t k = 0; k < got; ++k)
                    bytes.push_back(std::byte(chunk[k]));
            } else if (got == 0) {
                closings += fdGone ? 0 : 1;
                closeReader(fd);
            }
        }
        if (fd >= 0)
            closeReader(fd);
    }
    void closeReader(int& fd) {
        readerFd = -1;
        ::close(fd);
        fd = -1;
        writing = false;
    }

    std::filesystem::path dir;
    std::thread reader;
    std::atomic<bool> stopping = false;
    std::atomic<bool> gone = false;
    std::atomic<int> readerFd = -1;
    mutable std::mutex mutex;
    TBytes bytes;
    int closings = 0;
    int lost = 0;
    bool writing = false;
};

class SoundPlayerTest : public testing::Test {
protected:
    void SetUp() override {
        // A write into a pipe nobody reads must fail, not end the test.
        std::signal(SIGPIPE, SIG_IGN);
        Capture = std::make_unique<TCapture>(
            std::filesystem::temp_directory_path() /
            ("quadrel4-sound-" + std::to_string(::getpid()) + "-" +
             testing::UnitTest::GetInstance()->current_test_info()->name()));
        // Read by SDL when the audio subsystem starts and when a device opens.
        ::setenv("SDL_AUDIODRIVER", "disk", 1);
        ::setenv("SDL_DISKAUDIOFILE", Capture->Path().c_str(), 1);
    }
    void TearDown() override {
        Player.reset();
        OpenStartGate();
        Capture.reset();
    }

    TBytes output() const { return Capture->Bytes(); }

    // Polls `done` until it holds; false after a generous while, so a loaded
    // machine only makes the test slower.
    static bool waitFor(const std::function<bool()>& done) {
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(30);
        while (std::chrono::steady_clock::now() < deadline) {
            if (done())
                return true;
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
        }
        return false;
    }
    bool waitUntil(const std::function<bool(const TBytes&)>& done) const {
        return waitFor([&] { return done(output()); });
    }
    bool waitForRuns(const std::function<bool(const std::vector<TRun>&)>& done) const {
        return waitUntil([&](const TBytes& bytes) { return done(sounds(transcript(bytes))); });
    }

    // Ends the player, which closes the device, and waits for the last of
    // its output.
    std::vector<TRun> finish() {
        Player.reset();
        EXPECT_TRUE(waitFor([&] { return !Capture->Writing(); }));
        return sounds(transcript(output()));
    }

    std::unique_ptr<TCapture> Capture;
    std::unique_ptr<TSoundPlayer> Player = std::make_unique<TSoundPlayer>();
};

} // namespace sound_player_test
