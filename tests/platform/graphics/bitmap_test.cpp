/*
 * Checks TBitmap resizing. Drawing on a new 0 by 0 bitmap does nothing. Each SetSize keeps the
 * pixels both sizes share, whitens new ones and drops cut pixels for good. at() reads a pixel with
 * alpha masked off.
 */
#include "platform/graphics/bitmap.h"

#include "platform/graphics/canvas_qt.h"

#include <gtest/gtest.h>

namespace {

QRgb at(TBitmap& bitmap, int x, int y) {
    return bitmap.Canvas()->Handle()->Surface.pixel(x, y) & 0xFFFFFF;
}

TEST(Bitmap, ResizingKeepsSharedPixelsAndWhitensNewOnes) {
    TBitmap bitmap;
    EXPECT_EQ(bitmap.Width(), 0);
    EXPECT_EQ(bitmap.Height(), 0);
    bitmap.Canvas()->Rectangle(0, 0, 4, 4); // nothing to draw on yet

    bitmap.SetSize(6, 4);
    bitmap.Canvas()->Brush->Color = clRed;
    bitmap.Canvas()->Rectangle(1, 1, 5, 4);
    bitmap.SetSize(8, 6);
    ASSERT_EQ(bitmap.Width(), 8);
    ASSERT_EQ(bitmap.Height(), 6);
    EXPECT_EQ(bitmap.Canvas()->Handle()->Surface.size(), QSize(8, 6));
    for (int y = 0; y < 6; ++y) {
        for (int x = 0; x < 8; ++x) {
            const bool box = x >= 1 && x <= 4 && y >= 1 && y <= 3;
            const bool inside = x >= 2 && x <= 3 && y == 2;
            // Rectangle(1, 1, 5, 4) leaves out its right and bottom edges: the black outline spans
            // x 1 to 4 and y 1 to 3, the red fill only x 2 to 3 on row 2.
            const QRgb expected = !box ? 0xFFFFFF : inside ? 0xFF0000 : 0x000000;
            ASSERT_EQ(at(bitmap, x, y), expected) << x << ", " << y;
        }
    }

    bitmap.SetSize(3, 2);
    EXPECT_EQ(at(bitmap, 0, 0), 0xFFFFFFu);
    EXPECT_EQ(at(bitmap, 2, 1), 0x000000u);
    bitmap.SetSize(5, 5);
    EXPECT_EQ(at(bitmap, 3, 1), 0xFFFFFFu) << "cut pixels do not come back";
    EXPECT_EQ(at(bitmap, 2, 1), 0x000000u);
}

} // namespace
