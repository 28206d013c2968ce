/*
 * Menu items take 16-bit command identifiers from one pool shared by the whole program: each takes
 * the lowest free one when made and gives it back when destroyed. An item keeps its sub-items in a
 * vector and, on request, a popup menu handle for them. Adding, removing or changing a sub-item
 * refills that whole menu from the vector through appendEntry. Shortcut text joins modifier
 * prefixes to a key name. StaticClass registers the properties and the event that form
 * descriptions set.
 */
#include "platform/components/menu.h"

#include <algorithm>
#include <bitset>

#include "platform/base/virtual_keys.h"
#include "platform/components/component_class.h"
#include "platform/window/menu_handles_qt.h"
#include "platform/window/system_menu.h"

namespace {

// Identifiers from 0xF000 up are the window system's own commands (SC_*),
// which a window's default processing would carry out: items stay below.
constexpr std::size_t COMMAND_LIMIT = 0xF000;

// One bit per identifier below COMMAND_LIMIT, set while an item holds it; bit 0 is never set,
// because allocation starts at 1.
std::bitset<COMMAND_LIMIT>& commandsInUse() {
    static std::bitset<COMMAND_LIMIT> inUse;
    return inUse;
}

// The lowest free identifier, as the classic pool hands them out.
WORD allocateCommand() {
    // A linear scan, so a released identifier is reused first: with 1 and 2 taken and 1 then
    // released, the next item gets 1.
    auto& inUse = commandsInUse();
    for (std::size_t id = 1; id < COMMAND_LIMIT; ++id)
        if (!inUse[id]) {
            inUse[id] = true;
            return static_cast<WORD>(id);
        }
    // Reached only when all 0xEFFF identifiers from 1 to 0xEFFF are held by live items.
    throw EMenuError("Too many menu items");
}

void releaseCommand(WORD command) {
    commandsInUse()[command] = false;
}

// An empty result means the key has no name, and ShortCutToText then returns empty for the whole
// shortcut.
std::string keyName(WORD key) {
    if ((key >= 'A' && key <= 'Z') || (key >= '0' && key <= '9'))
        return std::string(1, static_cast<char>(key));
    // The number counts up from F1, so VK_F1 + 11 gives "F12".
    if (key >= VK_F1 && key <= VK_F24)
        return std::string("F").append(std::to_string(key - VK_F1 + 1));
    switch (key) {
    case VK_BACK:
        return "BkSp";
    case VK_TAB:
        return "Tab";
    case VK_RETURN:
        return "Enter";
    case VK_ESCAPE:
        return "Esc";
    case VK_SPACE:
        return "Space";
    case VK_PRIOR:
        return "PgUp";
    case VK_NEXT:
        return "PgDn";
    case VK_END:
        return "End";
    case VK_HOME:
        return "Home";
    case VK_LEFT:
        return "Left";
    case VK_UP:
        return "Up";
    case VK_RIGHT:
        return "Right";
    case VK_DOWN:
        return "Down";
    case VK_INSERT:
        return "Ins";
    case VK_DELETE:
        return "Del";
    default:
        return {};
    }
}

// True only for a top-level item of a main menu: its parent is a root item, which has no parent,
// and that root's owner is a TMainMenu.
bool inMainMenuBar(const TMenuItem& item) {
    const TMenuItem* parent = item.Parent();
    return parent != nullptr && parent->Parent() == nullptr &&
           dynamic_cast<const TMainMenu*>(parent->Owner()) != nullptr;
}

// A sub-item's entry in its parent's sub-menu: caption, and after a TAB the
// shortcut text, unless the item has a sub-menu of its own or stands in a
// main menu's bar.
void appendEntry(HMENU menu, TMenuItem& item) {
    // A hidden item gets no entry, so an entry's position in the sub-menu can differ from the
    // item's index in items.
    if (!item.Visible())
        return;
    std::string text = item.Caption();
    MENUITEMINFO info;
    info.cbSize = sizeof info;
    info.fMask = MIIM_TYPE | MIIM_STATE | MIIM_ID | MIIM_SUBMENU;
    // An item with sub-items carries its own sub-menu, and Handle makes that sub-menu if it does
    // not exist yet.
    if (item.Count() > 0)
        info.hSubMenu = item.Handle();
    else if (item.ShortCut() != scNone && !inMainMenuBar(item))
        text += '\t' + ShortCutToText(item.ShortCut());
    // A caption of exactly "-" marks a separator; mbBreak and mbBarBreak each pick their own
    // column-break flag.
    info.fType = (item.Caption() == "-" ? MFT_SEPARATOR : 0) |
                 (item.RadioItem() ? MFT_RADIOCHECK : 0) |
                 (item.Break() == mbBreak      ? MFT_MENUBREAK
                  : item.Break() == mbBarBreak ? MFT_MENUBARBREAK
                                               : 0);
    info.fState = (item.Checked() ? MFS_CHECKED : 0) | (item.Enabled() ? 0 : MFS_GRAYED) |
                  (item.Default() ? MFS_DEFAULT : 0);
    info.wID = item.Command();
    info.dwTypeData = text.data();
    // Position 0xFFFFFFFF, given by position, appends, so entries follow the order of items.
    InsertMenuItemA(menu, 0xFFFFFFFF, TRUE, &info);
}

} // namespace

