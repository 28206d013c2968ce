/*
 * Draws each form's window frame itself and turns toolkit input into queued messages. A form owns
 * a TWindow: a frameless top-level TFrameWidget that paints border, title bar and buttons and
 * moves or sizes the window, a TClientWidget inside it that shows an off-screen surface, and the
 * canvas that draws on that surface. Canvas drawing widens a dirty rectangle and counts the window
 * as dirty; FlushWindowDrawing copies dirty areas to the screen, but never from inside a paint
 * handler. Presses and frame buttons become messages (DispatchMessage, PostMessageA) that come
 * back through WndProc, where OnMouseDown and system commands are handled.
 */
#include "platform/form.h"

#include <QApplication>
#include <QCursor>
#include <QGuiApplication>
#include <QIcon>
#include <QLinearGradient>
#include <QMouseEvent>
#include <QPainter>
#include <QPointer>
#include <QScreen>
#include <QWidget>
#include <QWindow>
#include <chrono>
#include <cmath>
#include <cstdlib>
#include <set>
#include <xcb/xcb.h>

#include "platform/application.h"
#include "platform/application_p.h"
#include "platform/canvas_p.h"
#include "platform/component_class.h"
#include "platform/control_p.h"
#include "platform/font_map.h"
#include "platform/messages.h"
#include "platform/sound_player.h"
#include "platform/window_p.h"

// The frame is drawn here, in the classic look: a raised border, a title bar
// with the window's icon, caption and buttons, and the client area inside.
namespace {

// The title bar's height for every bordered style; buttons are centred in it, (20 - 14) / 2 = 3
// pixels below the border.
constexpr int TITLE_HEIGHT = 20;
constexpr int BUTTON_WIDTH = 16, BUTTON_HEIGHT = 14;

// The handle of every living form; FindWindowHandle checks against it, so a handle of a destroyed
// form is not followed.
std::set<HWND>& liveWindows() {
    static std::set<HWND> windows;
    return windows;
}

// Windows whose canvas has drawing not yet on the screen.
int dirtyWindows = 0;
// Paint handlers running: the screen cannot be flushed from inside one.
int paintDepth = 0;

// A bsSingle form with a 200 by 100 client area gets a 206 by 126 frame: 3 pixels of border on
// each side and a 20-pixel title (see applyFrame).
int borderWidth(TFormBorderStyle style) {
    switch (style) {
    case bsNone:
        return 0;
    case bsSizeable:
    case bsSizeToolWin:
        return 4;
    default:
        return 3;
    }
}

int titleHeight(TFormBorderStyle style) {
    return style == bsNone ? 0 : TITLE_HEIGHT;
}

enum class TFrameButton { None, Minimize, Maximize, Close };

// Flooring, not truncation: -0.5 becomes -1, so a point just left of or above the origin falls
// outside pixel 0.
QPoint floored(QPointF point) {
    return {static_cast<int>(std::floor(point.x())), static_cast<int>(std::floor(point.y()))};
}

// The logical pixel of widget under a press. The window's position of the
// press is the device position scaled down, exact; the widget's own is
// rounded from it by the toolkit, which would give a press on a pixel's
// right or lower half to the next pixel. Floored, a press belongs to the
// pixel drawn under the pointer. (An event made for the widget itself, not
// by its window, has no window position: its own is taken.)
QPoint logicalPixel(const QWidget& widget, const QMouseEvent& event) {
    // The press relative to the widget, taken from the window's exact position less the widget's
    // offset in the window.
    const QPointF exact =
        event.scenePosition() - QPointF(widget.mapTo(widget.window(), QPoint(0, 0)));
    // Within a pixel of the toolkit's rounded position the exact one is used; further off, the
    // widget's own position is taken. E.g. exact (99.6, 10.2) against (100, 10) floors to (99,
    // 10).
    const QPointF off = exact - event.position();
    return floored(std::abs(off.x()) < 1 && std::abs(off.y()) < 1 ? exact : event.position());
}

// Where the window's top-left corner really is on the screen. On X the
// toolkit's own idea of it can be stale: a window manager that moves its
// frame around the window without telling it (weston's XWayland does) leaves
// it at the old place, so ask the X server. Elsewhere (Wayland) the toolkit's
// idea is what popups are placed against, whether the compositor honoured
// it or not.
QPoint screenTopLeft(QWidget& top) {
    const QPoint believed = top.mapToGlobal(QPoint(0, 0));
    auto* x11 = qGuiApp->nativeInterface<QNativeInterface::QX11Application>();
    if (QGuiApplication::platformName() != QLatin1String("xcb") || x11 == nullptr ||
        x11->connection() == nullptr || top.windowHandle() == nullptr || top.screen() == nullptr)
        return believed;
    xcb_connection_t* connection = x11->connection();
    // The root window of the connection's first screen: the window's origin translated to it is in
    // device pixels.
    const xcb_window_t root = xcb_setup_roots_iterator(xcb_get_setup(connection)).data->root;
    xcb_translate_coordinates_reply_t* reply = xcb_translate_coordinates_reply(
        connection,
        xcb_translate_coordinates(connection, static_cast<xcb_window_t>(top.winId()), root, 0, 0),
        nullptr);
    // A failed request falls back to the toolkit's own position.
    if (reply == nullptr)
        return believed;
    const QPoint native(reply->dst_x, reply->dst_y);
    // An xcb reply is allocated with malloc and the caller frees it.
    std::free(reply);
    // Device pixels to the toolkit's, which scale about the screen's origin.
    const QPoint origin = top.screen()->geometry().topLeft();
    // E.g. a screen at origin (1920, 0) with ratio 2 and native (2920, 100) gives 1920 + (1000,
    // 100) / 2 = (2420, 50).
    return origin + (native - origin) / top.devicePixelRatioF();
}

// The screen a form is centred on: the one that holds the main window, so a
// dialog opens where the game is; for the main window itself the one the
// desktop puts new windows on, where the pointer is.
QScreen* placementScreen(TCustomForm& form) {
    TCustomForm* main = Application->MainForm();
    QScreen* screen = nullptr;
    // The main form counts only once it has a native window, which screenTopLeft needs; the point
    // taken is its frame's middle.
    if (main != nullptr && main != &form && main->HandleAllocated()) {
        QWidget& top = *main->Handle()->Frame;
        screen = QGuiApplication::screenAt(screenTopLeft(top) + top.rect().center());
    } else {
        screen = QGuiApplication::screenAt(QCursor::pos());
    }
    // A point off every screen gives null; the primary screen is used then.
    return screen != nullptr ? screen : QGuiApplication::primaryScreen();
}

// A message's time in milliseconds of the steady clock, cut to 32 bits, so it wraps around.
DWORD messageTime() {
    using namespace std::chrono;
    return static_cast<DWORD>(
        duration_cast<milliseconds>(steady_clock::now().time_since_epoch()).count());
}

} // namespace

