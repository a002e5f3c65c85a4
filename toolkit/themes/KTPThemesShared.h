#pragma once
// Small helpers the looks' drawing shares: lengths designed at 96 DPI, the
// bar positions that lay controls out across or down, and the keyboard's
// states of a control.

#include <windows.h>

#include "toolkit/commandbars/bars/KTPCommandBar.h"
#include "toolkit/commandbars/paint/KTPPaintScale.h"

namespace ktp_themes_detail {

// The command bars' own scaling, so that a look and the paint manager it
// draws for scale alike.
using ktp_paint_detail::SX;
using ktp_paint_detail::SY;

inline BOOL IsHorizontalPosition(int nPosition) { return nPosition == ktpBarTop || nPosition == ktpBarBottom; }
inline BOOL IsVerticalPosition(int nPosition) { return nPosition == ktpBarLeft || nPosition == ktpBarRight; }

// Keyboard selection or press (2 or 3) as opposed to the mouse's (1).
inline BOOL IsKeyboardState(int nState) { return nState == 2 || nState == 3; }

// Keeps drawing off the pixel (x, y).
inline void ExcludePixel(CDC* pDC, int x, int y) {
  const CRect rc(x, y, x + 1, y + 1);
  pDC->ExcludeClipRect(&rc);
}

}  // namespace ktp_themes_detail
