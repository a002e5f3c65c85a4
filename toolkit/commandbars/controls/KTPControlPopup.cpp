// CKTPControlPopup: its popup bar (held, shared or cloned on copy, linked
// again after loading), opening and closing it, the popup chain, the
// caption of a menu-bar menu and the shadow that joins the open popup to
// the control. The mouse and keys are in KTPControlPopupMouse.cpp.
#include "toolkit/commandbars/controls/KTPControlPopup.h"

#include <unordered_set>
#include <vector>

#include "platform/file/Archive.h"
#include "toolkit/commandbars/bars/base/KTPCmdTargetHold.h"
#include "toolkit/commandbars/bars/owner/KTPCommandBars.h"
#include "toolkit/commandbars/bars/popup/KTPPopupBar.h"
#include "toolkit/commandbars/controls/KTPControls.h"
#include "toolkit/commandbars/controls/KTPPopupWalkScope.h"
#include "toolkit/commandbars/paint/KTPPaintManager.h"
#include "toolkit/commandbars/shadow/KTPShadowManager.h"

IMPLEMENT_SERIAL(CKTPControlPopup, CKTPControlButton, VERSIONABLE_SCHEMA | 44)

namespace {

// Whether pTarget opens a bar somewhere in the popups below pControl.
// Breadth first and each bar once: two controls of a bar may open the same
// bar, and a walk by paths would go down a chain of such bars once per
// path. Bars more than CKTPPopupWalkScope::kMaxDepth popups down lie there
// only through a loop and are not looked into.
BOOL IsBelow(const CKTPControlPopup* pControl, const CKTPControlPopup* pTarget) {
  if (!pControl->m_pCommandBar) return FALSE;
  std::vector<CKTPCommandBar*> arrLevel{pControl->m_pCommandBar};
  std::unordered_set<CKTPCommandBar*> setSeen{pControl->m_pCommandBar};
  for (int nDepth = 0; !arrLevel.empty() && nDepth <= CKTPPopupWalkScope::kMaxDepth; ++nDepth) {
    std::vector<CKTPCommandBar*> arrNext;
    for (CKTPCommandBar* pBar : arrLevel) {
      CKTPControls* pControls = pBar->GetControls();
      if (!pControls) continue;
      for (int i = 0; i < pControls->GetCount(); ++i) {
        auto* pNested = DYNAMIC_DOWNCAST(CKTPControlPopup, pControls->GetAt(i));
        if (!pNested) continue;
        CKTPCommandBar* pNestedBar = pNested->m_pCommandBar;
        if (pNested == pTarget || (pNestedBar && pNestedBar == pTarget->m_pCommandBar)) return TRUE;
        if (pNestedBar && setSeen.insert(pNestedBar).second) arrNext.push_back(pNestedBar);
      }
    }
    arrLevel.swap(arrNext);
  }
  return FALSE;
}

// Enters a bar into the walk of a deep copy or a comparison for a scope;
// IsEntered is FALSE when the walk may not go into it (already inside it,
// or too deep).
class CWalkStep {
 public:
  CWalkStep(CKTPPopupWalkScope& walk, CKTPCommandBar* pBar)
      : m_walk(walk), m_pBar(pBar), m_bEntered(walk.Enter(pBar)) {}
  ~CWalkStep() {
    if (m_bEntered) m_walk.Leave(m_pBar);
  }
  CWalkStep(const CWalkStep&) = delete;
  CWalkStep& operator=(const CWalkStep&) = delete;
  BOOL IsEntered() const { return m_bEntered; }

 private:
  CKTPPopupWalkScope& m_walk;
  CKTPCommandBar* m_pBar;
  BOOL m_bEntered;
};

}  // namespace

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
  // A copy of a control read but not yet linked links to the same bar.
  m_nCommandBarId = pPopup->m_nCommandBarId;
  if (bRecursive && pPopup->m_pCommandBar) {
    // A bar the copy cloned already (another control opens it too) is
    // shared by the copies as the originals share it; a bar the copy is
    // inside (a loop) or too deep is shared with the original.
    CKTPPopupWalkScope walk;
    if (CKTPCommandBar* pCloned = walk.FindClone(pPopup->m_pCommandBar)) {
      SetCommandBar(pCloned);
      return;
    }
    CWalkStep step(walk, pPopup->m_pCommandBar);
    if (step.IsEntered()) {
      CKTPCommandBar* pClone = pPopup->m_pCommandBar->Clone(TRUE);
      SetCommandBar(pClone);
      if (pClone) {
        walk.KeepClone(pPopup->m_pCommandBar, pClone);
        pClone->InternalRelease();
      }
      return;
    }
  }
  SetCommandBar(pPopup->m_pCommandBar);
}

BOOL CKTPControlPopup::Compare(CKTPControl* pOther) {
  if (!CKTPControlButton::Compare(pOther)) return FALSE;
  CKTPControlPopup* pPopup = DYNAMIC_DOWNCAST(CKTPControlPopup, pOther);
  if (!pPopup) return FALSE;
  if (m_pCommandBar && pPopup->m_pCommandBar && m_pCommandBar != pPopup->m_pCommandBar) {
    // Bars already being compared further out answer there, and a pair
    // found equal before in this comparison is not compared again.
    CKTPPopupWalkScope walk;
    if (walk.WasFoundEqual(m_pCommandBar, pPopup->m_pCommandBar)) return TRUE;
    CWalkStep step(walk, m_pCommandBar);
    if (!step.IsEntered()) return TRUE;
    CKTPControls* pMine = m_pCommandBar->GetControls();
    CKTPControls* pTheirs = pPopup->m_pCommandBar->GetControls();
    if (pMine && pTheirs && !pMine->IsEqual(pTheirs)) return FALSE;
    walk.KeepEqual(m_pCommandBar, pPopup->m_pCommandBar);
  }
  return TRUE;
}