class TClientWidget;

class TFrameWidget : public QWidget {
public:
    explicit TFrameWidget(TCustomForm& form);

    // Client is set by the form's constructor once the frame exists; until then Layout skips it.
    TCustomForm& Form;
    TClientWidget* Client;

    int Border() const { return borderWidth(Form.BorderStyle()); }
    int Title() const { return titleHeight(Form.BorderStyle()); }
    QRect ClientRect() const;
    // The title bar spans the inside of the border; for bsNone Title() is 0 and the rectangle is
    // empty.
    QRect TitleRect() const { return {Border(), Border(), width() - 2 * Border(), Title()}; }
    // The icon sits 2 pixels inside the border's top-left corner, 16 by 16, whatever the title's
    // height.
    QRect IconRect() const { return {Border() + 2, Border() + 2, 16, 16}; }
    QRect ButtonRect(TFrameButton button) const;
    void Layout();

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void moveEvent(QMoveEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    bool pressClientArea(QMouseEvent& event, bool doubleClick);
    TFrameButton buttonAt(QPoint point) const;
    Qt::Edges edgesAt(QPoint point) const;
    void paintButton(QPainter& painter, TFrameButton button);
    void command(WPARAM command);

    // The frame button under a left press, until release; it is drawn down only while the pointer
    // stays over it.
    TFrameButton pressedButton = TFrameButton::None;
    // Moving or sizing by hand, where the window manager does not do it.
    Qt::Edges dragEdges;
    bool dragMove = false;
    QPoint dragStart;
    QRect dragGeometry;
    // Where move() puts the window: a window manager's own frame included,
    // which geometry() leaves out.
    QPoint dragPosition;
};

class TClientWidget : public QWidget {
public:
    TClientWidget(TFrameWidget* frame, TCustomForm::TWindow& window)
        : QWidget(frame), window(window) {
        // The client area paints every pixel from the surface, so the toolkit need not erase it
        // first.
        setAttribute(Qt::WA_OpaquePaintEvent);
        // Right presses then reach mousePressEvent as ordinary presses and become WM_RBUTTONDOWN.
        setContextMenuPolicy(Qt::NoContextMenu);
    }

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override { mouseMessage(*event, false); }
    void mouseDoubleClickEvent(QMouseEvent* event) override { mouseMessage(*event, true); }

private:
    // The frame hands presses that fell in the client area on to mouseMessage.
    friend class TFrameWidget;
    void mouseMessage(QMouseEvent& event, bool doubleClick);
    TCustomForm::TWindow& window;
};

// Asks for OnPaint when the window system exposes the window again
// (uncovered, restored): the toolkit itself would only copy its own buffer.
class TExposeWatch : public QObject {
public:
    TExposeWatch(QWidget* client, QObject* parent) : QObject(parent), client(client) {}
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QWidget* client;
    // Set by the first exposure, which comes with the first showing's own paint.
    bool seen = false;
};

struct TCustomForm::TWindow {
    // The canvas's device is made on Surface, declared earlier, so Surface is already constructed
    // when it is taken.
    explicit TWindow(TCustomForm& form)
        : Frame(new TFrameWidget(form)), Canvas(std::make_unique<HDC__>(Surface)) {
        Handle.Form = &form;
        Handle.Frame = Frame.get();
        liveWindows().insert(&Handle);
        // The first drawing after a flush counts this window as dirty once; later drawings only
        // widen Dirty to the bounding rectangle of both.
        Canvas.Handle()->Changed = [this](const QRect& area) {
            if (Dirty.isEmpty())
                ++dirtyWindows;
            Dirty |= area;
        };
    }
    ~TWindow() {
        // A window dirty when destroyed leaves the count, which stays the number of dirty living
        // windows.
        if (!Dirty.isEmpty())
            --dirtyWindows;
        liveWindows().erase(&Handle);
    }

    // Puts the canvas's drawing on the screen now.
    void Flush() {
        if (Dirty.isEmpty())
            return;
        const QRect area = Dirty;
        // Dirty is cleared and the count lowered even for a hidden or minimized window; its
        // drawing stays on the surface and shows at its next paint.
        Dirty = QRect();
        --dirtyWindows;
        if (Frame->isVisible() && !Frame->isMinimized()) {
            // Flushing tells paintEvent to copy the surface without running OnPaint, whose drawing
            // is what is being flushed.
            Flushing = true;
            Frame->Client->repaint(area);
            Flushing = false;
        }
    }

