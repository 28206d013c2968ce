#pragma once
// A canvas over an image the test owns, filled with a colour no drawing uses,
// so every pixel a call touches shows.

#include "platform/graphics/canvas_qt.h"

#include <QImage>
#include <QRect>
#include <memory>
#include <vector>

inline constexpr QRgb backdrop = 0x123456;

struct Surface {
    Surface(int width, int height)
        : Image(width, height, QImage::Format_RGB32), Canvas(std::make_unique<HDC__>(Image)) {
        Image.fill(backdrop);
        Canvas.Handle()->Changed = [this](const QRect& area) { Reported.push_back(area); };
    }

    QRgb At(int x, int y) const { return Image.pixel(x, y) & 0xFFFFFF; }
    HDC Dc() const { return Canvas.Handle(); }
    // The smallest rectangle holding every pixel of the region that is not
    // the backdrop.
    QRect Ink(const QRect& region = QRect(0, 0, 1 << 16, 1 << 16)) const {
        const QRect searched = region & Image.rect();
        QRect ink;
        for (int y = searched.top(); y <= searched.bottom(); ++y) {
            for (int x = searched.left(); x <= searched.right(); ++x) {
                if (At(x, y) != backdrop) {
                    ink |= QRect(x, y, 1, 1);
                }
            }
        }
        return ink;
    }

    QImage Image;
    TCanvas Canvas;
    std::vector<QRect> Reported; // what Changed was told, in order
};
