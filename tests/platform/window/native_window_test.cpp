// A native window knows no form: it works with any window procedure, here a
// lambda of the test's own, which gets the paint requests, the frame's new
// sizes and, through the queue's route, the presses on the client area.

#include <gtest/gtest.h>

#include <QApplication>
#include <QTest>
#include <memory>
#include <vector>

#include "platform/graphics/canvas.h"
#include "platform/window/message_queue_qt.h"
#include "platform/window/messages.h"
#include "platform/window/window_qt.h"

namespace {

// The route an application would install, without one: straight to the
// window's procedure.
void toProcedure(MSG& Message) {
    if (HWND__* window = FindWindowHandle(Message.hwnd))
        window->Procedure(Message);
}

class NativeWindow : public ::testing::Test {
protected:
    void SetUp() override {
        StartMessageQueue(&toProcedure);
        window.FitFrame(QSize(200, 100));
        window.Frame().show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&window.Frame()));
    }

    std::vector<MSG> Seen(UINT message) const {
        std::vector<MSG> matching;
        for (const MSG& msg : seen)
            if (msg.message == message)
                matching.push_back(msg);
        return matching;
    }

    std::vector<MSG> seen;
    TColor paintColor = clRed;
    TNativeWindow window{[this](MSG& msg) {
                             seen.push_back(msg);
                             // The surface is the owner's to size, as a form does.
                             if (msg.message == WM_SIZE)
                                 window.ResizeSurface(window.ClientRect().size());
                             if (msg.message == WM_PAINT) {
                                 window.Canvas().Brush->Color = paintColor;
                                 window.Canvas().Rectangle(0, 0, 200, 100);
                             }
                         },
                         TFrameStyle()};
};

QRgb Pixel(QWidget& client, QPoint at) {
    return client.grab(QRect(at, QSize(1, 1))).toImage().pixel(0, 0) & 0xFFFFFF;
}

TEST_F(NativeWindow, PaintRequestsRunTheProcedureAndShowWhatItDrew) {
    ASSERT_FALSE(Seen(WM_PAINT).empty());
    EXPECT_EQ(Seen(WM_PAINT).front().hwnd, window.Handle());
    EXPECT_EQ(Pixel(window.Client(), QPoint(100, 50)), 0xFF0000u);

    // Drawing outside a paint request reaches the screen at Flush, without
    // another paint request.
    const std::size_t paints = Seen(WM_PAINT).size();
    window.Canvas().Brush->Color = clBlue;
    window.Canvas().Rectangle(0, 0, 200, 100);
    window.Flush();
    EXPECT_EQ(Seen(WM_PAINT).size(), paints);
    paintColor = clBlue; // grab() is a paint request of its own
    EXPECT_EQ(Pixel(window.Client(), QPoint(100, 50)), 0x0000FFu);
}

TEST_F(NativeWindow, TheFrameFitsAClientSizeAndSaysWhenItChanges) {
    const TFrameStyle style;
    EXPECT_EQ(window.Client().size(), QSize(200, 100));
    EXPECT_EQ(window.ClientRect(),
              QRect(style.BorderWidth(), style.BorderWidth() + style.TitleHeight(), 200, 100));
    seen.clear();
    window.FitFrame(QSize(300, 150));
    EXPECT_EQ(window.Client().size(), QSize(300, 150));
    ASSERT_EQ(Seen(WM_SIZE).size(), 1u);
    EXPECT_EQ(Seen(WM_SIZE).front().hwnd, window.Handle());
}

TEST_F(NativeWindow, APressOnTheClientAreaIsAMessageThroughTheRoute) {
    seen.clear();
    QTest::mouseClick(&window.Client(), Qt::LeftButton, Qt::ShiftModifier, QPoint(12, 34));
    const std::vector<MSG> presses = Seen(WM_LBUTTONDOWN);
    ASSERT_EQ(presses.size(), 1u);
    EXPECT_EQ(presses[0].hwnd, window.Handle());
    EXPECT_EQ(GET_X_LPARAM(presses[0].lParam), 12);
    EXPECT_EQ(GET_Y_LPARAM(presses[0].lParam), 34);
    EXPECT_EQ(presses[0].wParam, MK_LBUTTON | MK_SHIFT);
}

} // namespace

// The toolkit's application is made when the tests run, not in main, so that
// listing the tests needs no display.
int main(int argc, char** argv) {
    ::testing::InitGoogleTest(&argc, argv);
    class ApplicationEnvironment : public ::testing::Environment {
    public:
        ApplicationEnvironment(int& argc, char** argv) : argc(argc), argv(argv) {}
        void SetUp() override { application = std::make_unique<QApplication>(argc, argv); }
        void TearDown() override { application.reset(); }

    private:
        int& argc;
        char** argv;
        std::unique_ptr<QApplication> application;
    };
    ::testing::AddGlobalTestEnvironment(new ApplicationEnvironment(argc, argv));
    return RUN_ALL_TESTS();
}
