// The parts of a bar that are not controls: the caption of a floating bar,
// the expand, hide and customise buttons, backgrounds and borders, and the
// keyboard-tip box.
#include <algorithm>

#include "toolkit/commandbars/bars/base/KTPCommandBar.h"
#include "toolkit/commandbars/bars/tracking/KTPCommandBarKeyboardTip.h"
#include "toolkit/commandbars/controls/KTPControl.h"
#include "toolkit/commandbars/docking/KTPDockBar.h"
#include "toolkit/commandbars/paint/KTPPaintManager.h"
#include "toolkit/commandbars/paint/KTPPaintManagerToolBarShared.h"
#include "toolkit/commandbars/paint/KTPPaintScale.h"
#include "toolkit/common/drawing/KTPAuxData.h"
#include "toolkit/common/system/KTPDpi.h"

namespace {

using ktp_paint_detail::CentredSquare;
using ktp_paint_detail::Dpi;

// Bars docked left or right, and popups, stack their controls vertically.
BOOL StacksVertically(int nPosition) {
  return nPosition == ktpBarLeft || nPosition == ktpBarRight || nPosition == ktpBarPopup;
}

}  // namespace

// ---------------------------------------------------------------------------
// The caption of a floating bar.

CSize CKTPPaintManager::DrawBarGripper(CDC* pDC, CKTPCommandBar* pBar, BOOL bDraw) {
  if (!pDC || !pBar || pBar->GetPosition() != ktpBarFloating) return CSize(0, 0);
  CRect rcClient(0, 0, 0, 0);
  if (::IsWindow(pBar->GetSafeHwnd())) pBar->GetClientRect(&rcClient);
  CFont* pOldFont = m_fontCaption.GetSafeHandle() ? pDC->SelectObject(&m_fontCaption) : nullptr;

  const int h = std::max(static_cast<int>(pDC->GetTextExtent(CString(L" ")).cy), Dpi()->ScaleY(15));
  // A bar too narrow for the margins gets an empty caption, not a negative one.
  CRect rcCaption(Dpi()->ScaleX(3), Dpi()->ScaleY(3), rcClient.right - Dpi()->ScaleX(3), h + Dpi()->ScaleY(3));
  rcCaption.right = std::max(rcCaption.right, rcCaption.left);

  if (bDraw) {
    const int nOldMode = pDC->SetBkMode(TRANSPARENT);
    pDC->FillSolidRect(rcCaption, m_clrFloatingCaptionBack);
    const COLORREF clrOld = pDC->SetTextColor(m_clrFloatingCaptionText);
    // Room is left at the right for the two square buttons.
    CRect rcText(Dpi()->ScaleX(5), rcCaption.top, rcCaption.right - 2 * rcCaption.Height(), rcCaption.bottom);
    if (rcText.right > rcText.left)
      pDC->DrawText(pBar->GetTitle(), rcText, DT_SINGLELINE | DT_VCENTER | DT_NOPREFIX | KTPGetDrawTextRtlFlags());
    pDC->SetTextColor(clrOld);
    pDC->SetBkMode(nOldMode);
  }
  if (pOldFont) pDC->SelectObject(pOldFont);
  return CSize(rcCaption.Width(), rcCaption.Height());
}

CSize CKTPPaintManager::GetBarGripperSize(CKTPCommandBar* pBar) {
  if (!pBar) return CSize(0, 0);
  // A bar without a window yet measures on the screen's DC.
  const HWND hWnd = ::IsWindow(pBar->GetSafeHwnd()) ? pBar->GetSafeHwnd() : nullptr;
  CClientDC dc(hWnd ? static_cast<CWnd*>(pBar) : nullptr);
  CFont* pFont = GetBarFont(pBar);
  CFont* pOld = pFont && pFont->GetSafeHandle() ? dc.SelectObject(pFont) : nullptr;
  const CSize sz = DrawBarGripper(&dc, pBar, FALSE);
  if (pOld) dc.SelectObject(pOld);
  return sz;
}

// ---------------------------------------------------------------------------
// Backgrounds and borders.

