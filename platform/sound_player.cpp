#include "platform/sound_player.h"

#include <SDL.h>

#include <algorithm>
#include <climits>
#include <condition_variable>
#include <cstring>
#include <mutex>
#include <utility>
#include <vector>

namespace {

// What the converter is fed at a time: a few device periods' worth, so
// converting costs the audio thread little on each call and holds little.
constexpr int CONVERT_FRAMES = 4096;

// One recording being played: decoded in its own format, and turned into the
// device's format only as the device asks for it. Converting a long recording
// up front would take tens of milliseconds and several times its memory.
class TSound {
public:
    // `tail`: silence in the recording's format, fed to the converter after
    // the recording. SDL's converter holds back the last stretch of a
    // resampled sound even when flushed; what follows pushes it out.
    TSound(Uint8* samples, Uint32 length, SDL_AudioStream* converter, int frameBytes,
           std::vector<Uint8> tail)
        : samples(samples), length(length), converter(converter), frameBytes(frameBytes),
          tail(std::move(tail)) {}
    ~TSound() {
        if (converter != nullptr)
            SDL_FreeAudioStream(converter);
        SDL_FreeWAV(samples);
    }
    TSound(const TSound&) = delete;
    TSound& operator=(const TSound&) = delete;

    // Fills up to `wanted` bytes in the device's format; fewer once the
    // recording has ended.
    int Read(Uint8* out, int wanted) {
        if (converter == nullptr) {
            const Uint32 taken = std::min(Uint32(wanted), length - offset);
            std::memcpy(out, samples + offset, taken);
            offset += taken;
            return int(taken);
        }
        while (!flushed && SDL_AudioStreamAvailable(converter) < wanted) {
            // A failing converter ends the sound rather than repeating itself.
            if (offset < length) {
                const Uint32 chunk = std::min(length - offset, Uint32(CONVERT_FRAMES * frameBytes));
                const bool fed = SDL_AudioStreamPut(converter, samples + offset, int(chunk)) == 0;
                offset = fed ? offset + chunk : length;
            } else {
                SDL_AudioStreamPut(converter, tail.data(), int(tail.size()));
                SDL_AudioStreamFlush(converter);
                flushed = true;
            }
        }
        return std::max(SDL_AudioStreamGet(converter, out, wanted), 0);
    }

private:
    Uint8* samples; // SDL's, freed with SDL_FreeWAV
    Uint32 length;
    Uint32 offset = 0;          // bytes of samples played or handed to the converter
    SDL_AudioStream* converter; // none when the recording is in the device's format
    int frameBytes;             // of the recording's format
    std::vector<Uint8> tail;
    bool flushed = false;
};

// The recording ready to play on `device`; none when the bytes are not a
// WAVE file SDL can play.
std::unique_ptr<TSound> decode(std::span<const std::byte> wav, const SDL_AudioSpec& device) {
    if (wav.size() > std::size_t(INT_MAX))
        return nullptr;
    SDL_AudioSpec source{};
    Uint8* samples = nullptr;
    Uint32 length = 0;
    if (SDL_LoadWAV_RW(SDL_RWFromConstMem(wav.data(), int(wav.size())), 1, &source, &samples,
                       &length) == nullptr)
        return nullptr;
    const int frameBytes = int(SDL_AUDIO_BITSIZE(source.format) / 8 * source.channels);
    SDL_AudioStream* converter = nullptr;
    std::vector<Uint8> tail;
    if (source.format != device.format || source.channels != device.channels ||
        source.freq != device.freq) {
        converter = SDL_NewAudioStream(source.format, source.channels, source.freq, device.format,
                                       device.channels, device.freq);
        if (converter == nullptr) {
            SDL_FreeWAV(samples);
            return nullptr;
        }
        // Longer than the resampler's reach at any pair of rates.
        const int tailFrames = 1024 * (1 + source.freq / device.freq);
        // WAVE files hold unsigned samples only at 8 bits.
        const Uint8 silence = source.format == AUDIO_U8 ? 0x80 : 0x00;
        tail.assign(std::size_t(tailFrames * frameBytes), silence);
    }
    return std::make_unique<TSound>(samples, length, converter, frameBytes, std::move(tail));
}

} // namespace

// Opening a device can take a long while and decoding a long recording some
// milliseconds, so all of it happens on a worker thread: Play only posts the
// newest request. The worker opens the device once, decodes each request
// afresh and swaps what SDL's audio callback reads under the device lock, so
// a new sound cuts the old one off exactly. Only the sound playing is kept.
class TSoundPlayer::TImpl {
public:
    ~TImpl();
    void Post(std::span<const std::byte> wav);

private:
    static int SDLCALL work(void* self);
    void run();
    void serve(std::span<const std::byte> wav);
    bool openDevice();
    void closeDevice();
    static void SDLCALL fill(void* userdata, Uint8* stream, int length);

