#include "toolkit/common/images/KTPPremultiply.h"

#include <emmintrin.h>

// Four pixels at a time in 16-bit lanes; for every product x of two bytes,
// (x + 1 + (x >> 8)) >> 8 is exactly x / 255. The last pixels of a run not
// divisible by four take the plain formula.
void KTPPremultiplyPixels(BYTE* p, size_t nPixels) {
  if (p == nullptr) return;
  const __m128i zero = _mm_setzero_si128();
  const __m128i one = _mm_set1_epi16(1);
  const __m128i alphaLanes = _mm_set_epi16(-1, 0, 0, 0, -1, 0, 0, 0);
  size_t x = 0;
  for (; x + 4 <= nPixels; x += 4, p += 16) {
    const __m128i pixels = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p));
    __m128i halves[2] = {_mm_unpacklo_epi8(pixels, zero), _mm_unpackhi_epi8(pixels, zero)};
    for (__m128i& half : halves) {
      const __m128i alpha = _mm_shufflehi_epi16(_mm_shufflelo_epi16(half, 0xFF), 0xFF);
      __m128i product = _mm_mullo_epi16(half, alpha);
      product = _mm_srli_epi16(_mm_add_epi16(_mm_add_epi16(product, one), _mm_srli_epi16(product, 8)), 8);
      half = _mm_or_si128(_mm_andnot_si128(alphaLanes, product), _mm_and_si128(alphaLanes, half));
    }
    _mm_storeu_si128(reinterpret_cast<__m128i*>(p), _mm_packus_epi16(halves[0], halves[1]));
  }
  for (; x < nPixels; ++x, p += 4) {
    const unsigned a = p[3];
    p[0] = static_cast<BYTE>(p[0] * a / 255);
    p[1] = static_cast<BYTE>(p[1] * a / 255);
    p[2] = static_cast<BYTE>(p[2] * a / 255);
  }
}
