#include "platform/graphics/surface_memory_qt.h"

#include <algorithm>
#include <atomic>
#include <mutex>
#include <pthread.h>
#include <sched.h>
#include <sys/mman.h>
#include <thread>
#include <unistd.h>

#include "platform/base/start_gate.h"

namespace {

constexpr std::size_t WARM_PIECE = 256 << 10;

class TWarmMemory {
public:
    ~TWarmMemory() {
        stopping = true;
        WakeStartGateWaiters();
        if (worker.joinable())
            worker.join();
    }

    void Start(std::size_t bytes) {
        std::lock_guard lock(mutex);
        if (!worker.joinable())
            worker = std::thread(&TWarmMemory::run, this, bytes);
    }

    void* Take(std::size_t length) {
        const std::size_t pageLength = roundToPages(length);
        std::lock_guard lock(mutex);
        if (start == nullptr || pageLength > size - used)
            return nullptr;
        void* taken = start + used;
        used += pageLength;
        return taken;
    }

private:
    static std::size_t roundToPages(std::size_t length) {
        const auto page = static_cast<std::size_t>(sysconf(_SC_PAGESIZE));
        return (length + page - 1) / page * page;
    }

    void run(std::size_t bytes) {
        // Only a processor nobody else wants: the program's start comes first.
        const sched_param idle{};
        pthread_setschedparam(pthread_self(), SCHED_IDLE, &idle);
        const std::size_t length = roundToPages(bytes);
        void* mapped =
            mmap(nullptr, length, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
        if (mapped == MAP_FAILED)
            return;
        // Mapped a piece at a time, so that the main thread, loading
        // libraries meanwhile, never waits long for the process's memory
        // map; then written, since only a write makes a page cheap to write.
        auto* bytesOf = static_cast<unsigned char*>(mapped);
        const auto page = static_cast<std::size_t>(sysconf(_SC_PAGESIZE));
        for (std::size_t piece = 0; piece < length; piece += WARM_PIECE) {
            const std::size_t pieceLength = std::min(WARM_PIECE, length - piece);
            madvise(bytesOf + piece, pieceLength, MADV_POPULATE_WRITE);
            for (std::size_t offset = piece; offset < piece + pieceLength; offset += page)
                static_cast<volatile unsigned char*>(bytesOf)[offset] = 0;
        }
        {
            std::lock_guard lock(mutex);
            start = static_cast<unsigned char*>(mapped);
            size = length;
        }
        WaitAtStartGate([this] { return stopping.load(); });
        std::lock_guard lock(mutex);
        if (used < size)
            munmap(start + used, size - used);
        // Nothing more is handed out.
        size = used;
    }

    std::mutex mutex;
    std::thread worker;
    std::atomic<bool> stopping = false;
    unsigned char* start = nullptr; // guarded by mutex, as are size and used
    std::size_t size = 0;
    std::size_t used = 0;
};

TWarmMemory& warmMemory() {
    static TWarmMemory memory;
    return memory;
}

} // namespace

void WarmUpSurfaceMemory(std::size_t bytes) {
    warmMemory().Start(bytes);
}

void* TakeWarmSurfaceMemory(std::size_t length) {
    return warmMemory().Take(length);
}
