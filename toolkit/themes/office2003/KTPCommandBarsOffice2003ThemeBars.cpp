// The gradient look's bars: faces and frames, the dock gradient under
// docked bars and on the dock bars themselves, grippers, separators and
// the dialog bar's caption strip.
#include <algorithm>

#include "toolkit/commandbars/bars/base/KTPCommandBar.h"
#include "toolkit/commandbars/bars/owner/KTPCommandBars.h"
#include "toolkit/commandbars/bars/dialogbar/KTPDialogBar.h"
#include "toolkit/commandbars/bars/toolbar/KTPToolBar.h"
#include "toolkit/commandbars/controls/KTPControl.h"
#include "toolkit/commandbars/docking/KTPDockBar.h"
#include "toolkit/common/drawing/KTPDrawHelpers.h"
#include "toolkit/common/system/KTPDpi.h"
#include "toolkit/themes/KTPThemesShared.h"
#include "toolkit/themes/office2003/KTPCommandBarsOffice2003Theme.h"

using ktp_themes_detail::ExcludePixel;
using ktp_themes_detail::SX;
using ktp_themes_detail::SY;
using ktp_themes_detail::IsHorizontalPosition;
using ktp_themes_detail::IsVerticalPosition;

namespace {

// Dock bars along the right edge sit at the dark end of the gradient.
constexpr DWORD kDarkDockStyle = 0x4100;

// Takes the controls in index order. The result is null for a bar that is empty or has only hidden
// controls, and callers must allow for that.
CKTPControl* FirstVisibleControl(CKTPCommandBar* pBar) {
  for (int i = 0; i < pBar->GetControlCount(); ++i) {
    CKTPControl* pControl = pBar->GetControl(i);
    if (pControl && pControl->IsVisible()) return pControl;
  }
  return nullptr;
}

void Pixel(CDC* pDC, int x, int y, COLORREF clr) { pDC->FillSolidRect(x, y, 1, 1, clr); }

// Keeps drawing off the four corner pixels of rc.
void ExcludeCornerPixels(CDC* pDC, const CRect& rc) {
  ExcludePixel(pDC, rc.left, rc.top);
  ExcludePixel(pDC, rc.right - 1, rc.top);
  ExcludePixel(pDC, rc.left, rc.bottom - 1);
  ExcludePixel(pDC, rc.right - 1, rc.bottom - 1);
}

}  // namespace

// ---------------------------------------------------------------------------
// Gradients.

int CKTPCommandBarsOffice2003Theme::GetGradientExtent(int cx) const {
  // With a half screen of 960, a dock bar 600 wide gets a gradient 960 long, while one 1400 wide
  // keeps 1400.
  return std::max(cx, m_cxHalfScreen);
}

void CKTPCommandBarsOffice2003Theme::FillDockGradient(CDC* pDC, CRect rcDock, CRect rcClip) {
  if (!pDC || rcClip.IsRectEmpty()) return;
  // Only the right edge moves; the left stays the origin of the gradient. A dock rectangle from
  // -200 to 400 becomes -200 to 760, and rcClip then limits what is painted.
  rcDock.right = rcDock.left + GetGradientExtent(rcDock.Width());
  // The whole gradient's pixels, not the piece's own gradient: every bar over
  // one dock bar then shows the very pixels the dock bar shows there.
  m_dockGradient.Fill(pDC, rcDock, rcClip, m_grcDock);
}

void CKTPCommandBarsOffice2003Theme::DrawGradientRect(CDC* pDC, CRect rc, const CKTPPaintManagerColorGradient& grc,
                                                      BOOL bHorz, int nFrame) {
  if (!pDC || rc.IsRectEmpty()) return;
  CKTPDrawHelpers::GradientFill(pDC, rc, grc, bHorz);
  // nFrame is an index into the colour table, not a colour. The frame is drawn after the fill and
  // covers its outermost pixels.
  if (nFrame != -1) {
    const COLORREF clr = GetIndexedColor(nFrame);
    pDC->Draw3dRect(rc, clr, clr);
  }
}

