// The tool bar's docked and floating layouts, its borders and the place of
// its special buttons.
#include <algorithm>

#include "platform/frame/FrameLayout.h"
#include "toolkit/common/drawing/KTPDrawContext.h"
#include "toolkit/common/system/KTPDpi.h"
#include "toolkit/commandbars/bars/owner/KTPCommandBars.h"
#include "toolkit/commandbars/bars/toolbar/KTPToolBar.h"
#include "toolkit/commandbars/controls/KTPControl.h"
#include "toolkit/commandbars/controls/KTPControls.h"

namespace {

// Length kept free along the bar for the expand button: a width under LM_HORZDOCK, otherwise a
// height.
constexpr int kExpandRoom = 11;  // at 96 DPI
constexpr int kFloatingBorder = 3;

// A DC to measure text in; the bar's own when its window exists.
class CMeasureDC : public CDC {
 public:
  // Without a window handle GetDC gets null and returns a screen DC, so a bar can be measured
  // before its window exists.
  explicit CMeasureDC(CWnd* pWnd) : m_hWnd(pWnd ? pWnd->GetSafeHwnd() : nullptr) {
    Attach(::GetDC(m_hWnd));
  }
  // Detach comes first in effect: the handle goes back through ReleaseDC, and the base destructor
  // no longer finds a DC to delete.
  ~CMeasureDC() override { ::ReleaseDC(m_hWnd, Detach()); }
  CMeasureDC(const CMeasureDC&) = delete;
  CMeasureDC& operator=(const CMeasureDC&) = delete;

 private:
  HWND m_hWnd;
};

BOOL AlwaysShowExpand(CKTPCommandBars* pCommandBars) {
  return pCommandBars && pCommandBars->GetCommandBarsOptions()->bShowExpandButtonAlways;
}

// The test is for equality, not for a bit: a control that is also hidden for another reason does
// not count as lacking room.
BOOL AnyHiddenByWrap(CKTPControls* pControls) {
  for (int i = 0; i < pControls->GetCount(); ++i)
    if (pControls->GetAt(i)->GetHideFlags() == ktpHideWrap) return TRUE;
  return FALSE;
}

}  // namespace

// A special control of the bar, created (temporary, at the end) when missing.
template <class T>
static CKTPControl* FindOrAddSpecial(CKTPControls* pControls, int nId) {
  CKTPControl* pControl = pControls->FindControl(nId);
  if (!pControl) pControl = pControls->Add(new T, nId, nullptr, -1, TRUE);
  return pControl;
}

// The result holds four margin widths, not a rectangle. A floating bar has fixed margins and
// returns before the gripper is measured.
CRect CKTPToolBar::GetBorders() {
  CKTPDpi* pDpi = KTPDpiHelper();
  if (m_barPosition == ktpBarFloating) {
    return CRect(pDpi->ScaleX(kFloatingBorder), pDpi->ScaleY(kFloatingBorder), pDpi->ScaleX(kFloatingBorder),
                 pDpi->ScaleY(kFloatingBorder));
  }
  CKTPPaintManager* pPaintManager = GetPaintManager();
  if (!pPaintManager) return CRect(0, 0, 0, 0);
  CRect rc = pPaintManager->GetBarBorderMargins(this);
  if (IsGripperVisible()) {
    CMeasureDC dc(this);
    const CSize szGripper = pPaintManager->DrawBarGripper(&dc, this, FALSE);
    rc.left += szGripper.cx;
    rc.top += szGripper.cy;
  }
  return rc;
}

// An uncommitted pass leaves the mark pending. The mark is cleared before Redraw, so a layout run
// from there would not find it set again.
void CKTPToolBar::FinishLayout(DWORD dwMode) {
  if ((m_dwIdleFlags & KTP_IDLE_DELAYLAYOUT) && (dwMode & LM_COMMIT)) {
    m_dwIdleFlags &= ~KTP_IDLE_DELAYLAYOUT;
    Redraw(nullptr, TRUE);
  }
}

