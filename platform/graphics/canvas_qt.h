#pragma once
// For the layers above graphics, in the toolkit's types: how a window or a
// bitmap puts a TCanvas on pixels it owns, and what stands behind an HDC.
//
//   QImage surface = NewSurface(QSize(w, h));          // owned by the caller
//   TCanvas canvas(std::make_unique<HDC__>(surface));
//   canvas.Handle()->Changed = [](const QRect& r) { /* show r at once */ };
//
// Each drawing call opens and ends its own QPainter (cheap next to the
// drawing), so between calls the owner may read, copy, resize or replace the
// image freely. The surface stays Format_RGB32 at a device-pixel ratio of 1:
// coordinates are its pixels. A window keeps its canvas's font in step by
// assigning it (`*canvas.Font = formFont`).
// The image behind a TBitmap is bitmap.Canvas()->Handle()->Surface.

#include "platform/graphics/canvas.h"
#include "platform/graphics/gdi.h"

#include <QColor>
#include <QFont>
#include <QImage>
#include <QPoint>
#include <QRect>
#include <QString>
#include <QStringView>
#include <functional>
#include <optional>
#include <vector>

// A blank Format_RGB32 image for a canvas, its pixels mapped in one go: the
// page faults of touching a fresh image pixel by pixel cost more than the
// drawing on a virtual machine (about 5 ms for a 750 x 546 picture). Pages
// warmed ahead (surface_memory_qt.h) are taken first. Null for an empty size.
QImage NewSurface(QSize size);

// A system colour (clBtnFace, ...) comes from the application's palette.
QColor ToQColor(TColor color);

struct HDC__ {
    explicit HDC__(QImage& surface) : Surface(surface) {}

    QImage& Surface;
    // Called after each drawing call with the pixels it may have changed,
    // clipped to the surface; not called when nothing was drawn.
    std::function<void(const QRect&)> Changed;

    // The GDI state of the context (platform/graphics/gdi.h).
    COLORREF TextColor = 0x000000;
    int BkMode = OPAQUE;
    COLORREF BkColor = 0xFFFFFF;

    const TFont* Font = nullptr; // the owning canvas's font

    // Text cell top-left at (X, Y) in the current font; the cell is filled
    // with background first when one is given.
    void WriteText(int X, int Y, QStringView text, const QColor& color,
                   std::optional<QColor> background);
    // How far the pen moves over text in the current font.
    int TextAdvance(QStringView text);
    // Clips area to the surface and reports it to Changed.
    void Touched(const QRect& area) const;

private:
    // Resolved font of the last TFont state drawn with.
    struct TResolvedFont {
        TFont State;
        QFont Font;
        int Ascent = 0;
        int Height = 0;
    };
    // Big glyphs are drawn from outlines on every call (slow: ~0.5 ms for a
    // 96 px banner), so each text run is rendered once and then composited.
    struct TTextRun {
        QString Text;
        QRgb Color;
        int Advance;
        QPoint InkOffset; // of Image from the cell's top-left
        QImage Image;     // premultiplied ARGB, transparent where there is no ink
    };

    const TResolvedFont& currentFont();
    const TTextRun& textRun(QStringView text, const QColor& color);

    std::optional<TResolvedFont> font;
    std::vector<TTextRun> runs; // for font, oldest first
};
