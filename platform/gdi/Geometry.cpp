/*
 * Swaps crossed edges, so width and height come out non-negative.
 */
#include "platform/gdi/Geometry.h"

#include <utility>

void CRect::NormalizeRect() noexcept {
  if (left > right) std::swap(left, right);
  if (top > bottom) std::swap(top, bottom);
}
