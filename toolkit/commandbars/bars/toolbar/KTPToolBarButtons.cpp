// The tool bar's special controls: the hide button, the expand button with
// its popup of the controls that did not fit and the customise list, and
// the customise entries; and what the owner puts into that popup.
#include "platform/file/Archive.h"
#include "platform/frame/FrameLayout.h"
#include "toolkit/commandbars/bars/base/KTPCmdTargetHold.h"
#include "toolkit/commandbars/bars/owner/KTPCommandBars.h"
#include "toolkit/commandbars/bars/popup/KTPPopupBar.h"
#include "toolkit/commandbars/bars/toolbar/KTPToolBar.h"
#include "toolkit/commandbars/controls/KTPControl.h"
#include "toolkit/commandbars/controls/KTPControlPopup.h"
#include "toolkit/commandbars/controls/KTPControls.h"
#include "toolkit/commandbars/paint/KTPPaintManager.h"
#include "toolkit/common/resources/KTPResourceManager.h"

// --- The hide button. ---

CKTPToolBar::CControlButtonHide::CControlButtonHide() { m_dwFlags = 0x1A; }

void CKTPToolBar::CControlButtonHide::SetBeginGroup(BOOL) {}

void CKTPToolBar::CControlButtonHide::OnExecute() {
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
  if (pPopup) pPopup->InternalRelease();
}

void CKTPToolBar::CControlButtonExpand::SetBeginGroup(BOOL) {}

void CKTPToolBar::CControlButtonExpand::SetRect(CRect rcControl) {
  CKTPControlPopup::SetRect(rcControl);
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
    if (m_pCommandBar) m_pCommandBar->SetTrackingMode(FALSE);
    return TRUE;
  }
  CKTPCommandBar* pParent = GetParent();
  if (!pParent) return FALSE;
  CKTPCmdTargetHold hold(pParent);
  CKTPCommandBars* pCommandBars = pParent->GetCommandBars();

  // The site may give a popup of its own; else a fresh popup tool bar.
  SetCommandBar(nullptr);
  KTPEXPANDPOPUPREQUEST request{nullptr};
  CWnd* pSite = pParent->GetSite();
  CKTPPopupBar* pPopup = nullptr;
  if (pSite && pSite->GetSafeHwnd() && pSite->SendMessage(KTP_WM_EXPANDPOPUP, 0, reinterpret_cast<LPARAM>(&request)))
    pPopup = DYNAMIC_DOWNCAST(CKTPPopupBar, request.pPopupBar);
  if (pPopup) {
    SetCommandBar(pPopup);
  } else {
    pPopup = CKTPPopupToolBar::CreatePopupToolBar(pCommandBars);
    if (!pPopup) return FALSE;
    SetCommandBar(pPopup);
    pPopup->InternalRelease();
  }
  pPopup->m_bCustomizable = FALSE;

  // The popup lists the controls the bar had no room for; a docked bar of
  // an owner lets the owner fill it, and offers its customise list.
  CKTPToolBar* pToolBar = DYNAMIC_DOWNCAST(CKTPToolBar, pParent);
  if (!pCommandBars || !pToolBar || !pToolBar->GetDockContext()) {
    if (pToolBar) pToolBar->CopyHiddenControls(pPopup);
  } else {
    pCommandBars->FillExpandPopup(pToolBar, pPopup);
    if (pCommandBars->GetCommandBarsOptions()->bShowExpandButtonAlways || pCommandBars->m_bCustomizeList)
      AddCustomizeList(pCommandBars, pToolBar, pPopup);
  }

  pPopup->Popup(this, m_bSelected == 2 || m_bSelected == 3);
  RedrawParent(TRUE);
  return TRUE;
}

void CKTPToolBar::CControlButtonExpand::AddCustomizeList(CKTPCommandBars* pCommandBars, CKTPToolBar* pToolBar,
                                                         CKTPCommandBar* pPopup) {
  CKTPControls* pControls = pPopup->GetControls();
  const BOOL bGroup = pControls->GetCount() > 0;
  auto* pList = new CKTPControlPopup;
  pControls->Add(pList, KTP_ID_TOOLBAR_CUSTOMIZELIST, nullptr, -1, TRUE);
  pList->SetFlags(pList->GetFlags() | ktpFlagManualUpdate);
  pList->SetBeginGroup(bGroup);
  pList->SetCaption(KTPResourceManager()->LoadString(KTP_IDS_TOOLBAR_CUSTOMIZELIST));
  CKTPPopupBar* pListBar = CKTPPopupBar::CreatePopupBar(pCommandBars);
  if (!pListBar) return;
  pList->SetCommandBar(pListBar);
  pListBar->InternalRelease();
  pCommandBars->FillCustomizeList(pToolBar, pListBar);
}

