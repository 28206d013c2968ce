/*
 * Checks how TFont maps to Qt fonts. Names resolve to installed faces regardless of case, and an
 * unknown name falls back to the system's sans-serif. A negative Height sets the pixel size, a
 * positive one the ascent plus descent within one pixel. Styles carry over, and Size converts
 * points at 96 dpi.
 */
#include "platform/graphics/font_map_qt.h"

#include <QFontInfo>
#include <QFontMetrics>
#include <gtest/gtest.h>

namespace {

TFont named(const char* name) {
    TFont font;
    font.Name = name;
    return font;
}

TEST(FontMap, NamesResolveToInstalledFaces) {
    const struct {
        const char* Name;
        QString Family;
    } cases[] = {
        {"Arial", "Liberation Sans"},
        {"arial", "Liberation Sans"},
        {"Verdana", "DejaVu Sans"},
        {"MS Sans Serif", "Liberation Sans"},
        {"DejaVu Serif", "DejaVu Serif"},
        {"Liberation Mono", "Liberation Mono"},
        {"No Such Face", QFontInfo(QFont(QStringLiteral("sans-serif"))).family()},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(QFontInfo(ToQFont(named(c.Name))).family(), c.Family) << c.Name;
    }
}

TEST(FontMap, HeightAndStyle) {
    TFont font = named("Arial");
    font.Height = -96;
    font.Style = TFontStyles() << fsBold;
    QFontInfo banner(ToQFont(font));
    EXPECT_EQ(banner.pixelSize(), 96);
    EXPECT_TRUE(banner.bold());
    EXPECT_FALSE(banner.italic());

    for (int cell : {11, 20, 37}) {
        font.Height = cell; // positive: the cell, ascent + descent
        font.Style = TFontStyles() << fsItalic << fsUnderline;
        const QFont resolved = ToQFont(font);
        const QFontMetrics metrics(resolved);
        EXPECT_NEAR(metrics.ascent() + metrics.descent(), cell, 1) << cell;
        EXPECT_TRUE(QFontInfo(resolved).italic());
        EXPECT_FALSE(QFontInfo(resolved).bold());
        EXPECT_TRUE(resolved.underline());
    }
}

TEST(FontMap, SizeIsPointsAtNinetySixDpi) {
    const struct {
        int Points, Height;
    } cases[] = {{8, -11}, {9, -12}, {10, -13}, {12, -16}, {72, -96}};
    for (const auto& c : cases) {
        TFont font;
        font.SetSize(c.Points);
        EXPECT_EQ(font.Height, c.Height) << c.Points;
        EXPECT_EQ(font.Size(), c.Points) << c.Height;
    }
}

} // namespace
