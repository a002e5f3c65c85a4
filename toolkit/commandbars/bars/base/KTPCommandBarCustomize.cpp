// The bar as a drop target while the user customises the bars.
#include "toolkit/commandbars/bars/base/KTPCommandBar.h"

#include <algorithm>

#include "toolkit/common/system/KTPDpi.h"
#include "toolkit/commandbars/bars/owner/KTPCommandBars.h"
#include "toolkit/commandbars/controls/KTPControl.h"
#include "toolkit/commandbars/controls/KTPControls.h"
#include "toolkit/commandbars/input/KTPMouseManager.h"

namespace {
// A drop this close to where the drag started is a click, not a move.
constexpr int kDropSlack = 4;
// The drop result of a drag that changed nothing in place.
constexpr DWORD kDropCancelled = 5;
}  // namespace

DWORD CKTPCommandBar::OnCustomizeDragEnter(CKTPControl* pDataObject, CPoint point) {
  m_rcMarker.SetRectEmpty();
  return OnCustomizeDragOver(pDataObject, point);
}

void CKTPCommandBar::OnCustomizeDragLeave() {
  if (m_rcMarker.IsRectEmpty()) return;
  m_rcMarker.SetRectEmpty();
  Redraw(nullptr, TRUE);
}

DWORD CKTPCommandBar::OnCustomizeDragOver(CKTPControl* pDataObject, CPoint point) {
  CKTPCommandBars* pCommandBars = GetCommandBars();
  if (!pCommandBars || !pDataObject) return 0;
  if (!IsCustomizable() && !pCommandBars->IsCustomizeAvail()) return 0;
  if (!GetSafeHwnd() || !(::GetWindowLongW(m_hWnd, GWL_STYLE) & WS_VISIBLE)) return 0;

  CRect rcMarker;
  int nDropIndex = -1;
  BOOL bDropAfter = FALSE;
  FindDropIndex(pDataObject, point, rcMarker, nDropIndex, bDropAfter);

  DWORD dwEffect = static_cast<DWORD>(-1);
  if (CKTPControl* pOver = m_pControls->HitTest(point)) {
    if (!GetParentCommandBar() && pOver->GetIndex() != m_nPopuped) KTPMouseManager()->SendTrackLost();
    pOver->OnCustomizeDragOver(pDataObject, point, dwEffect);
  }
  if (!pDataObject->IsCustomizeDragOverAvail(this, point, dwEffect)) return 0;

  m_rcMarker = rcMarker;
  Redraw(nullptr, TRUE);
  return dwEffect;
}

void CKTPCommandBar::OnCustomizeDrop(CKTPControl* pDataObject, DWORD& dropEffect, CPoint ptDrop, CPoint ptDrag) {
  CKTPCommandBars* pCommandBars = GetCommandBars();
  if (!pCommandBars || !pDataObject) return;

  CRect rcMarker;
  int nDropIndex = -1;
  BOOL bDropAfter = FALSE;
  FindDropIndex(pDataObject, ptDrop, rcMarker, nDropIndex, bDropAfter);

  if (nDropIndex >= 0 && GetControl(nDropIndex) == pDataObject) {
    CKTPDpi* pDpi = KTPDpiHelper();
    if (abs(ptDrop.x - ptDrag.x) > pDpi->ScaleX(kDropSlack) || abs(ptDrop.y - ptDrag.y) > pDpi->ScaleY(kDropSlack)) {
      // Dragging a control past its own edge starts a group there; back
      // before it, the group line goes.
      pDataObject->SetBeginGroup(bDropAfter && nDropIndex > 0);
    }
    dropEffect = kDropCancelled;
  } else {
    // No control to drop beside (an empty bar, or none that moves): the
    // place is the bar's start, where the marker stood.
    int nInsert = std::max(nDropIndex + (bDropAfter ? 1 : 0), 0);
    if (nInsert > GetControlCount()) nInsert = GetControlCount();
    if (CKTPControl* pPopuped = GetControl(m_nPopuped)) pPopuped->OnSetPopup(FALSE);
    m_nPopuped = -1;
    SetSelected(-1, 0);

    BOOL bTakeGroup = FALSE;
    if (!bDropAfter) {
      CKTPControl* pNext = GetControl(nInsert);
      if (pNext && pNext->GetBeginGroup()) {
        pNext->SetBeginGroup(FALSE);
        bTakeGroup = TRUE;
      }
    }
    CKTPControl* pClone = m_pControls->AddClone(pDataObject, nInsert, FALSE);
    if (pClone) {
      if (bTakeGroup) pClone->SetBeginGroup(TRUE);
      pCommandBars->SetDragControl(pClone);
    }
  }
  OnRecalcLayout();
  m_rcMarker.SetRectEmpty();
  Redraw(nullptr, TRUE);
}
