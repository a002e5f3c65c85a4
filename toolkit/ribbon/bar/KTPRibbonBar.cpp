// The ribbon bar's model: construction, tabs and groups, visibility,
// copying, persistence and the frame hook's questions.

#include "toolkit/ribbon/bar/KTPRibbonBar.h"

#include "toolkit/commandbars/bars/owner/KTPCommandBars.h"
#include "toolkit/commandbars/controls/KTPControl.h"
#include "toolkit/commandbars/controls/KTPControlPopup.h"
#include "toolkit/commandbars/frame/KTPCommandBarsFrameHook.h"
#include "toolkit/commandbars/paint/KTPPaintManager.h"
#include "toolkit/commandbars/persistence/KTPCommandBarList.h"
#include "toolkit/common/persistence/KTPPropExchange.h"
#include "toolkit/common/system/KTPDpi.h"
#include "toolkit/ribbon/bar/KTPRibbonBarQuickAccess.h"
#include "toolkit/ribbon/controls/KTPRibbonControls.h"
#include "toolkit/ribbon/group/KTPRibbonGroup.h"
#include "toolkit/ribbon/persistence/KTPRibbonPersist.h"
#include "toolkit/ribbon/popups/KTPRibbonPopupBars.h"
#include "toolkit/ribbon/paint/KTPRibbonPaintManager.h"
#include "toolkit/ribbon/tabs/KTPRibbonControlTab.h"
#include "toolkit/ribbon/tabs/KTPRibbonGroups.h"

IMPLEMENT_SERIAL(CKTPRibbonBar, CKTPMenuBar, VERSIONABLE_SCHEMA | 44)

CKTPRibbonBar::CControlQuickAccessMorePopup::CControlQuickAccessMorePopup() {
  m_controlType = ktpControlPopup;
  m_dwFlags = ktpRibbonQuickAccessButtonFlags;
}

CKTPRibbonBar::CKTPRibbonBar() {
  m_nMinVisibleWidth = KTPDpiHelper()->ScaleX(250);
  m_nQuickAccessMargin = KTPDpiHelper()->ScaleY(4);

  // The bar's collection is the ribbon's own.
  if (m_pControls) m_pControls->InternalRelease();
  m_pControls = new CKTPRibbonControls();
  m_pControls->SetParent(this);

  m_pQuickAccessControls = new CKTPRibbonQuickAccessControls();
  m_pQuickAccessControls->SetParent(this);

  m_dwFlags = 0x440;
  m_dwStyle = 0;
  m_bCustomizable = FALSE;
  m_barType = ktpBarTypeRibbon;

  InitScrollableBar(this);

  // The quick-access customise button (a popup with its menu) and the
  // overflow button are the bar's own and never saved.
  auto* pCustomize = new CKTPRibbonBarControlQuickAccessPopup();
  m_pControls->Add(pCustomize, ktpRibbonIdCustomizeQuickAccess, nullptr, -1, TRUE);
  m_pControlCustomizeQuickAccess = pCustomize;

  auto* pMore = new CControlQuickAccessMorePopup();
  m_pControls->Add(pMore, ktpRibbonIdMoreQuickAccess, nullptr, -1, TRUE);
  m_pControlQuickAccessMore = pMore;

  m_pControlTab = new CKTPRibbonControlTab();
  m_pControls->Add(m_pControlTab, ktpRibbonIdTabControl, nullptr, -1, TRUE);
}

CKTPRibbonBar::~CKTPRibbonBar() {
  if (m_pControlTab) m_pControlTab->DeleteAllItems();
  if (m_pQuickAccessControls) {
    m_pQuickAccessControls->RemoveAll();
    m_pQuickAccessControls->InternalRelease();
    m_pQuickAccessControls = nullptr;
  }
  m_contextHeaders.RemoveAll();
  if (m_pContextMenuTarget) m_pContextMenuTarget->InternalRelease();
  ReleaseKeptPicture();
}

// --- Heights. ---

