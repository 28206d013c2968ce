/*
 * Posted messages ride as toolkit events to one hidden queue object, so they keep their order
 * among input events; on delivery each goes to the route StartMessageQueue set, unless its window
 * has gone meanwhile. PostMessageA stamps the cursor position and fails until the queue exists,
 * while PostToQueue then drops the message unsaid. Calling StartMessageQueue again replaces the
 * route and keeps the same queue.
 */
#include "platform/window/messages.h"
#include "platform/window/message_queue_qt.h"

#include <QCoreApplication>
#include <QCursor>
#include <QEvent>

#include "platform/window/window_qt.h"

namespace {

// A message posted to the queue, riding on the toolkit's own event queue so
// it keeps its place among input events.
class TPostedMessage : public QEvent {
public:
    static QEvent::Type Kind() {
        // Registered once, on first use, so every posted message shares one event type that
        // event() can tell apart from the rest.
        static const auto kind = static_cast<QEvent::Type>(QEvent::registerEventType());
        return kind;
    }
    explicit TPostedMessage(const MSG& message) : QEvent(Kind()), Message(message) {}
    // Whole, message and all: a wait holds a copy (held_input_qt.h).
    TPostedMessage* clone() const override { return new TPostedMessage(*this); }
    MSG Message;
};

class TMessageQueue : public QObject {
public:
    bool event(QEvent* event) override {
        if (event->type() != TPostedMessage::Kind())
            return QObject::event(event);
        MSG& message = static_cast<TPostedMessage*>(event)->Message;
        // A message for a window that has gone since is dropped.
        if (message.hwnd == nullptr || FindWindowHandle(message.hwnd) != nullptr)
            RouteMessage(message);
        // Handled either way, so a dropped message goes no further.
        return true;
    }
};

TMessageQueue* messageQueue = nullptr;
TMessageRoute messageRoute = nullptr;

} // namespace

void StartMessageQueue(TMessageRoute Route) {
    messageRoute = Route;
    if (messageQueue != nullptr)
        return;
    messageQueue = new TMessageQueue;
}

void RouteMessage(MSG& Message) {
    if (messageRoute != nullptr)
        messageRoute(Message);
}

BOOL PostMessageA(HWND Wnd, UINT Msg, WPARAM wParam, LPARAM lParam) {
    if ((Wnd != nullptr && FindWindowHandle(Wnd) == nullptr) || messageQueue == nullptr)
        return FALSE;
    // The time stays 0; only the cursor position is taken, at posting rather than at delivery.
    MSG message{Wnd, Msg, wParam, lParam, 0, {}};
    const QPoint cursor = QCursor::pos();
    message.pt = {cursor.x(), cursor.y()};
    PostToQueue(message);
    return TRUE;
}

void PostToQueue(const MSG& Message) {
    if (messageQueue != nullptr)
        QCoreApplication::postEvent(messageQueue, new TPostedMessage(Message));
}

// Double-clicks count as presses too.
bool IsMouseDownMessage(UINT Message) {
    switch (Message) {
    case WM_LBUTTONDOWN:
    case WM_LBUTTONDBLCLK:
    case WM_RBUTTONDOWN:
    case WM_RBUTTONDBLCLK:
    case WM_MBUTTONDOWN:
    case WM_MBUTTONDBLCLK:
        return true;
    default:
        return false;
    }
}

bool IsKeyDownMessage(UINT Message) {
    return Message == WM_KEYDOWN || Message == WM_SYSKEYDOWN;
}
