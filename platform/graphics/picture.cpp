#include "platform/graphics/picture_qt.h"

#include <QBuffer>
#include <QImageReader>
#include <map>
#include <utility>

QByteArray PictureFormat(std::string_view type, const QByteArray& bytes) {
    return type == "ICON"           ? QByteArray("ico")
           : bytes.startsWith("BM") ? QByteArray("bmp")
                                    : QByteArray();
}

bool PictureReadable(QByteArray bytes, const QByteArray& format) {
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::ReadOnly);
    QImageReader reader(&buffer, format);
    reader.setAutoDetectImageFormat(format.isEmpty());
    return reader.canRead();
}

std::vector<QImage> ReadPictureImages(QByteArray bytes, const QByteArray& format) {
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::ReadOnly);
    QImageReader reader(&buffer, format);
    reader.setAutoDetectImageFormat(format.isEmpty());
    // Each size's image in the most colours, by the depth as stored: decoded,
    // every one has 32 bits. (canRead() looks for a file header, so it is
    // false after the first image of an icon: step with jumpToNextImage.)
    std::map<std::pair<int, int>, std::pair<int, QImage>> deepest;
    do {
        const int depth = QImage::toPixelFormat(reader.imageFormat()).bitsPerPixel();
        QImage image = reader.read();
        if (image.isNull())
            break;
        auto& kept = deepest[{image.width(), image.height()}];
        if (kept.second.isNull() || depth > kept.first)
            kept = {depth, std::move(image)};
    } while (reader.jumpToNextImage());
    std::vector<QImage> images;
    images.reserve(deepest.size());
    for (auto& [size, kept] : deepest)
        images.push_back(std::move(kept.second));
    return images;
}
