#pragma once
// Where a top-level window really is on the screen: for placing a dialog on
// the main window's screen and the system menu under a window's icon.

#include <QPoint>

class QWidget;

// The screen position of the top-level widget Frame's top-left corner.
QPoint ScreenTopLeft(QWidget& Frame);
