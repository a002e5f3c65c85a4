// Keyboard navigation among the controls of a bar that shows groups.

#include <cstdlib>

#include "toolkit/commandbars/bars/base/KTPCmdTargetHold.h"
#include "toolkit/commandbars/bars/base/KTPCommandBar.h"
#include "toolkit/commandbars/controls/KTPControls.h"
#include "toolkit/common/system/KTPDpi.h"
#include "toolkit/ribbon/bar/KTPRibbonBar.h"
#include "toolkit/ribbon/group/KTPRibbonGroup.h"
#include "toolkit/ribbon/popups/KTPRibbonScrollableBar.h"
#include "toolkit/ribbon/tabs/KTPRibbonControlTab.h"

namespace {

// Moves the keyboard selection by comparing rectangles, not by the order of the controls.
// NavigateGroups takes the selected control's rectangle from GetNavigationRect, compares it with
// that of every other control that can take the focus, and keeps the nearest one ahead and, for
// Left and Right, the far end of the row. The winner is passed to the bar's SetSelected. Enter and
// Space skip the search and run the selected control.
constexpr int kNavUp = 2;
constexpr int kNavDown = 3;
constexpr int kNavEnter = 5;
constexpr int kNavLeft = 8;
constexpr int kNavRight = 9;
constexpr int kNavSpace = 10;

// Whether a and b share a band: one's start lies within tolerance before
// the other's start and above the other's end.
bool RibbonNavOverlap(int aStart, int aEnd, int bStart, int bEnd, int nTolerance) {
  // Ends are exclusive: with a tolerance of 1, 10 to 30 and 29 to 50 share a band, while 10 to 30
  // and 30 to 50 do not.
  return (aStart >= bStart - nTolerance && aStart < bEnd) || (bStart >= aStart - nTolerance && bStart < aEnd);
}

}  // namespace

CRect CKTPRibbonScrollableBar::GetNavigationRect(CKTPControl* pControl, BOOL bCurrent, int nCode) const {
  CRect rc = pControl->GetRect();
  CKTPRibbonGroup* pGroup = pControl->GetRibbonGroup();
  if (pGroup && pControl == static_cast<CKTPControl*>(pGroup->GetControlGroupOption())) {
    // The small option button stands for the whole caption, less a margin at each side, so Down
    // reaches it from controls anywhere above the caption and not just from those right over the
    // button.
    rc = pGroup->GetCaptionRect();
    rc.DeflateRect(KTPDpiHelper()->ScaleX(4), 0);
    return rc;
  }
  auto* pRibbonBar = DYNAMIC_DOWNCAST(CKTPRibbonBar, m_pParent);
  if (!pRibbonBar) return rc;
  // As a candidate for Up or Down, the customise button reaches to the window's right edge, so
  // controls further right than the button still share a column with it.
  if (!bCurrent && (nCode == kNavUp || nCode == kNavDown) && !pGroup &&
      pControl == pRibbonBar->GetCustomizeQuickAccessButton() && pRibbonBar->GetSafeHwnd()) {
    CRect rcClient;
    pRibbonBar->GetClientRect(&rcClient);
    rc.right = rcClient.right;
  }
  // The tab row is one control. Going up from it starts at the selected tab, so the search looks
  // above that tab rather than above the whole row.
  if (bCurrent && nCode == kNavUp && pControl == static_cast<CKTPControl*>(pRibbonBar->GetControlTab())) {
    if (CKTPRibbonTab* pTab = pRibbonBar->GetSelectedTab()) rc = pTab->GetRect();
  }
  return rc;
}

