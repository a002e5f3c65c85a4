#pragma once
// The toolkit's one premultiplication of 32-bit pixels (blue, green, red,
// alpha): each colour byte becomes colour x alpha / 255, truncated; alpha
// stays. The image manager's pass and the PNG decoder's rows both use it, so
// an image premultiplied either way has the same bytes.
#include <windows.h>

#include <cstddef>

void KTPPremultiplyPixels(BYTE* pPixels, size_t nPixels);
