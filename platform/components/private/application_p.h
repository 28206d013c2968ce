#pragma once
// Private to the components: calling program handlers from the toolkit's
// event handlers, and the pieces of the error report and title.

#include <string>
#include <string_view>

#include "platform/base/win_types.h"
#include "platform/components/application.h"

// Runs a program handler. An exception must not cross the toolkit's event
// dispatch, so whatever escapes goes to the default error report here.
template <typename F> void CallHandler(F&& Handler) {
    try {
        Handler();
    } catch (...) {
        Application->HandleException(nullptr);
    }
}

// The route of every input message (see StartMessageQueue): to
// Application->OnMessage and then, unless handled, to its window's
// procedure. Presses and keys for a window whose press or key handler still
// runs are held (platform/window/held_input_qt.h).
void DispatchMessage(MSG& Message);

// Told by every form after each of its paints: the main form's first puts
// the program on the screen, which opens the start gate held since
// Initialize.
void FormPainted(TCustomForm& Form);

// The error report's text: a full stop added unless the message is empty or
// ends in '.' or a character that sorts before it.
std::string ExceptionMessageText(std::string_view Message);
// The title made from a program path: "/usr/bin/quadrel4.bin" -> "Quadrel4".
std::string TitleFromProgramPath(std::string_view Path);
