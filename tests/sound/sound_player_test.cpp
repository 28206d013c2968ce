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

#include "platform/play_sound.h"
#include "platform/resource.h"
#include "platform/sound_player.h"

namespace {

using TBytes = std::vector<std::byte>;

constexpr DWORD cueFlags = SND_RESOURCE | SND_NODEFAULT | SND_ASYNC;
constexpr int indexCycle = 30000;
constexpr int rate = 44100;

void putLe(TBytes& out, std::uint32_t value, int bytes) {
    for (int k = 0; k < bytes; ++k)
        out.push_back(std::byte(value >> (8 * k)));
}

// The 44-byte head of a PCM WAVE file with `dataSize` bytes of samples.
TBytes waveHead(std::uint16_t formatTag, int channels, int frameRate, int bits,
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
TBytes makeWave(std::int16_t tag, int frames, std::uint16_t formatTag = 1) {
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

std::vector<TRun> transcript(const TBytes& output) {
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
std::vector<TRun> sounds(std::vector<TRun> runs) {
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
        ReleaseSoundStart();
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

TEST_F(SoundPlayerTest, NextSoundCutsOffTheOneBefore) {
    const TBytes first = makeWave(longTag, longFrames);
    const TBytes second = makeWave(shortTag, shortFrames);
    Player->Play(first);
    ASSERT_TRUE(
        waitForRuns([](auto& runs) { return !runs.empty() && runs[0].Count >= heardEnough; }));
    Player->Play(second);
    // Wait until the second has played to its end and silence follows.
    ASSERT_TRUE(waitUntil([](const TBytes& bytes) {
        const auto runs = transcript(bytes);
        return runs.size() >= 2 && runs.back().Tag == 0 && runs[runs.size() - 2].Tag == shortTag;
    }));

    const auto runs = finish();
    ASSERT_EQ(runs.size(), 2u) << testing::PrintToString(runs);
    EXPECT_EQ(runs[0].Tag, longTag);
    EXPECT_EQ(runs[0].First, 0);
    EXPECT_GE(runs[0].Count, heardEnough);
    EXPECT_LT(runs[0].Count, longFrames);
    EXPECT_EQ(runs[1], (TRun{shortTag, 0, shortFrames}));
}

TEST_F(SoundPlayerTest, SameSoundAgainStartsFromItsBeginning) {
    const TBytes wav = makeWave(longTag, longFrames);
    Player->Play(wav);
    ASSERT_TRUE(
        waitForRuns([](auto& runs) { return !runs.empty() && runs[0].Count >= heardEnough; }));
    Player->Play(wav);
    ASSERT_TRUE(
        waitForRuns([](auto& runs) { return runs.size() >= 2 && runs[1].Count >= heardEnough; }));

    const auto runs = finish();
    ASSERT_EQ(runs.size(), 2u) << testing::PrintToString(runs);
    for (const TRun& run : runs) {
        EXPECT_EQ(run.Tag, longTag);
        EXPECT_EQ(run.First, 0);
        EXPECT_GE(run.Count, heardEnough);
        EXPECT_LT(run.Count, longFrames);
    }
}

// While the start is held nothing is loaded or opened; released, the newest
// request plays whole from its beginning.
TEST_F(SoundPlayerTest, HeldStartPlaysTheNewestRequestOnceReleased) {
    const TBytes first = makeWave(longTag, longFrames);
    const TBytes second = makeWave(shortTag, shortFrames);
    HoldSoundStart(std::chrono::minutes(1));
    Player->Play(first);
    Player->Play(second);
    std::this_thread::sleep_for(std::chrono::milliseconds(300));
    EXPECT_FALSE(Capture->DeviceHolds()) << "the device was opened while held";
    ReleaseSoundStart();
    ASSERT_TRUE(waitUntil([](const TBytes& bytes) {
        const auto runs = transcript(bytes);
        return runs.size() >= 2 && runs.back().Tag == 0 && runs[runs.size() - 2].Tag == shortTag;
    }));
    EXPECT_EQ(finish(), (std::vector<TRun>{{shortTag, 0, shortFrames}}));
}

TEST_F(SoundPlayerTest, HeldStartOpensByItselfWhenItsTimeIsUp) {
    const TBytes wav = makeWave(longTag, longFrames);
    HoldSoundStart(std::chrono::milliseconds(100));
    Player->Play(wav);
    EXPECT_TRUE(
        waitForRuns([](auto& runs) { return !runs.empty() && runs[0].Count >= heardEnough; }));
}

TEST_F(SoundPlayerTest, PlayerEndsAtOnceWhileTheStartIsHeld) {
    const TBytes wav = makeWave(longTag, longFrames);
    HoldSoundStart(std::chrono::minutes(1));
    Player->Play(wav);
    std::this_thread::sleep_for(std::chrono::milliseconds(100)); // the worker waits at the gate
    const auto started = std::chrono::steady_clock::now();
    Player.reset();
    EXPECT_LT(std::chrono::steady_clock::now() - started, std::chrono::seconds(20));
    EXPECT_FALSE(Capture->DeviceHolds());
}

// A recording in a format other than the device's: 8-bit mono at half the
// rate, one steady level throughout. Converted as it plays, it must come out
// whole: twice as many frames, the level on both channels, nothing lost at
// the joins between the pieces converted one after another or at the end.
TEST_F(SoundPlayerTest, RecordingInAnotherFormatComesOutWhole) {
    constexpr int sourceRate = rate / 2, sourceFrames = sourceRate; // one second
    constexpr std::uint8_t level = 0xC0;                            // 0x4000 in 16 bits
    TBytes wav = waveHead(1, 1, sourceRate, 8, sourceFrames);
    wav.insert(wav.end(), sourceFrames, std::byte(level));

    Player->Play(wav);
    ASSERT_TRUE(waitUntil([](const TBytes& bytes) {
        const auto runs = transcript(bytes);
        return runs.size() >= 2 && runs.back().Tag == 0 && runs.back().Count >= rate / 5;
    }));
    const TBytes bytes = output();
    std::vector<std::pair<std::int16_t, std::int16_t>> frames;
    for (std::size_t at = 0; at + 4 <= bytes.size(); at += 4) {
        std::int16_t left, right;
        std::memcpy(&left, &bytes[at], 2);
        std::memcpy(&right, &bytes[at + 2], 2);
        frames.emplace_back(left, right);
    }
    const auto sounding = [](const auto& frame) { return frame.first != 0 || frame.second != 0; };
    const auto first = std::find_if(frames.begin(), frames.end(), sounding);
    const auto last = std::find_if(frames.rbegin(), frames.rend(), sounding).base();
    ASSERT_LT(first, last);
    const std::ptrdiff_t heard = last - first;
    EXPECT_NEAR(double(heard), 2.0 * sourceFrames, 64.0);
    // Away from the edges, where resampling may ring, the level holds.
    int wrong = 0;
    for (auto frame = first + heard / 20; frame < last - heard / 20; ++frame)
        wrong += std::abs(frame->first - 0x4000) > 64 || frame->second != frame->first;
    EXPECT_EQ(wrong, 0);
}

// An ADPCM recording plays from its blocks, decoded as they are needed:
// heard, it is the same as its samples played from a 16-bit recording.
TEST_F(SoundPlayerTest, AdpcmRecordingSoundsAsItsDecodedSamples) {
    const auto click = FindResourceData("WAVE", "RCLICK");
    const std::optional<TAdpcmLayout> layout = AdpcmLayout(click);
    ASSERT_TRUE(layout.has_value());
    constexpr std::size_t blocks = 12; // about half a second
    const auto fmt = std::search(click.begin(), click.end(), "fmt ", "fmt " + 4,
                                 [](std::byte b, char c) { return b == std::byte(c); });
    ASSERT_NE(fmt, click.end());
    const std::size_t fmtChunk = 8 + std::to_integer<std::size_t>(fmt[4]);
    const std::uint32_t dataSize = std::uint32_t(blocks * std::size_t(layout->BlockAlign));
    // The recording cut to its first blocks: RIFF head, its format chunk, the blocks.
    TBytes adpcm;
    for (char c : std::string("RIFF"))
        adpcm.push_back(std::byte(c));
    putLe(adpcm, std::uint32_t(4 + fmtChunk + 8 + dataSize), 4);
    for (char c : std::string("WAVE"))
        adpcm.push_back(std::byte(c));
    adpcm.insert(adpcm.end(), fmt, fmt + std::ptrdiff_t(fmtChunk));
    for (char c : std::string("data"))
        adpcm.push_back(std::byte(c));
    putLe(adpcm, dataSize, 4);
    adpcm.insert(adpcm.end(), layout->Data.begin(), layout->Data.begin() + dataSize);
    // The same samples as a 16-bit recording.
    std::vector<std::int16_t> samples, block;
    for (std::size_t i = 0; i < blocks; ++i) {
        DecodeAdpcmBlock(*layout, i, block);
        samples.insert(samples.end(), block.begin(), block.end());
    }
    TBytes pcm = waveHead(1, layout->Channels, 22050, 16, std::uint32_t(samples.size() * 2));
    for (std::int16_t sample : samples)
        putLe(pcm, std::uint16_t(sample), 2);

    // What the device plays, from the first sounding frame to the last.
    const auto heard = [&](const TBytes& wav) {
        finish();
        Capture->Clear();
        Player = std::make_unique<TSoundPlayer>();
        Player->Play(wav);
        EXPECT_TRUE(waitUntil([](const TBytes& bytes) {
            const auto runs = transcript(bytes);
            return runs.size() >= 2 && runs.back().Tag == 0 && runs.back().Count >= rate / 5;
        }));
        TBytes bytes = output();
        const auto frameSounds = [&](std::size_t at) {
            return std::any_of(bytes.begin() + std::ptrdiff_t(at),
                               bytes.begin() + std::ptrdiff_t(at + 4),
                               [](std::byte b) { return b != std::byte{0}; });
        };
        std::size_t first = 0, last = bytes.size() / 4 * 4;
        while (first < last && !frameSounds(first))
            first += 4;
        while (last > first && !frameSounds(last - 4))
            last -= 4;
        return TBytes(bytes.begin() + std::ptrdiff_t(first), bytes.begin() + std::ptrdiff_t(last));
    };
    const TBytes fromBlocks = heard(adpcm);
    const TBytes fromSamples = heard(pcm);
    EXPECT_GT(fromBlocks.size(), std::size_t(rate)) << "half a second, doubled in rate";
    EXPECT_TRUE(fromBlocks == fromSamples)
        << fromBlocks.size() << " bytes against " << fromSamples.size();
}

struct TBadWave {
    const char* What;
    TBytes Bytes;
};

std::vector<TBadWave> badWaves() {
    std::mt19937 random(4);
    TBytes noise(4096);
    for (std::byte& b : noise)
        b = std::byte(random());
    TBytes noiseWithHeader = makeWave(shortTag, shortFrames);
    for (std::size_t k = 12; k < noiseWithHeader.size(); ++k)
        noiseWithHeader[k] = std::byte(random());
    TBytes truncated = makeWave(shortTag, shortFrames);
    truncated.resize(truncated.size() / 2);
    return {{"noise", noise},
            {"noise after a RIFF header", noiseWithHeader},
            {"a recording cut in half", truncated},
            {"an encoding SDL does not know", makeWave(shortTag, shortFrames, 0x55)}};
}

TEST_F(SoundPlayerTest, UnplayableDataStopsTheSoundAndStaysSilent) {
    const TBytes wav = makeWave(longTag, longFrames);
    for (const TBadWave& bad : badWaves()) {
        SCOPED_TRACE(bad.What);
        // The last round's output must not pass for this round's.
        finish();
        Capture->Clear();
        Player = std::make_unique<TSoundPlayer>();
        Player->Play(wav);
        ASSERT_TRUE(
            waitForRuns([](auto& runs) { return !runs.empty() && runs[0].Count >= heardEnough; }));
        Player->Play(bad.Bytes);
        // Silence for a fifth of a second after the cut-off sound.
        ASSERT_TRUE(waitUntil([](const TBytes& bytes) {
            const auto runs = transcript(bytes);
            return runs.size() >= 2 && runs.back().Tag == 0 && runs.back().Count >= rate / 5;
        })) << testing::PrintToString(transcript(output()));

        const auto runs = finish();
        ASSERT_EQ(runs.size(), 1u) << testing::PrintToString(runs);
        EXPECT_EQ(runs[0].Tag, longTag);
        EXPECT_EQ(runs[0].First, 0);
        EXPECT_LT(runs[0].Count, longFrames);
    }
}

// Through the service itself, with the program's own recordings: the pop,
// then requests that name nothing to play, then the pop again; only the two
// pops are heard. Its player lives for the whole process, so the output is
// read while the device still plays.
TEST_F(SoundPlayerTest, ServicePlaysTheProgramsResourcesAndNothingElse) {
    Player.reset();
    const auto pop = FindResourceData("WAVE", "RPOP");
    ASSERT_FALSE(pop.empty());
    // RPOP is already in the device's format: its data chunk must appear in
    // the output byte for byte.
    const std::byte* const data = pop.data() + 44;
    ASSERT_EQ(std::memcmp(data - 8, "data", 4), 0);
    const TBytes samples(data, pop.data() + pop.size());
    const auto pops = [&](const TBytes& bytes) {
        std::vector<std::size_t> found;
        for (auto at = bytes.begin();
             (at = std::search(at, bytes.end(), samples.begin(), samples.end())) != bytes.end();
             at += std::ptrdiff_t(samples.size()))
            found.push_back(std::size_t(at - bytes.begin()));
        return found;
    };

    EXPECT_EQ(PlaySoundA("RPOP", HInstance, cueFlags), TRUE);
    ASSERT_TRUE(waitUntil([&](const TBytes& bytes) { return pops(bytes).size() == 1; }));

    struct TMiss {
        const char* Name;
        HMODULE Module;
        DWORD Flags;
    };
    const TMiss misses[] = {{"NOSUCHCUE", HInstance, cueFlags},
                            {"RPOP", nullptr, cueFlags},
                            {"RPOP", HInstance, SND_ASYNC | SND_NODEFAULT},
                            {nullptr, HInstance, cueFlags}};
    for (const TMiss& miss : misses)
        EXPECT_EQ(PlaySoundA(miss.Name, miss.Module, miss.Flags), FALSE)
            << (miss.Name ? miss.Name : "no name");
    // The device goes quiet and closes; the next pop opens it again.
    ASSERT_TRUE(waitFor([&] { return Capture->Closings() == 1; }));
    EXPECT_EQ(PlaySoundA("RPOP", HInstance, cueFlags), TRUE);
    TBytes bytes;
    ASSERT_TRUE(waitFor([&] {
        bytes = output();
        return pops(bytes).size() == 2;
    }));
    const auto found = pops(bytes);
    const auto silent = [](std::byte b) { return b == std::byte{0}; };
    EXPECT_TRUE(std::all_of(bytes.begin(), bytes.begin() + std::ptrdiff_t(found[0]), silent));
    EXPECT_TRUE(std::all_of(bytes.begin() + std::ptrdiff_t(found[0] + samples.size()),
                            bytes.begin() + std::ptrdiff_t(found[1]), silent));
}

// Once a sound has ended the device closes, so the sound server can let its
// output sleep, but only after the sound's last samples and some silence
// have gone out. The next sound opens it again and is heard whole.
TEST_F(SoundPlayerTest, DeviceClosesWhenTheSoundHasEndedAndOpensForTheNext) {
    const TBytes first = makeWave(shortTag, shortFrames);
    const TBytes second = makeWave(longTag, shortFrames);
    Player->Play(first);
    ASSERT_TRUE(waitFor([&] { return Capture->Closings() == 1; }));
    const auto heard = transcript(output());
    ASSERT_GE(heard.size(), 3u) << testing::PrintToString(heard);
    // A short lead-in of silence: a sound server may drop the first moments
    // of a new stream.
    EXPECT_EQ(heard.front().Tag, 0);
    EXPECT_GE(heard.front().Count, rate / 20);
    EXPECT_EQ(heard.back().Tag, 0);
    EXPECT_GE(heard.back().Count, rate / 10) << "the device closed right behind the sound";

    Player->Play(second);
    ASSERT_TRUE(waitFor([&] { return Capture->Closings() == 2; }));
    const auto runs = sounds(transcript(output()));
    ASSERT_EQ(runs.size(), 3u) << testing::PrintToString(runs);
    EXPECT_EQ(runs[0], (TRun{shortTag, 0, shortFrames}));
    EXPECT_EQ(runs[1].Tag, 0);
    EXPECT_EQ(runs[2], (TRun{longTag, 0, shortFrames}));
}

// A device lost while it plays (the sound server has gone away) is closed,
// and a later sound opens it again: while the server is still gone that
// sound is lost with it, and is not kept to be played once the server is
// back. A sound asked for after that is heard from its beginning.
TEST_F(SoundPlayerTest, LostDeviceIsOpenedAgainForALaterSound) {
    constexpr std::int16_t silentTimeTag = 3000, backTag = 4000;
    const TBytes first = makeWave(longTag, longFrames);
    const TBytes duringSilence = makeWave(silentTimeTag, shortFrames);
    const TBytes back = makeWave(backTag, shortFrames);
    Player->Play(first);
    ASSERT_TRUE(
        waitForRuns([](auto& runs) { return !runs.empty() && runs[0].Count >= heardEnough; }));
    Capture->Disconnect();
    ASSERT_TRUE(waitFor([&] { return !Capture->DeviceHolds(); })) << "the lost device stays open";

    Player->Play(duringSilence);
    ASSERT_TRUE(waitFor([&] { return Capture->Lost() == 1 && !Capture->DeviceHolds(); }))
        << "no new device was tried";
    Capture->Connect();
    Player->Play(back);
    ASSERT_TRUE(waitFor([&] { return Capture->Closings() == 1; }));

    auto runs = finish();
    std::erase_if(runs, [](const TRun& run) { return run.Tag == 0; });
    ASSERT_EQ(runs.size(), 2u) << testing::PrintToString(runs);
    EXPECT_EQ(runs[0].Tag, longTag);
    EXPECT_EQ(runs[0].First, 0);
    EXPECT_LT(runs[0].Count, longFrames);
    EXPECT_EQ(runs[1], (TRun{backTag, 0, shortFrames}));
}

} // namespace