// Works for tool bars whose dock bar has a live window. A null bar or one of another class fails
// the cast and gives FALSE, with rcDock left as it was.
BOOL CKTPCommandBarsOffice2003Theme::GetDockBarRectInBar(CKTPCommandBar* pBar, CRect& rcDock) {
  auto* pToolBar = DYNAMIC_DOWNCAST(CKTPToolBar, pBar);
  CKTPDockBar* pDockBar = pToolBar ? pToolBar->GetDockBar() : nullptr;
  if (!pDockBar || !::IsWindow(pDockBar->GetSafeHwnd()) || !::IsWindow(pBar->GetSafeHwnd())) return FALSE;
  // For a bar 200 pixels from the left of a dock bar 1000 wide, the mapped rectangle runs from
  // -200 to 800. That negative left edge is what lets the bar pick up the gradient in the right
  // place.
  pDockBar->GetClientRect(&rcDock);
  ::MapWindowPoints(pDockBar->GetSafeHwnd(), pBar->GetSafeHwnd(), reinterpret_cast<POINT*>(&rcDock), 2);
  // FillDockGradient takes the width from this rectangle, so left must not lie beyond right.
  rcDock.NormalizeRect();
  return TRUE;
}

void CKTPCommandBarsOffice2003Theme::FillDockBackgroundOfBar(CDC* pDC, CKTPCommandBar* pBar, CRect rc) {
  CRect rcDock;
  if (!GetDockBarRectInBar(pBar, rcDock)) {
    // Without a dock bar, the gradient starts at the bar's own left edge.
    FillDockGradient(pDC, rc, rc);
    return;
  }
  // This cast is valid because GetDockBarRectInBar returns TRUE for tool bars only.
  auto* pToolBar = static_cast<CKTPToolBar*>(pBar);
  // Either bit of the mask is enough. FillDockBar makes the same test, and the two must agree or a
  // bar would stand out from the dock bar around it.
  if (pToolBar->GetDockBar()->GetBarStyle() & kDarkDockStyle)
    pDC->FillSolidRect(rc, m_grcDock.clrDark.GetColor());
  else
    FillDockGradient(pDC, rcDock, rc);
}

void CKTPCommandBarsOffice2003Theme::FillDockBar(CDC* pDC, CKTPDockBar* pDockBar) {
  if (!pDC || !pDockBar || !::IsWindow(pDockBar->GetSafeHwnd())) return;
  CRect rc;
  pDockBar->GetClientRect(&rc);
  CKTPCommandBars* pCommandBars = pDockBar->GetCommandBars();
  // Tested before the style, so a top dock bar in a composited frame is black whatever its style
  // bits are.
  if (pDockBar->GetPosition() == ktpBarTop && pCommandBars && pCommandBars->IsDwmEnabled()) {
    // The composited frame shows through black.
    pDC->FillSolidRect(rc, RGB(0, 0, 0));
  } else if (pDockBar->GetBarStyle() & kDarkDockStyle) {
    pDC->FillSolidRect(rc, m_grcDock.clrDark.GetColor());
  } else {
    FillDockGradient(pDC, rc, rc);
  }
}

void CKTPCommandBarsOffice2003Theme::FillBarBackground(CDC* pDC, CKTPCommandBar* pBar) {
  if (!pDC || !pBar) return;
  FillDockBackgroundOfBar(pDC, pBar, GetBarClientRect(pBar));
}

// ---------------------------------------------------------------------------
// Bar faces and frames.

BOOL CKTPCommandBarsOffice2003Theme::IsGradientFloatingBar(CKTPCommandBar* pBar) {
  // One of the four low flag bits is enough.
  return pBar && !IsFlatBar(pBar) && (pBar->GetFlags() & 0xF) != 0;
}

