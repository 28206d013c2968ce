#pragma once
// What the desktop is told about the program's windows beyond their titles
// and icons: on X, the window class and whether a window has a taskbar
// entry of its own. Elsewhere these do nothing.

class QString;
class QWidget;

// Every X window the toolkit makes from now on carries `Class` as its window
// class (the second half of WM_CLASS), whatever the application's name: the
// toolkit would take the name, and the desktop matches windows to their
// desktop entry by the class.
void KeepWindowClass(const QString& Class);

// Keeps the hidden top-level window Frame, once shown, off the taskbar and
// out of the window switcher's list (_NET_WM_STATE_SKIP_TASKBAR on X), its
// stacking untouched. Call before every showing: the window manager forgets
// it when the window is hidden. Wayland has no such request for an ordinary
// window, only a parent, which would keep the window above the parent.
void KeepOffTaskbar(QWidget& Frame);