// The tab row holds one line of the look's font: a larger menu font makes
// the row taller.
int CKTPRibbonBar::GetTabsHeight() const {
  if (!m_bTabsVisible) return KTPDpiHelper()->ScaleY(2);
  if (m_bCaptionOnly) return KTPDpiHelper()->ScaleY(m_nCaptionOnlyTabsHeight);
  if (CKTPRibbonPaintManager* pPainter = GetRibbonPaintManager()) return pPainter->m_nTabsHeight;
  if (CKTPPaintManager* pPaintManager = GetPaintManager()) return pPaintManager->GetTabsHeight();
  return KTPDpiHelper()->ScaleY(23);
}

int CKTPRibbonBar::GetVisibleGroupsHeight() const { return IsGroupsVisible() ? GetGroupsHeight() : 0; }

// Three rows of the look's controls: with a 9-point menu font a control is
// 23 pixels high, and three small buttons stack in one column only when the
// band is made of that height.
int CKTPRibbonBar::GetGroupsControlsHeight() const {
  if (m_nGroupsControlsHeight > 0) return m_nGroupsControlsHeight;
  if (CKTPRibbonPaintManager* pPainter = GetRibbonPaintManager()) return 3 * pPainter->GetControlHeight();
  if (CKTPPaintManager* pPaintManager = GetPaintManager()) return 3 * pPaintManager->GetMinimumControlHeight();
  return 3 * KTPDpiHelper()->ScaleY(22);
}

int CKTPRibbonBar::CalcGroupsHeight(int nControlsHeight) const {
  return GetGroupCaptionHeight() + KTPDpiHelper()->ScaleY(10) + nControlsHeight;
}

int CKTPRibbonBar::GetGroupsHeight() const {
  if (m_nGroupsHeight > 0) return m_nGroupsHeight;
  return CalcGroupsHeight(GetGroupsControlsHeight());
}

// The caption's height as the look (or a quick-access toolbar above the
// ribbon) makes it: the tab row starts that far below the frame's top
// border. The caption rectangle begins 4 pixels (scaled) higher besides.
int CKTPRibbonBar::GetCaptionHeight() const { return CalcCaptionHeight(); }

int CKTPRibbonBar::GetRibbonCaptionHeight() const { return m_rcCaption.Height(); }

// What lies between the caption band and the tab row (the quick-access
// toolbar when it has a row of its own there); the composited frame's glass
// reaches over it.
int CKTPRibbonBar::GetTopSpacing() const {
  if (!m_bTabsVisible || m_rcTabControl.IsRectEmpty()) return 0;
  return m_rcTabControl.top > m_rcCaption.bottom ? m_rcTabControl.top - m_rcCaption.bottom : 0;
}

// --- Tabs and groups. ---

int CKTPRibbonBar::GetTabCount() const { return m_pControlTab ? m_pControlTab->GetItemCount() : 0; }

CKTPRibbonTab* CKTPRibbonBar::GetTab(int nIndex) const { return m_pControlTab ? m_pControlTab->GetTab(nIndex) : nullptr; }

CKTPRibbonTab* CKTPRibbonBar::GetSelectedTab() const {
  return m_pControlTab ? m_pControlTab->GetSelectedTab() : nullptr;
}

CKTPRibbonTab* CKTPRibbonBar::InsertTab(int nIndex, LPCWSTR lpszCaption, int nId) {
  return m_pControlTab ? m_pControlTab->InsertTab(nIndex, lpszCaption, nId) : nullptr;
}

CKTPRibbonGroup* CKTPRibbonBar::FindGroup(int nId) const {
  for (int i = 0; i < GetTabCount(); ++i) {
    if (CKTPRibbonGroup* pGroup = GetTab(i)->FindGroup(nId)) return pGroup;
  }
  return nullptr;
}

void CKTPRibbonBar::RebuildControls(CKTPRibbonTab* pTab) {
  m_nGroupsScrollPos = 0;
  CKTPRibbonTab* pReference = m_bMinimized ? nullptr : pTab;
  for (int i = m_pControls->GetCount() - 1; i >= 0; --i) {
    CKTPControl* pControl = m_pControls->GetAt(i);
    CKTPRibbonGroup* pGroup = pControl->GetRibbonGroup();
    if (!pGroup) {
      KTPRibbonSetHideFlag(pControl, ktpHideRibbonTab, FALSE);
      continue;
    }
    const BOOL bShown = pGroup->GetParentTab() == pReference && pGroup->m_bVisible;
    KTPRibbonSetHideFlag(pControl, ktpHideRibbonTab, !bShown);
  }
}

