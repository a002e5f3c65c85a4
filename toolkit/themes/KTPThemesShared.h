#pragma once
// Small helpers the looks' drawing shares: lengths designed at 96 DPI, the
// bar positions that lay controls out across or down, and the keyboard's
// states of a control.

#include <windows.h>

#include "toolkit/commandbars/bars/KTPCommandBar.h"
#include "toolkit/commandbars/paint/KTPPaintScale.h"
#include "toolkit/common/core/KTPApplication.h"

namespace ktp_themes_detail {

// The command bars' own scaling, so that a look and the paint manager it
// draws for scale alike.
using ktp_paint_detail::SX;
using ktp_paint_detail::SY;

inline BOOL IsHorizontalPosition(int nPosition) { return nPosition == ktpBarTop || nPosition == ktpBarBottom; }
inline BOOL IsVerticalPosition(int nPosition) { return nPosition == ktpBarLeft || nPosition == ktpBarRight; }

// An application ambient property as a colour; -1 when there is no
// application or the value is empty or not a number (nothing to follow).
inline COLORREF AmbientColor(int nProperty) {
  CKTPApplication* pApplication = CKTPApplication::GetIfAlive();
  if (!pApplication) return static_cast<COLORREF>(-1);
  const VARIANT& value = pApplication->GetAmbientProperty(nProperty);
  if (value.vt == VT_EMPTY || value.vt == VT_NULL) return static_cast<COLORREF>(-1);
  VARIANT number;
  ::VariantInit(&number);
  COLORREF clr = static_cast<COLORREF>(-1);
  if (SUCCEEDED(::VariantChangeType(&number, const_cast<VARIANT*>(&value), 0, VT_I4)))
    clr = static_cast<COLORREF>(number.lVal);
  ::VariantClear(&number);
  return clr;
}

// Keyboard selection or press (2 or 3) as opposed to the mouse's (1).
inline BOOL IsKeyboardState(int nState) { return nState == 2 || nState == 3; }

// Keeps drawing off the pixel (x, y).
inline void ExcludePixel(CDC* pDC, int x, int y) {
  const CRect rc(x, y, x + 1, y + 1);
  pDC->ExcludeClipRect(&rc);
}

// A length a style gives at 96 DPI (a bar height, a button side), scaled
// to the DPI as the painters lay it out. Below 1 it is unset (0); it never
// grows past kMaxStyleLength, scaled or not, so a slip in a style's text
// cannot hand a layout a negative or enormous size.
constexpr int kMaxStyleLength = 4096;
inline int StyleLength(int nValue, BOOL bVertical) {
  if (nValue < 1) return 0;
  if (nValue > kMaxStyleLength) nValue = kMaxStyleLength;
  const int nScaled = bVertical ? SY(nValue) : SX(nValue);
  if (nScaled < 1) return 0;
  return nScaled > kMaxStyleLength ? kMaxStyleLength : nScaled;
}
// A size: unset (0 x 0) unless both sides are set.
inline CSize StyleSize(SIZE sz) {
  const int cx = StyleLength(static_cast<int>(sz.cx), FALSE), cy = StyleLength(static_cast<int>(sz.cy), TRUE);
  return cx && cy ? CSize(cx, cy) : CSize(0, 0);
}

}  // namespace ktp_themes_detail
