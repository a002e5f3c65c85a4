// CKTPControlPopup: its popup bar (held, shared or cloned on copy, linked
// again after loading), opening and closing it, the popup chain, the
// caption of a menu-bar menu and the shadow that joins the open popup to
// the control. The mouse and keys are in KTPControlPopupMouse.cpp.
#include "toolkit/commandbars/controls/KTPControlPopup.h"

#include "platform/file/Archive.h"
#include "toolkit/commandbars/bars/KTPCmdTargetHold.h"
#include "toolkit/commandbars/bars/KTPCommandBars.h"
#include "toolkit/commandbars/bars/KTPPopupBar.h"
#include "toolkit/commandbars/controls/KTPControls.h"
#include "toolkit/commandbars/paint/KTPPaintManager.h"
#include "toolkit/commandbars/shadow/KTPShadowManager.h"

IMPLEMENT_SERIAL(CKTPControlPopup, CKTPControlButton, VERSIONABLE_SCHEMA | 44)

namespace {

// Bars nest deeper than this only through a loop (a popup whose bar holds
// a control opening an outer bar again).
constexpr int kMaxNestedPopupDepth = 32;

// Whether pTarget opens a bar somewhere in the popups below pControl.
BOOL IsBelow(const CKTPControlPopup* pControl, const CKTPControlPopup* pTarget, int nDepth) {
  if (nDepth > kMaxNestedPopupDepth || !pControl->m_pCommandBar) return FALSE;
  CKTPControls* pControls = pControl->m_pCommandBar->GetControls();
  if (!pControls) return FALSE;
  for (int i = 0; i < pControls->GetCount(); ++i) {
    auto* pNested = DYNAMIC_DOWNCAST(CKTPControlPopup, pControls->GetAt(i));
    if (!pNested) continue;
    if (pNested == pTarget || (pNested->m_pCommandBar && pNested->m_pCommandBar == pTarget->m_pCommandBar))
      return TRUE;
    if (IsBelow(pNested, pTarget, nDepth + 1)) return TRUE;
  }
  return FALSE;
}

// The bars a deep copy or a comparison of this thread is inside, outermost
// first. A bar that holds a control opening one of them again (a loop) is
// shared, or taken as equal, rather than walked again, and no walk goes
// deeper than bars nest without a loop.
thread_local CKTPCommandBar* t_pWalkPath[kMaxNestedPopupDepth];
thread_local int t_nWalkDepth = 0;

BOOL IsOnWalkPath(const CKTPCommandBar* pBar) {
  for (int i = 0; i < t_nWalkDepth; ++i)
    if (t_pWalkPath[i] == pBar) return TRUE;
  return FALSE;
}

// Enters a bar into the walk for a scope; IsEntered is FALSE when the walk
// may not go into it (already inside it, or too deep).
class CWalkStep {
 public:
  explicit CWalkStep(CKTPCommandBar* pBar) {
    if (t_nWalkDepth >= kMaxNestedPopupDepth || IsOnWalkPath(pBar)) return;
    t_pWalkPath[t_nWalkDepth++] = pBar;
    m_bEntered = TRUE;
  }
  ~CWalkStep() {
    if (m_bEntered) --t_nWalkDepth;
  }
  CWalkStep(const CWalkStep&) = delete;
  CWalkStep& operator=(const CWalkStep&) = delete;
  BOOL IsEntered() const { return m_bEntered; }

 private:
  BOOL m_bEntered = FALSE;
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
    CWalkStep step(pPopup->m_pCommandBar);
    if (step.IsEntered()) {
      CKTPCommandBar* pClone = pPopup->m_pCommandBar->Clone(TRUE);
      SetCommandBar(pClone);
      if (pClone) pClone->InternalRelease();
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
    // Bars already being compared further out answer there.
    CWalkStep step(m_pCommandBar);
    if (!step.IsEntered()) return TRUE;
    CKTPControls* pMine = m_pCommandBar->GetControls();
    CKTPControls* pTheirs = pPopup->m_pCommandBar->GetControls();
    if (pMine && pTheirs && !pMine->IsEqual(pTheirs)) return FALSE;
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
  return IsBelow(this, pOther, 0) || IsBelow(pOther, this, 0);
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
