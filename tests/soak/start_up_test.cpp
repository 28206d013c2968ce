// A press that comes before the start-up timer's only tick: the tick is
// then overdue and fires from the first pass of events inside the search.

#include <QTest>
#include <gtest/gtest.h>

#include "game_watch.h"
#include "platform/components/application.h"
#include "platform/components/control_qt.h"
#include "platform/window/window_qt.h"
#include "tests/support/main_window_fixture.h"

namespace {

TEST(StartUp, PressBeforeTheTimerTicksIsPlayedInFull) {
    TMainWindowFixture window;
    // A slow start: the tick is due before the loop has run once.
    QTest::qSleep(2 * Form1->Timer1->Interval());
    QTest::mouseClick(ClientAreaOf(*Form1), Qt::LeftButton, {}, QPoint(20, 200));

    EXPECT_FALSE(Form1->Timer1->Enabled()) << "the tick came during the turn";
    EXPECT_EQ(BoardFault(), "");
    EXPECT_EQ(Board[1][1], clGreen);
    EXPECT_EQ(WindowFault(), "");
}

} // namespace
