// CKTPControl: customise drag.
//
// A press in customise mode makes the control the owner's drag control, or
// starts a resize at its edge, and then drags it with the owner's drag
// tracker: dropped on a bar the bar takes a copy of it; a move, or a drop
// outside every bar, then takes the control out of its own bar.
#include "toolkit/commandbars/bars/base/KTPCmdTargetHold.h"
#include "toolkit/commandbars/bars/base/KTPCommandBar.h"
#include "toolkit/commandbars/bars/owner/KTPCommandBars.h"
#include "toolkit/commandbars/controls/KTPControl.h"
#include "toolkit/commandbars/controls/KTPControls.h"
#include "toolkit/commandbars/customize/KTPCustomizeDragTracker.h"

BOOL CKTPControl::CustomizeStartDrag(CPoint pt) {
  CKTPCommandBar* pParent = m_pParent;
  if (pParent == nullptr) return FALSE;
  // The drag may let every other reference to the control, its bar or the
  // owner go (the control removed, a bar closed by a step).
  CKTPCmdTargetHold holdThis(this);
  if (pParent->m_nPopuped != m_nIndex) {
    CloseParentPopup();
    pParent->ClearSelection();
  }
  CKTPCommandBars* pCommandBars = pParent->GetCommandBars();
  if (pCommandBars == nullptr) return FALSE;
  CKTPCmdTargetHold holdOwner(pCommandBars);
  // A second press on the drag control's edge resizes it instead.
  if (pCommandBars->GetDragControl() == this && IsCustomizeResizeAllow() && CustomizeStartResize(pt)) return TRUE;
  pCommandBars->SetDragControl(this);
  if (m_dwFlags & ktpFlagNoMovable) return TRUE;

  CKTPCustomizeDragTracker* pTracker = pCommandBars->GetDragTracker();
  const int nResult = pTracker ? pTracker->DoDragDrop(this, FALSE) : CKTPCustomizeDragTracker::ktpDragCancel;
  if ((nResult == CKTPCustomizeDragTracker::ktpDragNone || nResult == CKTPCustomizeDragTracker::ktpDragMove) &&
      m_pParent && m_pControls) {
    // Gone from here: its bar's group lines stay where the user sees them.
    CKTPCommandBar* pBar = m_pParent;
    CloseParentPopup();
    pBar->ClearSelection();
    if (pCommandBars->GetDragControl() == this) pCommandBars->SetDragControl(nullptr);
    CKTPControls* pControls = m_pControls;
    const int nCount = pControls->GetCount();
    if (m_bBeginGroup && m_nIndex < nCount - 1) pControls->GetAt(m_nIndex + 1)->SetBeginGroup(TRUE);
    if (m_nIndex == 0 && nCount > 1) pControls->GetAt(1)->SetBeginGroup(FALSE);
    pControls->Remove(this);
    pBar->OnRecalcLayout();
  }
  // The drag control (the copy a bar took, or the control itself) shows its
  // customise frame again.
  if (CKTPControl* pDragControl = pCommandBars->GetDragControl()) pDragControl->RedrawParent(FALSE);
  return TRUE;
}

void CKTPControl::OnCustomizeDragOver(CKTPControl*, CPoint, DWORD&) {
  if (m_pParent == nullptr) return;
  CloseParentPopup();
  m_pParent->ClearSelection();
}
