// TOvrinSystemMenu: the entries it puts into its form's system menu, the
// item it clicks for a system command, and the OnMessage chain it keeps.

#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QMenu>
#include <functional>
#include <ostream>
#include <string>
#include <vector>

#include "platform/base/exceptions.h"
#include "platform/components/application.h"
#include "platform/components/component_class.h"
#include "platform/components/form.h"
#include "platform/components/form_reader.h"
#include "platform/components/menu.h"
#include "platform/window/menu_handles_qt.h"
#include "platform/window/messages.h"
#include "platform/window/system_menu.h"
#include "platform/window/window_qt.h"
#include "tests/support/menu_entries.h"
#include "ui/sys_menu.h"

namespace {

// The seven standard entries of a window with a single border and a minimise button, an empty
// string standing for the separator.
const std::vector<std::string> STANDARD = {"&Restore",  "&Move", "&Size",         "Mi&nimize",
                                           "Ma&ximize", "",      "&Close\tAlt+F4"};

// Inserts each text at its index in turn, so a later index counts entries inserted before it, and
// an index past the end appends; {{0,"A"},{2,"C"}} gives A, &Restore, C, &Move and the rest.
std::vector<std::string> standardWith(std::vector<std::pair<std::size_t, std::string>> Inserted) {
    std::vector<std::string> texts = STANDARD;
    for (auto& [at, text] : Inserted)
        texts.insert(texts.begin() + static_cast<std::ptrdiff_t>(std::min(at, texts.size())), text);
    return texts;
}

class SysMenuTest : public ::testing::Test {
protected:
    // The popup and the component are made with the form as owner; the component starts with no
    // popup and, as later tests show, a Position of -1.
    void SetUp() override {
        form = new TForm(nullptr);
        form->SetBorderStyle(bsSingle);
        form->SetBorderIcons({biSystemMenu, biMinimize});
        popup = new TPopupMenu(form);
        component = new TOvrinSystemMenu(form);
    }
    void TearDown() override {
        if (form != nullptr)
            form->Free();
        // Cleared so that a hook the component or a test installed does not reach the next test.
        Application->OnMessage = nullptr;
    }

    // A top-level item of the popup menu that logs its clicks.
    TMenuItem* AddItem(const std::string& Caption, TMenuItem* Parent = nullptr) {
        // Each item is owned by the form; Caption is captured by value so that the handler can
        // still log it after AddItem returns.
        auto* item = new TMenuItem(form);
        item->SetCaption(Caption);
        item->OnClick = [this, Caption](TObject*) { clicks.push_back(Caption); };
        (Parent != nullptr ? Parent : popup->Items())->Add(item);
        return item;
    }

    HMENU SystemMenu() { return GetSystemMenu(form->Handle(), FALSE); }

    // What the window's message pump does with a message from the queue.
    bool Pump(UINT Message, WPARAM wParam) {
        // Only Application->OnMessage runs, as a message pump would call it; with no hook
        // installed the result is always false and nothing reaches the window.
        MSG msg{form->Handle(), Message, wParam, 0, 0, {}};
        bool handled = false;
        if (TMessageEvent hook = Application->OnMessage)
            hook(msg, handled);
        return handled;
    }

    TForm* form = nullptr;
    TPopupMenu* popup = nullptr;
    TOvrinSystemMenu* component = nullptr;
    std::vector<std::string> clicks;
};

TEST_F(SysMenuTest, EntriesGoWherePositionSays) {
    const struct {
        const char* Case;
        std::int32_t Position;
        std::vector<bool> Visible; // of items "A", "B", "C"...
        std::vector<std::string> Texts;
    } cases[] = {
        {"-1 appends in order",
         -1,
         {true, true, true},
         standardWith({{7, "A"}, {8, "B"}, {9, "C"}})},
        {"0, invisible item uses up position 1",
         0,
         {true, false, true},
         standardWith({{0, "A"}, {2, "C"}})},
        {"inside the standard entries", 3, {true, true}, standardWith({{3, "A"}, {4, "B"}})},
        {"past the end appends", 40, {true, true}, standardWith({{7, "A"}, {8, "B"}})},
        {"nothing visible", 0, {false, false}, STANDARD},
    };
    // TearDown and SetUp rebuild the form for each case, because every rebuild adds entries and
    // leaves the earlier ones in place.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Case);
        TearDown();
        SetUp();
        for (std::size_t i = 0; i < c.Visible.size(); ++i)
            AddItem(std::string(1, static_cast<char>('A' + i)))->SetVisible(c.Visible[i]);
        // A hidden item still takes up its position: in the second case A goes to 0, C to 2, and
        // nothing to 1.
        component->SetPosition(c.Position);
        component->SetPopupMenu(popup);
        EXPECT_EQ(MenuTexts(SystemMenu()), c.Texts);
    }
}

