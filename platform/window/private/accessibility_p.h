#pragma once
// The windows' own accessibility: frames read as windows with their title
// bar's icon and buttons, client areas read as grids where the window's
// owner set one (platform/window/accessibility.h).

class QAccessibleInterface;
class TFrameWidget;

// Installs the accessibility of the layer's windows, once.
void InstallAccessibleWindows();

// A frame as a screen reader meets it: a window named by its caption, whose
// title bar's icon and buttons are buttons that press as a click does.
QAccessibleInterface* NewFrameAccessible(TFrameWidget& Frame);
