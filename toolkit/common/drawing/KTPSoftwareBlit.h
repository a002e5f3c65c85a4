#pragma once
// Software stand-ins for the system's per-pixel alpha blend and colour-keyed
// copy, for systems or device contexts where the system calls are unusable
// or the image-blending library is absent. The image services choose when
// to use them; both honour right-to-left layouts of either DC.

#include <windows.h>

// Blends the premultiplied 32-bit source rectangle (stretched to the
// destination's size) over the destination: per channel
// source + destination x (255 - source alpha) / 255, kept within 255. The
// alpha bytes of what is written are 0. FALSE when a copy or bitmap fails.
BOOL KTPSoftwareAlphaBlend(HDC hdcDest, const RECT& rcDest, HDC hdcSrc, const RECT& rcSrc);

// Copies the source rectangle to the destination leaving out the pixels of
// the transparent colour, through a monochrome mask. FALSE for a null DC or
// when the last copy fails.
BOOL KTPSoftwareTransparentBlt(HDC hdcDest, const RECT& rcDest, HDC hdcSrc, const RECT& rcSrc, COLORREF clrTransparent);
