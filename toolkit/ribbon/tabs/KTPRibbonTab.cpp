// A ribbon tab: its options, caption, visibility, copying and saved keys,
// and the context headers over runs of context tabs.

#include "toolkit/ribbon/tabs/KTPRibbonTab.h"

#include <optional>

#include "toolkit/commandbars/bars/base/KTPCommandBar.h"
#include "toolkit/commandbars/bars/owner/KTPCommandBars.h"
#include "toolkit/common/persistence/KTPPropExchange.h"
#include "toolkit/ribbon/bar/KTPRibbonBar.h"
#include "toolkit/ribbon/group/KTPRibbonGroup.h"
#include "toolkit/ribbon/persistence/KTPRibbonPersist.h"
#include "toolkit/ribbon/tabs/KTPRibbonControlTab.h"
#include "toolkit/ribbon/tabs/KTPRibbonGroups.h"
#include "toolkit/tabs/manager/KTPTabManager.h"

// Builds a ribbon tab around one collection of groups that it creates in its constructor and
// releases in its destructor, and hands group work on to it. Copying and loading both write the
// tab's fields directly; a load does so only once the groups have been read. The tab must know its
// ribbon and parent bar before its groups are read, since groups join that bar when they are
// inserted. The header classes at the end tie a coloured caption to the tabs it spans, and their
// collection deletes them.
IMPLEMENT_SERIAL(CKTPRibbonTab, CKTPTabManagerItem, VERSIONABLE_SCHEMA | 44)

CKTPRibbonTab::CKTPRibbonTab() { m_pGroups = new CKTPRibbonGroups(this); }

CKTPRibbonTab::~CKTPRibbonTab() {
  if (m_pGroups) {
    m_pGroups->InternalRelease();
    m_pGroups = nullptr;
  }
}

BOOL CKTPRibbonTab::OnCmdMsg(UINT nID, int nCode, void* pExtra, AFX_CMDHANDLERINFO* pHandlerInfo) {
  if (nID == 1 && nCode == -2) {
    if (m_pRibbonBar) m_pRibbonBar->Redraw(nullptr, FALSE);
    return TRUE;
  }
  return CKTPTabManagerItem::OnCmdMsg(nID, nCode, pExtra, pHandlerInfo);
}

CString CKTPRibbonTab::GetCaption() const {
  CString strCaption = CKTPTabManagerItem::GetCaption();
  CKTPCommandBars* pCommandBars = m_pParentBar ? m_pParentBar->GetCommandBars() : nullptr;
  if (pCommandBars && pCommandBars->GetCommandBarsOptions()->bUpperCaseRibbonTabs && !strCaption.IsEmpty()) {
    const int nLength = strCaption.GetLength();
    CString strUpper;
    LPWSTR pszUpper = strUpper.GetBuffer(nLength + 1);
    // The source length is passed, so the result has no terminator and ReleaseBuffer gets the
    // mapped count: "Home" maps 4 characters into a buffer of 5. A result of 0 means failure, and
    // the caption is returned as it was stored.
    const int nMapped = ::LCMapStringEx(LOCALE_NAME_USER_DEFAULT, LCMAP_UPPERCASE | LCMAP_LINGUISTIC_CASING,
                                        strCaption, nLength, pszUpper, nLength + 1, nullptr, nullptr, 0);
    strUpper.ReleaseBuffer(nMapped > 0 ? nMapped : 0);
    if (nMapped > 0) return strUpper;
  }
  return strCaption;
}

void CKTPRibbonTab::SetVisible(BOOL bVisible) {
  if (IsVisible() == bVisible) return;
  CKTPTabManagerItem::SetVisible(bVisible);
  CKTPTabManager* pManager = GetTabManager();
  // Checked after the base call, so the search runs with this tab hidden already. Starting from -1
  // with step 1 takes the first focusable tab; when there is none, no other tab is selected here.
  if (!bVisible && pManager && pManager->GetSelectedItem() == this) {
    if (CKTPTabManagerItem* pItem = pManager->FindNextFocusable(-1, 1)) pManager->SetSelectedItem(pItem);
  }
}

void CKTPRibbonTab::OnRemoved() {
  if (m_pGroups) m_pGroups->RemoveAll();
  CKTPTabManagerItem::OnRemoved();
}

void CKTPRibbonTab::SetContextColor(int nColor) { m_nContextColor = ktp_ribbon::ClampContextColor(nColor); }

void CKTPRibbonTab::Copy(const CKTPRibbonTab* pSource) {
  if (!pSource || pSource == this) return;
  // Fields are copied directly: the source's GetCaption() may give the upper-case text, which
  // would then be stored here as the real caption.
  m_strCaption = pSource->m_strCaption;
  m_nContextColor = pSource->m_nContextColor;
  m_strContextCaption = pSource->m_strContextCaption;
  m_nId = pSource->m_nId;
  m_bVisible = pSource->m_bVisible;
  m_strToolTip = pSource->m_strToolTip;
  if (GetTabManager() && pSource->IsSelected()) GetTabManager()->SetSelectedItem(this);
  m_pGroups->Copy(pSource->m_pGroups);
}

