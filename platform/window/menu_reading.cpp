// While a popup menu is open, readers are told what the toolkit tells them
// but one thing: that the menu's window became active again (the popup takes
// the keyboard, then the window has it back). A reader would say the
// window's name over the menu's first entry, as if the menu had closed.

#include <QAccessible>
#include <QMenu>

#include "accessibility_p.h"
#include "frame_p.h"

namespace {

// Whether a menu holds that news back, and the handler readers' news went to
// before (none: the toolkit's own way).
bool holding = false;
QAccessible::UpdateHandler toldBeforeTheMenu = nullptr;

bool isFrameActivation(QAccessibleEvent& event) {
    if (event.type() != QAccessible::StateChanged ||
        !static_cast<QAccessibleStateChangeEvent&>(event).changedStates().active)
        return false;
    return FrameOf(event.object()) != nullptr;
}

void tellWhileMenuOpen(QAccessibleEvent* event) {
    if (isFrameActivation(*event))
        return;
    if (toldBeforeTheMenu != nullptr) {
        toldBeforeTheMenu(event);
        return;
    }
    // No handler before: the toolkit's own way, which runs when none is set.
    QAccessible::installUpdateHandler(nullptr);
    QAccessible::updateAccessibility(event);
    if (holding)
        QAccessible::installUpdateHandler(&tellWhileMenuOpen);
}

void stopHoldingFrameActivation() {
    if (!holding)
        return;
    holding = false;
    QAccessible::installUpdateHandler(toldBeforeTheMenu);
    toldBeforeTheMenu = nullptr;
}

} // namespace

// Until the menu hides, or goes without hiding (its window closed under it).
void HoldWindowActivationNews(QMenu& menu) {
    if (!holding) {
        toldBeforeTheMenu = QAccessible::installUpdateHandler(&tellWhileMenuOpen);
        holding = true;
    }
    QObject::connect(&menu, &QMenu::aboutToHide, &stopHoldingFrameActivation);
    QObject::connect(&menu, &QObject::destroyed, &stopHoldingFrameActivation);
}
