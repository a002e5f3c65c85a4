// Where a popup bar opens: the side and direction from its opening control,
// then a rectangle inside the monitor's work area, flipping above or beside
// the control, scrolling or spreading into columns when it does not fit.

#include <algorithm>

#include "toolkit/commandbars/bars/owner/KTPCommandBars.h"
#include "toolkit/commandbars/bars/popup/KTPPopupBar.h"
#include "toolkit/commandbars/controls/KTPControlPopup.h"
#include "toolkit/commandbars/paint/KTPPaintManager.h"
#include "toolkit/common/system/KTPDpi.h"
#include "toolkit/common/system/KTPMultiMonitor.h"

namespace {
constexpr int kControlTypeComboBox = 5;

// The room a popup opens in: the work area of the monitor with the exclude
// rectangle (or the point), the whole monitor for a popup opened on the task
// bar, less a strip at the bottom.
CRect PopupWorkArea(const CRect& rcExclude, BOOL bHasExclude, CPoint pt) {
  CKTPMultiMonitor* pMonitors = KTPMultiMonitor();
  CRect rcWork = bHasExclude ? pMonitors->GetWorkArea(&rcExclude) : pMonitors->GetWorkArea(pt);
  const CRect rcMonitor = bHasExclude ? pMonitors->GetScreenArea(&rcExclude) : pMonitors->GetScreenArea(pt);
  CRect rcShared;
  // On the task bar, the whole monitor is the popup's room.
  if (rcMonitor.PtInRect(pt) && !rcWork.PtInRect(pt)) rcWork = rcMonitor;
  if (bHasExclude && !rcShared.IntersectRect(&rcExclude, &rcWork) && rcShared.IntersectRect(&rcExclude, &rcMonitor))
    rcWork = rcMonitor;
  rcWork.bottom -= KTPDpiHelper()->ScaleY(5);
  return rcWork;
}

}  // namespace

BOOL CKTPPopupBar::PopupAt(int x, int y, LPCRECT lpExclude) {
  m_ptPopup = CPoint(x, y);
  // Without a rectangle to keep clear the point is the one: nothing an
  // earlier opening of the bar excluded stays in the way.
  m_rcExclude = lpExclude ? CRect(lpExclude) : CRect(x, y, x, y);
  m_rcExclude.NormalizeRect();
  return Popup(nullptr, FALSE);
}

void CKTPPopupBar::AdjustExcludeRect(CRect& rc, BOOL bVertical) {
  if (m_pControlPopup) m_pControlPopup->AdjustExcludeRect(rc, bVertical);
}

void CKTPPopupBar::UpdatePlacement() {
  CKTPControlPopup* pControl = m_pControlPopup;
  CKTPCommandBar* pParent = pControl ? pControl->GetParent() : nullptr;
  if (!pParent) return;

  DWORD dwFlags = ((pControl->GetFlags() & 0x4) || pParent->IsLayoutRTL()) ? ktpPopupLeft : 0;
  const int nPosition = pParent->GetPosition();
  const BOOL bPopupStyle = pParent->GetType() == ktpBarTypePopup;
  // Beside the parent: a parent popup that itself had to open to the left
  // keeps its children opening that way.
  auto sideFlags = [&]() {
    CKTPPopupBar* pParentPopup = DYNAMIC_DOWNCAST(CKTPPopupBar, pParent);
    if (pParentPopup && (pParentPopup->m_dwPopupFlags & ktpPopupLeft)) dwFlags = ktpPopupLeft;
  };
  if (nPosition == ktpBarPopup && (pParent->GetFlags() & 0x200000)) {
    dwFlags |= ktpPopupDropDown;
  } else {
    switch (nPosition) {
      case ktpBarTop:
      case ktpBarBottom:
        dwFlags |= ktpPopupDropDown;
        break;
      case ktpBarFloating:
        if (bPopupStyle)
          sideFlags();
        else
          dwFlags |= ktpPopupDropDown;
        break;
      case ktpBarLeft:
      case ktpBarPopup:
        sideFlags();
        break;
      case ktpBarRight:
        dwFlags = ktpPopupLeft;
        break;
      default:
        dwFlags |= ktpPopupDropDown;
        break;
    }
  }

  const BOOL bVertical = nPosition == ktpBarLeft || nPosition == ktpBarRight || nPosition == ktpBarPopup ||
                         (nPosition == ktpBarFloating && bPopupStyle);
  CRect rc = pControl->GetRect();
  if (pControl->GetType() == kControlTypeComboBox && !pParent->IsPopupBar())
    dwFlags |= ktpPopupDropDown;
  else
    AdjustExcludeRect(rc, bVertical);
  if (pParent->GetSafeHwnd()) {
    // A mirrored parent maps its left edge to the right: normalise.
    ::MapWindowPoints(pParent->GetSafeHwnd(), HWND_DESKTOP, reinterpret_cast<POINT*>(&rc), 2);
    rc.NormalizeRect();
  }
  m_dwPopupFlags = dwFlags;
  m_rcExclude = rc;
  m_ptPopup = (dwFlags & ktpPopupDropDown) ? CPoint(rc.left, rc.bottom) : CPoint(rc.right, rc.top);
}

