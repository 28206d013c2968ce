#include "sound_player_p.h"

#include <SDL.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <climits>
#include <condition_variable>
#include <cstring>
#include <mutex>
#include <optional>
#include <thread>
#include <utility>
#include <vector>

#include "adpcm_p.h"
#include "platform/base/start_gate.h"
#include "sdl_p.h"
#include "sound_stream_p.h"

namespace {

// What the converter is fed at a time: a few device periods' worth, so
// converting costs the audio thread little on each call and holds little.
constexpr int CONVERT_FRAMES = 4096;

// One recording being played: decoded in its own format, and turned into the
// device's format only as the device asks for it. Converting a long recording
// up front would take tens of milliseconds and several times its memory. A
// Microsoft ADPCM recording is decoded a block at a time as well: decoded
// whole, the start-up tune alone would hold a megabyte and a half.
class TSound {
public:
    // `samples`: SDL's decoding, or none for an ADPCM recording, whose
    // `length` bytes of samples come from its blocks. `tail`: silence in the
    // recording's format, fed to the converter after the recording. SDL's
    // converter holds back the last stretch of a resampled sound even when
    // flushed; what follows pushes it out.
    TSound(const TSDL& sdl, Uint8* samples, std::optional<TAdpcmLayout> adpcm, Uint32 length,
           SDL_AudioStream* converter, int frameBytes, std::vector<Uint8> tail)
        : sdl(sdl), samples(samples), adpcm(std::move(adpcm)), length(length), converter(converter),
          frameBytes(frameBytes), tail(std::move(tail)) {}
    ~TSound() {
        if (converter != nullptr)
            sdl.FreeAudioStream(converter);
        sdl.FreeWAV(samples);
    }
    TSound(const TSound&) = delete;
    TSound& operator=(const TSound&) = delete;

    // Fills up to `wanted` bytes in the device's format; fewer once the
    // recording has ended.
    int Read(Uint8* out, int wanted) {
        if (converter == nullptr) {
            int taken = 0;
            while (taken < wanted && offset < length) {
                const std::span<const Uint8> piece = next(Uint32(wanted - taken));
                std::memcpy(out + taken, piece.data(), piece.size());
                taken += int(piece.size());
            }
            return taken;
        }
        while (!flushed && sdl.AudioStreamAvailable(converter) < wanted) {
            // A failing converter ends the sound rather than repeating itself.
            if (offset < length) {
                const std::span<const Uint8> piece = next(Uint32(CONVERT_FRAMES * frameBytes));
                if (sdl.AudioStreamPut(converter, piece.data(), int(piece.size())) != 0)
                    offset = length;
            } else {
                sdl.AudioStreamPut(converter, tail.data(), int(tail.size()));
                sdl.AudioStreamFlush(converter);
                flushed = true;
            }
        }
        return std::max(sdl.AudioStreamGet(converter, out, wanted), 0);
    }

private:
    // The next samples from `offset` on, at most `most` bytes (and at least
    // one while any are left); `offset` moves past them.
    std::span<const Uint8> next(Uint32 most) {
        const Uint32 left = std::min(most, length - offset);
        if (!adpcm) {
            const std::span<const Uint8> piece(samples + offset, left);
            offset += left;
            return piece;
        }
        if (blockOffset == decoded.size() * sizeof(std::int16_t)) {
            DecodeAdpcmBlock(*adpcm, nextBlock++, decoded);
            blockOffset = 0;
        }
        const auto* bytes = reinterpret_cast<const Uint8*>(decoded.data());
        const Uint32 taken =
            std::min(left, Uint32(decoded.size() * sizeof(std::int16_t) - blockOffset));
        const std::span<const Uint8> piece(bytes + blockOffset, taken);
        blockOffset += taken;
        offset += taken;
        return piece;
    }

