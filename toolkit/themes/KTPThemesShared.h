#pragma once
// Small helpers the looks' drawing shares: lengths designed at 96 DPI, the
// bar positions that lay controls out across or down, the keyboard's
// states of a control, and a few shapes that flat looks of different
// families draw alike.

#include <windows.h>

#include "toolkit/commandbars/bars/base/KTPCommandBar.h"
#include "toolkit/commandbars/controls/KTPControl.h"
#include "toolkit/commandbars/paint/KTPPaintManager.h"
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

// The flat looks' separator before a control: two one-pixel lines side by
// side, clrFirst and then clrSecond one pixel further right or down. On a
// menu a rule across from xMenuLine (the icon column's end), or down the
// left of a new column; on a bar docked across a line down its row, or a
// rule across above a new row; turned on a bar docked down.
inline void DrawTwoLineSeparator(CDC* pDC, CKTPCommandBar* pBar, CKTPControl* pControl, int xMenuLine,
                                 COLORREF clrFirst, COLORREF clrSecond) {
  const CRect r = pControl->GetRect();
  const CRect w = pControl->GetRowRect();
  const BOOL bWrap = pControl->GetWrap();
  auto across = [&](int x0, int x1, int y) {
    pDC->FillSolidRect(x0, y, x1 - x0, 1, clrFirst);
    pDC->FillSolidRect(x0, y + 1, x1 - x0, 1, clrSecond);
  };
  auto down = [&](int x, int y0, int y1) {
    pDC->FillSolidRect(x, y0, 1, y1 - y0, clrFirst);
    pDC->FillSolidRect(x + 1, y0, 1, y1 - y0, clrSecond);
  };
  if (pBar && pBar->GetType() == ktpBarTypePopup) {
    if (bWrap)
      down(r.left - SX(2), w.top - 1, w.bottom + 1);
    else
      across(xMenuLine, r.right + 1, r.top - SY(2));
  } else if (pBar && IsVerticalPosition(pBar->GetPosition())) {
    if (bWrap)
      down(w.right + SX(2), w.top + SY(4), w.bottom);
    else
      across(w.left, w.right, r.top - SY(4));
  } else {
    if (bWrap)
      across(w.left, w.right, w.top - SY(4));
    else
      down(r.left - SX(4), w.top + SY(2), w.bottom);
  }
}

// The icon cell rc of a checked menu item in the native and development
// flat looks: two nested one-pixel frames in clrBorder two pixels inside
// rc, and what is left inside filled with clrFill (left as it is when
// clrFill is -1). A frame or the fill that no longer fits is not drawn.
inline void DrawDoubleCheckFrame(CDC* pDC, CRect rc, COLORREF clrBorder, COLORREF clrFill) {
  if (!pDC) return;
  rc.DeflateRect(2, 2);
  for (int i = 0; i < 2 && !rc.IsRectEmpty(); ++i) {
    pDC->Draw3dRect(rc, clrBorder, clrBorder);
    rc.DeflateRect(1, 1);
  }
  if (!rc.IsRectEmpty() && clrFill != static_cast<COLORREF>(-1)) pDC->FillSolidRect(rc, clrFill);
}

// The native and development flat looks' gripper of a bar docked across
// (and no dialog bar: TakesColumnGripper), 20 pixels wide: three dotted
// columns 10, 12 and 14 pixels into the bar's client rectangle, the middle
// one two pixels shorter at each end. Drawn with bDraw and a DC, each
// column by dotColumn(x, y, yEnd), which puts the look's own dots down from
// y while above yEnd; returns the gripper's size.
inline BOOL TakesColumnGripper(CKTPCommandBar* pBar) {
  return pBar && !pBar->IsDialogBar() && IsHorizontalPosition(pBar->GetPosition());
}
template <class TDotColumn>
CSize DrawColumnGripper(CDC* pDC, CKTPCommandBar* pBar, BOOL bDraw, TDotColumn dotColumn) {
  if (bDraw && pDC) {
    const CRect rc = CKTPPaintManager::GetBarClientRect(pBar);
    dotColumn(rc.left + SX(10), rc.top + SY(5), rc.bottom - SY(3));
    dotColumn(rc.left + SX(12), rc.top + SY(7), rc.bottom - SY(5));
    dotColumn(rc.left + SX(14), rc.top + SY(5), rc.bottom - SY(3));
  }
  return CSize(SX(20), 0);
}

}  // namespace ktp_themes_detail
