/*
 * Implements TCustomForm on a TNativeWindow whose message callback is WndProc. The stored client
 * size leads when it is set directly: applyFrame fits the frame around it and then reads the real
 * client rectangle back. When the window system moves or sizes the frame, WM_SIZE and WM_MOVE run
 * frameResized, which takes the client size from the window. WndProc passes mouse and key presses
 * to the form's handlers with the window's input held, paint requests to OnPaint, and close and
 * system-menu commands to Close or to frame operations. StaticClass lists the properties and
 * events the form reader can set by name.
 */
#include "platform/components/form.h"

#include <QApplication>
#include <QCursor>
#include <QGuiApplication>
#include <QIcon>
#include <QScreen>
#include <QWidget>
#include <QWindow>

#include "application_p.h"
#include "control_p.h"
#include "platform/components/application.h"
#include "platform/components/component_class.h"
#include "platform/window/desktop_hints_qt.h"
#include "platform/window/held_input_qt.h"
#include "platform/window/messages.h"
#include "platform/window/screen_position_qt.h"
#include "platform/window/window_qt.h"

namespace {

// The screen a form is centred on: the one that holds the main window, so a
// dialog opens where the game is; for the main window itself the one the
// desktop puts new windows on, where the pointer is.
QScreen* placementScreen(TCustomForm& form) {
    // The main form's frame is used only when it is another form and already has its native
    // window; HandleAllocated is checked first, so the Handle call below never creates one.
    TCustomForm* main = Application->MainForm();
    QScreen* screen = nullptr;
    if (main != nullptr && main != &form && main->HandleAllocated()) {
        QWidget& top = *main->Handle()->Frame;
        // The frame's centre in screen coordinates: its top-left on screen plus the centre of its
        // local rectangle, e.g. a 800x600 frame at (100,50) gives (100+399, 50+299).
        screen = QGuiApplication::screenAt(ScreenTopLeft(top) + top.rect().center());
    } else {
        screen = QGuiApplication::screenAt(QCursor::pos());
    }
    // screenAt returns nullptr for a point on no screen; the primary screen is the fallback, and
    // SetVisible still copes with nullptr.
    return screen != nullptr ? screen : QGuiApplication::primaryScreen();
}

} // namespace

// The window is built in the initializer, and the lambda calls the virtual WndProc through this,
// so later messages reach any override.
TCustomForm::TCustomForm(TComponent* AOwner)
    : TWinControl(AOwner),
      window(new TNativeWindow([this](MSG& Message) { WndProc(Message); }, TFrameStyle())) {
    // TControl starts visible; only the flag is cleared here, because the frame has not been
    // shown.
    StoreVisible(false);
    // Child controls are placed in the native window's client widget rather than in the form's own
    // widget.
    SetClientArea(*this, &window->Client());
    window->SetColor(Color());
    window->Frame().setWindowIcon(QApplication::windowIcon());
    // Both client sizes are still 0 here; the frame is fitted to an empty client area until
    // properties set them.
    applyFrame();
}

TCustomForm::~TCustomForm() {
    // The components go while the window they may live in still exists.
    DestroyComponents();
}