CString CKTPControlPopup::GetCaption() const {
  CString strCaption = CKTPControlButton::GetCaption();
  CKTPCommandBar* pParent = GetParent();
  if (strCaption.IsEmpty() || !pParent || pParent->GetType() != ktpBarTypeMenuBar || pParent->IsRibbonBar())
    return strCaption;
  CKTPCommandBars* pCommandBars = pParent->GetCommandBars();
  if (!pCommandBars || !pCommandBars->GetCommandBarsOptions()->bUpperCaseTopLevelMenus) return strCaption;
  // The user's case mapping (a Turkish i, a German sharp s), not the C
  // library's; the mapped text may differ in length.
  const int nLength = ::LCMapStringEx(LOCALE_NAME_USER_DEFAULT, LCMAP_UPPERCASE, strCaption, strCaption.GetLength(),
                                      nullptr, 0, nullptr, nullptr, 0);
  if (nLength <= 0) return strCaption;
  CString strUpper;
  LPWSTR lpszUpper = strUpper.GetBuffer(nLength);
  const int nMapped = ::LCMapStringEx(LOCALE_NAME_USER_DEFAULT, LCMAP_UPPERCASE, strCaption, strCaption.GetLength(),
                                      lpszUpper, nLength, nullptr, nullptr, 0);
  strUpper.ReleaseBuffer(nMapped > 0 ? nMapped : 0);
  return nMapped > 0 ? strUpper : strCaption;
}

BOOL CKTPControlPopup::OnSetPopup(BOOL bPopup) {
  if (!bPopup) {
    // Closing never depends on the states that forbid opening: a popup
    // whose half was disabled while it was open still has to go.
    m_bPopup = FALSE;
    if (!m_pCommandBar) return FALSE;
    CKTPCmdTargetHold hold(m_pCommandBar);
    m_pCommandBar->SetTrackingMode(FALSE, TRUE, FALSE);
    RedrawParent();
    return TRUE;
  }
  CKTPCommandBar* pParent = GetParent();
  if (!m_pCommandBar || !pParent || !pParent->GetSafeHwnd()) return FALSE;
  if (m_controlType == ktpControlSplitButtonPopup && GetEnabled() == kEnabledCommandOnly) return FALSE;

  m_bPopup = TRUE;
  RedrawParent();
  if (m_pCommandBar->m_bTracking) return TRUE;
  CKTPCmdTargetHold hold(m_pCommandBar);
  if (!m_pCommandBar->Popup(this, m_bSelected == 2 || m_bSelected == 3)) {
    m_bPopup = FALSE;
    RedrawParent();
    return FALSE;
  }
  OnPopupShown();
  return TRUE;
}

void CKTPControlPopup::ExpandCommandBar() {
  CKTPPopupBar* pPopupBar = DYNAMIC_DOWNCAST(CKTPPopupBar, m_pCommandBar);
  if (m_bPopup && pPopupBar && m_controlType == ktpControlPopup) pPopupBar->ExpandBar();
}

BOOL CKTPControlPopup::IsInPopupChain(CKTPControlPopup* pOther) const {
  if (!pOther) return FALSE;
  if (pOther == this) return TRUE;
  if (m_pCommandBar && m_pCommandBar == pOther->m_pCommandBar) return TRUE;
  return IsBelow(this, pOther) || IsBelow(pOther, this);
}

void CKTPControlPopup::AdjustExcludeRect(CRect& rc, BOOL bVertical) {
  CKTPCommandBar* pPopupBar = m_pCommandBar;
  CKTPPaintManager* pPaintManager = pPopupBar ? pPopupBar->GetPaintManager() : GetPaintManager();
  if (pPaintManager) pPaintManager->AdjustPopupExcludeRect(rc, this, bVertical);
}

void CKTPControlPopup::OnPopupShown() {
  if (m_controlType != ktpControlPopup && m_controlType != ktpControlButtonPopup &&
      m_controlType != ktpControlSplitButtonPopup)
    return;
  CKTPCommandBar* pParent = GetParent();
  if (!pParent || !pParent->GetSafeHwnd()) return;
  // Inside a menu the submenu opens beside its item: nothing to join. A
  // torn-off menu floats as a popup-style bar and is treated the same.
  const int nPosition = pParent->GetPosition();
  if (nPosition == ktpBarPopup || (nPosition == ktpBarFloating && pParent->GetType() == ktpBarTypePopup)) return;
  CKTPPopupBar* pPopupBar = DYNAMIC_DOWNCAST(CKTPPopupBar, m_pCommandBar);
  if (!pPopupBar || !pPopupBar->GetSafeHwnd() || !pPopupBar->m_bShowShadow || !m_bShowShadow) return;
  if (IsCustomizeMode()) return;
  CKTPPaintManager* pPaintManager = pPopupBar->GetPaintManager();
  if (!pPaintManager || !pPaintManager->m_bShowShadow) return;
  CKTPShadowManager* pShadows = pPaintManager->GetShadowManager();
  if (!pShadows) return;
  CRect rc = m_rcControl;
  pParent->ClientToScreen(&rc);
  rc.NormalizeRect();
  pShadows->SetShadowRect(rc, pPopupBar);
}

// DoPropExchange and RestoreCommandBarList: persistence/KTPControlPersist.cpp.