// Draws two nested one-pixel rings and then one pixel inside each inner corner. For a rectangle of
// 100 x 50 at the origin the rings lie at 0 and 1, and the extra pixels at (2, 2), (97, 2), (2,
// 47) and (97, 47).
void CKTPCommandBarsOffice2003Theme::DrawFloatingFrame(CDC* pDC, CRect rc, COLORREF clrFrame) {
  pDC->Draw3dRect(rc, clrFrame, clrFrame);
  rc.DeflateRect(1, 1);
  pDC->Draw3dRect(rc, clrFrame, clrFrame);
  // The rounded inside of the frame.
  Pixel(pDC, rc.left + 1, rc.top + 1, clrFrame);
  Pixel(pDC, rc.right - 2, rc.top + 1, clrFrame);
  Pixel(pDC, rc.left + 1, rc.bottom - 2, clrFrame);
  Pixel(pDC, rc.right - 2, rc.bottom - 2, clrFrame);
}

void CKTPCommandBarsOffice2003Theme::DrawDockedToolBarFrame(CDC* pDC, CKTPCommandBar* pBar, CRect rc,
                                                           BOOL bVertical) {
  pDC->FillSolidRect(rc, GetIndexedColor(COLOR_3DFACE));
  // Painted over the whole rectangle, because the dock background stays visible in the three
  // pixels before the box and at its cut corners.
  FillDockBackgroundOfBar(pDC, pBar, rc);

  // The clip set below has to end with this method; RestoreDC at the end takes it off again.
  const int nSaved = pDC->SaveDC();
  // The bar's box starts three pixels in, with its corners rounded off.
  CRect rcBox = rc;
  if (bVertical)
    rcBox.top += 3;
  else
    rcBox.left += 3;
  pDC->IntersectClipRect(&rcBox);
  ExcludeCornerPixels(pDC, rcBox);

  // The face: the gradient over the first row, its dark colour below.
  CKTPControl* pFirst = FirstVisibleControl(pBar);
  const CRect rcRow = pFirst ? pFirst->GetRowRect() : CRect(rc);
  const COLORREF clrDark = m_grcToolBar.clrDark.GetColor();
  if (bVertical) {
    // A vertical bar shades across its width, from the left edge to one pixel past the first
    // column of controls. Further columns get the flat dark colour.
    const int xEnd = pFirst ? std::min<int>(rcRow.right + 1, rc.right) : rc.right - 1;
    CKTPDrawHelpers::GradientFill(pDC, CRect(rc.left + 1, rcBox.top, xEnd, rcBox.bottom), m_grcToolBar, TRUE);
    if (xEnd < rc.right - 1) pDC->FillSolidRect(CRect(xEnd, rcBox.top, rc.right - 1, rcBox.bottom), clrDark);
    pDC->FillSolidRect(CRect(rc.right - 1, rc.top + 5, rc.right, rc.bottom - 2), m_clrToolBarShadow.GetColor());
  } else {
    // With a bar 52 high and a first row ending at 25, the gradient covers 1 to 26, the dark
    // colour 26 to 51, and the shadow line lies at 51. A first row that reaches the bottom is cut
    // off at the bar's edge and leaves no dark part.
    const int yEnd = pFirst ? std::min<int>(rcRow.bottom + 1, rc.bottom) : rc.bottom - 1;
    CKTPDrawHelpers::GradientFill(pDC, CRect(rcBox.left, rc.top + 1, rcBox.right, yEnd), m_grcToolBar, FALSE);
    if (yEnd < rc.bottom - 1) pDC->FillSolidRect(CRect(rcBox.left, yEnd, rcBox.right, rc.bottom - 1), clrDark);
    // Drawn last, since the gradient may reach this row. It starts two pixels inside the box and
    // stops two short of the right end, which keeps the corners looking round.
    pDC->FillSolidRect(CRect(rc.left + 5, rc.bottom - 1, rc.right - 2, rc.bottom), m_clrToolBarShadow.GetColor());
  }
  pDC->RestoreDC(nSaved);
}

