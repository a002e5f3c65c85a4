// The persisted keys of the bars, and the walks that number the bars a
// layout saves and link popup controls to them again after loading.

#include "platform/platform.h"
#include "toolkit/commandbars/bars/base/KTPCommandBar.h"
#include "toolkit/commandbars/bars/owner/KTPCommandBars.h"
#include "toolkit/commandbars/bars/menubar/KTPMenuBar.h"
#include "toolkit/commandbars/bars/popup/KTPPopupBar.h"
#include "toolkit/commandbars/bars/toolbar/KTPToolBar.h"
#include "toolkit/commandbars/controls/KTPControl.h"
#include "toolkit/commandbars/controls/KTPControls.h"
#include "toolkit/commandbars/persistence/KTPCommandBarList.h"
#include "toolkit/commandbars/persistence/KTPCommandBarsLayout.h"
#include "toolkit/commandbars/persistence/KTPPersistLimits.h"
#include "toolkit/common/persistence/KTPPropExchange.h"

namespace {
// Bars that are not tool bars get numbers from here on when they are saved;
// tool bars keep theirs (which lie below it).
constexpr UINT kMaxKeptBarId = 0xFFFFFF;

// Walks the controls of a collection (and, when the save parameters ask for
// them, its stored originals) on to the bars they open.
void GenerateFromControls(CKTPControls* pControls, DWORD& nID, void* pCommandBarList, void* pParam) {
  if (!pControls) return;
  for (int i = 0; i < pControls->GetCount(); ++i) {
    CKTPControl* pControl = pControls->GetAt(i);
    if (!pControl->IsTemporary()) pControl->GenerateCommandBarList(nID, pCommandBarList, pParam);
  }
  auto* pSave = static_cast<KTPCOMMANDBARS_PROPEXCHANGE_PARAM*>(pParam);
  CKTPControls* pOriginal = pControls->GetOriginalControls();
  if (pSave && pSave->bSaveOriginalControls && pOriginal) {
    for (int i = 0; i < pOriginal->GetCount(); ++i) {
      CKTPControl* pControl = pOriginal->GetAt(i);
      if (!pControl->IsTemporary()) pControl->GenerateCommandBarList(nID, pCommandBarList, pParam);
    }
  }
}

void RestoreFromControls(CKTPControls* pControls, void* pCommandBarList) {
  if (!pControls) return;
  // A held reference: a link may release the last other one of a control.
  for (int i = 0; i < pControls->GetCount(); ++i) pControls->GetAt(i)->RestoreCommandBarList(pCommandBarList);
  if (CKTPControls* pOriginal = pControls->GetOriginalControls()) {
    for (int i = 0; i < pOriginal->GetCount(); ++i) pOriginal->GetAt(i)->RestoreCommandBarList(pCommandBarList);
  }
}

BOOL IsMenuBarOwnMenuShown(const CKTPMenuBar* pBar) {
  return pBar->m_nIdDefault == 0 || pBar->m_nIdCurrent == 0 || pBar->m_nIdCurrent == pBar->m_nIdDefault;
}
}  // namespace

// --- CKTPCommandBar. ---

