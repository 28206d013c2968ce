#pragma once
// A blocking wait. Drawing already made on any form's canvas is put on the
// screen first, so it stays visible during the wait. Nothing is handled
// meanwhile, except a screen reader's questions about what it was told.

#include <functional>

#include "platform/base/win_types.h"

void Sleep(DWORD Milliseconds);

// The one seam for tests: a handler that does the waiting instead (it gets
// the milliseconds). An empty handler restores the real wait. Returns the
// handler that was in place.
using TSleepHandler = std::function<void(DWORD Milliseconds)>;
TSleepHandler SetSleepHandler(TSleepHandler Handler);
