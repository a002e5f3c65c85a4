// The tool bar's special controls: the hide button, the expand button with
// its popup of the controls that did not fit, and the customise entries.
#include "platform/frame/FrameLayout.h"
#include "toolkit/commandbars/bars/KTPCmdTargetHold.h"
#include "toolkit/commandbars/bars/KTPCommandBars.h"
#include "toolkit/commandbars/bars/KTPPopupBar.h"
#include "toolkit/commandbars/bars/KTPToolBar.h"
#include "toolkit/commandbars/controls/KTPControl.h"
#include "toolkit/commandbars/controls/KTPControls.h"
#include "toolkit/commandbars/paint/KTPPaintManager.h"

// --- The hide button. ---

CKTPToolBar::CControlButtonHide::CControlButtonHide() { m_dwFlags = 0x1A; }

void CKTPToolBar::CControlButtonHide::SetBeginGroup(BOOL) {}

void CKTPToolBar::CControlButtonHide::OnExecute() {
  // A button outside any bar has no parent, and the click then does nothing.
  if (CKTPCommandBar* pParent = GetParent()) pParent->SetVisible(FALSE);
}

void CKTPToolBar::CControlButtonHide::Draw(CDC* pDC) {
  if (CKTPPaintManager* pPaintManager = GetPaintManager())
    pPaintManager->DrawSpecialButton(pDC, 2, this, GetParent(), TRUE, nullptr);
}

// --- The expand button. ---

CKTPToolBar::CControlButtonExpand::CControlButtonExpand() {
  m_controlType = ktpControlButtonPopup;
  m_dwFlags = 0x1C;
  CKTPPopupBar* pPopup = CKTPPopupBar::CreatePopupBar(nullptr);
  SetCommandBar(pPopup);
  // SetCommandBar holds the popup for the button, so the reference that came with its creation is
  // given back here; keeping it would leave the popup alive after the button let go.
  if (pPopup) pPopup->InternalRelease();
}

void CKTPToolBar::CControlButtonExpand::SetBeginGroup(BOOL) {}

void CKTPToolBar::CControlButtonExpand::SetRect(CRect rcControl) {
  CKTPControlPopup::SetRect(rcControl);
  // Worked out afresh at each placement, because a new layout may hide other controls. Without a
  // parent it stays FALSE; otherwise the loop stops at the first control hidden for want of room,
  // and Draw passes the result to the paint manager.
  m_bHiddenControls = FALSE;
  CKTPCommandBar* pParent = GetParent();
  if (!pParent) return;
  CKTPControls* pControls = pParent->GetControls();
  for (int i = 0; i < pControls->GetCount() && !m_bHiddenControls; ++i)
    m_bHiddenControls = pControls->GetAt(i)->GetHideFlags() == ktpHideWrap;
}

void CKTPToolBar::CControlButtonExpand::Draw(CDC* pDC) {
  CKTPPaintManager* pPaintManager = GetPaintManager();
  CKTPCommandBar* pParent = GetParent();
  if (!pPaintManager || !pParent) return;
  const int nKind = pParent->GetPosition() == ktpBarFloating ? 3 : 0;
  pPaintManager->DrawSpecialButton(pDC, nKind, this, pParent, TRUE, &m_bHiddenControls);
}