void CKTPCommandBar::DoPropExchange(CKTPPropExchange* pPX) {
  const BOOL bLoading = pPX->IsLoading();
  long lType = m_barType, lPosition = m_barPosition, lBarId = static_cast<long>(m_nBarID);
  long lFlags = static_cast<long>(m_dwFlags), lStyle = static_cast<long>(m_dwStyle), lMRUWidth = m_nMRUWidth;
  PX_Long(pPX, L"Type", lType, ktpBarTypeNormal);
  PX_Long(pPX, L"Position", lPosition, ktpBarTop);
  PX_Long(pPX, L"BarID", lBarId, 0);
  PX_Long(pPX, L"Flags", lFlags, 0);
  PX_Long(pPX, L"Style", lStyle, 0);
  PX_String(pPX, L"Title", m_strTitle, L"");
  PX_Bool(pPX, L"Customizable", m_bCustomizable, TRUE);
  PX_DPI_Long(pPX, L"MRUWidth", lMRUWidth, 0);
  if (bLoading) {
    // The kind is the class's (the stored one is only written for older
    // readers); places the bars know, anything else keeps the bar's own.
    if (lPosition >= ktpBarTop && lPosition <= ktpBarNone) m_barPosition = static_cast<int>(lPosition);
    m_nBarID = static_cast<UINT>(lBarId);
    m_dwFlags = static_cast<DWORD>(lFlags);
    m_dwStyle = static_cast<DWORD>(lStyle);
    m_nMRUWidth = static_cast<int>(ktp_persist::ClampLong(lMRUWidth, 0, ktp_persist::kMaxLength));
  }
  if (pPX->GetSchema() > 2) {
    SIZE szIcons = m_szIcons;
    PX_Size(pPX, L"IconSize", szIcons, SIZE{0, 0});
    if (bLoading) {
      ktp_persist::ClampSize(szIcons, ktp_persist::kMaxIconLength);
      m_szIcons = szIcons;
    }
  }
  if (bLoading) {
    if (CKTPCommandBars* pCommandBars = KTPGetPropExchangeCommandBars(pPX, nullptr)) m_pCommandBars = pCommandBars;
  }
  if (pPX->GetSchema() > 17) {
    SIZE szButtons = m_szButtons;
    PX_DPI_Size(pPX, L"ButtonSize", szButtons, SIZE{0, 0});
    PX_Bool(pPX, L"ShowTextBelowIcons", m_bTextBelow, 2);
    BOOL bAnimation = IsAnimationEnabled();
    PX_Bool(pPX, L"EnableAnimation", bAnimation, FALSE);
    if (bLoading) {
      ktp_persist::ClampSize(szButtons, ktp_persist::kMaxButtonLength);
      m_szButtons = szButtons;
      if (m_bTextBelow != FALSE && m_bTextBelow != TRUE) m_bTextBelow = 2;
      EnableAnimation(bAnimation ? TRUE : FALSE);
    }
  }
  if (pPX->GetSchema() > 18) {
    long lDefaultStyle = m_nDefaultButtonStyle;
    PX_Long(pPX, L"DefaultButtonStyle", lDefaultStyle, 0);
    if (bLoading)
      m_nDefaultButtonStyle = lDefaultStyle >= ktpButtonAutomatic && lDefaultStyle <= ktpButtonIconAndCaptionBelow
                                  ? static_cast<int>(lDefaultStyle)
                                  : ktpButtonAutomatic;
  }
  CKTPPropExchangeSection secControls(pPX->GetSection(L"Controls"));
  m_pControls->DoPropExchange(secControls);
  if (bLoading) AddIdleFlags(KTP_IDLE_DELAYLAYOUT);
}

void CKTPCommandBar::GenerateCommandBarList(DWORD& nID, void* pCommandBarList, void* pParam) {
  auto* pList = static_cast<CKTPCommandBarList*>(pCommandBarList);
  if (!pList || !pList->AddOnce(this)) return;
  InternalAddRef();  // the saver releases every listed bar
  if (!IsToolBar(this) &&
      (m_nBarID == 0 || m_nBarID > kMaxKeptBarId || pList->IsIdTaken(m_nBarID, this))) {
    // Two bars with one number could not both be found again.
    m_nBarID = nID++;
  }
  GenerateFromControls(m_pControls, nID, pCommandBarList, pParam);
}

void CKTPCommandBar::RestoreCommandBarList(void* pCommandBarList) {
  auto* pList = static_cast<CKTPCommandBarList*>(pCommandBarList);
  if (!pList || !pList->BeginRestore(this)) return;
  CBarHold hold(this);
  RestoreFromControls(m_pControls, pCommandBarList);
  pList->EndRestore(this);
}

// --- CKTPToolBar. ---

