#pragma once
// Private to the components: the toolkit widget behind a control.
//
// A control that shows something makes its widget and hands it over with
// AttachWidget. From then on the widget lives in its parent's client area
// (ClientAreaOf), follows the control's bounds, visibility, enabled state
// and font, and is deleted with the control.

#include <QPointer>
#include <QWidget>

#include "platform/components/control.h"

struct TControl::TWidgetLink {
    QPointer<QWidget> Widget;
    // Where a window control's children go, when not in Widget itself.
    QPointer<QWidget> ClientArea;
};

void AttachWidget(TControl& Control, QWidget* Widget);
// The control's widget, or nullptr.
QWidget* ControlWidget(TControl& Control);
// The widget that child controls of Control are placed in: the client area
// it was given (a form's), or else its own widget.
QWidget* ClientAreaOf(TWinControl& Control);
void SetClientArea(TWinControl& Control, QWidget* Area);