void CKTPPaintManager::FillBarBackground(CDC* pDC, CKTPCommandBar* pBar) {
  if (!pDC || !pBar || !::IsWindow(pBar->GetSafeHwnd())) return;
  CRect rc;
  pBar->GetClientRect(&rc);
  pDC->FillSolidRect(rc, GetIndexedColor(COLOR_3DFACE));
}

void CKTPPaintManager::FillWorkspaceRect(CDC* pDC, CRect rc) {
  if (pDC) pDC->FillSolidRect(rc, GetIndexedColor(COLOR_APPWORKSPACE));
}

void CKTPPaintManager::FillDockBar(CDC* pDC, CKTPDockBar* pDockBar) {
  if (!pDC || !pDockBar || !::IsWindow(pDockBar->GetSafeHwnd())) return;
  CRect rc;
  pDockBar->GetClientRect(&rc);
  pDC->FillSolidRect(rc, GetIndexedColor(COLOR_3DFACE));
}

CRect CKTPPaintManager::GetBarBorderMargins(CKTPCommandBar* /*pBar*/) {
  return CRect(Dpi()->ScaleX(2), Dpi()->ScaleY(2), Dpi()->ScaleX(2), Dpi()->ScaleY(2));
}

BOOL CKTPPaintManager::IsFlatBar(CKTPCommandBar* pBar) {
  if (!pBar) return m_bFlatToolBar;
  if (pBar->GetFlags() & 0x80) return TRUE;
  return pBar->GetType() == ktpBarTypeMenuBar ? m_bFlatMenuBar : m_bFlatToolBar;
}

// ---------------------------------------------------------------------------
// The tool bar's extra buttons.

CSize CKTPPaintManager::DrawSpecialButton(CDC* pDC, int nKind, CKTPControl* pControl, CKTPCommandBar* pBar,
                                          BOOL bDraw, void* pParam) {
  if (!pControl) return CSize(0, 0);
  switch (nKind) {
    case 0: {  // expand: a strip at the bar's far end
      const BOOL bVertical = StacksVertically(pBar ? pBar->GetPosition() : ktpBarTop);
      if (!bDraw) {
        if (!pParam) return CSize(0, 0);
        const CSize szBar = *static_cast<const CSize*>(pParam);
        const int m = Dpi()->ScaleX(2);
        const int n = Dpi()->ScaleY(2);
        if (bVertical)
          pControl->SetRect(CRect(m, szBar.cy - Dpi()->ScaleY(11) - n, szBar.cx - m, szBar.cy - n));
        else
          pControl->SetRect(CRect(szBar.cx - Dpi()->ScaleX(11) - m, n, szBar.cx - m, szBar.cy - n));
        return CSize(0, 0);
      }
      if (!pDC) return CSize(0, 0);
      DrawControlBackground(pDC, pControl);
      const COLORREF clr = GetControlTextColor(pControl);
      DrawSplitArrow(pDC, pControl, clr, !bVertical);
      // The chevron says that controls did not fit.
      if (pParam && *static_cast<const BOOL*>(pParam)) DrawChevronGlyph(pDC, pControl, clr, !bVertical);
      return CSize(0, 0);
    }
    case 1:
      if (bDraw && pDC) {
        DrawControlBackground(pDC, pControl);
        DrawSymbol(pDC, 99, CentredSquare(pControl->GetRect(), 12), RGB(0, 0, 0));
      }
      return CSize(0, Dpi()->ScaleY(12));
    case 2:  // hide button of a floating bar
      if (bDraw && pDC) {
        DrawControlBackground(pDC, pControl);
        const COLORREF clr = pControl->GetPressed() || pControl->GetSelected() ? GetControlTextColor(pControl)
                                                                               : m_clrFloatingCaptionText;
        DrawSymbol(pDC, 69, pControl->GetRect(), clr);
      }
      return CSize(0, 0);
    case 3:  // customise button of a floating bar
      if (bDraw && pDC) {
        DrawControlBackground(pDC, pControl);
        const COLORREF clr = pControl->GetSelected() || pControl->GetPopuped() ? GetControlTextColor(pControl)
                                                                                : m_clrFloatingCaptionText;
        DrawSymbol(pDC, 77, pControl->GetRect(), clr);
      }
      return CSize(0, 0);
    default:
      return CSize(0, 0);
  }
}

