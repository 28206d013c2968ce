// On a real X server (an Xvfb of the test's own): input that the toolkit's
// display thread has read reaches the program through ProcessMessages alone,
// as a press made during the computer's search does.

#include <QCoreApplication>
#include <QTest>
#include <QWidget>
#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>

#include "bench/support/desktop.h"
#include "platform/components/application.h"
#include "platform/components/form.h"
#include "platform/window/window_qt.h"

namespace {

TEST(XInput, ProcessMessagesAloneTakesAPressFromTheDisplay) {
    auto* form = new TForm(Application);
    form->SetClientWidth(100);
    form->SetClientHeight(80);
    int presses = 0;
    form->OnMouseDown = [&](TObject*, TMouseButton, TShiftState, int, int) { ++presses; };
    form->Show();
    QWidget* client = form->Handle()->Client;
    ASSERT_TRUE(QTest::qWaitForWindowExposed(client->window(), 10000));
    QTest::qWait(100); // nothing of the showing left waiting

    XConnection x;
    const QPoint at = client->mapToGlobal(QPoint(50, 40));
    x.Click(at.x(), at.y());
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (presses == 0 && std::chrono::steady_clock::now() < deadline)
        Application->ProcessMessages();
    EXPECT_EQ(presses, 1);
    form->Free();
}

} // namespace

int main(int argc, char** argv) {
    ::testing::InitGoogleTest(&argc, argv);
    XServer server("x_input_tests");
    unsetenv("QT_QPA_PLATFORM");
    Application->Initialize();
    return RUN_ALL_TESTS();
}
