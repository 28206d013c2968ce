#pragma once
// A drawing surface with the classic canvas calls. The pixels belong to
// whoever made the canvas (a bitmap, a window's client area); the canvas
// owns its brush, pen and font and its device context (Handle) for the GDI
// calls in platform/graphics/gdi.h.

#include "platform/base/win_types.h"
#include "platform/graphics/graphics.h"

#include <memory>
#include <string_view>

class TCanvas {
public:
    // The device context is made by the owner of the pixels (platform/graphics/canvas_qt.h).
    explicit TCanvas(std::unique_ptr<HDC__> dc);
    ~TCanvas();
    TCanvas(const TCanvas&) = delete;
    TCanvas& operator=(const TCanvas&) = delete;

    TBrush* const Brush;
    TPen* const Pen;
    TFont* const Font;

    // The box covers pixel columns X1..X2-1 and rows Y1..Y2-1. It is filled
    // with the brush and outlined with the pen just inside its edges, without
    // antialiasing. A box one pixel wide or high is all outline; an empty box
    // (X2 <= X1 or Y2 <= Y1) draws nothing.
    void Rectangle(int X1, int Y1, int X2, int Y2);
    // The ellipse inscribed in the same box, touching its four edges at their
    // middles.
    void Ellipse(int X1, int Y1, int X2, int Y2);
    // Top-left of the text cell at (X, Y), in the font's colour on the brush
    // colour. Text is UTF-8.
    void TextOut(int X, int Y, std::string_view text);
    // How far TextOut's pen moves over text in the current font, in pixels.
    int TextWidth(std::string_view text);

    HDC Handle() const { return context.get(); }

private:
    TBrush brush;
    TPen pen;
    TFont font;
    std::unique_ptr<HDC__> context;
};
