// CKTPControl: customise drag.
//
// The drag itself (the tracker that follows the mouse over every bar and
// drops the control) is not part of the library yet: a press in customise
// mode makes the control the owner's drag control, or starts a resize at its
// edge, and stops there.
#include "toolkit/commandbars/bars/KTPCommandBar.h"
#include "toolkit/commandbars/bars/KTPCommandBars.h"
#include "toolkit/commandbars/controls/KTPControl.h"

BOOL CKTPControl::CustomizeStartDrag(CPoint pt) {
  CKTPCommandBar* pParent = m_pParent;
  if (pParent == nullptr) return FALSE;
  if (pParent->m_nPopuped != m_nIndex) {
    CloseParentPopup();
    pParent->ClearSelection();
  }
  CKTPCommandBars* pCommandBars = pParent->GetCommandBars();
  if (pCommandBars == nullptr) return FALSE;
  // A second press on the drag control's edge resizes it instead.
  if (pCommandBars->GetDragControl() == this && IsCustomizeResizeAllow() && CustomizeStartResize(pt)) return TRUE;
  pCommandBars->SetDragControl(this);
  return TRUE;
}

void CKTPControl::OnCustomizeDragOver(CKTPControl*, CPoint, DWORD&) {
  if (m_pParent == nullptr) return;
  CloseParentPopup();
  m_pParent->ClearSelection();
}