    // Grows or shrinks the surface; pixels it had stay, new ones get Color.
    void ResizeSurface(QSize size, TColor color) {
        SurfaceSize = size;
        // Before the surface is made only the size is remembered; an unchanged size keeps the
        // image as it is.
        if (!SurfaceMade || Surface.size() == size)
            return;
        // E.g. growing from 100 by 50 to 120 by 50: the new 20-pixel strip on the right takes
        // Color, the old 100 by 50 pixels stay.
        QImage grown = NewSurface(size);
        grown.fill(ToQColor(color));
        if (!Surface.isNull()) {
            QPainter painter(&grown);
            painter.drawImage(0, 0, Surface);
        }
        Surface = std::move(grown);
    }

    // The surface is made when first drawn on or painted: a form that
    // starts hidden, like a dialog, holds no pixels until then.
    void MakeSurface(TColor color) {
        // SurfaceMade is set before ResizeSurface, whose early return for an unmade surface would
        // otherwise leave the image null.
        if (SurfaceMade)
            return;
        SurfaceMade = true;
        ResizeSurface(SurfaceSize, color);
    }

    // Its address is the form's HWND, registered in liveWindows for as long as this window exists.
    HWND__ Handle;
    std::unique_ptr<TFrameWidget> Frame;
    QImage Surface;
    QSize SurfaceSize; // the client area's, which the surface has once made
    bool SurfaceMade = false;
    TCanvas Canvas;
    TFont CanvasFontSource; // the form font the canvas last took over
    QRect Dirty;            // drawn on the surface, not yet on the screen
    bool Flushing = false;  // a repaint that only copies the surface
    bool Placed = false;    // the first showing has placed the window
};

// Reaches a form's private window from outside the class, as FormClientArea and FlushWindowDrawing
// do.
TCustomForm::TWindow* WindowOf(TCustomForm& form) {
    return form.window.get();
}

// ---- frame ----------------------------------------------------------------

TFrameWidget::TFrameWidget(TCustomForm& form)
    : QWidget(nullptr, Qt::FramelessWindowHint | Qt::Window), Form(form) {
    // paintEvent covers every pixel: the border fill, or without a border the client area spans
    // the whole frame.
    setAttribute(Qt::WA_OpaquePaintEvent);
    // Move events then come only while a button is held, which is all a hand-made drag needs.
    setMouseTracking(false);
    Client = nullptr;
}

QRect TFrameWidget::ClientRect() const {
    return {Border(), Border() + Title(), width() - 2 * Border(),
            height() - 2 * Border() - Title()};
}

QRect TFrameWidget::ButtonRect(TFrameButton button) const {
    const TBorderIcons icons = Form.BorderIcons();
    // Without a border or a system menu there are no buttons: every rectangle is empty and
    // buttonAt finds none.
    if (Form.BorderStyle() == bsNone || !icons.Contains(biSystemMenu))
        return {};
    const int y = Border() + (Title() - BUTTON_HEIGHT) / 2;
    // E.g. a 206-wide bsSingle frame puts the close button at x = 206 - 3 - 2 - 16 = 185.
    const int closeX = width() - Border() - 2 - BUTTON_WIDTH;
    if (button == TFrameButton::Close)
        return {closeX, y, BUTTON_WIDTH, BUTTON_HEIGHT};
    // Dialog and tool window styles show only the close button, whatever BorderIcons holds.
    const bool dialog = Form.BorderStyle() == bsDialog || Form.BorderStyle() == bsToolWindow ||
                        Form.BorderStyle() == bsSizeToolWin;
    const bool maximize = icons.Contains(biMaximize) && !dialog;
    const bool minimize = icons.Contains(biMinimize) && !dialog;
    const int maxX = closeX - 2 - BUTTON_WIDTH;
    if (button == TFrameButton::Maximize)
        return maximize ? QRect(maxX, y, BUTTON_WIDTH, BUTTON_HEIGHT) : QRect();
    if (button == TFrameButton::Minimize && minimize)
        return {(maximize ? maxX : closeX - 2) - BUTTON_WIDTH, y, BUTTON_WIDTH, BUTTON_HEIGHT};
    return {};
}

void TFrameWidget::Layout() {
    if (Client != nullptr)
        Client->setGeometry(ClientRect());
}

TFrameButton TFrameWidget::buttonAt(QPoint point) const {
    for (TFrameButton button :
         {TFrameButton::Minimize, TFrameButton::Maximize, TFrameButton::Close})
        if (ButtonRect(button).contains(point))
            return button;
    return TFrameButton::None;
}

Qt::Edges TFrameWidget::edgesAt(QPoint point) const {
    Qt::Edges edges;
    // Only sizeable styles resize from the border; the whole border width counts, and a corner
    // gives two edges.
    if (Form.BorderStyle() != bsSizeable && Form.BorderStyle() != bsSizeToolWin)
        return edges;
    const int b = Border();
    if (point.x() < b)
        edges |= Qt::LeftEdge;
    if (point.x() >= width() - b)
        edges |= Qt::RightEdge;
    if (point.y() < b)
        edges |= Qt::TopEdge;
    if (point.y() >= height() - b)
        edges |= Qt::BottomEdge;
    return edges;
}

void TFrameWidget::paintButton(QPainter& painter, TFrameButton button) {
    QRect r = ButtonRect(button);
    if (r.isEmpty())
        return;
    // A pressed button looks down only while the pointer is still over it, as only then would
    // release trigger it.
    const bool down = pressedButton == button && r.contains(mapFromGlobal(QCursor::pos()));
    painter.fillRect(r, QColor(0xC0, 0xC0, 0xC0));
    const QColor light = Qt::white, shadow(0x80, 0x80, 0x80), dark = Qt::black;
    const QColor topLeft = down ? dark : light, bottomRight = down ? light : dark;
    painter.setPen(topLeft);
    painter.drawLine(r.topLeft(), r.topRight() - QPoint(1, 0));
    painter.drawLine(r.topLeft(), r.bottomLeft() - QPoint(0, 1));
    painter.setPen(bottomRight);
    painter.drawLine(r.bottomLeft(), r.bottomRight());
    painter.drawLine(r.topRight(), r.bottomRight());
    painter.setPen(shadow);
    painter.drawLine(r.bottomLeft() + QPoint(1, -1), r.bottomRight() - QPoint(1, 1));
    painter.drawLine(r.topRight() + QPoint(-1, 1), r.bottomRight() - QPoint(1, 1));

    // The glyph moves one pixel right and down while the button is down.
    const QPoint o = r.topLeft() + QPoint(down ? 1 : 0, down ? 1 : 0);
    painter.setPen(Qt::black);
    switch (button) {
    case TFrameButton::Close:
        // The cross is two diagonals of seven 2-pixel steps, one falling from the left, one from
        // the right.
        for (int i = 0; i < 7; ++i) {
            painter.drawLine(o + QPoint(4 + i, 3 + i), o + QPoint(5 + i, 3 + i));
            painter.drawLine(o + QPoint(10 - i, 3 + i), o + QPoint(11 - i, 3 + i));
        }
        break;
    case TFrameButton::Minimize:
        painter.fillRect(QRect(o + QPoint(4, 9), QSize(6, 2)), Qt::black);
        break;
    case TFrameButton::Maximize:
        painter.drawRect(QRect(o + QPoint(3, 2), QSize(8, 8)));
        painter.drawLine(o + QPoint(3, 3), o + QPoint(11, 3));
        break;
    case TFrameButton::None:
        break;
    }
}

void TFrameWidget::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    const QColor face(0xC0, 0xC0, 0xC0);
    const int b = Border();
    // A borderless frame is wholly covered by its client area, and bsNone has no title either, so
    // nothing of the frame is painted.
    if (b > 0) {
        painter.fillRect(rect(), face);
        // Raised edge: light outside top-left, dark outside bottom-right.
        painter.setPen(face);
        painter.drawLine(0, 0, width() - 1, 0);
        painter.drawLine(0, 0, 0, height() - 1);
        painter.setPen(Qt::white);
        painter.drawLine(1, 1, width() - 2, 1);
        painter.drawLine(1, 1, 1, height() - 2);
        painter.setPen(QColor(0x80, 0x80, 0x80));
        painter.drawLine(1, height() - 2, width() - 2, height() - 2);
        painter.drawLine(width() - 2, 1, width() - 2, height() - 2);
        painter.setPen(Qt::black);
        painter.drawLine(0, height() - 1, width() - 1, height() - 1);
        painter.drawLine(width() - 1, 0, width() - 1, height() - 1);
    }
    if (Title() == 0)
        return;
    const QRect title = TitleRect();
    // Activation changes only the title's gradient and text colour; changeEvent repaints the title
    // when it changes.
    const bool active = isActiveWindow();
    QLinearGradient gradient(title.topLeft(), title.topRight());
    gradient.setColorAt(0, active ? QColor(0x00, 0x00, 0x80) : QColor(0x80, 0x80, 0x80));
    gradient.setColorAt(1, active ? QColor(0x10, 0x84, 0xD0) : QColor(0xC0, 0xC0, 0xC0));
    painter.fillRect(title, gradient);