CKTPRibbonGroup* CKTPRibbonTab::FindGroup(int nId) const {
  for (int i = 0; i < m_pGroups->GetCount(); ++i) {
    CKTPRibbonGroup* pGroup = m_pGroups->GetAt(i);
    if (pGroup->GetID() == nId) return pGroup;
  }
  return nullptr;
}

CKTPRibbonGroup* CKTPRibbonTab::AddGroup(LPCWSTR lpszCaption, int nId, int nIndex) {
  return m_pGroups->AddGroup(lpszCaption, nId, nIndex);
}

void CKTPRibbonTab::DoPropExchange(CKTPPropExchange* pPX) {
  if (!pPX) return;
  ktp_ribbon::CLoadDepth depth;

  // The locals start with the current values, so the same PX calls serve saving, and a key that
  // isn't exchanged keeps its value: with schema 41 or lower the customise caption is written back
  // unchanged.
  CString strCaption = m_strCaption, strToolTip = m_strToolTip;
  long lContextColor = m_nContextColor, lId = m_nId;
  CString strContextCaption = m_strContextCaption, strCustomizeCaption = m_strCustomizeCaption;
  BOOL bVisible = m_bVisible;
  BOOL bSelected = pPX->IsLoading() ? FALSE : IsSelected();

  // The tab row the tab is read for: its bar (when it is a ribbon) becomes
  // the tab's before the groups are read, so that they join that bar.
  if (pPX->IsLoading()) {
    if (auto* pControlTab = ktp_ribbon::GetExchangeOwnerAs<CKTPRibbonControlTab>(pPX)) {
      if (CKTPRibbonBar* pRibbonBar = pControlTab->GetRibbonBar()) {
        m_pRibbonBar = pRibbonBar;
        m_pParentBar = pRibbonBar;
      }
    }
  }

  // Filled only while loading, and after the bar was taken over above, so that it gets that bar's
  // owner; without a ribbon it gets null. As a local it also ends when an exception leaves the
  // function.
  std::optional<ktp_ribbon::CRibbonLoad> load;
  if (pPX->IsLoading()) load.emplace(pPX, m_pRibbonBar ? m_pRibbonBar->GetCommandBars() : nullptr);

  PX_String(pPX, L"Caption", strCaption, L"");
  PX_String(pPX, L"ToolTip", strToolTip, L"");
  PX_Long(pPX, L"ContextColor", lContextColor, 0);
  PX_String(pPX, L"ContextCaption", strContextCaption, L"");
  PX_Long(pPX, L"Id", lId, 0);
  PX_Bool(pPX, L"Visible", bVisible, TRUE);
  PX_Bool(pPX, L"Selected", bSelected, FALSE);
  if (pPX->GetSchema() > 41) PX_String(pPX, L"CustomizeCaption", strCustomizeCaption, L"");

  {
    // The groups read all or nothing, and last: a failure leaves the tab as
    // it was.
    CKTPPropExchangeSection secGroups(pPX->GetSection(L"Groups"));
    m_pGroups->DoPropExchange(secGroups);
  }
  if (!pPX->IsLoading()) return;

  m_strCaption = strCaption;
  m_strToolTip = strToolTip;
  m_nContextColor = ktp_ribbon::ClampContextColor(lContextColor);
  m_strContextCaption = strContextCaption;
  m_nId = static_cast<int>(lId);
  m_bVisible = bVisible;
  m_strCustomizeCaption = strCustomizeCaption;
  // Kept even when the tab has no manager yet, as the selection on the next line is then skipped.
  m_bLoadedSelected = bSelected;
  if (bSelected && GetTabManager()) GetTabManager()->SetSelectedItem(this);
  // Saving returned above, so load holds a value here.
  if (load->Commit() && m_pRibbonBar) m_pRibbonBar->BindGroupActions();
}

// --- Context headers. ---

CKTPRibbonTabContextHeader::CKTPRibbonTabContextHeader(CKTPRibbonTab* pTab)
    : m_pFirstTab(pTab), m_pLastTab(pTab) {
  if (!pTab) return;
  m_strCaption = pTab->GetContextCaption();
  m_nColor = pTab->GetContextColor();
  pTab->SetContextHeader(this);
}

CKTPRibbonTabContextHeaders::~CKTPRibbonTabContextHeaders() { RemoveAll(); }

void CKTPRibbonTabContextHeaders::Add(CKTPRibbonTabContextHeader* pHeader) {
  if (pHeader) m_arrHeaders.Add(pHeader);
}

CKTPRibbonTabContextHeader* CKTPRibbonTabContextHeaders::HitTest(CPoint point) const {
  for (int i = 0; i < GetCount(); ++i) {
    // PtInRect leaves out the right and bottom edges, so a header whose rectangle is still empty
    // is never hit.
    if (m_arrHeaders[i]->m_rcHeader.PtInRect(point)) return m_arrHeaders[i];
  }
  return nullptr;
}

void CKTPRibbonTabContextHeaders::RemoveAll() {
  for (int i = 0; i < GetCount(); ++i) delete m_arrHeaders[i];
  m_arrHeaders.RemoveAll();
}