CSize CKTPToolBar::CalcDockingLayout(int nLength, DWORD dwMode, int nWidth) {
  CKTPPaintManager* pPaintManager = GetPaintManager();
  CMeasureDC dc(this);
  CKTPFontDC font(&dc, pPaintManager->GetBarFont(this));
  CRect rcBorder = GetBorders();
  CKTPDpi* pDpi = KTPDpiHelper();

  // The hide button belongs to the floating layout; one created there must not show in the docked
  // bar.
  if (CKTPControl* pHide = m_pControls->FindControl(KTP_ID_TOOLBAR_HIDE)) pHide->SetHideFlags(ktpHideGeneric);
  if (!m_bShowExpandButton) {
    const CSize sz = m_pControls->LayoutRows(&dc, nLength, dwMode, rcBorder, nWidth);
    FinishLayout(dwMode);
    return sz;
  }

  CKTPControl* pExpand = FindOrAddSpecial<CControlButtonExpand>(m_pControls, KTP_ID_TOOLBAR_EXPAND);
  pExpand->SetHideFlags(ktpHideGeneric);
  // Widens rcBorder itself, so both the final row layout and the button's rectangle below see the
  // reserved strip.
  auto reserveRoom = [&]() {
    if (dwMode & LM_HORZDOCK)
      rcBorder.right += pDpi->ScaleX(kExpandRoom);
    else
      rcBorder.bottom += pDpi->ScaleY(kExpandRoom);
  };

  if (AlwaysShowExpand(GetCommandBars())) {
    reserveRoom();
  } else if (!(dwMode & LM_COMMIT)) {
    // Uncommitted: leave room so that the committed layout can show the
    // expand button beside what fits.
    DWORD dwModeLength = dwMode, dwModeNarrow = dwMode;
    // Each measurement gets its own copy of the mode, as LayoutRows may change the one it is
    // given.
    CSize sz = m_pControls->LayoutRows(&dc, nLength, dwModeLength, rcBorder, nWidth);
    const CSize szNarrow = m_pControls->LayoutRows(&dc, 1, dwModeNarrow, rcBorder, nWidth);
    if (m_pControls->GetVisibleCount() > 1) {
      // At 96 DPI, a length of 60 and a narrowest length of 55 give max(60, 55 + 11) = 66.
      if (dwMode & LM_HORZDOCK)
        sz.cx = std::max(sz.cx, szNarrow.cx + pDpi->ScaleX(kExpandRoom));
      else
        sz.cy = std::max(sz.cy, szNarrow.cy + pDpi->ScaleY(kExpandRoom));
    }
    return sz;
  } else {
    // First try without the strip. If nothing was hidden for lack of room, the expand button stays
    // hidden and this layout stands; otherwise the rows are laid out again from the untouched
    // dwMode, with the strip reserved.
    DWORD dwModeTry = dwMode;
    const CSize sz = m_pControls->LayoutRows(&dc, nLength, dwModeTry, rcBorder, nWidth);
    if (!AnyHiddenByWrap(m_pControls)) {
      dwMode = dwModeTry;
      FinishLayout(dwMode);
      return sz;
    }
    reserveRoom();
  }

  CSize sz = m_pControls->LayoutRows(&dc, nLength, dwMode, rcBorder, nWidth);
  // Shown only after the rows are laid out, so that it takes no place among them.
  pExpand->SetHideFlags(0);
  // A look either places the button itself (answering nothing) or answers
  // its size; then it goes at the bar's far end.
  const CSize szButton = pPaintManager->DrawSpecialButton(&dc, 0, pExpand, this, FALSE, &sz);
  if (szButton.cx > 0 && szButton.cy > 0) {
    CRect rcButton;
    // With sz 200 wide, a right margin of 2 + 11 = 13 and a button 11 wide, the button spans 187
    // to 198, leaving the original margin of 2.
    if (dwMode & LM_HORZDOCK)
      rcButton.SetRect(sz.cx - rcBorder.right, rcBorder.top, sz.cx - rcBorder.right + szButton.cx, sz.cy - rcBorder.bottom);
    else
      rcButton.SetRect(rcBorder.left, sz.cy - rcBorder.bottom, sz.cx - rcBorder.right, sz.cy - rcBorder.bottom + szButton.cy);
    // SetRect also scans the hide flags to set m_bHiddenControls, so it must follow the final row
    // layout.
    pExpand->SetRect(rcButton);
  }
  FinishLayout(dwMode);
  return sz;
}

// Lays out the floating bar: the special buttons are hidden while the controls are arranged, then
// placed in a strip reserved above them.
CSize CKTPToolBar::CalcDynamicLayout(int nLength, DWORD dwMode) {
  CKTPPaintManager* pPaintManager = GetPaintManager();
  CMeasureDC dc(this);
  CKTPFontDC font(&dc, pPaintManager->GetBarFont(this));
  CKTPDpi* pDpi = KTPDpiHelper();

  const int h = pPaintManager->GetBarGripperSize(this).cy;
  CRect rcBorder = GetBorders();
  // At 96 DPI with h = 15 the top margin is 3 + 1 + 15 = 19, one pixel below the caption buttons,
  // which end at 18.
  rcBorder.top += pDpi->ScaleY(1) + h;

  CKTPControl* pHide = nullptr;
  if (m_bCloseable) {
    pHide = FindOrAddSpecial<CControlButtonHide>(m_pControls, KTP_ID_TOOLBAR_HIDE);
    pHide->SetHideFlags(ktpHideGeneric);
  }
  CKTPControl* pExpand = nullptr;
  CKTPCommandBars* pCommandBars = GetCommandBars();
  if (m_bShowExpandButton && pCommandBars) {
    pExpand = FindOrAddSpecial<CControlButtonExpand>(m_pControls, KTP_ID_TOOLBAR_EXPAND);
    pExpand->SetHideFlags(ktpHideGeneric);
  }

  CSize sz;
  // The popup type is arranged in columns and ignores nLength and dwMode.
  if (m_barType == ktpBarTypePopup) {
    UpdateShortcuts();
    sz = m_pControls->LayoutPopupColumns(&dc, 0, 0, rcBorder);
  } else {
    sz = m_pControls->LayoutRows(&dc, nLength, dwMode, rcBorder);
  }

  // The caption buttons, from the right edge.
  int x = sz.cx - pDpi->ScaleX(3);
  const int y0 = pDpi->ScaleY(3), y1 = pDpi->ScaleY(3) + h;
  if (pHide) {
    pHide->SetHideFlags(0);
    pHide->SetRect(CRect(x - h, y0, x, y1));
    x -= h;
  }
  if (pExpand) {
    pExpand->SetFlags(pExpand->GetFlags() | ktpFlagWrapRow);
    // Without the owner's always-show option, or with no width left, the expand button keeps the
    // hide flag set above.
    if (x - h > 0 && AlwaysShowExpand(pCommandBars)) {
      pExpand->SetHideFlags(0);
      pExpand->SetRect(CRect(x - h, y0, x, y1));
    }
  }
  FinishLayout(dwMode);
  return sz;
}
