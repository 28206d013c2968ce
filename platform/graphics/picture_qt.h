#pragma once
// Reading pictures and icons from their bytes, for the components (TImage,
// the application icon).

#include <QByteArray>
#include <QImage>
#include <string_view>
#include <vector>

// The reader for a picture resource's bytes. Icons and BMP pictures are
// named up front, and only that reader is tried: otherwise every image
// plugin is loaded to ask whether it reads them. Empty for the others.
QByteArray PictureFormat(std::string_view type, const QByteArray& bytes);

// Whether `bytes` hold a picture of the format, without decoding it.
bool PictureReadable(QByteArray bytes, const QByteArray& format);

// The images in `bytes`, one for each size (for an icon, of a size's images
// the one in the most colours), smallest first; empty when none decodes.
std::vector<QImage> ReadPictureImages(QByteArray bytes, const QByteArray& format);
