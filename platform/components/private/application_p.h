#pragma once
// Private to the platform layer: calling program handlers from the toolkit's
// event handlers, and the pieces of the error report and title.

#include <string>
#include <string_view>

#include "platform/components/application.h"
#include "platform/base/win_types.h"

// Runs a program handler. An exception must not cross the toolkit's event
// dispatch, so whatever escapes goes to the default error report here.
template <typename F> void CallHandler(F&& Handler) {
    try {
        Handler();
    } catch (...) {
        Application->HandleException(nullptr);
    }
}

// Puts a message, as it is, at the end of the application's queue.
void PostToQueue(const MSG& Message);

// True for the mouse-button messages that reach a form's OnMouseDown.
bool IsMouseDownMessage(UINT Message);

// Hands a message to Application->OnMessage and then, unless handled, to its
// window's default processing. Input from the toolkit enters here.
void DispatchMessage(MSG& Message);

// The error report's text: a full stop added unless the message is empty or
// ends in '.' or a character that sorts before it.
std::string ExceptionMessageText(std::string_view Message);
// The title made from a program path: "/usr/bin/quadrel4.bin" -> "Quadrel4".
std::string TitleFromProgramPath(std::string_view Path);

// Puts drawing made on every form's canvas on the screen now.
void FlushWindowDrawing();