std::string ShortCutToText(TShortCut ShortCut) {
    // The modifier bits are masked off before the key is named: scCtrl | 'S' gives "Ctrl+S", and
    // scShift | scCtrl | VK_F1 gives "Shift+Ctrl+F1".
    const std::string name = keyName(ShortCut & ~(scShift | scCtrl | scAlt));
    if (name.empty())
        return {};
    std::string text;
    if (ShortCut & scShift)
        text += "Shift+";
    if (ShortCut & scCtrl)
        text += "Ctrl+";
    if (ShortCut & scAlt)
        text += "Alt+";
    return text + name;
}

// ---- TMenuItem ----------------------------------------------------------------

TMenuItem::TMenuItem(TComponent* AOwner) : TComponent(AOwner), command(allocateCommand()) {}

// The item leaves its parent first, so the parent's refilled menu no longer lists it.
TMenuItem::~TMenuItem() {
    if (parent != nullptr)
        parent->Remove(this);
    // Gone before the sub-items leave, so their going refills nothing.
    DestroyMenu(handle);
    handle = nullptr;
    // Each sub-item's destructor calls Remove on this item, so items shrinks with every Free and
    // the loop ends once all are gone.
    while (!items.empty())
        items.back()->Free();
    // The identifier goes back to the pool last, after the entries that carried it are gone.
    releaseCommand(command);
}

TMenuItem* TMenuItem::Items(int Index) const {
    if (Index < 0 || Index >= Count())
        throw EMenuError("Menu index out of range");
    return items[static_cast<std::size_t>(Index)];
}

void TMenuItem::Add(TMenuItem* Item) {
    Insert(Count(), Item);
}

void TMenuItem::Insert(int Index, TMenuItem* Item) {
    // An item has at most one parent, so it must be removed before it can be inserted elsewhere.
    if (Item->parent != nullptr)
        throw EMenuError("Menu inserted twice");
    // An Index equal to Count is allowed and appends, which is how Add works.
    if (Index < 0 || Index > Count())
        throw EMenuError("Menu index out of range");
    items.insert(items.begin() + Index, Item);
    Item->parent = this;
    rebuildHandle();
}

void TMenuItem::Remove(TMenuItem* Item) {
    // An item that is not a sub-item here is ignored, and nothing is refilled.
    if (std::erase(items, Item) == 0)
        return;
    Item->parent = nullptr;
    rebuildHandle();
}

HMENU TMenuItem::Handle() {
    if (handle == nullptr) {
        handle = CreatePopupMenu();
        rebuildHandle();
    }
    return handle;
}

// Nothing is refilled until Handle has made the menu; after that each refill clears every entry
// and rebuilds them from items.
void TMenuItem::rebuildHandle() {
    HMENU__* menu = FindMenu(handle);
    if (menu == nullptr)
        return;
    menu->Entries.clear();
    for (TMenuItem* item : items)
        appendEntry(handle, *item);
}

