#include "toolkit/common/drawing/KTPScrollBarThumb.h"

#include <climits>

int KTPMulDiv64(LONGLONG a, int b, LONGLONG c) {
  if (c == 0) return -1;
  // |a| < 2^33 and |b| < 2^31 in every use; the product is taken in 128 bits
  // all the same, so no caller can make it wrap.
  const __int128 product = static_cast<__int128>(a) * b;
  const bool negative = (product < 0) != (c < 0);
  const unsigned __int128 num = static_cast<unsigned __int128>(product < 0 ? -product : product);
  const unsigned __int128 den = static_cast<unsigned __int128>(c < 0 ? -static_cast<__int128>(c) : c);
  unsigned __int128 q = (num + den / 2) / den;
  if (q > static_cast<unsigned __int128>(INT_MAX) + (negative ? 1 : 0))
    q = static_cast<unsigned __int128>(INT_MAX) + (negative ? 1 : 0);
  return negative ? static_cast<int>(-static_cast<__int128>(q)) : static_cast<int>(q);
}

int KTPScrollBarPosFromThumb(const KTPSCROLLBARTHUMBRANGE& range, int px) {
  // The last position a page still fits in.
  const LONGLONG nLast = static_cast<LONGLONG>(range.nMax) - (range.nPage != 0 ? range.nPage - 1LL : 0LL);
  if (static_cast<LONGLONG>(px) < range.pxTravelStart) return range.nMin;
  if (static_cast<LONGLONG>(px) >= static_cast<LONGLONG>(range.pxTravelStart) + range.cpxTravel) {
    return nLast < INT_MIN ? INT_MIN : static_cast<int>(nLast);
  }
  // Here 0 <= px - pxTravelStart < cpxTravel: the travel is positive.
  const LONGLONG nPos = range.nMin + static_cast<LONGLONG>(KTPMulDiv64(
                                         nLast - range.nMin, static_cast<int>(static_cast<LONGLONG>(px) - range.pxTravelStart),
                                         range.cpxTravel));
  return nPos < INT_MIN ? INT_MIN : nPos > INT_MAX ? INT_MAX : static_cast<int>(nPos);
}
