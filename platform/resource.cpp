/*
 * Finds a resource in the program's embedded Qt resource bundle by type and name and returns its
 * bytes in place, without copying. A missing entry, a directory or a compressed entry gives an
 * empty span.
 */
#include "platform/resource.h"

#include <QResource>
#include <QString>

namespace {
HINSTANCE__* const moduleToken = reinterpret_cast<HINSTANCE__*>(std::uintptr_t{0x400000});
}

const HINSTANCE HInstance = moduleToken;

std::span<const std::byte> FindResourceData(std::string_view type, std::string_view name) {
    // Type "WAVE" and name "RSTART" give the path ":/WAVE/RSTART".
    const QString path = QStringLiteral(":/%1/%2")
                             .arg(QString::fromUtf8(type.data(), qsizetype(type.size())),
                                  QString::fromUtf8(name.data(), qsizetype(name.size())));
    const QResource resource(path);
    // Resources are embedded uncompressed, so the data pointer is the bytes themselves.
    if (!resource.isValid() || resource.isDir() || resource.compressionAlgorithm() != QResource::NoCompression)
        return {};
    return {reinterpret_cast<const std::byte*>(resource.data()), std::size_t(resource.size())};
}
