// The application object and forms: the message queue and OnMessage, mouse
// input, input held while its window's handler runs, system commands, the
// loop's end, the timer, Sleep's seam, the error report's text and the
// title.

#include <QApplication>
#include <QScreen>
#include <QTest>
#include <QTimer>
#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <stdexcept>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "application_p.h"
#include "control_p.h"
#include "order_form.h"
#include "platform/base/start_gate.h"
#include "platform/components/application.h"
#include "platform/components/form.h"
#include "platform/components/timer.h"
#include "platform/graphics/canvas.h"
#include "platform/window/messages.h"
#include "platform/window/sleep.h"
#include "platform/window/window_qt.h"
#include "tests/support/recorders.h"

namespace {

TCustomForm* NewForm(int width = 200, int height = 100) {
    auto* form = new TForm(Application);
    form->SetClientWidth(width);
    form->SetClientHeight(height);
    return form;
}

QWidget* Client(TCustomForm& form) {
    return ClientAreaOf(form);
}

class Messages : public ::testing::Test {
protected:
    void SetUp() override { Application->OnMessage = nullptr; }
    void TearDown() override {
        Application->OnMessage = nullptr;
        form->Free();
    }
    TCustomForm* form = NewForm();
};

TEST_F(Messages, PostedSystemCommandPassesOnMessageThenCloses) {
    form->Show();
    std::vector<UINT> seen;
    bool swallow = true;
    Application->OnMessage = [&](MSG& msg, bool& handled) {
        seen.push_back(msg.message);
        EXPECT_EQ(msg.hwnd, form->Handle());
        EXPECT_EQ(msg.wParam, SC_CLOSE);
        handled = swallow;
    };
    ASSERT_TRUE(PostMessageA(form->Handle(), WM_SYSCOMMAND, SC_CLOSE, 0));
    EXPECT_TRUE(seen.empty()) << "posting only queues";
    Application->ProcessMessages();
    EXPECT_EQ(seen, std::vector<UINT>{WM_SYSCOMMAND});
    EXPECT_TRUE(form->Handle()->Frame->isVisible()) << "a handled message is not dispatched";

    swallow = false;
    PostMessageA(form->Handle(), WM_SYSCOMMAND, SC_CLOSE, 0);
    Application->ProcessMessages();
    EXPECT_EQ(seen.size(), 2u);
    // Not the main form: closing hides it.
    EXPECT_FALSE(form->Handle()->Frame->isVisible());
    EXPECT_FALSE(Application->Terminated());
}

TEST(Application, ClosingTheMainFormTerminatesWithoutDestroyingIt) {
    Application->CreateForm(OrderForm);
    ASSERT_EQ(Application->MainForm(), OrderForm);
    PostMessageA(OrderForm->Handle(), WM_SYSCOMMAND, SC_CLOSE, 0);
    Application->ProcessMessages();
    EXPECT_TRUE(Application->Terminated());
    EXPECT_EQ(Application->ComponentCount(), 1) << "forms go only when the loop has ended";
    OrderForm->Free();
}

TEST_F(Messages, MousePressesReachOnMessageThenOnMouseDown) {
    form->Show();
    std::vector<std::string> log;
    Application->OnMessage = [&](MSG& msg, bool&) {
        log.push_back("msg " + std::to_string(msg.message) + " " +
                      std::to_string(GET_X_LPARAM(msg.lParam)) + "," +
                      std::to_string(GET_Y_LPARAM(msg.lParam)));
    };
    form->OnMouseDown = [&](TObject* sender, TMouseButton button, TShiftState shift, int x, int y) {
        EXPECT_EQ(sender, form);
        log.push_back("down " + std::to_string(button) +
                      (shift.Contains(ssDouble) ? " double " : " ") + std::to_string(x) + "," +
                      std::to_string(y));
    };
    QTest::mouseClick(Client(*form), Qt::LeftButton, {}, QPoint(10, 20));
    QTest::mouseClick(Client(*form), Qt::RightButton, {}, QPoint(199, 0));
    QTest::mouseClick(Client(*form), Qt::MiddleButton, {}, QPoint(0, 99));
    // A double click: the toolkit turns the second press into a double-click
    // event, which is a press of its own here.
    QTest::mouseClick(Client(*form), Qt::LeftButton, {}, QPoint(5, 6));
    QTest::mouseDClick(Client(*form), Qt::LeftButton, {}, QPoint(5, 6));
    const std::vector<std::string> expected = {
        "msg 513 10,20", "down 0 10,20", "msg 516 199,0", "down 1 199,0", "msg 519 0,99",
        "down 2 0,99",   "msg 513 5,6",  "down 0 5,6",    "msg 515 5,6",  "down 0 double 5,6"};
    EXPECT_EQ(log, expected);
}

TEST_F(Messages, HookCanSwallowInput) {
    form->Show();
    int presses = 0;
    Application->OnMessage = [](MSG& msg, bool& handled) {
        handled = msg.message == WM_LBUTTONDOWN;
    };
    form->OnMouseDown = [&](TObject*, TMouseButton, TShiftState, int, int) { ++presses; };
    QTest::mouseClick(Client(*form), Qt::LeftButton, {}, QPoint(10, 10));
    EXPECT_EQ(presses, 0);
    QTest::mouseClick(Client(*form), Qt::RightButton, {}, QPoint(10, 10));
    EXPECT_EQ(presses, 1);
}

// Presses and keys that reach a window while its press or key handler runs
// (it lets events run) wait for the handler in one queue, unseen even by the
// hook, and then come in the order they arrived; another window's presses
// do not wait.
TEST_F(Messages, InputDuringItsWindowsHandlerWaitsForItInOrder) {
    using TInput = std::function<void()>;
    TCustomForm* other = NewForm();
    form->Show();
    other->Show();
    QWidget* client = Client(*form);
    QWidget* frameWidget = form->Handle()->Frame;
    QWindow* frame = frameWidget->windowHandle();
    // Presses posted, as the queue takes them; keys typed and presses
    // clicked, as a person's come.
    auto post = [](TCustomForm* to, int x) -> TInput {
        return [=] { PostMessageA(to->Handle(), WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(x, 0)); };
    };
    auto type = [=](Qt::Key key) -> TInput { return [=] { QTest::keyClick(frame, key); }; };
    auto click = [=](int x) -> TInput {
        const QPoint at = client->mapTo(frameWidget, QPoint(x, 5));
        return [=] { QTest::mouseClick(frame, Qt::LeftButton, {}, at); };
    };
    struct TCase {
        const char* Name;
        TInput Start;
        std::vector<TInput> During; // made while the handler Start called runs
        std::vector<std::string> Expected;
    };
    const TCase cases[] = {
        {"a press handler",
         post(form, 0),
         {post(form, 1), post(other, 2), post(form, 3)},
         {"hook form press 0", "form press 0", "hook other press 2", "other press 2",
          "form press 0 returns", "hook form press 1", "form press 1", "hook form press 3",
          "form press 3"}},
        {"a key handler",
         type(Qt::Key_1),
         {type(Qt::Key_2), click(30), type(Qt::Key_3)},
         {"hook form key 1", "form key 1", "form key 1 returns", "hook form key 2", "form key 2",
          "hook form press 30", "form press 30", "hook form key 3", "form key 3"}},
    };

    std::vector<std::string> log;
    const std::vector<TInput>* during = nullptr;
    // The first input the form handles lets the events of the case's input
    // run.
    auto handle = [&](const std::string& what) {
        log.push_back(what);
        if (const std::vector<TInput>* inputs = std::exchange(during, nullptr)) {
            for (const TInput& input : *inputs)
                input();
            Application->ProcessMessages();
            log.push_back(what + " returns");
        }
    };
    auto name = [&](HWND wnd) -> std::string { return wnd == form->Handle() ? "form" : "other"; };
    Application->OnMessage = [&](MSG& msg, bool&) {
        if (IsKeyDownMessage(msg.message))
            log.push_back("hook " + name(msg.hwnd) + " key " + static_cast<char>(msg.wParam));
        else if (IsMouseDownMessage(msg.message))
            log.push_back("hook " + name(msg.hwnd) + " press " +
                          std::to_string(GET_X_LPARAM(msg.lParam)));
    };
    form->OnMouseDown = [&](TObject*, TMouseButton, TShiftState, int x, int) {
        handle("form press " + std::to_string(x));
    };
    form->OnKeyDown = [&](TObject*, WORD& key, TShiftState) {
        handle("form key " + std::string(1, static_cast<char>(key)));
    };
    other->OnMouseDown = [&](TObject*, TMouseButton, TShiftState, int x, int) {
        log.push_back("other press " + std::to_string(x));
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.Name);
        log.clear();
        during = &c.During;
        c.Start();
        Application->ProcessMessages();
        Application->ProcessMessages();
        EXPECT_EQ(log, c.Expected);
    }
    other->Free();
}