BOOL CKTPToolBar::CControlButtonExpand::OnSetPopup(BOOL bPopup) {
  m_bPopup = bPopup;
  if (!bPopup) {
    // Closing ends the popup's tracking but leaves it attached; the next opening replaces it.
    if (m_pCommandBar) m_pCommandBar->SetTrackingMode(FALSE);
    return TRUE;
  }
  CKTPCommandBar* pParent = GetParent();
  if (!pParent) return FALSE;
  // The site's handler and the popup run outside code that may release the bar, and pParent is
  // still used after both.
  CKTPCmdTargetHold hold(pParent);
  CKTPCommandBars* pCommandBars = pParent->GetCommandBars();

  // The site may give a popup of its own; else a fresh popup tool bar.
  SetCommandBar(nullptr);
  KTPEXPANDPOPUPREQUEST request{nullptr};
  CWnd* pSite = pParent->GetSite();
  CKTPPopupBar* pPopup = nullptr;
  // A nonzero answer alone is not enough: the object given must also be a CKTPPopupBar, or the
  // cast yields null and a popup tool bar is made instead.
  if (pSite && pSite->GetSafeHwnd() && pSite->SendMessage(KTP_WM_EXPANDPOPUP, 0, reinterpret_cast<LPARAM>(&request)))
    pPopup = DYNAMIC_DOWNCAST(CKTPPopupBar, request.pPopupBar);
  if (pPopup) {
    SetCommandBar(pPopup);
  } else {
    pPopup = CKTPPopupToolBar::CreatePopupToolBar(pCommandBars);
    if (!pPopup) return FALSE;
    SetCommandBar(pPopup);
    // Only the popup made here carries a creation reference to give back; one from the site is
    // left with the references the site arranged.
    pPopup->InternalRelease();
  }
  pPopup->m_bCustomizable = FALSE;

  // The popup lists the controls the bar had no room for; the owner's
  // customise list of the bar's buttons is not offered here yet.
  if (CKTPToolBar* pToolBar = DYNAMIC_DOWNCAST(CKTPToolBar, pParent)) pToolBar->CopyHiddenControls(pPopup);

  pPopup->Popup(this, m_bSelected == 2 || m_bSelected == 3);
  RedrawParent(TRUE);
  return TRUE;
}

void CKTPToolBar::CopyHiddenControls(CKTPCommandBar* pPopup) {
  if (!pPopup) return;
  CKTPControls* pTarget = pPopup->GetControls();
  for (int i = 0; i < m_pControls->GetCount(); ++i) {
    CKTPControl* pControl = m_pControls->GetAt(i);
    // An exact comparison, not a bit test: a control hidden by the customise flag as well as for
    // want of room is left out, as the user chose to hide it.
    if (pControl->GetHideFlags() != ktpHideWrap) continue;
    CKTPControl* pCopy = pTarget->AddClone(pControl, -1, TRUE);
    if (!pCopy) continue;
    // The clone brings the hide flag of its source with it and would stay hidden in the popup too.
    pCopy->SetHideFlags(0);
    pCopy->m_bBeginGroup = FALSE;
  }
}

// --- The customise entries. ---

void CControlButtonCustomize::OnExecute() {
  CKTPCommandBar* pBar = GetParent();
  if (pBar) {
    if (CKTPCommandBars* pCommandBars = pBar->GetCommandBars()) pCommandBars->SetLayoutChanged();
  }
  if (m_pControl) {
    // Flips the customise bit alone. A control with both the wrap and the customise bit keeps the
    // wrap bit, and the entry becomes checked because the customise bit is now clear.
    m_pControl->SetHideFlags(m_pControl->GetHideFlags() ^ ktpHideCustomize);
    SetChecked(!(m_pControl->GetHideFlags() & ktpHideCustomize));
    if (CKTPCommandBar* pControlBar = m_pControl->GetParent()) pControlBar->OnRecalcLayout();
    if (pBar) pBar->RedrawWithParents();
  }
  if (m_pToolBar) {
    if (pBar) {
      if (CKTPCommandBars* pCommandBars = pBar->GetCommandBars()) pCommandBars->ClosePopups();
    }
    // Reached after the open popups were told to close, so the tool bar is reset without a menu
    // open over its controls.
    m_pToolBar->Reset(TRUE);
  }
}

CKTPControl* CControlButtonCustomize::Clone(BOOL bRecursive) {
  CControlButtonCustomize* pClone = new CControlButtonCustomize;
  pClone->Copy(this, bRecursive);
  return pClone;
}
