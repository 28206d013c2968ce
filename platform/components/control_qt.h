#pragma once
// The toolkit widgets behind the controls, for whoever looks at what a
// control shows rather than at the control (the tests): a control's widget,
// and the widget a window control's children are placed in (a form's client
// area).

#include <QWidget>

#include "platform/components/control.h"

// The control's widget, made now if it was waiting to be; or nullptr.
QWidget* ControlWidget(TControl& Control);
// The control's widget if it has been made, without making it.
QWidget* MadeWidget(TControl& Control);
// The widget that child controls of Control are placed in: the client area
// it was given (a form's), or else its own widget.
QWidget* ClientAreaOf(TWinControl& Control);
