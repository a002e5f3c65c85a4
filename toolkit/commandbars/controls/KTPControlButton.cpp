#include "toolkit/commandbars/controls/KTPControlButton.h"

#include "platform/file/Archive.h"

IMPLEMENT_SERIAL(CKTPControlButton, CKTPControl, VERSIONABLE_SCHEMA | 44)

CKTPControlButton::CKTPControlButton() { m_controlType = ktpControlButton; }
CKTPControlButton::~CKTPControlButton() = default;

void CKTPControlButton::Copy(CKTPControl* pSource, BOOL bRecursive) { CKTPControl::Copy(pSource, bRecursive); }
void CKTPControlButton::OnClick(BOOL, CPoint) {}
void CKTPControlButton::OnLButtonUp(CPoint) {}
CKTPControl* CKTPControlButton::Clone(BOOL) { return nullptr; }