// OnDestroy runs here, before the destructor body, so the handler still sees the form and all its
// components.
void TCustomForm::BeforeDestruction() {
    TWinControl::BeforeDestruction();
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

// Negative values become 0 (e.g. -5 gives 0), and the frame is refitted at once.
void TCustomForm::SetClientWidth(int Value) {
    clientWidth = std::max(0, Value);
    applyFrame();
}

void TCustomForm::SetClientHeight(int Value) {
    clientHeight = std::max(0, Value);
    applyFrame();
}

TFormBorderStyle TCustomForm::BorderStyle() const {
    return window->Style().BorderStyle;
}

TBorderIcons TCustomForm::BorderIcons() const {
    return window->Style().BorderIcons;
}

// The whole style is copied, changed and set back so the other field keeps its value; a new border
// changes the frame around the same client size, so the frame is refitted.
void TCustomForm::SetBorderStyle(TFormBorderStyle Value) {
    TFrameStyle style = window->Style();
    style.BorderStyle = Value;
    window->SetStyle(style);
    applyFrame();
}

void TCustomForm::SetBorderIcons(TBorderIcons Value) {
    TFrameStyle style = window->Style();
    style.BorderIcons = Value;
    window->SetStyle(style);
}

// Sizes the frame around the client area.
void TCustomForm::applyFrame() {
    // Any frameResized that runs while FitFrame works keeps the requested client size instead of
    // reading a half-fitted window back.
    adjusting = true;
    window->FitFrame(QSize(clientWidth, clientHeight));
    adjusting = false;
    // With adjusting cleared, this reads the client rectangle the window really got, so the stored
    // size follows the window if the fit differs.
    frameResized();
}

// The frame moved or changed size: keep bounds, client size and surface in step.
void TCustomForm::frameResized() {
    QWidget& frame = window->Frame();
    if (!adjusting) {
        const QRect client = window->ClientRect();
        clientWidth = client.width();
        clientHeight = client.height();
    }
    // Left, Top, Width and Height record the outer frame, border included; StoreBounds avoids
    // SetBounds, which would move the frame again.
    StoreBounds(frame.x(), frame.y(), frame.width(), frame.height());
    window->ResizeSurface(QSize(clientWidth, clientHeight));
}

// Bounds give the outer frame; the client size is then derived from the window by frameResized.
void TCustomForm::SetBounds(int ALeft, int ATop, int AWidth, int AHeight) {
    window->Frame().setGeometry(ALeft, ATop, AWidth, AHeight);
    frameResized();
}

// Like erasing the window's background: the client area takes the colour
// and asks for OnPaint.
void TCustomForm::SetColor(TColor Value) {
    TWinControl::SetColor(Value);
    window->SetColor(Value);
}

void TCustomForm::CaptionChanged() {
    window->Frame().setWindowTitle(QString::fromStdString(Caption()));
}

void TCustomForm::SetVisible(bool Value) {
    // The flag is stored first, so while loading the requested visibility is kept and nothing is
    // shown.
    StoreVisible(Value);
    if (ComponentState().Contains(csLoading))
        return;
    QWidget& frame = window->Frame();
    if (!Value) {
        frame.hide();
        return;
    }
    // Placement happens once; after that the form reopens wherever it was left.
    if (!placed) {
        placed = true;
        if (position == poScreenCenter) {
            QScreen* screen = placementScreen(*this);
            const QRect area = screen != nullptr ? screen->geometry() : QRect();
            // Centred, but never above or left of the screen: on a screen at x=0 and 1920 wide, an
            // 800-wide frame gives 560, a 2000-wide one gives -40, which becomes 0. With no screen
            // the empty QRect gives 0.
            const int x = std::max(area.x(), area.x() + (area.width() - frame.width()) / 2);
            const int y = std::max(area.y(), area.y() + (area.height() - frame.height()) / 2);
            frame.move(x, y);
        }
        // Makes the native window on the first showing.
        Handle();
    }
    MakeWaitingWidgets(*this);
    // The main form's taskbar entry stands for the program, as the classic
    // application's does: secondary forms have none of their own.
    if (Application->MainForm() != this)
        KeepOffTaskbar(frame);
    // show() alone would leave a minimized frame minimized; showNormal restores it.
    if (frame.isMinimized())
        frame.showNormal();
    else
        frame.show();
    BringToFront();
}

void TCustomForm::BringToFront() {
    window->Frame().raise();
    window->Frame().activateWindow();
}

// Other forms are only hidden, not destroyed, so they can be shown again with their state.
void TCustomForm::Close() {
    if (Application->MainForm() == this)
        Application->Terminate();
    else
        Hide();
}

void TCustomForm::Update() {
    FlushWindowDrawing();
}

TCanvas* TCustomForm::Canvas() {
    // The canvas writes with the form's font (TFont is a plain value, so
    // compare rather than be told).
    TCanvas& canvas = window->Canvas();
    // The form font is copied only when it differs from the last copy, so changes made to the
    // canvas font directly stay until the form's font changes.
    if (!(canvasFontSource == *Font())) {
        canvasFontSource = *Font();
        *canvas.Font = *Font();
    }
    return &canvas;
}

HWND TCustomForm::Handle() {
    window->MakeNative();
    return window->Handle();
}

bool TCustomForm::HandleAllocated() const {
    return window->Native();
}

void TCustomForm::WndProc(MSG& Message) {
    // Presses and keys are handled before the switch and never reach it.
    if (IsMouseDownMessage(Message.message)) {
        mouseDown(Message);
        return;
    }
    if (IsKeyDownMessage(Message.message)) {
        keyDown(Message);
        return;
    }
    switch (Message.message) {
    case WM_PAINT:
        CallHandler([&] {
            if (OnPaint)
                OnPaint(this);
        });
        FormPainted(*this);
        break;
    case WM_SIZE:
    case WM_MOVE:
        frameResized();
        break;
    case WM_CLOSE:
        Close();
        break;
    case WM_SYSCOMMAND:
        // The four low bits of a system command's wParam are used by the system; masking them
        // gives the plain command, e.g. 0xF012 becomes SC_MOVE (0xF010).
        systemCommand(Message.wParam & 0xFFF0);
        break;
    default:
        break;
    }
}

namespace {

// Shift, Ctrl and the buttons come from the message's MK_ flags; the mouse message carries no Alt
// flag, so Alt is read from the toolkit's current keyboard modifiers.
TShiftState mouseShift(const MSG& message) {
    const UINT m = message.message;
    TShiftState shift;
    if (message.wParam & MK_SHIFT)
        shift << ssShift;
    if (message.wParam & MK_CONTROL)
        shift << ssCtrl;
    if (QGuiApplication::keyboardModifiers() & Qt::AltModifier)
        shift << ssAlt;
    if (message.wParam & MK_LBUTTON)
        shift << ssLeft;
    if (message.wParam & MK_RBUTTON)
        shift << ssRight;
    if (message.wParam & MK_MBUTTON)
        shift << ssMiddle;
    if (m == WM_LBUTTONDBLCLK || m == WM_RBUTTONDBLCLK || m == WM_MBUTTONDBLCLK)
        shift << ssDouble;
    return shift;
}

} // namespace

void TCustomForm::mouseDown(const MSG& Message) {
    // With no handler nothing is held, and the press goes no further.
    if (!OnMouseDown)
        return;
    const UINT m = Message.message;
    // A double-click reports the same button as a press; every other press reaching this point
    // counts as the middle button.
    const TMouseButton button = (m == WM_LBUTTONDOWN || m == WM_LBUTTONDBLCLK)   ? mbLeft
                                : (m == WM_RBUTTONDOWN || m == WM_RBUTTONDBLCLK) ? mbRight
                                                                                 : mbMiddle;
    const TShiftState shift = mouseShift(Message);
    // The window's presses and keys wait until the handler returns
    // (platform/window/held_input_qt.h).
    const THeldInput held(window->Handle());
    CallHandler([&] {
        // GET_X_LPARAM and GET_Y_LPARAM read the low and high words as signed, so negative
        // coordinates keep their sign.
        OnMouseDown(this, button, shift, GET_X_LPARAM(Message.lParam),
                    GET_Y_LPARAM(Message.lParam));
    });
}

// A key may play a turn as a press does, so input is held for it alike
// (platform/window/held_input_qt.h).
void TCustomForm::keyDown(const MSG& Message) {
    if (!OnKeyDown)
        return;
    // The key is a local copy; the handler receives it by reference.
    WORD key = static_cast<WORD>(Message.wParam);
    TShiftState shift;
    // Key modifiers are taken from flags in lParam, not from wParam as for the mouse.
    if (Message.lParam & KEY_SHIFT)
        shift << ssShift;
    if (Message.lParam & KEY_CONTROL)
        shift << ssCtrl;
    if (Message.lParam & KEY_ALT)
        shift << ssAlt;
    const THeldInput held(window->Handle());
    CallHandler([&] { OnKeyDown(this, key, shift); });
}

void TCustomForm::systemCommand(WPARAM command) {
    QWidget& frame = window->Frame();
    const TFrameStyle& style = window->Style();
    switch (command) {
    case SC_CLOSE:
        Close();
        break;
    case SC_MINIMIZE:
        frame.showMinimized();
        break;
    case SC_MAXIMIZE:
        // Maximizing and sizing are done only when the frame style allows them; a move needs only
        // the native window.
        if (style.CanMaximize())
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
        if (QWindow* w = frame.windowHandle(); w != nullptr && style.Sizeable())
            w->startSystemResize(Qt::RightEdge | Qt::BottomEdge);
        break;
    default:
        break;
    }
}

const TComponentClass& TCustomForm::StaticClass() {
    // Built once on first use. The enumeration and set names below are matched by the reader
    // without regard to case, and each value goes through the public setter, so ClientWidth and
    // ClientHeight each refit the frame as they are read.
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
                          // Position is only stored; it takes effect at the first showing.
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
            .Event("OnMouseDown", &TCustomForm::OnMouseDown)
            .Event("OnKeyDown", &TCustomForm::OnKeyDown);
    return cls;
}

const TComponentClass& TForm::StaticClass() {
    // TForm adds only its own class name, with TCustomForm as its base.
    static const TComponentClass cls =
        TComponentClass::Of<TForm>("TForm", TCustomForm::StaticClass());
    return cls;
}
