// The ribbon's tab row: its tabs, selection, copying and saved keys.

#include "toolkit/ribbon/tabs/KTPRibbonControlTab.h"

#include "toolkit/commandbars/bars/base/KTPCmdTargetHold.h"
#include "toolkit/commandbars/bars/base/KTPCommandBar.h"
#include "toolkit/commandbars/bars/owner/KTPCommandBars.h"
#include "toolkit/common/persistence/KTPPropExchange.h"
#include "toolkit/ribbon/bar/KTPRibbonBar.h"
#include "toolkit/ribbon/group/KTPRibbonGroup.h"
#include "toolkit/ribbon/persistence/KTPRibbonPersist.h"
#include "toolkit/ribbon/tabs/KTPRibbonTab.h"

// Keeps the ribbon's tabs as items of a tab manager that is at the same time one control of the
// bar, so the row reaches the bar through GetParent and its tabs through the manager base.
// Selection is the central path: SetSelectedItem asks the bar, has it rebuild its controls for the
// new tab, then records the choice and reports it. Copying and loading both replace the whole set
// of tabs. Loading first reads the tabs into a holding list, so a failed read leaves the row as it
// was.
IMPLEMENT_SERIAL(CKTPRibbonControlTab, CKTPControlPopup, VERSIONABLE_SCHEMA | 44)

namespace {

// A tab read but never shown takes its groups out of the bar before it goes.
void RibbonDisposeLoadedTab(CKTPRibbonTab* pTab) {
  // OnRemoved comes first because the release may destroy the tab.
  pTab->OnRemoved();
  pTab->InternalRelease();
}

}  // namespace

CKTPRibbonControlTab::CKTPRibbonControlTab() {
  m_bAllowReorder = FALSE;
  m_bTemporary = TRUE;
  m_dwFlags = 16;
  m_nId = ktpRibbonControlTabId;
}

// Emptied here rather than left to the bases: virtual calls made while the items go still reach
// this class's overrides.
CKTPRibbonControlTab::~CKTPRibbonControlTab() { DeleteAllItems(); }

// Null while the row has no parent or its parent is not a ribbon, so callers test the result.
CKTPRibbonBar* CKTPRibbonControlTab::GetRibbonBar() const { return DYNAMIC_DOWNCAST(CKTPRibbonBar, GetParent()); }

// The cast is unchecked: it relies on InsertTab, Copy and DoPropExchange adding nothing but
// CKTPRibbonTab objects.
CKTPRibbonTab* CKTPRibbonControlTab::GetTab(int nIndex) const { return static_cast<CKTPRibbonTab*>(GetItem(nIndex)); }

CKTPRibbonTab* CKTPRibbonControlTab::GetSelectedTab() const {
  return static_cast<CKTPRibbonTab*>(GetSelectedItem());
}

CKTPRibbonTab* CKTPRibbonControlTab::InsertTab(int nIndex, LPCWSTR lpszCaption, int nId) {
  auto* pTab = new CKTPRibbonTab();
  pTab->SetCaption(lpszCaption ? lpszCaption : L"");
  pTab->SetID(nId);
  // The links are set before AddItem, so whatever adding sets off finds the tab already tied to
  // its bar.
  pTab->SetRibbonBar(GetRibbonBar());
  pTab->SetParentBar(GetParent());
  AddItem(nIndex, pTab);
  return pTab;
}

// --- Control side. ---

void CKTPRibbonControlTab::SetEnabled(BOOL) {}

void CKTPRibbonControlTab::Draw(CDC*) {}

void CKTPRibbonControlTab::SetRect(CRect rcControl) {
  CKTPControlPopup::SetRect(rcControl);
  CKTPTabManager::m_rcControl = rcControl;
}

void CKTPRibbonControlTab::OnClick(BOOL, CPoint) {}

BOOL CKTPRibbonControlTab::IsFocusable() const { return TRUE; }

CKTPControl* CKTPRibbonControlTab::Clone(BOOL bRecursive) {
  auto* pClone = new CKTPRibbonControlTab();
  pClone->Copy(this, bRecursive);
  return pClone;
}

void CKTPRibbonControlTab::Copy(CKTPControl* pSource, BOOL) {
  auto* pSourceTab = DYNAMIC_DOWNCAST(CKTPRibbonControlTab, pSource);
  // Copying from itself has to stop here, since DeleteAllItems would empty the source as well.
  if (!pSourceTab || pSourceTab == this) return;
  DeleteAllItems();
  for (int i = 0; i < pSourceTab->GetItemCount(); ++i) {
    CKTPRibbonTab* pSourceItem = pSourceTab->GetTab(i);
    // Created from the source's run-time class, so a derived tab stays derived. A tab that cannot
    // be created is skipped: if tab 1 of three fails, tab 2 is added at index 2 of a one-tab row,
    // which is past the end.
    CObject* pObject = pSourceItem->GetRuntimeClass()->CreateObject();
    auto* pTab = DYNAMIC_DOWNCAST(CKTPRibbonTab, pObject);
    if (!pTab) {
      delete pObject;
      continue;
    }
    // Groups take their bar from the tab as they are inserted, so the links must be in place
    // before the tab's contents are copied.
    pTab->SetRibbonBar(GetRibbonBar());
    pTab->SetParentBar(GetParent());
    AddItem(i, pTab);
    pTab->Copy(pSourceItem);
  }
}

