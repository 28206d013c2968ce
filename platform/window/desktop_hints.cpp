#include "platform/window/desktop_hints_qt.h"

#include <QGuiApplication>
#include <QPlatformSurfaceEvent>
#include <QWidget>
#include <QWindow>
#include <cstdlib>
#include <cstring>
#include <string>
#include <xcb/xcb.h>

namespace {

xcb_connection_t* xConnection() {
    auto* x11 = qGuiApp->nativeInterface<QNativeInterface::QX11Application>();
    if (QGuiApplication::platformName() != QLatin1String("xcb") || x11 == nullptr)
        return nullptr;
    return x11->connection();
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

// Rewrites the class half of WM_CLASS as each window is made, before the
// window is first mapped, which is when a window manager reads it.
class TWindowClassKeeper : public QObject {
public:
    TWindowClassKeeper(xcb_connection_t* connection, const QString& windowClass)
        : QObject(qGuiApp), connection(connection), windowClass(windowClass.toLocal8Bit()) {}

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() == QEvent::PlatformSurface && watched->isWindowType() &&
            static_cast<QPlatformSurfaceEvent*>(event)->surfaceEventType() ==
                QPlatformSurfaceEvent::SurfaceCreated)
            keepClass(static_cast<xcb_window_t>(static_cast<QWindow*>(watched)->winId()));
        return false;
    }

private:
    void keepClass(xcb_window_t window) {
        const std::string current =
            readProperty(connection, window, XCB_ATOM_WM_CLASS, XCB_ATOM_STRING);
        const std::size_t instanceEnd = current.find('\0');
        if (instanceEnd == std::string::npos)
            return;
        // The instance half, its terminator, then the class and its own.
        std::string value = current.substr(0, instanceEnd + 1);
        value.append(windowClass.constData(), std::size_t(windowClass.size()) + 1);
        xcb_change_property(connection, XCB_PROP_MODE_REPLACE, window, XCB_ATOM_WM_CLASS,
                            XCB_ATOM_STRING, 8, static_cast<uint32_t>(value.size()), value.data());
    }

    xcb_connection_t* connection;
    QByteArray windowClass;
};

} // namespace

void KeepWindowClass(const QString& Class) {
    if (xcb_connection_t* connection = xConnection())
        qGuiApp->installEventFilter(new TWindowClassKeeper(connection, Class));
}

void KeepOffTaskbar(QWidget& Frame) {
    xcb_connection_t* connection = xConnection();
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