void CKTPCommandBarsOffice2003Theme::DrawGradientFloatingFrame(CDC* pDC, CKTPCommandBar* pBar, CRect rc) {
  pDC->FillSolidRect(rc, GetIndexedColor(30));
  const COLORREF clrFrame = GetIndexedColor(61);

  // Under the caption band, the face runs in bands, one gradient per row of
  // controls.
  CFont* pOldFont = GetCaptionFont()->GetSafeHandle() ? pDC->SelectObject(GetCaptionFont()) : nullptr;
  // The caption band is as high as a line of the caption font, but at least 15 scaled pixels.
  // DrawText is not needed for this: measuring a single space gives the height.
  const int nCaption = std::max(static_cast<int>(pDC->GetTextExtent(CString(L" ")).cy), SY(15));
  if (pOldFont) pDC->SelectObject(pOldFont);
  CRect rcFace(rc.left + 2, rc.top + 3 + nCaption, rc.right - 2, rc.bottom - 2);
  int nTop = rcFace.top;
  for (int i = 0; i < pBar->GetControlCount(); ++i) {
    CKTPControl* pControl = pBar->GetControl(i);
    // Only a visible control that begins a new row ends the current band.
    if (!pControl || !pControl->IsVisible() || !pControl->GetWrap()) continue;
    // With the face starting at 18 and a wrapping control at 44, the first band is 18 to 44 and
    // the next one starts at 44. Controls below the face are cut to its bottom.
    const int nBottom = std::min(static_cast<int>(pControl->GetRect().top), static_cast<int>(rcFace.bottom));
    // A control at or above the current top would make an empty band, so it is passed over.
    if (nBottom <= nTop) continue;
    CKTPDrawHelpers::GradientFill(pDC, CRect(rcFace.left, nTop, rcFace.right, nBottom), m_grcToolBar, FALSE);
    nTop = nBottom;
  }
  // The last row has no wrapping control after it. When nothing wraps, this one fill covers the
  // whole face.
  if (nTop < rcFace.bottom)
    CKTPDrawHelpers::GradientFill(pDC, CRect(rcFace.left, nTop, rcFace.right, rcFace.bottom), m_grcToolBar, FALSE);
  // The frame comes last because its inner corner pixels lie on the face.
  DrawFloatingFrame(pDC, rc, clrFrame);
}

// The order of the tests decides the look. Popups come first; flat bars are next, so a docked flat
// bar shows just the dock background and gets no tool-bar face. Floating bars that cannot dock,
// and positions not named here, fall through to the base.
void CKTPCommandBarsOffice2003Theme::DrawBarFrame(CDC* pDC, CKTPCommandBar* pBar) {
  if (!pDC || !pBar) return;
  const CRect rc = GetBarClientRect(pBar);
  if (rc.IsRectEmpty()) return;
  const int nPosition = pBar->GetPosition();

  if (nPosition == ktpBarPopup) {
    DrawRectangleIndexed(pDC, rc, 43, 41);
    // The join uses entry 41, which also goes into the popup's rectangle above, so it must be
    // painted after that rectangle.
    FillPopupJoin(pDC, pBar, GetIndexedColor(41));
    return;
  }
  if (IsFlatBar(pBar)) {
    FillDockBackgroundOfBar(pDC, pBar, rc);
    if (nPosition == ktpBarFloating) DrawFloatingFrame(pDC, rc, GetIndexedColor(61));
    return;
  }
  if (IsHorizontalPosition(nPosition) || IsVerticalPosition(nPosition)) {
    DrawDockedToolBarFrame(pDC, pBar, rc, IsVerticalPosition(nPosition));
    return;
  }
  if (nPosition == ktpBarFloating && IsGradientFloatingBar(pBar)) {
    DrawGradientFloatingFrame(pDC, pBar, rc);
    return;
  }
  CKTPCommandBarsOfficeXPTheme::DrawBarFrame(pDC, pBar);
}

