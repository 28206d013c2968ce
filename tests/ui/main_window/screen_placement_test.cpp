// Forms centred "on the screen" on a desktop of two screens side by side
// (tests/forms/two_screens.json: LEFT 1024 x 768 at 0,0 and RIGHT 640 x 480
// at 1024,100, smaller than the main window): the main window goes on the
// screen under the pointer, a dialog on the screen that holds the main
// window, each raised to that screen's top-left corner when larger than it.

#include <QCursor>
#include <QGuiApplication>
#include <QScreen>
#include <QWidget>
#include <algorithm>
#include <gtest/gtest.h>
#include <ostream>

#include "platform/components/application.h"
#include "platform/window/window_qt.h"
#include "tests/support/main_window_fixture.h"
#include "ui/unit2.h"
#include "ui/upuzz.h"

static void PrintTo(const QPoint& point, std::ostream* out) {
    *out << "(" << point.x() << ", " << point.y() << ")";
}

namespace {

const QRect LEFT(0, 0, 1024, 768), RIGHT(1024, 100, 640, 480);

QWidget& frameOf(TCustomForm& form) {
    return *form.Handle()->Frame;
}

QPoint centredOn(const QRect& screen, const QWidget& frame) {
    return {std::max(screen.x(), screen.x() + (screen.width() - frame.width()) / 2),
            std::max(screen.y(), screen.y() + (screen.height() - frame.height()) / 2)};
}

class ScreenPlacement : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_EQ(QGuiApplication::screens().size(), 2) << "the two-screen offscreen desktop";
        ASSERT_EQ(QGuiApplication::screens()[1]->geometry(), RIGHT);
    }
};

TEST_F(ScreenPlacement, MainWindowGoesOnTheScreenUnderThePointer) {
    struct Case {
        const char* Name;
        QPoint Pointer;
        QRect Screen;
    };
    for (const Case& c : {Case{"left", {300, 700}, LEFT}, Case{"right", {1600, 500}, RIGHT}}) {
        SCOPED_TRACE(c.Name);
        QCursor::setPos(c.Pointer);
        TMainWindowFixture window;
        Form1->Show();
        EXPECT_EQ(frameOf(*Form1).pos(), centredOn(c.Screen, frameOf(*Form1)));
        if (c.Screen == RIGHT) { // larger than the screen: raised to its corner
            EXPECT_EQ(frameOf(*Form1).pos(), RIGHT.topLeft());
        }
    }
}

TEST_F(ScreenPlacement, DialogGoesOnTheScreenOfTheMainWindowNotThePointer) {
    QCursor::setPos(300, 300);
    TMainWindowFixture window;
    Form1->Show();
    // The game moved to the other screen; the pointer stays behind.
    frameOf(*Form1).move(1100, 150);
    Application->CreateForm(Form2);
    Form2->Show();
    EXPECT_EQ(frameOf(*Form2).pos(), centredOn(RIGHT, frameOf(*Form2)));
    Form2->Free();
    Form2 = nullptr;
}

} // namespace
