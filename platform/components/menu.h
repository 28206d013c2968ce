#pragma once
// Menus of the component library: menu items in a tree under a menu's root
// item, popup menus and main menus, and shortcut texts.
//
// Every live item has a 16-bit command identifier of its own, which the
// window system's menus carry for its entry and give back when it is chosen.
// An item with sub-items has a sub-menu handle: a window-system menu of
// those sub-items, made on first request and kept in step with them after.

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/base/exceptions.h"
#include "platform/base/win_types.h"
#include "platform/components/component.h"
#include "platform/components/events.h"

// A key code ORed with the modifier bits.
using TShortCut = std::uint16_t;
inline constexpr TShortCut scShift = 0x2000;
inline constexpr TShortCut scCtrl = 0x4000;
inline constexpr TShortCut scAlt = 0x8000;
inline constexpr TShortCut scNone = 0;

// The display text of a shortcut: "Ctrl+S", "Alt+F4", "Shift+Del", "F1".
// Empty for a key that has no name here.
std::string ShortCutToText(TShortCut ShortCut);

enum TMenuBreak { mbNone, mbBreak, mbBarBreak };

class TMenuItem : public TComponent {
public:
    explicit TMenuItem(TComponent* AOwner);
    // Frees the sub-items and leaves the parent item.
    ~TMenuItem() override;

    const std::string& Caption() const { return caption; }
    void SetCaption(std::string Value);
    TShortCut ShortCut() const { return shortCut; }
    void SetShortCut(TShortCut Value);
    bool Checked() const { return checked; }
    void SetChecked(bool Value);
    bool Enabled() const { return enabled; }
    void SetEnabled(bool Value);
    bool Visible() const { return visible; }
    void SetVisible(bool Value);
    TMenuBreak Break() const { return menuBreak; }
    void SetBreak(TMenuBreak Value);
    bool RadioItem() const { return radioItem; }
    void SetRadioItem(bool Value);
    bool Default() const { return isDefault; }
    void SetDefault(bool Value);

    int Count() const { return static_cast<int>(items.size()); }
    TMenuItem* Items(int Index) const;
    // The item this one is a sub-item of, or nullptr.
    TMenuItem* Parent() const { return parent; }
    // Adds a sub-item that has no parent yet, at the end or before Index.
    void Add(TMenuItem* Item);
    void Insert(int Index, TMenuItem* Item);
    // Takes a sub-item out without freeing it.
    void Remove(TMenuItem* Item);

    // Never 0, and no other live item has it.
    WORD Command() const { return command; }
    // The menu of the sub-items, made on first request and the same menu
    // afterwards.
    HMENU Handle();

    // Does nothing for a disabled item; otherwise runs OnClick.
    virtual void Click();
    TNotifyEvent OnClick;

    // Nested in a menu's description, the item goes into that menu's root
    // item; nested in an item's, it becomes its sub-item.
    void SetParentComponent(TComponent* Value) override;

    static const TComponentClass& StaticClass();

private:
    // The parent's sub-menu shows this item: refill it.
    void changed();
    void rebuildHandle();

    std::string caption;
    TShortCut shortCut = scNone;
    bool checked = false;
    bool enabled = true;
    bool visible = true;
    TMenuBreak menuBreak = mbNone;
    bool radioItem = false;
    bool isDefault = false;
    TMenuItem* parent = nullptr;
    std::vector<TMenuItem*> items;
    WORD command;
    HMENU handle = nullptr;
};

// A menu: a root item whose sub-items are the menu's top-level items. The
// root item belongs to the menu.
class TMenu : public TComponent {
public:
    explicit TMenu(TComponent* AOwner);
    TMenuItem* Items() const { return items; }

    static const TComponentClass& StaticClass();

private:
    TMenuItem* items;
};

// Here only a list of items: nothing attaches it to a control.
class TPopupMenu : public TMenu {
public:
    using TMenu::TMenu;
    static const TComponentClass& StaticClass();
};

// The bar of a window's menu; its top-level items show no shortcut text.
class TMainMenu : public TMenu {
public:
    using TMenu::TMenu;
    static const TComponentClass& StaticClass();
};