void CKTPRibbonBar::BindGroupActions() {
  for (int t = 0; t < GetTabCount(); ++t) {
    CKTPRibbonGroups* pGroups = GetTab(t)->GetGroups();
    for (int g = 0; g < pGroups->GetCount(); ++g) pGroups->GetAt(g)->BindAction();
  }
}

BOOL CKTPRibbonBar::IsGroupsVisible() const { return m_bGroupsVisible && GetSelectedTab() && !m_bMinimized; }

void CKTPRibbonBar::SetRibbonMinimized(BOOL bMinimized) {
  if (m_bMinimized == bMinimized) return;
  m_bMinimized = bMinimized;
  if (!bMinimized && !GetSelectedTab() && m_pControlTab) {
    if (CKTPTabManagerItem* pItem = m_pControlTab->FindNextFocusable(-1, 1)) m_pControlTab->SetSelectedItem(pItem);
  }
  RebuildControls(GetSelectedTab());
  OnRecalcLayout();
  if (CKTPCommandBars* pCommandBars = GetCommandBars()) pCommandBars->ClosePopups();
  if (CWnd* pSite = GetSite(); pSite && pSite->GetSafeHwnd())
    pSite->SendMessage(KTP_WM_RIBBONMINIMIZEDCHANGED, reinterpret_cast<WPARAM>(this), 0);
}

BOOL CKTPRibbonBar::OnTabChanging(CKTPRibbonTab*) {
  NMKTPCONTROL nm{};
  return m_pControlTab ? m_pControlTab->NotifySiteEx(static_cast<UINT>(-552), &nm) != 0 : FALSE;
}

void CKTPRibbonBar::OnTabChanged(CKTPRibbonTab*) {
  NMKTPCONTROL nm{};
  if (m_pControlTab) m_pControlTab->NotifySiteEx(static_cast<UINT>(-551), &nm);
}

CKTPPopupBar* CKTPRibbonBar::CreateTabPopupToolBar(CKTPRibbonTab* pTab) {
  return pTab ? new CKTPRibbonTabPopupToolBar(pTab) : nullptr;
}

// --- The scrollable part. ---

CRect CKTPRibbonBar::GetGroupsRect() const { return m_rcGroups; }

CKTPRibbonGroup* CKTPRibbonBar::HitTestGroup(CPoint point) const {
  if (!IsGroupsVisible() || m_bCaptionOnly) return nullptr;
  CKTPRibbonTab* pTab = GetSelectedTab();
  return pTab ? pTab->GetGroups()->HitTest(point) : nullptr;
}

// --- Sizes. ---

// Where nothing sets the icons' sizes (the bar, the owner's options, a look
// that sizes icons by its control height), the ribbon draws the system's
// 96-DPI sizes, 16 and 32, at the DPI the toolkit draws at: the system's
// metrics follow only the DPI the process started with.
BOOL CKTPRibbonBar::HasDefaultIconSizes() const {
  if (m_szIcons.cx > 0 || m_szIcons.cy > 0 || m_szButtons.cx > 0 || m_szButtons.cy > 0) return FALSE;
  CKTPPaintManager* pPaintManager = GetPaintManager();
  if (pPaintManager && pPaintManager->m_bAutoResizeIcons) return FALSE;
  if (CKTPCommandBars* pCommandBars = GetCommandBars()) {
    const CKTPCommandBarsOptions* pOptions = pCommandBars->GetCommandBarsOptions();
    if (pOptions->bLargeIcons || pOptions->szToolBarIcons.cx != 0 || pOptions->szToolBarIcons.cy != 0 ||
        pOptions->szLargeIcons.cx != 0 || pOptions->szLargeIcons.cy != 0)
      return FALSE;
  }
  return TRUE;
}

CSize CKTPRibbonBar::GetIconSize() const {
  if (m_szIcons.cx > 0 || m_szIcons.cy > 0) return m_szIcons;
  if (HasDefaultIconSizes()) return CSize(KTPDpiHelper()->ScaleX(16), KTPDpiHelper()->ScaleY(16));
  return CKTPMenuBar::GetIconSize();
}