TEST_F(Messages, PostingToAWindowThatIsGoneFails) {
    TCustomForm* form = NewForm();
    HWND gone = form->Handle();
    form->Free();
    EXPECT_EQ(PostMessageA(gone, WM_SYSCOMMAND, SC_CLOSE, 0), FALSE);
}

TEST(Forms, ClientAreaIsExactlyTheClientSizeAndSingleBordersAreFixed) {
    TCustomForm* form = NewForm(750, 468);
    form->SetBorderStyle(bsSingle);
    form->SetBorderIcons({biSystemMenu, biMinimize});
    form->Show();
    QWidget* client = Client(*form);
    QWidget* frame = form->Handle()->Frame;
    EXPECT_EQ(client->size(), QSize(750, 468));
    EXPECT_EQ(frame->minimumSize(), frame->maximumSize()) << "bsSingle is fixed";
    PostMessageA(form->Handle(), WM_SYSCOMMAND, SC_MAXIMIZE, 0);
    Application->ProcessMessages();
    EXPECT_FALSE(frame->isMaximized());
    EXPECT_EQ(client->size(), QSize(750, 468));

    form->SetBorderStyle(bsSizeable);
    frame->resize(frame->width() + 40, frame->height() + 30);
    EXPECT_EQ(form->ClientWidth(), 790);
    EXPECT_EQ(form->ClientHeight(), 498);
    EXPECT_EQ(client->size(), QSize(790, 498));
    form->Free();
}