// The item's entry lives in its parent's sub-menu, so the parent refills it; a top-level item with
// no parent refills nothing.
void TMenuItem::changed() {
    if (parent != nullptr)
        parent->rebuildHandle();
}

void TMenuItem::Click() {
    if (enabled && OnClick)
        OnClick(this);
}

// Any other kind of parent component leaves the item unattached.
void TMenuItem::SetParentComponent(TComponent* Value) {
    if (auto* menu = dynamic_cast<TMenu*>(Value))
        menu->Items()->Add(this);
    else if (auto* item = dynamic_cast<TMenuItem*>(Value))
        item->Add(this);
}

void TMenuItem::SetCaption(std::string Value) {
    caption = std::move(Value);
    changed();
}

void TMenuItem::SetShortCut(TShortCut Value) {
    shortCut = Value;
    changed();
}

void TMenuItem::SetChecked(bool Value) {
    checked = Value;
    changed();
}

void TMenuItem::SetEnabled(bool Value) {
    enabled = Value;
    changed();
}

void TMenuItem::SetVisible(bool Value) {
    visible = Value;
    changed();
}

void TMenuItem::SetBreak(TMenuBreak Value) {
    menuBreak = Value;
    changed();
}

void TMenuItem::SetRadioItem(bool Value) {
    radioItem = Value;
    changed();
}

void TMenuItem::SetDefault(bool Value) {
    isDefault = Value;
    changed();
}

const TComponentClass& TMenuItem::StaticClass() {
    using V = const TPropertyValue&;
    static const TComponentClass cls =
        TComponentClass::Of<TMenuItem>("TMenuItem", TComponent::StaticClass())
            .Property("Caption", [](TMenuItem& m, V v, TReader& r) { m.SetCaption(r.Text(v)); })
            .Property("ShortCut",
                      [](TMenuItem& m, V v, TReader& r) {
                          const std::int32_t value = r.Integer(v);
                          // TShortCut is 16 bits wide, so a wider value would be cut short by the
                          // cast; it is rejected here instead.
                          if (value < 0 || value > 0xFFFF)
                              r.Fail("a shortcut is a value from 0 to 65535");
                          m.SetShortCut(static_cast<TShortCut>(value));
                      })
            .Property("Checked", [](TMenuItem& m, V v, TReader& r) { m.SetChecked(r.Boolean(v)); })
            .Property("Enabled", [](TMenuItem& m, V v, TReader& r) { m.SetEnabled(r.Boolean(v)); })
            .Property("Visible", [](TMenuItem& m, V v, TReader& r) { m.SetVisible(r.Boolean(v)); })
            .Property(
                "Break",
                [](TMenuItem& m, V v, TReader& r) {
                    // Only these three names are accepted; r.Enum reports any other name as a read
                    // error.
                    m.SetBreak(r.Enum<TMenuBreak>(
                        v, {{"mbNone", mbNone}, {"mbBreak", mbBreak}, {"mbBarBreak", mbBarBreak}}));
                })
            .Property("RadioItem",
                      [](TMenuItem& m, V v, TReader& r) { m.SetRadioItem(r.Boolean(v)); })
            .Property("Default", [](TMenuItem& m, V v, TReader& r) { m.SetDefault(r.Boolean(v)); })
            .Event("OnClick", &TMenuItem::OnClick);
    return cls;
}

// ---- menus --------------------------------------------------------------------

TMenu::TMenu(TComponent* AOwner) : TComponent(AOwner), items(new TMenuItem(this)) {}

const TComponentClass& TMenu::StaticClass() {
    static const TComponentClass cls =
        TComponentClass::Of<TMenu>("TMenu", TComponent::StaticClass());
    return cls;
}

const TComponentClass& TPopupMenu::StaticClass() {
    static const TComponentClass cls =
        TComponentClass::Of<TPopupMenu>("TPopupMenu", TMenu::StaticClass());
    return cls;
}

const TComponentClass& TMainMenu::StaticClass() {
    static const TComponentClass cls =
        TComponentClass::Of<TMainMenu>("TMainMenu", TMenu::StaticClass());
    return cls;
}
