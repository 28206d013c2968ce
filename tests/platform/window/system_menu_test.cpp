// The window menu services: menus and insertion, a window's own system menu
// with its standard entries, and that menu's popup, whose chosen entry
// arrives through the queue as WM_SYSCOMMAND.

#include <gtest/gtest.h>

#include <QAccessible>
#include <QAction>
#include <QActionGroup>
#include <QApplication>
#include <QMenu>
#include <QTest>
#include <QWindow>
#include <vector>

#include "platform/components/application.h"
#include "platform/components/control_qt.h"
#include "platform/components/form.h"
#include "platform/components/menu.h"
#include "platform/components/stdctrls.h"
#include "platform/window/menu_handles_qt.h"
#include "platform/window/messages.h"
#include "platform/window/system_menu.h"
#include "platform/window/window_qt.h"
#include "tests/support/menu_entries.h"

namespace {

// An entry as the popup shows it: its name, then after a TAB its shortcut.
QString Shown(const QAction& action) {
    // Joins the entry's text and its shortcut with a TAB, the form in which the text was handed to
    // InsertMenuA. For example, "&Close" with the shortcut Alt+F4 gives "&Close\tAlt+F4". That
    // lets a popup's action be compared with the text the menu was given.
    const QKeySequence keys = action.shortcut();
    return keys.isEmpty() ? action.text() : action.text() + u'\t' + keys.toString();
}

// A position past any entry; with MF_BYPOSITION the tests expect an insert there to append.
constexpr UINT END = 0xFFFFFFFF;

// Traced: c at END gives [c]; a at 0 gives [a, c]; a separator at 1 gives [a, sep, c]; d at 42,
// past the end, gives [a, sep, c, d]; sub at 1 gives [a, sub, sep, c, d].
TEST(InsertMenu, InsertsByPositionAndAppendsAtOrPastTheEnd) {
    HMENU menu = CreatePopupMenu();
    EXPECT_TRUE(InsertMenuA(menu, END, MF_BYPOSITION, 10, "c"));
    EXPECT_TRUE(InsertMenuA(menu, 0, MF_BYPOSITION, 11, "a"));
    EXPECT_TRUE(InsertMenuA(menu, 1, MF_BYPOSITION | MF_SEPARATOR, 12, "ignored"));
    EXPECT_TRUE(InsertMenuA(menu, 42, MF_BYPOSITION | MF_GRAYED | MF_CHECKED, 13, "d"));
    HMENU sub = CreatePopupMenu();
    EXPECT_TRUE(InsertMenuA(menu, 1, MF_BYPOSITION | MF_POPUP | MF_MENUBREAK,
                            reinterpret_cast<UINT_PTR>(sub), "sub"));
    // Type flags such as MF_MENUBREAK and MF_SEPARATOR sit in the first column and state flags in
    // the second. The separator loses its "ignored" text, and the popup row keeps its sub-menu
    // handle with 0 as its identifier.
    const std::vector<TEntryView> expected = {
        {0, 0, 11, nullptr, "a"},
        {MF_MENUBREAK, 0, 0, sub, "sub"},
        {MF_SEPARATOR, 0, 12, nullptr, ""},
        {0, 0, 10, nullptr, "c"},
        {0, MF_GRAYED | MF_CHECKED, 13, nullptr, "d"},
    };
    EXPECT_EQ(MenuEntries(menu), expected);
    // Positions by command identifier are not supported: nothing changes.
    EXPECT_FALSE(InsertMenuA(menu, 11, MF_BYCOMMAND, 14, "e"));
    // The refused insert left the count at the five entries traced above.
    EXPECT_EQ(GetMenuItemCount(menu), 5);
    // The sub-menu is destroyed on its own; destroying the outer menu is not relied on to do it.
    DestroyMenu(sub);
    DestroyMenu(menu);
}

// Only the fields whose MIIM_ bit is set are read; the others keep stale values from the previous
// insert and must be ignored.
TEST(InsertMenu, InsertMenuItemTakesTheFieldsTheMaskNames) {
    HMENU menu = CreatePopupMenu();
    HMENU sub = CreatePopupMenu();
    char text[] = "&Open\tCtrl+O";
    MENUITEMINFO info;
    info.cbSize = sizeof info;
    info.fMask = MIIM_STATE | MIIM_ID | MIIM_SUBMENU | MIIM_TYPE;
    info.fType = MFT_RADIOCHECK;
    info.fState = MFS_CHECKED | MFS_DEFAULT;
    info.wID = 0x1234;
    info.hSubMenu = sub;
    info.dwTypeData = text;
    EXPECT_TRUE(InsertMenuItemA(menu, END, TRUE, &info));
    // The type, state, sub-menu and text from the first insert are still in the record, yet the
    // entry comes out with only its identifier set.
    info.fMask = MIIM_ID; // the rest is left empty
    info.wID = 7;
    EXPECT_TRUE(InsertMenuItemA(menu, 0, TRUE, &info));
    // The text pointer still holds "&Open\tCtrl+O", but a separator drops it. The identifier 7 is
    // kept because MIIM_ID is set.
    info.fMask = MIIM_TYPE | MIIM_ID;
    info.fType = MFT_SEPARATOR; // a separator has no text
    EXPECT_TRUE(InsertMenuItemA(menu, 1, TRUE, &info));
    // Order traced: the id 7 entry went to 0 ahead of Open, then the separator went to 1 between
    // them.
    const std::vector<TEntryView> expected = {
        {0, 0, 7, nullptr, ""},
        {MFT_SEPARATOR, 0, 7, nullptr, ""},
        {MFT_RADIOCHECK, MFS_CHECKED | MFS_DEFAULT, 0x1234, sub, "&Open\tCtrl+O"},
    };
    EXPECT_EQ(MenuEntries(menu), expected);

    // Refused: a record of another size, by command, a menu that has gone.
    info.cbSize = 48 - 4;
    // Any cbSize other than sizeof info is refused, before anything is inserted.
    EXPECT_FALSE(InsertMenuItemA(menu, 0, TRUE, &info));
    info.cbSize = sizeof info;
    // FALSE asks for a position by command identifier, which this insert, like InsertMenuA,
    // refuses.
    EXPECT_FALSE(InsertMenuItemA(menu, 0, FALSE, &info));
    EXPECT_FALSE(InsertMenuItemA(menu, 0, TRUE, nullptr));
    DestroyMenu(sub);
    // A destroyed handle is refused, and its item count reads -1.
    EXPECT_FALSE(InsertMenuItemA(sub, 0, TRUE, &info));
    EXPECT_EQ(GetMenuItemCount(sub), -1);
    // None of the four refused calls changed the menu.
    EXPECT_EQ(GetMenuItemCount(menu), 3);
    DestroyMenu(menu);
}

// cch counts characters. A four-byte buffer takes three characters and the terminator, so "About"
// comes back as "Abo" with cch 3. With no buffer, cch reports the full length, 5.
TEST(InsertMenu, GetMenuItemInfoCutsTheTextToTheBuffer) {
    HMENU menu = CreatePopupMenu();
    InsertMenuA(menu, END, MF_BYPOSITION, 1, "About");
    char buffer[4] = "xyz";
    MENUITEMINFO info;
    info.cbSize = sizeof info;
    info.fMask = MIIM_STRING;
    info.dwTypeData = buffer;
    info.cch = sizeof buffer;
    ASSERT_TRUE(GetMenuItemInfoA(menu, 0, TRUE, &info));
    EXPECT_STREQ(buffer, "Abo");
    EXPECT_EQ(info.cch, 3u);
    info.dwTypeData = nullptr;
    ASSERT_TRUE(GetMenuItemInfoA(menu, 0, TRUE, &info));
    EXPECT_EQ(info.cch, 5u);
    // Position 1 is past the only entry.
    EXPECT_FALSE(GetMenuItemInfoA(menu, 1, TRUE, &info));
    DestroyMenu(menu);
}

// Only the low byte is checked without an override, since the rest of the value is not fixed.
// Overrides nest: each restores on destruction the value that was in force when it was made.
TEST(GetVersionTest, IsModernUnlessOverridden) {
    EXPECT_GE(GetVersion() & 0xFF, 4u);
    {
        TVersionOverride old(0x0003);
        EXPECT_EQ(GetVersion() & 0xFF, 3u);
        {
            TVersionOverride older(0x0002);
            // Under an override the whole value equals the override, with no other bits set.
            EXPECT_EQ(GetVersion(), 2u);
        }
        EXPECT_EQ(GetVersion(), 3u);
    }
    EXPECT_GE(GetVersion() & 0xFF, 4u);
}

// A form of the given frame, freed at the end of the test.
class SystemMenuTest : public ::testing::Test {
protected:
    // The form has no owner, so nothing but TearDown or the test itself frees it. It is kept in
    // form for that reason.
    TForm* MakeForm(TFormBorderStyle Style, TBorderIcons Icons) {
        form = new TForm(nullptr);
        form->SetBorderStyle(Style);
        form->SetBorderIcons(Icons);
        form->SetClientWidth(300);
        form->SetClientHeight(200);
        return form;
    }
    void TearDown() override {
        // Tests that free the form themselves set form to nullptr, so it is not freed twice.
        if (form != nullptr)
            form->Free();
        // The recording lambda captures this, so it must not outlive the fixture.
        Application->OnMessage = nullptr;
    }

