#pragma once
// A blocking wait. Drawing already made on any form's canvas is put on the
// screen first, so it stays visible during the wait. Nothing is handled
// meanwhile but, while a screen reader listens, queued calls, the way the
// reader's questions and its answers about keys arrive; everything else
// waits its turn until the wait is over (platform/window/accessibility_p.h).

#include <functional>

#include "platform/base/win_types.h"

void Sleep(DWORD Milliseconds);

// The one seam for tests: a handler that does the waiting instead (it gets
// the milliseconds). An empty handler restores the real wait. Returns the
// handler that was in place.
using TSleepHandler = std::function<void(DWORD Milliseconds)>;
TSleepHandler SetSleepHandler(TSleepHandler Handler);
