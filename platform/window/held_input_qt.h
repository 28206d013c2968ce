#pragma once
// Held input: the one place the program's input waits while it is busy.
// Every other account of it (Sleep, the form's handlers, the application's
// route, the docs) points here.
//
// Two things hold, and both hold into the same queue, in the order things
// arrive:
//
// - A window's handler (THeldInput, made by the form around its press and
//   key handlers). A handler may let events run (the computer's search
//   calls ProcessMessages), so input for its window can arrive before it
//   returns. That window's presses and keys are held; nothing else is, and
//   not even Application->OnMessage sees them (the application's route asks
//   Hold before anything else).
//
// - A wait (Sleep, HoldInputFor), the same whether or not a screen reader
//   listens. The toolkit's loop goes on meanwhile, so the windows repaint
//   when exposed or asked to (a paint request runs the window's procedure,
//   hence OnPaint, which must draw what was shown before the wait), the
//   window manager's pings are answered, and queued calls run as they come:
//   that is how a screen reader's questions, and its answer to each key,
//   reach this thread. Held, for every window: input of every kind (what
//   the screen reader leaves to the program; its own keys it has taken
//   before anything of ours sees them), requests to close, and posted
//   messages (the message queue's, and any other of a registered type).
//   Timers skip their ticks.
//
// What is held goes back to the end of the application's queue, each
// message and event then handled as if it had only just arrived:
// - what a handler held, when the handler returns;
// - what a wait held, when the wait is over; but a wait inside a handler
//   leaves it held by that handler, behind what the handler held before the
//   wait, so that presses and keys come back in the order they were made.
// Input for a window that has gone since is dropped on its way back. Once
// the application is terminated, input coming back is dropped too (the
// application's route, DispatchMessage).

#include "platform/base/win_types.h"

class THeldInput {
public:
    // Holds the presses and keys that arrive for Wnd from now on.
    explicit THeldInput(HWND Wnd);
    // Puts what was held back in the queue, behind whatever already waits
    // there. A handler that failed has had its error reported by then, or
    // the report's own loop would handle the held input while it is open.
    ~THeldInput();
    THeldInput(const THeldInput&) = delete;
    THeldInput& operator=(const THeldInput&) = delete;

    // True when Message is a press or key for a window whose handler runs:
    // it has been kept, and is to go no further now.
    static bool Hold(const MSG& Message);

private:
    HWND wnd;
    bool outermost; // a handler inside another for the same window adds nothing
};

// The wait of Sleep: lets the loop run for Milliseconds, holding as above.
void HoldInputFor(DWORD Milliseconds);

// The holder sees an event after the toolkit's screen-reader bridge and
// before any key filter of ours (filters see an event in the reverse order
// of their installation): installed once, after those filters, which it
// installs first if no window has yet, and before the bridge (which the
// toolkit installs once the accessibility bus answers, from the event loop).
void InstallHeldInput();
