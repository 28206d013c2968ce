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

// What a person presses in the title bar: the icon, which opens the system
// menu, and the buttons.
enum class TFrameButton { None, Icon, Minimize, Maximize, Close };
inline constexpr TFrameButton FRAME_BUTTONS[] = {TFrameButton::Icon, TFrameButton::Minimize,
                                                 TFrameButton::Maximize, TFrameButton::Close};

class TFrameWidget : public QWidget {
public:
    explicit TFrameWidget(HWND__& window);

    TClientWidget* const Client;

    const TFrameStyle& Style() const { return window.Style; }
    int Border() const { return Style().BorderWidth(); }
    int Title() const { return Style().TitleHeight(); }
    QRect ClientRect() const;
    QRect TitleRect() const { return {Border(), Border(), width() - 2 * Border(), Title()}; }
    // Where the title bar shows the button; empty where this frame has none.
    QRect ButtonRect(TFrameButton button) const;
    // Does what a click on the button does, whoever asks: the mouse, the
    // keys, a screen reader.
    void Press(TFrameButton button);
    // Sizes the frame around a client area of clientSize (see
    // TNativeWindow::FitFrame) and lays the client area out in it.
    void Fit(QSize clientSize);
    void Layout();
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
    // Opens the window's system menu under the title-bar icon, wherever the
    // window really is on the screen.
    void showSystemMenuUnderIcon();
    bool pressClientArea(QMouseEvent& event, bool doubleClick);
    TFrameButton buttonAt(QPoint point) const;
    Qt::Edges edgesAt(QPoint point) const;
    void paintButton(QPainter& painter, TFrameButton button);
    void send(UINT message);
    void postCommand(WPARAM command);

    HWND__& window;
    TFrameButton pressedButton = TFrameButton::None;
    // Moving or sizing by hand, where the window manager does not do it.
    Qt::Edges dragEdges;
    bool dragMove = false;
    QPoint dragStart;
    QRect dragGeometry;
};

// The frame that object is, or nullptr when it is no frame.
TFrameWidget* FrameOf(QObject* object);

// The frame's keyboard commands, whichever of the window's widgets has the
// focus: what each key presses, and its name as screen readers are told it.
// Most window managers keep Alt+Space for their own window menu, so the
// desktop's context-menu keys open the system menu as well, where the
// focused control has no context menu of its own (ControlFirst); those are
// the control's keys first, so a title-bar part does not announce them.
struct TFrameKey {
    Qt::Key Key;
    Qt::KeyboardModifier Modifier; // exactly this one, or none
    const char* Name;
    TFrameButton Presses;
    bool ControlFirst;
};
inline constexpr TFrameKey FRAME_KEYS[] = {
    {Qt::Key_Space, Qt::AltModifier, "Alt+Space", TFrameButton::Icon, false},
    {Qt::Key_F4, Qt::AltModifier, "Alt+F4", TFrameButton::Close, false},
    {Qt::Key_F10, Qt::ShiftModifier, "Shift+F10", TFrameButton::Icon, true},
    {Qt::Key_Menu, Qt::NoModifier, "Menu", TFrameButton::Icon, true},
};

// Installs the frame's keys (FRAME_KEYS) on every window's widgets, once.
void InstallFrameKeys();
