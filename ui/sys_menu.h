#pragma once
// Unit SysMenu: TOvrinSystemMenu, a non-visual component that copies the
// items of a popup menu into its owner form's system menu, at a chosen
// position, and clicks the item whose entry the user chooses there.
//
// It finds out about a chosen entry through Application->OnMessage, whose
// handler it takes over at Loaded (calling the one it found first) and gives
// back when destroyed. It does not watch its popup menu: the menu must live
// as long as the component is asked to rebuild or dispatch.

#include <cstdint>

#include "platform/base/win_types.h"
#include "platform/components/component.h"
#include "platform/components/events.h"
#include "platform/components/menu.h"

class TOvrinSystemMenu : public TComponent {
public:
    // Position -1 (append), no popup menu. The owner must be a form.
    explicit TOvrinSystemMenu(TComponent* AOwner);
    ~TOvrinSystemMenu() override;
    void Loaded() override;

    TPopupMenu* PopupMenu() const { return popupMenu; }
    void SetPopupMenu(TPopupMenu* Value);
    // The system-menu position of the first entry; -1 appends at the end.
    std::int32_t Position() const { return position; }
    void SetPosition(std::int32_t Value);

    static const TComponentClass& StaticClass();

protected:
    // Inserts every top-level item of the popup menu into the owner's system
    // menu; entries of earlier rebuilds stay. Throws EInvalidCast when the
    // owner is not a form.
    void RebuildSystemMenu();
    void InsertSystemMenuEntry(TMenuItem* Item, HMENU Menu, std::int32_t Pos);
    // The application's message handler once Loaded has run.
    void HandleAppMessage(MSG& Msg, bool& Handled);
    // Clicks the popup-menu item whose identifier the system command names.
    void DispatchSystemCommand(MSG& Msg);

private:
    TPopupMenu* popupMenu = nullptr;
    std::int32_t position;
    TMessageEvent PreviousOnMessage;
};
