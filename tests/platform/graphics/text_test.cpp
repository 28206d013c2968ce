/*
 * Tests text drawing through the GDI-style calls TextOutA, SetBkMode and SetTextColor, and through
 * TCanvas::TextOut, against QFontMetrics of the QFont that ToQFont builds from the canvas font.
 * The Banner fixture gives each test a 750 x 468 Surface set to bold 96-pixel Arial; Write draws a
 * C string with it and Metrics measures it. Positions are checked against metrics, not fixed
 * numbers, and allow a pixel of slack where rasterising rounds.
 */
#include "platform/graphics/font_map_qt.h"
#include "platform/graphics/gdi.h"

#include "surface.h"

#include <QFontMetrics>
#include <QPainter>
#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <gtest/gtest.h>

namespace {

// Colours as At returns them. SetTextColor takes its value with blue in the high byte, so 0x00FFFF
// comes out as yellow.
constexpr QRgb white = 0xFFFFFF, black = 0x000000, yellow = 0xFFFF00;

// The banner's window and font: "Arial", bold, 96 pixels.
class Banner : public ::testing::Test {
protected:
    Banner() {
        surface.Canvas.Font->Name = "Arial";
        surface.Canvas.Font->Height = -96;
        surface.Canvas.Font->Style = TFontStyles() << fsBold;
    }

    // Measures the same QFont the drawing uses, so expected positions follow the font that is
    // actually drawn.
    QFontMetrics Metrics() const { return QFontMetrics(ToQFont(*surface.Canvas.Font)); }
    // Passes the whole string's byte length and returns what TextOutA returns.
    BOOL Write(int x, int y, const char* text) {
        return TextOutA(surface.Dc(), x, y, text, static_cast<int>(std::strlen(text)));
    }

