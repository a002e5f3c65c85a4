/*
 * Holds the tabs of one tab control, with the selected, highlighted and pressed tab, the header's
 * navigate buttons and the scroll offset, and answers hit tests from the rectangles stored in
 * them. Adding or deleting tabs ends in OnItemsChanged, which renumbers them and calls Reposition;
 * a new selection or scroll offset calls Reposition too. Sizes, position and colour tokens come
 * from the paint manager, which may be null, so the code checks for it. Calls into the host can
 * remove a tab or destroy the manager, and guards chained to the manager let code still on the
 * stack find that out.
 */
#include "toolkit/tabs/manager/KTPTabManager.h"

#include "toolkit/common/core/KTPMarkup.h"
#include "toolkit/common/resources/KTPResourceManager.h"
#include "toolkit/tabs/appearances/KTPTabPaintManagerTheme.h"
#include "toolkit/tabs/paint/KTPTabPaintManager.h"

namespace {

// The colours the eight colour tokens stand for.
constexpr COLORREF kTokenColors[kKTPTabColorTokenCount] = {
    RGB(138, 168, 228), RGB(255, 219, 117), RGB(189, 205, 159), RGB(240, 158, 159),
    RGB(186, 166, 225), RGB(154, 191, 180), RGB(247, 182, 131), RGB(216, 171, 192),
};

}  // namespace

// ---- rows -------------------------------------------------------------------

CKTPTabManagerRows::CKTPTabManagerRows(CKTPTabManager* pManager) : m_pManager(pManager) {
  // Starts with one row whose last index, -1, lies before its first, so it spans no tabs. It asks
  // pManager nothing, as the manager is still being constructed when it builds m_rows.
  m_pRows = new Row[1];
  m_pRows[0] = {0, -1};
  m_nCount = 1;
}

CKTPTabManagerRows::~CKTPTabManagerRows() { delete[] m_pRows; }

// Row 0 is reset on every call to span all tabs: with 5 tabs it becomes {0, 4}, with none {0, -1}.
// Further rows are zeroed only when the count changes and otherwise keep their old ranges, so the
// caller has to fill them. A size of 0 or less leaves no array at all.
void CKTPTabManagerRows::SetSize(int nRows) {
  if (nRows < 0) nRows = 0;
  if (nRows != m_nCount) {
    delete[] m_pRows;
    m_pRows = nRows > 0 ? new Row[nRows]() : nullptr;
    m_nCount = nRows;
  }
  if (nRows >= 1) m_pRows[0] = {0, m_pManager != nullptr ? m_pManager->GetItemCount() - 1 : -1};
}

// ---- guard --------------------------------------------------------------------

CKTPTabManagerGuard::CKTPTabManagerGuard(CKTPTabManager* pManager) : m_pManager(pManager) {
  if (m_pManager == nullptr) return;
  // Pushes itself onto the front of the manager's list, so nested guards can watch the same
  // manager. The guard must not move afterwards, as the list holds its address.
  m_pNext = m_pManager->m_pGuards;
  m_pManager->m_pGuards = this;
}

CKTPTabManagerGuard::~CKTPTabManagerGuard() {
  // Null also when the manager was destroyed first: its destructor clears this pointer, and the
  // list head must not be touched then.
  if (m_pManager == nullptr) return;
  for (CKTPTabManagerGuard** pp = &m_pManager->m_pGuards; *pp != nullptr; pp = &(*pp)->m_pNext) {
    if (*pp == this) {
      *pp = m_pNext;
      break;
    }
  }
}

// Tells whether both survived a callback: m_pManager is null once the manager is destroyed, and
// the tab's own manager pointer is cleared when it is removed. The tab is read here, so the caller
// must hold a reference to it.
BOOL CKTPTabManagerGuard::Serves(const CKTPTabManagerItem* pItem) const {
  return m_pManager != nullptr && pItem != nullptr && pItem->GetTabManager() == m_pManager;
}

