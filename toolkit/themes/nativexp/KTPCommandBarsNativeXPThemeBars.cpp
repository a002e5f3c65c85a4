// The visual-style look's bars: frames, the rebar background, grippers,
// separators and the buttons of a floating caption.
#include <algorithm>

#include "toolkit/commandbars/bars/base/KTPCommandBar.h"
#include "toolkit/commandbars/controls/KTPControl.h"
#include "toolkit/commandbars/docking/KTPDockBar.h"
#include "toolkit/common/drawing/KTPAuxData.h"
#include "toolkit/common/system/KTPDpi.h"
#include "toolkit/common/system/KTPWinThemeWrapper.h"
#include "toolkit/themes/KTPThemesShared.h"
#include "toolkit/themes/nativexp/KTPCommandBarsNativeXPTheme.h"
#include "toolkit/themes/nativexp/KTPNativeXPParts.h"

using namespace ktp_nativexp;

using ktp_themes_detail::SX;
using ktp_themes_detail::SY;
using ktp_themes_detail::IsVerticalPosition;

namespace {

// Counts on the numeric order of the position constants: whatever lies from ktpBarTop to
// ktpBarRight is taken as docked, so a constant added between them would get the docked frame.
BOOL IsDockedPosition(int nPosition) { return nPosition >= ktpBarTop && nPosition <= ktpBarRight; }

// Null when the bar has no live window. FillRebarBackground then has no reference and stretches
// the texture over the bar alone.
HWND ParentWindow(CKTPCommandBar* pBar) {
  const HWND hWnd = pBar ? pBar->GetSafeHwnd() : nullptr;
  return hWnd && ::IsWindow(hWnd) ? ::GetParent(hWnd) : nullptr;
}

}  // namespace

// ---------------------------------------------------------------------------
// Backgrounds.

void CKTPCommandBarsNativeXPTheme::FillRebarBackground(CDC* pDC, HWND hTarget, const CRect& rcTarget,
                                                       HWND hReference) {
  if (!pDC) return;
  // Asks only about the rebar class, since callers such as FillBarBackground and FillDockBar come
  // here without testing IsBarsThemed.
  if (!m_pThemes[kRebar]->IsAppThemed()) {
    pDC->FillSolidRect(rcTarget, GetIndexedColor(COLOR_3DFACE));
    return;
  }
  // Stays as the target's own rectangle when either window is missing.
  CRect rcTexture = rcTarget;
  // The reference's client area is expressed in the target's coordinates. For a bar at (200, 30)
  // in an 800 by 60 parent the texture becomes (-200, -30)-(600, 30), and the clip to rcTarget
  // leaves just the piece of the picture that belongs under the bar.
  if (hTarget && hReference && ::IsWindow(hTarget) && ::IsWindow(hReference)) {
    ::GetClientRect(hReference, &rcTexture);
    // Through the screen, so mirrored windows map as well.
    ::MapWindowPoints(hReference, hTarget, reinterpret_cast<POINT*>(&rcTexture), 2);
    rcTexture.NormalizeRect();
  }
  // The clip keeps the large texture from painting outside the target. If the part can't be drawn,
  // the face colour still covers the area.
  if (!DrawPart(kRebar, pDC, kRpBackground, 0, rcTexture, &rcTarget))
    pDC->FillSolidRect(rcTarget, GetIndexedColor(COLOR_3DFACE));
}

void CKTPCommandBarsNativeXPTheme::FillBarBackground(CDC* pDC, CKTPCommandBar* pBar) {
  if (!pDC || !pBar) return;
  const CRect rc = GetBarClientRect(pBar);
  // Only a bar docked at the top shows the rebar's picture, laid out over its parent. When that
  // parent is the top dock bar, FillDockBar lays out the same texture and the two join without a
  // seam.
  if (pBar->GetPosition() == ktpBarTop)
    FillRebarBackground(pDC, pBar->GetSafeHwnd(), rc, ParentWindow(pBar));
  else
    pDC->FillSolidRect(rc, GetIndexedColor(COLOR_3DFACE));
}

void CKTPCommandBarsNativeXPTheme::FillDockBar(CDC* pDC, CKTPDockBar* pDockBar) {
  if (!pDC || !pDockBar || !::IsWindow(pDockBar->GetSafeHwnd())) return;
  // Position 0 is the top strip; the other dock bars keep the inherited background.
  if (pDockBar->GetPosition() != 0) {
    CKTPCommandBarsOffice2000Theme::FillDockBar(pDC, pDockBar);
    return;
  }
  CRect rc;
  pDockBar->GetClientRect(&rc);
  // Target and reference are the same window, so the mapping shifts nothing and the texture spans
  // the whole client area.
  FillRebarBackground(pDC, pDockBar->GetSafeHwnd(), rc, pDockBar->GetSafeHwnd());
}

