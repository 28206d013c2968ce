#include "platform/graphics/font_map_qt.h"

#include <QFontDatabase>
#include <QFontMetricsF>
#include <array>
#include <cmath>
#include <fontconfig/fontconfig.h>
#include <utility>

namespace {

struct TFaceStandIn {
    const char* Classic;
    const char* Installed;
};

constexpr std::array<TFaceStandIn, 3> standIns{{
    {"Arial", "Liberation Sans"},
    {"Verdana", "DejaVu Sans"},
    {"MS Sans Serif", "Liberation Sans"},
}};

// Pixel size whose ascent + descent comes nearest to a classic cell height.
int pixelSizeForCell(const QFont& font, int cellHeight) {
    constexpr int probe = 100;
    QFont probeFont = font;
    probeFont.setPixelSize(probe);
    const QFontMetricsF metrics(probeFont);
    const int size =
        static_cast<int>(std::lround(cellHeight * probe / (metrics.ascent() + metrics.descent())));
    return size > 0 ? size : 1;
}

} // namespace

QString InstalledFamily(std::string_view name) {
    const QString wanted = QString::fromLatin1(name.data(), static_cast<qsizetype>(name.size()));
    for (const TFaceStandIn& standIn : standIns) {
        if (wanted.compare(QLatin1String(standIn.Classic), Qt::CaseInsensitive) == 0) {
            return QString::fromLatin1(standIn.Installed);
        }
    }
    if (!wanted.isEmpty() && QFontDatabase::hasFamily(wanted)) {
        return wanted;
    }
    QFont sans;
    sans.setStyleHint(QFont::SansSerif);
    return sans.defaultFamily();
}

QFont ToQFont(const TFont& font) {
    QFont result(InstalledFamily(font.Name));
    result.setBold(font.Style.Contains(fsBold));
    result.setItalic(font.Style.Contains(fsItalic));
    result.setUnderline(font.Style.Contains(fsUnderline));
    result.setStrikeOut(font.Style.Contains(fsStrikeOut));
    if (font.Height < 0) {
        result.setPixelSize(-font.Height);
    } else if (font.Height > 0) {
        result.setPixelSize(pixelSizeForCell(result, font.Height));
    }
    return result;
}

std::jthread WarmUpFontConfiguration() {
    return std::jthread([] { FcInit(); });
}
