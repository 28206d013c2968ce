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
// a reader says nothing of a menu until an entry of it has the focus.
void TellMenuOpened(QMenu& Menu);

// A wait while a screen reader listens (Sleep). Queued calls run as they
// come: that is how the reader's questions about what it was told, and its
// answer to each key (which the toolkit hands it before anything of ours sees
// the key), reach this thread. Whatever else arrives (input the reader leaves
// to the program, window-system events, repaints asked for, posted messages)
// is held and handled after the wait, in the order it came; timers skip
// their ticks meanwhile.
void WaitAnsweringScreenReaders(unsigned Milliseconds);

// The holder of a wait's other events must see an event after the toolkit's
// reader bridge and before any key filter of ours: installed once, right
// after those filters and before the first window, so before the bridge
// (which the toolkit installs once the accessibility bus answers, from the
// event loop).
void InstallReaderPause();
