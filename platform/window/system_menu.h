#pragma once
// The window system's menu services: menus as handles holding a list of
// entries, a window's own system menu, insertion by position, and the
// system's version number.
//
// A window's system menu opens from its frame (the title-bar icon, a right
// click on the title bar, Alt+Space, and Shift+F10 or the Menu key where the
// focused control has no context menu of its own). Choosing one of its
// entries posts WM_SYSCOMMAND with the entry's identifier in wParam to the
// window through the application's queue, where Application->OnMessage sees
// it before the window's default processing.

#include <cstdint>

#include "platform/base/win_types.h"

using UINT_PTR = std::uintptr_t;
using ULONG_PTR = std::uintptr_t;

// InsertMenuA flags.
inline constexpr UINT MF_BYCOMMAND = 0x0000;
inline constexpr UINT MF_STRING = 0x0000;
inline constexpr UINT MF_GRAYED = 0x0001;
inline constexpr UINT MF_DISABLED = 0x0002;
inline constexpr UINT MF_CHECKED = 0x0008;
inline constexpr UINT MF_POPUP = 0x0010;
inline constexpr UINT MF_MENUBARBREAK = 0x0020;
inline constexpr UINT MF_MENUBREAK = 0x0040;
inline constexpr UINT MF_BYPOSITION = 0x0400;
inline constexpr UINT MF_SEPARATOR = 0x0800;

// MENUITEMINFO.fType.
inline constexpr UINT MFT_STRING = 0x0000;
inline constexpr UINT MFT_MENUBARBREAK = 0x0020;
inline constexpr UINT MFT_MENUBREAK = 0x0040;
inline constexpr UINT MFT_RADIOCHECK = 0x0200;
inline constexpr UINT MFT_SEPARATOR = 0x0800;

// MENUITEMINFO.fState.
inline constexpr UINT MFS_ENABLED = 0x0000;
inline constexpr UINT MFS_GRAYED = 0x0003;
inline constexpr UINT MFS_DISABLED = MFS_GRAYED;
inline constexpr UINT MFS_CHECKED = 0x0008;
inline constexpr UINT MFS_DEFAULT = 0x1000;

// MENUITEMINFO.fMask: which fields are given (insert) or asked for (get).
inline constexpr UINT MIIM_STATE = 0x0001;
inline constexpr UINT MIIM_ID = 0x0002;
inline constexpr UINT MIIM_SUBMENU = 0x0004;
inline constexpr UINT MIIM_CHECKMARKS = 0x0008;
inline constexpr UINT MIIM_TYPE = 0x0010; // fType and the text in dwTypeData
inline constexpr UINT MIIM_DATA = 0x0020;
inline constexpr UINT MIIM_STRING = 0x0040;
inline constexpr UINT MIIM_FTYPE = 0x0100;

// One menu entry, as given to InsertMenuItemA and filled by GetMenuItemInfoA.
// The classic field layout; with 64-bit handles and pointers the record is
// 80 bytes here, where the 32-bit systems it comes from have 48. cbSize must
// be sizeof(MENUITEMINFO).
struct MENUITEMINFO {
    UINT cbSize = 0;
    UINT fMask = 0;
    UINT fType = 0;
    UINT fState = 0;
    UINT wID = 0;
    HMENU hSubMenu = nullptr;
    HBITMAP hbmpChecked = nullptr;   // not drawn here
    HBITMAP hbmpUnchecked = nullptr; // not drawn here
    ULONG_PTR dwItemData = 0;
    char* dwTypeData = nullptr;
    UINT cch = 0;
    HBITMAP hbmpItem = nullptr; // not drawn here
};

// The window's own system menu, made on first request with the standard
// entries for its border style and icons, and the same menu on every later
// call; nullptr for a window that does not exist. bRevert = TRUE throws the
// window's menu away (the next call makes a fresh one) and returns nullptr.
HMENU GetSystemMenu(HWND hWnd, BOOL bRevert);

// An empty menu, to be filled with InsertMenuA or InsertMenuItemA and freed
// with DestroyMenu. Freeing a menu does not free the sub-menus it names.
HMENU CreatePopupMenu();
BOOL DestroyMenu(HMENU hMenu);

// Inserts an entry before the one at uPosition; a position at or past the end
// (0xFFFFFFFF, as -1) appends. Only MF_BYPOSITION is supported: a position
// by command identifier inserts nothing and returns FALSE. With MF_POPUP,
// uIDNewItem is the sub-menu's HMENU. The text is a single-byte string;
// MF_SEPARATOR entries have none.
BOOL InsertMenuA(HMENU hMenu, UINT uPosition, UINT uFlags, UINT_PTR uIDNewItem,
                 const char* lpNewItem);
// The same from a MENUITEMINFO record, fByPosition must be TRUE. The fields
// named by fMask are taken; the others are empty.
BOOL InsertMenuItemA(HMENU hMenu, UINT item, BOOL fByPosition, const MENUITEMINFO* lpmi);

// The number of entries, or -1 for a menu that does not exist.
int GetMenuItemCount(HMENU hMenu);
// Fills the fields that fMask asks for from the entry at position item
// (fByPosition must be TRUE). For the text, dwTypeData and cch give a buffer
// and its size, and cch comes back as the number of characters copied (the
// text is cut to fit); with no buffer, cch comes back as the text's length.
BOOL GetMenuItemInfoA(HMENU hMenu, UINT item, BOOL fByPosition, MENUITEMINFO* lpmii);

// Opens the window's system menu with its top-left at screen point (X, Y):
// for a right click on the title bar, and under the icon for the icon and
// the keys (TFrameWidget::Press).
void ShowSystemMenu(HWND Wnd, int X, int Y);

// The system's version: major in the low byte, minor in the next, build in
// the high word.
DWORD GetVersion();
