/*
 * Keeps a TBitmap's pixels in a QImage behind a pointer, and the bitmap's canvas draws straight
 * onto that image through its device context. SetSize builds a new white surface and copies over
 * the top-left block that both sizes share.
 */
#include "platform/graphics/bitmap.h"

#include "platform/graphics/canvas_qt.h"

#include <algorithm>
#include <cstring>

struct TBitmap::TPixels {
    QImage Image;
};

// pixels is declared and built before canvas because the device context keeps a reference to the
// image. SetSize replaces the image by assignment, so that reference stays valid.
TBitmap::TBitmap()
    : pixels(std::make_unique<TPixels>()),
      canvas(std::make_unique<TCanvas>(std::make_unique<HDC__>(pixels->Image))) {}

TBitmap::~TBitmap() = default;

int TBitmap::Width() const {
    return pixels->Image.width();
}

int TBitmap::Height() const {
    return pixels->Image.height();
}

void TBitmap::SetSize(int Width, int Height) {
    QImage& image = pixels->Image;
    Width = std::max(Width, 0);
    Height = std::max(Height, 0);
    if (Width == image.width() && Height == image.height()) {
        return;
    }
    QImage resized = NewSurface(QSize(Width, Height));
    resized.fill(0xFFFFFFFF);
    const int keptRows = std::min(Height, image.height());
    // Shrinking 4 x 3 to 2 x 5 copies rows 0 to 2, 8 bytes each, and leaves rows 3 and 4 white.
    const std::size_t keptBytes = std::min(Width, image.width()) * sizeof(QRgb);
    for (int y = 0; y < keptRows; ++y) {
        std::memcpy(resized.scanLine(y), image.constScanLine(y), keptBytes);
    }
    image = std::move(resized);
}
