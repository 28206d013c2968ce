#pragma once
// The native windows, for the platform's components (in the toolkit's
// types): what stands behind an HWND, the window that a form owns, the
// application's message route, and drawing put on the screen.
//
// A window knows nothing of what owns it. Its owner hands it a window
// procedure and a frame style; the window sends the procedure
//   WM_PAINT  when the window system asks for the client area to be painted
//             (the surface is shown once the procedure returns),
//   WM_SIZE   when the frame changed size, WM_MOVE when it moved,
// at once, and input (presses, system commands) through the application's
// queue (see StartMessageQueue, platform/window/message_queue_qt.h).

#include <QRect>
#include <QSize>
#include <functional>
#include <memory>

#include "platform/base/win_types.h"
#include "platform/graphics/canvas.h"
#include "platform/window/frame_style.h"

class QWidget;
class TClientAccessibility;
class TFrameWidget;

// A window's procedure: every message for the window ends here.
using TWindowProcedure = std::function<void(MSG& Message)>;

struct HWND__ {
    TWindowProcedure Procedure;
    TFrameStyle Style;
    QWidget* Frame = nullptr;  // the top-level widget: frame and client area
    QWidget* Client = nullptr; // the client area: child controls go here
    // What screen readers are told of the client area beyond its controls
    // (accessibility.cpp): made on first use, a child of the client area.
    TClientAccessibility* Accessibility = nullptr;
    // The window's own system menu, made by the menu services on first
    // request and destroyed with the window.
    std::unique_ptr<HMENU__, void (*)(HMENU__*)> SystemMenu{nullptr, nullptr};
};

// A top-level window with a frame drawn by the layer (title bar with icon,
// caption and buttons; a border), a client area, and the surface the client
// area shows, on which a canvas draws. Drawing on the canvas outside a paint
// request reaches the screen at the next FlushWindowDrawing.
class TNativeWindow {
public:
    TNativeWindow(TWindowProcedure procedure, TFrameStyle style);
    ~TNativeWindow();
    TNativeWindow(const TNativeWindow&) = delete;
    TNativeWindow& operator=(const TNativeWindow&) = delete;

    HWND Handle() { return &handle; }
    QWidget& Frame();
    QWidget& Client();

    const TFrameStyle& Style() const { return handle.Style; }
    // A new frame style: the frame is drawn again; its size is the owner's
    // to fit (FitFrame).
    void SetStyle(TFrameStyle style);
    // Sizes the frame around a client area of `clientSize`, fixed unless the
    // style is sizeable, and lays the client area out in it.
    void FitFrame(QSize clientSize);
    // The client area's place in the frame at the frame's present size.
    QRect ClientRect() const;

    // Makes the window system's window, if there is none yet.
    void MakeNative();
    bool Native() const;

    // The canvas on the client area's surface. The surface is made when
    // first drawn on or painted: a window that starts hidden, like a
    // dialog, holds no pixels until then.
    TCanvas& Canvas();
    // Grows or shrinks the surface; pixels it had stay, new ones get the
    // client area's colour.
    void ResizeSurface(QSize size);
    // The client area's colour, like erasing the window's background: the
    // surface, if made, takes it, and a paint is asked for.
    void SetColor(TColor value);
    // Puts the canvas's drawing on the screen now.
    void Flush();

private:
    HWND__ handle;
    std::unique_ptr<TFrameWidget> frame;
};

// The live window behind a handle, or nullptr once it has been destroyed.
HWND__* FindWindowHandle(HWND Wnd);

// Puts drawing made on every window's canvas on the screen now (not from
// inside a paint request, where it waits for the next call).
void FlushWindowDrawing();