    // Shared between the caller and the worker, under Mutex.
    std::mutex Mutex;
    std::condition_variable Wake;
    std::span<const std::byte> Pending;
    bool HasPending = false;
    bool Stopping = false;
    // An SDL thread rather than a std::thread: SDL frees what it keeps per
    // thread (its error text) only when its own threads end.
    SDL_Thread* Worker = nullptr;

    // The worker's own.
    bool AudioReady = false;
    bool DeviceTried = false;
    SDL_AudioDeviceID Device = 0;
    SDL_AudioSpec Spec{};

    // Shared between the worker and SDL's audio thread, under the device lock.
    std::unique_ptr<TSound> Playing;
};

TSoundPlayer::TImpl::~TImpl() {
    {
        std::lock_guard lock(Mutex);
        Stopping = true;
    }
    Wake.notify_one();
    if (Worker != nullptr)
        SDL_WaitThread(Worker, nullptr);
}

void TSoundPlayer::TImpl::Post(std::span<const std::byte> wav) {
    std::lock_guard lock(Mutex);
    Pending = wav;
    HasPending = true;
    if (Worker == nullptr)
        Worker = SDL_CreateThread(&TImpl::work, "quadrel4-sound", this);
    Wake.notify_one();
}

int SDLCALL TSoundPlayer::TImpl::work(void* self) {
    static_cast<TImpl*>(self)->run();
    return 0;
}

void TSoundPlayer::TImpl::run() {
    std::unique_lock lock(Mutex);
    for (;;) {
        Wake.wait(lock, [this] { return HasPending || Stopping; });
        if (Stopping)
            break;
        const std::span<const std::byte> wav = Pending;
        HasPending = false;
        lock.unlock();
        serve(wav);
        lock.lock();
    }
    lock.unlock();
    closeDevice();
}

void TSoundPlayer::TImpl::serve(std::span<const std::byte> wav) {
    if (wav.empty() && Device == 0)
        return; // nothing is playing, so there is nothing to stop
    if (!openDevice())
        return;
    std::unique_ptr<TSound> sound = wav.empty() ? nullptr : decode(wav, Spec);
    {
        // A newer request came in while this one was decoded: it wins.
        std::lock_guard lock(Mutex);
        if (HasPending || Stopping)
            return;
    }
    SDL_LockAudioDevice(Device);
    std::swap(Playing, sound);
    SDL_UnlockAudioDevice(Device);
    // The sound cut off is freed here, outside the audio thread's way.
}

bool TSoundPlayer::TImpl::openDevice() {
    if (Device != 0)
        return true;
    // One try per run: a failing attempt can take a while and makes the
    // system's audio libraries complain on the console.
    if (DeviceTried)
        return false;
    DeviceTried = true;
    if (!AudioReady) {
        // Otherwise SDL takes over SIGINT and SIGTERM and the program can no
        // longer be stopped by them.
        SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
        // The "fact" chunk gives an ADPCM recording's exact length; without
        // it the padding of the last block would be heard.
        SDL_SetHint(SDL_HINT_WAVE_FACT_CHUNK, "truncate");
        // A damaged recording stays silent rather than playing a fragment.
        SDL_SetHint(SDL_HINT_WAVE_TRUNCATION, "verystrict");
        if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0)
            return false;
        AudioReady = true;
    }
    SDL_AudioSpec wanted{};
    wanted.freq = 44100;
    wanted.format = AUDIO_S16SYS;
    wanted.channels = 2;
    wanted.samples = 512; // about 12 ms: the press cue must follow the press closely
    wanted.callback = &fill;
    wanted.userdata = this;
    // Whatever the device prefers: recordings are converted to it as they
    // play, and SDL need not convert a second time.
    Device = SDL_OpenAudioDevice(nullptr, 0, &wanted, &Spec, SDL_AUDIO_ALLOW_ANY_CHANGE);
    if (Device == 0)
        return false; // no device or sound server: the program goes on in silence
    SDL_PauseAudioDevice(Device, 0);
    return true;
}

void TSoundPlayer::TImpl::closeDevice() {
    if (Device != 0)
        SDL_CloseAudioDevice(Device);
    Playing.reset();
    if (AudioReady)
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
    Device = 0;
    AudioReady = false;
}

void SDLCALL TSoundPlayer::TImpl::fill(void* userdata, Uint8* stream, int length) {
    auto* self = static_cast<TImpl*>(userdata);
    const int taken = self->Playing != nullptr ? self->Playing->Read(stream, length) : 0;
    std::memset(stream + taken, self->Spec.silence, std::size_t(length - taken));
}

TSoundPlayer::TSoundPlayer() : Impl(std::make_unique<TImpl>()) {}

TSoundPlayer::~TSoundPlayer() = default;

void TSoundPlayer::Play(std::span<const std::byte> wav) {
    Impl->Post(wav);
}
