#pragma once
// A native window's client area: the surface it shows and a canvas on it,
// what has been drawn there and is not yet on the screen, and presses on it
// as messages to the window.

#include <QImage>
#include <QObject>
#include <QPoint>
#include <QRect>
#include <QWidget>

#include "platform/graphics/canvas.h"
#include "platform/window/window_qt.h"

class QMouseEvent;

QPoint Floored(QPointF Point);
// The logical pixel of widget under a press, floored from the window's exact
// position of it (the toolkit rounds the widget's own).
QPoint LogicalPixel(const QWidget& Widget, const QMouseEvent& Event);

// What has been drawn on a surface and is not yet on the screen. One count
// over every surface's keeps a flush with nothing to do cheap.
class TDirtyArea {
public:
    TDirtyArea() = default;
    ~TDirtyArea() { Take(); }
    TDirtyArea(const TDirtyArea&) = delete;
    TDirtyArea& operator=(const TDirtyArea&) = delete;

    void Add(const QRect& drawn);
    // The area, which is clean from then on.
    QRect Take();
    // A paint put `painted` on the screen: clean if that covered the area.
    void Painted(const QRect& painted);
    // True when some surface has drawing not yet on the screen.
    static bool Any() { return dirtySurfaces > 0; }

private:
    QRect area;
    static inline int dirtySurfaces = 0;
};

class TClientWidget : public QWidget {
public:
    TClientWidget(QWidget* frame, HWND__& window);

    // See TNativeWindow.
    TCanvas& Canvas();
    void ResizeSurface(QSize size);
    void SetColor(TColor value);
    void Flush();
    // Asks for a paint whenever the window system exposes the window again;
    // for once its native window is made.
    void WatchExposure();

    // True while some client area's paint request is being handled, when
    // the screen cannot be flushed.
    static bool InsidePaint();

    // A press on the client area, as a message to the window.
    void MouseMessage(QMouseEvent& event, bool doubleClick);

    HWND__& Window() const { return window; }

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override { MouseMessage(*event, false); }
    void mouseDoubleClickEvent(QMouseEvent* event) override { MouseMessage(*event, true); }

private:
    void makeSurface();

    HWND__& window;
    QImage surface;
    QSize surfaceSize; // the client area's, which the surface has once made
    bool surfaceMade = false;
    TColor color = clBtnFace;
    TCanvas canvas;
    TDirtyArea dirty;
    bool flushing = false; // a repaint that only copies the surface
};
