#pragma once
// Rectangles and sizes in failure messages as numbers.
#include <ostream>

#include "platform/platform.h"

inline void PrintTo(const CRect& rc, std::ostream* os) {
  *os << "(" << rc.left << ", " << rc.top << ", " << rc.right << ", " << rc.bottom << ")";
}
inline void PrintTo(const CSize& sz, std::ostream* os) { *os << "(" << sz.cx << " x " << sz.cy << ")"; }