// ---------------------------------------------------------------------------
// Frames.

void CKTPCommandBarsNativeXPTheme::DrawBarFrame(CDC* pDC, CKTPCommandBar* pBar) {
  if (!pDC || !pBar) return;
  const int nPosition = pBar->GetPosition();
  const BOOL bThemed = IsBarsThemed();
  const BOOL bDialogFloating = nPosition == ktpBarFloating && pBar->IsDialogBar();
  // Settles every case this look doesn't frame itself, so below this point the position is popup,
  // docked or floating.
  if (!bThemed || bDialogFloating || (nPosition != ktpBarPopup && nPosition != ktpBarFloating &&
                                      !IsDockedPosition(nPosition))) {
    CKTPCommandBarsOffice2000Theme::DrawBarFrame(pDC, pBar);
    return;
  }
  CRect rc = GetBarClientRect(pBar);

  if (nPosition == ktpBarPopup) {
    // A ready menu class isn't enough: if the borders can't be drawn, control goes on to the flat
    // or classic frame below. The background is inset by three scaled pixels so that it doesn't
    // paint over the borders.
    if (m_pThemes[kMenu]->IsAppThemeReady() && DrawPart(kMenu, pDC, kMenuPopupBorders, 0, rc)) {
      CRect rcInside = rc;
      rcInside.DeflateRect(SX(3), SY(3));
      DrawPart(kMenu, pDC, kMenuPopupBackground, 0, rcInside);
      return;
    }
    if (m_bFlatMenus) {
      DrawRectangleIndexed(pDC, rc, COLOR_BTNSHADOW, COLOR_MENU);
      return;
    }
    // The fill comes first because the edges lie on top of it. The second edge is moved in by one
    // pixel so that it leaves the first one visible.
    pDC->FillSolidRect(rc, GetIndexedColor(COLOR_MENU));
    Draw3dRectIndexed(pDC, rc, COLOR_3DFACE, COLOR_3DDKSHADOW);
    rc.DeflateRect(1, 1);
    Draw3dRectIndexed(pDC, rc, COLOR_BTNHIGHLIGHT, COLOR_BTNSHADOW);
    return;
  }

  if (IsDockedPosition(nPosition)) {
    if (nPosition == ktpBarTop)
      FillRebarBackground(pDC, pBar->GetSafeHwnd(), rc, ParentWindow(pBar));
    else
      pDC->FillSolidRect(rc, GetIndexedColor(COLOR_3DFACE));
    // Drawn over the background just filled, which remains as the bar's face if the band part
    // fails. The edge colours below are those read by the last RefreshMetrics.
    DrawPart(kRebar, pDC, kRpBand, 0, rc);
    if (!IsFlatBar(pBar)) pDC->Draw3dRect(rc, m_clrBandEdgeHighlight, m_clrBandEdgeShadow);
    return;
  }

  // Floating: the face, then the small window frame on three sides (the
  // caption band is the gripper's).
  if (pBar->GetType() == ktpBarTypePopup) {
    pDC->FillSolidRect(rc, GetIndexedColor(COLOR_MENU));
  } else {
    pDC->FillSolidRect(rc, GetIndexedColor(COLOR_3DFACE));
    DrawPart(kToolBar, pDC, kTpBackground, 0, rc);
  }
  // The side strips run the full height and the bottom strip, drawn last, the full width, so the
  // lower corners belong to the bottom part.
  const int cx = SX(kSmallFrame), cy = SY(kSmallFrame);
  DrawPart(kWindow, pDC, kWpSmallFrameLeft, kPushNormal, CRect(rc.left, rc.top, rc.left + cx, rc.bottom));
  DrawPart(kWindow, pDC, kWpSmallFrameRight, kPushNormal, CRect(rc.right - cx, rc.top, rc.right, rc.bottom));
  DrawPart(kWindow, pDC, kWpSmallFrameBottom, kPushNormal, CRect(rc.left, rc.bottom - cy, rc.right, rc.bottom));
}

// ---------------------------------------------------------------------------
// Grippers.

