#include "platform/window_p.h"

// Until the menu services exist, the frame's system-menu gestures open
// nothing.
void ShowSystemMenu(HWND, int, int) {}
