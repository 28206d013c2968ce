#pragma once
// The windows' own accessibility: frames read as windows with their title
// bar's icon and buttons, client areas read as grids where the window's
// owner set one (platform/window/accessibility.h).

class QAccessibleInterface;
class TFrameWidget;

class QMenu;

// The frame's property that has it read as a dialog (SetAccessibleDialog).
inline constexpr const char* DIALOG_PROPERTY = "accessibleDialog";

// Installs the accessibility of the layer's windows, once.
void InstallAccessibleWindows();

// A frame as a screen reader meets it: a window named by its caption, whose
// title bar's icon and buttons are buttons that press as a click does.
QAccessibleInterface* NewFrameAccessible(TFrameWidget& Frame);

// While a screen reader listens, a menu that just opened has its first entry
// it can choose active and focused, as a menu opened from the keyboard has:
// a reader says nothing of a menu until an entry of it has the focus. While
// it is open, readers are not told that its window became active again
// (HoldWindowActivationNews).
void TellMenuOpened(QMenu& Menu);

// Until Menu hides or goes, readers are not told that a window became active
// (the toolkit tells them so as the popup takes the keyboard): they would
// answer with the window's name over the menu's entry, as if it had closed.
void HoldWindowActivationNews(QMenu& Menu);

// A screen reader's questions, and its answer to each key, reach this thread
// as queued calls: a wait lets them run, and the reader's bridge sees keys
// before the holder of a wait's input does (platform/window/held_input_qt.h).