CSize CKTPCommandBarsNativeXPTheme::DrawBarGripper(CDC* pDC, CKTPCommandBar* pBar, BOOL bDraw) {
  // With bDraw FALSE or no device context the gripper is only measured. Both kinds of call must
  // return the same size, or the layout and the painting would disagree.
  if (!pBar || !IsBarsThemed()) return CKTPCommandBarsOffice2000Theme::DrawBarGripper(pDC, pBar, bDraw);
  if (pBar->IsDialogBar()) return DrawDialogBarGripper(pDC, pBar, bDraw);
  const int nPosition = pBar->GetPosition();

  if (nPosition == ktpBarPopup) {
    // The icon strip starts at the same three-pixel inset as the background in DrawBarFrame and is
    // cut at the menu's right edge. It reports no size because it takes no room of its own as a
    // gripper.
    if (pBar->GetType() == ktpBarTypePopup && m_pThemes[kMenu]->IsAppThemeReady() && bDraw && pDC) {
      CRect rc = GetBarClientRect(pBar);
      rc.DeflateRect(SX(3), SY(3));
      rc.right = std::min<int>(rc.right, rc.left + GetPopupIconStripWidth(pBar));
      DrawPart(kMenu, pDC, kMenuPopupGutter, 0, rc);
    }
    return CSize(0, 0);
  }
  // Eight scaled pixels are reserved and the part fills those from 2 to 8, leaving a margin of two
  // before it. The vertical case below does the same from the top.
  if (nPosition == ktpBarTop || nPosition == ktpBarBottom) {
    if (bDraw && pDC) {
      const CRect rc = GetBarClientRect(pBar);
      DrawPart(kRebar, pDC, kRpGripper, kPushNormal, CRect(SX(2), rc.top, SX(8), rc.bottom));
    }
    return CSize(SX(8), 0);
  }
  if (IsVerticalPosition(nPosition)) {
    if (bDraw && pDC) {
      const CRect rc = GetBarClientRect(pBar);
      DrawPart(kRebar, pDC, kRpGripperVert, kPushNormal, CRect(rc.left, SY(2), rc.right, SY(8)));
    }
    return CSize(0, SY(8));
  }
  if (nPosition != ktpBarFloating) return CSize(0, 0);

  // The caption band of a floating bar, in the small-caption font.
  const CRect rcClient = GetBarClientRect(pBar);
  CDC dcScreen;
  CDC* pMeasure = pDC;
  // A measuring call may come without a device context; a memory one compatible with the screen
  // then supplies the text height.
  if (!pMeasure) {
    dcScreen.CreateCompatibleDC(nullptr);
    pMeasure = &dcScreen;
  }
  CFont* pOldFont = m_fontCaption.GetSafeHandle() ? pMeasure->SelectObject(&m_fontCaption) : nullptr;
  // A blank is enough to get the font's line height, which is raised to at least 15 scaled pixels.
  // Unscaled, a line of 13 gives nText 15 and nBand 18.
  const int nText = std::max(static_cast<int>(pMeasure->GetTextExtent(CString(L" ")).cy), SY(15));
  const int nBand = nText + SY(3);
  if (bDraw && pDC) {
    DrawPart(kWindow, pDC, kWpSmallCaption, kPushNormal, CRect(0, 0, rcClient.right, nBand));
    const int nOldMode = pDC->SetBkMode(TRANSPARENT);
    const COLORREF clrOld = pDC->SetTextColor(m_clrFloatingCaptionText);
    // Room is left at the right for the hide and customise buttons.
    CRect rcText(SX(5), SY(3), rcClient.right - 2 * nBand + SX(3), nBand);
    // A narrow bar has no room for a title. With a band of 18 the text runs from 5 to the client
    // width less 33, so at a width of 38 or less nothing is written.
    if (rcText.right > rcText.left)
      pDC->DrawText(pBar->GetTitle(), rcText,
                    DT_SINGLELINE | DT_VCENTER | DT_NOPREFIX | (KTPIsRightToLeft() ? DT_RTLREADING : 0));
    pDC->SetTextColor(clrOld);
    pDC->SetBkMode(nOldMode);
  }
  // The caption font must be out of the context before the caller gets it back or dcScreen is
  // destroyed.
  if (pOldFont) pMeasure->SelectObject(pOldFont);
  // The height returned is nText, three scaled pixels less than the band painted above.
  return CSize(rcClient.Width(), nText);
}

