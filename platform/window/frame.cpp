#include "frame_p.h"

#include <QApplication>
#include <QContextMenuEvent>
#include <QCursor>
#include <QKeyEvent>
#include <QLinearGradient>
#include <QMouseEvent>
#include <QPainter>
#include <QWindow>
#include <algorithm>

#include "platform/graphics/font_map_qt.h"
#include "platform/window/messages.h"
#include "platform/window/screen_position_qt.h"
#include "platform/window/system_menu.h"

namespace {

constexpr int BUTTON_WIDTH = 16, BUTTON_HEIGHT = 14, ICON_SIZE = 16;

} // namespace

TFrameWidget::TFrameWidget(HWND__& window)
    : QWidget(nullptr, Qt::FramelessWindowHint | Qt::Window),
      Client(new TClientWidget(this, window)), window(window) {
    setAttribute(Qt::WA_OpaquePaintEvent);
    setMouseTracking(false);
}

TFrameWidget* FrameOf(QObject* object) {
    return dynamic_cast<TFrameWidget*>(object);
}

void TFrameWidget::showSystemMenuUnderIcon() {
    const QPoint below = ScreenTopLeft(*this) + QPoint(Border(), Border() + Title());
    ShowSystemMenu(&window, below.x(), below.y());
}

void TFrameWidget::Fit(QSize clientSize) {
    const int b = Border(), t = Title();
    const QSize size(clientSize.width() + 2 * b, clientSize.height() + 2 * b + t);
    if (Style().Sizeable()) {
        setMinimumSize(2 * b + 112, 2 * b + t);
        setMaximumSize(QWIDGETSIZE_MAX, QWIDGETSIZE_MAX);
        resize(size);
    } else {
        setFixedSize(size);
    }
    Layout();
}

QRect TFrameWidget::ClientRect() const {
    return {Border(), Border() + Title(), width() - 2 * Border(),
            height() - 2 * Border() - Title()};
}

QRect TFrameWidget::ButtonRect(TFrameButton button) const {
    if (button == TFrameButton::Icon)
        return Style().ShowsIcon() ? QRect(Border() + 2, Border() + 2, ICON_SIZE, ICON_SIZE)
                                   : QRect();
    if (!Style().CloseButton())
        return {};
    const int y = Border() + (Title() - BUTTON_HEIGHT) / 2;
    const int closeX = width() - Border() - 2 - BUTTON_WIDTH;
    if (button == TFrameButton::Close)
        return {closeX, y, BUTTON_WIDTH, BUTTON_HEIGHT};
    const bool maximize = Style().MaximizeButton();
    const bool minimize = Style().MinimizeButton();
    const int maxX = closeX - 2 - BUTTON_WIDTH;
    if (button == TFrameButton::Maximize)
        return maximize ? QRect(maxX, y, BUTTON_WIDTH, BUTTON_HEIGHT) : QRect();
    if (button == TFrameButton::Minimize && minimize)
        return {(maximize ? maxX : closeX - 2) - BUTTON_WIDTH, y, BUTTON_WIDTH, BUTTON_HEIGHT};
    return {};
}

void TFrameWidget::Layout() {
    Client->setGeometry(ClientRect());
}

void TFrameWidget::Press(TFrameButton button) {
    switch (button) {
    case TFrameButton::Icon:
        showSystemMenuUnderIcon();
        break;
    case TFrameButton::Minimize:
        postCommand(SC_MINIMIZE);
        break;
    case TFrameButton::Maximize:
        postCommand(isMaximized() ? SC_RESTORE : SC_MAXIMIZE);
        break;
    case TFrameButton::Close:
        postCommand(SC_CLOSE);
        break;
    case TFrameButton::None:
        break;
    }
}

TFrameButton TFrameWidget::buttonAt(QPoint point) const {
    for (TFrameButton button : FRAME_BUTTONS)
        if (ButtonRect(button).contains(point))
            return button;
    return TFrameButton::None;
}

Qt::Edges TFrameWidget::edgesAt(QPoint point) const {
    Qt::Edges edges;
    if (!Style().Sizeable())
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

    const QPoint o = r.topLeft() + QPoint(down ? 1 : 0, down ? 1 : 0);
    painter.setPen(Qt::black);
    switch (button) {
    case TFrameButton::Close:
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
    case TFrameButton::Icon:
    case TFrameButton::None:
        break;
    }
}

