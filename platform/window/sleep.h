#pragma once
// A wait that keeps the program's input for later. Drawing already made on
// any form's canvas is put on the screen first, so it stays visible during
// the wait. The windows go on repainting and answering the desktop and
// screen readers meanwhile; input, requests to close and posted messages
// wait until it is over and then come in the order they came, and timers
// skip their ticks. The rule, whole: platform/window/held_input_qt.h.

#include <functional>

#include "platform/base/win_types.h"

void Sleep(DWORD Milliseconds);

// The one seam for tests: a handler that does the waiting instead (it gets
// the milliseconds). An empty handler restores the real wait. Returns the
// handler that was in place.
using TSleepHandler = std::function<void(DWORD Milliseconds)>;
TSleepHandler SetSleepHandler(TSleepHandler Handler);
