#include "platform/base/start_gate.h"

#include <condition_variable>
#include <mutex>

namespace {

struct TStartGate {
    std::mutex Mutex;
    std::condition_variable Changed;
    bool Held = false;
    std::chrono::steady_clock::time_point Until;
};

// Never destroyed: waiters made as statics may end after it otherwise.
TStartGate& startGate() {
    static TStartGate* const gate = new TStartGate;
    return *gate;
}

} // namespace

void HoldStartGate(std::chrono::milliseconds longest) {
    TStartGate& gate = startGate();
    std::lock_guard lock(gate.Mutex);
    gate.Held = true;
    gate.Until = std::chrono::steady_clock::now() + longest;
}

void OpenStartGate() {
    TStartGate& gate = startGate();
    {
        std::lock_guard lock(gate.Mutex);
        if (!gate.Held)
            return;
        gate.Held = false;
    }
    gate.Changed.notify_all();
}

void WaitAtStartGate(const std::function<bool()>& cancelled) {
    TStartGate& gate = startGate();
    std::unique_lock lock(gate.Mutex);
    gate.Changed.wait_until(lock, gate.Until, [&] { return !gate.Held || cancelled(); });
}

void WakeStartGateWaiters() {
    TStartGate& gate = startGate();
    {
        // A waiter sees its cancellation under the gate's lock: taking it
        // here means none is between its check and its wait.
        std::lock_guard lock(gate.Mutex);
    }
    gate.Changed.notify_all();
}
