#include "platform/graphics/canvas.h"

#include "platform/graphics/canvas_qt.h"
#include "platform/graphics/font_map_qt.h"
#include "platform/graphics/surface_memory.h"

#include <QFontMetrics>
#include <QGuiApplication>
#include <QPainter>
#include <QPalette>
#include <algorithm>
#include <cstdint>
#include <cstring>
#include <sys/mman.h>
#include <utility>

namespace {

// Enough for every banner's text (a run serves each of its colours).
constexpr std::size_t TEXT_RUNS_KEPT = 16;

bool sameFace(const TFont& a, const TFont& b) {
    return a.Name == b.Name && a.Height == b.Height && a.Style == b.Style;
}

enum class TShape { Rectangle, Ellipse };

void drawShape(HDC__& dc, const TBrush& brush, const TPen& pen, TShape shape, int X1, int Y1,
               int X2, int Y2) {
    if (X2 <= X1 || Y2 <= Y1) {
        return;
    }
    const QRect box(X1, Y1, X2 - X1, Y2 - Y1);
    if (!box.intersects(dc.Surface.rect())) {
        return;
    }
    QPainter painter(&dc.Surface);
    const QColor penColor = ToQColor(pen.Color), brushColor = ToQColor(brush.Color);
    const int penWidth = std::max(pen.Width, 1);
    const QRect inside = box.adjusted(penWidth, penWidth, -penWidth, -penWidth);
    if (shape == TShape::Rectangle) {
        // The box in the pen's colour, the part inside the outline in the
        // brush's: exact for any pen width, and far cheaper than stroking.
        painter.fillRect(box, penColor);
        if (inside.isValid()) {
            painter.fillRect(inside, brushColor);
        }
    } else {
        // A cosmetic pen on the area shrunk by one pixel outlines exactly the
        // area's edge pixels and keeps the ellipse symmetric. (Unstroked
        // fills are no substitute: aliased, Qt shifts them by almost half a
        // pixel.)
        auto ellipse = [&](const QRect& area, const QColor& outline, const QColor& fill) {
            if (area.width() == 1 || area.height() == 1) {
                painter.fillRect(area, outline);
                return;
            }
            painter.setPen(QPen(outline, 0));
            painter.setBrush(fill);
            painter.drawEllipse(area.adjusted(0, 0, -1, -1));
        };
        if (penWidth == 1) {
            ellipse(box, penColor, brushColor);
        } else {
            // The whole ellipse in the pen's colour, then the one inset by
            // the pen's width in the brush's: the outline stays in the box.
            ellipse(box, penColor, penColor);
            if (inside.isValid()) {
                ellipse(inside, brushColor, brushColor);
            }
        }
    }
    painter.end();
    dc.Touched(box);
}

} // namespace

QImage NewSurface(QSize size) {
    if (size.isEmpty())
        return QImage();
    struct TMapping {
        void* Start;
        std::size_t Length;
    };
    const qsizetype stride = qsizetype(size.width()) * 4;
    const std::size_t length = std::size_t(stride) * std::size_t(size.height());
    void* start = TakeWarmSurfaceMemory(length);
    if (start == nullptr)
        start = mmap(nullptr, length, PROT_READ | PROT_WRITE,
                     MAP_PRIVATE | MAP_ANONYMOUS | MAP_POPULATE, -1, 0);
    if (start == MAP_FAILED)
        return QImage(size, QImage::Format_RGB32);
    const auto unmap = [](void* info) {
        auto* mapping = static_cast<TMapping*>(info);
        munmap(mapping->Start, mapping->Length);
        delete mapping;
    };
    return QImage(static_cast<uchar*>(start), size.width(), size.height(), stride,
                  QImage::Format_RGB32, unmap, new TMapping{start, length});
}

QColor ToQColor(TColor color) {
    if ((color >> 24) == 0xFF) {
        const QPalette palette = QGuiApplication::palette();
        switch (color) {
        case clWindow:
            return palette.color(QPalette::Base);
        case clWindowText:
            return palette.color(QPalette::WindowText);
        case clBtnFace:
            return palette.color(QPalette::Button);
        default:
            return Qt::black; // as the window system answers for an unknown index
        }
    }
    return QColor(color & 0xFF, (color >> 8) & 0xFF, (color >> 16) & 0xFF);
}

void HDC__::Touched(const QRect& area) const {
    const QRect shown = area & Surface.rect();
    if (Changed && !shown.isEmpty()) {
        Changed(shown);
    }
}

const HDC__::TResolvedFont& HDC__::currentFont() {
    if (!font || !sameFace(font->State, *Font)) {
        QFont resolved = ToQFont(*Font);
        const QFontMetrics metrics(resolved);
        font = TResolvedFont{*Font, std::move(resolved), metrics.ascent(), metrics.height()};
        runs.clear();
    }
    return *font;
}