// ---- construction -------------------------------------------------------------

CKTPTabManager::CKTPTabManager() : m_rows(this) {
  // The order sets the index that HitTestNavigateButton reports: 0 left arrow, 1 right arrow, 2
  // close.
  m_arrNavigateButtons.Add(new CNavigateButtonArrowLeft(this));
  m_arrNavigateButtons.Add(new CNavigateButtonArrowRight(this));
  m_arrNavigateButtons.Add(new CNavigateButtonClose(this));
}

CKTPTabManager::~CKTPTabManager() {
  // No Reposition here: the host's part of the object is gone already.
  for (INT_PTR i = 0; i < m_arrItems.GetSize(); i++) {
    CKTPTabManagerItem* pItem = m_arrItems[i];
    // Called while the tab still points to its manager. The pointer is cleared before the release
    // because a tab held elsewhere outlives this object.
    pItem->OnRemoved();
    pItem->m_pManager = nullptr;
    pItem->InternalRelease();
  }
  m_arrItems.RemoveAll();
  m_pSelected = m_pHighlighted = m_pPressed = nullptr;
  m_arrNavigateButtons.RemoveAll();
  KTPMarkupReleaseContext(m_pMarkupContext);
  // A loop still running below us on the stack learns that we are gone.
  for (CKTPTabManagerGuard* pGuard = m_pGuards; pGuard != nullptr; pGuard = pGuard->m_pNext)
    pGuard->m_pManager = nullptr;
  m_pGuards = nullptr;
}

// ---- overridable defaults -----------------------------------------------------

CString CKTPTabManager::GetItemCaption(const CKTPTabManagerItem* pItem) const { return pItem->m_strCaption; }

DWORD_PTR CKTPTabManager::GetItemData(const CKTPTabManagerItem* pItem) const { return pItem->m_dwData; }

// A value in the token range is an index into kTokenColors: the first token plus 2 gives RGB(189,
// 205, 159). Anything else is returned as a plain colour.
COLORREF CKTPTabManager::GetItemColor(const CKTPTabManagerItem* pItem) const {
  const COLORREF clr = pItem->m_clrItem;
  if (clr >= kKTPTabColorTokenFirst && clr < kKTPTabColorTokenFirst + kKTPTabColorTokenCount)
    return kTokenColors[clr - kKTPTabColorTokenFirst];
  return clr;
}

CString CKTPTabManager::GetItemTooltip(const CKTPTabManagerItem* pItem) const { return pItem->m_strToolTip; }

void CKTPTabManager::OnItemsChanged() {
  // The indexes must be right before Reposition lays the tabs out.
  for (int i = 0; i < GetItemCount(); i++) m_arrItems[i]->m_nIndex = i;
  Reposition();
}

void CKTPTabManager::SetSelectedItem(CKTPTabManagerItem* pItem) {
  if (m_pSelected == pItem) return;
  m_pSelected = pItem;
  // The layout comes first, so that EnsureVisible works with the new positions. A null pItem
  // clears the selection and skips that step.
  Reposition();
  CKTPTabPaintManager* pPaintManager = GetPaintManager();
  if (pItem != nullptr && pPaintManager != nullptr) pPaintManager->EnsureVisible(this, pItem);
}

BOOL CKTPTabManager::SetFocusedItem(CKTPTabManagerItem* pItem) {
  if (pItem == nullptr) return FALSE;
  // The host's OnBeforeItemClick may remove the tab, or destroy this manager.
  CKTPTabManagerItemHold hold(pItem);
  // The hold keeps the tab's memory valid and the guard notices the end of the manager; Serves
  // needs both.
  CKTPTabManagerGuard guard(this);
  // If the host refuses, or the tab or manager is gone, no member may be used any more, so this
  // returns before OnItemClick. After that call nothing of this object is read either.
  if (!OnBeforeItemClick(pItem) || !guard.Serves(pItem)) return FALSE;
  OnItemClick(pItem);
  return TRUE;
}