TEST(Forms, ScreenCentredOnFirstShowOnly) {
    TCustomForm* form = NewForm(300, 200);
    form->SetPosition(poScreenCenter);
    form->Show();
    QWidget* frame = form->Handle()->Frame;
    const QRect screen = frame->screen()->geometry();
    EXPECT_EQ(frame->x(), (screen.width() - frame->width()) / 2);
    EXPECT_EQ(frame->y(), (screen.height() - frame->height()) / 2);
    EXPECT_EQ(form->Left(), frame->x());
    form->Hide();
    frame->move(10, 20);
    form->Show();
    EXPECT_EQ(frame->pos(), QPoint(10, 20)) << "centred only the first time";
    form->Free();

    // Larger than the screen: raised to 0, not placed off the top-left.
    TCustomForm* huge = NewForm(2000, 2000);
    huge->SetBorderStyle(bsSingle);
    huge->SetPosition(poScreenCenter);
    huge->Show();
    EXPECT_EQ(huge->Handle()->Frame->pos(), QPoint(0, 0));
    huge->Free();
}

TEST(Forms, PaintRequestsRunOnPaintAndCanvasDrawingReachesTheWidget) {
    TCustomForm* form = NewForm(50, 40);
    int paints = 0;
    form->OnPaint = [&](TObject*) { ++paints; };
    form->Show();
    Application->ProcessMessages(); // the window is exposed
    QWidget* client = Client(*form);
    client->repaint();
    EXPECT_GE(paints, 1);

    // Drawing outside a paint request: shown by the next Update, without
    // another OnPaint.
    const int before = paints;
    form->Canvas()->Brush->Color = clBlue;
    form->Canvas()->Rectangle(0, 0, 50, 40);
    form->Update();
    EXPECT_EQ(paints, before);
    const QImage shown = client->grab(QRect(10, 10, 1, 1)).toImage();
    // grab() is itself a paint request, which ran OnPaint (drawing nothing).
    EXPECT_EQ(shown.pixel(0, 0) & 0xFFFFFF, 0x0000FFu);
    form->Free();
}

// The start gate, held while the program starts, opens on the main form's
// first paint; no other form's paint opens it.
TEST(Application, TheMainFormsFirstPaintOpensTheStartGate) {
    // A waiter whose cancellation is asked about finds the gate still held.
    auto held = [] {
        bool asked = false;
        WaitAtStartGate([&] { return asked = true; });
        return asked;
    };
    HoldStartGate(std::chrono::minutes(1));
    TCustomForm* other = NewForm();
    int otherPaints = 0;
    other->OnPaint = [&](TObject*) { ++otherPaints; };
    other->Show();
    Application->ProcessMessages(); // the window is exposed
    Client(*other)->repaint();
    ASSERT_GE(otherPaints, 1);
    EXPECT_TRUE(held()) << "opened by a form that is not the main form";
    Application->CreateForm(OrderForm);
    OrderForm->Show();
    Application->ProcessMessages();
    Client(*OrderForm)->repaint();
    EXPECT_FALSE(held());
    other->Free();
    OrderForm->Free();
}

TEST(Application, LoopEndsOnlyAfterTheOutermostHandlerReturns) {
    TRecorders recorders;
    Application->CreateForm(OrderForm);
    TOrderForm* main = OrderForm;
    std::vector<std::string> log;
    main->OnDestroy = [&](TObject*) {
        log.push_back("destroyed");
        Sleep(2000);
    };
    main->OnMouseDown = [&](TObject*, TMouseButton, TShiftState, int, int) {
        PostMessageA(main->Handle(), WM_SYSCOMMAND, SC_CLOSE, 0);
        Application->ProcessMessages(); // the close is handled in here
        log.push_back(Application->Terminated() ? "terminated, handler goes on" : "not terminated");
        log.push_back(main->Handle()->Frame->isVisible() ? "still shown" : "hidden");
    };
    QTest::mouseClick(Client(*main), Qt::LeftButton, {}, QPoint(1, 1));
    Application->Run();
    const std::vector<std::string> expected = {"terminated, handler goes on", "still shown",
                                               "destroyed"};
    EXPECT_EQ(log, expected);
    EXPECT_EQ(SleepsAsked(), std::vector<DWORD>{2000});
    EXPECT_EQ(Application->ComponentCount(), 0) << "the forms are freed";
}

