#pragma once
// Every tooltip look states its insets and gaps for 96 DPI and scales them
// with the process-wide helper, so a tip keeps its proportions on any screen.

#include "toolkit/common/system/KTPDpi.h"

inline int TipScaleX(int n) { return KTPDpiHelper()->ScaleX(n); }
inline int TipScaleY(int n) { return KTPDpiHelper()->ScaleY(n); }