    Surface surface{750, 468};
};

// The point given to TextOutA is the top-left of the text cell, not the baseline. So the H's ink
// must start at y + ascent - capHeight and end on the row just above the baseline, at y + ascent -
// 1.
TEST_F(Banner, PutsTheTopLeftOfTheTextCellAtThePoint) {
    SetBkMode(surface.Dc(), TRANSPARENT);
    EXPECT_EQ(Write(110, 180, "H"), TRUE);
    const QFontMetrics metrics = Metrics();
    const QRect ink = surface.Ink();
    // A capital stands on the baseline and reaches up to the cap height.
    EXPECT_NEAR(ink.top(), 180 + metrics.ascent() - metrics.capHeight(), 1);
    EXPECT_NEAR(ink.bottom(), 180 + metrics.ascent() - 1, 1);
    EXPECT_NEAR(ink.left(), 110 + metrics.leftBearing(QLatin1Char('H')), 1);
    // Had the point been taken as the baseline, the ink would start above row 180 and this check
    // would fail.
    EXPECT_GT(ink.top(), 180);
}

TEST_F(Banner, WritesInTheTextColour) {
    SetBkMode(surface.Dc(), TRANSPARENT);
    SetTextColor(surface.Dc(), 0x00FFFF);
    Write(110, 180, "H");
    const QRect ink = surface.Ink();
    // Four pixels in from the ink's left edge lies inside the left stem of this bold 96-pixel H.
    EXPECT_EQ(surface.At(ink.left() + 4, ink.center().y()), yellow) << "inside the left stem";

    // The colour is read at every call, not kept with the text.
    SetTextColor(surface.Dc(), 0x000000);
    // The second H starts 300 pixels further right, so the same stem point moves to ink.left() + 4
    // + 300.
    Write(410, 180, "H");
    EXPECT_EQ(surface.At(ink.left() + 304, ink.center().y()), black);
}

// In transparent mode only glyph ink may change: the cell's top row, the row 4 above the cap
// height, and the hole between the stems of the U all stay backdrop.
TEST_F(Banner, TransparentLeavesThePixelsBetweenLettersAlone) {
    SetBkMode(surface.Dc(), TRANSPARENT);
    Write(110, 180, "QUADREL 4");
    const QFontMetrics metrics = Metrics();
    const int cellTop = 180, capTop = 180 + metrics.ascent() - metrics.capHeight();
    for (int x = 100; x < 750; ++x) {
        ASSERT_EQ(surface.At(x, cellTop), backdrop) << x;
        ASSERT_EQ(surface.At(x, capTop - 4), backdrop) << x;
    }
    // Between the stems of the U, halfway up.
    const int u = 110 + metrics.horizontalAdvance(QStringLiteral("Q")) +
                  metrics.horizontalAdvance(QStringLiteral("U")) / 2;
    EXPECT_EQ(surface.At(u, capTop + metrics.capHeight() / 2), backdrop);
    // One call announces one area, and that area must contain everything drawn.
    ASSERT_EQ(surface.Reported.size(), 1u);
    EXPECT_TRUE(surface.Reported[0].contains(surface.Ink()));
}

// Without SetBkMode the context draws opaque: the whole cell, as wide as the string's advance and
// as tall as the font's height, turns white, and the rows and columns just outside it stay
// backdrop.
TEST_F(Banner, OpaqueFillsTheTextCellWithWhite) {
    Write(110, 180, "QUADREL 4"); // contexts start opaque
    const QFontMetrics metrics = Metrics();
    const QRect cell(110, 180, metrics.horizontalAdvance(QStringLiteral("QUADREL 4")),
                     metrics.height());
    for (int x = cell.left() - 1; x <= cell.right() + 1; ++x) {
        const QRgb inside = cell.contains(x, cell.top()) ? white : backdrop;
        ASSERT_EQ(surface.At(x, cell.top()), inside) << x;
        ASSERT_EQ(surface.At(x, cell.top() + 5), inside) << x;
        ASSERT_EQ(surface.At(x, cell.top() - 1), backdrop) << x;
        ASSERT_EQ(surface.At(x, cell.bottom() + 1), backdrop) << x;
    }
    ASSERT_EQ(surface.Reported.size(), 1u);
    EXPECT_TRUE(surface.Reported[0].contains(cell));
}

// A count of 0 draws and announces nothing in either mode. A count of 1 draws only the first byte,
// and must match a lone "Q" pixel for pixel.
TEST_F(Banner, WritesOnlyTheGivenLength) {
    for (int mode : {TRANSPARENT, OPAQUE}) {
        SetBkMode(surface.Dc(), mode);
        EXPECT_EQ(TextOutA(surface.Dc(), 110, 180, "QUADREL 4", 0), TRUE);
        EXPECT_TRUE(surface.Ink().isEmpty()) << mode;
        EXPECT_TRUE(surface.Reported.empty()) << mode;
    }

    SetBkMode(surface.Dc(), TRANSPARENT);
    TextOutA(surface.Dc(), 110, 180, "QUADREL 4", 1);
    // A second surface with the same font gives the reference image of the first character drawn
    // alone.
    Surface alone(750, 468);
    *alone.Canvas.Font = *surface.Canvas.Font;
    SetBkMode(alone.Dc(), TRANSPARENT);
    TextOutA(alone.Dc(), 110, 180, "Q", 1);
    EXPECT_EQ(surface.Image, alone.Image);
}

// Rendering through our text path must match Qt drawing the same string
// straight onto the picture, up to rounding in the blend of the edges.
TEST_F(Banner, MatchesDirectDrawingOfTheSameText) {
    // The accented Latin letters and the Cyrillic ones are passed as UTF-8 bytes, so the text path
    // must decode UTF-8 to match what QString::fromUtf8 yields.
    const struct {
        const char* Bytes;
        QString Text;
    } cases[] = {{"QUADREL 4", QStringLiteral("QUADREL 4")},
                 {"  YOU WIN!", QStringLiteral("  YOU WIN!")},
                 {"\xC3\x84rger \xC3\xBC\xC3\x9F", QString::fromUtf8("\u00C4rger \u00FC\u00DF")},
                 {"\xD0\x9F\xD0\x9E\xD0\x91\xD0\x95\xD0\x94\xD0\x90!",
                  QString::fromUtf8("\u041F\u041E\u0411\u0415\u0414\u0410!")}}; // UTF-8
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Bytes);
        Surface ours(750, 468);
        *ours.Canvas.Font = *surface.Canvas.Font;
        SetBkMode(ours.Dc(), TRANSPARENT);
        SetTextColor(ours.Dc(), 0x00FFFF);
        TextOutA(ours.Dc(), 116, 186, c.Bytes, static_cast<int>(std::strlen(c.Bytes)));

