#include "client_area_p.h"

#include <QMouseEvent>
#include <QPainter>
#include <QWindow>
#include <chrono>
#include <cmath>

#include "platform/graphics/canvas_qt.h"
#include "platform/window/message_queue_qt.h"
#include "platform/window/messages.h"

namespace {

// Paint requests being handled: the screen cannot be flushed from inside one.
int paintDepth = 0;

DWORD messageTime() {
    using namespace std::chrono;
    return static_cast<DWORD>(
        duration_cast<milliseconds>(steady_clock::now().time_since_epoch()).count());
}

// Asks for a paint when the window system exposes the window again
// (uncovered, restored): the toolkit itself would only copy its own buffer.
class TExposeWatch : public QObject {
public:
    TExposeWatch(QWidget* client, QObject* parent) : QObject(parent), client(client) {}
    bool eventFilter(QObject* watched, QEvent* event) override {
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

private:
    QWidget* client;
    bool seen = false;
};

} // namespace

QPoint Floored(QPointF Point) {
    return {static_cast<int>(std::floor(Point.x())), static_cast<int>(std::floor(Point.y()))};
}

// The window's position of a press is the device position scaled down, exact;
// the widget's own is rounded from it by the toolkit, which would give a press
// on a pixel's right or lower half to the next pixel. Floored, a press belongs
// to the pixel drawn under the pointer. (An event made for the widget itself,
// not by its window, has no window position: its own is taken.)
QPoint LogicalPixel(const QWidget& Widget, const QMouseEvent& Event) {
    const QPointF exact =
        Event.scenePosition() - QPointF(Widget.mapTo(Widget.window(), QPoint(0, 0)));
    const QPointF off = exact - Event.position();
    return Floored(std::abs(off.x()) < 1 && std::abs(off.y()) < 1 ? exact : Event.position());
}

// ---- the dirty area -----------------------------------------------------------

void TDirtyArea::Add(const QRect& drawn) {
    if (area.isEmpty())
        ++dirtySurfaces;
    area |= drawn;
}

QRect TDirtyArea::Take() {
    const QRect taken = area;
    if (!area.isEmpty())
        --dirtySurfaces;
    area = QRect();
    return taken;
}

void TDirtyArea::Painted(const QRect& painted) {
    if (painted.contains(area))
        Take();
}

// ---- the client area ----------------------------------------------------------

TClientWidget::TClientWidget(QWidget* frame, HWND__& window)
    : QWidget(frame), window(window), canvas(std::make_unique<HDC__>(surface)) {
    setAttribute(Qt::WA_OpaquePaintEvent);
    setContextMenuPolicy(Qt::NoContextMenu);
    canvas.Handle()->Changed = [this](const QRect& area) { dirty.Add(area); };
}

bool TClientWidget::InsidePaint() {
    return paintDepth > 0;
}

TCanvas& TClientWidget::Canvas() {
    makeSurface();
    return canvas;
}

void TClientWidget::makeSurface() {
    if (surfaceMade)
        return;
    surfaceMade = true;
    ResizeSurface(surfaceSize);
}

void TClientWidget::ResizeSurface(QSize size) {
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

void TClientWidget::SetColor(TColor value) {
    color = value;
    if (surfaceMade)
        surface.fill(ToQColor(color));
    update();
}

void TClientWidget::Flush() {
    const QRect area = dirty.Take();
    if (area.isEmpty() || !window.Frame->isVisible() || window.Frame->isMinimized())
        return;
    flushing = true;
    repaint(area);
    flushing = false;
}

void TClientWidget::WatchExposure() {
    QWindow* native = window.Frame->windowHandle();
    native->installEventFilter(new TExposeWatch(this, native));
}

void TClientWidget::paintEvent(QPaintEvent* event) {
    makeSurface();
    if (!flushing && window.Procedure) {
        MSG paint{&window, WM_PAINT, 0, 0, messageTime(), {}};
        ++paintDepth;
        window.Procedure(paint);
        --paintDepth;
    }
    QPainter painter(this);
    painter.drawImage(event->rect(), surface, event->rect());
    dirty.Painted(event->rect());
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
    MSG msg{&window,       message,
            keys,          MAKELPARAM(at.x(), at.y()),
            messageTime(), TPoint{screen.x(), screen.y()}};
    RouteMessage(msg);
}
