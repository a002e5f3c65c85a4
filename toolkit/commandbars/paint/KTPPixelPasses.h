#pragma once
// The per-pixel passes of the animations on 32-bit images (four bytes a
// pixel: blue, green, red, alpha), spread over the platform's parallel loop.
// Every pixel is independent, so the result does not depend on how the range
// is cut.

#include <windows.h>

// Images below KTP_PIXELPASS_SERIAL_BELOW pixels are done on the calling
// thread: below it, waking the workers (a round trip through the system for
// each) costs more than they save, and on a busy machine a worker that loses
// its processor mid-piece holds the whole loop up. Larger images are cut into
// pieces of at least KTP_PIXELPASS_PIECE pixels. Both were chosen from the
// animation bench's sweep (bench/CommandBarAnimationBench.cpp).
constexpr int KTP_PIXELPASS_SERIAL_BELOW = 65536;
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