CSize CKTPRibbonBar::GetLargeIconSize(BOOL bAutoSize) const {
  if (HasDefaultIconSizes()) return CSize(KTPDpiHelper()->ScaleX(32), KTPDpiHelper()->ScaleY(32));
  return CKTPMenuBar::GetLargeIconSize(bAutoSize);
}

// Square buttons of the look's control height: the rows the groups count
// and the quick-access toolbar's height follow the look, not the icons.
CSize CKTPRibbonBar::GetButtonSize() const {
  if (m_szButtons.cx > 0 || m_szButtons.cy > 0) return m_szButtons;
  if (CKTPRibbonPaintManager* pPainter = GetRibbonPaintManager()) {
    const int nHeight = pPainter->GetControlHeight();
    return CSize(nHeight, nHeight);
  }
  if (CKTPPaintManager* pPaintManager = GetPaintManager()) {
    const int nHeight = pPaintManager->GetMinimumControlHeight();
    return CSize(nHeight, nHeight);
  }
  return CKTPMenuBar::GetButtonSize();
}

// --- Frame hook. ---

CKTPCommandBarsFrameHook* CKTPRibbonBar::GetFrameHook() const {
  CKTPCommandBars* pCommandBars = GetCommandBars();
  return pCommandBars ? pCommandBars->GetFrameHook() : nullptr;
}

BOOL CKTPRibbonBar::HasFrameHook() const { return GetFrameHook() != nullptr; }

BOOL CKTPRibbonBar::IsCaptionVisible() const { return HasFrameHook() || m_bShowCaptionAlways; }

BOOL CKTPRibbonBar::IsDwmEnabled() const {
  CKTPCommandBarsFrameHook* pHook = GetFrameHook();
  return pHook && pHook->IsDwmEnabled();
}

BOOL CKTPRibbonBar::IsFrameActive() const {
  CKTPCommandBarsFrameHook* pHook = GetFrameHook();
  return pHook ? pHook->IsFrameActive() : FALSE;
}

int CKTPRibbonBar::GetFrameTopBorder() const {
  CKTPCommandBarsFrameHook* pHook = GetFrameHook();
  return pHook && pHook->IsDwmEnabled() ? pHook->GetFrameBorder().top : 0;
}


// --- Painting: the painter's answers are in KTPRibbonBarPaint.cpp. ---

// The frame hook's share of the frame: the caption band as the look's
// ribbon painter draws it over the frame.
void CKTPRibbonBar::DrawRibbonFramePart(CDC* pDC) {
  CKTPRibbonPaintManager* pPainter = GetRibbonPaintManager();
  if (pDC && pPainter && !m_rcCaption.IsRectEmpty()) pPainter->DrawRibbonFrameCaption(pDC, this, IsFrameActive());
}

// The caption strip the ribbon draws itself when no frame hook does.
void CKTPRibbonBar::DrawRibbonCaption(CDC* pDC) {
  CKTPRibbonPaintManager* pPainter = GetRibbonPaintManager();
  if (pDC && pPainter && !m_rcCaption.IsRectEmpty()) pPainter->DrawRibbonCaptionBar(pDC, this, IsFrameActive());
}

// --- Leaving the owner. ---

// The frame drew its caption through the ribbon: without it the frame goes
// back to the system's.
void CKTPRibbonBar::OnRemoved() {
  if (CKTPCommandBars* pCommandBars = GetCommandBars()) pCommandBars->EnableFrameTheme(FALSE);
  if (m_pQuickAccessControls) m_pQuickAccessControls->RemoveAll();
  if (m_pControlTab) m_pControlTab->DeleteAllItems();
  ReleaseKeptPicture();
  CKTPMenuBar::OnRemoved();
}

// --- The bars a saved layout lists. ---

void CKTPRibbonBar::GenerateCommandBarList(DWORD& nID, void* pCommandBarList, void* pParam) {
  auto* pList = static_cast<CKTPCommandBarList*>(pCommandBarList);
  if (!pList || pList->Contains(this)) return;
  if (m_bCustomizable) {
    CKTPMenuBar::GenerateCommandBarList(nID, pCommandBarList, pParam);
  } else {
    if (!pList->AddOnce(this)) return;
    InternalAddRef();  // the saver releases every listed bar
  }
  for (int i = 0; m_pQuickAccessControls && i < m_pQuickAccessControls->GetCount(); ++i) {
    CKTPControl* pControl = m_pQuickAccessControls->GetAt(i);
    if (!pControl->IsTemporary()) pControl->GenerateCommandBarList(nID, pCommandBarList, pParam);
  }
}

