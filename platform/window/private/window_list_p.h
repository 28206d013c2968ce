#pragma once
// Which native windows are alive: each is listed from its making to its
// end. Handles are looked up here (FindWindowHandle, window_qt.h) by the
// queue, the menus and the application; nothing here calls back.

#include <map>

#include "platform/base/win_types.h"

class TNativeWindow;

void ListWindow(HWND Wnd, TNativeWindow& Window);
void UnlistWindow(HWND Wnd);
const std::map<HWND, TNativeWindow*>& LiveWindows();
