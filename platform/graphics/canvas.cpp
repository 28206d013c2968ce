/*
 * Implements canvas drawing on a QImage through its device context. Rectangles and ellipses go
 * through one shape routine, and text goes through HDC__, which caches the resolved font and each
 * rendered text run. NewSurface maps the pixel memory for new images, and ToQColor turns colour
 * values into Qt colours. Each drawing call opens and ends its own painter, then reports what it
 * may have changed through Touched.
 */
#include "platform/graphics/canvas.h"

#include "platform/graphics/canvas_qt.h"
#include "platform/graphics/font_map_qt.h"
#include "platform/graphics/surface_memory_qt.h"

#include <QFontMetrics>
#include <QGuiApplication>
#include <QPainter>
#include <QPalette>
#include <algorithm>
#include <sys/mman.h>
#include <utility>

namespace {

// Enough for the banner's texts in both of their colours.
constexpr std::size_t TEXT_RUNS_KEPT = 16;

// Only name, height and style decide the resolved QFont, so a change of colour alone keeps the
// cached font and its runs.
bool sameFace(const TFont& a, const TFont& b) {
    return a.Name == b.Name && a.Height == b.Height && a.Style == b.Style;
}

enum class TShape { Rectangle, Ellipse };

void drawShape(HDC__& dc, const TBrush& brush, const TPen& pen, TShape shape, int X1, int Y1,
               int X2, int Y2) {
    // This is the empty box of the canvas contract, and it also keeps QRect from getting a zero or
    // negative size.
    if (X2 <= X1 || Y2 <= Y1) {
        return;
    }
    const QRect box(X1, Y1, X2 - X1, Y2 - Y1);
    // When nothing would land on the surface, no painter is opened and Changed is not called.
    if (!box.intersects(dc.Surface.rect())) {
        return;
    }
    QPainter painter(&dc.Surface);
    const QColor penColor = ToQColor(pen.Color), brushColor = ToQColor(brush.Color);
    // A pen width of 0 or less still draws a one-pixel outline.
    const int penWidth = std::max(pen.Width, 1);
    // The box shrinks by the pen width on each side. A 10 x 6 box with pen width 3 gives 4 x 0,
    // which is invalid, so the whole box stays in the pen colour.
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
            // An area one pixel wide or high has no interior, so it is filled with the outline
            // colour rather than drawn as an ellipse.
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
    // The painter ends before Changed is told, so the owner may read or replace the image from the
    // callback.
    painter.end();
    dc.Touched(box);
}

} // namespace

QImage NewSurface(QSize size) {
    // A zero or negative size gives a null image and maps nothing.
    if (size.isEmpty())
        return QImage();
    struct TMapping {
        void* Start;
        std::size_t Length;
    };
    // Rows are four bytes per pixel with no padding. For example, 750 x 546 gives a stride of 3000
    // and 1,638,000 bytes.
    const qsizetype stride = qsizetype(size.width()) * 4;
    const std::size_t length = std::size_t(stride) * std::size_t(size.height());
    void* start = TakeWarmSurfaceMemory(length);
    // Without warmed pages, a fresh anonymous mapping is made, and MAP_POPULATE faults all its
    // pages in at once.
    if (start == nullptr)
        start = mmap(nullptr, length, PROT_READ | PROT_WRITE,
                     MAP_PRIVATE | MAP_ANONYMOUS | MAP_POPULATE, -1, 0);
    // If mapping fails, Qt allocates the image itself instead.
    if (start == MAP_FAILED)
        return QImage(size, QImage::Format_RGB32);
    // QImage calls this cleanup when the buffer is released. It unmaps the memory and deletes the
    // TMapping record passed as its info.
    const auto unmap = [](void* info) {
        auto* mapping = static_cast<TMapping*>(info);
        munmap(mapping->Start, mapping->Length);
        delete mapping;
    };
    return QImage(static_cast<uchar*>(start), size.width(), size.height(), stride,
                  QImage::Format_RGB32, unmap, new TMapping{start, length});
}

