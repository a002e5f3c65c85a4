#include "toolkit/commandbars/controls/KTPControlPopup.h"

#include "platform/file/Archive.h"
#include "toolkit/commandbars/bars/KTPPopupBar.h"
#include "toolkit/commandbars/controls/KTPControls.h"

IMPLEMENT_SERIAL(CKTPControlPopup, CKTPControlButton, VERSIONABLE_SCHEMA | 44)

CKTPControlPopup::CKTPControlPopup() { m_controlType = ktpControlPopup; }

CKTPControlPopup::~CKTPControlPopup() { SetCommandBar(nullptr); }

void CKTPControlPopup::SetCommandBar(CKTPCommandBar* pBar) {
  if (pBar == m_pCommandBar) return;
  if (pBar) {
    pBar->InternalAddRef();
    // A bar shared by a copy keeps the control it was first attached to.
    CKTPPopupBar* pPopupBar = DYNAMIC_DOWNCAST(CKTPPopupBar, pBar);
    if (pPopupBar && !pPopupBar->GetControlPopup()) pPopupBar->SetControlPopup(this);
  }
  CKTPCommandBar* pOld = m_pCommandBar;
  m_pCommandBar = pBar;
  if (pOld) {
    // The bar may outlive this control (a copy shares it): forget it.
    CKTPPopupBar* pOldPopup = DYNAMIC_DOWNCAST(CKTPPopupBar, pOld);
    if (pOldPopup && pOldPopup->GetControlPopup() == this) pOldPopup->SetControlPopup(nullptr);
    pOld->InternalRelease();
  }
}

CKTPCommandBar* CKTPControlPopup::GetCommandBar() { return m_pCommandBar; }

BOOL CKTPControlPopup::GetPopuped() const { return m_bPopup; }

void CKTPControlPopup::Copy(CKTPControl* pSource, BOOL bRecursive) {
  if (!pSource || pSource == this) return;
  CKTPControlButton::Copy(pSource, bRecursive);
  CKTPControlPopup* pPopup = DYNAMIC_DOWNCAST(CKTPControlPopup, pSource);
  if (!pPopup) return;
  if (bRecursive && pPopup->m_pCommandBar) {
    CKTPCommandBar* pClone = pPopup->m_pCommandBar->Clone(TRUE);
    SetCommandBar(pClone);
    if (pClone) pClone->InternalRelease();
  } else {
    SetCommandBar(pPopup->m_pCommandBar);
  }
}

BOOL CKTPControlPopup::Compare(CKTPControl* pOther) {
  if (!CKTPControlButton::Compare(pOther)) return FALSE;
  CKTPControlPopup* pPopup = DYNAMIC_DOWNCAST(CKTPControlPopup, pOther);
  if (!pPopup) return FALSE;
  if (m_pCommandBar && pPopup->m_pCommandBar && m_pCommandBar != pPopup->m_pCommandBar) {
    CKTPControls* pMine = m_pCommandBar->GetControls();
    CKTPControls* pTheirs = pPopup->m_pCommandBar->GetControls();
    if (pMine && pTheirs && !pMine->IsEqual(pTheirs)) return FALSE;
  }
  return TRUE;
}