TEST_F(SysMenuTest, OnlyAChangedValueRebuildsAndEveryRebuildAdds) {
    AddItem("A");
    AddItem("B");
    // The values it has already: no rebuild, so no window is made.
    component->SetPosition(-1);
    component->SetPopupMenu(nullptr);
    // The window was never made, which shows that neither call rebuilt the system menu.
    EXPECT_FALSE(form->HandleAllocated());

    component->SetPopupMenu(popup);
    EXPECT_EQ(MenuTexts(SystemMenu()), standardWith({{7, "A"}, {8, "B"}}));
    // Setting the same popup and the same position again adds no second pair.
    component->SetPopupMenu(popup);
    component->SetPosition(-1);
    EXPECT_EQ(MenuTexts(SystemMenu()), standardWith({{7, "A"}, {8, "B"}}));

    // The first call rebuilds and puts A and B at 0 and 1 without removing the pair appended
    // before; the second call changes nothing, so the old pair ends at 9 and 10.
    component->SetPosition(0);
    component->SetPosition(0);
    EXPECT_EQ(MenuTexts(SystemMenu()), standardWith({{0, "A"}, {1, "B"}, {9, "A"}, {10, "B"}}));
    // Items go in at consecutive positions from 1: A lands between the earlier A and B, B right
    // after it, and everything behind moves down by two.
    component->SetPosition(1);
    EXPECT_EQ(MenuTexts(SystemMenu()),
              standardWith({{0, "A"}, {1, "A"}, {2, "B"}, {3, "B"}, {11, "A"}, {12, "B"}}));
}

TEST_F(SysMenuTest, WithoutAPopupMenuTheWindowIsMadeAndNothingInserted) {
    AddItem("A");
    // With no popup the window is still made, but nothing is inserted into its menu.
    component->SetPosition(0);
    EXPECT_TRUE(form->HandleAllocated());
    EXPECT_EQ(MenuTexts(SystemMenu()), STANDARD);

    component->SetPopupMenu(popup);
    component->SetPopupMenu(nullptr); // earlier entries stay
    // The single A comes from the SetPopupMenu(popup) call at Position 0.
    EXPECT_EQ(MenuTexts(SystemMenu()), standardWith({{0, "A"}}));
}

// A component open in a form designer.
class TDesignedSystemMenu : public TOvrinSystemMenu {
public:
    explicit TDesignedSystemMenu(TComponent* AOwner) : TOvrinSystemMenu(AOwner) {
        // Set in the constructor, so the design state holds before any setter runs.
        SetDesigning(true);
    }
};

TEST_F(SysMenuTest, InTheDesignStateNothingIsInserted) {
    AddItem("A");
    auto* designed = new TDesignedSystemMenu(form);
    designed->SetPosition(0);
    designed->SetPopupMenu(popup);
    EXPECT_EQ(designed->Position(), 0);
    EXPECT_EQ(designed->PopupMenu(), popup);
    // The setters store their values, but in the design state no window is made.
    EXPECT_FALSE(form->HandleAllocated());
}

// Both setters throw when the owner is not a form, before any form's window is made or changed.
TEST_F(SysMenuTest, AnOwnerThatIsNoFormIsAnInvalidCast) {
    TComponent owner(nullptr);
    auto* orphan = new TOvrinSystemMenu(&owner);
    try {
        orphan->SetPosition(0);
        FAIL() << "no error";
    } catch (const EInvalidCast& e) {
        EXPECT_STREQ(e.what(), "Invalid class typecast");
    }
    EXPECT_THROW(orphan->SetPopupMenu(popup), EInvalidCast);
    // Not even a form's window was touched.
    EXPECT_FALSE(form->HandleAllocated());
}

// Entry attributes, in the flag form of old systems and the item-info form.
struct AttributeCase {
    const char* Name;
    // The system version the menu code is made to report; a low byte of 4 or more selects the
    // item-info form.
    DWORD Version;
};

void PrintTo(const AttributeCase& c, std::ostream* out) {
    *out << c.Name;
}

