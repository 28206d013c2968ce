#pragma once
// The graphics device interface calls the program makes on a canvas's Handle.

#include "platform/base/win_types.h"

inline constexpr DWORD SRCCOPY = 0x00CC0020;
inline constexpr int TRANSPARENT = 1, OPAQUE = 2;

// Copies a Width x Height block from src at (XSrc, YSrc) to dest at (X, Y).
// Only SRCCOPY is known (FALSE otherwise). Pixels whose source lies outside
// src's picture, or whose target lies outside dest's surface, are left out.
BOOL BitBlt(HDC dest, int X, int Y, int Width, int Height, HDC src, int XSrc, int YSrc, DWORD Rop);

// Each returns the previous value. A context starts with black text on an
// OPAQUE white background. SetBkMode refuses anything but TRANSPARENT and
// OPAQUE and then returns 0.
COLORREF SetTextColor(HDC dc, COLORREF color);
int SetBkMode(HDC dc, int mode);

// Writes length bytes of UTF-8 text in the canvas's font with the top-left
// of the text cell at (X, Y). TRANSPARENT leaves the pixels between letters as
// they were; OPAQUE fills the cell with the background colour (white).
// A length of 0 writes nothing.
BOOL TextOutA(HDC dc, int X, int Y, const char* text, int length);
