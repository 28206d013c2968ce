#pragma once
// Colours and the small graphic objects a canvas draws with. Plain values:
// a canvas reads them at every drawing call, so `Canvas->Brush->Color = clRed`
// takes effect on the next shape.

#include <cstdint>
#include <string>

#include "platform/base/set.h"

// 0x00BBGGRR, the window system's layout. A high byte of 0xFF marks a system
// colour (low byte = the system's colour index), resolved when drawn.
using TColor = std::uint32_t;

// clWhite, clGreen and clYellow are the game's cell colours and are defined
// with the board; inside the platform layer white is written as 0xFFFFFF.
inline constexpr TColor clBlack = 0x000000, clMaroon = 0x000080, clRed = 0x0000FF,
                        clBlue = 0xFF0000, clNavy = 0x800000, clGray = 0x808080,
                        clSilver = 0xC0C0C0, clLime = 0x00FF00, clAqua = 0xFFFF00,
                        clFuchsia = 0xFF00FF, clOlive = 0x008080, clTeal = 0x808000,
                        clPurple = 0x800080;
inline constexpr TColor clBtnFace = 0xFF00000F, clWindowText = 0xFF000008, clWindow = 0xFF000005;

enum TFontStyle { fsBold, fsItalic, fsUnderline, fsStrikeOut };

// Built the classic way: TFontStyles() << fsBold.
using TFontStyles = TSet<TFontStyle>;

class TBrush {
public:
    TColor Color = 0xFFFFFF;
};

class TPen {
public:
    TColor Color = clBlack;
    int Width = 1; // 0 and 1 both draw one pixel; wider pens stay inside the shape's box
};

class TFont {
public:
    std::string Name = "MS Sans Serif";
    // Negative: character height (em size) in pixels. Positive: cell height
    // (ascent + descent) in pixels. 0: the toolkit's default size.
    int Height = -11;
    TFontStyles Style;
    TColor Color = clWindowText;

    // Points at 96 dpi, kept in Height as the classic library does.
    int Size() const { return -mulDiv(Height, 72, 96); }
    void SetSize(int points) { Height = -mulDiv(points, 96, 72); }

    friend bool operator==(const TFont&, const TFont&) = default;

private:
    // Rounds half away from zero, like the window system's MulDiv.
    static constexpr int mulDiv(int value, int numerator, int denominator) {
        const int product = value * numerator;
        const int half = denominator / 2;
        return (product < 0 ? product - half : product + half) / denominator;
    }
};