CRect CKTPPopupBar::CalcPopupPosition(int x, int y, int cx, int cy) {
  const CPoint pt(x, y);
  const BOOL bPoint = IsPointPopup();
  CRect rcExclude = m_rcExclude;
  rcExclude.NormalizeRect();
  const BOOL bHasExclude = !rcExclude.IsRectEmpty();
  // A popup at a point with nothing to keep clear aligns to the point: a
  // right-aligned one ends there.
  if (bPoint && !bHasExclude) rcExclude.SetRect(x, y, x, y);
  const CRect rcWork = PopupWorkArea(rcExclude, bHasExclude, pt);

  CKTPCommandBarsOptions* pOptions = m_pCommandBars ? m_pCommandBars->GetCommandBarsOptions() : nullptr;
  const BOOL bFlip = (pOptions && pOptions->bAllowFlipToSide) || m_bMultiLine;

  BOOL bCut = FALSE;
  if (m_nMaxHeight > 0 && cy > m_nMaxHeight) {
    cy = m_nMaxHeight;
    bCut = TRUE;
  }
  if (FitPopupVertically(x, y, cx, cy, rcExclude, rcWork, bPoint, bFlip)) bCut = TRUE;
  x = FitPopupHorizontally(x, cx, pt, rcExclude, rcWork, bPoint);

  if (bCut && m_barType == ktpBarTypePopup && m_barPosition == ktpBarPopup) {
    m_bScrolling = TRUE;
    m_nScrollFirst = 0;
    LayoutScroll(CSize(cx, cy));
  } else {
    m_bScrolling = FALSE;
  }
  return CRect(x, y, x + cx, y + cy);
}

BOOL CKTPPopupBar::FitPopupVertically(int& x, int& y, int& cx, int& cy, CRect& rcExclude, const CRect& rcWork,
                                      BOOL bPoint, BOOL bFlip) {
  if (bPoint && (m_dwPopupFlags & ktpPopupUpward) && y - cy >= rcWork.top) {
    y -= cy;
    return FALSE;
  }
  if (y + cy <= rcWork.bottom) return FALSE;
  BOOL bCut = FALSE;
  if (bPoint) {
    // A context menu in the upper half is bottom-aligned to the work area.
    // Measured from the work area's top, so that a monitor below or above
    // the primary one behaves as the primary does.
    if (y - rcWork.top < rcWork.Height() / 2) y = rcWork.bottom;
    y = std::max<int>(y - cy, rcWork.top);
  } else if (!(m_dwPopupFlags & ktpPopupDropDown)) {
    y = std::max<int>(rcWork.bottom - cy, rcWork.top);
  } else if (rcExclude.top - cy >= rcWork.top) {
    y = rcExclude.top - cy;
  } else if (bFlip) {
    m_dwPopupFlags &= ~ktpPopupDropDown;
    ExcludeOpeningControlBeside(rcExclude);
    y = std::max<int>(rcWork.bottom - cy, rcWork.top);
    if (!(m_dwPopupFlags & ktpPopupLeft)) x = rcExclude.right;
  } else {
    bCut = TRUE;
    if (rcExclude.CenterPoint().y - rcWork.top <= rcWork.Height() / 2) {
      y = rcExclude.bottom;
      cy = rcWork.bottom - rcExclude.bottom;
    } else {
      y = rcWork.top;
      cy = rcExclude.top - rcWork.top;
    }
  }
  if (y <= rcWork.top && y + cy > rcWork.bottom) {
    y = rcWork.top;
    if (!bFlip) {
      cy = rcWork.Height();
      bCut = TRUE;
    } else if (m_barType == ktpBarTypePopup && !m_bMultiLine) {
      const CSize sz = CalcDynamicLayout(rcWork.Height(), 0);
      if (sz.cx > 0 && sz.cy > 0) {
        cx = sz.cx;
        cy = sz.cy;
      }
    }
  }
  return bCut;
}

void CKTPPopupBar::ExcludeOpeningControlBeside(CRect& rcExclude) {
  if (!m_pControlPopup) return;
  CKTPCommandBar* pParent = m_pControlPopup->GetParent();
  const BOOL bCombo = m_pControlPopup->GetType() == kControlTypeComboBox && !(pParent && pParent->IsPopupBar());
  if (bCombo) return;
  CRect rc = m_pControlPopup->GetRect();
  AdjustExcludeRect(rc, TRUE);
  if (pParent && pParent->GetSafeHwnd()) {
    ::MapWindowPoints(pParent->GetSafeHwnd(), HWND_DESKTOP, reinterpret_cast<POINT*>(&rc), 2);
    rc.NormalizeRect();
  }
  rcExclude = m_rcExclude = rc;
}

int CKTPPopupBar::FitPopupHorizontally(int x, int cx, CPoint pt, const CRect& rcExclude, const CRect& rcWork,
                                       BOOL bPoint) {
  const DWORD dwSide = m_dwPopupFlags & (ktpPopupLeft | ktpPopupDropDown);
  if (dwSide == (ktpPopupLeft | ktpPopupDropDown))
    x = rcExclude.right - cx;
  else if (dwSide == ktpPopupLeft)
    x = bPoint ? pt.x - cx : rcExclude.left - cx;

  if (x + cx > rcWork.right) {
    if (bPoint) {
      x = pt.x > rcWork.right ? rcWork.right - cx : pt.x - cx;
    } else {
      x = (m_dwPopupFlags & ktpPopupDropDown) ? rcWork.right - cx : rcExclude.left - cx;
      m_dwPopupFlags |= ktpPopupLeft;
    }
    x = std::max<int>(x, rcWork.left);
  } else if (x < rcWork.left) {
    // Opening rightwards from the point, or from the exclude rectangle's
    // right edge, is not enough when those lie left of the work area too (a
    // window partly off the desktop): the popup comes onto it.
    x = bPoint || (m_dwPopupFlags & ktpPopupDropDown) ? rcWork.left : std::max<int>(rcExclude.right, rcWork.left);
    m_dwPopupFlags &= ~ktpPopupLeft;
  }
  return x;
}
