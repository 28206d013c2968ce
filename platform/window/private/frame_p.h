#pragma once
// The widgets of a native window: the frame, drawn in the classic look (a
// raised border, a title bar with the window's icon, caption and buttons),
// and the client area inside it.

#include <QPoint>
#include <QRect>
#include <QWidget>

#include "platform/window/window_qt.h"

class QMouseEvent;

enum class TFrameButton { None, Minimize, Maximize, Close };

QPoint Floored(QPointF Point);
// The logical pixel of widget under a press, floored from the window's exact
// position of it (the toolkit rounds the widget's own).
QPoint LogicalPixel(const QWidget& Widget, const QMouseEvent& Event);

// Alt+Space, Alt+F4, Shift+F10 and the Menu key on any window's widgets.
void InstallFrameKeys();

class TFrameWidget : public QWidget {
public:
    explicit TFrameWidget(HWND__& window);

    TClientWidget* Client = nullptr;

    const TFrameStyle& Style() const { return window.Style; }
    int Border() const { return Style().BorderWidth(); }
    int Title() const { return Style().TitleHeight(); }
    QRect ClientRect() const;
    QRect TitleRect() const { return {Border(), Border(), width() - 2 * Border(), Title()}; }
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
    void send(UINT message);

    HWND__& window;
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
    TClientWidget(TFrameWidget* frame, TNativeWindow& window);

    // A press on the client area, as a message to the window.
    void MouseMessage(QMouseEvent& event, bool doubleClick);

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override { MouseMessage(*event, false); }
    void mouseDoubleClickEvent(QMouseEvent* event) override { MouseMessage(*event, true); }

private:
    TNativeWindow& window;
};

// Asks for a paint when the window system exposes the window again
// (uncovered, restored): the toolkit itself would only copy its own buffer.
class TExposeWatch : public QObject {
public:
    TExposeWatch(QWidget* client, QObject* parent) : QObject(parent), client(client) {}
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QWidget* client;
    bool seen = false;
};
