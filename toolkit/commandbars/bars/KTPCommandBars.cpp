/*
 * Keeps the managers and the dragged control that bars share through their owner; each getter
 * returns what its setter last stored. Setting one neither redraws nor notifies the bars.
 */
#include "toolkit/commandbars/bars/KTPCommandBars.h"

#include "toolkit/commandbars/controls/KTPControlAction.h"

// Lets MFC create the object from its runtime class, which requires the default constructor.
IMPLEMENT_DYNCREATE(CKTPCommandBars, CKTPCmdTarget)

CKTPCommandBars::CKTPCommandBars() = default;
CKTPCommandBars::~CKTPCommandBars() = default;

CKTPPaintManager* CKTPCommandBars::GetPaintManager() const { return m_pPaintManager; }
void CKTPCommandBars::SetPaintManager(CKTPPaintManager* pPaintManager) { m_pPaintManager = pPaintManager; }
CKTPImageManager* CKTPCommandBars::GetImageManager() const { return m_pImageManager; }
void CKTPCommandBars::SetImageManager(CKTPImageManager* pImageManager) { m_pImageManager = pImageManager; }
void CKTPCommandBars::SetDragControl(CKTPControl* pControl) { m_pDragControl = pControl; }
void CKTPCommandBars::EnableActions() {}
// Null means no such action, and CreateAction can answer null too, so test both results before
// use.
CKTPControlAction* CKTPCommandBars::FindAction(int) const { return nullptr; }
CKTPControlAction* CKTPCommandBars::CreateAction(int) { return nullptr; }
int CKTPCommandBars::GetActiveDocTemplate() { return 0; }
void CKTPCommandBars::ClosePopups() {}
void CKTPCommandBars::OnTrackingModeChanged(CKTPCommandBar*, int) {}
void CKTPCommandBars::RecordControlUse(int) {}
void CKTPCommandBars::HideKeyboardTips() {}
