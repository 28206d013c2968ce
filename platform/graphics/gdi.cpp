/*
 * Implements the GDI calls on an HDC__. SetTextColor and SetBkMode record state in the context and
 * return the old value, TextOutA draws with that state, and BitBlt copies pixel blocks, reporting
 * the area it changed.
 */
#include "platform/graphics/gdi.h"

#include "platform/graphics/canvas_qt.h"

#include <cstring>

BOOL BitBlt(HDC dest, int X, int Y, int Width, int Height, HDC src, int XSrc, int YSrc, DWORD Rop) {
    // Any raster operation other than SRCCOPY fails and draws nothing.
    if (Rop != SRCCOPY) {
        return FALSE;
    }
    const QPoint shift(X - XSrc, Y - YSrc);
    // The block is clipped to the source, moved and clipped to the destination. Copying 100 x 50
    // from (-20, 0) to (0, 0) copies 80 x 50 from (0, 0) into (20, 0).
    const QRect target =
        (QRect(XSrc, YSrc, Width, Height) & src->Surface.rect()).translated(shift) &
        dest->Surface.rect();
    if (target.isEmpty()) {
        return TRUE;
    }
    const QRect from = target.translated(-shift);
    QImage& sink = dest->Surface;
    const QImage& source = src->Surface;
    Q_ASSERT(sink.depth() == 32 && source.depth() == 32);
    sink.detach(); // before reading: source may be this very image
    const std::size_t rowBytes = static_cast<std::size_t>(target.width()) * sizeof(QRgb);
    auto copyRow = [&](int row) {
        // memmove is used because source and destination rows overlap when both contexts share one
        // image.
        std::memmove(sink.scanLine(target.top() + row) + target.left() * sizeof(QRgb),
                     source.constScanLine(from.top() + row) + from.left() * sizeof(QRgb), rowBytes);
    };
    // Within one picture, a block moving down is copied bottom-up so that no
    // row is overwritten before it has been read.
    if (shift.y() > 0) {
        for (int row = target.height() - 1; row >= 0; --row) {
            copyRow(row);
        }
    } else {
        for (int row = 0; row < target.height(); ++row) {
            copyRow(row);
        }
    }
    dest->Touched(target);
    return TRUE;
}

COLORREF SetTextColor(HDC dc, COLORREF color) {
    const COLORREF previous = dc->TextColor;
    dc->TextColor = color;
    return previous;
}

int SetBkMode(HDC dc, int mode) {
    // An unknown mode leaves the context unchanged and returns 0.
    if (mode != TRANSPARENT && mode != OPAQUE) {
        return 0;
    }
    const int previous = dc->BkMode;
    dc->BkMode = mode;
    return previous;
}

BOOL TextOutA(HDC dc, int X, int Y, const char* text, int length) {
    if (length < 0) {
        return FALSE;
    }
    std::optional<QColor> background;
    if (dc->BkMode == OPAQUE) {
        background = ToQColor(dc->BkColor);
    }
    // length counts bytes of UTF-8, so the text need not be null-terminated, and a length of 0
    // draws nothing.
    dc->WriteText(X, Y, QString::fromUtf8(text, length), ToQColor(dc->TextColor), background);
    return TRUE;
}
