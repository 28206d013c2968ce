#include "platform/window/system_menu.h"

#include <QActionGroup>
#include <QMenu>
#include <algorithm>
#include <cstring>
#include <set>

#include "accessibility_p.h"
#include "platform/resource/translation.h"
#include "platform/window/menu_handles_qt.h"
#include "platform/window/messages.h"
#include "platform/window/window_qt.h"

namespace {

// Menus are checked against this set before use, as the window system
// checks its handles: an entry may still name a sub-menu that has gone.
std::set<HMENU>& liveMenus() {
    static auto* menus = new std::set<HMENU>;
    return *menus;
}

const TVersionOverride* versionOverride = nullptr;

// Major 10, minor 0: a system with the item-info form of the menu calls.
constexpr DWORD SYSTEM_VERSION = 0x0000000A;

void insertAt(HMENU__& menu, UINT position, HMENU__::TEntry entry) {
    const auto at = std::min<std::size_t>(position, menu.Entries.size());
    menu.Entries.insert(menu.Entries.begin() + static_cast<std::ptrdiff_t>(at), std::move(entry));
}

// Whether the window's default processing would carry out a command now;
// the standard entries are greyed where it would not.
bool commandAvailable(const HWND__& window, WPARAM command) {
    const TFrameStyle& style = window.Style;
    const bool minimized = window.Frame->isMinimized(), maximized = window.Frame->isMaximized();
    switch (command) {
    case SC_RESTORE:
        return minimized || maximized;
    case SC_MOVE:
        return !maximized;
    case SC_SIZE:
        return style.Sizeable() && !minimized && !maximized;
    case SC_MINIMIZE:
        return style.CanMinimize() && !minimized;
    case SC_MAXIMIZE:
        return style.CanMaximize() && !maximized;
    default:
        return true;
    }
}

void syncStandardEntries(const HWND__& window, HMENU__& menu) {
    for (HMENU__::TEntry& entry : menu.Entries) {
        if (entry.SubMenu != nullptr || (entry.Type & MFT_SEPARATOR) != 0)
            continue;
        switch (entry.ID) {
        case SC_RESTORE:
        case SC_MOVE:
        case SC_SIZE:
        case SC_MINIMIZE:
        case SC_MAXIMIZE:
            entry.State = commandAvailable(window, entry.ID) ? entry.State & ~MFS_GRAYED
                                                             : entry.State | MFS_GRAYED;
            break;
        default:
            break;
        }
    }
}

void appendStandardEntry(HMENU menu, UINT type, UINT state, WPARAM command, const char* text) {
    MENUITEMINFO info;
    info.cbSize = sizeof info;
    info.fMask = MIIM_TYPE | MIIM_STATE | MIIM_ID;
    info.fType = type;
    info.fState = state;
    info.wID = static_cast<UINT>(command);
    info.dwTypeData = const_cast<char*>(text);
    InsertMenuItemA(menu, 0xFFFFFFFF, TRUE, &info);
}

// The entries a window of this frame has in its system menu; dialog and tool
// frames have neither size buttons nor a restore.
void appendStandardEntries(const HWND__& window, HMENU menu) {
    const TFrameStyle& style = window.Style;
    if (!style.DialogFrame())
        // TRANSLATORS: system menu entry; & marks the access key (a letter
        // no other entry of the menu marks).
        appendStandardEntry(menu, MFT_STRING, 0, SC_RESTORE, Tr("&Restore").c_str());
    // TRANSLATORS: system menu entry (moves the window with the keys).
    appendStandardEntry(menu, MFT_STRING, 0, SC_MOVE, Tr("&Move").c_str());
    if (!style.DialogFrame() || style.Sizeable())
        // TRANSLATORS: system menu entry (resizes the window with the keys).
        appendStandardEntry(menu, MFT_STRING, 0, SC_SIZE, Tr("&Size").c_str());
    if (!style.DialogFrame()) {
        // TRANSLATORS: system menu entry.
        appendStandardEntry(menu, MFT_STRING, 0, SC_MINIMIZE, Tr("Mi&nimize").c_str());
        // TRANSLATORS: system menu entry.
        appendStandardEntry(menu, MFT_STRING, 0, SC_MAXIMIZE, Tr("Ma&ximize").c_str());
    }
    appendStandardEntry(menu, MFT_SEPARATOR, 0, 0, nullptr);
    // The key stays as written after the TAB: the menu shows it as the
    // toolkit names keys in the language, and a screen reader reads it as
    // the entry's key binding.
    // TRANSLATORS: system menu entry, the last one; its key, Alt+F4, is
    // shown beside it by the toolkit.
    const std::string close = Tr("&Close") + "\tAlt+F4";
    appendStandardEntry(menu, MFT_STRING, MFS_DEFAULT, SC_CLOSE, close.c_str());
    syncStandardEntries(window, *FindMenu(menu));
}

void releaseMenu(HMENU__* menu) {
    DestroyMenu(menu);
}

// An entry's text up to its TAB is its name; the rest, where it is a key
// sequence, becomes the action's shortcut, which QMenu shows right-aligned
// as it would the text after a TAB, and which screen readers read as the
// item's key binding instead of part of its name. Any other text after a
// TAB stays in the text, shown the same way.
void setEntryText(QAction& action, const QString& text) {
    const qsizetype tab = text.indexOf(u'\t');
    const QKeySequence keys =
        tab < 0 ? QKeySequence() : QKeySequence::fromString(text.mid(tab + 1));
    if (keys.isEmpty() || keys.toString() != text.mid(tab + 1)) {
        action.setText(text);
        return;
    }
    action.setText(text.left(tab));
    action.setShortcut(keys);
    // Shown in the popup, and taken only while the popup has the keys.
    action.setShortcutVisibleInContextMenu(true);
    action.setShortcutContext(Qt::WidgetShortcut);
}

// The toolkit's menu for a menu model.
void fillPopup(QMenu& popup, const HMENU__& menu, HWND window) {
    for (const HMENU__::TEntry& entry : menu.Entries) {
        if ((entry.Type & MFT_SEPARATOR) != 0) {
            popup.addSeparator();
            continue;
        }
        // QMenu has no columns of its own making: a bar break keeps its bar,
        // as a line, and a plain break is dropped.
        if ((entry.Type & MFT_MENUBARBREAK) != 0 && !popup.isEmpty())
            popup.addSeparator();
        const QString text = QString::fromUtf8(entry.Text);
        QAction* action;
        if (entry.SubMenu != nullptr) {
            QMenu* sub = popup.addMenu(QString());
            // A sub-menu that has been destroyed shows as an empty one.
            if (const HMENU__* subMenu = FindMenu(entry.SubMenu))
                fillPopup(*sub, *subMenu, window);
            action = sub->menuAction();
        } else {
            action = popup.addAction(QString());
            const WPARAM command = entry.ID;
            QObject::connect(action, &QAction::triggered, [window, command] {
                PostMessageA(window, WM_SYSCOMMAND, command, 0);
            });
        }
        setEntryText(*action, text);
        action->setEnabled((entry.State & MFS_GRAYED) == 0);
        if ((entry.State & MFS_CHECKED) != 0) {
            action->setCheckable(true);
            // The toolkit draws a radio mark for actions of an exclusive
            // group; a group of one keeps the other entries' checks apart.
            if ((entry.Type & MFT_RADIOCHECK) != 0)
                (new QActionGroup(&popup))->addAction(action);
            action->setChecked(true);
        }
        if ((entry.State & MFS_DEFAULT) != 0) {
            QFont font = action->font();
            font.setBold(true);
            action->setFont(font);
            popup.setDefaultAction(action);
        }
    }
}

} // namespace

