#pragma once
// What the desktop is told about the program beyond its windows' titles and
// icons: its name on the accessibility bus, and on X whether a window has a
// taskbar entry of its own.

class QString;
class QWidget;

// The name the accessibility bus shows for the program, as people know it.
// The toolkit's application name stays the program file's: on X it is also
// every window's class (the second half of WM_CLASS), by which the desktop
// matches windows to their desktop entry. Call before the toolkit's loop
// first runs, when the bus is first told of the program.
void NameOnAccessibilityBus(const QString& Name);

// Keeps the hidden top-level window Frame, once shown, off the taskbar and
// out of the window switcher's list (_NET_WM_STATE_SKIP_TASKBAR on X), its
// stacking untouched. Call before every showing: the window manager forgets
// it when the window is hidden. Wayland has no such request for an ordinary
// window, only a parent, which would keep the window above the parent.
void KeepOffTaskbar(QWidget& Frame);