void CKTPToolBar::CopyHiddenControls(CKTPCommandBar* pPopup) {
  if (!pPopup) return;
  CKTPControls* pTarget = pPopup->GetControls();
  for (int i = 0; i < m_pControls->GetCount(); ++i) {
    CKTPControl* pControl = m_pControls->GetAt(i);
    if (pControl->GetHideFlags() != ktpHideWrap) continue;
    CKTPControl* pCopy = pTarget->AddClone(pControl, -1, TRUE);
    if (!pCopy) continue;
    pCopy->SetHideFlags(0);
    pCopy->m_bBeginGroup = FALSE;
  }
}

// --- The customise entries. ---

IMPLEMENT_SERIAL(CControlButtonCustomize, CKTPControlButton, VERSIONABLE_SCHEMA | 44)

void CControlButtonCustomize::OnExecute() {
  // Closing the popups may release the list this entry lives in.
  CKTPCmdTargetHold hold(this);
  CKTPCommandBar* pBar = GetParent();
  if (pBar) {
    if (CKTPCommandBars* pCommandBars = pBar->GetCommandBars()) pCommandBars->SetLayoutChanged();
  }
  if (m_pControl) {
    m_pControl->SetHideFlags(m_pControl->GetHideFlags() ^ ktpHideCustomize);
    SetChecked(!(m_pControl->GetHideFlags() & ktpHideCustomize));
    if (CKTPCommandBar* pControlBar = m_pControl->GetParent()) pControlBar->OnRecalcLayout();
    if (pBar) pBar->RedrawWithParents();
  }
  // The bar is reset only while its owner still has it (the entry does not
  // keep it alive); the reset asks first and runs application code.
  CKTPCommandBars* pCommandBars = pBar ? pBar->GetCommandBars() : nullptr;
  if (m_pToolBar && pCommandBars && pCommandBars->FindIndex(m_pToolBar) != -1) {
    CKTPCmdTargetHold holdBar(m_pToolBar);
    pCommandBars->ClosePopups();
    m_pToolBar->Reset(TRUE);
  }
}

CControlButtonCustomize::~CControlButtonCustomize() { SetControl(nullptr); }

void CControlButtonCustomize::SetControl(CKTPControl* pControl) { KTPReplaceRef(m_pControl, pControl); }

void CControlButtonCustomize::SetToolBar(CKTPToolBar* pToolBar) { m_pToolBar = pToolBar; }

void CControlButtonCustomize::Copy(CKTPControl* pSource, BOOL bRecursive) {
  if (pSource == this) return;
  CKTPControlButton::Copy(pSource, bRecursive);
  // An entry that stood for nothing after copying would do nothing when
  // chosen: the copy stands for what the source stands for.
  if (auto* pEntry = DYNAMIC_DOWNCAST(CControlButtonCustomize, pSource)) {
    SetControl(pEntry->m_pControl);
    SetToolBar(pEntry->m_pToolBar);
  }
}

CKTPControl* CControlButtonCustomize::Clone(BOOL bRecursive) {
  CControlButtonCustomize* pClone = new CControlButtonCustomize;
  pClone->Copy(this, bRecursive);
  return pClone;
}

// --- What the owner puts into the expand popup. ---

void CKTPCommandBars::FillExpandPopup(CKTPToolBar* pToolBar, CKTPCommandBar* pPopup) {
  if (pToolBar) pToolBar->CopyHiddenControls(pPopup);
}

void CKTPCommandBars::FillCustomizeList(CKTPToolBar* pToolBar, CKTPCommandBar* pList) {
  if (!pToolBar || !pList) return;
  CKTPControls* pEntries = pList->GetControls();
  CKTPControls* pControls = pToolBar->GetControls();
  for (int i = 0; i < pControls->GetCount(); ++i) {
    CKTPControl* pControl = pControls->GetAt(i);
    // The bar's own special buttons, and what the application hid, are not
    // the user's to show.
    if (pControl->IsTemporary() || (pControl->GetHideFlags() & ktpHideGeneric)) continue;
    auto* pEntry = new CControlButtonCustomize;
    pEntries->Add(pEntry, 0, nullptr, -1, TRUE);
    pEntry->SetControl(pControl);
    CString strCaption = pControl->GetCaption();
    if (strCaption.IsEmpty()) strCaption = pControl->GetTooltip();
    pEntry->SetCaption(strCaption);
    pEntry->m_nIconId = pControl->GetIconId();
    pEntry->SetChecked(!(pControl->GetHideFlags() & ktpHideCustomize));
    pEntry->SetBeginGroup(pControl->GetBeginGroup());
    // The list stays open while the user picks one control after another.
    pEntry->SetCloseSubMenuOnClick(FALSE);
  }
  if (pToolBar->IsBuiltIn() && pToolBar->m_nBarID != 0 && pToolBar->IsCustomizable()) {
    auto* pReset = new CControlButtonCustomize;
    pEntries->Add(pReset, 0, nullptr, -1, TRUE);
    pReset->SetToolBar(pToolBar);
    pReset->SetCaption(KTPResourceManager()->LoadString(KTP_IDS_TOOLBAR_RESETENTRY));
    pReset->SetBeginGroup(pEntries->GetCount() > 1);
  }
}
