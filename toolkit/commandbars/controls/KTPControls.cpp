#include "toolkit/commandbars/controls/KTPControls.h"

#include "toolkit/commandbars/controls/KTPControlButton.h"

IMPLEMENT_DYNCREATE(CKTPControls, CKTPCmdTarget)
IMPLEMENT_DYNCREATE(CKTPOriginalControls, CKTPControls)

CKTPControls::CKTPControls() = default;
CKTPControls::~CKTPControls() = default;

void CKTPControls::Remove(CKTPControl*) {}
void CKTPControls::Copy(CKTPControls*, BOOL) {}
void CKTPControls::DoPropExchange(CKTPPropExchange*) {}
BOOL CKTPControls::IsPersistent(CKTPControl*) const { return FALSE; }
void CKTPControls::OnControlAdded(CKTPControl*) {}
void CKTPControls::OnControlRemoved(CKTPControl*) {}
BOOL CKTPControls::IsKept(CKTPControl*) const { return FALSE; }
void CKTPControls::RefreshIndexes() {}
CKTPControl* CKTPControls::GetAt(int) const { return nullptr; }
CKTPCommandBars* CKTPControls::GetCommandBars() const { return nullptr; }
void CKTPControls::SetParent(CKTPCommandBar* pParent) { m_pParent = pParent; }
CKTPControl* CKTPControls::Add(int, int, LPCWSTR, int, BOOL) { return nullptr; }
CKTPControl* CKTPControls::Add(CKTPControl*, int, LPCWSTR, int, BOOL) { return nullptr; }
CKTPControl* CKTPControls::AddClone(CKTPControl*, int, BOOL) { return nullptr; }
CKTPControl* CKTPControls::Append(CKTPControl*) { return nullptr; }
void CKTPControls::InsertAt(CKTPControl*, int) {}
void CKTPControls::RemoveAll() {}
CKTPControl* CKTPControls::FindControl(int) const { return nullptr; }
CKTPControl* CKTPControls::FindControl(int, int, BOOL, BOOL) const { return nullptr; }
long CKTPControls::GetNext(long, int, BOOL, BOOL, BOOL) const { return -1; }
CKTPControl* CKTPControls::HitTest(CPoint) const { return nullptr; }
CKTPControl* CKTPControls::GetVisibleAt(int, BOOL) const { return nullptr; }
int CKTPControls::GetVisibleCount(BOOL) const { return 0; }
CKTPControl* CKTPControls::SetControlType(int, int) { return nullptr; }
void CKTPControls::CreateOriginalControls() {}
void CKTPControls::SetOriginalControls(CKTPOriginalControls*) {}
BOOL CKTPControls::IsChanged() const { return FALSE; }
BOOL CKTPControls::IsEqual(CKTPControls*) const { return FALSE; }
CKTPControls* CKTPControls::Duplicate(BOOL) { return nullptr; }