    const TSDL& sdl;
    Uint8* samples; // SDL's, freed with FreeWAV; none for ADPCM
    std::optional<TAdpcmLayout> adpcm;
    std::vector<std::int16_t> decoded; // the ADPCM block being played
    std::size_t nextBlock = 0;
    std::size_t blockOffset = 0; // bytes of `decoded` used
    Uint32 length;
    Uint32 offset = 0;          // bytes of samples played or handed to the converter
    SDL_AudioStream* converter; // none when the recording is in the device's format
    int frameBytes;             // of the recording's format
    std::vector<Uint8> tail;
    bool flushed = false;
};

// The recording ready to play on `device`; none when the bytes are not a
// WAVE file SDL can play. An ADPCM recording is read from its blocks as it
// plays; SDL's loader decodes the others whole, which also checks them.
std::unique_ptr<TSound> decode(const TSDL& sdl, std::span<const std::byte> wav,
                               const SDL_AudioSpec& device) {
    if (wav.size() > std::size_t(INT_MAX))
        return nullptr;
    SDL_AudioSpec source{};
    Uint8* samples = nullptr;
    Uint32 length = 0;
    std::optional<TAdpcmLayout> adpcm = AdpcmLayout(wav);
    if (adpcm) {
        source.freq = adpcm->Rate;
        source.format = AUDIO_S16SYS;
        source.channels = Uint8(adpcm->Channels);
        length = Uint32(adpcm->Frames * std::size_t(adpcm->Channels) * sizeof(std::int16_t));
    } else if (sdl.LoadWAV_RW(sdl.RWFromConstMem(wav.data(), int(wav.size())), 1, &source, &samples,
                              &length) == nullptr) {
        return nullptr;
    }
    const int frameBytes = int(SDL_AUDIO_BITSIZE(source.format) / 8 * source.channels);
    SDL_AudioStream* converter = nullptr;
    std::vector<Uint8> tail;
    if (source.format != device.format || source.channels != device.channels ||
        source.freq != device.freq) {
        converter = sdl.NewAudioStream(source.format, source.channels, source.freq, device.format,
                                       device.channels, device.freq);
        if (converter == nullptr) {
            sdl.FreeWAV(samples);
            return nullptr;
        }
        // Longer than the resampler's reach at any pair of rates.
        const int tailFrames = 1024 * (1 + source.freq / device.freq);
        // WAVE files hold unsigned samples only at 8 bits.
        const Uint8 silence = source.format == AUDIO_U8 ? 0x80 : 0x00;
        tail.assign(std::size_t(tailFrames * frameBytes), silence);
    }
    return std::make_unique<TSound>(sdl, samples, std::move(adpcm), length, converter, frameBytes,
                                    std::move(tail));
}

// How long the device goes on after a sound has ended. Long enough for the
// sound's last samples to pass through the sound server's buffer before the
// device closes (closing drops what the server has not played yet), and for
// the presses of a game, a second or two apart, to find it still open.
constexpr std::chrono::milliseconds LINGER{2000};
// Silence a freshly opened device plays before its first sound. A sound
// server turning its output over to a new stream drops or stalls the
// stream's first few hundredths of a second now and then; heard in a sound,
// that is a click.
constexpr std::chrono::milliseconds LEAD_IN{50};
// How often the worker looks at an open device: whether its sound has ended
// and lingered, or the device has been lost.
constexpr std::chrono::milliseconds WATCH_EVERY{100};
// The least time between two tries to open the device, after one failed
// try; it doubles with each further one, up to the longest. A try that fails
// costs a few milliseconds and may make the system's audio libraries
// complain on the console, and a machine without sound asks at every press.
constexpr std::chrono::seconds FIRST_RETRY{1};
constexpr std::chrono::seconds LONGEST_RETRY{32};

} // namespace

// Loading SDL, opening a device and decoding a long recording all take a
// while, so all of it happens on a worker thread: Play only posts the newest
// request. The worker decodes each request afresh and swaps what SDL's audio
// callback reads under the device lock, so a new sound cuts the old one off
// exactly. Only the sound playing is kept.
//
// The device is open only while a sound plays: once the sound has ended and
// lingered, it closes, so the sound server can suspend its output and the
// program spends nothing while silent. A device opened afresh plays a short
// lead-in of silence before its sound. Each sound opens the system's default
// device afresh, which also follows the desktop when its default output
// changes. A device that is lost (the sound server went away) or would not
// open is tried again for a later sound, at most once a second (less often
// while tries keep failing); sounds asked for in between are dropped, never
// played late.
class TSoundPlayer::TImpl {
public:
    ~TImpl();
    void Post(std::span<const std::byte> wav);

private:
    void run();
    void serve(std::span<const std::byte> wav);
    void watchDevice();
    bool openDevice();
    void failedTry(std::chrono::steady_clock::time_point now);
    long long deviceBytes(std::chrono::milliseconds time) const;
    bool startAudio();
    void stopAudio();
    void closeDevice();
    static void SDLCALL fill(void* userdata, Uint8* stream, int length);

