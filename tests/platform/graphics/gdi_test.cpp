/*
 * Checks the GDI layer over Qt images. BitBlt with SRCCOPY copies only the part of a block inside
 * both surfaces and reports that part as changed. It copies overlapping blocks within one surface
 * correctly and refuses other raster operations. Device-context setters return the old value, per
 * context. Each source pixel's colour encodes its own coordinates, so a wrong offset shows as a
 * wrong colour.
 */
#include "platform/graphics/gdi.h"

#include "surface.h"

#include <gtest/gtest.h>

namespace {

// A colour that tells where in the source picture a pixel came from.
QRgb origin(int x, int y) {
    // Red holds the low eight bits of x and green those of y; blue holds the higher bits of x in
    // its upper half and those of y in its lower half. (749, 549) gives red 237, green 37, blue
    // 0x22, and colours stay distinct while both coordinates are below 4096.
    return qRgb(x & 0xFF, y & 0xFF, ((x >> 8) << 4) | (y >> 8)) & 0xFFFFFF;
}

void paintOrigins(Surface& surface) {
    for (int y = 0; y < surface.Image.height(); ++y) {
        for (int x = 0; x < surface.Image.width(); ++x) {
            surface.Image.setPixel(x, y, origin(x, y));
        }
    }
}

struct Blit {
    int X, Y, Width, Height, XSrc, YSrc;
};

std::ostream& operator<<(std::ostream& out, const Blit& b) {
    return out << "to (" << b.X << ", " << b.Y << ") " << b.Width << "x" << b.Height << " from ("
               << b.XSrc << ", " << b.YSrc << ")";
}

// The pixel BitBlt must leave at (x, y): copied where both the target lies in
// the block and its source in the picture, untouched elsewhere.
QRgb expectedAfter(const Blit& b, const QSize& source, int x, int y) {
    const int sx = x - b.X + b.XSrc, sy = y - b.Y + b.YSrc;
    const bool inBlock = x >= b.X && x < b.X + b.Width && y >= b.Y && y < b.Y + b.Height;
    const bool inPicture = sx >= 0 && sx < source.width() && sy >= 0 && sy < source.height();
    return inBlock && inPicture ? origin(sx, sy) : backdrop;
}

TEST(BitBlt, CopiesWhatLiesInsideBothPictures) {
    // Reported is the clipped block. In the third case source x 4 to 13 is cut to 4 to 9 and y 6
    // to 15 to 6 to 9, giving 6 by 4 at (5, 5). In the fourth the source starts at (-3, -2), so
    // copying starts at (8, 7). The last three copy nothing: target past the surface, source past
    // the picture, zero width.
    const struct {
        QSize Source, Dest;
        Blit Copy;
        QRect Reported; // empty: nothing reported
    } cases[] = {
        // The board: a block taller than the picture, shifted up into a lower window.
        {{750, 550}, {750, 468}, {0, -78, 750, 600, 0, 0}, {0, 0, 750, 468}},
        {{10, 10}, {20, 20}, {3, 4, 5, 5, 1, 2}, {3, 4, 5, 5}},
        {{10, 10}, {20, 20}, {5, 5, 10, 10, 4, 6}, {5, 5, 6, 4}},     // source beyond its picture
        {{10, 10}, {20, 20}, {5, 5, 8, 8, -3, -2}, {8, 7, 5, 6}},     // source before its picture
        {{30, 30}, {20, 20}, {-4, -6, 30, 30, 0, 0}, {0, 0, 20, 20}}, // target before the surface
        {{30, 30}, {20, 20}, {15, 12, 30, 30, 2, 2}, {15, 12, 5, 8}}, // target beyond it
        {{10, 10}, {20, 20}, {20, 0, 5, 5, 0, 0}, {}},
        {{10, 10}, {20, 20}, {0, 0, 5, 5, 10, 0}, {}},
        {{10, 10}, {20, 20}, {0, 0, 0, 5, 0, 0}, {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(::testing::Message() << c.Copy);
        Surface source(c.Source.width(), c.Source.height());
        paintOrigins(source);
        Surface dest(c.Dest.width(), c.Dest.height());
        const Blit& b = c.Copy;
        EXPECT_EQ(
            BitBlt(dest.Dc(), b.X, b.Y, b.Width, b.Height, source.Dc(), b.XSrc, b.YSrc, SRCCOPY),
            TRUE);
        for (int y = 0; y < c.Dest.height(); ++y) {
            for (int x = 0; x < c.Dest.width(); ++x) {
                ASSERT_EQ(dest.At(x, y), expectedAfter(b, c.Source, x, y)) << x << ", " << y;
            }
        }
        // Only the target records a rectangle, the clipped one, and only when something was
        // copied.
        EXPECT_EQ(dest.Reported,
                  c.Reported.isEmpty() ? std::vector<QRect>{} : std::vector<QRect>{c.Reported});
        EXPECT_TRUE(source.Reported.empty());
    }
}

TEST(BitBlt, CopiesOverlappingBlocksWithinOnePicture) {
    // The four blocks move down-right, up-left, right and down over their own pixels. Expected
    // colours come from the pixels as they were before, so every source pixel must be read before
    // it is overwritten.
    for (const Blit& b : {Blit{2, 3, 8, 8, 0, 0}, Blit{0, 0, 8, 8, 2, 3}, Blit{3, 0, 8, 8, 0, 0},
                          Blit{0, 1, 8, 8, 0, 0}}) {
        SCOPED_TRACE(::testing::Message() << b);
        Surface surface(12, 12);
        paintOrigins(surface);
        const QImage before = surface.Image.copy();
        BitBlt(surface.Dc(), b.X, b.Y, b.Width, b.Height, surface.Dc(), b.XSrc, b.YSrc, SRCCOPY);
        for (int y = 0; y < 12; ++y) {
            for (int x = 0; x < 12; ++x) {
                const bool inBlock =
                    x >= b.X && x < b.X + b.Width && y >= b.Y && y < b.Y + b.Height;
                const QRgb expected = inBlock ? origin(x - b.X + b.XSrc, y - b.Y + b.YSrc)
                                              : before.pixel(x, y) & 0xFFFFFF;
                ASSERT_EQ(surface.At(x, y), expected) << x << ", " << y;
            }
        }
    }
}

TEST(BitBlt, RefusesOtherRasterOperations) {
    constexpr DWORD SRCPAINT = 0x00EE0086;
    Surface source(10, 10);
    paintOrigins(source);
    Surface dest(10, 10);
    EXPECT_EQ(BitBlt(dest.Dc(), 0, 0, 10, 10, source.Dc(), 0, 0, SRCPAINT), FALSE);
    // The refused copy leaves nothing drawn on the target.
    EXPECT_TRUE(dest.Ink().isEmpty());
}

TEST(DeviceContext, SettersReturnThePreviousValue) {
    Surface surface(4, 4);
    HDC dc = surface.Dc();
    EXPECT_EQ(SetTextColor(dc, 0x00FFFF), 0x000000u) << "starts black";
    EXPECT_EQ(SetTextColor(dc, 0x123456), 0x00FFFFu);
    EXPECT_EQ(SetBkMode(dc, TRANSPARENT), OPAQUE) << "starts opaque";
    EXPECT_EQ(SetBkMode(dc, TRANSPARENT), TRANSPARENT);
    // An unknown mode returns 0 and leaves the mode as it was.
    EXPECT_EQ(SetBkMode(dc, 7), 0) << "unknown mode refused";
    EXPECT_EQ(SetBkMode(dc, OPAQUE), TRANSPARENT) << "and the mode kept";

    Surface other(4, 4);
    EXPECT_EQ(SetTextColor(other.Dc(), 0), 0x000000u) << "each context has its own state";
}

} // namespace
