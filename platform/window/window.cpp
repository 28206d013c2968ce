#include "platform/window/window_qt.h"

#include <QGuiApplication>
#include <QMouseEvent>
#include <QPainter>
#include <QScreen>
#include <QWindow>
#include <chrono>
#include <cstdlib>
#include <map>
#include <xcb/xcb.h>

#include "frame_p.h"
#include "platform/graphics/canvas_qt.h"
#include "platform/window/messages.h"
#include "platform/window/system_menu.h"

namespace {

std::map<HWND, TNativeWindow*>& liveWindows() {
    static std::map<HWND, TNativeWindow*> windows;
    return windows;
}

// Windows whose canvas has drawing not yet on the screen.
int dirtyWindows = 0;
// Paint requests being handled: the screen cannot be flushed from inside one.
int paintDepth = 0;

DWORD messageTime() {
    using namespace std::chrono;
    return static_cast<DWORD>(
        duration_cast<milliseconds>(steady_clock::now().time_since_epoch()).count());
}

} // namespace

// On X the toolkit's own idea of where a window is can be stale: a window
// manager that moves its frame around the window without telling it
// (weston's XWayland does) leaves it at the old place, so ask the X server.
// Elsewhere (Wayland) the toolkit's idea is what popups are placed against,
// whether the compositor honoured it or not.
QPoint ScreenTopLeft(QWidget& Frame) {
    const QPoint believed = Frame.mapToGlobal(QPoint(0, 0));
    auto* x11 = qGuiApp->nativeInterface<QNativeInterface::QX11Application>();
    if (QGuiApplication::platformName() != QLatin1String("xcb") || x11 == nullptr ||
        x11->connection() == nullptr || Frame.windowHandle() == nullptr ||
        Frame.screen() == nullptr)
        return believed;
    xcb_connection_t* connection = x11->connection();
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

// ---- the window ---------------------------------------------------------------

TNativeWindow::TNativeWindow(TWindowProcedure procedure, TFrameStyle style)
    : frame(new TFrameWidget(handle)), canvas(std::make_unique<HDC__>(surface)) {
    handle.Procedure = std::move(procedure);
    handle.Style = style;
    handle.Frame = frame.get();
    frame->Client = new TClientWidget(frame.get(), *this);
    handle.Client = frame->Client;
    liveWindows().emplace(&handle, this);
    canvas.Handle()->Changed = [this](const QRect& area) {
        if (dirty.isEmpty())
            ++dirtyWindows;
        dirty |= area;
    };
}

TNativeWindow::~TNativeWindow() {
    if (!dirty.isEmpty())
        --dirtyWindows;
    liveWindows().erase(&handle);
}

QWidget& TNativeWindow::Frame() {
    return *frame;
}

QWidget& TNativeWindow::Client() {
    return *frame->Client;
}

void TNativeWindow::SetStyle(TFrameStyle style) {
    handle.Style = style;
    frame->update();
}

void TNativeWindow::FitFrame(QSize clientSize) {
    const int b = handle.Style.BorderWidth(), t = handle.Style.TitleHeight();
    const QSize size(clientSize.width() + 2 * b, clientSize.height() + 2 * b + t);
    if (handle.Style.Sizeable()) {
        frame->setMinimumSize(2 * b + 112, 2 * b + t);
        frame->setMaximumSize(QWIDGETSIZE_MAX, QWIDGETSIZE_MAX);
        frame->resize(size);
    } else {
        frame->setFixedSize(size);
    }
    frame->Layout();
}

QRect TNativeWindow::ClientRect() const {
    return frame->ClientRect();
}

void TNativeWindow::MakeNative() {
    if (frame->windowHandle() != nullptr)
        return;
    frame->winId();
    frame->windowHandle()->installEventFilter(
        new TExposeWatch(frame->Client, frame->windowHandle()));
}

bool TNativeWindow::Native() const {
    return frame->windowHandle() != nullptr;
}

TCanvas& TNativeWindow::Canvas() {
    makeSurface();
    return canvas;
}

void TNativeWindow::makeSurface() {
    if (surfaceMade)
        return;
    surfaceMade = true;
    ResizeSurface(surfaceSize);
}

void TNativeWindow::ResizeSurface(QSize size) {
    surfaceSize = size;
    if (!surfaceMade || surface.size() == size)
        return;
    QImage grown = NewSurface(size);
    grown.fill(ToQColor(color));
    if (!surface.isNull()) {
        QPainter painter(&grown);
        painter.drawImage(0, 0, surface);
    }
    surface = std::move(grown);
}

void TNativeWindow::SetColor(TColor value) {
    color = value;
    if (surfaceMade)
        surface.fill(ToQColor(color));
    frame->Client->update();
}

void TNativeWindow::Flush() {
    if (dirty.isEmpty())
        return;
    const QRect area = dirty;
    dirty = QRect();
    --dirtyWindows;
    if (frame->isVisible() && !frame->isMinimized()) {
        flushing = true;
        frame->Client->repaint(area);
        flushing = false;
    }
}

// ---- the client area ----------------------------------------------------------

TClientWidget::TClientWidget(TFrameWidget* frame, TNativeWindow& window)
    : QWidget(frame), window(window) {
    setAttribute(Qt::WA_OpaquePaintEvent);
    setContextMenuPolicy(Qt::NoContextMenu);
}

void TClientWidget::paintEvent(QPaintEvent* event) {
    HWND__& handle = *window.Handle();
    window.makeSurface();
    if (!window.flushing && handle.Procedure) {
        MSG paint{&handle, WM_PAINT, 0, 0, messageTime(), {}};
        ++paintDepth;
        handle.Procedure(paint);
        --paintDepth;
    }
    QPainter painter(this);
    painter.drawImage(event->rect(), window.surface, event->rect());
    if (event->rect().contains(window.dirty)) {
        if (!window.dirty.isEmpty())
            --dirtyWindows;
        window.dirty = QRect();
    }
}

void TClientWidget::MouseMessage(QMouseEvent& event, bool doubleClick) {
    UINT message;
    switch (event.button()) {
    case Qt::LeftButton:
        message = doubleClick ? WM_LBUTTONDBLCLK : WM_LBUTTONDOWN;
        break;
    case Qt::RightButton:
        message = doubleClick ? WM_RBUTTONDBLCLK : WM_RBUTTONDOWN;
        break;
    case Qt::MiddleButton:
        message = doubleClick ? WM_MBUTTONDBLCLK : WM_MBUTTONDOWN;
        break;
    default:
        return;
    }
    WPARAM keys = 0;
    const Qt::MouseButtons buttons = event.buttons();
    if (buttons & Qt::LeftButton)
        keys |= MK_LBUTTON;
    if (buttons & Qt::RightButton)
        keys |= MK_RBUTTON;
    if (buttons & Qt::MiddleButton)
        keys |= MK_MBUTTON;
    if (event.modifiers() & Qt::ShiftModifier)
        keys |= MK_SHIFT;
    if (event.modifiers() & Qt::ControlModifier)
        keys |= MK_CONTROL;
    const QPoint at = LogicalPixel(*this, event);
    const QPoint screen = Floored(event.globalPosition());
    MSG msg{window.Handle(),
            message,
            keys,
            MAKELPARAM(at.x(), at.y()),
            messageTime(),
            TPoint{screen.x(), screen.y()}};
    RouteMessage(msg);
}

bool TExposeWatch::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::Expose) {
        auto* window = static_cast<QWindow*>(watched);
        // The first exposure comes with the first showing, which paints anyway.
        if (window->isExposed()) {
            if (seen)
                client->update();
            seen = true;
        }
    }
    return false;
}

// ---- all windows --------------------------------------------------------------

HWND__* FindWindowHandle(HWND Wnd) {
    return liveWindows().contains(Wnd) ? Wnd : nullptr;
}

HWND FindWindowOfFrame(const QWidget* Frame) {
    for (const auto& [wnd, window] : liveWindows())
        if (wnd->Frame == Frame)
            return wnd;
    return nullptr;
}

void FlushWindowDrawing() {
    if (dirtyWindows == 0 || paintDepth > 0)
        return;
    for (const auto& [wnd, window] : liveWindows())
        window->Flush();
}

void ShowSystemMenuUnderIcon(HWND Wnd) {
    HWND__* window = FindWindowHandle(Wnd);
    if (window == nullptr)
        return;
    auto& frame = *static_cast<TFrameWidget*>(window->Frame);
    const QPoint below =
        ScreenTopLeft(frame) + QPoint(frame.Border(), frame.Border() + frame.Title());
    ShowSystemMenu(Wnd, below.x(), below.y());
}
