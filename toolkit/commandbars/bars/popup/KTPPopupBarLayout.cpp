// A popup bar's layout: tool-bar rows for the popup tool bar, columns for
// menus, with the rarely used controls hidden behind the expand button until
// the bar is expanded; and the keys and default item that go with it.

#include "toolkit/commandbars/bars/owner/KTPCommandBars.h"
#include "toolkit/commandbars/bars/popup/KTPPopupBar.h"
#include "toolkit/commandbars/bars/base/KTPFlagScope.h"
#include "toolkit/commandbars/controls/KTPControl.h"
#include "toolkit/commandbars/controls/KTPControls.h"
#include "toolkit/commandbars/input/KTPMouseManager.h"
#include "toolkit/commandbars/paint/KTPPaintManager.h"
#include "toolkit/common/system/KTPDpi.h"

namespace {
// Works out a popup bar's size and places its strips (tear-off handle, expand button, resize
// gripper) around the controls. For a menu, CalcDynamicLayout with length 0 measures the controls
// and lets UpdateRarelyUsed set m_bCollapsed, then reserves each strip by enlarging a copy of the
// borders before the columns are laid out. A call with another length reuses the state that pass
// left. ExpandBar, reached from the button or the Down key, sets m_bExpanded and asks for a new
// layout; UpdateRarelyUsed reads that flag and then hides nothing.
constexpr int kControlTypeGallery = 10;
constexpr int kExpandButtonKind = 1;

// A device context for measuring: the window's, or the screen's before the
// window exists. Empty when the system has none to give.
class CMeasureDC {
 public:
  explicit CMeasureDC(HWND hWnd) : m_hWnd(hWnd), m_hDC(::GetDC(hWnd)) {
    if (m_hDC) m_dc.Attach(m_hDC);
  }
  ~CMeasureDC() {
    if (!m_hDC) return;
    // The CDC must let go of the handle first: its destructor would otherwise call DeleteDC on a
    // DC that came from GetDC and has to go back through ReleaseDC.
    m_dc.Detach();
    ::ReleaseDC(m_hWnd, m_hDC);
  }
  // A copy would release the same DC twice.
  CMeasureDC(const CMeasureDC&) = delete;
  CMeasureDC& operator=(const CMeasureDC&) = delete;
  CDC* Get() { return m_hDC ? &m_dc : nullptr; }

 private:
  HWND m_hWnd;
  HDC m_hDC;
  CDC m_dc;
};

}  // namespace

// --- The expand button. ---

CKTPPopupBar::CControlExpandButton::CControlExpandButton() {
  SetFlags(0x5A);
}

CKTPPopupBar::CControlExpandButton::~CControlExpandButton() = default;

void CKTPPopupBar::CControlExpandButton::OnExecute() {
  if (CKTPPopupBar* pBar = DYNAMIC_DOWNCAST(CKTPPopupBar, GetParent())) pBar->ExpandBar();
}

void CKTPPopupBar::CControlExpandButton::Draw(CDC* pDC) {
  CKTPCommandBar* pBar = GetParent();
  CKTPPaintManager* pPaintManager = pBar ? pBar->GetPaintManager() : nullptr;
  if (pPaintManager && pDC) pPaintManager->DrawSpecialButton(pDC, kExpandButtonKind, this, pBar, TRUE, nullptr);
}

// --- Layout. ---

CRect CKTPPopupBar::GetBorders() {
  if (m_barType == ktpBarTypeNormal) return m_rcBorders;
  return CKTPCommandBar::GetBorders();
}

BOOL CKTPPopupBar::IsItemWidthUnlimited() const { return m_nResizeKind != 0; }

// ID and class must both match, so another control carrying the same ID is not taken for the
// button. Null when the bar holds none.
CKTPControl* CKTPPopupBar::GetExpandButton() const {
  for (int i = 0; i < m_pControls->GetCount(); ++i) {
    CKTPControl* pControl = m_pControls->GetAt(i);
    if (pControl && pControl->GetID() == KTP_ID_POPUP_EXPAND_BUTTON &&
        dynamic_cast<CControlExpandButton*>(pControl))
      return pControl;
  }
  return nullptr;
}

// Zero unless the bar is collapsed, so UpdateRarelyUsed has to run before this is asked.
int CKTPPopupBar::GetExpandButtonHeight(CDC* pDC) {
  CKTPPaintManager* pPaintManager = GetPaintManager();
  if (!m_bCollapsed || !pPaintManager) return 0;
  return pPaintManager->DrawSpecialButton(pDC, kExpandButtonKind, GetExpandButton(), this, FALSE, nullptr).cy;
}

BOOL CKTPPopupBar::IsControlRarelyUsed(CKTPControl* pControl) const {
  return m_pCommandBars && m_pCommandBars->IsControlRarelyUsed(pControl);
}

