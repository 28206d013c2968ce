#pragma once
// Private to the platform layer: what stands behind an HWND, and the hooks
// between a form's window and the system menu.

#include <memory>
#include <vector>

#include "platform/components/form.h"
#include "platform/base/win_types.h"

class QWidget;

struct HWND__ {
    TCustomForm* Form = nullptr;
    QWidget* Frame = nullptr; // the top-level widget: frame and client area
    // The window's own system menu, made by the menu services on first
    // request and destroyed with the window.
    std::unique_ptr<HMENU__, void (*)(HMENU__*)> SystemMenu{nullptr, nullptr};
    // True while the form's OnMouseDown runs. Presses that arrive meanwhile
    // (the handler may let events run) wait here, in order, and go back to
    // the queue when it returns.
    bool InMouseDown = false;
    std::vector<MSG> HeldPresses;
};

// The widget that holds the form's client area: child controls go here.
QWidget* FormClientArea(TCustomForm& Form);

// The live window behind a handle, or nullptr once it has been destroyed.
HWND__* FindWindowHandle(HWND Wnd);
// The form whose top-level widget is Window, or nullptr.
TCustomForm* FormOfWindow(const QWidget* Window);

// Opens the window's system menu at screen point (X, Y) (the top-left of the
// menu). The frame calls it for a click on the title-bar icon, a right click
// on the title bar and the keys (Alt+Space, Shift+F10, Menu). Provided by
// the menu services.
void ShowSystemMenu(HWND Wnd, int X, int Y);

// Opens the window's system menu under its title-bar icon, wherever the
// window really is on the screen: for a click on the icon and the keyboard.
// Provided by the frame.
void ShowSystemMenuUnderIcon(HWND Wnd);
