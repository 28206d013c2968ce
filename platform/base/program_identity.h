#pragma once
// Who the program is to the desktop: the name people see and its desktop
// entry. The program says so once, before Application->Initialize and its
// first sound; the windows and the sound stream carry it from then on.

#include <string>

struct TProgramIdentity {
    // As people see it: in the sound mixer and on the accessibility bus.
    std::string Name;
    // The desktop entry's file name without ".desktop", which is also the
    // icon's name: how a desktop finds the entry, its name and icon.
    std::string DesktopEntryId;
};

void SetProgramIdentity(TProgramIdentity Identity);
// Empty until set.
const TProgramIdentity& ProgramIdentity();