class SysMenuAttributesTest : public SysMenuTest,
                              public ::testing::WithParamInterface<AttributeCase> {};

TEST_P(SysMenuAttributesTest, EntriesCarryTheItemsAttributes) {
    const bool itemInfo = (GetParam().Version & 0xFF) >= 4;
    // The override lasts for the rest of the test body.
    TVersionOverride version(GetParam().Version);

    TMenuItem* plain = AddItem("Plain");
    TMenuItem* line = AddItem("-");
    TMenuItem* save = AddItem("Save");
    save->SetShortCut(scCtrl | 'S');
    TMenuItem* recent = AddItem("Recent");
    recent->SetShortCut(scCtrl | 'R');
    AddItem("One", recent);
    TMenuItem* off = AddItem("Off");
    off->SetEnabled(false);
    TMenuItem* on = AddItem("On");
    on->SetChecked(true);
    TMenuItem* radio = AddItem("Radio");
    radio->SetRadioItem(true);
    radio->SetChecked(true);
    TMenuItem* bold = AddItem("Bold");
    bold->SetDefault(true);
    TMenuItem* next = AddItem("Next");
    next->SetBreak(mbBreak);
    TMenuItem* bar = AddItem("Bar");
    bar->SetBreak(mbBarBreak);
    // A hidden item has no entry of its own, so it has none in the expected list.
    AddItem("Hidden")->SetVisible(false);
    component->SetPopupMenu(popup);

    // Each entry is type, state, identifier, submenu and text; in the flag form an item with a
    // submenu gets identifier 0, and radio checks and the default state show only in the item-info
    // form.
    const std::vector<TEntryView> expected = {
        {0, 0, plain->Command(), nullptr, "Plain"},
        {MF_SEPARATOR, 0, line->Command(), nullptr, ""},
        {0, 0, save->Command(), nullptr, "Save\tCtrl+S"},
        {0, 0, itemInfo ? recent->Command() : 0u, recent->Handle(), "Recent"},
        {0, MF_GRAYED | MF_DISABLED, off->Command(), nullptr, "Off"},
        {0, MF_CHECKED, on->Command(), nullptr, "On"},
        {itemInfo ? MFT_RADIOCHECK : 0u, MF_CHECKED, radio->Command(), nullptr, "Radio"},
        {0, itemInfo ? MFS_DEFAULT : 0u, bold->Command(), nullptr, "Bold"},
        {MF_MENUBREAK, 0, next->Command(), nullptr, "Next"},
        {MF_MENUBARBREAK, 0, bar->Command(), nullptr, "Bar"},
    };
    std::vector<TEntryView> entries = MenuEntries(SystemMenu());
    // Checked before erasing, so that the seven standard entries, which come first because
    // Position -1 appends, can be removed safely.
    ASSERT_EQ(entries.size(), STANDARD.size() + expected.size());
    entries.erase(entries.begin(), entries.begin() + static_cast<std::ptrdiff_t>(STANDARD.size()));
    EXPECT_EQ(entries, expected);
    EXPECT_EQ(MenuTexts(recent->Handle()), std::vector<std::string>{"One"});
}

INSTANTIATE_TEST_SUITE_P(BothForms, SysMenuAttributesTest,
                         ::testing::Values(AttributeCase{"FlagForm", 0x0003},
                                           AttributeCase{"ItemInfoForm", 0x0004}),
                         [](const auto& info) { return std::string(info.param.Name); });

