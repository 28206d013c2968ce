#pragma once
// For the application object: choosing the display the toolkit opens.

// Finds a display the toolkit can open and tells the toolkit to use it
// (through QT_QPA_PLATFORM, before the application object is made). The
// order is the toolkit's own: what QT_QPA_PLATFORM lists, else Wayland first
// in a Wayland session and X first anywhere else; a display that does not
// open is passed over for the next. When none opens, the process writes one
// line to stderr naming every display it tried, and exits with status 1
// (the toolkit would abort with a core dump).
void ChooseDisplay();
