#pragma once
// The relative luminance of a colour and the contrast ratio of two, as the
// web's accessibility rules count them: tests hold text to a ratio on the
// face under it (1 to 21; 4.5 is the rules' floor for body text).

#include <windows.h>

#include <algorithm>
#include <cmath>

namespace testkit {

inline double RelativeLuminance(COLORREF clr) {
  auto channel = [](int n) {
    const double c = n / 255.0;
    return c <= 0.03928 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4);
  };
  return 0.2126 * channel(GetRValue(clr)) + 0.7152 * channel(GetGValue(clr)) + 0.0722 * channel(GetBValue(clr));
}

inline double ContrastRatio(COLORREF a, COLORREF b) {
  const double la = RelativeLuminance(a), lb = RelativeLuminance(b);
  return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

}  // namespace testkit
