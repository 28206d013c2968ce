// The main window's system menu as the program makes it: "About Quadrel 4"
// and a separator above the standard entries, and the entry showing the
// About dialog.

#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QMenu>
#include <string>
#include <vector>

#include "platform/components/application.h"
#include "platform/window/system_menu.h"
#include "platform/window/window_qt.h"
#include "tests/support/main_window_fixture.h"
#include "tests/support/menu_entries.h"
#include "ui/unit2.h"
#include "ui/upuzz.h"

namespace {

// Each test gets a fresh main window from the fixture member and a fresh About dialog; TearDown
// frees the dialog and clears Form2 so the next CreateForm makes a new one.
class MainWindowSystemMenu : public ::testing::Test {
protected:
    void SetUp() override { Application->CreateForm(Form2); }
    void TearDown() override {
        Form2->Free();
        Form2 = nullptr;
    }

    TMainWindowFixture window;
};

TEST_F(MainWindowSystemMenu, BeginsWithTheAboutEntryAndASeparator) {
    const std::vector<TEntryView> entries = MenuEntries(GetSystemMenu(Form1->Handle(), FALSE));
    const std::vector<std::string> texts = {"About Quadrel 4", "",      "&Restore",
                                            "&Move",           "&Size", "Mi&nimize",
                                            "Ma&ximize",       "",      "&Close\tAlt+F4"};
    // An ASSERT, so that the indexed reads of entries below stay within the nine entries.
    ASSERT_EQ(MenuTexts(GetSystemMenu(Form1->Handle(), FALSE)), texts);
    EXPECT_EQ(entries[0].ID, Form1->About1->Command());
    EXPECT_EQ(entries[0].State, 0u);
    EXPECT_EQ(entries[1].Type, MFT_SEPARATOR);
    // A fixed window with a minimise button only.
    EXPECT_EQ(entries[2].State, MFS_GRAYED);
    // Index 4 is Size and 6 is Maximize; index 3, Move, is not checked.
    EXPECT_EQ(entries[4].State, MFS_GRAYED);
    EXPECT_EQ(entries[5].State, 0u);
    EXPECT_EQ(entries[6].State, MFS_GRAYED);
}

TEST_F(MainWindowSystemMenu, TheAboutEntryShowsTheDialogAndTheGameGoesOn) {
    ASSERT_FALSE(Form2->Visible());
    // The popup opens at 40,40 and is then reached as the application's active popup widget.
    ShowSystemMenu(Form1->Handle(), 40, 40);
    auto* popup = qobject_cast<QMenu*>(QApplication::activePopupWidget());
    ASSERT_NE(popup, nullptr);
    ASSERT_EQ(popup->actions()[0]->text(), "About Quadrel 4");
    // Triggering only posts the command; the popup is closed and the queue run before the dialog's
    // visibility can be seen.
    popup->actions()[0]->trigger();
    popup->close();
    Application->ProcessMessages();
    EXPECT_TRUE(Form2->Visible());
    EXPECT_TRUE(Form1->Visible());
    // The About dialog is shown while the main window stays visible and the application keeps
    // running.
    EXPECT_FALSE(Application->Terminated());
}

} // namespace
