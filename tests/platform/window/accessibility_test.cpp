// What a screen reader meets in a form, through the toolkit's accessibility:
// the frame as a window with its title bar's buttons (which press as a
// click does), the controls in tab order, and the lines told.

#include <QAccessible>
#include <QApplication>
#include <QTest>
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "platform/components/application.h"
#include "platform/components/control_qt.h"
#include "platform/components/form.h"
#include "platform/components/stdctrls.h"
#include "platform/window/accessibility.h"
#include "platform/window/messages.h"
#include "platform/window/window_qt.h"

namespace {

// Each test gets a fresh 200 x 100 form captioned "A form" on an initialised Application. TearDown
// clears any OnMessage hook a test set, so that a lambda capturing the test's locals is not called
// after the test ends, then frees the form.
class Accessible : public ::testing::Test {
protected:
    void SetUp() override {
        Application->Initialize();
        form = new TForm(Application);
        form->SetCaption("A form");
        form->SetClientWidth(200);
        form->SetClientHeight(100);
    }
    void TearDown() override {
        Application->OnMessage = nullptr;
        form->Free();
    }
    // The accessible interface of the form's outer frame widget, whose children are the title bar
    // parts followed by the client area.
    QAccessibleInterface* Frame() const {
        return QAccessible::queryAccessibleInterface(form->Handle()->Frame);
    }
    // The accessible interface of the client area, whose children are the form's controls, its
    // told lines or its grid cells.
    QAccessibleInterface* Client() const {
        return QAccessible::queryAccessibleInterface(ClientAreaOf(*form));
    }
    // Collects the children's names in order, and checks on the way that each child's index and
    // parent point back to where it was found.
    static std::vector<std::string> Names(QAccessibleInterface* parent) {
        std::vector<std::string> names;
        for (int i = 0; i < parent->childCount(); ++i) {
            QAccessibleInterface* child = parent->child(i);
            EXPECT_EQ(parent->indexOfChild(child), i);
            EXPECT_EQ(child->parent(), parent);
            names.push_back(child->text(QAccessible::Name).toStdString());
        }
        return names;
    }
    TCustomForm* form = nullptr;
};

// For each border style and icon set, the frame must read as a window named by the caption. Its
// children must be the title bar parts the icons allow, then the client area last. Each part must
// offer only a press action and have a non-empty rect, and childAt at its centre must find that
// part.
TEST_F(Accessible, AFrameIsAWindowNamedByItsCaptionWithTheButtonsItsIconsAllow) {
    struct TCase {
        TFormBorderStyle Style;
        TBorderIcons Icons;
        std::vector<std::string> Parts;
    };
    const TCase cases[] = {
        {bsSingle, {biSystemMenu, biMinimize}, {"System menu", "Minimize", "Close"}},
        {bsSizeable,
         {biSystemMenu, biMinimize, biMaximize},
         {"System menu", "Minimize", "Maximize", "Close"}},
        {bsSingle, {}, {}},
    };
    // The same form is restyled and shown again for each case.
    for (const TCase& c : cases) {
        form->SetBorderStyle(c.Style);
        form->SetBorderIcons(c.Icons);
        form->Show();
        QAccessibleInterface* frame = Frame();
        EXPECT_EQ(frame->role(), QAccessible::Window);
        EXPECT_EQ(frame->text(QAccessible::Name), "A form");
        std::vector<std::string> parts = Names(frame);
        // The extra last child is the client area, dropped before the names are compared.
        ASSERT_EQ(parts.size(), c.Parts.size() + 1) << "the parts, then the client area";
        parts.pop_back();
        EXPECT_EQ(parts, c.Parts);
        for (int i = 0; i < static_cast<int>(c.Parts.size()); ++i) {
            QAccessibleInterface* part = frame->child(i);
            ASSERT_NE(part->actionInterface(), nullptr);
            EXPECT_EQ(part->actionInterface()->actionNames(),
                      QStringList{QAccessibleActionInterface::pressAction()});
            EXPECT_FALSE(part->rect().isEmpty());
            EXPECT_EQ(frame->childAt(part->rect().center().x(), part->rect().center().y()), part);
        }
    }
}

// A part pressed through the reader does what a click on it does: the
// buttons' commands go through the queue; the icon opens the system menu. A
// dialog frame shows no icon, and a click where one would be opens nothing.
TEST_F(Accessible, TitleBarPartsPressAsAClickDoes) {
    // Icon tells whether the frame shows a system-menu icon as its first part.
    struct TCase {
        const char* Name;
        TFormBorderStyle Style;
        TBorderIcons Icons;
        bool Icon;
        std::vector<WPARAM> Commands; // the buttons' after the icon, in order
    };
    const TCase cases[] = {
        {"single", bsSingle, {biSystemMenu, biMinimize}, true, {SC_MINIMIZE, SC_CLOSE}},
        {"sizeable",
         bsSizeable,
         {biSystemMenu, biMinimize, biMaximize},
         true,
         {SC_MINIMIZE, SC_MAXIMIZE, SC_CLOSE}},
        {"dialog", bsDialog, {biSystemMenu}, false, {SC_CLOSE}},
    };
    std::vector<WPARAM> commands;
    // Records the wParam of each WM_SYSCOMMAND that reaches the application's message hook and
    // marks it handled.
    Application->OnMessage = [&](MSG& msg, bool& handled) {
        if (msg.message == WM_SYSCOMMAND) {
            commands.push_back(msg.wParam);
            handled = true;
        }
    };
    QWidget* frameWidget = form->Handle()->Frame;
    // Clicks through the frame's window handle at a point given in frame coordinates.
    auto click = [&](QPoint inFrame) {
        QTest::mouseClick(frameWidget->windowHandle(), Qt::LeftButton, {}, inFrame);
    };
    using TPress = std::function<void(QAccessibleInterface*)>;
    // Both ways of pressing run over the same parts and must give the same commands.
    const std::pair<const char*, TPress> presses[] = {
        {"the reader's press",
         [](QAccessibleInterface* part) {
             part->actionInterface()->doAction(QAccessibleActionInterface::pressAction());
         }},
        {"a click", [&](QAccessibleInterface* part) {
             // Part rects are in screen coordinates, so the centre is mapped into the frame before
             // the click.
             click(frameWidget->mapFromGlobal(part->rect().center()));
         }}};
    for (const TCase& c : cases) {
        form->SetBorderStyle(c.Style);
        form->SetBorderIcons(c.Icons);
        form->Show();
        QAccessibleInterface* frame = Frame();
        const int buttons = static_cast<int>(c.Commands.size());
        // The icon if there is one, then one child per button, then the client area.
        ASSERT_EQ(frame->childCount(), (c.Icon ? 1 : 0) + buttons + 1) << c.Name;
        for (const auto& [how, press] : presses) {
            SCOPED_TRACE(std::string(c.Name) + ", " + how);
            commands.clear();
            // Starts after the icon and stops before the client area, so only the command buttons
            // are pressed.
            for (int i = c.Icon ? 1 : 0; i < frame->childCount() - 1; ++i)
                press(frame->child(i));
            // The commands reach OnMessage only once the queue is processed.
            Application->ProcessMessages();
            EXPECT_EQ(commands, c.Commands);
            if (!c.Icon)
                continue;
            // Pressing the icon must open the system menu as the active popup, which is closed
            // again before the next round.
            press(frame->child(0));
            QWidget* popup = QApplication::activePopupWidget();
            ASSERT_NE(popup, nullptr) << "the system menu is open";
            EXPECT_EQ(QAccessible::queryAccessibleInterface(popup)->text(QAccessible::Name),
                      "System menu");
            popup->close();
        }
    }
    // Clicks 10 pixels inside a dialog frame's border, where the other styles place the icon.
    const int border = TFrameStyle{bsDialog, {biSystemMenu}}.BorderWidth();
    click(QPoint(border + 10, border + 10));
    EXPECT_EQ(QApplication::activePopupWidget(), nullptr) << "a dialog frame's icon place";
}

// Controls are read in tab order, static texts among them, whatever order
// they were made in.
TEST_F(Accessible, ControlsAreReadInTabOrder) {
    auto add = [&](TWinControl* control, const char* caption, int tabOrder, int top) {
        control->SetParent(form);
        control->SetCaption(caption);
        control->SetTabOrder(tabOrder);
        control->SetBounds(10, top, 120, 20);
    };
    // Made in the order Last, First, Second; tab orders 2, 0 and 1 must put them in the reading
    // order First, Second, Last.
    add(new TButton(form), "Last", 2, 70);
    add(new TStaticText(form), "First", 0, 10);
    add(new TButton(form), "Second", 1, 40);
    // As the form reader ends, which settles the tab order.
    for (int i = 0; i < form->ControlCount(); ++i)
        form->Controls(i)->Loaded();
    form->Show();
    // The static text counts as a control here, so it is read among the buttons.
    EXPECT_EQ(Names(Client()), (std::vector<std::string>{"First", "Second", "Last"}));
}

TEST_F(Accessible, EachLineToldIsANotificationOfItsOwnAndTheLastEightAreKept) {
    form->Show();
    for (int i = 1; i <= 10; ++i)
        Announce(form->Handle(), "line " + std::to_string(i));
    std::vector<std::string> told;
    QAccessibleInterface* client = Client();
    for (int i = 0; i < client->childCount(); ++i) {
        QAccessibleInterface* line = client->child(i);
        EXPECT_EQ(line->role(), QAccessible::Notification);
        EXPECT_FALSE(line->state().invisible);
        EXPECT_TRUE(line->rect().isEmpty()) << "it shows nothing";
        told.push_back(line->text(QAccessible::Name).toStdString());
    }
    EXPECT_EQ(told, (std::vector<std::string>{"line 3", "line 4", "line 5", "line 6", "line 7",
                                              "line 8", "line 9", "line 10"}));
}

// The focused cell says the words it was given after its own; a line said
// with a move is that move's only: a reader that comes back to the cell
// when the window has the focus again hears the cell alone.
TEST_F(Accessible, WordsSaidWithAMoveAreNotSaidAgainWhenTheReaderComesBack) {
    // Sets up an accessible grid named Grid whose functions place column c as a 10 x 10 square at
    // x = 10c and name it "cell c".
    SetAccessibleGrid(form->Handle(),
                      {"Grid", 1, 2, [](int, int column) { return TCellRect{column * 10, 0, 10, 10}; },
                       [](int, int column) { return "cell " + std::to_string(column); }});
    form->Show();
    const auto description = [&](int column) {
        return Client()->child(column)->text(QAccessible::Description).toStdString();
    };
    // Sends WindowActivate to the frame, as when the window gets the focus back, then lets queued
    // events run.
    const auto comeBack = [&] {
        QEvent activate(QEvent::WindowActivate);
        QCoreApplication::sendEvent(form->Handle()->Frame, &activate);
        QCoreApplication::processEvents();
    };
    // Words given with FocusAccessibleCell must stay the cell's description after the window is
    // activated again.
    FocusAccessibleCell(form->Handle(), 0, 0, "what the column holds");
    EXPECT_EQ(description(0), "what the column holds");
    comeBack();
    EXPECT_EQ(description(0), "what the column holds") << "kept";

    // Words given with FocusAccessibleCellSaying belong to that move alone. They are the focused
    // cell's description now, cell 0 loses its own, and after reactivation cell 1's description
    // must be empty.
    FocusAccessibleCellSaying(form->Handle(), 0, 1, "a turn's line");
    EXPECT_EQ(Client()->child(1)->text(QAccessible::Name), "cell 1");
    EXPECT_EQ(description(1), "a turn's line");
    EXPECT_EQ(description(0), "") << "only the focused cell";
    comeBack();
    EXPECT_EQ(description(1), "");

    // Focusing the same cell again with FocusAccessibleCell must set its words anew.
    FocusAccessibleCell(form->Handle(), 0, 1, "what the column holds");
    EXPECT_EQ(description(1), "what the column holds") << "new words, said again";
}

} // namespace
