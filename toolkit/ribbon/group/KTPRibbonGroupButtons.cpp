// A group's own two buttons: the option button in its caption and the popup
// button that stands for a reduced group.

#include "toolkit/commandbars/bars/base/KTPCmdTargetHold.h"
#include "toolkit/commandbars/bars/base/KTPCommandBar.h"
#include "toolkit/commandbars/bars/popup/KTPPopupBar.h"
#include "toolkit/commandbars/controls/KTPControlAction.h"
#include "toolkit/ribbon/bar/KTPRibbonBar.h"
#include "toolkit/ribbon/group/KTPRibbonGroup.h"
#include "toolkit/ribbon/popups/KTPRibbonPopupBars.h"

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
  CKTPRibbonGroup* pGroup = GetGroup();
  return !pGroup || pGroup->m_bVisible;
}

CKTPRibbonGroup* CKTPRibbonGroupControlPopup::GetGroup() const {
  if (m_pPopupGroup) return m_pPopupGroup;
  // Group popup buttons keep id 0 unless an action gave them the group's:
  // an id of 0 stands for no group at all.
  if (GetID() <= 0) return nullptr;
  CKTPRibbonBar* pRibbonBar = KTPRibbonBarOfBar(GetParent());
  return pRibbonBar ? pRibbonBar->FindGroup(GetID()) : nullptr;
}

void CKTPRibbonGroupControlPopup::Copy(CKTPControl* pSource, BOOL bRecursive) {
  // The group stays this button's own: the source's group belongs to the
  // source (another ribbon's, or one that may go while this copy stays).
  CKTPControlPopup::Copy(pSource, bRecursive);
}

BOOL CKTPRibbonGroupControlPopup::OnSetPopup(BOOL bPopup) {
  m_bPopup = bPopup;
  CKTPCmdTargetHold hold(this);
  CKTPRibbonGroup* pGroup = GetGroup();
  if (bPopup) {
    SetCommandBar(nullptr);
    CKTPPopupBar* pPopup = nullptr;
    if (pGroup) {
      auto* pGroupPopup = new CKTPRibbonGroupPopupToolBar(pGroup);
      pGroupPopup->m_bCustomizable = FALSE;
      pPopup = pGroupPopup;
    } else {
      pPopup = new CKTPPopupToolBar();
    }
    SetCommandBar(pPopup);
    pPopup->InternalRelease();
    pPopup->SetCommandBars(GetParent() ? GetParent()->GetCommandBars() : nullptr);
    CKTPCmdTargetHold holdPopup(pPopup);
    if (!pPopup->Popup(this, m_bSelected == 2 || m_bSelected == 3)) m_bPopup = FALSE;
  } else if (m_pCommandBar) {
    CKTPCmdTargetHold holdPopup(m_pCommandBar);
    m_pCommandBar->SetTrackingMode(FALSE);
    // What changed in the popup's copy stays: the group takes it back.
    auto* pGroupPopup = DYNAMIC_DOWNCAST(CKTPRibbonGroupPopupToolBar, m_pCommandBar);
    CKTPRibbonBar* pRibbonBar = pGroup ? pGroup->GetRibbonBar() : nullptr;
    // Only into the group the popup was opened for.
    if (pRibbonBar && pGroupPopup && pGroupPopup->GetGroup() && pGroupPopup->GetSourceGroup() == pGroup) {
      // A selected control of the group goes with it: its copy, at its
      // place in the group, is selected afresh, as it was selected (its
      // removal clears the reason). Any other selected control keeps its own.
      CKTPControl* pSelected = pRibbonBar->GetControl(pRibbonBar->GetSelectedIndex());
      const int nInGroup = pSelected && pSelected->GetRibbonGroup() == pGroup ? pGroup->IndexOf(pSelected) : -1;
      const int nReason = pRibbonBar->m_nSelectionReason;
      pGroup->RemoveAll();
      pGroup->Copy(pGroupPopup->GetGroup());
      CKTPControl* pCopy = nInGroup != -1 ? pGroup->GetAt(nInGroup) : nullptr;
      if (pCopy && pRibbonBar->GetSelectedIndex() == -1 && pRibbonBar->IsOwnControl(pCopy))
        pRibbonBar->SetSelected(pCopy->GetIndex(), nReason);
    }
  }
  RedrawParent(TRUE);
  return TRUE;
}

CKTPControl* CKTPRibbonGroupControlPopup::Clone(BOOL bRecursive) {
  auto* pClone = new CKTPRibbonGroupControlPopup(nullptr);
  pClone->Copy(this, bRecursive);
  return pClone;
}

CKTPRibbonBar* CKTPRibbonGroupControlPopup::GetRibbonBar() const {
  if (CKTPRibbonBar* pRibbonBar = KTPRibbonBarOfBar(GetParent())) return pRibbonBar;
  return m_pPopupGroup ? m_pPopupGroup->GetRibbonBar() : nullptr;
}
