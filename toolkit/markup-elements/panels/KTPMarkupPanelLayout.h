#pragma once
// What the layout panels share in their passes: the child at an index, and
// rectangles from 64-bit sums. A pass reads the child count once and then
// asks for each index in turn; an index no longer inside the collection (a
// child removed during the pass) gives NULL and is skipped.
//
// Desired sizes and offsets come from markup and may lie near the int
// range's end: the panels add them up in 64 bits and saturate where they
// become pixels, so a huge child never wraps around to a negative position.

#include <windows.h>

#include "toolkit/markup-elements/panels/KTPMarkupPanel.h"
#include "toolkit/markup/values/KTPMarkupNumber.h"

// The element at the index, or NULL.
inline CKTPMarkupUIElement* KTPMarkupPanelChildAt(const CKTPMarkupPanel* pPanel, int nIndex) {
  return static_cast<CKTPMarkupUIElement*>(pPanel->GetVisualChild(nIndex));
}

// The rectangle with each side saturated to the int range.
inline RECT KTPMarkupSaturatedRect(LONGLONG nLeft, LONGLONG nTop, LONGLONG nRight, LONGLONG nBottom) {
  return RECT{KTPMarkupSaturateInt(nLeft), KTPMarkupSaturateInt(nTop), KTPMarkupSaturateInt(nRight),
              KTPMarkupSaturateInt(nBottom)};
}

// A size from 64-bit sums, saturated.
inline SIZE KTPMarkupSaturatedSize(LONGLONG cx, LONGLONG cy) {
  return SIZE{KTPMarkupSaturateInt(cx), KTPMarkupSaturateInt(cy)};
}

// The values of "Orientation" (stack and wrap panels).
enum : int {
  ktpMarkupHorizontal = 0,
  ktpMarkupVertical = 1,
};
