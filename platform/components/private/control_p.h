#pragma once
// Private to the components: the toolkit widget behind a control.
//
// A control that shows something makes its widget and hands it over with
// AttachWidget. From then on the widget lives in its parent's client area
// (ClientAreaOf), follows the control's bounds, visibility, enabled state
// and font, and is deleted with the control. A control whose widget is
// costly may hand over a maker instead (AttachWidgetMaker): the widget is
// made when something first needs it, at the latest when its form shows.
// (Reading the widgets: control_qt.h.)

#include <QPointer>
#include <QWidget>
#include <functional>

#include "platform/components/control_qt.h"

struct TControl::TWidgetLink {
    QPointer<QWidget> Widget;
    // Where a window control's children go, when not in Widget itself.
    QPointer<QWidget> ClientArea;
    // Makes the widget and attaches it, once; empty when there is none to make.
    std::function<void()> Make;
};

void AttachWidget(TControl& Control, QWidget* Widget);
// Make must call AttachWidget and give the widget the control's own settings.
void AttachWidgetMaker(TControl& Control, std::function<void()> Make);
// True while the control's widget waits to be made.
bool WidgetWaiting(TControl& Control);
// Makes every widget still waiting among Window's controls, at any depth.
void MakeWaitingWidgets(TWinControl& Window);
void SetClientArea(TWinControl& Control, QWidget* Area);
