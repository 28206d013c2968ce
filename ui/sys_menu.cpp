#include "ui/sys_menu.h"

#include <string>

#include "platform/base/exceptions.h"
#include "platform/components/application.h"
#include "platform/components/component_class.h"
#include "platform/components/form.h"
#include "platform/window/system_menu.h"

namespace {

// Clicks the item of that identifier among Parent's sub-items, depth first.
// A click ends the search of its own level only: the level above goes on
// with its next item, as the classic component does.
void clickCommand(TMenuItem& Parent, WORD Command) {
    for (int i = 0; i < Parent.Count(); ++i) {
        TMenuItem* item = Parent.Items(i);
        if (item->Command() == Command) {
            item->Click();
            return;
        }
        clickCommand(*item, Command);
    }
}

} // namespace

TOvrinSystemMenu::TOvrinSystemMenu(TComponent* AOwner) : TComponent(AOwner), position(-1) {}

TOvrinSystemMenu::~TOvrinSystemMenu() {
    Application->OnMessage = PreviousOnMessage;
}

void TOvrinSystemMenu::Loaded() {
    PreviousOnMessage = Application->OnMessage;
    Application->OnMessage = [this](MSG& Msg, bool& Handled) { HandleAppMessage(Msg, Handled); };
    TComponent::Loaded();
}

void TOvrinSystemMenu::SetPopupMenu(TPopupMenu* Value) {
    if (Value == popupMenu)
        return;
    popupMenu = Value;
    RebuildSystemMenu();
}

void TOvrinSystemMenu::SetPosition(std::int32_t Value) {
    if (Value == position)
        return;
    position = Value;
    RebuildSystemMenu();
}

void TOvrinSystemMenu::RebuildSystemMenu() {
    if (ComponentState().Contains(csDesigning))
        return;
    auto* form = dynamic_cast<TForm*>(Owner());
    if (form == nullptr)
        throw EInvalidCast();
    HMENU menu = GetSystemMenu(form->Handle(), FALSE);
    if (popupMenu == nullptr)
        return;
    TMenuItem& items = *popupMenu->Items();
    for (int i = 0; i < items.Count(); ++i) {
        // Invisible items get no entry but still use up their position.
        // Unsigned arithmetic wraps as the classic 32-bit sum does.
        const std::int32_t pos =
            position == -1
                ? -1
                : static_cast<std::int32_t>(static_cast<UINT>(position) + static_cast<UINT>(i));
        InsertSystemMenuEntry(items.Items(i), menu, pos);
    }
}

void TOvrinSystemMenu::InsertSystemMenuEntry(TMenuItem* Item, HMENU Menu, std::int32_t Pos) {
    if (!Item->Visible())
        return;
    std::string text = Item->Caption();
    HMENU subMenu = nullptr;
    if (Item->Count() > 0) {
        subMenu = Item->Handle();
    } else if (Item->ShortCut() != 0) {
        const TMenuItem* parent = Item->Parent();
        const bool inMainMenuBar = parent != nullptr && parent->Parent() == nullptr &&
                                   dynamic_cast<const TMainMenu*>(parent->Owner()) != nullptr;
        if (!inMainMenuBar)
            text += '\t' + ShortCutToText(Item->ShortCut());
    }

    const UINT separator = Item->Caption() == "-" ? MF_SEPARATOR : 0;
    const UINT menuBreak = Item->Break() == mbBreak      ? MF_MENUBREAK
                           : Item->Break() == mbBarBreak ? MF_MENUBARBREAK
                                                         : 0;
    const UINT checked = Item->Checked() ? MF_CHECKED : 0;
    const UINT enabled = Item->Enabled() ? 0 : MF_GRAYED | MF_DISABLED;
    const UINT where = static_cast<UINT>(Pos);

    // Systems before major version 4 know only the flag form, which has no
    // radio checks and no default entry.
    if ((GetVersion() & 0xFF) < 4) {
        const UINT flags = MF_BYPOSITION | separator | menuBreak | checked | enabled;
        if (subMenu != nullptr)
            InsertMenuA(Menu, where, flags | MF_POPUP, reinterpret_cast<UINT_PTR>(subMenu),
                        text.c_str());
        else
            InsertMenuA(Menu, where, flags, Item->Command(), text.c_str());
        return;
    }
    MENUITEMINFO info;
    // The record's own size: 48 bytes on the 32-bit systems it comes from.
    info.cbSize = sizeof(MENUITEMINFO);
    info.fMask = MIIM_STATE | MIIM_ID | MIIM_SUBMENU | MIIM_CHECKMARKS | MIIM_TYPE | MIIM_DATA;
    info.fType = separator | (Item->RadioItem() ? MFT_RADIOCHECK : 0) | menuBreak;
    info.fState = checked | enabled | (Item->Default() ? MFS_DEFAULT : 0);
    info.wID = Item->Command();
    info.hSubMenu = subMenu;
    info.hbmpChecked = nullptr;
    info.hbmpUnchecked = nullptr;
    info.dwTypeData = text.data();
    InsertMenuItemA(Menu, where, TRUE, &info);
}

void TOvrinSystemMenu::HandleAppMessage(MSG& Msg, bool& Handled) {
    if (PreviousOnMessage)
        PreviousOnMessage(Msg, Handled);
    // Never marks the message handled: the window's own processing follows.
    if (!Handled && Msg.message == WM_SYSCOMMAND)
        DispatchSystemCommand(Msg);
}

void TOvrinSystemMenu::DispatchSystemCommand(MSG& Msg) {
    if (popupMenu == nullptr)
        return;
    // All 16 bits count: the low four, which the system keeps for itself in
    // its own commands, are part of an item's identifier.
    clickCommand(*popupMenu->Items(), static_cast<WORD>(Msg.wParam & 0xFFFF));
}

const TComponentClass& TOvrinSystemMenu::StaticClass() {
    using V = const TPropertyValue&;
    static const TComponentClass cls =
        TComponentClass::Of<TOvrinSystemMenu>("TOvrinSystemMenu", TComponent::StaticClass())
            .Property("PopupMenu",
                      [](TOvrinSystemMenu& c, V v, TReader& r) {
                          r.Reference<TPopupMenu>(v,
                                                  [&c](TPopupMenu* menu) { c.SetPopupMenu(menu); });
                      })
            .Property("Position",
                      [](TOvrinSystemMenu& c, V v, TReader& r) { c.SetPosition(r.Integer(v)); });
    return cls;
}
