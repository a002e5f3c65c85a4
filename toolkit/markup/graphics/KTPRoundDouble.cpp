#include "toolkit/markup/graphics/KTPRoundDouble.h"

#include <climits>
#include <cmath>

int KTPRoundDouble(double dValue) {
  if (std::isnan(dValue)) return 0;
  const double dRounded = dValue < 0 ? std::ceil(dValue - 0.5) : std::floor(dValue + 0.5);
  // Converting a double outside the int range to int is undefined, so the
  // range is tested on the double first.
  if (dRounded >= static_cast<double>(INT_MAX)) return INT_MAX;
  if (dRounded <= static_cast<double>(INT_MIN)) return INT_MIN;
  return static_cast<int>(dRounded);
}
