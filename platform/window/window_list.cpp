/*
 * Keeps a map from each live window's handle to its window: the constructor lists it and the
 * destructor unlists it, so FindWindowHandle gives nullptr afterwards.
 */
#include "window_list_p.h"

#include "platform/window/window_qt.h"

namespace {

std::map<HWND, TNativeWindow*>& liveWindows() {
    static std::map<HWND, TNativeWindow*> windows;
    return windows;
}

} // namespace

void ListWindow(HWND Wnd, TNativeWindow& Window) {
    // emplace leaves an existing entry for the same handle untouched.
    liveWindows().emplace(Wnd, &Window);
}

void UnlistWindow(HWND Wnd) {
    liveWindows().erase(Wnd);
}

const std::map<HWND, TNativeWindow*>& LiveWindows() {
    return liveWindows();
}

HWND__* FindWindowHandle(HWND Wnd) {
    return liveWindows().contains(Wnd) ? Wnd : nullptr;
}
