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

namespace {

// What a widget was given, in order, with the time since the test began.
class TWitness : public QWidget {
public:
    std::vector<QString> Seen;

protected:
    void mousePressEvent(QMouseEvent*) override { Seen.push_back("press"); }
    void keyPressEvent(QKeyEvent* key) override { Seen.push_back("key " + key->text()); }
};

TEST(ReaderPause, AnswersTheReadersCallsAtOnceAndHoldsInputUntilTheWholePauseHasPassed) {
    constexpr int PAUSE_MS = 400;
    TWitness witness;
    const QPointF middle(5, 5);
    QCoreApplication::postEvent(&witness,
                                new QMouseEvent(QEvent::MouseButtonPress, middle, middle,
                                                Qt::LeftButton, Qt::LeftButton, Qt::NoModifier));
    QCoreApplication::postEvent(&witness,
                                new QKeyEvent(QEvent::KeyPress, Qt::Key_4, Qt::NoModifier, "4"));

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
                seenWhenAnswered = witness.Seen;
            },
            Qt::QueuedConnection);
    });
    WaitAnsweringScreenReaders(PAUSE_MS);
    const qint64 waited = clock.elapsed();
    reader.join();

    EXPECT_GE(answeredAt.load(), 50) << "the call was answered during the pause";
    EXPECT_LT(answeredAt.load(), PAUSE_MS) << "the call was answered during the pause";
    EXPECT_TRUE(seenWhenAnswered.empty());
    EXPECT_TRUE(witness.Seen.empty()) << "nothing but the reader's call during the pause";
    EXPECT_GE(waited, PAUSE_MS) << "the whole pause passes";

    QCoreApplication::processEvents();
    EXPECT_EQ(witness.Seen, (std::vector<QString>{"press", "key 4"}))
        << "after the pause, in the order they came";
}

} // namespace
