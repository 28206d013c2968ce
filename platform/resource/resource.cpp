#include "platform/resource/resource.h"

#include <QResource>
#include <QString>

// Resources live in a static library; naming the initialisers (of the main
// bundle and of the cues heard later) pulls them into every program that
// looks a resource up.
static void initResources() {
    Q_INIT_RESOURCE(quadrel4_resources);
    Q_INIT_RESOURCE(quadrel4_cues);
}

namespace {
HINSTANCE__* const moduleToken = reinterpret_cast<HINSTANCE__*>(std::uintptr_t{0x400000});
}

const HINSTANCE HInstance = moduleToken;

std::span<const std::byte> FindResourceData(std::string_view type, std::string_view name) {
    static const bool initialised = (initResources(), true);
    (void)initialised;
    const QString path =
        QStringLiteral(":/%1/%2").arg(QString::fromUtf8(type.data(), qsizetype(type.size())),
                                      QString::fromUtf8(name.data(), qsizetype(name.size())));
    const QResource resource(path);
    // Resources are embedded uncompressed, so the data pointer is the bytes themselves.
    if (!resource.isValid() || resource.data() == nullptr ||
        resource.compressionAlgorithm() != QResource::NoCompression)
        return {};
    return {reinterpret_cast<const std::byte*>(resource.data()), std::size_t(resource.size())};
}