TEST_F(SysMenuTest, ASystemCommandClicksTheItemOfItsIdentifier) {
    TMenuItem* a = AddItem("A");
    TMenuItem* b = AddItem("B");
    TMenuItem* b1 = AddItem("B1", b);
    TMenuItem* b2 = AddItem("B2", b);
    TMenuItem* b21 = AddItem("B21", b2);
    TMenuItem* hidden = AddItem("Hidden");
    hidden->SetVisible(false);
    TMenuItem* off = AddItem("Off");
    off->SetEnabled(false);
    component->SetPopupMenu(popup);
    // Loaded is what installs the component's message hook; before it, a system command reaches no
    // item.
    component->Loaded();

    const struct {
        UINT Message;
        WPARAM wParam;
        std::vector<std::string> Clicks;
    } cases[] = {
        {WM_SYSCOMMAND, a->Command(), {"A"}},
        {WM_SYSCOMMAND, b->Command(), {"B"}},
        {WM_SYSCOMMAND, b1->Command(), {"B1"}},
        {WM_SYSCOMMAND, b21->Command(), {"B21"}},
        {WM_SYSCOMMAND, hidden->Command(), {"Hidden"}},      // visibility plays no part
        {WM_SYSCOMMAND, off->Command(), {}},                 // a disabled item's click does nothing
        {WM_SYSCOMMAND, 0xABCD0000 | b2->Command(), {"B2"}}, // only the low 16 bits count
        {WM_SYSCOMMAND, WPARAM{a->Command()} | 0x10000, {"A"}},
        {WM_SYSCOMMAND, SC_CLOSE, {}}, // no item has it
        {WM_SYSCOMMAND, 0xEFFF, {}},   // nor this
        {WM_CLOSE, a->Command(), {}},  // not a system command
        {WM_KEYDOWN, a->Command(), {}},
    };
    // The whole item tree is searched, so the nested B1 and B21 are found by their identifiers as
    // readily as top-level A.
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message()
                     << "message 0x" << std::hex << c.Message << " wParam 0x" << c.wParam);
        clicks.clear();
        EXPECT_FALSE(Pump(c.Message, c.wParam)) << "the component never handles a message";
        EXPECT_EQ(clicks, c.Clicks);
    }
}

TEST_F(SysMenuTest, WithoutAPopupMenuACommandClicksNothing) {
    component->Loaded();
    // Added after the call, to a popup that was never handed to the component.
    TMenuItem* a = AddItem("A"); // in a popup menu the component does not know
    EXPECT_FALSE(Pump(WM_SYSCOMMAND, a->Command()));
    EXPECT_TRUE(clicks.empty());
}

TEST_F(SysMenuTest, ThePreviousHandlerRunsFirstAndCanKeepTheMessage) {
    TMenuItem* a = AddItem("A");
    component->SetPopupMenu(popup);
    bool keep = false;
    // Installed before Loaded, so this is the handler the component keeps and calls ahead of its
    // own lookup.
    Application->OnMessage = [&](MSG& Msg, bool& Handled) {
        // Logs whether the message carries A's identifier: "previous 1" when it does.
        clicks.push_back("previous " + std::to_string(Msg.wParam == a->Command()));
        // When the previous handler marks the message handled, the component clicks nothing.
        Handled = keep;
    };
    component->Loaded();

    EXPECT_FALSE(Pump(WM_SYSCOMMAND, a->Command()));
    EXPECT_EQ(clicks, (std::vector<std::string>{"previous 1", "A"}));
    clicks.clear();
    keep = true;
    EXPECT_TRUE(Pump(WM_SYSCOMMAND, a->Command()));
    EXPECT_EQ(clicks, (std::vector<std::string>{"previous 1"}));
}

TEST_F(SysMenuTest, DestroyPutsBackTheHandlerKeptAtLoaded) {
    std::vector<std::string> calls;
    auto handler = [&](const char* Name) {
        return [&calls, Name](MSG&, bool&) { calls.emplace_back(Name); };
    };

    // Never loaded: it kept nothing, and leaves no handler at all.
    Application->OnMessage = handler("before");
    // Freed without Loaded, the component had kept nothing, and leaves OnMessage empty instead of
    // the handler "before".
    component->Free();
    component = nullptr;
    EXPECT_FALSE(Application->OnMessage);

    // Loaded with P in place; Q replaces it later; Destroy brings P back.
    Application->OnMessage = handler("P");
    auto* loaded = new TOvrinSystemMenu(form);
    loaded->Loaded();
    Application->OnMessage = handler("Q");
    loaded->Free();
    // Only P runs, showing that Destroy replaced Q with the handler kept at Loaded.
    Pump(WM_SYSCOMMAND, 0);
    EXPECT_EQ(calls, std::vector<std::string>{"P"});
}

// The main window's arrangement, read from a description: the component
// before its popup menu, whose reference is resolved after everything else.
class TMenuForm : public TForm {
public:
    using TForm::TForm;
    // ReadComponent fills these fields by the names in the Published table, and binds OnClick to
    // About1Click by name.
    TOvrinSystemMenu* OvrinSystemMenu1 = nullptr;
    TPopupMenu* PopupMenu1 = nullptr;
    TMenuItem* About1 = nullptr;
    TMenuItem* N1 = nullptr;
    int AboutClicks = 0;
    void About1Click(TObject*) { ++AboutClicks; }

