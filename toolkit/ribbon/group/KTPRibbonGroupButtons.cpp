// A group's own two buttons: the option button in its caption and the popup
// button that stands for a reduced group.

#include "toolkit/commandbars/bars/KTPCommandBar.h"
#include "toolkit/commandbars/bars/KTPPopupBar.h"
#include "toolkit/commandbars/controls/KTPControlAction.h"
#include "toolkit/ribbon/bar/KTPRibbonBar.h"
#include "toolkit/ribbon/group/KTPRibbonGroup.h"

IMPLEMENT_SERIAL(CKTPRibbonGroupOption, CKTPControlButton, VERSIONABLE_SCHEMA | 44)
IMPLEMENT_SERIAL(CKTPRibbonGroupControlPopup, CKTPControlPopup, VERSIONABLE_SCHEMA | 44)

// --- The option button. ---

CKTPRibbonGroupOption::CKTPRibbonGroupOption() { m_dwFlags = ktpRibbonOptionFlags; }

void CKTPRibbonGroupOption::Draw(CDC* pDC) {
  CKTPRibbonGroup* pGroup = GetRibbonGroup();
  CKTPRibbonBar* pRibbonBar = pGroup ? pGroup->GetRibbonBar() : nullptr;
  if (pRibbonBar && pRibbonBar->DrawGroupOptionButton(pDC, this)) return;
  CKTPControlButton::Draw(pDC);
}

CKTPControl* CKTPRibbonGroupOption::Clone(BOOL bRecursive) {
  auto* pClone = new CKTPRibbonGroupOption();
  pClone->Copy(this, bRecursive);
  return pClone;
}

// --- The group popup button. ---

CKTPRibbonGroupControlPopup::CKTPRibbonGroupControlPopup(CKTPRibbonGroup* pGroup) : m_pPopupGroup(pGroup) {
  m_controlType = ktpControlButtonPopup;
  m_dwFlags = ktpRibbonGroupPopupFlags;
  // The group layout's size class of the button: always the large button.
  SetRibbonSize(ktpRibbonSizeLarge);
  // Its own popup bar, without owner until it opens; the button holds the
  // only reference.
  if (CKTPPopupBar* pPopupBar = CKTPPopupBar::CreatePopupBar(nullptr)) {
    SetCommandBar(pPopupBar);
    pPopupBar->InternalRelease();
  }
}

CSize CKTPRibbonGroupControlPopup::GetSize(CDC* pDC) {
  CKTPRibbonBar* pRibbonBar = GetRibbonBar();
  if (pRibbonBar) {
    CSize sz(0, 0);
    if (pRibbonBar->DrawGroupPopupButton(pDC, this, FALSE, &sz)) return sz;
  }
  return CKTPControlPopup::GetSize(pDC);
}

void CKTPRibbonGroupControlPopup::Draw(CDC* pDC) {
  CKTPRibbonBar* pRibbonBar = GetRibbonBar();
  if (pRibbonBar && pRibbonBar->DrawGroupPopupButton(pDC, this, TRUE, nullptr)) return;
  CKTPControlPopup::Draw(pDC);
}

BOOL CKTPRibbonGroupControlPopup::IsVisible(DWORD dwSkipFlags) const {
  if (m_pAction && !m_pAction->IsVisible()) return FALSE;
  if ((m_dwHideFlags & ~dwSkipFlags) != 0) return FALSE;
  return !m_pPopupGroup || m_pPopupGroup->m_bVisible;
}

void CKTPRibbonGroupControlPopup::Copy(CKTPControl* pSource, BOOL bRecursive) {
  CKTPControlPopup::Copy(pSource, bRecursive);
  auto* pPopup = DYNAMIC_DOWNCAST(CKTPRibbonGroupControlPopup, pSource);
  if (!pPopup) return;
  CKTPRibbonBar* pOwnRibbon = GetParent() ? GetRibbonBar() : nullptr;
  CKTPRibbonBar* pSourceRibbon = pPopup->GetParent() ? pPopup->GetRibbonBar() : nullptr;
  if (pOwnRibbon && pSourceRibbon && pOwnRibbon != pSourceRibbon)
    m_pPopupGroup = pOwnRibbon->FindGroup(GetID());
  else
    m_pPopupGroup = pPopup->m_pPopupGroup;
}

BOOL CKTPRibbonGroupControlPopup::OnSetPopup(BOOL bPopup) {
  // The group's own popup tool bar (its copy of the group, and the copy
  // back on closing) comes with the ribbon's popups; until then the button
  // opens its plain popup bar.
  return CKTPControlPopup::OnSetPopup(bPopup);
}

CKTPControl* CKTPRibbonGroupControlPopup::Clone(BOOL bRecursive) {
  auto* pClone = new CKTPRibbonGroupControlPopup(nullptr);
  pClone->Copy(this, bRecursive);
  return pClone;
}

CKTPRibbonBar* CKTPRibbonGroupControlPopup::GetRibbonBar() const {
  if (auto* pRibbonBar = DYNAMIC_DOWNCAST(CKTPRibbonBar, GetParent())) return pRibbonBar;
  return m_pPopupGroup ? m_pPopupGroup->GetRibbonBar() : nullptr;
}
