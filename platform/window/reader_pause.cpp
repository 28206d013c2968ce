#include <QAccessible>
#include <QCoreApplication>
#include <QEvent>
#include <QEventLoop>
#include <QPointer>
#include <QTimer>
#include <chrono>
#include <memory>
#include <utility>
#include <vector>

#include "accessibility_p.h"
#include "platform/window/accessibility.h"

namespace {

// Holds every event but queued calls while a wait runs. Filters see an
// event in the reverse order of their installation: the toolkit's bridge,
// installed after this, has had each key first and kept the reader's own.
class TReaderPause : public QObject {
public:
    void Wait(std::chrono::milliseconds wait) {
        const auto end = std::chrono::steady_clock::now() + wait;
        QEventLoop loop;
        QTimer deadline;
        deadline.setSingleShot(true);
        deadline.setTimerType(Qt::PreciseTimer);
        QObject::connect(&deadline, &QTimer::timeout, &loop, &QEventLoop::quit);
        ownTimer = &deadline;
        running = true;
        for (auto left = end - std::chrono::steady_clock::now();
             left > std::chrono::steady_clock::duration::zero();
             left = end - std::chrono::steady_clock::now()) {
            deadline.start(std::chrono::ceil<std::chrono::milliseconds>(left));
            loop.exec();
        }
        running = false;
        ownTimer = nullptr;
        for (auto& [receiver, event] : kept)
            if (receiver != nullptr)
                QCoreApplication::postEvent(receiver, event.release());
        kept.clear();
    }

    bool eventFilter(QObject* watched, QEvent* event) override {
        if (!running)
            return false;
        switch (event->type()) {
        case QEvent::MetaCall: // how the reader's questions and answers about keys come
            return false;
        case QEvent::Timer: // a timer's tick comes again at its next interval
            return watched != ownTimer;
        default:
            break;
        }
        // Input and the queue's posts wait; everything else (paints,
        // exposure, focus, what the toolkit sends while answering the reader)
        // goes on, as none of it plays or opens anything.
        if (held(*event)) {
            kept.emplace_back(watched, event->clone());
            return true;
        }
        return false;
    }

private:
    // Input (the bridge hands back the keys the reader leaves as posted
    // copies), a request to close, and the message queue's posts: each of
    // these types copies itself whole.
    static bool held(const QEvent& event) {
        return event.isInputEvent() || event.type() == QEvent::Close ||
               event.type() >= QEvent::User;
    }

    bool running = false;
    QObject* ownTimer = nullptr;
    std::vector<std::pair<QPointer<QObject>, std::unique_ptr<QEvent>>> kept;
};

QPointer<TReaderPause> readerPause;

} // namespace

void InstallReaderPause() {
    if (readerPause != nullptr)
        return;
    // The application's to delete.
    readerPause = new TReaderPause;
    readerPause->setParent(qApp);
    qApp->installEventFilter(readerPause);
}

bool ScreenReaderListens() {
    return QAccessible::isActive();
}

void WaitAnsweringScreenReaders(unsigned Milliseconds) {
    InstallReaderPause();
    readerPause->Wait(std::chrono::milliseconds(Milliseconds));
}