BOOL CKTPRibbonScrollableBar::NavigateGroups(int nCode) {
  CKTPCommandBar* pBar = m_pParent;
  CKTPControl* pSelected = pBar ? pBar->GetControl(pBar->GetSelectedIndex()) : nullptr;
  if (!pSelected) return FALSE;

  if (nCode == kNavEnter || nCode == kNavSpace) {
    CKTPCmdTargetHold hold(pSelected);
    // A focused control is clicked as from the keyboard, others get their keyboard action; the key
    // counts as handled either way.
    if (pSelected->IsFocused())
      pSelected->OnClick(TRUE);
    else
      pSelected->OnKeyboardExecute();
    return TRUE;
  }
  if (nCode != kNavUp && nCode != kNavDown && nCode != kNavLeft && nCode != kNavRight) return FALSE;

  const BOOL bHorizontal = nCode == kNavLeft || nCode == kNavRight;
  // The tolerance applies across the direction of movement: vertically for Left and Right,
  // horizontally for Up and Down.
  const int nTolerance = bHorizontal ? KTPDpiHelper()->ScaleY(1) : KTPDpiHelper()->ScaleX(1);
  const CRect rcCurrent = GetNavigationRect(pSelected, TRUE, nCode);
  CKTPControls* pControls = pBar->GetControls();
  CKTPControl* pBest = nullptr;   // ahead in the direction
  CKTPControl* pWrap = nullptr;   // the far end of the row
  int nBestEdge = 0, nBestDistance = 0, nWrapEdge = 0, nWrapDistance = 0;

  for (int i = 0; i < pControls->GetCount(); ++i) {
    CKTPControl* pControl = pControls->GetAt(i);
    // The scroll buttons carry ktpFlagSkipFocus, so they are never chosen here.
    if (pControl == pSelected || !pControl->IsVisible(ktpHideScroll) || (pControl->GetFlags() & ktpFlagSkipFocus))
      continue;
    const CRect rc = GetNavigationRect(pControl, FALSE, nCode);
    int nEdge = 0, nDistance = 0;
    BOOL bAhead = FALSE;
    if (bHorizontal) {
      if (!RibbonNavOverlap(rc.top, rc.bottom, rcCurrent.top, rcCurrent.bottom, nTolerance)) continue;
      nDistance = std::abs(rc.CenterPoint().y - rcCurrent.CenterPoint().y);
      // The edge is compared so that smaller is better in either direction.
      nEdge = nCode == kNavRight ? rc.left : -rc.right;
      // A candidate is ahead only when it lies wholly past the current control; touching edges
      // count. Going Left, right edges at 90 and 50 become -90 and -50, so the nearer one at 90
      // wins.
      bAhead = nCode == kNavRight ? rc.left >= rcCurrent.right : rc.right <= rcCurrent.left;
    } else {
      if (!RibbonNavOverlap(rc.left, rc.right, rcCurrent.left, rcCurrent.right, nTolerance)) continue;
      nDistance = std::abs(rc.CenterPoint().x - rcCurrent.CenterPoint().x);
      nEdge = nCode == kNavDown ? rc.top : -rc.bottom;
      bAhead = nCode == kNavDown ? rc.top >= rcCurrent.bottom : rc.bottom <= rcCurrent.top;
    }
    // The nearest edge wins; among equal edges, the control whose centre is closest to the current
    // one's.
    if (bAhead && (!pBest || nEdge < nBestEdge || (nEdge == nBestEdge && nDistance < nBestDistance))) {
      pBest = pControl;
      nBestEdge = nEdge;
      nBestDistance = nDistance;
    }
    // No test for being ahead here: the smallest edge of the whole row is its leftmost control for
    // Right and its rightmost for Left.
    if (bHorizontal && (!pWrap || nEdge < nWrapEdge || (nEdge == nWrapEdge && nDistance < nWrapDistance))) {
      pWrap = pControl;
      nWrapEdge = nEdge;
      nWrapDistance = nDistance;
    }
  }
  // pWrap stays null for Up and Down, so at the top or bottom the selection stays put and the key
  // still counts as handled.
  CKTPControl* pTarget = pBest ? pBest : pWrap;
  if (pTarget) {
    const BOOL bForward = nCode == kNavRight || nCode == kNavDown;
    pBar->SetSelected(pTarget->GetIndex(), bForward ? 2 : 3);
  }
  return TRUE;
}
