#pragma once
// Where an ending's banner is written on the board, in the language shown.

#include <string>

#include "platform/graphics/canvas.h"

struct TBannerText {
    std::string Text; // UTF-8, as TextOutA takes it
    int Left;
};

// English is a banner as written, its leading spaces placing it when it is
// written at EnglishLeft in Canvas's font. In English it stays exactly so.
// A translation has no spaces to place it: it is centred on the centre of
// the English banner's visible text, so that every language's banner sits
// where the English one does.
TBannerText PlaceBanner(TCanvas& Canvas, const std::string& English, int EnglishLeft);
