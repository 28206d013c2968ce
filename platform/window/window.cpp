#include "platform/window/window_qt.h"

#include <QAbstractEventDispatcher>
#include <QWindow>
#include <map>

#include "frame_p.h"

namespace {

std::map<HWND, TNativeWindow*>& liveWindows() {
    static std::map<HWND, TNativeWindow*> windows;
    return windows;
}

} // namespace

TNativeWindow::TNativeWindow(TWindowProcedure procedure, TFrameStyle style) {
    handle.Procedure = std::move(procedure);
    handle.Style = style;
    frame = std::make_unique<TFrameWidget>(handle);
    handle.Frame = frame.get();
    handle.Client = frame->Client;
    liveWindows().emplace(&handle, this);
    // Drawing made on a canvas reaches the screen before the thread waits.
    static const auto flushBeforeWaiting =
        QObject::connect(QAbstractEventDispatcher::instance(),
                         &QAbstractEventDispatcher::aboutToBlock, &FlushWindowDrawing);
    (void)flushBeforeWaiting;
}

TNativeWindow::~TNativeWindow() {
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
    frame->Fit(clientSize);
}

QRect TNativeWindow::ClientRect() const {
    return frame->ClientRect();
}

void TNativeWindow::MakeNative() {
    if (frame->windowHandle() != nullptr)
        return;
    frame->winId();
    frame->Client->WatchExposure();
}

bool TNativeWindow::Native() const {
    return frame->windowHandle() != nullptr;
}

TCanvas& TNativeWindow::Canvas() {
    return frame->Client->Canvas();
}

void TNativeWindow::ResizeSurface(QSize size) {
    frame->Client->ResizeSurface(size);
}

void TNativeWindow::SetColor(TColor value) {
    frame->Client->SetColor(value);
}

void TNativeWindow::Flush() {
    frame->Client->Flush();
}

HWND__* FindWindowHandle(HWND Wnd) {
    return liveWindows().contains(Wnd) ? Wnd : nullptr;
}

void FlushWindowDrawing() {
    if (!TDirtyArea::Any() || TClientWidget::InsidePaint())
        return;
    for (const auto& [wnd, window] : liveWindows())
        window->Flush();
}