void CKTPToolBar::DoPropExchange(CKTPPropExchange* pPX) {
  CKTPCommandBar::DoPropExchange(pPX);
  PX_Bool(pPX, L"BuiltIn", m_bBuiltIn, TRUE);
  PX_Bool(pPX, L"TearOff", m_bTearOff, FALSE);
  if (pPX->GetSchema() > 6) PX_Bool(pPX, L"Closeable", m_bCloseable, TRUE);
  if (pPX->GetSchema() > 7) PX_Bool(pPX, L"ContextMenuPresent", m_bContextMenuPresent, TRUE);
  if (pPX->GetSchema() > 16) PX_Bool(pPX, L"CustomizeDialogPresent", m_bCustomizeDialogPresent, TRUE);
  // Menu bars could not be closed before the key meant anything for them.
  if (pPX->IsLoading() && pPX->GetSchema() <= 16 && m_barType == ktpBarTypeMenuBar) m_bCloseable = FALSE;
}

// --- CKTPMenuBar. ---

void CKTPMenuBar::DoPropExchange(CKTPPropExchange* pPX) {
  const BOOL bLoading = pPX->IsLoading();
  if (!bLoading && m_pMDIMenus && m_pMDIMenus->GetCount() > 0 && !IsMenuBarOwnMenuShown(this)) {
    // The bar's own menu is what is saved as its controls.
    SwitchMDIMenu(m_nIdDefault, nullptr);
    m_bSwitchedForSaving = TRUE;
  }
  CKTPToolBar::DoPropExchange(pPX);
  long lResourceId = static_cast<long>(m_nIdDefault);
  PX_Long(pPX, L"ResourceId", lResourceId, 0);
  if (bLoading) m_nIdDefault = static_cast<UINT>(lResourceId);
  if (pPX->GetSchema() < 5) return;

  if (!bLoading) {
    DWORD nCount = 0;
    for (POSITION pos = m_pMDIMenus->GetStartPosition(); pos;) {
      UINT nId = 0;
      CKTPMenuBarMDIMenuInfo* pInfo = nullptr;
      m_pMDIMenus->GetNextMenu(pos, nId, pInfo);
      if (pInfo && pInfo->m_bChanged) ++nCount;
    }
    pPX->WriteCount(nCount);
    int nIndex = 0;
    for (POSITION pos = m_pMDIMenus->GetStartPosition(); pos;) {
      UINT nId = 0;
      CKTPMenuBarMDIMenuInfo* pInfo = nullptr;
      m_pMDIMenus->GetNextMenu(pos, nId, pInfo);
      if (!pInfo || !pInfo->m_bChanged) continue;
      CString strSection;
      strSection.Format(L"%s%i", L"MDIMenu", nIndex++);
      CKTPPropExchangeSection secMenu(pPX->GetSection(strSection));
      long lId = static_cast<long>(pInfo->m_nIDResource);
      PX_Long(secMenu, L"Id", lId, 0);
      pInfo->m_pControls->DoPropExchange(secMenu);
    }
    return;
  }

  CKTPCommandBars* pCommandBars = KTPGetPropExchangeCommandBars(pPX, GetCommandBars());
  const DWORD nCount = pPX->ReadCount();
  // Each menu takes at least its id from the data: a false count ends with
  // the data.
  for (DWORD i = 0; i < nCount; ++i) {
    CString strSection;
    strSection.Format(L"%s%i", L"MDIMenu", static_cast<int>(i));
    CKTPPropExchangeSection secMenu(pPX->GetSection(strSection));
    long lId = 0;
    PX_Long(secMenu, L"Id", lId, 0);
    const UINT nId = static_cast<UINT>(lId);
    if (!m_pMDIMenus->Lookup(nId)) {
      auto* pInfo = new CKTPMenuBarMDIMenuInfo(pCommandBars, nId);
      m_pMDIMenus->SetAt(nId, pInfo);
      pInfo->InternalRelease();
      pInfo->m_pControls->DoPropExchange(secMenu);
      // Only customised menus are saved: it stays one, or the next save
      // would lose it.
      pInfo->m_bChanged = TRUE;
    } else {
      // The menu the bar has stays; its saved list is still read (the
      // stream goes on after it) and dropped.
      auto* pSkipped = new CKTPControls();
      pSkipped->SetCommandBars(pCommandBars);
      try {
        CKTPDroppedIcons dropped(secMenu);
        pSkipped->DoPropExchange(secMenu);
      } catch (...) {
        pSkipped->InternalRelease();
        throw;
      }
      pSkipped->InternalRelease();
    }
  }
}

