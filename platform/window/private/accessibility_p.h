#pragma once
// The windows' own accessibility: frames read as windows with their title
// bar's icon and buttons, client areas read as grids where the window's
// owner set one (platform/window/accessibility.h).

// Installs the accessibility of the layer's windows, once.
void InstallAccessibleWindows();