void TFrameWidget::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    const QColor face(0xC0, 0xC0, 0xC0);
    const int b = Border();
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
    const bool active = isActiveWindow();
    QLinearGradient gradient(title.topLeft(), title.topRight());
    gradient.setColorAt(0, active ? QColor(0x00, 0x00, 0x80) : QColor(0x80, 0x80, 0x80));
    gradient.setColorAt(1, active ? QColor(0x10, 0x84, 0xD0) : QColor(0xC0, 0xC0, 0xC0));
    painter.fillRect(title, gradient);

    int textLeft = title.left() + 4;
    if (const QRect icon = ButtonRect(TFrameButton::Icon); !icon.isEmpty()) {
        painter.drawPixmap(icon, windowIcon().pixmap(ICON_SIZE, ICON_SIZE));
        textLeft = icon.right() + 4;
    }
    int textRight = title.right() - 4;
    for (TFrameButton button :
         {TFrameButton::Minimize, TFrameButton::Maximize, TFrameButton::Close})
        if (QRect r = ButtonRect(button); !r.isEmpty())
            textRight = std::min(textRight, r.left() - 4);
    static const QFont font =
        ToQFont(TFont{"MS Sans Serif", -11, TFontStyles() << fsBold, clBlack});
    painter.setFont(font);
    painter.setPen(active ? Qt::white : QColor(0xC0, 0xC0, 0xC0));
    const QRect textRect(textLeft, title.top(), std::max(0, textRight - textLeft), title.height());
    painter.drawText(
        textRect, Qt::AlignVCenter | Qt::AlignLeft,
        QFontMetrics(font).elidedText(windowTitle(), Qt::ElideRight, textRect.width()));
    for (TFrameButton button :
         {TFrameButton::Minimize, TFrameButton::Maximize, TFrameButton::Close})
        paintButton(painter, button);
}

// The frame's changes reach the window's owner at once, as the window
// system sends them.
void TFrameWidget::send(UINT message) {
    MSG msg{&window, message, 0, 0, 0, {}};
    if (window.Procedure)
        window.Procedure(msg);
}

// A system command, posted as the window's menu posts it.
void TFrameWidget::postCommand(WPARAM command) {
    PostMessageA(&window, WM_SYSCOMMAND, command, 0);
}

// The toolkit picks the widget under a press by its rounded position, so a
// press in the last half pixel of the client area's right or bottom edge
// comes to the frame: it goes on to the client area.
bool TFrameWidget::pressClientArea(QMouseEvent& event, bool doubleClick) {
    const QPoint point = LogicalPixel(*this, event);
    if (!ClientRect().contains(point) || Client->childAt(point - ClientRect().topLeft()) != nullptr)
        return false;
    QMouseEvent inClient(event.type(), event.position() - QPointF(ClientRect().topLeft()),
                         event.scenePosition(), event.globalPosition(), event.button(),
                         event.buttons(), event.modifiers(), event.pointingDevice());
    Client->MouseMessage(inClient, doubleClick);
    return true;
}

void TFrameWidget::mousePressEvent(QMouseEvent* event) {
    if (pressClientArea(*event, false))
        return;
    const QPoint point = LogicalPixel(*this, *event);
    const bool onTitle = TitleRect().contains(point);
    if (event->button() == Qt::RightButton) {
        if (onTitle && Style().HasSystemMenu())
            ShowSystemMenu(&window, event->globalPosition().toPoint().x(),
                           event->globalPosition().toPoint().y());
        return;
    }
    if (event->button() != Qt::LeftButton)
        return;
    // The icon opens its menu at once; a button acts when it is let go.
    const TFrameButton button = buttonAt(point);
    if (button == TFrameButton::Icon) {
        Press(button);
        return;
    }
    if (button != TFrameButton::None) {
        pressedButton = button;
        update(ButtonRect(button));
        return;
    }
    const Qt::Edges edges = edgesAt(point);
    if (!edges && !onTitle)
        return;
    QWindow* window = windowHandle();
    if (window != nullptr && (edges ? window->startSystemResize(edges) : window->startSystemMove()))
        return;
    dragEdges = edges;
    dragMove = !edges;
    dragStart = event->globalPosition().toPoint();
    dragGeometry = geometry();
}

