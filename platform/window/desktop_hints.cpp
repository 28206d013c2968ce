#include "platform/window/desktop_hints_qt.h"

#include <QAccessibleObject>
#include <QGuiApplication>
#include <QWidget>
#include <cstdlib>
#include <cstring>
#include <string>
#include <xcb/xcb.h>

#include "display_p.h"

namespace {

QString& nameOnBus() {
    static QString name;
    return name;
}

// The application as the accessibility bus shows it. The toolkit's own
// would be named by the application's name, which on X is also every
// window's class: that stays the program file's name, which the desktop
// entry matches.
class TNamedApplication : public QAccessibleApplication {
public:
    QString text(QAccessible::Text t) const override {
        return t == QAccessible::Name ? nameOnBus() : QAccessibleApplication::text(t);
    }
};

// The toolkit asks the factories before it makes its own application object.
QAccessibleInterface* namedApplication(const QString&, QObject* object) {
    return object == qApp ? new TNamedApplication : nullptr;
}

xcb_atom_t internAtom(xcb_connection_t* connection, const char* name) {
    xcb_intern_atom_reply_t* reply = xcb_intern_atom_reply(
        connection, xcb_intern_atom(connection, 0, std::strlen(name), name), nullptr);
    xcb_atom_t atom = XCB_ATOM_NONE;
    if (reply != nullptr)
        atom = reply->atom;
    std::free(reply);
    return atom;
}

// A property's value, or empty when the window has none of that type.
std::string readProperty(xcb_connection_t* connection, xcb_window_t window, xcb_atom_t property,
                         xcb_atom_t type) {
    xcb_get_property_reply_t* reply = xcb_get_property_reply(
        connection, xcb_get_property(connection, 0, window, property, type, 0, 1024), nullptr);
    std::string value;
    if (reply != nullptr && reply->type == type)
        value.assign(static_cast<const char*>(xcb_get_property_value(reply)),
                     static_cast<std::size_t>(xcb_get_property_value_length(reply)));
    std::free(reply);
    return value;
}

} // namespace

void NameOnAccessibilityBus(const QString& Name) {
    nameOnBus() = Name;
    static const bool installed = (QAccessible::installFactory(&namedApplication), true);
    (void)installed;
}

void KeepOffTaskbar(QWidget& Frame) {
    xcb_connection_t* connection = ToolkitXConnection();
    if (connection == nullptr || Frame.isVisible())
        return;
    // While a window is hidden its state is the program's to set; the
    // toolkit keeps what it finds there when it shows the window.
    const auto window = static_cast<xcb_window_t>(Frame.winId());
    const xcb_atom_t state = internAtom(connection, "_NET_WM_STATE");
    const xcb_atom_t skipTaskbar = internAtom(connection, "_NET_WM_STATE_SKIP_TASKBAR");
    if (state == XCB_ATOM_NONE || skipTaskbar == XCB_ATOM_NONE)
        return;
    const std::string states = readProperty(connection, window, state, XCB_ATOM_ATOM);
    for (std::size_t at = 0; at + sizeof(xcb_atom_t) <= states.size(); at += sizeof(xcb_atom_t)) {
        xcb_atom_t present;
        std::memcpy(&present, states.data() + at, sizeof present);
        if (present == skipTaskbar)
            return;
    }
    xcb_change_property(connection, XCB_PROP_MODE_APPEND, window, state, XCB_ATOM_ATOM, 32, 1,
                        &skipTaskbar);
}
