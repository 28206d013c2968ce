/*
 * Checks the canvas's Rectangle and Ellipse by drawing onto a Surface, whose backdrop colour makes
 * every touched pixel visible, and comparing each pixel with a rule worked out from the box. Each
 * test builds a fresh Surface, sets the pen and brush on its TCanvas, draws, then reads pixels
 * through At, the bounds of what changed through Ink, and the areas the canvas announced through
 * Reported. Boxes are half-open: X1 and Y1 lie inside the shape, X2 and Y2 one past it. The last
 * test swaps the application palette and puts the original back before it returns.
 */
#include "surface.h"

#include <QGuiApplication>
#include <QPalette>
#include <gtest/gtest.h>

namespace {

// Colours as At returns them, alpha masked off; black is what outlines come out as when the pen
// colour is left unset.
constexpr QRgb black = 0x000000, red = 0xFF0000, blue = 0x0000FF;

// Corners are given as the drawing calls take them, so {2, 3, 4, 5} covers a 2 x 2 block of pixels
// from (2, 3) to (3, 4).
struct Box {
    int X1, Y1, X2, Y2;
    int Width() const { return X2 - X1; }
    int Height() const { return Y2 - Y1; }
    bool Holds(int x, int y) const { return x >= X1 && x < X2 && y >= Y1 && y < Y2; }
};

// Lets SCOPED_TRACE and failure messages print a box as (X1, Y1, X2, Y2).
std::ostream& operator<<(std::ostream& out, const Box& box) {
    return out << "(" << box.X1 << ", " << box.Y1 << ", " << box.X2 << ", " << box.Y2 << ")";
}

// A board cell and its inner box, the thinnest boxes, and a few small ones.
const Box boxes[] = {{0, 78, 107, 156}, {3, 81, 104, 153}, {2, 3, 12, 9}, {2, 3, 4, 5},
                     {2, 3, 3, 9},      {2, 3, 12, 4},     {2, 3, 3, 4},  {5, 6, 106, 78},
                     {2, 3, 12, 13},    {2, 3, 9, 6},      {4, 4, 13, 12}};

// Pen widths 0 and 1 must give the same picture: a one-pixel black border on the box's outermost
// pixels, the brush colour inside, and nothing outside. A 2 x 2 box such as {2, 3, 4, 5} is all
// border, since every pixel is on an edge.
TEST(Rectangle, FillsTheBoxWithTheBorderJustInside) {
    for (int penWidth : {0, 1}) {
        for (const Box& box : boxes) {
            SCOPED_TRACE(::testing::Message() << box << " pen width " << penWidth);
            Surface surface(120, 170);
            surface.Canvas.Pen->Width = penWidth;
            surface.Canvas.Brush->Color = clRed;
            surface.Canvas.Rectangle(box.X1, box.Y1, box.X2, box.Y2);
            // A box one pixel wide or high has no inside, so {2, 3, 3, 9} must come out as a 1 x 6
            // black column.
            const bool allBorder = box.Width() == 1 || box.Height() == 1;
            for (int y = 0; y < 170; ++y) {
                for (int x = 0; x < 120; ++x) {
                    const bool edge =
                        x == box.X1 || x == box.X2 - 1 || y == box.Y1 || y == box.Y2 - 1;
                    // The whole image is scanned, so any stray pixel outside the box, even far
                    // from it, fails the test.
                    const QRgb expected = !box.Holds(x, y)    ? backdrop
                                          : allBorder || edge ? black
                                                              : red;
                    ASSERT_EQ(surface.At(x, y), expected) << "at " << x << ", " << y;
                }
            }
        }
    }
}

// Only the backdrop, black and blue may appear, so the ellipse is drawn without blended edges.
// Every row must be one gap-free run that starts and ends in black, mirrored in both axes within
// the box, and the ink's bounds must equal the box.
TEST(Ellipse, IsInscribedSymmetricAndOutlinedInsideTheBox) {
    for (const Box& box : boxes) {
        SCOPED_TRACE(::testing::Message() << box);
        Surface surface(120, 170);
        surface.Canvas.Brush->Color = clBlue;
        surface.Canvas.Ellipse(box.X1, box.Y1, box.X2, box.Y2);

        // The bounds of the ink equal the box, so the ellipse reaches all four sides and spills
        // past none of them.
        EXPECT_EQ(surface.Ink(), QRect(box.X1, box.Y1, box.Width(), box.Height()));
        for (int y = box.Y1; y < box.Y2; ++y) {
            int first = -1, last = -1;
            for (int x = box.X1; x < box.X2; ++x) {
                const QRgb pixel = surface.At(x, y);
                ASSERT_TRUE(pixel == backdrop || pixel == black || pixel == blue)
                    << "aliased colours only, at " << x << ", " << y;
                // The mirror of x within the box: for {2, 3, 12, 9}, x = 2 pairs with 11 and x = 6
                // with 7.
                ASSERT_EQ(pixel, surface.At(box.X2 - 1 - (x - box.X1), y)) << "mirrored left-right";
                ASSERT_EQ(pixel, surface.At(x, box.Y2 - 1 - (y - box.Y1))) << "mirrored up-down";
                if (pixel != backdrop) {
                    first = first < 0 ? x : first;
                    last = x;
                }
            }
            ASSERT_GE(first, 0) << "row " << y << " is empty";
            EXPECT_EQ(surface.At(first, y), black) << "row " << y << " starts with the border";
            EXPECT_EQ(surface.At(last, y), black) << "row " << y << " ends with the border";
            for (int x = first; x <= last; ++x) {
                ASSERT_NE(surface.At(x, y), backdrop) << "gap in row " << y << " at " << x;
            }
        }
        // Touches each edge around its middle.
        const int midX = box.X1 + (box.Width() - 1) / 2, midY = box.Y1 + (box.Height() - 1) / 2;
        // midX rounds down to the left of two middle columns: width 10 from X1 = 2 gives 2 + 9 / 2
        // = 6, of the middle pair 6 and 7.
        EXPECT_EQ(surface.At(midX, box.Y1), black);
        EXPECT_EQ(surface.At(midX, box.Y2 - 1), black);
        EXPECT_EQ(surface.At(box.X1, midY), black);
        EXPECT_EQ(surface.At(box.X2 - 1, midY), black);
        // Only boxes larger than 2 x 2 have corners the ellipse misses and a centre left over for
        // the brush.
        if (box.Width() > 2 && box.Height() > 2) {
            EXPECT_EQ(surface.At(box.X1, box.Y1), backdrop) << "corner";
            EXPECT_EQ(surface.At(box.X2 - 1, box.Y2 - 1), backdrop) << "corner";
            EXPECT_EQ(surface.At(midX, midY), blue) << "centre";
        }
    }
}

// A 3-wide pen lies wholly inside the box. The outermost three pixels take the pen colour and the
// rest the brush, so for {2, 3, 22, 15} the red part is x 5 to 18 and y 6 to 11.
TEST(Shapes, WidePenStaysInsideTheBox) {
    Surface surface(60, 60);
    surface.Canvas.Pen->Width = 3;
    surface.Canvas.Pen->Color = clBlue;
    surface.Canvas.Brush->Color = clRed;
    const Box rect{2, 3, 22, 15};
    surface.Canvas.Rectangle(rect.X1, rect.Y1, rect.X2, rect.Y2);
    // Scanning past the box, up to 25 x 20, checks that the wide pen does not spill outward.
    for (int y = 0; y < 20; ++y) {
        for (int x = 0; x < 25; ++x) {
            const bool inner =
                x >= rect.X1 + 3 && x < rect.X2 - 3 && y >= rect.Y1 + 3 && y < rect.Y2 - 3;
            const QRgb expected = !rect.Holds(x, y) ? backdrop : inner ? red : blue;
            ASSERT_EQ(surface.At(x, y), expected) << "at " << x << ", " << y;
        }
    }

    Surface round(60, 60);
    round.Canvas.Pen->Width = 3;
    round.Canvas.Brush->Color = clRed;
    const Box oval{2, 3, 33, 24}; // odd sizes: one middle pixel per edge
    round.Canvas.Ellipse(oval.X1, oval.Y1, oval.X2, oval.Y2);
    EXPECT_EQ(round.Ink(), QRect(oval.X1, oval.Y1, oval.Width(), oval.Height()));
    // With width 31 and height 21, midX = 2 + 15 = 17 and midY = 3 + 10 = 13 are the single middle
    // column and row.
    const int midX = oval.X1 + oval.Width() / 2, midY = oval.Y1 + oval.Height() / 2;
    // Along each middle line the first three pixels inward are the black pen, since no pen colour
    // was set, and the fourth is the red brush.
    for (int d = 0; d < 3; ++d) {
        EXPECT_EQ(round.At(midX, oval.Y1 + d), black) << d;
        EXPECT_EQ(round.At(midX, oval.Y2 - 1 - d), black) << d;
        EXPECT_EQ(round.At(oval.X1 + d, midY), black) << d;
        EXPECT_EQ(round.At(oval.X2 - 1 - d, midY), black) << d;
    }
    EXPECT_EQ(round.At(midX, oval.Y1 + 3), red);
    EXPECT_EQ(round.At(oval.X1 + 3, midY), red);
}

// Each drawing call announces to Changed the part of the surface it touched, clipped to the image.
// Both a rectangle and an ellipse are drawn over the same box, so each expected area must appear
// twice, in call order.
TEST(Shapes, ReportTheTouchedPixelsOfTheSurface) {
    struct Case {
        Box Shape;
        std::vector<QRect> Reported;
    };
    // A 15 x 15 shape at (15, 25) on a 20 x 30 surface keeps only its 5 x 5 top-left corner.
    const Case cases[] = {
        {{2, 3, 12, 9}, {QRect(2, 3, 10, 6)}},
        {{-5, -4, 5, 6}, {QRect(0, 0, 5, 6)}}, // clipped to the surface
        {{15, 25, 30, 40}, {QRect(15, 25, 5, 5)}},
        {{20, 0, 30, 5}, {}}, // wholly outside
        {{5, 5, 5, 9}, {}},   // empty
        {{9, 5, 5, 9}, {}},   // corners swapped: empty as well
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << c.Shape);
        Surface surface(20, 30);
        surface.Canvas.Rectangle(c.Shape.X1, c.Shape.Y1, c.Shape.X2, c.Shape.Y2);
        surface.Canvas.Ellipse(c.Shape.X1, c.Shape.Y1, c.Shape.X2, c.Shape.Y2);
        std::vector<QRect> twice = c.Reported;
        twice.insert(twice.end(), c.Reported.begin(), c.Reported.end());
        EXPECT_EQ(surface.Reported, twice);
        // A call that announces nothing must also change no pixel.
        if (c.Reported.empty()) {
            EXPECT_TRUE(surface.Ink().isEmpty());
        }
    }
}

// Brush colours named by system roles must take the colour the application palette holds for that
// role. The custom palette is set before drawing and the original is restored at the end, so later
// tests see the usual colours.
TEST(Shapes, SystemColoursFollowTheApplicationPalette) {
    const QPalette original = QGuiApplication::palette();
    QPalette custom = original;
    custom.setColor(QPalette::Button, QColor(0x10, 0x20, 0x30));
    custom.setColor(QPalette::WindowText, QColor(0x40, 0x50, 0x60));
    custom.setColor(QPalette::Base, QColor(0x70, 0x80, 0x90));
    QGuiApplication::setPalette(custom);
    const struct {
        TColor Color;
        QRgb Expected;
    } cases[] = {{clBtnFace, 0x102030}, {clWindowText, 0x405060}, {clWindow, 0x708090}};
    for (const auto& c : cases) {
        Surface surface(10, 10);
        surface.Canvas.Brush->Color = c.Color;
        surface.Canvas.Rectangle(0, 0, 10, 10);
        // std::hex prints the role's colour value on failure, so the failing case can be told
        // apart.
        EXPECT_EQ(surface.At(5, 5), c.Expected) << std::hex << c.Color;
    }
    QGuiApplication::setPalette(original);
}

} // namespace
