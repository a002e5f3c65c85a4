#pragma once
// The drawing code states its lengths for 96 DPI and scales them with the
// process-wide helper where it uses them, so every look keeps its
// proportions on any screen.

#include "toolkit/common/system/KTPDpi.h"

namespace ktp_paint_detail {

inline CKTPDpi* Dpi() { return KTPDpiHelper(); }
inline int SX(int n) { return KTPDpiHelper()->ScaleX(n); }
inline int SY(int n) { return KTPDpiHelper()->ScaleY(n); }

}  // namespace ktp_paint_detail
