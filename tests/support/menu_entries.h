/*
 * Reads a window-system menu back into plain values that tests can compare. MenuEntries asks
 * GetMenuItemInfoA for each position's type, state, id, submenu and text, and MenuTexts keeps only
 * the texts. The defaulted equality and the stream operator let gtest compare whole entry lists
 * and print a mismatch readably.
 */
#pragma once
// Reads a window-system menu back through the menu services, entry by entry.

#include <ostream>
#include <string>
#include <vector>

#include "platform/window/system_menu.h"

struct TEntryView {
    UINT Type = 0;
    UINT State = 0;
    UINT ID = 0;
    HMENU SubMenu = nullptr;
    std::string Text;

    bool operator==(const TEntryView&) const = default;
};

inline std::ostream& operator<<(std::ostream& out, const TEntryView& e) {
    // Type, state and id are printed in hex, and std::dec switches back so later output on the
    // same stream is decimal again.
    return out << "{type 0x" << std::hex << e.Type << ", state 0x" << e.State << ", id 0x" << e.ID
               << std::dec << ", sub " << e.SubMenu << ", \"" << e.Text << "\"}";
}

inline std::vector<TEntryView> MenuEntries(HMENU Menu) {
    std::vector<TEntryView> entries;
    for (int i = 0; i < GetMenuItemCount(Menu); ++i) {
        char text[256];
        MENUITEMINFO info;
        info.cbSize = sizeof info;
        info.fMask = MIIM_FTYPE | MIIM_STATE | MIIM_ID | MIIM_SUBMENU | MIIM_STRING;
        info.dwTypeData = text;
        // cch gives the buffer's size, so the service has a limit to write the text within.
        info.cch = sizeof text;
        // Stops at the first entry that cannot be read and keeps the entries read before it.
        if (!GetMenuItemInfoA(Menu, static_cast<UINT>(i), TRUE, &info))
            break;
        entries.push_back({info.fType, info.fState, info.wID, info.hSubMenu, text});
    }
    return entries;
}

inline std::vector<std::string> MenuTexts(HMENU Menu) {
    std::vector<std::string> texts;
    for (const TEntryView& entry : MenuEntries(Menu))
        texts.push_back(entry.Text);
    return texts;
}
