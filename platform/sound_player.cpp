#include "platform/sound_player.h"

#include <SDL.h>

#include <algorithm>
#include <climits>
#include <condition_variable>
#include <cstring>
#include <map>
#include <mutex>
#include <utility>
#include <vector>

namespace {

using TSamples = std::vector<Uint8>;

// The whole recording in the device's format; empty when the bytes are not
// a WAVE file SDL can play.
TSamples decode(std::span<const std::byte> wav, const SDL_AudioSpec& device) {
    if (wav.size() > std::size_t(INT_MAX))
        return {};
    SDL_AudioSpec source{};
    Uint8* raw = nullptr;
    Uint32 rawLength = 0;
    if (SDL_LoadWAV_RW(SDL_RWFromConstMem(wav.data(), int(wav.size())), 1, &source, &raw,
                       &rawLength) == nullptr)
        return {};
    TSamples samples(raw, raw + rawLength);
    SDL_FreeWAV(raw);

    SDL_AudioCVT cvt{};
    const int needed = SDL_BuildAudioCVT(&cvt, source.format, source.channels, source.freq,
                                         device.format, device.channels, device.freq);
    if (needed < 0 || samples.size() > std::size_t(INT_MAX / std::max(cvt.len_mult, 1)))
        return {};
    if (needed > 0) {
        cvt.len = int(samples.size());
        samples.resize(samples.size() * std::size_t(cvt.len_mult));
        cvt.buf = samples.data();
        if (SDL_ConvertAudio(&cvt) != 0)
            return {};
        samples.resize(std::size_t(cvt.len_cvt));
    }
    return samples;
}

} // namespace

// Decoding and resampling a long recording takes tens of milliseconds, and
// opening a device can take longer, so all of it happens on a worker thread:
// Play only posts the newest request. The worker opens the device once,
// decodes each recording once, and swaps what SDL's audio callback reads
// under the device lock, so a new sound cuts the old one off exactly.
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
    // Keyed by where the bytes live: the program's resources never move.
    std::map<std::pair<const std::byte*, std::size_t>, TSamples> Decoded;

    // Shared between the worker and SDL's audio thread, under the device lock.
    const Uint8* Playing = nullptr;
    std::size_t PlayingLeft = 0;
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
    const TSamples* samples = nullptr;
    if (!wav.empty()) {
        const auto [entry, fresh] = Decoded.try_emplace({wav.data(), wav.size()});
        if (fresh)
            entry->second = decode(wav, Spec);
        samples = &entry->second;
    }
    {
        // A newer request came in while this one was decoded: it wins.
        std::lock_guard lock(Mutex);
        if (HasPending || Stopping)
            return;
    }
    SDL_LockAudioDevice(Device);
    Playing = samples != nullptr ? samples->data() : nullptr;
    PlayingLeft = samples != nullptr ? samples->size() : 0;
    SDL_UnlockAudioDevice(Device);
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
    // Whatever the device prefers: recordings are converted to it once, when
    // first decoded, instead of on every playing.
    Device = SDL_OpenAudioDevice(nullptr, 0, &wanted, &Spec, SDL_AUDIO_ALLOW_ANY_CHANGE);
    if (Device == 0)
        return false; // no device or sound server: the program goes on in silence
    SDL_PauseAudioDevice(Device, 0);
    return true;
}

void TSoundPlayer::TImpl::closeDevice() {
    if (Device != 0)
        SDL_CloseAudioDevice(Device);
    if (AudioReady)
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
    Device = 0;
    AudioReady = false;
}

void SDLCALL TSoundPlayer::TImpl::fill(void* userdata, Uint8* stream, int length) {
    auto* self = static_cast<TImpl*>(userdata);
    const std::size_t wanted = std::size_t(length);
    const std::size_t taken = std::min(wanted, self->PlayingLeft);
    if (taken > 0) {
        std::memcpy(stream, self->Playing, taken);
        self->Playing += taken;
        self->PlayingLeft -= taken;
    }
    std::memset(stream + taken, self->Spec.silence, wanted - taken);
}

TSoundPlayer::TSoundPlayer() : Impl(std::make_unique<TImpl>()) {}

TSoundPlayer::~TSoundPlayer() = default;

void TSoundPlayer::Play(std::span<const std::byte> wav) {
    Impl->Post(wav);
}
