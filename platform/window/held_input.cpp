// The rule this carries out is stated in held_input_qt.h.
#include "platform/window/held_input_qt.h"

#include <QCoreApplication>
#include <QEvent>
#include <QEventLoop>
#include <QPointer>
#include <QTimer>
#include <algorithm>
#include <chrono>
#include <memory>
#include <vector>

#include "frame_p.h"
#include "key_input_p.h"
#include "platform/window/message_queue_qt.h"
#include "platform/window/messages.h"

namespace {

// One thing held: a message a handler's window held, or an event a wait
// held (a copy: each held type copies itself whole).
struct THeld {
    HWND Handler; // the window whose handler holds it; nullptr while a wait does
    MSG Message;
    QPointer<QObject> Receiver;
    std::unique_ptr<QEvent> Event;
};

// The one queue, in arrival order. Never destroyed: what is still held at
// exit must not outlive the toolkit's own teardown.
std::vector<THeld>& held() {
    static auto* queue = new std::vector<THeld>;
    return *queue;
}

// The windows whose handler runs, innermost last.
std::vector<HWND>& handlers() {
    static auto* open = new std::vector<HWND>;
    return *open;
}

// Puts back, in order, what Handler holds (nullptr: what a wait holds).
void release(HWND Handler) {
    std::vector<THeld> going, staying;
    for (THeld& item : held())
        (item.Handler == Handler ? going : staying).push_back(std::move(item));
    held() = std::move(staying);
    for (THeld& item : going) {
        if (item.Event == nullptr)
            PostToQueue(item.Message);
        else if (item.Receiver != nullptr)
            QCoreApplication::postEvent(item.Receiver, item.Event.release());
    }
}

bool isHeldInput(UINT message) {
    return IsMouseDownMessage(message) || IsKeyDownMessage(message);
}

// What a wait holds: input (the screen-reader bridge hands back the keys
// the reader leaves as posted copies), a request to close, and posted
// messages.
bool heldByAWait(const QEvent& event) {
    return event.isInputEvent() || event.type() == QEvent::Close || event.type() >= QEvent::User;
}

class TWaitHolder : public QObject {
public:
    void Wait(std::chrono::milliseconds wait) {
        const auto end = std::chrono::steady_clock::now() + wait;
        QEventLoop loop;
        QTimer deadline;
        deadline.setSingleShot(true);
        deadline.setTimerType(Qt::PreciseTimer);
        QObject::connect(&deadline, &QTimer::timeout, &loop, &QEventLoop::quit);
        deadlines.push_back(&deadline);
        for (auto left = end - std::chrono::steady_clock::now();
             left > std::chrono::steady_clock::duration::zero();
             left = end - std::chrono::steady_clock::now()) {
            deadline.start(std::chrono::ceil<std::chrono::milliseconds>(left));
            loop.exec();
        }
        deadlines.pop_back();
        if (!deadlines.empty())
            return; // the outer wait goes on holding
        if (handlers().empty()) {
            release(nullptr);
            return;
        }
        for (THeld& item : held())
            if (item.Handler == nullptr)
                item.Handler = handlers().back();
    }

    bool eventFilter(QObject* watched, QEvent* event) override {
        if (deadlines.empty())
            return false;
        if (event->type() == QEvent::Timer) // a tick comes again at its next interval
            return std::ranges::find(deadlines, watched) == deadlines.end();
        if (event->type() == QEvent::MetaCall || !heldByAWait(*event))
            return false;
        held().push_back({nullptr, {}, watched, std::unique_ptr<QEvent>(event->clone())});
        return true;
    }

private:
    std::vector<QObject*> deadlines; // the waits running, innermost last
};

QPointer<TWaitHolder> waitHolder;

} // namespace

THeldInput::THeldInput(HWND Wnd)
    : wnd(Wnd), outermost(std::ranges::find(handlers(), Wnd) == handlers().end()) {
    if (outermost)
        handlers().push_back(Wnd);
}

THeldInput::~THeldInput() {
    if (!outermost)
        return;
    std::erase(handlers(), wnd);
    release(wnd);
}

bool THeldInput::Hold(const MSG& Message) {
    if (!isHeldInput(Message.message) ||
        std::ranges::find(handlers(), Message.hwnd) == handlers().end())
        return false;
    held().push_back({Message.hwnd, Message, nullptr, nullptr});
    return true;
}

void InstallHeldInput() {
    if (waitHolder != nullptr)
        return;
    InstallWindowKeys();
    InstallFrameKeys();
    // The application's to delete.
    waitHolder = new TWaitHolder;
    waitHolder->setParent(qApp);
    qApp->installEventFilter(waitHolder);
}

void HoldInputFor(DWORD Milliseconds) {
    InstallHeldInput();
    waitHolder->Wait(std::chrono::milliseconds(Milliseconds));
}
