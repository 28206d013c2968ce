#pragma once
// Keys typed in a window that none of its controls took reach the window as
// WM_KEYDOWN (WM_SYSKEYDOWN with Alt) through the application's route, as
// presses do.

class QKeyEvent;

#include "platform/base/win_types.h"

// The virtual key of a typed key, or 0 for a key the layer has no code for.
WORD VirtualKeyOf(const QKeyEvent& Key);

// Watches every window's keys, once (before the frame's keys are
// installed, which then see a key first).
void InstallWindowKeys();