void CKTPPopupBar::UpdateRarelyUsed() {
  if (!m_pCommandBars) return;
  const int nCount = m_pControls->GetCount();
  if (m_pCommandBars->GetCommandBarsOptions()->bAlwaysShowFullMenus) {
    for (int i = 0; i < nCount; ++i)
      if (CKTPControl* pControl = m_pControls->GetAt(i)) pControl->SetRarelyUsed(FALSE);
    m_bExpanded = TRUE;
    m_bCollapsed = FALSE;
    return;
  }
  for (int i = 0; i < nCount; ++i) {
    CKTPControl* pControl = m_pControls->GetAt(i);
    if (!pControl || pControl->GetParent() != this) continue;
    // An earlier collapse may still have ktpHideExpand set here, as it is cleared only in the next
    // loop; the mask names it together with ktpHideScroll.
    pControl->SetRarelyUsed(IsControlRarelyUsed(pControl) && pControl->IsVisible(ktpHideScroll | ktpHideExpand));
  }
  BOOL bFrequentShown = FALSE;
  for (int i = 0; i < nCount; ++i) {
    CKTPControl* pControl = m_pControls->GetAt(i);
    if (!pControl) continue;
    // The mark of the last collapse goes first, or the IsVisible test below would judge the
    // control by it.
    pControl->SetHideFlags(pControl->GetHideFlags() & ~static_cast<DWORD>(ktpHideExpand));
    if (pControl->GetID() != KTP_ID_POPUP_EXPAND_BUTTON && !pControl->IsRarelyUsed() && pControl->IsVisible())
      bFrequentShown = TRUE;
  }
  m_bCollapsed = FALSE;
  // With no frequently used control to show, a collapsed bar would offer little but its expand
  // button, so the rare ones stay visible.
  if (m_bExpanded || !bFrequentShown) return;
  for (int i = 0; i < nCount; ++i) {
    CKTPControl* pControl = m_pControls->GetAt(i);
    if (pControl && pControl->IsRarelyUsed()) pControl->SetHideFlags(pControl->GetHideFlags() | ktpHideExpand);
  }
  m_bCollapsed = TRUE;
}

CSize CKTPPopupBar::CalcDynamicLayout(int nLength, DWORD /*dwMode*/) {
  // Held until the function returns on whichever path; ResizePopup does nothing while this flag is
  // set.
  CKTPFlagScope guard(m_bDynamicLayout);
  CKTPPaintManager* pPaintManager = GetPaintManager();
  CMeasureDC measure(GetSafeHwnd());
  CDC* pDC = measure.Get();
  // An empty size means nothing could be measured; FitPopupVertically then keeps the size it
  // already had.
  if (!pPaintManager || !pDC) return CSize(0, 0);
  CFont* pOldFont = pDC->SelectObject(pPaintManager->GetBarFont(this));

  CRect rcBorders = GetBorders();
  int nTearOff = 0;
  if (m_bTearOffPopup) {
    nTearOff = pPaintManager->DrawTearOffHandle(nullptr, CRect(), FALSE, FALSE).cy;
    // Counting the handle as top border makes the controls start below it. The gripper rectangle
    // is later cut back out of that border.
    rcBorders.top += nTearOff;
  }

  CSize sz;
  if (m_barType == ktpBarTypeNormal) {
    UpdateShortcuts();
    DWORD dwRowMode = 0x142;
    sz = m_pControls->LayoutRows(pDC, m_nMRUWidth, dwRowMode, rcBorders);
    m_rcTearOffGripper = CRect(rcBorders.left, rcBorders.top - nTearOff, sz.cx - rcBorders.right, rcBorders.top);
    m_rcResizeGripper.SetRectEmpty();
    m_nResizeKind = 0;
    if (pOldFont) pDC->SelectObject(pOldFont);
    return sz;
  }

  m_nResizeKind = 0;
  for (int i = 0; i < m_pControls->GetCount(); ++i) {
    CKTPControl* pControl = m_pControls->GetAt(i);
    if (pControl && pControl->GetType() == kControlTypeGallery && pControl->IsVisible()) {
      // A resizable width takes the corner, a resizable height alone the strip.
      const int nAllow = pControl->IsCustomizeResizeAllow();
      // Width wins: with both bits set (3) the kind is 1, with height alone (2) it is 2.
      m_nResizeKind = (nAllow & 0x1) ? 1 : (nAllow & 0x2) ? 2 : 0;
      break;
    }
  }
  const int nResize = m_nResizeKind == 2 ? KTPDpiHelper()->ScaleY(8)
                      : m_nResizeKind == 1 ? KTPDpiHelper()->ScaleY(11)
                                           : 0;
  rcBorders.bottom += nResize;

  // Only a fresh layout measures the controls and chooses the rare ones. When FitPopupVertically
  // asks again with the work area's height, the collapsed state must stay as it was, and only the
  // columns change.
  if (nLength == 0) {
    for (int i = 0; i < m_pControls->GetCount(); ++i) {
      CKTPControl* pControl = m_pControls->GetAt(i);
      if (pControl && pControl->GetParent() == this) pControl->OnCalcDynamicSize(0);
    }
    UpdateRarelyUsed();
    UpdateShortcuts();
  }
  int nExpand = 0;
  CKTPControl* pExpand = GetExpandButton();
  if (m_bCollapsed) {
    // The button first: the look measures its strip on the button itself.
    if (!pExpand) {
      // Added at the first collapsed layout and found again by GetExpandButton while it stays
      // among the controls, so later layouts add no second one.
      pExpand = m_pControls->Add(new CControlExpandButton, KTP_ID_POPUP_EXPAND_BUTTON);
      if (pExpand) pExpand->SetTemporary(TRUE);
    }
    nExpand = GetExpandButtonHeight(pDC);
    rcBorders.bottom += nExpand;
  }
  // Hidden during the column layout so that it takes no place among the controls; its height is
  // already in the bottom border. On a bar that is not collapsed it stays hidden.
  if (pExpand) pExpand->SetHideFlags(pExpand->GetHideFlags() | ktpHideGeneric);

  sz = m_pControls->LayoutPopupColumns(pDC, nLength, m_nMRUWidth, rcBorders);

  if (pExpand) {
    if (m_bCollapsed) {
      pExpand->SetHideFlags(pExpand->GetHideFlags() & ~static_cast<DWORD>(ktpHideGeneric));
      // The button lies right under the columns, with the resize strip below it. With a height of
      // 300, an own border of 2, a strip of 8 and a button of 12, rcBorders.bottom is 22: the
      // button spans 278 to 290 and the strip 290 to 298.
      const int nTop = sz.cy - rcBorders.bottom + nResize;
      pExpand->SetRect(CRect(rcBorders.left, nTop - nResize, sz.cx - rcBorders.right, nTop - nResize + nExpand));
    }
  }
  m_rcTearOffGripper = m_bTearOffPopup ? CRect(rcBorders.left, rcBorders.top - nTearOff, sz.cx - rcBorders.right,
                                               rcBorders.top)
                                       : CRect();
  // The resize strip lies above the bar's own bottom border, inside the
  // side borders.
  const int nResizeBottom = sz.cy - (rcBorders.bottom - nResize - nExpand);
  m_rcResizeGripper = nResize ? CRect(rcBorders.left, nResizeBottom - nResize, sz.cx - rcBorders.right, nResizeBottom)
                              : CRect();
  // The old font goes back before measure releases the DC at the end of the function; the tool-bar
  // branch does the same before its own return.
  if (pOldFont) pDC->SelectObject(pOldFont);
  return sz;
}