void CKTPRibbonBar::RestoreCommandBarList(void* pCommandBarList) {
  if (!pCommandBarList) return;
  CBarHold hold(this);
  if (m_bCustomizable) CKTPMenuBar::RestoreCommandBarList(pCommandBarList);
  for (int i = 0; m_pQuickAccessControls && i < m_pQuickAccessControls->GetCount(); ++i)
    m_pQuickAccessControls->GetAt(i)->RestoreCommandBarList(pCommandBarList);
}

// --- Copying. ---

void CKTPRibbonBar::Copy(CKTPCommandBar* pCommandBar, BOOL bRecursive) {
  auto* pSource = DYNAMIC_DOWNCAST(CKTPRibbonBar, pCommandBar);
  if (!pSource || pSource == this) {
    CKTPMenuBar::Copy(pCommandBar, bRecursive);
    return;
  }
  CopyRibbon(pSource, bRecursive);
}

// The one way a ribbon takes another's state: copying, cloning, a layout
// applied to the program's ribbon and the take-over of a load all come here.
void CKTPRibbonBar::CopyRibbon(CKTPRibbonBar* pSource, BOOL bRecursive) {
  m_bShowQuickAccessBelow = pSource->m_bShowQuickAccessBelow;
  m_bMinimized = pSource->m_bMinimized;
  if (m_bMinimized && m_pControlTab) m_pControlTab->SetSelectedItem(nullptr);

  if (pSource->IsCustomizable()) {
    CKTPMenuBar::Copy(pSource, bRecursive);
    if (m_pControlTab && pSource->m_pControlTab) m_pControlTab->Copy(pSource->m_pControlTab, bRecursive);
    SetSystemButton(nullptr);
    if (pSource->m_pControlSystemButton)
      m_pControlSystemButton = m_pControls->AddClone(pSource->m_pControlSystemButton, 0, bRecursive);
  }

  m_pQuickAccessControls->RemoveAll();
  for (int i = 0; i < pSource->m_pQuickAccessControls->GetCount(); ++i)
    m_pQuickAccessControls->AddClone(pSource->m_pQuickAccessControls->GetAt(i), -1, bRecursive);
  RebuildControls(GetSelectedTab());
}

CKTPCommandBar* CKTPRibbonBar::Clone(BOOL bRecursive) {
  auto* pClone = new CKTPRibbonBar();
  pClone->m_pCommandBars = m_pCommandBars;
  pClone->Copy(this, bRecursive);
  return pClone;
}

// --- Persistence. ---

namespace {

// Whether the class is the system button's (or derived from it): the one
// class the "SystemButton" section may hold.
BOOL RibbonBarIsSystemButtonClass(const CRuntimeClass* pClass) {
  for (; pClass; pClass = pClass->GetBaseClass())
    if (strcmp(pClass->m_lpszClassName, "CKTPRibbonControlSystemButton") == 0) return TRUE;
  return FALSE;
}

}  // namespace

void CKTPRibbonBar::ExchangeSystemButton(CKTPPropExchange* pPX) {
  CKTPPropExchangeSection secSystem(pPX->GetSection(L"SystemButton"));
  BOOL bSystemButton = m_pControlSystemButton != nullptr;
  PX_Bool(secSystem, L"SystemButton", bSystemButton, TRUE);
  if (!bSystemButton) {
    if (secSystem->IsLoading()) SetSystemButton(nullptr);
    return;
  }
  if (!secSystem->IsLoading()) {
    CObject* pObject = m_pControlSystemButton;
    secSystem->ExchangeObjectInstance(&pObject, RUNTIME_CLASS(CKTPControl));
    m_pControlSystemButton->DoPropExchange(secSystem);
    return;
  }
  CObject* pObject = nullptr;
  if (!secSystem->ExchangeObjectInstance(&pObject, RUNTIME_CLASS(CKTPControl)) || !pObject) {
    SetSystemButton(nullptr);
    return;
  }
  auto* pButton = static_cast<CKTPControl*>(pObject);
  if (!RibbonBarIsSystemButtonClass(pButton->GetRuntimeClass())) {
    pButton->InternalRelease();
    AfxThrowArchiveException(CArchiveException::badClass);
  }
  try {
    pButton->DoPropExchange(secSystem);
  } catch (...) {
    pButton->InternalRelease();
    throw;
  }
  SetSystemButton(pButton);
  pButton->InternalRelease();  // the controls hold it now
}