void CKTPMenuBar::GenerateCommandBarList(DWORD& nID, void* pCommandBarList, void* pParam) {
  auto* pList = static_cast<CKTPCommandBarList*>(pCommandBarList);
  if (!pList || pList->Contains(this)) return;
  CKTPToolBar::GenerateCommandBarList(nID, pCommandBarList, pParam);
  if (!m_pMDIMenus) return;
  for (POSITION pos = m_pMDIMenus->GetStartPosition(); pos;) {
    UINT nId = 0;
    CKTPMenuBarMDIMenuInfo* pInfo = nullptr;
    m_pMDIMenus->GetNextMenu(pos, nId, pInfo);
    if (pInfo && pInfo->m_pControls != m_pControls) GenerateFromControls(pInfo->m_pControls, nID, pCommandBarList, pParam);
  }
}

void CKTPMenuBar::RestoreCommandBarList(void* pCommandBarList) {
  auto* pList = static_cast<CKTPCommandBarList*>(pCommandBarList);
  if (!pList || !pList->BeginRestore(this)) return;
  CBarHold hold(this);
  RestoreFromControls(m_pControls, pCommandBarList);
  if (m_pMDIMenus) {
    for (POSITION pos = m_pMDIMenus->GetStartPosition(); pos;) {
      UINT nId = 0;
      CKTPMenuBarMDIMenuInfo* pInfo = nullptr;
      m_pMDIMenus->GetNextMenu(pos, nId, pInfo);
      if (pInfo && pInfo->m_pControls != m_pControls) RestoreFromControls(pInfo->m_pControls, pCommandBarList);
    }
  }
  pList->EndRestore(this);
}

// --- CKTPPopupBar (and CKTPPopupToolBar). ---

void CKTPPopupBar::DoPropExchange(CKTPPropExchange* pPX) {
  const BOOL bLoading = pPX->IsLoading();
  CKTPCommandBar::DoPropExchange(pPX);
  long lTearOffId = m_nTearOffId, lTearOffWidth = m_nTearOffWidth;
  PX_Bool(pPX, L"TearOffPopup", m_bTearOffPopup, FALSE);
  PX_String(pPX, L"TearOffCaption", m_strTearOffCaption, L"");
  PX_Long(pPX, L"TearOffId", lTearOffId, 0);
  PX_DPI_Long(pPX, L"TearOffWidth", lTearOffWidth, 0);
  if (bLoading) {
    m_nTearOffId = static_cast<int>(lTearOffId);
    m_nTearOffWidth = static_cast<int>(ktp_persist::ClampLong(lTearOffWidth, 0, ktp_persist::kMaxLength));
  }
  if (pPX->GetSchema() > 3) {
    // The bar keeps its borders scaled to the screen; they are stored at
    // 96 DPI, so a layout moves between screens of different DPI unchanged.
    RECT rcBorders = m_rcBorders;
    PX_DPI_Rect(pPX, L"Borders", rcBorders, RECT{2, 4, 2, 4});
    PX_Bool(pPX, L"ShowShadow", m_bShowShadow, TRUE);
    if (bLoading) {
      ktp_persist::ClampRect(rcBorders, ktp_persist::kMaxButtonLength);
      m_rcBorders = rcBorders;
    }
  }
  if (pPX->GetSchema() > 8) PX_Bool(pPX, L"DoubleGripper", m_bDoubleGripper, FALSE);
  if (bLoading && pPX->GetSchema() < 20) SetShowGripper(TRUE);
  if (pPX->GetSchema() > 18) PX_Bool(pPX, L"ContextMenu", m_bContextMenu, FALSE);
}
