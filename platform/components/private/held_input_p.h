#pragma once
// Private to the components: input held while a window's input handler runs.
//
// A handler may let events run (the computer's search calls
// ProcessMessages), so input for its window can arrive before it returns.
// Such input has not been taken from the queue yet, as far as anyone can
// tell: not even Application->OnMessage sees it. It waits here, for each
// window in one queue in the order it came, and goes back to the end of the
// application's queue when the handler returns, each message then handled
// as if it had only just arrived.
//
// The form holds its window's input around its press handler (form.cpp);
// the application's route asks Hold before anything else sees a message
// (DispatchMessage, application.cpp). Every kind of input waits in the same
// queue: a key is held by counting its message (WM_KEYDOWN) as held input
// in held_input.cpp and holding the window's input around the key handler
// as around the press handler, so keys and presses come back in the order
// they were made.

#include "platform/base/win_types.h"

class THeldInput {
public:
    // Holds the input that arrives for Wnd from now on.
    explicit THeldInput(HWND Wnd);
    // Puts what was held back in the queue, behind whatever already waits
    // there. A handler that failed has had its error reported by then, or
    // the report's own loop would handle the held input while it is open.
    ~THeldInput();
    THeldInput(const THeldInput&) = delete;
    THeldInput& operator=(const THeldInput&) = delete;

    // True when Message is input for a window whose handler runs: it has
    // been kept, and is to go no further now.
    static bool Hold(const MSG& Message);

private:
    HWND wnd;
    bool outermost; // a handler inside another for the same window adds nothing
};
