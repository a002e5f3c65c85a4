// CKTPControlAction and the actions list of a command-bars owner.
#include "toolkit/commandbars/controls/KTPControlAction.h"

#include "toolkit/commandbars/controls/KTPControl.h"

IMPLEMENT_DYNAMIC(CKTPControlAction, CKTPCmdTarget)

CKTPControlAction::CKTPControlAction(CKTPControlActions* pActions) : m_pActions(pActions) {}
CKTPControlAction::~CKTPControlAction() {}
int CKTPControlAction::AddControl(CKTPControl*) { return -1; }
void CKTPControlAction::RemoveControl(CKTPControl*) {}
BOOL CKTPControlAction::GetEnabled() const { return m_bEnabled; }
void CKTPControlAction::SetEnabled(BOOL bEnabled) { m_bEnabled = bEnabled; }
void CKTPControlAction::SetChecked(BOOL bChecked) { m_bChecked = bChecked; }
void CKTPControlAction::SetVisible(BOOL bVisible) { m_bVisible = bVisible; }
void CKTPControlAction::SetCaption(LPCWSTR) {}
void CKTPControlAction::SetCaption(UINT) {}
void CKTPControlAction::SetPrompt(LPCWSTR) {}
void CKTPControlAction::NotifyChanged(int) {}
void CKTPControlAction::NotifyChanging(int) {}

CKTPControlActions::CKTPControlActions(CKTPCommandBars* pCommandBars) : m_pCommandBars(pCommandBars) {}
CKTPControlActions::~CKTPControlActions() {}
CKTPControlAction* CKTPControlActions::FindAction(int) const { return nullptr; }
CKTPControlAction* CKTPControlActions::Add(int) { return nullptr; }
void CKTPControlActions::RemoveAll() {}