// --- Expanding. ---

void CKTPPopupBar::ExpandBar() {
  if (m_bExpanded || !m_bCollapsed) return;
  CancelBarToolTips();
  // Set before the layout is asked for: UpdateRarelyUsed would otherwise collapse the bar again.
  m_bExpanded = TRUE;
  m_bExpanding = TRUE;
  SetPopuped(-1);
  SetSelected(-1);
  OnRecalcLayout();
  CKTPMouseManager* pMouseManager = KTPMouseManager();
  pMouseManager->SetExpandedMenus(TRUE);
  pMouseManager->SetIgnoreNextButtonUp(TRUE);
}

BOOL CKTPPopupBar::OnHookKeyDown(UINT nChar, LPARAM lParam) {
  // A gripper drag reads its keys (Escape) from the queue itself.
  if (m_bTearOffDragging || m_bResizing) return 2;
  if (m_bCollapsed && nChar == VK_DOWN) {
    BOOL bExpand = ::GetKeyState(VK_CONTROL) < 0;
    if (!bExpand) {
      // Down from the last selectable control would wrap to the top: the
      // hidden controls come first.
      int nNext = -1;
      // Finds the next control the keyboard could select, passing over the expand button. If index
      // 3 is selected and only the button follows at 4, nNext stays -1 and the bar expands.
      for (int i = m_nSelected + 1; i < m_pControls->GetCount(); ++i) {
        CKTPControl* pControl = m_pControls->GetAt(i);
        if (pControl && pControl->IsVisible() && pControl->GetID() != KTP_ID_POPUP_EXPAND_BUTTON &&
            !(pControl->GetFlags() & ktpFlagSkipFocus)) {
          nNext = i;
          break;
        }
      }
      bExpand = nNext < 0;
    }
    if (bExpand) {
      ExpandBar();
      return TRUE;
    }
  }
  return CKTPCommandBar::OnHookKeyDown(nChar, lParam);
}

// The first visible default control wins, as its index or its ID; -1 when there is none.
int CKTPPopupBar::GetDefaultItem(BOOL bByPosition) const {
  for (int i = 0; i < m_pControls->GetCount(); ++i) {
    CKTPControl* pControl = m_pControls->GetAt(i);
    if (pControl && pControl->GetParent() == this && pControl->IsVisible() && pControl->IsDefaultItem())
      return bByPosition ? i : pControl->GetID();
  }
  return -1;
}
