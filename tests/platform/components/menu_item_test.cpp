// Menu items: command identifiers, Click, shortcut texts, the sub-menu
// handle, the item tree, and items read from a form description.

#include <gtest/gtest.h>

#include <memory>
#include <set>
#include <vector>

#include "platform/base/virtual_keys.h"
#include "platform/components/component_class.h"
#include "platform/components/form.h"
#include "platform/components/form_reader.h"
#include "platform/components/menu.h"
#include "tests/support/menu_entries.h"

namespace {

// Modifier names come in the order Shift, Ctrl, Alt and are joined to the key name with "+". VK_F1
// + 3 names F4, and scNone, a modifier alone, or an unnamed key gives an empty text.
TEST(ShortCutToText, GivesTheClassicTexts) {
    const struct {
        TShortCut ShortCut;
        const char* Text;
    } cases[] = {
        {scCtrl | 'S', "Ctrl+S"},
        {scAlt | (VK_F1 + 3), "Alt+F4"},
        {scShift | VK_DELETE, "Shift+Del"},
        {VK_F1, "F1"},
        {VK_F24, "F24"},
        {'7', "7"},
        {scShift | scCtrl | scAlt | VK_RETURN, "Shift+Ctrl+Alt+Enter"},
        {scCtrl | VK_INSERT, "Ctrl+Ins"},
        {VK_BACK, "BkSp"},
        {VK_ESCAPE, "Esc"},
        {scAlt | VK_SPACE, "Alt+Space"},
        {VK_PRIOR, "PgUp"},
        {VK_NEXT, "PgDn"},
        {scCtrl | VK_HOME, "Ctrl+Home"},
        {VK_END, "End"},
        {VK_LEFT, "Left"},
        {VK_UP, "Up"},
        {VK_RIGHT, "Right"},
        {VK_DOWN, "Down"},
        {VK_TAB, "Tab"},
        {scNone, ""},
        {scCtrl, ""},        // a modifier alone names no key
        {scCtrl | 0x07, ""}, // a key without a name
        {scCtrl | 'a', ""},  // letters are the capitals' codes
    };
    // On failure the shortcut is printed in hex, so the failing case can be found.
    for (const auto& c : cases)
        EXPECT_EQ(ShortCutToText(c.ShortCut), c.Text) << "shortcut 0x" << std::hex << c.ShortCut;
}

// Each item takes its command identifier at construction; all 300 must be non-zero, distinct and
// below 0xF000.
TEST(MenuItemCommand, IsNonZeroUniqueBelowTheSystemCommandsAndReused) {
    std::vector<std::unique_ptr<TMenuItem>> items;
    std::set<WORD> seen;
    for (int i = 0; i < 300; ++i) {
        items.push_back(std::make_unique<TMenuItem>(nullptr));
        const WORD command = items.back()->Command();
        EXPECT_NE(command, 0);
        EXPECT_LT(command, 0xF000) << "would be taken for a system command";
        EXPECT_TRUE(seen.insert(command).second) << "identifier " << command << " given twice";
    }
    // A freed identifier goes to the next item, and is then in use again.
    const WORD freed = items[117]->Command();
    // Destroying the item hands its identifier back for reuse.
    items[117].reset();
    TMenuItem next(nullptr);
    EXPECT_EQ(next.Command(), freed);
    // The freed identifier is now taken by next and the other 299 items are still alive, so
    // another must get an identifier not seen before.
    TMenuItem another(nullptr);
    EXPECT_FALSE(seen.contains(another.Command()));
}

TEST(MenuItemClick, RunsOnClickOnlyWhenEnabled) {
    TMenuItem item(nullptr);
    std::vector<TObject*> senders;
    // OnClick receives the item itself as Sender.
    item.OnClick = [&](TObject* Sender) { senders.push_back(Sender); };
    item.Click();
    item.SetEnabled(false);
    item.Click();
    item.SetEnabled(true);
    item.SetVisible(false); // only Enabled keeps a click from running
    item.Click();
    // Two runs are expected: the first click and the click while hidden but enabled; the click
    // while disabled is skipped.
    EXPECT_EQ(senders, (std::vector<TObject*>{&item, &item}));

    TMenuItem silent(nullptr);
    silent.Click(); // no handler: nothing happens
}

TEST(MenuItemTree, AddInsertRemoveAndTheirErrors) {
    // The items are owned by root as components through their constructor, but they join root's
    // item list only through Add and Insert.
    TMenuItem root(nullptr);
    auto* a = new TMenuItem(&root);
    auto* b = new TMenuItem(&root);
    auto* c = new TMenuItem(&root);
    root.Add(a);
    root.Add(c);
    // Inserting at index 1 puts b between a and c.
    root.Insert(1, b);
    ASSERT_EQ(root.Count(), 3);
    EXPECT_EQ(root.Items(0), a);
    EXPECT_EQ(root.Items(1), b);
    EXPECT_EQ(root.Items(2), c);
    EXPECT_EQ(b->Parent(), &root);
    // An item that already has a parent cannot be added again, to the same parent or to another;
    // Items rejects any index outside 0 to Count - 1.
    EXPECT_THROW(root.Add(b), EMenuError);
    EXPECT_THROW(a->Add(b), EMenuError);
    EXPECT_THROW(root.Items(3), EMenuError);
    EXPECT_THROW(root.Items(-1), EMenuError);

    // Remove clears the parent, after which b may join a.
    root.Remove(b);
    EXPECT_EQ(root.Count(), 2);
    EXPECT_EQ(b->Parent(), nullptr);
    a->Add(b);
    EXPECT_EQ(b->Parent(), a);
    // A sub-item freed first leaves its parent.
    b->Free();
    EXPECT_EQ(a->Count(), 0);
}

// An item that reports its own destruction.
class TWatchedItem : public TMenuItem {
public:
    // Keeps a reference to the caller's counter, so the counter must outlive the item.
    TWatchedItem(int& Destroyed) : TMenuItem(nullptr), destroyed(Destroyed) {}
    ~TWatchedItem() override { ++destroyed; }

private:
    int& destroyed;
};

TEST(MenuItemTree, AnItemFreesItsSubItems) {
    int destroyed = 0;
    auto* top = new TMenuItem(nullptr);
    auto* middle = new TWatchedItem(destroyed);
    top->Add(middle);
    middle->Add(new TWatchedItem(destroyed));
    top->Add(new TWatchedItem(destroyed));
    // Freeing top destroys middle, middle's own sub-item and the last item: three watched
    // destructions.
    top->Free();
    EXPECT_EQ(destroyed, 3);
}

TEST(MenuItemHandle, IsMadeOnceAndKeptInStepWithTheSubItems) {
    TMenuItem file(nullptr);
    auto* save = new TMenuItem(&file);
    save->SetCaption("&Save");
    save->SetShortCut(scCtrl | 'S');
    auto* line = new TMenuItem(&file);
    line->SetCaption("-");
    auto* hidden = new TMenuItem(&file);
    hidden->SetCaption("Hidden");
    hidden->SetVisible(false);
    auto* recent = new TMenuItem(&file);
    recent->SetCaption("Recent");
    recent->SetShortCut(scCtrl | 'R'); // has sub-items: no shortcut text
    auto* one = new TMenuItem(&file);
    one->SetCaption("One");
    one->SetChecked(true);
    one->SetRadioItem(true);
    one->SetDefault(true);
    recent->Add(one);
    auto* off = new TMenuItem(&file);
    off->SetCaption("Off");
    off->SetEnabled(false);
    off->SetBreak(mbBarBreak);
    for (TMenuItem* item : {save, line, hidden, recent, off})
        file.Add(item);

    // The handle is built on the first request, and the same handle comes back after that.
    const HMENU menu = file.Handle();
    EXPECT_EQ(file.Handle(), menu);
    // The hidden item is left out, and the caption "-" gives a separator with empty text. Save's
    // shortcut text follows a tab. Recent shows its sub-menu handle and no shortcut text although
    // it has a shortcut. Off is grayed and starts a bar break.
    const std::vector<TEntryView> expected = {
        {0, 0, save->Command(), nullptr, "&Save\tCtrl+S"},
        {MFT_SEPARATOR, 0, line->Command(), nullptr, ""},
        {0, 0, recent->Command(), recent->Handle(), "Recent"},
        {MFT_MENUBARBREAK, MFS_GRAYED, off->Command(), nullptr, "Off"},
    };
    EXPECT_EQ(MenuEntries(menu), expected);
    // One's checked, radio and default settings show in its entry in Recent's sub-menu.
    EXPECT_EQ(MenuEntries(recent->Handle()),
              (std::vector<TEntryView>{
                  {MFT_RADIOCHECK, MFS_CHECKED | MFS_DEFAULT, one->Command(), nullptr, "One"}}));

    // Changes to the sub-items show in the same menu.
    hidden->SetVisible(true);
    save->SetCaption("Save &as");
    line->Free();
    // Edits to sub-items are applied to the existing menu: the hidden item appears, the caption
    // changes and the freed separator is gone.
    EXPECT_EQ(file.Handle(), menu);
    EXPECT_EQ(MenuTexts(menu),
              (std::vector<std::string>{"Save &as\tCtrl+S", "Hidden", "Recent", "Off"}));
    one->SetEnabled(false);
    // Disabling adds MFS_GRAYED and keeps the other state bits.
    EXPECT_EQ(MenuEntries(recent->Handle())[0].State, MFS_CHECKED | MFS_DEFAULT | MFS_GRAYED);
}

TEST(MenuItemHandle, TheBarOfAMainMenuShowsNoShortCutText) {
    TMainMenu mainMenu(nullptr);
    TPopupMenu popupMenu(nullptr);
    // The same item, with an F1 shortcut, goes into both a main menu and a popup menu.
    for (TMenu* menu : {static_cast<TMenu*>(&mainMenu), static_cast<TMenu*>(&popupMenu)}) {
        auto* help = new TMenuItem(menu);
        help->SetCaption("Help");
        help->SetShortCut(VK_F1);
        menu->Items()->Add(help);
    }
    // Only the popup shows the shortcut text; the top-level items of a main menu show the caption
    // alone.
    EXPECT_EQ(MenuTexts(mainMenu.Items()->Handle()), std::vector<std::string>{"Help"});
    EXPECT_EQ(MenuTexts(popupMenu.Items()->Handle()), std::vector<std::string>{"Help\tF1"});
}

// A form whose description nests menu items in a popup menu and in items.
class TItemsForm : public TForm {
public:
    using TForm::TForm;
    // The reader fills these fields and binds the method by name through Published.
    TPopupMenu* PopupMenu1 = nullptr;
    TMenuItem* File1 = nullptr;
    TMenuItem* Save1 = nullptr;
    TMenuItem* Quit1 = nullptr;
    int Saved = 0;
    void Save1Click(TObject*) { ++Saved; }