    // Opens the system menu as the frame does, and returns the popup.
    QMenu* OpenPopup() {
        // The popup is found as the application's active popup. On failure the expectation is
        // recorded and nullptr is returned, so callers ASSERT before using it.
        ShowSystemMenu(form->Handle(), 10, 10);
        auto* popup = qobject_cast<QMenu*>(QApplication::activePopupWidget());
        EXPECT_NE(popup, nullptr) << "no popup menu opened";
        return popup;
    }

    // The WM_SYSCOMMAND messages that reach OnMessage: wParam of each.
    void RecordSystemCommands() {
        Application->OnMessage = [this](MSG& Msg, bool& Handled) {
            // Only this form's system commands are kept; other messages pass on unhandled.
            if (Msg.message == WM_SYSCOMMAND && Msg.hwnd == form->Handle()) {
                commands.push_back(Msg.wParam);
                Handled = true; // keep the window from carrying it out
            }
        };
    }

    TForm* form = nullptr;
    std::vector<WPARAM> commands;
};

// Short name, so the entry tables stay one row per line.
constexpr UINT GREY = MFS_GRAYED;

// Restore is greyed in every sizeable or fixed frame because the new form is not maximised. Size
// and Maximize follow the frame and its icons. Dialogs and tool windows get no Restore, Minimize
// or Maximize row at all, and Close is always the default entry.
TEST_F(SystemMenuTest, StandardEntriesFollowTheFrame) {
    const struct {
        const char* Frame;
        TFormBorderStyle Style;
        TBorderIcons Icons;
        std::vector<TEntryView> Entries;
    } cases[] = {
        {"fixed with minimise only",
         bsSingle,
         {biSystemMenu, biMinimize},
         {{0, GREY, SC_RESTORE, nullptr, "&Restore"},
          {0, 0, SC_MOVE, nullptr, "&Move"},
          {0, GREY, SC_SIZE, nullptr, "&Size"},
          {0, 0, SC_MINIMIZE, nullptr, "Mi&nimize"},
          {0, GREY, SC_MAXIMIZE, nullptr, "Ma&ximize"},
          {MFT_SEPARATOR, 0, 0, nullptr, ""},
          {0, MFS_DEFAULT, SC_CLOSE, nullptr, "&Close\tAlt+F4"}}},
        {"sizeable with both",
         bsSizeable,
         {biSystemMenu, biMinimize, biMaximize},
         {{0, GREY, SC_RESTORE, nullptr, "&Restore"},
          {0, 0, SC_MOVE, nullptr, "&Move"},
          {0, 0, SC_SIZE, nullptr, "&Size"},
          {0, 0, SC_MINIMIZE, nullptr, "Mi&nimize"},
          {0, 0, SC_MAXIMIZE, nullptr, "Ma&ximize"},
          {MFT_SEPARATOR, 0, 0, nullptr, ""},
          {0, MFS_DEFAULT, SC_CLOSE, nullptr, "&Close\tAlt+F4"}}},
        {"dialog",
         bsDialog,
         {biSystemMenu},
         {{0, 0, SC_MOVE, nullptr, "&Move"},
          {MFT_SEPARATOR, 0, 0, nullptr, ""},
          {0, MFS_DEFAULT, SC_CLOSE, nullptr, "&Close\tAlt+F4"}}},
        {"sizeable tool window",
         bsSizeToolWin,
         {biSystemMenu},
         {{0, 0, SC_MOVE, nullptr, "&Move"},
          {0, 0, SC_SIZE, nullptr, "&Size"},
          {MFT_SEPARATOR, 0, 0, nullptr, ""},
          {0, MFS_DEFAULT, SC_CLOSE, nullptr, "&Close\tAlt+F4"}}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Frame);
        MakeForm(c.Style, c.Icons);
        EXPECT_EQ(MenuEntries(GetSystemMenu(form->Handle(), FALSE)), c.Entries);
        // Each case frees its own form and clears the pointer, so the next MakeForm starts fresh
        // and TearDown frees nothing twice.
        form->Free();
        form = nullptr;
    }
}

TEST_F(SystemMenuTest, IsTheWindowsOwnMenuUntilReverted) {
    MakeForm(bsSingle, {biSystemMenu, biMinimize});
    HMENU menu = GetSystemMenu(form->Handle(), FALSE);
    ASSERT_NE(menu, nullptr);
    InsertMenuA(menu, 0, MF_BYPOSITION, 1, "Extra");
    // Asking again with FALSE returns the same handle, so changes made through it persist.
    EXPECT_EQ(GetSystemMenu(form->Handle(), FALSE), menu);
    EXPECT_EQ(MenuTexts(menu).front(), "Extra");

    // Reverting with TRUE returns nullptr; the next request then builds a fresh menu with the
    // seven standard entries and without "Extra".
    EXPECT_EQ(GetSystemMenu(form->Handle(), TRUE), nullptr);
    HMENU fresh = GetSystemMenu(form->Handle(), FALSE);
    EXPECT_EQ(MenuTexts(fresh).front(), "&Restore");
    EXPECT_EQ(GetMenuItemCount(fresh), 7);

    // The handle is saved before Free, to show that a gone window has no system menu.
    HWND gone = form->Handle();
    form->Free();
    form = nullptr;
    EXPECT_EQ(GetSystemMenu(gone, FALSE), nullptr);
}

TEST_F(SystemMenuTest, PopupShowsTheEntriesAsTheyAre) {
    MakeForm(bsSingle, {biSystemMenu, biMinimize});
    HMENU menu = GetSystemMenu(form->Handle(), FALSE);
    // Lives on the stack and owns "One"; its Handle() is the sub-menu passed to InsertMenuA.
    TMenuItem recent(nullptr); // its sub-menu, by the library's rules
    auto* one = new TMenuItem(&recent);
    one->SetCaption("One");
    recent.Add(one);
    InsertMenuA(menu, 0, MF_BYPOSITION | MF_CHECKED, 100, "Checked\tCtrl+K");
    MENUITEMINFO radio;
    radio.cbSize = sizeof radio;
    radio.fMask = MIIM_TYPE | MIIM_STATE | MIIM_ID;
    radio.fType = MFT_RADIOCHECK;
    radio.fState = MFS_CHECKED;
    radio.wID = 101;
    char radioText[] = "Radio";
    radio.dwTypeData = radioText;
    InsertMenuItemA(menu, 1, TRUE, &radio);
    InsertMenuA(menu, 2, MF_BYPOSITION | MF_GRAYED | MF_DISABLED, 102, "Greyed");
    InsertMenuA(menu, 3, MF_BYPOSITION | MF_POPUP, reinterpret_cast<UINT_PTR>(recent.Handle()),
                "Recent");
    // A popup has no columns, so a bar break shows as a separator line ahead of the entry (actions
    // 4 and 5).
    InsertMenuA(menu, 4, MF_BYPOSITION | MF_MENUBARBREAK, 103, "Column");

    QMenu* popup = OpenPopup();
    ASSERT_NE(popup, nullptr);
    const QList<QAction*> actions = popup->actions();
    // Five added, a line for the bar break, then seven standard entries.
    ASSERT_EQ(actions.size(), 5 + 1 + 7);
    EXPECT_EQ(Shown(*actions[0]), "Checked\tCtrl+K");
    EXPECT_TRUE(actions[0]->isChecked());
    // A plain check mark gets no action group; a radio check gets an exclusive one, so it draws as
    // a radio mark.
    EXPECT_EQ(actions[0]->actionGroup(), nullptr);
    EXPECT_EQ(actions[1]->text(), "Radio");
    EXPECT_TRUE(actions[1]->isChecked());
    ASSERT_NE(actions[1]->actionGroup(), nullptr);
    EXPECT_TRUE(actions[1]->actionGroup()->isExclusive()) << "drawn with a radio mark";
    EXPECT_EQ(actions[2]->text(), "Greyed");
    EXPECT_FALSE(actions[2]->isEnabled());
    EXPECT_FALSE(actions[2]->isCheckable());
    EXPECT_EQ(actions[3]->text(), "Recent");
    ASSERT_NE(actions[3]->menu(), nullptr);
    ASSERT_EQ(actions[3]->menu()->actions().size(), 1);
    EXPECT_EQ(actions[3]->menu()->actions()[0]->text(), "One");
    EXPECT_TRUE(actions[4]->isSeparator());
    EXPECT_EQ(actions[5]->text(), "Column");

    const struct {
        const char* Text;
        bool Enabled;
    } standard[] = {{"&Restore", false},     {"&Move", true},      {"&Size", false},
                    {"Mi&nimize", true},     {"Ma&ximize", false}, {nullptr, true},
                    {"&Close\tAlt+F4", true}};
    for (int i = 0; i < 7; ++i) {
        // Row i of standard maps to action 6 + i; the row with a null Text is the separator.
        QAction* action = actions[6 + i];
        if (standard[i].Text == nullptr) {
            EXPECT_TRUE(action->isSeparator());
            continue;
        }
        EXPECT_EQ(Shown(*action), standard[i].Text);
        EXPECT_EQ(action->isEnabled(), standard[i].Enabled) << standard[i].Text;
        // Only Close, the MFS_DEFAULT entry at i == 6, is bold.
        EXPECT_EQ(action->font().bold(), i == 6) << standard[i].Text;
    }
    EXPECT_EQ(popup->defaultAction(), actions[12]);

    // A screen reader reads an entry's name without the shortcut, which is
    // the entry's key binding; text after a TAB that is no shortcut stays.
    QAccessibleInterface* readable = QAccessible::queryAccessibleInterface(popup);
    ASSERT_NE(readable, nullptr);
    // Accessible child indices match action indices here, separators included, so child 12 is
    // Close.
    QAccessibleInterface* close = readable->child(12);
    ASSERT_NE(close, nullptr);
    // The name loses both the & marker and the TAB part.
    EXPECT_EQ(close->text(QAccessible::Name), "Close");
    EXPECT_EQ(close->text(QAccessible::Accelerator), "Alt+F4");
    popup->close();

    // Inserted after the popup closed: the next opening is built from the menu as it is then.
    InsertMenuA(menu, 0, MF_BYPOSITION, 104, "Plain\tnot a key");
    QMenu* again = OpenPopup();
    ASSERT_NE(again, nullptr);
    EXPECT_EQ(again->actions()[0]->text(), "Plain\tnot a key");
    EXPECT_TRUE(again->actions()[0]->shortcut().isEmpty());
    again->close();
}

TEST_F(SystemMenuTest, AChosenEntryArrivesAsWmSysCommandThroughTheQueue) {
    MakeForm(bsSingle, {biSystemMenu, biMinimize});
    RecordSystemCommands();
    TMenuItem recent(nullptr);
    auto* one = new TMenuItem(&recent);
    one->SetCaption("One");
    recent.Add(one);
    HMENU menu = GetSystemMenu(form->Handle(), FALSE);
    InsertMenuA(menu, 0, MF_BYPOSITION, 0x0123, "Mine");
    InsertMenuA(menu, 1, MF_BYPOSITION | MF_POPUP, reinterpret_cast<UINT_PTR>(recent.Handle()),
                "Recent");

    QMenu* popup = OpenPopup();
    ASSERT_NE(popup, nullptr);
    popup->actions()[0]->trigger();
    // Triggering only posts the command; nothing reaches OnMessage until the queue runs.
    EXPECT_TRUE(commands.empty()) << "posted, not sent";
    // A sub-menu entry reports its item's own command, not the sub-menu's identifier.
    popup->actions()[1]->menu()->actions()[0]->trigger();
    popup->actions().back()->trigger(); // Close
    Application->ProcessMessages();
    // All three arrive in the order they were triggered.
    EXPECT_EQ(commands, (std::vector<WPARAM>{0x0123, one->Command(), SC_CLOSE}));
    popup->close();
}

// The keys that open the system menu: Alt+Space, and the desktop's
// context-menu keys, since most window managers keep Alt+Space for
// themselves. The keys go in as the window system's, to the focused widget.
// The menu is then driven by the arrows, Enter and Escape.
struct TMenuKey {
    const char* Name;
    Qt::Key Key;
    Qt::KeyboardModifiers Modifiers;
};
// Each key opens the system menu from a widget with no context menu of its own; the last test
// shows which keys a text box keeps.
constexpr TMenuKey MENU_KEYS[] = {{"Alt+Space", Qt::Key_Space, Qt::AltModifier},
                                  {"Shift+F10", Qt::Key_F10, Qt::ShiftModifier},
                                  {"Menu", Qt::Key_Menu, Qt::NoModifier}};

TEST_F(SystemMenuTest, KeysOpenTheSystemMenuWhichTheKeyboardDrives) {
    MakeForm(bsSingle, {biSystemMenu, biMinimize});
    form->Show();
    RecordSystemCommands();
    QWindow* window = form->Handle()->Frame->windowHandle();
    for (const TMenuKey& key : MENU_KEYS) {
        SCOPED_TRACE(key.Name);
        // Cleared per key, so each key's expectations see only its own commands.
        commands.clear();
        // Sent to the frame's QWindow, so the key enters as the window system's would.
        QTest::keyClick(window, key.Key, key.Modifiers);
        auto* popup = qobject_cast<QMenu*>(QApplication::activePopupWidget());
        ASSERT_NE(popup, nullptr) << "no menu opened";
        EXPECT_EQ(Shown(*popup->actions().back()), "&Close\tAlt+F4");
        // Restore is greyed: the first entry the arrow reaches is Move.
        QTest::keyClick(popup, Qt::Key_Down);
        QTest::keyClick(popup, Qt::Key_Return);
        EXPECT_EQ(QApplication::activePopupWidget(), nullptr);
        Application->ProcessMessages();
        // Handled = true in the recorder keeps the window from actually starting a move.
        EXPECT_EQ(commands, std::vector<WPARAM>{SC_MOVE});

        QTest::keyClick(window, key.Key, key.Modifiers);
        popup = qobject_cast<QMenu*>(QApplication::activePopupWidget());
        ASSERT_NE(popup, nullptr) << "no menu opened the second time";
        // Escape closes the menu without choosing; the check below confirms no second SC_MOVE
        // arrived.
        QTest::keyClick(popup, Qt::Key_Escape);
        EXPECT_EQ(QApplication::activePopupWidget(), nullptr);
        Application->ProcessMessages();
        EXPECT_EQ(commands, std::vector<WPARAM>{SC_MOVE}) << "Escape chooses nothing";
    }
}

// A focused text box keeps the context-menu keys for its own menu; from a
// control without one (a button) they go on to the system menu. Alt+Space
// is the window's wherever the focus is.
TEST_F(SystemMenuTest, AFocusedControlWithAContextMenuKeepsTheContextMenuKeys) {
    MakeForm(bsSingle, {biSystemMenu});
    auto* box = new TMemo(form);
    box->SetParent(form);
    box->SetBounds(8, 8, 200, 80);
    auto* button = new TButton(form);
    button->SetParent(form);
    button->SetBounds(8, 100, 75, 25);
    form->Show();
    QWindow* window = form->Handle()->Frame->windowHandle();
    for (TControl* control : {static_cast<TControl*>(box), static_cast<TControl*>(button)}) {
        ControlWidget(*control)->setFocus();
        for (const TMenuKey& key : MENU_KEYS) {
            // The box keeps Shift+F10 and Menu for its own menu, but Alt+Space still goes to the
            // window.
            const bool boxMenu = control == box && key.Key != Qt::Key_Space;
            SCOPED_TRACE(std::string(key.Name) +
                         (control == box ? " in the box" : " on the button"));
            QTest::keyClick(window, key.Key, key.Modifiers);
            auto* popup = qobject_cast<QMenu*>(QApplication::activePopupWidget());
            ASSERT_NE(popup, nullptr) << "no menu opened";
            // Only the system menu ends with the Close entry, which tells the two menus apart.
            const bool systemMenu = Shown(*popup->actions().back()) == "&Close\tAlt+F4";
            EXPECT_EQ(systemMenu, !boxMenu);
            popup->close();
            // No second popup is left open behind the one just closed.
            EXPECT_EQ(QApplication::activePopupWidget(), nullptr) << "one menu only";
        }
    }
}

TEST_F(SystemMenuTest, StandardEntriesFollowTheWindowsState) {
    MakeForm(bsSizeable, {biSystemMenu, biMinimize, biMaximize});
    form->Show();
    // No recorder is installed here, so the posted command reaches the window, which maximises.
    PostMessageA(form->Handle(), WM_SYSCOMMAND, SC_MAXIMIZE, 0);
    Application->ProcessMessages();
    ASSERT_TRUE(form->Handle()->Frame->isMaximized());

    QMenu* popup = OpenPopup();
    ASSERT_NE(popup, nullptr);
    std::vector<bool> enabled;
    // Separators are skipped, leaving one flag per standard entry.
    for (QAction* action : popup->actions())
        if (!action->isSeparator())
            enabled.push_back(action->isEnabled());
    // Restore, Move, Size, Minimize, Maximize, Close.
    EXPECT_EQ(enabled, (std::vector<bool>{true, false, false, true, false, true}));
    // Maximised, Restore and Minimize are enabled while Move, Size and Maximize are greyed.
    popup->close();
}

} // namespace