namespace {

// `text` drawn in `color` on a transparent picture of `format` covering
// `inkBox` (relative to the text cell's top-left).
QImage inkPicture(const QFont& font, int ascent, const QString& text, const QRect& inkBox,
                  const QColor& color, QImage::Format format) {
    QImage picture(inkBox.size(), format);
    picture.fill(Qt::transparent);
    QPainter painter(&picture);
    painter.setFont(font);
    painter.setPen(color);
    painter.drawText(QPoint(-inkBox.left(), ascent - inkBox.top()), text);
    painter.end();
    return picture;
}

// Qt's product of a premultiplied pixel and an 8-bit alpha, rounded as its
// raster engine rounds it.
QRgb byteMul(QRgb x, unsigned a) {
    unsigned t = (x & 0xFF00FF) * a;
    t = ((t + ((t >> 8) & 0xFF00FF) + 0x800080) >> 8) & 0xFF00FF;
    unsigned u = ((x >> 8) & 0xFF00FF) * a;
    u = (u + ((u >> 8) & 0xFF00FF) + 0x800080) & 0xFF00FF00;
    return u | t;
}

// One pixel of ink with coverage `a` in the opaque colour `opaque`, as Qt
// lays a premultiplied pixel over another.
inline void blendInk(QRgb& pixel, unsigned a, QRgb opaque) {
    if (a == 255) {
        pixel = opaque;
    } else if (a != 0) {
        pixel = byteMul(opaque, a) + byteMul(pixel, 255 - a);
    }
}

// Whether every channel of `color` is 0 or 255. Drawn in such a colour, a
// channel of the ink's picture is its alpha or nothing, even where glyphs
// overlap and their edges are blended twice; in another colour those pixels
// round differently from their coverage.
bool extremeChannels(QRgb color) {
    for (const int channel : {qRed(color), qGreen(color), qBlue(color)})
        if (channel != 0 && channel != 255)
            return false;
    return true;
}

// Lays ink of `coverage` in `color` (extremeChannels) over `surface` with its
// top-left at `at`: the pixels Qt gives drawing the text in that colour on a
// transparent picture and laying the picture over the surface.
void compositeInk(QImage& surface, const QImage& coverage, QPoint at, QRgb color) {
    const QRect area = QRect(at, coverage.size()) & surface.rect();
    const QRgb opaque = 0xFF000000 | color;
    for (int y = area.top(); y <= area.bottom(); ++y) {
        const uchar* ink = coverage.constScanLine(y - at.y()) + (area.left() - at.x());
        auto* pixel = reinterpret_cast<QRgb*>(surface.scanLine(y)) + area.left();
        int x = 0;
        // Most of a run is bare or solid ink: eight pixels at a time there.
        for (; x + 8 <= area.width(); x += 8) {
            std::uint64_t eight;
            std::memcpy(&eight, ink + x, sizeof eight);
            if (eight == 0) {
                continue;
            }
            if (eight == ~std::uint64_t{0}) {
                std::fill_n(pixel + x, 8, opaque);
                continue;
            }
            for (int k = x; k < x + 8; ++k) {
                blendInk(pixel[k], ink[k], opaque);
            }
        }
        for (; x < area.width(); ++x) {
            blendInk(pixel[x], ink[x], opaque);
        }
    }
}

} // namespace

const HDC__::TTextRun& HDC__::textRun(QStringView text) {
    const auto known = std::find_if(runs.begin(), runs.end(),
                                    [&](const TTextRun& run) { return run.Text == text; });
    if (known != runs.end()) {
        return *known;
    }
    if (runs.size() == TEXT_RUNS_KEPT) {
        runs.erase(runs.begin());
    }
    const QString string = text.toString();
    const QFontMetrics metrics(font->Font);
    const int advance = metrics.horizontalAdvance(string);
    // The ink may reach outside the cell (overhangs); one more pixel all
    // round keeps the antialiased fringe.
    const QRect inkBox = (metrics.boundingRect(string).translated(0, font->Ascent) |
                          QRect(0, 0, advance, font->Height))
                             .adjusted(-1, -1, 1, 1);
    // Drawn in an opaque colour on nothing, the ink's alpha is its coverage
    // whatever the colour.
    QImage coverage =
        inkPicture(font->Font, font->Ascent, string, inkBox, Qt::black, QImage::Format_Alpha8);
    runs.push_back(TTextRun{string, advance, inkBox.topLeft(), std::move(coverage)});
    return runs.back();
}

void HDC__::WriteText(int X, int Y, QStringView text, const QColor& color,
                      std::optional<QColor> background) {
    if (text.isEmpty()) {
        return;
    }
    const TResolvedFont& face = currentFont();
    const TTextRun& run = textRun(text);
    const QRect cell(X, Y, run.Advance, face.Height);
    const QRect ink(QPoint(X, Y) + run.InkOffset, run.Coverage.size());
    const QRect touched = background ? cell | ink : ink;
    if (!touched.intersects(Surface.rect())) {
        return;
    }
    if (background) {
        QPainter painter(&Surface);
        painter.fillRect(cell, *background);
    }
    if (extremeChannels(color.rgb())) {
        compositeInk(Surface, run.Coverage, ink.topLeft(), color.rgb());
    } else {
        // Rare (the banners are black and yellow): drawn afresh in its colour.
        const QImage picture =
            inkPicture(face.Font, face.Ascent, run.Text, QRect(run.InkOffset, ink.size()), color,
                       QImage::Format_ARGB32_Premultiplied);
        QPainter(&Surface).drawImage(ink.topLeft(), picture);
    }
    Touched(touched);
}

TCanvas::TCanvas(std::unique_ptr<HDC__> dc)
    : Brush(&brush), Pen(&pen), Font(&font), context(std::move(dc)) {
    context->Font = &font;
}

TCanvas::~TCanvas() = default;

void TCanvas::Rectangle(int X1, int Y1, int X2, int Y2) {
    drawShape(*context, brush, pen, TShape::Rectangle, X1, Y1, X2, Y2);
}

void TCanvas::Ellipse(int X1, int Y1, int X2, int Y2) {
    drawShape(*context, brush, pen, TShape::Ellipse, X1, Y1, X2, Y2);
}

void TCanvas::TextOut(int X, int Y, std::string_view text) {
    const QString latin1 = QString::fromLatin1(text.data(), static_cast<qsizetype>(text.size()));
    context->WriteText(X, Y, latin1, ToQColor(font.Color), ToQColor(brush.Color));
}