QColor ToQColor(TColor color) {
    // A top byte of 0xFF marks a system colour, looked up in the application's palette. For
    // example, clBtnFace gives the palette's Button colour.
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
    // Otherwise red is the low byte, green the next and blue the third, so 0x0000FF is pure red.
    return QColor(color & 0xFF, (color >> 8) & 0xFF, (color >> 16) & 0xFF);
}

void HDC__::Touched(const QRect& area) const {
    // An area wholly off the surface, or a context with no callback set, reports nothing.
    const QRect shown = area & Surface.rect();
    if (Changed && !shown.isEmpty()) {
        Changed(shown);
    }
}

const HDC__::TResolvedFont& HDC__::currentFont() {
    // The font is resolved again when there is none yet or the canvas's TFont has changed face.
    // The cached runs were rendered in the old font, so they are dropped.
    if (!font || !sameFace(font->State, *Font)) {
        QFont resolved = ToQFont(*Font);
        const QFontMetrics metrics(resolved);
        font = TResolvedFont{*Font, std::move(resolved), metrics.ascent(), metrics.height()};
        runs.clear();
    }
    return *font;
}

const HDC__::TTextRun& HDC__::textRun(QStringView text, const QColor& color) {
    const QRgb rgb = color.rgb();
    // A run matches only on the exact text and the colour's RGB; rgb() always carries full alpha.
    const auto known = std::find_if(runs.begin(), runs.end(), [&](const TTextRun& run) {
        return run.Color == rgb && run.Text == text;
    });
    if (known != runs.end()) {
        return *known;
    }
    // When the cache is full, the oldest run at the front is evicted first, so it never holds more
    // than TEXT_RUNS_KEPT runs.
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
    QImage image(inkBox.size(), QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    QPainter painter(&image);
    painter.setFont(font->Font);
    painter.setPen(color);
    // The cell's top-left lands at minus the ink box's top-left. An ink box starting at (-1, -1)
    // puts the baseline at (1, Ascent + 1).
    painter.drawText(QPoint(-inkBox.left(), font->Ascent - inkBox.top()), string);
    painter.end();
    // InkOffset is where the image's top-left sits relative to the cell, and WriteText places the
    // image by it.
    runs.push_back(TTextRun{string, rgb, advance, inkBox.topLeft(), std::move(image)});
    return runs.back();
}

int HDC__::TextAdvance(QStringView text) {
    // This goes through currentFont so that a changed TFont is resolved, and the run cache
    // cleared, before measuring.
    return QFontMetrics(currentFont().Font).horizontalAdvance(text.toString());
}

void HDC__::WriteText(int X, int Y, QStringView text, const QColor& color,
                      std::optional<QColor> background) {
    if (text.isEmpty()) {
        return;
    }
    // The font must be resolved before textRun is called, because textRun reads font without
    // checking it.
    const TResolvedFont& face = currentFont();
    const TTextRun& run = textRun(text, color);
    const QRect cell(X, Y, run.Advance, face.Height);
    const QRect ink(QPoint(X, Y) + run.InkOffset, run.Image.size());
    // With a background, the filled cell counts as touched along with the ink, which may overhang
    // it.
    const QRect touched = background ? cell | ink : ink;
    if (!touched.intersects(Surface.rect())) {
        return;
    }
    QPainter painter(&Surface);
    if (background) {
        painter.fillRect(cell, *background);
    }
    painter.drawImage(ink.topLeft(), run.Image);
    painter.end();
    Touched(touched);
}

TCanvas::TCanvas(std::unique_ptr<HDC__> dc)
    : Brush(&brush), Pen(&pen), Font(&font), context(std::move(dc)) {
    // The context reads the canvas's own font member, so GDI text through Handle() follows each
    // change to *Font.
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
    const QString utf8 = QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
    // The brush colour is always passed as background, so this fills the cell, unlike TextOutA
    // under TRANSPARENT mode.
    context->WriteText(X, Y, utf8, ToQColor(font.Color), ToQColor(brush.Color));
}

int TCanvas::TextWidth(std::string_view text) {
    return context->TextAdvance(
        QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size())));
}