// Without a paint manager the sizes are left untouched, so callers should set them beforehand.
// Only the width is filled in; the height is 0, and any of the pointers may be null.
void CKTPTabManager::GetItemMetrics(CSize* pszNormal, CSize* pszMin, CSize* pszMax) const {
  const CKTPTabPaintManager* pPaintManager = GetPaintManager();
  if (pPaintManager == nullptr) return;
  if (pszNormal != nullptr) *pszNormal = CSize(pPaintManager->m_nFixedTabWidth, 0);
  if (pszMin != nullptr) *pszMin = CSize(pPaintManager->m_nMinTabWidth, 0);
  if (pszMax != nullptr) *pszMax = CSize(pPaintManager->m_nMaxTabWidth, 0);
}

// Rotated tabs are stacked, so each takes one row height: 6 tabs of 24 give 144. Otherwise the
// stored button lengths are added up, hidden tabs included.
int CKTPTabManager::GetItemsLength() const {
  CKTPTabPaintManager* pPaintManager = GetPaintManager();
  if (pPaintManager != nullptr && pPaintManager->GetLayout() == ktpTabLayoutRotated &&
      pPaintManager->GetAppearanceSet() != nullptr) {
    return pPaintManager->GetAppearanceSet()->GetRowHeight(const_cast<CKTPTabManager*>(this)) * GetItemCount();
  }
  int nLength = 0;
  for (int i = 0; i < GetItemCount(); i++) nLength += m_arrItems[i]->m_nButtonLength;
  return nLength;
}

BOOL CKTPTabManager::IsDrawStaticFrame() const {
  const CKTPTabPaintManager* pPaintManager = GetPaintManager();
  return pPaintManager != nullptr && pPaintManager->m_bStaticFrame;
}

int CKTPTabManager::GetPosition() const {
  const CKTPTabPaintManager* pPaintManager = GetPaintManager();
  return pPaintManager != nullptr ? pPaintManager->GetPosition() : ktpTabPositionTop;
}

void CKTPTabManager::OnScrollButton(BOOL bForward) {
  // Offsets are zero or negative, zero being the start of the row, so forward subtracts. With a
  // step of 20, going back from -10 gives 10, which is cut to 0; if nothing changes, no layout
  // runs.
  int nOffset = bForward ? m_nScrollOffset - m_nScrollStep : m_nScrollOffset + m_nScrollStep;
  if (nOffset > 0) nOffset = 0;
  if (nOffset == m_nScrollOffset) return;
  m_nScrollOffset = nOffset;
  Reposition();
}

void CKTPTabManager::SetScrollOffset(int nOffset) {
  if (nOffset > 0) nOffset = 0;
  if (nOffset == m_nScrollOffset) return;
  m_nScrollOffset = nOffset;
  Reposition();
}

BOOL CKTPTabManager::IsNavigateButtonAutoVisible(const CKTPTabManagerNavigateButton* pButton) const {
  if (pButton->GetID() != ktpTabNavigateButtonClose) return TRUE;  // the arrows hide themselves
  const CKTPTabManagerItem* pItem = pButton->GetItem();
  // A close button on a tab shows only while that tab is selected and closable; the one in the
  // header follows whichever tab is selected.
  if (pItem != nullptr) return pItem == m_pSelected && pItem->IsClosable();
  return m_pSelected != nullptr && m_pSelected->IsClosable();
}

BOOL CKTPTabManager::IsNavigateButtonVisible(const CKTPTabManagerNavigateButton* pButton) const {
  switch (pButton->GetFlags()) {
    case ktpTabNavigateButtonAutomatic:
      return IsNavigateButtonAutoVisible(pButton);
    case ktpTabNavigateButtonAlways:
      // Even in this mode a tab's own close button needs a closable tab, while the header's button
      // shows regardless.
      if (pButton->GetID() == ktpTabNavigateButtonClose && pButton->GetItem() != nullptr)
        return pButton->GetItem()->IsClosable();
      return TRUE;
    default:
      return FALSE;
  }
}