HMENU__* FindMenu(HMENU Menu) {
    return liveMenus().contains(Menu) ? Menu : nullptr;
}

HMENU CreatePopupMenu() {
    HMENU menu = new HMENU__;
    liveMenus().insert(menu);
    return menu;
}

BOOL DestroyMenu(HMENU hMenu) {
    if (FindMenu(hMenu) == nullptr)
        return FALSE;
    liveMenus().erase(hMenu);
    delete hMenu;
    return TRUE;
}

HMENU GetSystemMenu(HWND hWnd, BOOL bRevert) {
    HWND__* window = FindWindowHandle(hWnd);
    if (window == nullptr)
        return nullptr;
    if (bRevert) {
        window->SystemMenu.reset();
        return nullptr;
    }
    if (!window->SystemMenu) {
        window->SystemMenu = {CreatePopupMenu(), &releaseMenu};
        appendStandardEntries(*window, window->SystemMenu.get());
    }
    return window->SystemMenu.get();
}

BOOL InsertMenuA(HMENU hMenu, UINT uPosition, UINT uFlags, UINT_PTR uIDNewItem,
                 const char* lpNewItem) {
    HMENU__* menu = FindMenu(hMenu);
    if (menu == nullptr || (uFlags & MF_BYPOSITION) == 0)
        return FALSE;
    HMENU__::TEntry entry;
    entry.Type = uFlags & (MF_SEPARATOR | MF_MENUBREAK | MF_MENUBARBREAK);
    entry.State = uFlags & (MF_CHECKED | MF_GRAYED | MF_DISABLED);
    if ((uFlags & MF_POPUP) != 0)
        entry.SubMenu = reinterpret_cast<HMENU>(uIDNewItem);
    else
        entry.ID = static_cast<UINT>(uIDNewItem);
    if ((uFlags & MF_SEPARATOR) == 0 && lpNewItem != nullptr)
        entry.Text = lpNewItem;
    insertAt(*menu, uPosition, std::move(entry));
    return TRUE;
}