void TFrameWidget::mouseMoveEvent(QMouseEvent* event) {
    const QPoint delta = event->globalPosition().toPoint() - dragStart;
    if (dragMove) {
        // The window follows the pointer by where its client area is: move()
        // places the window manager's frame, whose size the toolkit may
        // learn only after the press, so the offset is read at each move.
        const QPoint frameOffset = geometry().topLeft() - pos();
        move(dragGeometry.topLeft() + delta - frameOffset);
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
    setGeometry(r.normalized());
}

void TFrameWidget::mouseReleaseEvent(QMouseEvent* event) {
    dragMove = false;
    dragEdges = {};
    if (pressedButton == TFrameButton::None)
        return;
    const TFrameButton pressed = pressedButton;
    pressedButton = TFrameButton::None;
    update(ButtonRect(pressed));
    if (buttonAt(LogicalPixel(*this, *event)) == pressed)
        Press(pressed);
}

void TFrameWidget::mouseDoubleClickEvent(QMouseEvent* event) {
    if (pressClientArea(*event, true))
        return;
    const QPoint point = LogicalPixel(*this, *event);
    if (event->button() != Qt::LeftButton || !TitleRect().contains(point))
        return;
    // A double click on the icon closes the window; on the rest of the title
    // bar it maximizes or restores it, where the frame has that button.
    const TFrameButton button = buttonAt(point);
    if (button == TFrameButton::Icon)
        Press(TFrameButton::Close);
    else if (button == TFrameButton::None && !ButtonRect(TFrameButton::Maximize).isEmpty())
        Press(TFrameButton::Maximize);
}

void TFrameWidget::resizeEvent(QResizeEvent*) {
    Layout();
    send(WM_SIZE);
}

void TFrameWidget::moveEvent(QMoveEvent*) {
    send(WM_MOVE);
}

void TFrameWidget::closeEvent(QCloseEvent* event) {
    // A close asked for from outside (the window manager, a tool) goes the
    // way of the close button: through the queue, where OnMessage sees it.
    event->ignore();
    Press(TFrameButton::Close);
}

void TFrameWidget::changeEvent(QEvent* event) {
    if (event->type() == QEvent::ActivationChange || event->type() == QEvent::WindowTitleChange)
        update(TitleRect());
    QWidget::changeEvent(event);
}

// ---- the frame's keys ------------------------------------------------------

namespace {

// The row of FRAME_KEYS that key is, or nullptr.
const TFrameKey* frameKeyOf(const QKeyEvent& key) {
    for (const TFrameKey& frameKey : FRAME_KEYS)
        if (key.key() == frameKey.Key && key.modifiers() == frameKey.Modifier)
            return &frameKey;
    return nullptr;
}

// Asks the focused control for its context menu, as the platform asks for
// the Menu key; true when it (or a control around it) opened one.
bool controlTakesContextMenu(QWidget& focus) {
    const QPoint at = focus.inputMethodQuery(Qt::ImCursorRectangle).toRect().center();
    QContextMenuEvent request(QContextMenuEvent::Keyboard, at, focus.mapToGlobal(at));
    QApplication::sendEvent(&focus, &request);
    return request.isAccepted();
}

// FRAME_KEYS on all of a window's widgets. A key of the table is the
// frame's even where it does nothing (a context-menu key a control took, a
// frame without a system menu). The keys open the system menu under the
// icon even where the title bar shows none (a dialog frame's).
class TFrameKeys : public QObject {
public:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() != QEvent::KeyPress || !watched->isWidgetType())
            return false;
        const TFrameKey* frameKey = frameKeyOf(*static_cast<QKeyEvent*>(event));
        if (frameKey == nullptr)
            return false;
        auto* widget = static_cast<QWidget*>(watched);
        TFrameWidget* frame = FrameOf(widget->window());
        if (frame == nullptr)
            return false;
        if (frameKey->ControlFirst && controlTakesContextMenu(*widget))
            return true;
        if (frameKey->Presses == TFrameButton::Icon && !frame->Style().HasSystemMenu())
            return true;
        frame->Press(frameKey->Presses);
        return true;
    }
};

} // namespace

void InstallFrameKeys() {
    // Once, and the application's to delete.
    static const bool installed = [] {
        auto* keys = new TFrameKeys;
        keys->setParent(qApp);
        qApp->installEventFilter(keys);
        return true;
    }();
    (void)installed;
}
