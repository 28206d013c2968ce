#include "platform/graphics/picture_qt.h"

#include <QBuffer>
#include <QFile>
#include <QImageReader>
#include <QtEndian>
#include <array>
#include <fstream>
#include <gtest/gtest.h>
#include <map>
#include <string>

namespace {

QByteArray programIcon() {
    QFile file(QStringLiteral(Q4_PROGRAM_ICON));
    EXPECT_TRUE(file.open(QIODevice::ReadOnly));
    return file.readAll();
}

// What the toolkit's own reader makes of an icon, by the rule the pictures
// follow: of each size the image in the most colours.
std::vector<QImage> toolkitImages(QByteArray bytes) {
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::ReadOnly);
    QImageReader reader(&buffer, "ico");
    reader.setAutoDetectImageFormat(false);
    std::map<std::pair<int, int>, std::pair<int, QImage>> deepest;
    do {
        const int depth = QImage::toPixelFormat(reader.imageFormat()).bitsPerPixel();
        QImage image = reader.read();
        if (image.isNull())
            break;
        auto& kept = deepest[{image.width(), image.height()}];
        if (kept.second.isNull() || depth > kept.first)
            kept = {depth, image};
    } while (reader.jumpToNextImage());
    std::vector<QImage> images;
    images.reserve(deepest.size());
    for (auto& [size, kept] : deepest)
        images.push_back(kept.second);
    return images;
}

void append16(QByteArray& bytes, quint16 value) {
    char raw[2];
    qToLittleEndian(value, raw);
    bytes.append(raw, 2);
}
void append32(QByteArray& bytes, quint32 value) {
    char raw[4];
    qToLittleEndian(value, raw);
    bytes.append(raw, 4);
}

// A one-image icon of 2 x 2 pixels in 32 bits, its rows given top first
// (as 0xAARRGGBB), with a transparency mask of the bottom-left pixel.
QByteArray twoByTwoIcon(const std::array<quint32, 4>& pixels) {
    QByteArray image;
    append32(image, 40);
    append32(image, 2);
    append32(image, 4); // colours and mask
    append16(image, 1);
    append16(image, 32);
    for (int i = 0; i < 6; ++i)
        append32(image, 0);
    for (int row : {1, 0})
        for (int x = 0; x < 2; ++x)
            append32(image, pixels[row * 2 + x]);
    // Mask rows, bottom first, each padded to 32 bits.
    for (quint32 bits : {0x80u, 0x00u})
        append32(image, bits);
    QByteArray icon;
    append16(icon, 0);
    append16(icon, 1);
    append16(icon, 1);
    icon.append(char(2)).append(char(2)).append(char(0)).append(char(0));
    append16(icon, 1);
    append16(icon, 32);
    append32(icon, static_cast<quint32>(image.size()));
    append32(icon, 6 + 16);
    return icon + image;
}

bool imagePluginLoaded() {
    std::ifstream maps("/proc/self/maps");
    for (std::string line; std::getline(maps, line);)
        if (line.find("/imageformats/") != std::string::npos)
            return true;
    return false;
}

// The window icon is read on the way to the first window: looking up and
// loading the toolkit's icon plugin would cost more than the reading.
TEST(IconPictures, TheProgramIconIsReadWithoutAnImagePlugin) {
    const QByteArray icon = programIcon();
    EXPECT_TRUE(PictureReadable(icon, "ico"));
    const std::vector<QImage> images = ReadPictureImages(icon, "ico");
    ASSERT_EQ(images.size(), 4u);
    EXPECT_EQ(images.back().size(), QSize(64, 64));
    EXPECT_FALSE(imagePluginLoaded());
}

TEST(IconPictures, IconsReadAsTheToolkitReadsThem) {
    const QByteArray icon = programIcon();
    const struct {
        const char* Name;
        QByteArray Bytes;
    } cases[] = {
        {"the program's icon", icon},
        {"cut inside its last image", icon.left(icon.size() - 100)},
        {"colours with alpha", twoByTwoIcon({0xFF102030, 0x80FF0000, 0x00000000, 0x40FFFFFF})},
        {"transparency in the mask alone",
         twoByTwoIcon({0x00102030, 0x00FF0000, 0x00000000, 0x00FFFFFF})},
        {"no icon", QByteArray("BM not an icon")},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Name);
        const std::vector<QImage> expected = toolkitImages(c.Bytes);
        const std::vector<QImage> images = ReadPictureImages(c.Bytes, "ico");
        EXPECT_EQ(PictureReadable(c.Bytes, "ico"), !expected.empty());
        ASSERT_EQ(images.size(), expected.size());
        for (std::size_t i = 0; i < images.size(); ++i) {
            EXPECT_EQ(images[i].format(), expected[i].format()) << i;
            EXPECT_EQ(images[i], expected[i]) << i;
        }
    }
}

} // namespace
