#include "toolkit/commandbars/customize/KTPCustomizeDragTracker.h"

#include "toolkit/commandbars/bars/KTPCommandBar.h"
#include "toolkit/commandbars/bars/KTPCommandBars.h"
#include "toolkit/commandbars/controls/KTPControl.h"

CKTPCustomizeDragTracker::CKTPCustomizeDragTracker(CKTPCommandBars* pCommandBars) : m_pCommandBars(pCommandBars) {}
CKTPCustomizeDragTracker::~CKTPCustomizeDragTracker() = default;

void CKTPCustomizeDragTracker::RegisterBar(CKTPCommandBar* pBar) { m_arrBars.Add(pBar); }
void CKTPCustomizeDragTracker::UnregisterBar(CKTPCommandBar* pBar) {
  for (INT_PTR i = m_arrBars.GetSize() - 1; i >= 0; --i)
    if (m_arrBars[i] == pBar) m_arrBars.RemoveAt(i);
}
int CKTPCustomizeDragTracker::DoDragDrop(CKTPControl*, BOOL) { return ktpDragCancel; }
void CKTPCustomizeDragTracker::ShowContextMenu(CPoint) {}
int CKTPCustomizeDragTracker::TrackLoop() { return ktpDragCancel; }
void CKTPCustomizeDragTracker::OnMove(CPoint) {}
void CKTPCustomizeDragTracker::UpdateCursor() {}