        QImage reference(750, 468, QImage::Format_RGB32);
        reference.fill(backdrop);
        const QFont font = ToQFont(*surface.Canvas.Font);
        QPainter painter(&reference);
        painter.setFont(font);
        painter.setPen(QColor(yellow));
        // QPainter::drawText takes the baseline, so the reference adds the ascent to the cell top
        // that TextOutA is given.
        painter.drawText(QPoint(116, 186 + QFontMetrics(font).ascent()), c.Text);
        painter.end();

        // worst is the largest difference on any colour channel of any pixel; up to 2 allows for
        // rounding in the blend of glyph edges.
        int worst = 0;
        for (int y = 0; y < 468; ++y) {
            for (int x = 0; x < 750; ++x) {
                const QRgb a = ours.Image.pixel(x, y), b = reference.pixel(x, y);
                worst = std::max({worst, std::abs(qRed(a) - qRed(b)),
                                  std::abs(qGreen(a) - qGreen(b)), std::abs(qBlue(a) - qBlue(b))});
            }
        }
        EXPECT_LE(worst, 2);
        // Two images that were both left empty would also match, so some ink must be there.
        EXPECT_FALSE(ours.Ink().isEmpty());
    }
}

// The canvas font is read at every call. After Height changes to -24, the second H must have the
// new cap height, which is less than a third of the first H's.
TEST_F(Banner, FollowsTheFontFromCallToCall) {
    SetBkMode(surface.Dc(), TRANSPARENT);
    const int bigCap = Metrics().capHeight();
    Write(10, 10, "H");
    surface.Canvas.Font->Height = -24;
    Write(600, 10, "H");
    // Ink is searched in separate columns of the surface, so each H is measured alone.
    EXPECT_NEAR(surface.Ink(QRect(0, 0, 300, 468)).height(), bigCap, 1);
    EXPECT_NEAR(surface.Ink(QRect(600, 0, 150, 468)).height(), Metrics().capHeight(), 1);
    EXPECT_LT(Metrics().capHeight() * 3, bigCap);
}

// TCanvas::TextOut paints the text cell in the brush colour and the glyph in the font colour.
// Pixel (10, 10) is the cell's corner above the letter, and (9, 10), just left of the cell, stays
// backdrop.
TEST(CanvasText, UsesTheFontColourOnTheBrushColour) {
    Surface surface(200, 100);
    surface.Canvas.Font->Name = "Arial";
    surface.Canvas.Font->Height = -48;
    surface.Canvas.Font->Style = TFontStyles() << fsBold;
    surface.Canvas.Font->Color = clBlue;
    surface.Canvas.Brush->Color = clRed;
    surface.Canvas.TextOut(10, 10, "H");
    const QFontMetrics metrics(ToQFont(*surface.Canvas.Font));
    EXPECT_EQ(surface.At(10, 10), 0xFF0000u) << "the cell's top-left, above the letter";
    // Three pixels into the stem and five rows above the baseline lands inside the H's left stem.
    EXPECT_EQ(surface.At(10 + metrics.leftBearing(QLatin1Char('H')) + 3, 10 + metrics.ascent() - 5),
              0x0000FFu)
        << "in the stem";
    EXPECT_EQ(surface.At(9, 10), backdrop);
}

} // namespace
