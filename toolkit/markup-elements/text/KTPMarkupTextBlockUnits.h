#pragma once
// A text block formats and arranges in floats (the widths the device
// context measures) and hands whole pixels to the layout: truncated toward
// zero and saturated, so a run of text however long never wraps around.

#include "toolkit/markup/values/KTPMarkupNumber.h"

inline int KTPMarkupTextTrunc(double d) { return KTPMarkupSaturateInt(d); }
