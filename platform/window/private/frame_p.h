#pragma once
// A native window's frame, drawn in the classic look (a raised border, a
// title bar with the window's icon, caption and buttons), around its client
// area: the frame's geometry, its buttons, moving and sizing by hand, the
// menu under its icon, and the frame's keys on all of a window's widgets.

#include <QPoint>
#include <QRect>
#include <QWidget>

#include "client_area_p.h"
#include "platform/window/window_qt.h"

enum class TFrameButton { None, Minimize, Maximize, Close };

// The first frame made installs the frame's keys (Alt+Space, Alt+F4,
// Shift+F10 and the Menu key) on every window's widgets.
class TFrameWidget : public QWidget {
public:
    explicit TFrameWidget(HWND__& window);
    ~TFrameWidget() override;

    TClientWidget* const Client;

    const TFrameStyle& Style() const { return window.Style; }
    int Border() const { return Style().BorderWidth(); }
    int Title() const { return Style().TitleHeight(); }
    QRect ClientRect() const;
    QRect TitleRect() const { return {Border(), Border(), width() - 2 * Border(), Title()}; }
    QRect IconRect() const { return {Border() + 2, Border() + 2, 16, 16}; }
    QRect ButtonRect(TFrameButton button) const;
    // Sizes the frame around a client area of clientSize (see
    // TNativeWindow::FitFrame) and lays the client area out in it.
    void Fit(QSize clientSize);
    void Layout();
    // Opens the window's system menu under the title-bar icon, wherever the
    // window really is on the screen: for a click on the icon and the keys.
    void ShowSystemMenuUnderIcon();
    // A system command, posted as the window's menu posts it.
    void PostCommand(WPARAM command);
    HWND Handle() const { return &window; }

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
};