CRect CKTPCommandBarsOffice2003Theme::GetBarBorderMargins(CKTPCommandBar* pBar) {
  // The left margin is the widest because the face of a horizontal bar starts three pixels in.
  if (pBar && IsHorizontalPosition(pBar->GetPosition())) return CRect(SX(4), SY(2), SX(2), SY(2));
  return CKTPCommandBarsOfficeXPTheme::GetBarBorderMargins(pBar);
}

// ---------------------------------------------------------------------------
// Grippers and separators.

CSize CKTPCommandBarsOffice2003Theme::DrawBarGripper(CDC* pDC, CKTPCommandBar* pBar, BOOL bDraw) {
  if (!pBar) return CSize(0, 0);
  if (pBar->IsDialogBar()) return DrawDialogBarGripper(pDC, pBar, bDraw);
  const int nPosition = pBar->GetPosition();
  if (nPosition == ktpBarPopup) {
    if (pBar->GetType() == ktpBarTypePopup) return CKTPCommandBarsOfficeXPTheme::DrawBarGripper(pDC, pBar, bDraw);
    return CSize(0, 0);
  }
  if (nPosition == ktpBarFloating) return CKTPCommandBarsOfficeXPTheme::DrawBarGripper(pDC, pBar, bDraw);

  const BOOL bHorizontal = IsHorizontalPosition(nPosition);
  if (!bHorizontal && !IsVerticalPosition(nPosition)) return CSize(0, 0);
  // Only the direction along the bar takes up room: width in a horizontal bar, height in a
  // vertical one.
  if (!bDraw) return bHorizontal ? CSize(SX(6), 0) : CSize(0, SY(9));
  if (!pDC) return CSize(0, 0);

  // Raised dots: a light dot half a dot below and right of each dark one.
  const int w = SX(2), d = SY(2);
  const CRect rc = GetBarClientRect(pBar);
  const COLORREF clrLight = GetIndexedColor(COLOR_WINDOW);
  const COLORREF clrDot = GetIndexedColor(38);
  auto dot = [&](int x, int y) {
    // The light dot goes first, so the dark one covers the part where they overlap.
    if (!m_bPlainGripper) pDC->FillSolidRect(x + w / 2, y + d / 2, w, d, clrLight);
    pDC->FillSolidRect(x, y, w, d, clrDot);
  };
  if (bHorizontal) {
    // At 96 DPI a bar 26 high gets dots at y = 5, 9, 13 and 17; the next, 21, is past the limit of
    // 19.
    for (int y = rc.top + SY(5); y < rc.Height() - SY(7); y += 2 * d) dot(rc.left + 3 * w, y);
  } else {
    for (int x = rc.left + 2 * d; x < rc.Width() - SX(5); x += 2 * w) dot(x, rc.top + 3 * d);
  }
  return CSize(0, 0);
}

CSize CKTPCommandBarsOffice2003Theme::DrawDialogBarGripper(CDC* pDC, CKTPCommandBar* pBar, BOOL bDraw) {
  // The strip grows with the popup item height: at 96 DPI an item height of 23 gives 29, while a
  // small one leaves the minimum of 25. Unlike DrawBarGripper, this method returns the size when
  // it draws too.
  const CSize sz(SX(8), std::max(SY(25), GetPopupItemHeight() + SY(6)));
  if (!bDraw || !pDC || !pBar) return sz;

  CRect rc = GetBarClientRect(pBar);
  rc.DeflateRect(SX(3), SY(3));
  rc.bottom = rc.top + sz.cy;
  auto* pDialogBar = DYNAMIC_DOWNCAST(CKTPDialogBar, pBar);
  // A bar that is not a CKTPDialogBar counts as inactive.
  const BOOL bActive = pDialogBar && pDialogBar->IsActive();
  if (!bActive)
    CKTPDrawHelpers::GradientFill(pDC, rc, m_grcToolBar, FALSE);
  else if (m_bFixedScheme)
    CKTPDrawHelpers::GradientFill(pDC, rc, m_grcChecked, FALSE);
  else
    pDC->FillSolidRect(rc, GetIndexedColor(36));

  const COLORREF clrLight = GetIndexedColor(COLOR_WINDOW);
  const COLORREF clrDot = GetIndexedColor(38);
  // At 96 DPI a strip from 3 to 32 gets five dots, at y = 7, 11, 15, 19 and 23.
  for (int y = rc.top + SY(4); y < rc.bottom - SY(5); y += SY(4)) {
    pDC->FillSolidRect(CRect(SX(6), y + SY(1), SX(8), y + SY(3)), clrLight);
    pDC->FillSolidRect(CRect(SX(5), y, SX(7), y + SY(2)), clrDot);
  }
  return sz;
}