    static const TPublished& Published() {
        // Built once; each name must match its name in MENU_FORM, or that field or method is not
        // bound.
        static const TPublished table = TPublished::Of<TMenuForm>("TMenuForm")
                                            .Field("OvrinSystemMenu1", &TMenuForm::OvrinSystemMenu1)
                                            .Field("PopupMenu1", &TMenuForm::PopupMenu1)
                                            .Field("About1", &TMenuForm::About1)
                                            .Field("N1", &TMenuForm::N1)
                                            .Method("About1Click", &TMenuForm::About1Click);
        return table;
    }
};

// Position 0 puts the About entry and the separator above the standard entries.
constexpr const char* MENU_FORM = R"(
    object MenuForm: TMenuForm
      BorderStyle = bsSingle
      BorderIcons = [biSystemMenu, biMinimize]
      ClientWidth = 300
      ClientHeight = 200
      object OvrinSystemMenu1: TOvrinSystemMenu
        PopupMenu = PopupMenu1
        Position = 0
      end
      object PopupMenu1: TPopupMenu
        object About1: TMenuItem
          Caption = "About Quadrel 4"
          OnClick = About1Click
        end
        object N1: TMenuItem
          Caption = "-"
        end
      end
    end)";

class SysMenuFormTest : public ::testing::Test {
protected:
    void SetUp() override {
        // A handler in place before the form is read: the component keeps it.
        Application->OnMessage = [this](MSG& Msg, bool&) {
            if (Msg.message == WM_SYSCOMMAND)
                commands.push_back(Msg.wParam);
        };
        form = new TMenuForm(nullptr);
        ReadComponent(*form, TMenuForm::Published(), MENU_FORM);
    }
    void TearDown() override {
        form->Free();
        Application->OnMessage = nullptr;
    }

    TMenuForm* form = nullptr;
    std::vector<WPARAM> commands;
};

TEST_F(SysMenuFormTest, TheEntriesStandAboveTheStandardOnes) {
    EXPECT_EQ(MenuTexts(GetSystemMenu(form->Handle(), FALSE)),
              standardWith({{0, "About Quadrel 4"}, {1, ""}}));
    EXPECT_EQ(MenuEntries(GetSystemMenu(form->Handle(), FALSE))[1].Type, MFT_SEPARATOR);
    EXPECT_EQ(form->OvrinSystemMenu1->PopupMenu(), form->PopupMenu1);
    EXPECT_EQ(form->OvrinSystemMenu1->Position(), 0);
}

TEST_F(SysMenuFormTest, APostedSystemCommandReachesTheItemsOnClick) {
    // The command is only queued here; the handler and the click both run inside ProcessMessages.
    PostMessageA(form->Handle(), WM_SYSCOMMAND, form->About1->Command(), 0);
    EXPECT_EQ(form->AboutClicks, 0) << "posted, not sent";
    Application->ProcessMessages();
    EXPECT_EQ(form->AboutClicks, 1);
    // The kept handler saw the command as well, so the component passed it on and then clicked
    // About1.
    EXPECT_EQ(commands, std::vector<WPARAM>{form->About1->Command()});

    // Destroyed with its form, the component gives the kept handler back.
    form->Free();
    // A new form with nothing read into it has no component, so whatever handles the posted
    // command is the handler the freed component put back.
    form = new TMenuForm(nullptr);
    commands.clear();
    // Posted with no window, so the message can reach only the OnMessage chain.
    PostMessageA(nullptr, WM_SYSCOMMAND, 7, 0);
    Application->ProcessMessages();
    EXPECT_EQ(commands, std::vector<WPARAM>{7});
}

TEST_F(SysMenuFormTest, ChoosingTheEntryInThePopupRunsTheHandler) {
    ShowSystemMenu(form->Handle(), 20, 20);
    auto* popup = qobject_cast<QMenu*>(QApplication::activePopupWidget());
    ASSERT_NE(popup, nullptr);
    const QList<QAction*> actions = popup->actions();
    ASSERT_GE(actions.size(), 3);
    EXPECT_EQ(actions[0]->text(), "About Quadrel 4");
    EXPECT_TRUE(actions[0]->isEnabled());
    EXPECT_TRUE(actions[1]->isSeparator());
    // The About entry and its separator come before the first standard entry.
    EXPECT_EQ(actions[2]->text(), "&Restore");
    actions[0]->trigger();
    popup->close();
    Application->ProcessMessages();
    EXPECT_EQ(form->AboutClicks, 1);
}

} // namespace
