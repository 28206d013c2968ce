#pragma once
// The start gate: work that would compete with the program for the processor
// while it brings up its first window (loading the audio libraries, decoding
// the first recording) waits here. The application holds the gate while it
// starts; the first window's first paint opens it, and so does the end of
// the time it was held for.

#include <chrono>
#include <functional>

void HoldStartGate(std::chrono::milliseconds longest);
void OpenStartGate();

// Returns once the gate is open, its time is up, or cancelled() holds. Whoever
// makes cancelled() true calls WakeStartGateWaiters afterwards.
void WaitAtStartGate(const std::function<bool()>& cancelled);
void WakeStartGateWaiters();