    // Shared between the caller and the worker, under mutex.
    std::mutex mutex;
    std::condition_variable wake;
    std::span<const std::byte> pending;
    bool hasPending = false;
    std::atomic<bool> stopping = false;
    std::thread worker;

    // The worker's own.
    const TSDL* sdl = nullptr;
    bool noAudio = false;      // no SDL, or no audio driver when first asked: never tried again
    bool audioStarted = false; // SDL's audio subsystem has started at least once
    bool audioReady = false;   // and is up now
    std::chrono::steady_clock::time_point nextTry;
    std::chrono::seconds retryAfter = FIRST_RETRY;
    SDL_AudioDeviceID device = 0;
    SDL_AudioSpec deviceFormat{};

    // Shared between the worker and SDL's audio thread, under the device lock.
    std::unique_ptr<TSound> playing;
    // Bytes of silence handed to the device since the sound playing ended
    // (or since the device opened without one).
    long long silentBytes = 0;
    // Bytes of lead-in silence still to come before the sound.
    int leadInBytes = 0;
};

TSoundPlayer::TImpl::~TImpl() {
    {
        std::lock_guard lock(mutex);
        stopping = true;
    }
    wake.notify_one();
    WakeStartGateWaiters();
    if (worker.joinable())
        worker.join();
}

void TSoundPlayer::TImpl::Post(std::span<const std::byte> wav) {
    std::lock_guard lock(mutex);
    pending = wav;
    hasPending = true;
    if (!worker.joinable())
        worker = std::thread(&TImpl::run, this);
    wake.notify_one();
}

void TSoundPlayer::TImpl::run() {
    WaitAtStartGate([this] { return stopping.load(); });
    std::unique_lock lock(mutex);
    for (;;) {
        const auto asked = [this] { return hasPending || stopping; };
        // With the device closed the worker sleeps until asked: an idle
        // program wakes for nothing.
        if (device == 0)
            wake.wait(lock, asked);
        else
            wake.wait_for(lock, WATCH_EVERY, asked);
        if (stopping)
            break;
        if (!hasPending) {
            lock.unlock();
            watchDevice();
            lock.lock();
            continue;
        }
        const std::span<const std::byte> wav = pending;
        hasPending = false;
        lock.unlock();
        serve(wav);
        lock.lock();
    }
    lock.unlock();
    closeDevice();
    stopAudio();
    // SDL frees what it keeps for a thread (its error text) by itself only
    // for the threads it made.
    if (sdl != nullptr)
        sdl->TLSCleanup();
}

void TSoundPlayer::TImpl::serve(std::span<const std::byte> wav) {
    watchDevice();
    if (wav.empty() && device == 0)
        return; // nothing is playing, so there is nothing to stop
    if (!openDevice())
        return;
    std::unique_ptr<TSound> sound = wav.empty() ? nullptr : decode(*sdl, wav, deviceFormat);
    {
        // A newer request came in while this one was decoded: it wins.
        std::lock_guard lock(mutex);
        if (hasPending || stopping)
            return;
    }
    sdl->LockAudioDevice(device);
    std::swap(playing, sound);
    silentBytes = 0;
    sdl->UnlockAudioDevice(device);
    // The sound cut off is freed here, outside the audio thread's way.
}

// Closes the device once its sound has ended and lingered, or once it has
// been lost. A lost device also takes the audio subsystem down: SDL's
// connection to a sound server that went away never comes back by itself.
void TSoundPlayer::TImpl::watchDevice() {
    if (device == 0)
        return;
    if (sdl->GetAudioDeviceStatus(device) == SDL_AUDIO_STOPPED) {
        closeDevice();
        stopAudio();
        return;
    }
    sdl->LockAudioDevice(device);
    const bool ended = silentBytes >= deviceBytes(LINGER);
    sdl->UnlockAudioDevice(device);
    if (ended)
        closeDevice();
}

