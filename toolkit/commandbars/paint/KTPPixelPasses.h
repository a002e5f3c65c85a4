#pragma once
// The per-pixel passes of the animations on 32-bit images (four bytes a
// pixel: blue, green, red, alpha), spread over the platform's parallel loop.
// Every pixel is independent, so the result does not depend on how the range
// is cut.

#include <windows.h>

#include "platform/platform.h"

// Images below KTP_PIXELPASS_SERIAL_BELOW pixels are done on the calling
// thread: below it, handing pieces to the workers and waiting for the last
// one costs more than they save. The animation bench's sweep
// (bench/commandbars/CommandBarAnimationBench.cpp) measured one thread winning up to about
// a million pixels on a busy 8-processor machine under Wine, where every
// hand-over goes through the system and a worker that loses its processor
// mid-piece holds the whole loop up; so a popup is mixed on one thread and
// only a screen-sized picture goes to the loop. Re-run the sweep before
// lowering it. Larger images are cut into one piece per thread, none smaller
// than KTP_PIXELPASS_PIECE pixels.
constexpr int KTP_PIXELPASS_SERIAL_BELOW = 1 << 20;
constexpr int KTP_PIXELPASS_PIECE = 16384;

// nSerialBelow: the size from which the parallel loop is used (1: always,
// cut as finely as the loop allows; INT_MAX: never).
// pDest = (pSrc1 * (255 - nAlpha) + pSrc2 * nAlpha) >> 8 for blue, green and
// red of nPixels pixels; pDest's alpha bytes are left as they are. pDest may
// be one of the sources.
void KTPBlendPixels(BYTE* pDest, const BYTE* pSrc1, const BYTE* pSrc2, int nPixels, BYTE nAlpha,
                    int nSerialBelow = KTP_PIXELPASS_SERIAL_BELOW);
// The same mix for all four bytes, alpha included (the bars' cross-fades).
void KTPBlendPixelsWithAlpha(BYTE* pDest, const BYTE* pSrc1, const BYTE* pSrc2, int nPixels, BYTE nAlpha,
                             int nSerialBelow = KTP_PIXELPASS_SERIAL_BELOW);
// Sets the alpha byte of nPixels pixels to 0xFF and leaves the colour bytes.
void KTPMakePixelsOpaque(BYTE* pBits, int nPixels, int nSerialBelow = KTP_PIXELPASS_SERIAL_BELOW);

// A 32-bit top-down DIB section of cx by cy pixels attached to bitmap, its
// bits in pBits; FALSE (and nothing attached) when it cannot be made.
BOOL KTPCreatePixelBitmap(CBitmap& bitmap, BYTE*& pBits, int cx, int cy);
