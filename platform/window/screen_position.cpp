#include "platform/window/screen_position_qt.h"

#include <QScreen>
#include <QWidget>
#include <cstdlib>
#include <xcb/xcb.h>

#include "display_p.h"

// On X the toolkit's own idea of where a window is can be stale: a window
// manager that moves its frame around the window without telling it
// (weston's XWayland does) leaves it at the old place, so ask the X server.
// Elsewhere (Wayland) the toolkit's idea is what popups are placed against,
// whether the compositor honoured it or not.
QPoint ScreenTopLeft(QWidget& Frame) {
    const QPoint believed = Frame.mapToGlobal(QPoint(0, 0));
    xcb_connection_t* connection = ToolkitXConnection();
    if (connection == nullptr || Frame.windowHandle() == nullptr || Frame.screen() == nullptr)
        return believed;
    const xcb_window_t root = xcb_setup_roots_iterator(xcb_get_setup(connection)).data->root;
    xcb_translate_coordinates_reply_t* reply = xcb_translate_coordinates_reply(
        connection,
        xcb_translate_coordinates(connection, static_cast<xcb_window_t>(Frame.winId()), root, 0, 0),
        nullptr);
    if (reply == nullptr)
        return believed;
    const QPoint native(reply->dst_x, reply->dst_y);
    std::free(reply);
    // Device pixels to the toolkit's, which scale about the screen's origin.
    const QPoint origin = Frame.screen()->geometry().topLeft();
    return origin + (native - origin) / Frame.devicePixelRatioF();
}
