/*
 * Answers TRUE to IsPopupBar, by which CKTPCommandBar::OnControlLeaving leaves a popup bar
 * tracking when its open control goes, and hands Copy to CKTPCommandBar, so what a copy takes over
 * is decided there.
 */
#include "toolkit/commandbars/bars/KTPPopupBar.h"

#include "platform/file/Archive.h"

IMPLEMENT_SERIAL(CKTPPopupBar, CKTPCommandBar, VERSIONABLE_SCHEMA | 44)

CKTPPopupBar::CKTPPopupBar() = default;
CKTPPopupBar::~CKTPPopupBar() = default;

CKTPPopupBar* CKTPPopupBar::CreatePopupBar(CKTPCommandBars*) { return nullptr; }
void CKTPPopupBar::SetPopupBarClass(CRuntimeClass*) {}
CRuntimeClass* CKTPPopupBar::GetPopupBarClass() { return nullptr; }
BOOL CKTPPopupBar::IsPopupBar() const { return TRUE; }
CKTPCommandBar* CKTPPopupBar::GetParentCommandBar() const { return nullptr; }
void CKTPPopupBar::Copy(CKTPCommandBar* pCommandBar, BOOL bRecursive) { CKTPCommandBar::Copy(pCommandBar, bRecursive); }
CKTPCommandBar* CKTPPopupBar::Clone(BOOL) { return nullptr; }