void CKTPRibbonBar::SetSystemButton(CKTPControl* pButton) {
  if (m_pControlSystemButton) {
    CKTPControl* pOld = m_pControlSystemButton;
    m_pControlSystemButton = nullptr;
    m_pControls->Remove(pOld);
  }
  if (!pButton) return;
  pButton->InternalAddRef();
  m_pControls->InsertAt(pButton, 0);
  m_pControlSystemButton = pButton;
}

void CKTPRibbonBar::DoPropExchange(CKTPPropExchange* pPX) {
  if (!pPX) return;
  if (pPX->IsLoading()) {
    LoadPropExchange(pPX);
    return;
  }
  BOOL bShowQuickAccessBelow = m_bShowQuickAccessBelow;
  BOOL bMinimized = m_bMinimized;
  BOOL bCustomizable = m_bCustomizable;
  PX_Bool(pPX, L"ShowQuickAccessBelow", bShowQuickAccessBelow, FALSE);
  if (pPX->GetSchema() > 18) PX_Bool(pPX, L"Minimized", bMinimized, FALSE);
  if (pPX->GetSchema() > 23) PX_Bool(pPX, L"Customizable", bCustomizable, FALSE);
  if (bCustomizable) {
    CKTPMenuBar::DoPropExchange(pPX);
    ExchangeSystemButton(pPX);
    CKTPPropExchangeSection secTabs(pPX->GetSection(L"Tabs"));
    if (m_pControlTab) m_pControlTab->DoPropExchange(secTabs);
  }
  CKTPPropExchangeSection secQuickAccess(pPX->GetSection(L"QuickAccessControls"));
  m_pQuickAccessControls->DoPropExchange(secQuickAccess);
}

// Loading reads into a bar of its own and takes what it read over only when
// all of it was read: a saved ribbon that fails part-way (a
// CArchiveException) leaves this one, and the owner's actions and icons, as
// they were.
void CKTPRibbonBar::LoadPropExchange(CKTPPropExchange* pPX) {
  ktp_ribbon::CRibbonLoad load(pPX, m_pCommandBars);
  auto* pRead = new CKTPRibbonBar();
  pRead->m_pCommandBars = m_pCommandBars;
  pRead->m_bMinimized = m_bMinimized;
  pRead->m_bCustomizable = m_bCustomizable;
  try {
    PX_Bool(pPX, L"ShowQuickAccessBelow", pRead->m_bShowQuickAccessBelow, FALSE);
    if (pPX->GetSchema() > 18) PX_Bool(pPX, L"Minimized", pRead->m_bMinimized, FALSE);
    if (pPX->GetSchema() > 23) PX_Bool(pPX, L"Customizable", pRead->m_bCustomizable, FALSE);
    if (pRead->m_bCustomizable) {
      pRead->CKTPMenuBar::DoPropExchange(pPX);
      pRead->ExchangeSystemButton(pPX);
      CKTPPropExchangeSection secTabs(pPX->GetSection(L"Tabs"));
      pRead->m_pControlTab->DoPropExchange(secTabs);
    }
    CKTPPropExchangeSection secQuickAccess(pPX->GetSection(L"QuickAccessControls"));
    pRead->m_pQuickAccessControls->DoPropExchange(secQuickAccess);
  } catch (...) {
    pRead->m_pCommandBars = nullptr;
    pRead->InternalRelease();
    throw;
  }

  // The bar read is copied whole: its controls keep the numbers of their
  // popup bars, linked again once the whole layout was read.
  m_bCustomizable = pRead->m_bCustomizable;
  CopyRibbon(pRead, TRUE);
  pRead->m_pCommandBars = nullptr;
  pRead->InternalRelease();
  if (load.Commit()) BindGroupActions();
}
