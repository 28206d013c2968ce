#include "platform/window/window_qt.h"

#include <QAbstractEventDispatcher>
#include <QWindow>

#include "accessibility_p.h"
#include "frame_p.h"
#include "key_input_p.h"
#include "platform/window/held_input_qt.h"
#include "window_list_p.h"

namespace {

// What every window needs, set up once, before the first window is made.
void prepareWindows() {
    // The key filter installed last sees a key first: the frame's own keys
    // go before a window is told of a key, and what holds a wait's input
    // (held_input_qt.h) before both. The toolkit's screen-reader bridge
    // installs its own once the accessibility bus answers, later, and so
    // sees every key first.
    InstallWindowKeys();
    InstallFrameKeys();
    InstallHeldInput();
    InstallAccessibleWindows();
    // Drawing made on a canvas reaches the screen before the thread waits.
    QObject::connect(QAbstractEventDispatcher::instance(), &QAbstractEventDispatcher::aboutToBlock,
                     &FlushWindowDrawing);
}

} // namespace

TNativeWindow::TNativeWindow(TWindowProcedure procedure, TFrameStyle style) {
    static const bool prepared = (prepareWindows(), true);
    (void)prepared;
    handle.Procedure = std::move(procedure);
    handle.Style = style;
    frame = std::make_unique<TFrameWidget>(handle);
    handle.Frame = frame.get();
    handle.Client = frame->Client;
    ListWindow(&handle, *this);
}

TNativeWindow::~TNativeWindow() {
    UnlistWindow(&handle);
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

void FlushWindowDrawing() {
    if (!TDirtyArea::Any() || TClientWidget::InsidePaint())
        return;
    for (const auto& [wnd, window] : LiveWindows())
        window->Flush();
}
