#include "platform/graphics/picture_qt.h"

#include <QBuffer>
#include <QImageReader>
#include <QtEndian>
#include <algorithm>
#include <map>
#include <optional>
#include <utility>

namespace {

// An icon file: a directory of images, each a device-independent bitmap
// (or a PNG) with its own size and depth.
constexpr qsizetype ICON_HEADER = 6, ICON_ENTRY = 16, BITMAP_HEADER = 40;

// Little-endian numbers in the file; 0 past its end.
template <typename T> T number(QByteArrayView bytes, qsizetype at) {
    if (at < 0 || at > bytes.size() - qsizetype(sizeof(T)))
        return 0;
    return qFromLittleEndian<T>(bytes.data() + at);
}
quint16 word(QByteArrayView bytes, qsizetype at) {
    return number<quint16>(bytes, at);
}
quint32 dword(QByteArrayView bytes, qsizetype at) {
    return number<quint32>(bytes, at);
}

struct TIconEntry {
    int Width, Height, Depth;
    qsizetype Offset, Length;
};

// The icon's directory, as far as it is whole; empty when `bytes` is no icon.
std::vector<TIconEntry> iconEntries(const QByteArray& bytes) {
    std::vector<TIconEntry> entries;
    if (bytes.size() < ICON_HEADER || word(bytes, 0) != 0 || word(bytes, 2) != 1)
        return entries;
    const int count = word(bytes, 4);
    for (int i = 0; i < count; ++i) {
        const qsizetype at = ICON_HEADER + ICON_ENTRY * i;
        if (at + ICON_ENTRY > bytes.size())
            break;
        const auto side = [&](qsizetype offset) {
            const int stored = number<quint8>(bytes, at + offset);
            return stored == 0 ? 256 : stored;
        };
        entries.push_back({side(0), side(1), word(bytes, at + 6),
                           static_cast<qsizetype>(dword(bytes, at + 12)),
                           static_cast<qsizetype>(dword(bytes, at + 8))});
    }
    return entries;
}

// Whether an icon's image is one decoded here (trueColourImage): 32 bits
// a pixel, uncompressed, whole.
bool trueColourEntry(const QByteArray& bytes, const TIconEntry& entry) {
    const qsizetype at = entry.Offset;
    if (entry.Depth != 32 || at < 0 || entry.Length < BITMAP_HEADER ||
        at + entry.Length > bytes.size() || dword(bytes, at) != BITMAP_HEADER)
        return false;
    return static_cast<qint32>(dword(bytes, at + 4)) == entry.Width &&
           static_cast<qint32>(dword(bytes, at + 8)) == 2 * entry.Height &&
           word(bytes, at + 12) == 1 && word(bytes, at + 14) == 32 && dword(bytes, at + 16) == 0 &&
           BITMAP_HEADER + qsizetype(entry.Width) * entry.Height * 4 <= entry.Length;
}

// A 32-bit image of an icon, decoded here: the toolkit's reader is a plugin,
// and finding and loading it costs more than decoding the program's icon.
// Nothing for any other kind of image (a PNG, a palette, a damaged entry).
std::optional<QImage> trueColourImage(const QByteArray& bytes, const TIconEntry& entry) {
    if (!trueColourEntry(bytes, entry))
        return std::nullopt;
    const int width = entry.Width, height = entry.Height;
    // The colours, bottom row first, then the transparency mask (unused
    // where the colours carry their own alpha).
    const qsizetype pixels = entry.Offset + BITMAP_HEADER;
    QImage image(width, height, QImage::Format_ARGB32);
    QRgb alphas = 0;
    for (int y = 0; y < height; ++y) {
        const char* row = bytes.constData() + pixels + qsizetype(height - 1 - y) * width * 4;
        auto* out = reinterpret_cast<QRgb*>(image.scanLine(y));
        for (int x = 0; x < width; ++x) {
            out[x] = qFromLittleEndian<quint32>(row + qsizetype(4) * x);
            alphas |= out[x];
        }
    }
    // No alpha at all: an old icon whose transparency is in its mask alone.
    if (qAlpha(alphas) == 0)
        return std::nullopt;
    return image.convertToFormat(QImage::Format_ARGB32_Premultiplied);
}

// Of each size the image in the most colours, smallest size first.
std::vector<TIconEntry> deepestEntries(const QByteArray& bytes) {
    std::map<std::pair<int, int>, TIconEntry> deepest;
    for (const TIconEntry& entry : iconEntries(bytes)) {
        const auto [kept, added] = deepest.try_emplace({entry.Width, entry.Height}, entry);
        if (!added && entry.Depth > kept->second.Depth)
            kept->second = entry;
    }
    std::vector<TIconEntry> entries;
    entries.reserve(deepest.size());
    for (const auto& [size, entry] : deepest)
        entries.push_back(entry);
    return entries;
}

// The icon's images that pictures show, if each of them decodes here.
std::optional<std::vector<QImage>> readIcon(const QByteArray& bytes) {
    const std::vector<TIconEntry> entries = deepestEntries(bytes);
    if (entries.empty())
        return std::nullopt;
    std::vector<QImage> images;
    images.reserve(entries.size());
    for (const TIconEntry& entry : entries) {
        std::optional<QImage> image = trueColourImage(bytes, entry);
        if (!image)
            return std::nullopt;
        images.push_back(std::move(*image));
    }
    return images;
}

} // namespace

QByteArray PictureFormat(std::string_view type, const QByteArray& bytes) {
    return type == "ICON"           ? QByteArray("ico")
           : bytes.startsWith("BM") ? QByteArray("bmp")
                                    : QByteArray();
}

bool PictureReadable(QByteArray bytes, const QByteArray& format) {
    if (format == "ico") {
        const std::vector<TIconEntry> entries = deepestEntries(bytes);
        if (!entries.empty() && std::ranges::all_of(entries, [&](const TIconEntry& entry) {
                return trueColourEntry(bytes, entry);
            }))
            return true;
    }
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::ReadOnly);
    QImageReader reader(&buffer, format);
    reader.setAutoDetectImageFormat(format.isEmpty());
    return reader.canRead();
}

std::vector<QImage> ReadPictureImages(QByteArray bytes, const QByteArray& format) {
    if (format == "ico")
        if (std::optional<std::vector<QImage>> images = readIcon(bytes))
            return std::move(*images);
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
