#pragma once
// What loaded sizes and lengths may be. Saved data is untrusted: a size is
// brought into its range when it is read, so that no layout or icon is ever
// asked for with a width of two thousand million pixels.

#include <windows.h>

namespace ktp_persist {

constexpr long kMaxIconLength = 256;    // icon sizes, each side
constexpr long kMaxButtonLength = 1024;  // button sizes, borders, each side
constexpr long kMaxLength = 0x7FFF;      // widths, heights and other lengths

inline long ClampLong(long lValue, long lMin, long lMax) {
  return lValue < lMin ? lMin : lValue > lMax ? lMax : lValue;
}

inline void ClampSize(SIZE& sz, long lMax) {
  sz.cx = ClampLong(sz.cx, 0, lMax);
  sz.cy = ClampLong(sz.cy, 0, lMax);
}

inline void ClampRect(RECT& rc, long lMax) {
  rc.left = ClampLong(rc.left, 0, lMax);
  rc.top = ClampLong(rc.top, 0, lMax);
  rc.right = ClampLong(rc.right, 0, lMax);
  rc.bottom = ClampLong(rc.bottom, 0, lMax);
}

}  // namespace ktp_persist
