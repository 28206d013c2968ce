#include "key_input_p.h"

#include <QApplication>
#include <QCursor>
#include <QKeyEvent>
#include <QWidget>

#include "frame_p.h"
#include "platform/base/virtual_keys.h"
#include "platform/window/message_queue_qt.h"
#include "platform/window/messages.h"

WORD VirtualKeyOf(const QKeyEvent& Key) {
    const int key = Key.key();
    if (key >= Qt::Key_0 && key <= Qt::Key_9) {
        const int digit = key - Qt::Key_0;
        return static_cast<WORD>((Key.modifiers() & Qt::KeypadModifier) ? VK_NUMPAD0 + digit
                                                                        : '0' + digit);
    }
    if (key >= Qt::Key_A && key <= Qt::Key_Z)
        return static_cast<WORD>('A' + (key - Qt::Key_A));
    if (key >= Qt::Key_F1 && key <= Qt::Key_F24)
        return static_cast<WORD>(VK_F1 + (key - Qt::Key_F1));
    switch (key) {
    case Qt::Key_Backspace:
        return VK_BACK;
    case Qt::Key_Tab:
        return VK_TAB;
    case Qt::Key_Return:
    case Qt::Key_Enter:
        return VK_RETURN;
    case Qt::Key_Escape:
        return VK_ESCAPE;
    case Qt::Key_Space:
        return VK_SPACE;
    case Qt::Key_PageUp:
        return VK_PRIOR;
    case Qt::Key_PageDown:
        return VK_NEXT;
    case Qt::Key_End:
        return VK_END;
    case Qt::Key_Home:
        return VK_HOME;
    case Qt::Key_Left:
        return VK_LEFT;
    case Qt::Key_Up:
        return VK_UP;
    case Qt::Key_Right:
        return VK_RIGHT;
    case Qt::Key_Down:
        return VK_DOWN;
    case Qt::Key_Insert:
        return VK_INSERT;
    case Qt::Key_Delete:
        return VK_DELETE;
    default:
        return 0;
    }
}

namespace {

// A key reaches a window's top-level widget when no control of the window
// took it (a window without controls gets every key there). Only then is
// the window told, so a dialog's controls keep every key they use. A held
// key's repeats are not new keys, and keys with the desktop's own modifier
// are the desktop's.
class TWindowKeys : public QObject {
public:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() != QEvent::KeyPress || !watched->isWidgetType())
            return false;
        const auto& key = static_cast<const QKeyEvent&>(*event);
        TFrameWidget* frame = FrameOf(watched);
        if (frame == nullptr || key.isAutoRepeat() || (key.modifiers() & Qt::MetaModifier))
            return false;
        const WORD virtualKey = VirtualKeyOf(key);
        if (virtualKey == 0)
            return false;
        const bool alt = key.modifiers() & Qt::AltModifier;
        LPARAM data = 1; // the repeat count
        if (key.modifiers() & Qt::ShiftModifier)
            data |= KEY_SHIFT;
        if (key.modifiers() & Qt::ControlModifier)
            data |= KEY_CONTROL;
        if (alt)
            data |= KEY_ALT;
        const QPoint cursor = QCursor::pos();
        MSG message{frame->Handle(),
                    alt ? WM_SYSKEYDOWN : WM_KEYDOWN,
                    virtualKey,
                    data,
                    static_cast<DWORD>(key.timestamp()),
                    TPoint{cursor.x(), cursor.y()}};
        RouteMessage(message);
        return false;
    }
};

} // namespace

void InstallWindowKeys() {
    // Once, and the application's to delete.
    static const bool installed = [] {
        auto* keys = new TWindowKeys;
        keys->setParent(qApp);
        qApp->installEventFilter(keys);
        return true;
    }();
    (void)installed;
}