BOOL InsertMenuItemA(HMENU hMenu, UINT item, BOOL fByPosition, const MENUITEMINFO* lpmi) {
    HMENU__* menu = FindMenu(hMenu);
    if (menu == nullptr || !fByPosition || lpmi == nullptr || lpmi->cbSize != sizeof(MENUITEMINFO))
        return FALSE;
    const UINT mask = lpmi->fMask;
    HMENU__::TEntry entry;
    if ((mask & (MIIM_TYPE | MIIM_FTYPE)) != 0)
        entry.Type = lpmi->fType;
    if ((mask & MIIM_STATE) != 0)
        entry.State = lpmi->fState;
    if ((mask & MIIM_ID) != 0)
        entry.ID = lpmi->wID;
    if ((mask & MIIM_SUBMENU) != 0)
        entry.SubMenu = lpmi->hSubMenu;
    if ((mask & MIIM_DATA) != 0)
        entry.Data = lpmi->dwItemData;
    const bool hasText =
        (mask & MIIM_STRING) != 0 || ((mask & MIIM_TYPE) != 0 && (entry.Type & MFT_SEPARATOR) == 0);
    if (hasText && lpmi->dwTypeData != nullptr)
        entry.Text = lpmi->dwTypeData;
    insertAt(*menu, item, std::move(entry));
    return TRUE;
}

int GetMenuItemCount(HMENU hMenu) {
    const HMENU__* menu = FindMenu(hMenu);
    return menu != nullptr ? static_cast<int>(menu->Entries.size()) : -1;
}

BOOL GetMenuItemInfoA(HMENU hMenu, UINT item, BOOL fByPosition, MENUITEMINFO* lpmii) {
    const HMENU__* menu = FindMenu(hMenu);
    if (menu == nullptr || !fByPosition || lpmii == nullptr ||
        lpmii->cbSize != sizeof(MENUITEMINFO) || item >= menu->Entries.size())
        return FALSE;
    const HMENU__::TEntry& entry = menu->Entries[item];
    const UINT mask = lpmii->fMask;
    if ((mask & (MIIM_TYPE | MIIM_FTYPE)) != 0)
        lpmii->fType = entry.Type;
    if ((mask & MIIM_STATE) != 0)
        lpmii->fState = entry.State;
    if ((mask & MIIM_ID) != 0)
        lpmii->wID = entry.ID;
    if ((mask & MIIM_SUBMENU) != 0)
        lpmii->hSubMenu = entry.SubMenu;
    if ((mask & MIIM_CHECKMARKS) != 0)
        lpmii->hbmpChecked = lpmii->hbmpUnchecked = nullptr;
    if ((mask & MIIM_DATA) != 0)
        lpmii->dwItemData = entry.Data;
    if ((mask & (MIIM_TYPE | MIIM_STRING)) != 0) {
        if (lpmii->dwTypeData != nullptr && lpmii->cch > 0) {
            const std::size_t copied = std::min<std::size_t>(lpmii->cch - 1, entry.Text.size());
            std::memcpy(lpmii->dwTypeData, entry.Text.data(), copied);
            lpmii->dwTypeData[copied] = '\0';
            lpmii->cch = static_cast<UINT>(copied);
        } else {
            lpmii->cch = static_cast<UINT>(entry.Text.size());
        }
    }
    return TRUE;
}

TVersionOverride::TVersionOverride(DWORD Version) : previous(versionOverride), version(Version) {
    versionOverride = this;
}

TVersionOverride::~TVersionOverride() {
    versionOverride = previous;
}

DWORD GetVersion() {
    return versionOverride != nullptr ? versionOverride->version : SYSTEM_VERSION;
}

void ShowSystemMenu(HWND Wnd, int X, int Y) {
    HWND__* window = FindWindowHandle(Wnd);
    if (window == nullptr)
        return;
    HMENU__& menu = *FindMenu(GetSystemMenu(Wnd, FALSE));
    syncStandardEntries(*window, menu);
    auto* popup = new QMenu(window->Frame);
    popup->setAttribute(Qt::WA_DeleteOnClose);
    // A screen reader says what opened, as the icon's button is named.
    // TRANSLATORS: what a screen reader calls the system menu (and the
    // title-bar icon that opens it).
    popup->setAccessibleName(QString::fromStdString(Tr("System menu")));
    fillPopup(*popup, menu, Wnd);
    popup->popup(QPoint(X, Y));
    TellMenuOpened(*popup);
}
