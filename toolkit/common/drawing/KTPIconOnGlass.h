#pragma once
// Icons on a composited (glass) surface. GDI draws an icon without an alpha
// channel with alpha 0 everywhere, which the desktop compositor shows as
// glass: such an icon is drawn through a 32-bit bitmap whose alpha is made
// from its pixels first. UI thread, like every painter.

#include <windows.h>

// TRUE when the icon's colour bitmap is a 32-bit bitmap whose alpha channel
// is used (some pixel has a non-zero alpha); FALSE for NULL, for a
// monochrome icon, on systems before Vista and when the icon cannot be read.
BOOL KTPIconHasAlpha(HICON hIcon);

// Draws the icon at (x, y) in cx x cy (mirrored when cx is negative) through
// a 32-bit bitmap first filled with magenta: every pixel the icon leaves
// magenta becomes fully transparent, every other one opaque, and the bitmap
// is alpha-blended into the DC. Nothing when the bitmap cannot be made.
void KTPDrawIconOnGlass(HDC hDC, int x, int y, int cx, int cy, HICON hIcon);