CSize CKTPCommandBarsNativeXPTheme::DrawDialogBarGripper(CDC* pDC, CKTPCommandBar* pBar, BOOL bDraw) {
  // Tests the rebar class itself because this method can also be called directly, not just through
  // DrawBarGripper.
  if (!m_pThemes[kRebar]->IsAppThemed()) return CKTPCommandBarsOffice2000Theme::DrawDialogBarGripper(pDC, pBar, bDraw);
  // The band fits a popup row plus four pixels but is never lower than 22: unscaled, a row of 24
  // gives 28 and a row of 16 gives 22.
  const int h = std::max(SY(22), GetPopupItemHeight() + SY(4));
  if (bDraw && pDC) DrawPart(kRebar, pDC, kRpGripper, kPushNormal, CRect(SX(2), SY(3), SX(8), h));
  return CSize(SX(8), h);
}

// ---------------------------------------------------------------------------
// Separators.

CSize CKTPCommandBarsNativeXPTheme::DrawBarSeparator(CDC* pDC, CKTPCommandBar* pBar, CKTPControl* pControl,
                                                     BOOL bDraw) {
  // Measuring calls go to the inherited method, which therefore decides the room for a separator;
  // the code below only paints into the gap.
  if (!bDraw || !pDC || !pBar || !pControl || !IsBarsThemed())
    return CKTPCommandBarsOffice2000Theme::DrawBarSeparator(pDC, pBar, pControl, bDraw);
  const CRect r = pControl->GetRect();
  const CRect row = pControl->GetRowRect();
  // A control that starts a new row (or, in a menu, a new column).
  const BOOL bWrapped = pControl->GetWrap();
  const int nPosition = pBar->GetPosition();
  const BOOL bPopup = pBar->GetType() == ktpBarTypePopup;

  // The line lies in the gap above the row and starts right of the icon strip: for a row at top
  // 100 it fills 92 to 98, unscaled.
  if (bPopup && nPosition == ktpBarPopup && m_pThemes[kMenu]->IsAppThemeReady() && !bWrapped) {
    DrawPart(kMenu, pDC, kMenuPopupSeparator, 0,
             CRect(r.left + GetPopupIconStripWidth(pBar), r.top - SY(8), r.right, r.top - SY(2)));
    return CSize(0, 0);
  }
  // Takes the remaining popup bars: those not in popup position, wrapped items, and menus whose
  // class isn't ready.
  if (bPopup) return CKTPCommandBarsOffice2000Theme::DrawBarSeparator(pDC, pBar, pControl, bDraw);
  // On a vertical bar the line runs across the bar, in the six pixels above the control. A wrapped
  // control starts a new column, so its line runs along the column at row.right instead.
  if (IsVerticalPosition(nPosition)) {
    if (!bWrapped)
      DrawPart(kToolBar, pDC, kTpSeparatorVert, 0, CRect(row.left, r.top - SY(6), row.right, r.top));
    else
      DrawPart(kToolBar, pDC, kTpSeparator, 0, CRect(row.right, row.top + SY(4), row.right + SX(5), row.bottom));
    return CSize(0, 0);
  }
  // The mirror case for horizontal bars: a control at left 50 has its line from 44 to 50, while a
  // wrapped one has it in the five pixels above its row.
  if (!bWrapped)
    DrawPart(kToolBar, pDC, kTpSeparator, 0, CRect(r.left - SX(6), row.top, r.left, row.bottom));
  else
    DrawPart(kToolBar, pDC, kTpSeparatorVert, 0, CRect(row.left + SX(4), row.top - SY(5), row.right, row.top));
  return CSize(0, 0);
}

// ---------------------------------------------------------------------------
// The hide and customise buttons of a floating caption.

CSize CKTPCommandBarsNativeXPTheme::DrawSpecialButton(CDC* pDC, int nKind, CKTPControl* pControl,
                                                      CKTPCommandBar* pBar, BOOL bDraw, void* pParam) {
  // On the themed caption the buttons need no face of their own.
  if ((nKind == 2 || nKind == 3) && m_pThemes[kToolBar]->IsAppThemed())
    return CKTPPaintManager::DrawSpecialButton(pDC, nKind, pControl, pBar, bDraw, pParam);
  // Kinds 2 and 3 come here only when the tool-bar class isn't themed; otherwise the call above
  // goes past this class to CKTPPaintManager.
  return CKTPCommandBarsOffice2000Theme::DrawSpecialButton(pDC, nKind, pControl, pBar, bDraw, pParam);
}