void CKTPTabManager::OnNavigateButtonClick(CKTPTabManagerNavigateButton* pButton) {
  // Passes on only the id, so the UINT overload is not told which tab the button sits on.
  OnNavigateButtonClick(static_cast<UINT>(pButton->GetID()));
}

// ---- items --------------------------------------------------------------------

CKTPTabManagerItem* CKTPTabManager::AddItem(int nIndex, CKTPTabManagerItem* pItem) {
  // The list takes over the caller's reference: none is added here, and RemoveItemAt releases one.
  if (pItem == nullptr) pItem = new CKTPTabManagerItem();
  pItem->m_pManager = this;
  // Any index out of range appends: with 3 tabs, both -1 and 7 become 3.
  if (nIndex < 0 || nIndex > GetItemCount()) nIndex = GetItemCount();
  m_arrItems.InsertAt(nIndex, pItem);

  // Tab managers sharing a paint manager continue one colour sequence.
  CKTPTabPaintManager* pPaintManager = GetPaintManager();
  // Replaces any colour the tab already had, so a custom colour has to be set after AddItem.
  pItem->m_clrItem = pPaintManager != nullptr ? pPaintManager->NextColorToken() : kKTPTabColorTokenFirst;

  if (m_nTabCloseMode != ktpTabNavigateButtonNone)
    pItem->m_arrNavigateButtons.Add(new CNavigateButtonTabClose(pItem, m_nTabCloseMode));

  OnItemsChanged();
  return pItem;
}

// Expects a valid index and neither renumbers nor lays out, so callers finish with OnItemsChanged.
// No neighbour is selected in place of a removed selected tab.
void CKTPTabManager::RemoveItemAt(int nIndex) {
  CKTPTabManagerItem* pItem = m_arrItems[nIndex];
  m_arrItems.RemoveAt(nIndex);
  if (m_pSelected == pItem) m_pSelected = nullptr;
  if (m_pHighlighted == pItem) m_pHighlighted = nullptr;
  if (m_pPressed == pItem) m_pPressed = nullptr;
  // Its buttons go now (a hot one clears the hot pointer as it goes); a loop
  // that still holds the tab sees it has left by its manager pointer.
  pItem->OnRemoved();
  pItem->m_pManager = nullptr;
  pItem->m_nIndex = -1;
  // May destroy the tab, so it comes last.
  pItem->InternalRelease();
}

void CKTPTabManager::DeleteItem(int nIndex) {
  if (nIndex < 0 || nIndex >= GetItemCount()) return;
  RemoveItemAt(nIndex);
  OnItemsChanged();
}

// Removes from the end, so no tabs have to shift down, and lays out once after the loop rather
// than once per tab.
void CKTPTabManager::DeleteAllItems() {
  while (GetItemCount() > 0) RemoveItemAt(GetItemCount() - 1);
  m_pSelected = m_pHighlighted = m_pPressed = nullptr;
  OnItemsChanged();
}

BOOL CKTPTabManager::HasItem(const CKTPTabManagerItem* pItem) const {
  if (pItem == nullptr) return FALSE;
  for (int i = 0; i < GetItemCount(); i++)
    if (m_arrItems[i] == pItem) return TRUE;
  return FALSE;
}

// Compares pointers instead of reading m_nIndex, and gives -1 when nothing is selected.
int CKTPTabManager::GetCurSel() const {
  for (int i = 0; i < GetItemCount(); i++)
    if (m_arrItems[i] == m_pSelected) return i;
  return -1;
}

