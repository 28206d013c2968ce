#pragma once
// For the menu components: what stands behind an HMENU, the window
// system's menu popup, and the test seam of GetVersion.

#include <string>
#include <vector>

#include "platform/window/system_menu.h"

struct HMENU__ {
    struct TEntry {
        UINT Type = MFT_STRING; // MFT_* bits
        UINT State = 0;         // MFS_* bits
        UINT ID = 0;
        HMENU SubMenu = nullptr;
        ULONG_PTR Data = 0;
        std::string Text;
    };
    std::vector<TEntry> Entries;
};

// The menu behind a handle, or nullptr once it has been destroyed.
HMENU__* FindMenu(HMENU Menu);

// While one of these lives, GetVersion returns Version: tests run the paths
// that depend on an older system.
class TVersionOverride {
public:
    explicit TVersionOverride(DWORD Version);
    ~TVersionOverride();
    TVersionOverride(const TVersionOverride&) = delete;
    TVersionOverride& operator=(const TVersionOverride&) = delete;

private:
    const TVersionOverride* previous;
    DWORD version;
    friend DWORD GetVersion();
};
