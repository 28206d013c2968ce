#include "display_p.h"
#include "platform/window/display_qt.h"

#include <QDir>
#include <QGuiApplication>
#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>
#include <vector>
#include <wayland-client-core.h>
#include <xcb/xcb.h>

namespace {

std::string environment(const char* name) {
    const char* value = std::getenv(name);
    return value != nullptr ? value : "";
}

bool xDisplayOpens() {
    xcb_connection_t* connection = xcb_connect(nullptr, nullptr);
    const bool opens = xcb_connection_has_error(connection) == 0;
    xcb_disconnect(connection);
    return opens;
}

bool waylandDisplayOpens() {
    // A compositor that started us may hand over a connected socket: trying
    // it would use it up, and the toolkit connects through it anyway.
    if (!environment("WAYLAND_SOCKET").empty())
        return true;
    // Without a runtime directory the library would say so on stderr
    // itself, beside our one line.
    const std::string runtime = environment("XDG_RUNTIME_DIR");
    if (!environment("WAYLAND_DISPLAY").starts_with('/') && !runtime.starts_with('/'))
        return false;
    wl_display* display = wl_display_connect(nullptr);
    if (display == nullptr)
        return false;
    wl_display_disconnect(display);
    return true;
}

// The toolkit's Wayland support is a package of its own that may be
// missing; then a Wayland display is of no use to it.
bool waylandPluginInstalled() {
    for (const QString& path : QCoreApplication::libraryPaths())
        if (!QDir(path + QStringLiteral("/platforms"))
                 .entryList({QStringLiteral("libqwayland-*.so")}, QDir::Files)
                 .isEmpty())
            return true;
    return false;
}

std::string xDisplayName() {
    const std::string display = environment("DISPLAY");
    return "the X display " + (display.empty() ? "(DISPLAY is not set)" : display);
}

std::string waylandDisplayName() {
    const std::string display = environment("WAYLAND_DISPLAY");
    // The Wayland library's own default when the variable is not set.
    return "the Wayland display " + (display.empty() ? std::string("wayland-0") : display);
}

// One entry of a platform list: "name" or "name:arguments".
std::string_view platformName(std::string_view entry) {
    return entry.substr(0, entry.find(':'));
}

bool isWayland(std::string_view name) {
    return name.starts_with("wayland");
}

// Whether the toolkit could open the platform's display; what was tried is
// added to Tried. Platforms without a display server of their own
// (offscreen, vnc, ...) always open.
bool opens(std::string_view entry, bool checkPlugin, std::vector<std::string>& tried) {
    const std::string_view name = platformName(entry);
    if (name == "xcb") {
        tried.push_back(xDisplayName());
        return xDisplayOpens();
    }
    if (isWayland(name)) {
        if (checkPlugin && !waylandPluginInstalled()) {
            tried.push_back(waylandDisplayName() +
                            " (the toolkit's Wayland support is not installed)");
            return false;
        }
        tried.push_back(waylandDisplayName());
        return waylandDisplayOpens();
    }
    return true;
}

std::vector<std::string> split(const std::string& list, char separator) {
    std::vector<std::string> parts;
    std::size_t start = 0;
    while (start <= list.size()) {
        const std::size_t end = std::min(list.find(separator, start), list.size());
        if (end > start)
            parts.push_back(list.substr(start, end - start));
        start = end + 1;
    }
    return parts;
}

} // namespace

xcb_connection_t* ToolkitXConnection() {
    auto* x11 = qGuiApp->nativeInterface<QNativeInterface::QX11Application>();
    if (QGuiApplication::platformName() != QLatin1String("xcb") || x11 == nullptr)
        return nullptr;
    return x11->connection();
}

void ChooseDisplay() {
    const std::string asked = environment("QT_QPA_PLATFORM");
    // Without a choice, the toolkit's own order: Wayland first only in a
    // Wayland session.
    std::vector<std::string> candidates = split(asked, ';');
    if (candidates.empty())
        candidates = environment("XDG_SESSION_TYPE") == "wayland"
                         ? std::vector<std::string>{"wayland", "xcb"}
                         : std::vector<std::string>{"xcb", "wayland"};
    std::vector<std::string> tried;
    for (const std::string& candidate : candidates) {
        if (opens(candidate, asked.empty(), tried)) {
            setenv("QT_QPA_PLATFORM", candidate.c_str(), 1);
            return;
        }
    }
    std::string names;
    for (std::size_t i = 0; i < tried.size(); ++i)
        names += (i == 0 ? "" : i + 1 == tried.size() ? " and " : ", ") + tried[i];
    if (!asked.empty())
        names += " (QT_QPA_PLATFORM=" + asked + ")";
    std::fprintf(stderr, "%s: cannot open a display: tried %s\n", program_invocation_short_name,
                 names.c_str());
    std::exit(1);
}