CSize CKTPCommandBarsOffice2003Theme::DrawBarSeparator(CDC* pDC, CKTPCommandBar* pBar, CKTPControl* pControl,
                                                       BOOL bDraw) {
  // A missing bar is treated as one docked at the top.
  const int nPosition = pBar ? pBar->GetPosition() : ktpBarTop;
  if ((pBar && pBar->GetType() == ktpBarTypePopup) || nPosition == ktpBarPopup)
    return CKTPCommandBarsOfficeXPTheme::DrawBarSeparator(pDC, pBar, pControl, bDraw);
  if (!bDraw) {
    if (nPosition == ktpBarFloating) return CSize(SX(6), 0);
    return CKTPCommandBarsOfficeXPTheme::DrawBarSeparator(pDC, pBar, pControl, bDraw);
  }
  if (!pDC || !pControl) return CSize(0, 0);

  // r is the control's own rectangle and w that of its row. Lines between controls take their
  // place from r and their length from w.
  const CRect r = pControl->GetRect();
  const CRect w = pControl->GetRowRect();
  const BOOL bWrap = pControl->GetWrap();
  const int i = m_nSeparatorInset;
  const COLORREF clrDark = GetIndexedColor(39);
  const COLORREF clrLight = GetIndexedColor(COLOR_BTNHIGHLIGHT);
  const BOOL bLight = !m_bPlainSeparator;
  const int four = SX(4);

  if (IsVerticalPosition(nPosition)) {
    if (bWrap) {
      // In a vertical bar a wrap starts a new column, so the line stands upright just right of the
      // column. Without a wrap it lies across the column, above the control.
      const int x = w.right + SX(2);
      pDC->FillSolidRect(CRect(x, w.top + i, x + 1, w.bottom), clrDark);
      if (bLight) pDC->FillSolidRect(CRect(x + 1, w.top + i + 1, x + 2, w.bottom), clrLight);
    } else {
      const int y = r.top - SY(4);
      pDC->FillSolidRect(CRect(w.left + i, y, w.right - i, y + 1), clrDark);
      if (bLight) pDC->FillSolidRect(CRect(w.left + i + 1, y + 1, w.right - i + 1, y + 2), clrLight);
    }
    return CSize(0, 0);
  }
  if (bWrap) {
    // A floating bar wraps its rows without a line between them.
    if (nPosition == ktpBarFloating) return CSize(0, 0);
    // The line above a new row runs to the row's right end; only its left end is inset.
    const int y = w.top - SY(4);
    pDC->FillSolidRect(CRect(w.left + i, y, w.right, y + 1), clrDark);
    if (bLight) pDC->FillSolidRect(CRect(w.left + i + 1, y + 1, w.right, y + 2), clrLight);
    return CSize(0, 0);
  }
  // At 96 DPI, with a control at 50, a row from 2 to 24 and an inset of 4, the dark line is at x =
  // 46 from 6 to 20. The light one is at 47 from 7 to 21, and this one-pixel shift makes the line
  // look etched.
  const int x = r.left - four;
  pDC->FillSolidRect(CRect(x, w.top + i, x + 1, w.bottom - i), clrDark);
  if (bLight) pDC->FillSolidRect(CRect(x + 1, w.top + i + 1, x + 2, w.bottom - i + 1), clrLight);
  return CSize(0, 0);
}