bool TSoundPlayer::TImpl::openDevice() {
    if (device != 0)
        return true;
    if (noAudio)
        return false;
    const auto now = std::chrono::steady_clock::now();
    if (now < nextTry)
        return false;
    bool fresh = false;
    if (!audioReady) {
        if (!startAudio()) {
            // Without an audio library or a driver that starts at all there
            // is no sound for the whole run: that costs nothing afterwards.
            noAudio = !audioStarted;
            failedTry(now);
            return false;
        }
        fresh = true;
    }
    SDL_AudioSpec wanted{};
    wanted.freq = 44100;
    wanted.format = AUDIO_S16SYS;
    wanted.channels = 2;
    // About 12 ms: the sound server holds more (ConfigureSoundStream), and
    // SDL refills it a buffer at a time, so a small one keeps it full.
    wanted.samples = 512;
    wanted.callback = &fill;
    wanted.userdata = this;
    // The default device, by no name: the one the system prefers now.
    // Whatever format it prefers: recordings are converted to it as they
    // play, and SDL need not convert a second time.
    const auto open = [&] {
        return sdl->OpenAudioDevice(nullptr, 0, &wanted, &deviceFormat, SDL_AUDIO_ALLOW_ANY_CHANGE);
    };
    device = open();
    // The sound server may have gone and come back while the device was
    // closed, leaving the subsystem with a dead connection: start it afresh.
    if (device == 0 && !fresh && startAudio())
        device = open();
    if (device == 0) {
        // No device or sound server: silence until a later try.
        stopAudio();
        failedTry(now);
        return false;
    }
    retryAfter = FIRST_RETRY;
    silentBytes = 0;
    leadInBytes = int(deviceBytes(LEAD_IN));
    sdl->PauseAudioDevice(device, 0);
    return true;
}

void TSoundPlayer::TImpl::failedTry(std::chrono::steady_clock::time_point now) {
    nextTry = now + retryAfter;
    retryAfter = std::min(retryAfter * 2, LONGEST_RETRY);
}

// How many bytes the open device plays in `time`, in whole frames.
long long TSoundPlayer::TImpl::deviceBytes(std::chrono::milliseconds time) const {
    const long long frameBytes =
        (long long)deviceFormat.channels * (SDL_AUDIO_BITSIZE(deviceFormat.format) / 8);
    return (long long)deviceFormat.freq * time.count() / 1000 * frameBytes;
}

// Starts SDL's audio subsystem, afresh if it was up; loads SDL first.
bool TSoundPlayer::TImpl::startAudio() {
    stopAudio();
    if (sdl == nullptr) {
        sdl = LoadSDL();
        if (sdl == nullptr)
            return false;
        // Otherwise SDL takes over SIGINT and SIGTERM and the program can no
        // longer be stopped by them.
        sdl->SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
        // A damaged recording stays silent rather than playing a fragment.
        sdl->SetHint(SDL_HINT_WAVE_TRUNCATION, "verystrict");
        HintSoundStreamNames(*sdl);
    }
    audioReady = sdl->InitSubSystem(SDL_INIT_AUDIO) == 0;
    if (audioReady && !audioStarted) {
        // Started again, the subsystem keeps to the driver that worked:
        // without its sound server SDL would go on to the next driver, whose
        // failing device makes the system's audio libraries complain.
        sdl->SetHint(SDL_HINT_AUDIODRIVER, sdl->GetCurrentAudioDriver());
        audioStarted = true;
    }
    return audioReady;
}

void TSoundPlayer::TImpl::stopAudio() {
    if (audioReady)
        sdl->QuitSubSystem(SDL_INIT_AUDIO);
    audioReady = false;
}

void TSoundPlayer::TImpl::closeDevice() {
    if (device != 0)
        sdl->CloseAudioDevice(device);
    device = 0;
    playing.reset();
}

void SDLCALL TSoundPlayer::TImpl::fill(void* userdata, Uint8* stream, int length) {
    auto* self = static_cast<TImpl*>(userdata);
    const int leadIn = std::min(self->leadInBytes, length);
    self->leadInBytes -= leadIn;
    const int taken = self->playing != nullptr && leadIn < length
                          ? self->playing->Read(stream + leadIn, length - leadIn)
                          : 0;
    const int sounding = leadIn + taken;
    std::memset(stream, self->deviceFormat.silence, std::size_t(leadIn));
    std::memset(stream + sounding, self->deviceFormat.silence, std::size_t(length - sounding));
    self->silentBytes = sounding < length ? self->silentBytes + (length - sounding) : 0;
}

TSoundPlayer::TSoundPlayer() : impl(std::make_unique<TImpl>()) {}

TSoundPlayer::~TSoundPlayer() = default;

void TSoundPlayer::Play(std::span<const std::byte> wav) {
    impl->Post(wav);
}
