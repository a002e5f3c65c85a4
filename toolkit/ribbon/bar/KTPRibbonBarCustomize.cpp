// Customising the ribbon by drag and drop: where a dragged control may land
// (never onto the system button or the quick-access toolbar; into a group's
// empty space before its option button) and what landing does (a copy in
// the group, or in the bar, and right-aligned when dropped just after the
// tab row).

#include <cstdlib>

#include "toolkit/commandbars/bars/owner/KTPCommandBars.h"
#include "toolkit/commandbars/controls/KTPControl.h"
#include "toolkit/commandbars/controls/KTPControls.h"
#include "toolkit/common/system/KTPDpi.h"
#include "toolkit/ribbon/bar/KTPRibbonBar.h"
#include "toolkit/ribbon/group/KTPRibbonGroup.h"
#include "toolkit/ribbon/tabs/KTPRibbonControlTab.h"

namespace {

// Scaled for the display's DPI before use; a move of exactly the scaled distance still counts as
// no move.
constexpr int kRibbonDropSlack = 4;
constexpr DWORD kRibbonDropCancelled = 5;

}  // namespace

// The base class search goes first. Only when it leaves no marker, in a customizable bar with a
// selected tab, is the point tried against a group's empty space.
BOOL CKTPRibbonBar::FindDropIndex(CKTPControl* pDataObject, CPoint point, CRect& rcMarker, int& nDropIndex,
                                  BOOL& bDropAfter) {
  const BOOL bFound = CKTPMenuBar::FindDropIndex(pDataObject, point, rcMarker, nDropIndex, bDropAfter);
  CKTPControl* pTarget = GetControl(nDropIndex);
  if (pTarget && (pTarget == m_pControlSystemButton || IsQuickAccessControl(pTarget))) rcMarker.SetRectEmpty();
  if (!IsCustomizable() || !rcMarker.IsRectEmpty() || !GetSelectedTab()) return bFound;
  CKTPRibbonGroup* pGroup = HitTestGroup(point);
  if (!pGroup || HitTestControl(point)) return bFound;
  CKTPControl* pOption = pGroup->GetControlGroupOption();
  // The index handed back counts this bar's controls, so a button parented elsewhere can't supply
  // it.
  if (!pOption || pOption->GetParent() != this) return bFound;
  nDropIndex = pOption->GetIndex();
  bDropAfter = FALSE;
  CKTPDpi* pDpi = KTPDpiHelper();
  const CRect rcGroup = pGroup->GetRect();
  // A mark 6 by 20 units before scaling, set 2 in from the group's top left corner.
  rcMarker.SetRect(rcGroup.left + pDpi->ScaleX(2), rcGroup.top + pDpi->ScaleY(2), rcGroup.left + pDpi->ScaleX(8),
                   rcGroup.top + pDpi->ScaleY(22));
  m_bVerticalMarker = TRUE;
  return TRUE;
}

// Searches again at the drop point, then either regroups the control in place or inserts a clone.
// The source isn't removed here, and dropEffect changes only in the first case.
void CKTPRibbonBar::OnCustomizeDrop(CKTPControl* pDataObject, DWORD& dropEffect, CPoint ptDrop, CPoint ptDrag) {
  CKTPCommandBars* pCommandBars = GetCommandBars();
  if (!pCommandBars || !pDataObject) return;
  CBarHold hold(this);
  CRect rcMarker;
  int nDropIndex = -1;
  BOOL bDropAfter = FALSE;
  FindDropIndex(pDataObject, ptDrop, rcMarker, nDropIndex, bDropAfter);
  CKTPControl* pTarget = GetControl(nDropIndex);

  if (pTarget && pTarget == pDataObject) {
    CKTPDpi* pDpi = KTPDpiHelper();
    // Past the slack on either axis, landing on the far side starts a group at the control and
    // landing on the near side ends it. Index 0 never starts one.
    if (std::abs(ptDrop.x - ptDrag.x) > pDpi->ScaleX(kRibbonDropSlack) ||
        std::abs(ptDrop.y - ptDrag.y) > pDpi->ScaleY(kRibbonDropSlack))
      pDataObject->SetBeginGroup(bDropAfter && nDropIndex > 0);
    dropEffect = kRibbonDropCancelled;
  } else {
    pCommandBars->ClosePopups();
    SetSelected(-1, 0);
    BOOL bTakeGroup = FALSE;
    // The group start passes to the clone; left on the target, it would separate the two.
    if (pTarget && !bDropAfter && pTarget->GetBeginGroup()) {
      pTarget->SetBeginGroup(FALSE);
      bTakeGroup = TRUE;
    }
    CKTPControl* pClone = nullptr;
    CKTPRibbonGroup* pGroup = pTarget ? pTarget->GetRibbonGroup() : nullptr;
    if (pGroup) {
      // Positions in the group differ from those in the bar: a target third in its group (2) with
      // a drop after it gives 3.
      const int nInGroup = pGroup->IndexOf(pTarget);
      pClone = pGroup->AddClone(pDataObject, nInGroup < 0 ? -1 : nInGroup + (bDropAfter ? 1 : 0));
    } else {
      // No index means the front; index 4 with a drop after it gives 5, capped at the control
      // count.
      int nInsert = nDropIndex < 0 ? 0 : nDropIndex + (bDropAfter ? 1 : 0);
      if (nInsert > GetControlCount()) nInsert = GetControlCount();
      pClone = m_pControls->AddClone(pDataObject, nInsert);
    }
    if (pClone) {
      if (bTakeGroup) pClone->SetBeginGroup(TRUE);
      pCommandBars->SetDragControl(pClone);
      if (bDropAfter && pTarget && pTarget == m_pControlTab) pClone->SetFlags(pClone->GetFlags() | ktpFlagRightAlign);
    }
  }
  OnRecalcLayout();
  // Emptied before the redraw, since painting in customize mode draws the insertion mark while
  // this rectangle has an area.
  m_rcMarker.SetRectEmpty();
  Redraw();
}