void CKTPPaintManager::DrawSplitArrow(CDC* pDC, CKTPControl* pControl, COLORREF clr, BOOL bDown) {
  if (!pDC || !pControl) return;
  CRect rc = pControl->GetRect();
  if (bDown)
    rc.top = (rc.top + rc.bottom) / 2;
  else
    rc.left = (rc.left + rc.right) / 2;
  DrawSymbol(pDC, bDown ? 77 : 75, CentredSquare(rc, 12), clr);
}

void CKTPPaintManager::DrawChevronGlyph(CDC* pDC, CKTPControl* pControl, COLORREF clr, BOOL bHorizontal) {
  if (!pDC || !pControl) return;
  CRect rc = pControl->GetRect();
  if (bHorizontal)
    rc.bottom = (rc.top + rc.bottom) / 2;
  else
    rc.right = (rc.left + rc.right) / 2;
  DrawSymbol(pDC, bHorizontal ? 99 : 98, CentredSquare(rc, 12), clr);
}

void CKTPPaintManager::DrawTriangle(CDC* pDC, CPoint pt0, CPoint pt1, CPoint pt2, COLORREF clr) {
  DrawTriangleStatic(pDC, pt0, pt1, pt2, clr);
}

// ---------------------------------------------------------------------------
// Keyboard tips.

void CKTPPaintManager::DrawKeyboardTip(CDC* pDC, CKTPCommandBarKeyboardTip* pTip, BOOL bPrepare) {
  // Preparing comes right after the window is made, before any DC exists.
  if (bPrepare || !pDC || !pTip) return;
  const CRect rc = pTip->GetTipClientRect();
  CFont* pOldFont = m_fontStatus.GetSafeHandle() ? pDC->SelectObject(&m_fontStatus) : nullptr;
  pDC->FillSolidRect(rc, GetIndexedColor(COLOR_INFOBK));
  const COLORREF clrFrame = ::GetSysColor(COLOR_BTNSHADOW);
  pDC->Draw3dRect(rc, clrFrame, clrFrame);
  const int nOldMode = pDC->SetBkMode(TRANSPARENT);
  const COLORREF clrOld = pDC->SetTextColor(GetIndexedColor(pTip->IsEnabled() ? COLOR_INFOTEXT : COLOR_GRAYTEXT));
  // The box shows the letters that activate the owner, not the caption they
  // were taken from: the window is sized for the letters.
  CRect rcText = rc;
  pDC->DrawText(pTip->GetTipText(), rcText, DT_CENTER | DT_VCENTER | DT_SINGLELINE);
  pDC->SetTextColor(clrOld);
  pDC->SetBkMode(nOldMode);
  if (pOldFont) pDC->SelectObject(pOldFont);
}

// ---------------------------------------------------------------------------
// The bar's own rectangle, for the looks' bar drawing.

CRect CKTPPaintManager::GetBarClientRect(CKTPCommandBar* pBar) {
  CRect rc(0, 0, 0, 0);
  if (!pBar) return rc;
  if (::IsWindow(pBar->GetSafeHwnd())) {
    pBar->GetClientRect(&rc);
    return rc;
  }
  // Drawn onto another surface (a picture, a page): the rows and the
  // borders around them are the bar.
  for (int i = 0; i < pBar->GetControlCount(); ++i) {
    CKTPControl* pControl = pBar->GetControl(i);
    if (!pControl || !pControl->IsVisible()) continue;
    CRect rcPart = pControl->GetRowRect();
    if (rcPart.IsRectEmpty()) rcPart = pControl->GetRect();
    rc.UnionRect(&rc, &rcPart);
  }
  if (rc.IsRectEmpty()) return rc;
  const CRect rcBorders = pBar->GetBorders();
  rc.left = 0;
  rc.top = 0;
  rc.right += rcBorders.right;
  rc.bottom += rcBorders.bottom;
  return rc;
}
