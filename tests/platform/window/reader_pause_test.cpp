// The pause a screen reader's user waits through: the reader's calls are
// answered as they come, while input and posted messages wait until the
// pause is over and then arrive in the order they came.

#include <gtest/gtest.h>

#include <QApplication>
#include <QElapsedTimer>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QTest>
#include <QWidget>
#include <atomic>
#include <thread>
#include <vector>

#include "accessibility_p.h"
#include "platform/window/message_queue_qt.h"
#include "platform/window/messages.h"

namespace {

// What arrived, in order: a widget's press and key, the queue's messages.
std::vector<QString> seen;

class TWitness : public QWidget {
protected:
    void mousePressEvent(QMouseEvent*) override { seen.push_back("press"); }
    void keyPressEvent(QKeyEvent* key) override { seen.push_back("key " + key->text()); }
};

void routed(MSG& message) {
    seen.push_back("message " + QString::number(message.wParam));
}

TEST(ReaderPause, AnswersTheReadersCallsAtOnceAndHoldsInputUntilTheWholePauseHasPassed) {
    constexpr int PAUSE_MS = 400;
    StartMessageQueue(&routed);
    TWitness witness;
    const QPointF middle(5, 5);
    QCoreApplication::postEvent(&witness,
                                new QMouseEvent(QEvent::MouseButtonPress, middle, middle,
                                                Qt::LeftButton, Qt::LeftButton, Qt::NoModifier));
    QCoreApplication::postEvent(&witness,
                                new QKeyEvent(QEvent::KeyPress, Qt::Key_4, Qt::NoModifier, "4"));
    PostMessageA(nullptr, WM_SYSCOMMAND, 42, 0);

    // The reader's call comes from the bus's thread, as a queued call, well
    // inside the pause.
    QElapsedTimer clock;
    std::atomic<qint64> answeredAt{-1};
    std::vector<QString> seenWhenAnswered;
    clock.start();
    std::thread reader([&] {
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
        QMetaObject::invokeMethod(
            &witness,
            [&] {
                answeredAt = clock.elapsed();
                seenWhenAnswered = seen;
            },
            Qt::QueuedConnection);
    });
    WaitAnsweringScreenReaders(PAUSE_MS);
    const qint64 waited = clock.elapsed();
    reader.join();

    EXPECT_GE(answeredAt.load(), 50) << "the call was answered during the pause";
    EXPECT_LT(answeredAt.load(), PAUSE_MS) << "the call was answered during the pause";
    EXPECT_TRUE(seenWhenAnswered.empty());
    EXPECT_TRUE(seen.empty()) << "nothing but the reader's call during the pause";
    EXPECT_GE(waited, PAUSE_MS) << "the whole pause passes";

    QCoreApplication::processEvents();
    EXPECT_EQ(seen, (std::vector<QString>{"press", "key 4", "message 42"}))
        << "after the pause, in the order they came";
}

} // namespace