void CKTPRibbonControlTab::DoPropExchange(CKTPPropExchange* pPX) {
  if (!pPX) return;
  ktp_ribbon::CLoadDepth depth;
  CKTPPropExchangeEnumeratorPtr pEnumerator(pPX->GetEnumerator(L"Tab"));

  if (!pPX->IsLoading()) {
    POSITION pos = pEnumerator->GetPosition(static_cast<DWORD>(GetItemCount()));
    for (int i = 0; i < GetItemCount() && pos; ++i) {
      CKTPPropExchangeSection secTab(pEnumerator->GetNext(pos));
      CObject* pObject = GetTab(i);
      secTab->ExchangeObjectInstance(&pObject, RUNTIME_CLASS(CKTPRibbonTab));
      GetTab(i)->DoPropExchange(secTab);
    }
    return;
  }

  CKTPRibbonBar* pRibbonBar = GetRibbonBar();
  ktp_ribbon::CRibbonLoad load(pPX, pRibbonBar ? pRibbonBar->GetCommandBars() : nullptr);
  // Owns the tabs until Detach; when a read throws, those still held go through
  // RibbonDisposeLoadedTab.
  ktp_ribbon::CLoadedObjects<CKTPRibbonTab> loaded(RibbonDisposeLoadedTab);
  POSITION pos = pEnumerator->GetPosition();
  while (pos) {
    CKTPPropExchangeSection secTab(pEnumerator->GetNext(pos));
    ktp_ribbon::SetExchangeOwner(secTab, static_cast<CKTPControlPopup*>(this));
    auto* pTab = ktp_ribbon::ReadObjectOf<CKTPRibbonTab>(secTab);
    // Handed over before its contents are read, so a throw in DoPropExchange also disposes of the
    // half-read tab.
    loaded.Add(pTab);
    pTab->DoPropExchange(secTab);
  }

  // All were read: they replace the current tabs.
  DeleteAllItems();
  CKTPRibbonTab* pSelected = nullptr;
  for (size_t i = 0; i < loaded.size(); ++i) {
    CKTPRibbonTab* pTab = loaded.Detach(i);
    AddItem(GetItemCount(), pTab);
    // If several tabs were saved as selected, the last one wins.
    if (pTab->IsLoadedSelected()) pSelected = pTab;
  }
  if (pSelected) SetSelectedItem(pSelected);
  if (load.Commit() && pRibbonBar) pRibbonBar->BindGroupActions();
}

// --- Tab-manager side. ---

void CKTPRibbonControlTab::Reposition() {
  CKTPCommandBar* pParent = GetParent();
  if (pParent && pParent->GetSafeHwnd()) pParent->OnRecalcLayout();
}

CString CKTPRibbonControlTab::GetItemTooltip(const CKTPTabManagerItem* pItem) const {
  if (!pItem) return CString();
  CString strTooltip = pItem->GetTooltip();
  return strTooltip.IsEmpty() ? pItem->GetCaption() : strTooltip;
}

void CKTPRibbonControlTab::SetSelectedItem(CKTPTabManagerItem* pItem) {
  CKTPRibbonBar* pRibbonBar = GetRibbonBar();
  if (!pRibbonBar || !pRibbonBar->GetSafeHwnd()) {
    // A ribbon being built: the groups shown follow the selection at once.
    CKTPTabManager::SetSelectedItem(pItem);
    if (pRibbonBar) pRibbonBar->RebuildControls(GetSelectedTab());
    return;
  }
  CKTPCommandBars* pCommandBars = pRibbonBar->GetCommandBars();
  // Stands before the same-tab test, so choosing the current tab again still closes open popups.
  if (!m_bFocused && pItem && !pRibbonBar->IsRibbonMinimized() && pCommandBars) pCommandBars->ClosePopups();
  if (pItem == GetSelectedItem()) return;
  if (pCommandBars && pCommandBars->GetKeyboardLevel() > 1) pCommandBars->HideKeyboardTips();
  auto* pTab = DYNAMIC_DOWNCAST(CKTPRibbonTab, pItem);
  // Null is a valid choice, meaning no tab; an item that is not a ribbon tab is refused.
  if (pItem && !pTab) return;
  // The site may veto, or take the ribbon down while it hears of the change.
  CKTPCmdTargetHold holdBar(pRibbonBar);
  // Nothing has been rebuilt or recorded yet, so a veto needs no undoing.
  if (pRibbonBar->OnTabChanging(pTab)) return;

  pRibbonBar->LockRedraw();
  pRibbonBar->RebuildControls(pTab);
  CKTPTabManager::SetSelectedItem(pItem);
  pRibbonBar->OnIdleUpdateCmdUI(TRUE, 0);
  pRibbonBar->UnlockRedraw();
  // A redraw put off during the lock is done now, unless an outer lock is still held.
  if (pRibbonBar->m_nLockRedraw == 0 && (pRibbonBar->GetIdleFlags() & KTP_IDLE_DELAYREDRAW))
    pRibbonBar->Redraw(nullptr, TRUE);

  pRibbonBar->OnTabChanged(pTab);
  NotifySite(100);
  // The hold keeps the object but not its window, which the notifications above may have
  // destroyed, hence the new test.
  if (pItem && pRibbonBar->GetSafeHwnd())
    pRibbonBar->AccessibleNotifyWinEvent(EVENT_OBJECT_FOCUS, pRibbonBar->GetSafeHwnd(), GetID(), pItem->GetIndex() + 1);
}

CKTPTabPaintManager* CKTPRibbonControlTab::GetPaintManager() const {
  CKTPRibbonBar* pRibbonBar = GetRibbonBar();
  return pRibbonBar ? pRibbonBar->GetTabPaintManager() : nullptr;
}

void CKTPRibbonControlTab::RedrawControl(LPCRECT lpRect, BOOL bAnimate) {
  if (CKTPCommandBar* pParent = GetParent()) pParent->Redraw(lpRect, bAnimate);
}

