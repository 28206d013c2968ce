#pragma once
// For the layers above graphics: the installed face and size that stand in
// for a classic font description. Faces the program names map to metric or
// look-alike faces; an installed face is used as it is; anything else gets
// the default sans-serif face.
//   "Arial"         -> Liberation Sans (same metrics)
//   "Verdana"       -> DejaVu Sans (same wide, open design)
//   "MS Sans Serif" -> Liberation Sans (close in width at dialog sizes, so
//                      texts laid out for it still fit)

#include "platform/graphics/graphics.h"

#include <QFont>
#include <QString>
#include <string_view>
#include <thread>

QString InstalledFamily(std::string_view name);

// Resolving a font is slow (font database, metrics): callers that draw often
// keep the result while the TFont stays the same.
QFont ToQFont(const TFont& font);

// Reads the system's font configuration and font lists on a thread of its
// own (about 10 ms), for the time the toolkit spends connecting to the
// display; the first text drawn then waits only for the toolkit's share.
// The thread is joined when the returned object goes.
std::jthread WarmUpFontConfiguration();
