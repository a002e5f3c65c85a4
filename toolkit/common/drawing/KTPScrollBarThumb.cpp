/*
 * Converts a thumb's pixel place into a scroll position, using a rounded and saturating 64-bit
 * multiply and divide for places inside the travel.
 */
#include "toolkit/common/drawing/KTPScrollBarThumb.h"

#include <climits>

LONGLONG KTPMulDiv64(LONGLONG a, LONGLONG b, LONGLONG c) {
  if (c == 0) return -1;
  // The product in 128 bits: no operands can make it wrap.
  const __int128 product = static_cast<__int128>(a) * b;
  const bool negative = (product < 0) != (c < 0);
  const unsigned __int128 num = static_cast<unsigned __int128>(product < 0 ? -product : product);
  // Widened before the negation, because LLONG_MIN has no positive counterpart in 64 bits.
  const unsigned __int128 den = static_cast<unsigned __int128>(c < 0 ? -static_cast<__int128>(c) : c);
  // Adding half the divisor to the magnitudes rounds halves away from zero: 7 * 1 / 2 gives (7 +
  // 1) / 2 = 4, and -7 gives -4.
  const unsigned __int128 q = (num + den / 2) / den;
  constexpr unsigned __int128 kMax = static_cast<unsigned __int128>(LLONG_MAX);
  if (q > kMax) return negative ? LLONG_MIN : LLONG_MAX;
  return negative ? -static_cast<LONGLONG>(q) : static_cast<LONGLONG>(q);
}

int KTPScrollBarPosFromThumb(const KTPSCROLLBARTHUMBRANGE& range, int px) {
  // The last position a page still fits in.
  const LONGLONG nLast = static_cast<LONGLONG>(range.nMax) - (range.nPage != 0 ? range.nPage - 1LL : 0LL);
  if (static_cast<LONGLONG>(px) < range.pxTravelStart) return range.nMin;
  // With range 0 to 99, page 10, travel start 20 and length 100, nLast is 90: px 120 gives 90, and
  // px 70 gives 90 * 50 / 100 = 45. A zero travel ends here too, so the division below never sees
  // it.
  if (static_cast<LONGLONG>(px) >= static_cast<LONGLONG>(range.pxTravelStart) + range.cpxTravel) {
    return nLast < INT_MIN ? INT_MIN : static_cast<int>(nLast);
  }
  // Here 0 <= px - pxTravelStart < cpxTravel: the travel is positive.
  const LONGLONG nPos =
      range.nMin + KTPMulDiv64(nLast - range.nMin, static_cast<LONGLONG>(px) - range.pxTravelStart, range.cpxTravel);
  return nPos < INT_MIN ? INT_MIN : nPos > INT_MAX ? INT_MAX : static_cast<int>(nPos);
}