// Out-of-range values are clamped: with 4 tabs, 9 selects tab 3 and -1 selects tab 0. Passing -1
// thus clears the selection only when there are no tabs.
void CKTPTabManager::SetCurSel(int nIndex) {
  if (GetItemCount() == 0) {
    SetSelectedItem(nullptr);
    return;
  }
  if (nIndex < 0) nIndex = 0;
  if (nIndex > GetItemCount() - 1) nIndex = GetItemCount() - 1;
  SetSelectedItem(m_arrItems[nIndex]);
}

// Only the sign of nDirection counts, and the search starts beside nIndex, so -1 with a positive
// direction begins at tab 0. It does not wrap around at the ends.
CKTPTabManagerItem* CKTPTabManager::FindNextFocusable(int nIndex, int nDirection) const {
  if (nDirection == 0) return nullptr;
  nDirection = nDirection > 0 ? 1 : -1;
  for (nIndex += nDirection; nIndex >= 0 && nIndex < GetItemCount(); nIndex += nDirection) {
    CKTPTabManagerItem* pItem = m_arrItems[nIndex];
    if (pItem == nullptr || (pItem->IsVisible() && pItem->IsEnabled())) return pItem;
  }
  return nullptr;
}

CKTPTabManagerItem* CKTPTabManager::FindItemByHandle(HWND hWnd) const {
  for (int i = 0; i < GetItemCount(); i++)
    if (m_arrItems[i]->m_hWnd == hWnd) return m_arrItems[i];
  return nullptr;
}

CKTPTabManagerNavigateButton* CKTPTabManager::FindNavigateButton(int nId) const {
  for (int i = 0; i < m_arrNavigateButtons.GetSize(); i++)
    if (m_arrNavigateButtons[i]->GetID() == nId) return m_arrNavigateButtons[i];
  return nullptr;
}

// ---- hit tests ----------------------------------------------------------------

CKTPTabManagerItem* CKTPTabManager::HitTest(CPoint point) const {
  // (-1, -1) stands for no point at all.
  if (point.x == -1 && point.y == -1) return nullptr;
  if (!m_rcControl.PtInRect(point)) return nullptr;
  // Keeps tabs scrolled out of the header from being hit; an empty header rectangle switches this
  // check off.
  if (!m_rcHeader.IsRectEmpty() && !m_rcHeader.PtInRect(point)) return nullptr;
  for (int i = 0; i < GetItemCount(); i++) {
    CKTPTabManagerItem* pItem = m_arrItems[i];
    // The first match in list order wins where rectangles overlap; a hidden or disabled tab does
    // not stop the search.
    if (pItem->m_rcItem.PtInRect(point) && pItem->IsEnabled() && pItem->IsVisible()) return pItem;
  }
  return nullptr;
}

CKTPTabManagerNavigateButton* CKTPTabManager::HitTestNavigateButton(CPoint point, BOOL bHeaderOnly,
                                                                    int* pnIndex) const {
  const CKTPTabManagerNavigateButtons* pList = &m_arrNavigateButtons;
  int nFound = -1;
  for (int i = 0; i < pList->GetSize() && nFound < 0; i++)
    if (pList->GetAt(i)->GetRect().PtInRect(point)) nFound = i;
  // Header buttons come first; only then is the tab under the point searched. As this goes through
  // HitTest, buttons on a disabled or hidden tab are not found.
  if (nFound < 0 && !bHeaderOnly) {
    const CKTPTabManagerItem* pItem = HitTest(point);
    if (pItem != nullptr) {
      pList = &pItem->m_arrNavigateButtons;
      for (int i = 0; i < pList->GetSize() && nFound < 0; i++)
        if (pList->GetAt(i)->GetRect().PtInRect(point)) nFound = i;
    }
  }
  if (nFound < 0) return nullptr;
  CKTPTabManagerNavigateButton* pButton = pList->GetAt(nFound);
  // A disabled button ends the search with null, and *pnIndex is left as it was. On success the
  // index counts within the list the button came from, the header's or the tab's.
  if (!pButton->IsEnabled()) return nullptr;
  if (pnIndex != nullptr) *pnIndex = nFound;
  return pButton;
}