TEST(Application, TimerFiresFromTheLoopOnly) {
    TTimer timer(nullptr);
    int ticks = 0;
    timer.OnTimer = [&](TObject* sender) {
        EXPECT_EQ(sender, &timer);
        ++ticks;
    };
    timer.SetInterval(5);
    QTest::qSleep(30);
    EXPECT_EQ(ticks, 0) << "never from outside the loop";
    Application->ProcessMessages();
    EXPECT_EQ(ticks, 1);
    timer.SetEnabled(false);
    QTest::qSleep(30);
    Application->ProcessMessages();
    EXPECT_EQ(ticks, 1);
}

// ProcessMessages skips the toolkit's pass when nothing waits, so one call
// must still see every kind of waiting work: besides our own posted messages
// and due timers (above), what the toolkit posts for itself (a widget's
// repaint, a queued call), from this thread or another.
TEST(Application, ProcessMessagesHandlesTheToolkitsOwnPostedWork) {
    TCustomForm* form = NewForm(50, 40);
    int paints = 0;
    form->OnPaint = [&](TObject*) { ++paints; };
    form->Show();
    QTest::qWait(50); // shown and exposed, nothing left waiting
    const int before = paints;
    Client(*form)->update();
    Application->ProcessMessages();
    EXPECT_GT(paints, before) << "a widget's update";

    bool called = false;
    QMetaObject::invokeMethod(
        qApp, [&] { called = true; }, Qt::QueuedConnection);
    Application->ProcessMessages();
    EXPECT_TRUE(called) << "a queued call";

    called = false;
    std::thread([&] {
        QMetaObject::invokeMethod(
            qApp, [&] { called = true; }, Qt::QueuedConnection);
    }).join();
    Application->ProcessMessages();
    EXPECT_TRUE(called) << "a queued call from another thread";
    form->Free();
}

// The seam takes the wait instead of it: the longest wait there is returns
// at once, and a real wait would hang the test until ctest's timeout fails it.
TEST(Application, SleepGoesThroughItsSeam) {
    TRecorders recorders;
    Sleep(0xFFFFFFFF);
    Sleep(3000);
    EXPECT_EQ(SleepsAsked(), (std::vector<DWORD>{0xFFFFFFFF, 3000}));
}

TEST(Application, HandlerErrorsGoToTheReportAndTheLoopGoesOn) {
    // The report itself is a modal box; its text is checked below. Here: the
    // error does not escape into the toolkit, and the next press is handled.
    TCustomForm* form = NewForm();
    form->Show();
    int presses = 0;
    form->OnMouseDown = [&](TObject*, TMouseButton, TShiftState, int, int) {
        ++presses;
        if (presses == 1) {
            // Close the box as soon as it opens.
            QTimer::singleShot(0, [] {
                if (QWidget* box = QApplication::activeModalWidget())
                    box->close();
            });
            throw std::out_of_range("Range check error");
        }
    };
    QTest::mouseClick(Client(*form), Qt::LeftButton, {}, QPoint(1, 1));
    QTest::mouseClick(Client(*form), Qt::LeftButton, {}, QPoint(1, 1));
    EXPECT_EQ(presses, 2);
    form->Free();
}

TEST(Application, ErrorReportAddsAFullStopUnlessTheMessageEndsInOneOrBelow) {
    const std::pair<const char*, const char*> cases[] = {
        {"Range check error", "Range check error."},
        {"Invalid class typecast", "Invalid class typecast."},
        {"Done.", "Done."},
        {"Stop!", "Stop!"},     // '!' sorts before '.'
        {"a - b -", "a - b -"}, // '-' too
        {"trailing ", "trailing "},
        {"Why?", "Why?."}, // '?' sorts after '.'
        {"path/", "path/."},
        {"", ""},
        {"caf\xc3\xa9", "caf\xc3\xa9."},
    };
    for (auto [message, shown] : cases)
        EXPECT_EQ(ExceptionMessageText(message), shown) << '"' << message << '"';
}

TEST(Application, TitleIsTheProgramNameUpToTheFirstDot) {
    const std::pair<const char*, const char*> cases[] = {
        {"/usr/bin/quadrel4", "Quadrel4"},
        {"QUADREL4.EXE", "Quadrel4"},
        {"./build/my.game.bin", "My"},
        {"x", "X"},
    };
    for (auto [path, title] : cases)
        EXPECT_EQ(TitleFromProgramPath(path), title) << path;
    EXPECT_EQ(Application->Title(), "Components_tests");
}

} // namespace