    int textLeft = title.left() + 4;
    // Dialogs show no icon; their caption starts 4 pixels in from the title's left.
    if (Form.BorderIcons().Contains(biSystemMenu) && Form.BorderStyle() != bsDialog) {
        painter.drawPixmap(IconRect(), windowIcon().pixmap(16, 16));
        textLeft = IconRect().right() + 4;
    }
    // The caption ends 4 pixels before the leftmost button shown.
    int textRight = title.right() - 4;
    for (TFrameButton button :
         {TFrameButton::Minimize, TFrameButton::Maximize, TFrameButton::Close})
        if (QRect r = ButtonRect(button); !r.isEmpty())
            textRight = std::min(textRight, r.left() - 4);
    // The title font is made once, on the first frame's first paint, and shared by all frames.
    static const QFont font =
        ToQFont(TFont{"MS Sans Serif", -11, TFontStyles() << fsBold, clBlack});
    painter.setFont(font);
    painter.setPen(active ? Qt::white : QColor(0xC0, 0xC0, 0xC0));
    // Clamped at 0 so a frame too narrow for its buttons draws no caption; a caption too long ends
    // in an ellipsis.
    const QRect textRect(textLeft, title.top(), std::max(0, textRight - textLeft), title.height());
    painter.drawText(
        textRect, Qt::AlignVCenter | Qt::AlignLeft,
        QFontMetrics(font).elidedText(windowTitle(), Qt::ElideRight, textRect.width()));
    for (TFrameButton button :
         {TFrameButton::Minimize, TFrameButton::Maximize, TFrameButton::Close})
        paintButton(painter, button);
}

void TFrameWidget::command(WPARAM command) {
    // Frame buttons post a system command instead of acting at once, so it passes through the
    // queue to WndProc like any other message.
    PostMessageA(Form.Handle(), WM_SYSCOMMAND, command, 0);
}

// The toolkit picks the widget under a press by its rounded position, so a
// press in the last half pixel of the client area's right or bottom edge
// comes to the frame: it goes on to the client area.
bool TFrameWidget::pressClientArea(QMouseEvent& event, bool doubleClick) {
    // The same floored pixel the client area would compute, so the hand-over matches what is
    // drawn.
    const QPoint point = logicalPixel(*this, event);
    // A press outside the client rectangle, or over a child control, is not handed over: false
    // lets the frame handle it.
    if (!ClientRect().contains(point) || Client->childAt(point - ClientRect().topLeft()) != nullptr)
        return false;
    // The copy moves the local position into the client's coordinates but keeps scene and global
    // positions, so logicalPixel in mouseMessage still finds the exact pixel.
    QMouseEvent inClient(event.type(), event.position() - QPointF(ClientRect().topLeft()),
                         event.scenePosition(), event.globalPosition(), event.button(),
                         event.buttons(), event.modifiers(), event.pointingDevice());
    Client->mouseMessage(inClient, doubleClick);
    return true;
}

