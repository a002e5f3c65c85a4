#include "toolkit/commandbars/controls/KTPControlPopup.h"

#include "platform/file/Archive.h"

IMPLEMENT_SERIAL(CKTPControlPopup, CKTPControlButton, VERSIONABLE_SCHEMA | 44)

CKTPControlPopup::CKTPControlPopup() { m_controlType = ktpControlPopup; }
CKTPControlPopup::~CKTPControlPopup() = default;

BOOL CKTPControlPopup::Compare(CKTPControl* pOther) { return CKTPControlButton::Compare(pOther); }
CKTPCommandBar* CKTPControlPopup::GetCommandBar() { return m_pCommandBar; }
BOOL CKTPControlPopup::GetPopuped() const { return m_bPopup; }
void CKTPControlPopup::Copy(CKTPControl* pSource, BOOL bRecursive) { CKTPControlButton::Copy(pSource, bRecursive); }
CKTPControl* CKTPControlPopup::Clone(BOOL) { return nullptr; }
void CKTPControlPopup::SetCommandBar(CKTPCommandBar*) {}
