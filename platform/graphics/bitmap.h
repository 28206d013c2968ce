#pragma once
// A true-colour off-screen picture with its own canvas.

#include "platform/graphics/canvas.h"

#include <memory>

class TBitmap {
public:
    TBitmap(); // 0 x 0
    ~TBitmap();
    TBitmap(const TBitmap&) = delete;
    TBitmap& operator=(const TBitmap&) = delete;

    int Width() const;
    int Height() const;
    // Keeps the pixels the old and new sizes share; new pixels are white.
    void SetSize(int Width, int Height);

    TCanvas* Canvas() { return canvas.get(); }

private:
    struct TPixels;
    std::unique_ptr<TPixels> pixels;
    std::unique_ptr<TCanvas> canvas;
};