void TFrameWidget::mousePressEvent(QMouseEvent* event) {
    if (pressClientArea(*event, false))
        return;
    const QPoint point = logicalPixel(*this, *event);
    const bool onTitle = TitleRect().contains(point);
    // A right press opens the system menu only over the title bar; elsewhere on the frame it does
    // nothing.
    if (event->button() == Qt::RightButton) {
        if (onTitle && Form.BorderIcons().Contains(biSystemMenu))
            ShowSystemMenu(Form.Handle(), event->globalPosition().toPoint().x(),
                           event->globalPosition().toPoint().y());
        return;
    }
    if (event->button() != Qt::LeftButton)
        return;
    // A frame button only records the press here; its command runs on release over the same
    // button.
    if (TFrameButton button = buttonAt(point); button != TFrameButton::None) {
        pressedButton = button;
        update(ButtonRect(button));
        return;
    }
    if (onTitle && IconRect().contains(point) && Form.BorderIcons().Contains(biSystemMenu)) {
        ShowSystemMenuUnderIcon(Form.Handle());
        return;
    }
    const Qt::Edges edges = edgesAt(point);
    if (!edges && !onTitle)
        return;
    QWindow* window = windowHandle();
    // The window system's own move or resize is tried first; when it refuses, mouseMoveEvent drags
    // by hand from the state kept below.
    if (window != nullptr && (edges ? window->startSystemResize(edges) : window->startSystemMove()))
        return;
    dragEdges = edges;
    dragMove = !edges;
    dragStart = event->globalPosition().toPoint();
    dragGeometry = geometry();
    // pos() is kept beside geometry(): move() takes the outer position, while resizing works on
    // the inner geometry.
    dragPosition = pos();
}

void TFrameWidget::mouseMoveEvent(QMouseEvent* event) {
    // Each step is measured from the press, not from the last move, so rounding does not add up.
    const QPoint delta = event->globalPosition().toPoint() - dragStart;
    if (dragMove) {
        move(dragPosition + delta);
        return;
    }
    if (!dragEdges)
        return;
    QRect r = dragGeometry;
    if (dragEdges & Qt::LeftEdge)
        r.setLeft(r.left() + delta.x());
    if (dragEdges & Qt::RightEdge)
        r.setRight(r.right() + delta.x());
    if (dragEdges & Qt::TopEdge)
        r.setTop(r.top() + delta.y());
    if (dragEdges & Qt::BottomEdge)
        r.setBottom(r.bottom() + delta.y());
    // normalized keeps the rectangle valid when an edge is dragged past the opposite one.
    setGeometry(r.normalized());
}

void TFrameWidget::mouseReleaseEvent(QMouseEvent* event) {
    // Any release ends a hand-made drag.
    dragMove = false;
    dragEdges = {};
    if (pressedButton == TFrameButton::None)
        return;
    const TFrameButton pressed = pressedButton;
    pressedButton = TFrameButton::None;
    update(ButtonRect(pressed));
    // Released away from the button it was pressed on, the press does nothing.
    if (buttonAt(logicalPixel(*this, *event)) != pressed)
        return;
    switch (pressed) {
    case TFrameButton::Close:
        command(SC_CLOSE);
        break;
    case TFrameButton::Minimize:
        command(SC_MINIMIZE);
        break;
    case TFrameButton::Maximize:
        command(isMaximized() ? SC_RESTORE : SC_MAXIMIZE);
        break;
    case TFrameButton::None:
        break;
    }
}

void TFrameWidget::mouseDoubleClickEvent(QMouseEvent* event) {
    if (pressClientArea(*event, true))
        return;
    const QPoint point = logicalPixel(*this, *event);
    // Double clicks act only on the title bar away from the buttons: on the icon they close,
    // elsewhere they toggle maximize when that button is shown.
    if (event->button() != Qt::LeftButton || !TitleRect().contains(point) ||
        buttonAt(point) != TFrameButton::None)
        return;
    if (IconRect().contains(point) && Form.BorderIcons().Contains(biSystemMenu))
        command(SC_CLOSE);
    else if (!ButtonRect(TFrameButton::Maximize).isEmpty())
        command(isMaximized() ? SC_RESTORE : SC_MAXIMIZE);
}

void TFrameWidget::resizeEvent(QResizeEvent*) {
    Layout();
    // Client size, stored bounds and surface follow every resize, those made by the window system
    // included.
    Form.frameResized();
}

void TFrameWidget::moveEvent(QMoveEvent*) {
    // A move also goes to frameResized so the stored Left and Top stay current.
    Form.frameResized();
}

void TFrameWidget::closeEvent(QCloseEvent* event) {
    // A close asked for from outside (the window manager, a tool) goes the
    // way of the close button: through the queue, where OnMessage sees it.
    event->ignore();
    command(SC_CLOSE);
}

void TFrameWidget::changeEvent(QEvent* event) {
    // Only the title depends on activation and caption, so only it is repainted.
    if (event->type() == QEvent::ActivationChange || event->type() == QEvent::WindowTitleChange)
        update(TitleRect());
    QWidget::changeEvent(event);
}

// ---- client area ------------------------------------------------------------