    static const TPublished& Published() {
        static const TPublished table = TPublished::Of<TItemsForm>("TItemsForm")
                                            .Field("PopupMenu1", &TItemsForm::PopupMenu1)
                                            .Field("File1", &TItemsForm::File1)
                                            .Field("Save1", &TItemsForm::Save1)
                                            .Field("Quit1", &TItemsForm::Quit1)
                                            .Method("Save1Click", &TItemsForm::Save1Click);
        return table;
    }
};

TEST(MenuItemReading, NestedItemsBecomeSubItemsWithTheirProperties) {
    auto* form = new TItemsForm(nullptr);
    // Items nested in the popup menu become its items, and items nested in an item become that
    // item's sub-items.
    ReadComponent(*form, TItemsForm::Published(), R"(
        object Form: TItemsForm
          object PopupMenu1: TPopupMenu
            object File1: TMenuItem
              Caption = "&File"
              object Save1: TMenuItem
                Caption = "&Save"
                ShortCut = 16467
                Checked = true
                RadioItem = true
                Default = true
                Break = mbBarBreak
                OnClick = Save1Click
              end
            end
            object Quit1: TMenuItem
              Caption = "Quit"
              Enabled = false
              Visible = false
              Break = mbBreak
            end
          end
        end)");
    TMenuItem& items = *form->PopupMenu1->Items();
    ASSERT_EQ(items.Count(), 2);
    EXPECT_EQ(items.Items(0), form->File1);
    EXPECT_EQ(items.Items(1), form->Quit1);
    ASSERT_EQ(form->File1->Count(), 1);
    EXPECT_EQ(form->File1->Items(0), form->Save1);

    TMenuItem& save = *form->Save1;
    EXPECT_EQ(save.Caption(), "&Save");
    // The number 16467 in the description must read back as scCtrl | 'S'.
    EXPECT_EQ(save.ShortCut(), scCtrl | 'S');
    EXPECT_TRUE(save.Checked());
    EXPECT_TRUE(save.RadioItem());
    EXPECT_TRUE(save.Default());
    EXPECT_EQ(save.Break(), mbBarBreak);
    save.Click();
    EXPECT_EQ(form->Saved, 1);

    TMenuItem& quit = *form->Quit1;
    EXPECT_FALSE(quit.Enabled());
    EXPECT_FALSE(quit.Visible());
    EXPECT_EQ(quit.Break(), mbBreak);
    // Checked does not appear in Quit1's text, so it stays false.
    EXPECT_FALSE(quit.Checked());
    form->Free();
}

TEST(MenuItemReading, AShortCutOutsideSixteenBitsIsAnError) {
    auto* form = new TItemsForm(nullptr);
    // 65536 needs more than sixteen bits, so the reader refuses it.
    EXPECT_THROW(ReadComponent(*form, TItemsForm::Published(), R"(
        object Form: TItemsForm
          object Quit1: TMenuItem
            ShortCut = 65536
          end
        end)"),
                 EReadError);
    // The form is freed after the failed read as well.
    form->Free();
}

} // namespace
