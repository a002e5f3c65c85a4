#pragma once
// The per-pixel passes of the animations on 32-bit images (four bytes a
// pixel: blue, green, red, alpha), spread over the platform's parallel loop.
// Every pixel is independent, so the result does not depend on how the range
// is cut.

#include <windows.h>

// Images of at most this many pixels are done on the calling thread, and no
// piece handed to a worker is smaller: below it, waking the workers costs
// more than they save (measured by the animation bench on 8 and 2 cores).
constexpr int KTP_PIXELPASS_GRAIN = 8192;

// pDest = (pSrc1 * (255 - nAlpha) + pSrc2 * nAlpha) >> 8 for blue, green and
// red of nPixels pixels; pDest's alpha bytes are left as they are. pDest may
// be one of the sources.
void KTPBlendPixels(BYTE* pDest, const BYTE* pSrc1, const BYTE* pSrc2, int nPixels, BYTE nAlpha,
                    int nGrain = KTP_PIXELPASS_GRAIN);
// The same mix for all four bytes, alpha included (the bars' cross-fades).
void KTPBlendPixelsWithAlpha(BYTE* pDest, const BYTE* pSrc1, const BYTE* pSrc2, int nPixels, BYTE nAlpha,
                             int nGrain = KTP_PIXELPASS_GRAIN);
// Sets the alpha byte of nPixels pixels to 0xFF and leaves the colour bytes.
void KTPMakePixelsOpaque(BYTE* pBits, int nPixels, int nGrain = KTP_PIXELPASS_GRAIN);