void TClientWidget::paintEvent(QPaintEvent* event) {
    // A paint is the latest point at which the surface is made, filled with the form's colour.
    window.MakeSurface(window.Handle.Form->Color());
    if (!window.Flushing) {
        TCustomForm& form = *window.Handle.Form;
        // While paintDepth is above 0, FlushWindowDrawing does nothing, so no flush repaints from
        // inside this paint.
        ++paintDepth;
        // OnPaint draws on the surface before it is copied below, so its drawing appears in this
        // same paint.
        CallHandler([&] {
            if (form.OnPaint)
                form.OnPaint(&form);
        });
        --paintDepth;
    }
    QPainter painter(this);
    painter.drawImage(event->rect(), window.Surface, event->rect());
    // Only a paint that covered all of Dirty leaves the window clean; a partial paint leaves it
    // for the next flush.
    if (event->rect().contains(window.Dirty)) {
        if (!window.Dirty.isEmpty())
            --dirtyWindows;
        window.Dirty = QRect();
    }
    // A window is on the screen: sound may start (see Initialize).
    ReleaseSoundStart();
}

// Turns a press into the matching button message with the classic wParam flags and client
// coordinates, and sends it down the application's route, where it may be held before it reaches
// WndProc.
void TClientWidget::mouseMessage(QMouseEvent& event, bool doubleClick) {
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
        // Other buttons make no message.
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
    // Client and screen points are both floored from exact positions, so a press keeps to the
    // pixel drawn under the pointer.
    const QPoint at = logicalPixel(*this, event);
    const QPoint screen = floored(event.globalPosition());
    // lParam packs x in the low word and y in the high, as GET_X_LPARAM and GET_Y_LPARAM in
    // WndProc unpack them.
    MSG msg{&window.Handle, message,
            keys,           MAKELPARAM(at.x(), at.y()),
            messageTime(),  TPoint{screen.x(), screen.y()}};
    DispatchMessage(msg);
}

bool TExposeWatch::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::Expose) {
        // Exposures of the frame's native window come here; Handle installs the filter.
        auto* window = static_cast<QWindow*>(watched);
        // The first exposure comes with the first showing, which paints anyway.
        if (window->isExposed()) {
            if (seen)
                client->update();
            seen = true;
        }
    }
    // The event always goes on: the toolkit still handles the exposure itself.
    return false;
}

// ---- the form -----------------------------------------------------------------

TCustomForm::TCustomForm(TComponent* AOwner) : TWinControl(AOwner), window(new TWindow(*this)) {
    // A form starts hidden; SetVisible shows it.
    StoreVisible(false);
    // The client is a child of the frame, so it goes when the window's frame is deleted.
    window->Frame->Client = new TClientWidget(window->Frame.get(), *window);
    window->Frame->setWindowIcon(QApplication::windowIcon());
    // The frame gets its size for the client size and border style before anything is shown.
    applyFrame();
}

TCustomForm::~TCustomForm() {
    // The components go while the window they may live in still exists.
    DestroyComponents();
    Application->formDestroyed(*this);
}

void TCustomForm::BeforeDestruction() {
    TWinControl::BeforeDestruction();
    // OnDestroy runs while the form and its components still exist, through CallHandler like every
    // handler here.
    CallHandler([&] {
        if (OnDestroy)
            OnDestroy(this);
    });
}

void TCustomForm::DoCreate() {
    CallHandler([&] {
        if (OnCreate)
            OnCreate(this);
    });
}

int TCustomForm::ClientWidth() const {
    return clientWidth;
}
int TCustomForm::ClientHeight() const {
    return clientHeight;
}

void TCustomForm::SetClientWidth(int Value) {
    // A negative size becomes 0; applyFrame then puts border and title around it.
    clientWidth = std::max(0, Value);
    applyFrame();
}

void TCustomForm::SetClientHeight(int Value) {
    clientHeight = std::max(0, Value);
    applyFrame();
}

void TCustomForm::SetBorderStyle(TFormBorderStyle Value) {
    borderStyle = Value;
    applyFrame();
}

void TCustomForm::SetBorderIcons(TBorderIcons Value) {
    borderIcons = Value;
    // Icons change no size, only what the frame draws, so a repaint is enough.
    window->Frame->update();
}

// Sizes the frame around the client area and fixes it unless sizeable.
void TCustomForm::applyFrame() {
    TFrameWidget& frame = *window->Frame;
    const int b = borderWidth(borderStyle), t = titleHeight(borderStyle);
    const QSize size(clientWidth + 2 * b, clientHeight + 2 * b + t);
    const bool sizeable = borderStyle == bsSizeable || borderStyle == bsSizeToolWin;
    // adjusting keeps frameResized, which the resize may call at once, from reading the client
    // size back from a frame not yet laid out, so the size just set stays.
    adjusting = true;
    if (sizeable) {
        // E.g. bsSizeable gives a minimum of 2 * 4 + 112 = 120 by 2 * 4 + 20 = 28, that is 112
        // pixels of client width and no client height.
        frame.setMinimumSize(2 * b + 112, 2 * b + t);
        frame.setMaximumSize(QWIDGETSIZE_MAX, QWIDGETSIZE_MAX);
        frame.resize(size);
    } else {
        // Other styles cannot be resized, neither by the window system nor by a drag.
        frame.setFixedSize(size);
    }
    adjusting = false;
    // Called here as well, since a resize to the same size sends no resize event.
    frame.Layout();
    frameResized();
}

// The frame moved or changed size: keep bounds, client size and surface in step.
void TCustomForm::frameResized() {
    TFrameWidget& frame = *window->Frame;
    // Outside applyFrame the frame's size rules and the client size follows: a bsSizeable frame
    // dragged to 300 by 200 gives a 292 by 172 client.
    if (!adjusting) {
        const QRect client = frame.ClientRect();
        clientWidth = client.width();
        clientHeight = client.height();
    }
    StoreBounds(frame.x(), frame.y(), frame.width(), frame.height());
    // The surface follows the client size, new pixels taking the form's colour.
    window->ResizeSurface(QSize(clientWidth, clientHeight), Color());
}

void TCustomForm::SetBounds(int ALeft, int ATop, int AWidth, int AHeight) {
    // Bounds set in code are the frame's outer rectangle, title and border included.
    window->Frame->setGeometry(ALeft, ATop, AWidth, AHeight);
    frameResized();
}

// Like erasing the window's background: the client area takes the colour
// and asks for OnPaint.
void TCustomForm::SetColor(TColor Value) {
    TWinControl::SetColor(Value);
    // An unmade surface takes the colour when made.
    if (window->SurfaceMade)
        window->Surface.fill(ToQColor(Value));
    window->Frame->Client->update();
}

void TCustomForm::CaptionChanged() {
    // Each byte of the caption becomes one character (Latin-1).
    window->Frame->setWindowTitle(QString::fromLatin1(Caption()));
}

void TCustomForm::SetVisible(bool Value) {
    StoreVisible(Value);
    // While the form is being read only the flag is kept; nothing is shown or hidden.
    if (ComponentState().Contains(csLoading))
        return;
    TFrameWidget& frame = *window->Frame;
    if (!Value) {
        frame.hide();
        return;
    }
    // Only the first showing places the window; later showings keep wherever the frame was.
    if (!window->Placed) {
        window->Placed = true;
        if (position == poScreenCenter) {
            QScreen* screen = placementScreen(*this);
            const QRect area = screen != nullptr ? screen->geometry() : QRect();
            // Centred on the placement screen but never past its left or top: a 1000-wide frame on
            // an 800-wide screen at x = 0 gets x = max(0, -100) = 0.
            const int x = std::max(area.x(), area.x() + (area.width() - frame.width()) / 2);
            const int y = std::max(area.y(), area.y() + (area.height() - frame.height()) / 2);
            frame.move(x, y);
        }
        // Makes the native window, and with it the exposure watch, before the first show.
        Handle();
    }
    // Widgets still waiting are made before the show, so the form never appears without them.
    MakeWaitingWidgets(*this);
    // A minimized form is restored, which a plain show would not do.
    if (frame.isMinimized())
        frame.showNormal();
    else
        frame.show();
    BringToFront();
}

void TCustomForm::BringToFront() {
    window->Frame->raise();
    window->Frame->activateWindow();
}

void TCustomForm::Close() {
    // Closing the main form ends the application; any other form is only hidden and can be shown
    // again.
    if (Application->MainForm() == this)
        Application->Terminate();
    else
        Hide();
}

void TCustomForm::Update() {
    FlushWindowDrawing();
}

TCanvas* TCustomForm::Canvas() {
    // Asking for the canvas makes the surface, so drawing never goes to a null image.
    window->MakeSurface(Color());
    // The canvas writes with the form's font (TFont is a plain value, so
    // compare rather than be told).
    if (!(window->CanvasFontSource == *Font())) {
        window->CanvasFontSource = *Font();
        *window->Canvas.Font = *Font();
    }
    return &window->Canvas;
}

HWND TCustomForm::Handle() {
    TFrameWidget& frame = *window->Frame;
    // winId() makes the native window on the first call only, so the exposure watch is installed
    // once.
    if (frame.windowHandle() == nullptr) {
        frame.winId();
        // The watch's parent is the native window, so it is deleted with it.
        frame.windowHandle()->installEventFilter(
            new TExposeWatch(frame.Client, frame.windowHandle()));
    }
    return &window->Handle;
}

bool TCustomForm::HandleAllocated() const {
    // True once Handle, or a showing, has made the native window.
    return window->Frame->windowHandle() != nullptr;
}

void TCustomForm::WndProc(MSG& Message) {
    switch (Message.message) {
    case WM_LBUTTONDOWN:
    case WM_LBUTTONDBLCLK:
    case WM_RBUTTONDOWN:
    case WM_RBUTTONDBLCLK:
    case WM_MBUTTONDOWN:
    case WM_MBUTTONDBLCLK: {
        const UINT m = Message.message;
        // Left, right or middle, each from its press or its double click.
        const TMouseButton button = (m == WM_LBUTTONDOWN || m == WM_LBUTTONDBLCLK)   ? mbLeft
                                    : (m == WM_RBUTTONDOWN || m == WM_RBUTTONDBLCLK) ? mbRight
                                                                                     : mbMiddle;
        TShiftState shift;
        if (Message.wParam & MK_SHIFT)
            shift << ssShift;
        if (Message.wParam & MK_CONTROL)
            shift << ssCtrl;
        // Alt has no flag in wParam, so it is read from the keyboard's state when the message is
        // handled, not when the press happened.
        if (QGuiApplication::keyboardModifiers() & Qt::AltModifier)
            shift << ssAlt;
        if (Message.wParam & MK_LBUTTON)
            shift << ssLeft;
        if (Message.wParam & MK_RBUTTON)
            shift << ssRight;
        if (Message.wParam & MK_MBUTTON)
            shift << ssMiddle;
        if (m == WM_LBUTTONDBLCLK || m == WM_RBUTTONDBLCLK || m == WM_MBUTTONDBLCLK)
            shift << ssDouble;
        // Without a handler nothing is held and the press ends here.
        if (OnMouseDown) {
            HWND__& handle = window->Handle;
            // Whichever way the handler ends, the presses held meanwhile go
            // back to the queue, behind anything already waiting there; not
            // before an error it raised has been reported, or the report's
            // own loop would play them while it is open.
            struct TMouseDownScope {
                HWND__& Handle;
                explicit TMouseDownScope(HWND__& handle) : Handle(handle) {
                    // While InMouseDown is set, presses for this window are kept in HeldPresses
                    // instead of being handled.
                    Handle.InMouseDown = true;
                }
                ~TMouseDownScope() {
                    Handle.InMouseDown = false;
                    // Posted in the order they came, behind what already waits, each to be handled
                    // as new input.
                    for (const MSG& press : Handle.HeldPresses)
                        PostToQueue(press);
                    Handle.HeldPresses.clear();
                }
            } scope(handle);
            CallHandler([&] {
                OnMouseDown(this, button, shift, GET_X_LPARAM(Message.lParam),
                            GET_Y_LPARAM(Message.lParam));
            });
        }
        break;
    }
    case WM_CLOSE:
        Close();
        break;
    case WM_SYSCOMMAND: {
        TFrameWidget& frame = *window->Frame;
        const bool sizeable = borderStyle == bsSizeable || borderStyle == bsSizeToolWin;
        // The low four bits of a system command are masked off before it is compared.
        switch (Message.wParam & 0xFFF0) {
        case SC_CLOSE:
            Close();
            break;
        case SC_MINIMIZE:
            frame.showMinimized();
            break;
        case SC_MAXIMIZE:
            // Maximize is refused unless the form is sizeable and has the maximize icon, whoever
            // posted the command.
            if (borderIcons.Contains(biMaximize) && sizeable)
                frame.showMaximized();
            break;
        case SC_RESTORE:
            frame.showNormal();
            break;
        case SC_MOVE:
            if (QWindow* w = frame.windowHandle())
                w->startSystemMove();
            break;
        case SC_SIZE:
            if (QWindow* w = frame.windowHandle(); w != nullptr && sizeable)
                w->startSystemResize(Qt::RightEdge | Qt::BottomEdge);
            break;
        default:
            break;
        }
        break;
    }
    default:
        break;
    }
}

void ShowSystemMenuUnderIcon(HWND Wnd) {
    // A handle of a form destroyed since is ignored.
    HWND__* window = FindWindowHandle(Wnd);
    if (window == nullptr)
        return;
    auto& frame = *static_cast<TFrameWidget*>(window->Frame);
    // The menu opens on the screen at the client area's top-left corner, just below the icon,
    // using the position the X server reports where it can.
    const QPoint below =
        screenTopLeft(frame) + QPoint(frame.Border(), frame.Border() + frame.Title());
    ShowSystemMenu(Wnd, below.x(), below.y());
}

QWidget* FormClientArea(TCustomForm& Form) {
    return WindowOf(Form)->Frame->Client;
}

HWND__* FindWindowHandle(HWND Wnd) {
    // Only handles of living forms are returned; any other pointer gives null instead of being
    // followed.
    return liveWindows().contains(Wnd) ? Wnd : nullptr;
}

TCustomForm* FormOfWindow(const QWidget* Window) {
    // A linear search over the living forms' frames.
    for (HWND wnd : liveWindows())
        if (wnd->Frame == Window)
            return wnd->Form;
    return nullptr;
}

void FlushWindowDrawing() {
    // Nothing to do when no window is dirty; inside a paint handler the flush waits for a later
    // call.
    if (dirtyWindows == 0 || paintDepth > 0)
        return;
    // Every living form is asked; Flush returns at once for those that are clean.
    for (HWND wnd : liveWindows())
        WindowOf(*wnd->Form)->Flush();
}

const TComponentClass& TCustomForm::StaticClass() {
    // Each property is read through the same setter code uses, so a described form gets the same
    // frame and bounds as one set up in code.
    static const TComponentClass cls =
        TComponentClass::Of<TCustomForm>("TCustomForm", TWinControl::StaticClass())
            .Property("ClientWidth", [](TCustomForm& f, const TPropertyValue& v,
                                        TReader& r) { f.SetClientWidth(r.Integer(v)); })
            .Property("ClientHeight", [](TCustomForm& f, const TPropertyValue& v,
                                         TReader& r) { f.SetClientHeight(r.Integer(v)); })
            .Property("BorderStyle",
                      [](TCustomForm& f, const TPropertyValue& v, TReader& r) {
                          f.SetBorderStyle(
                              r.Enum<TFormBorderStyle>(v, {{"bsNone", bsNone},
                                                           {"bsSingle", bsSingle},
                                                           {"bsSizeable", bsSizeable},
                                                           {"bsDialog", bsDialog},
                                                           {"bsToolWindow", bsToolWindow},
                                                           {"bsSizeToolWin", bsSizeToolWin}}));
                      })
            .Property("BorderIcons",
                      [](TCustomForm& f, const TPropertyValue& v, TReader& r) {
                          f.SetBorderIcons(r.Set<TBorderIcon>(v, {{"biSystemMenu", biSystemMenu},
                                                                  {"biMinimize", biMinimize},
                                                                  {"biMaximize", biMaximize},
                                                                  {"biHelp", biHelp}}));
                      })
            .Property("Position",
                      [](TCustomForm& f, const TPropertyValue& v, TReader& r) {
                          f.SetPosition(
                              r.Enum<TPosition>(v, {{"poDesigned", poDesigned},
                                                    {"poDefault", poDefault},
                                                    {"poDefaultPosOnly", poDefaultPosOnly},
                                                    {"poDefaultSizeOnly", poDefaultSizeOnly},
                                                    {"poScreenCenter", poScreenCenter}}));
                      })
            .Event("OnCreate", &TCustomForm::OnCreate)
            .Event("OnDestroy", &TCustomForm::OnDestroy)
            .Event("OnPaint", &TCustomForm::OnPaint)
            .Event("OnMouseDown", &TCustomForm::OnMouseDown);
    return cls;
}

const TComponentClass& TForm::StaticClass() {
    static const TComponentClass cls =
        TComponentClass::Of<TForm>("TForm", TCustomForm::StaticClass());
    return cls;
}
