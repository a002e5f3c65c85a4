/*
 * Subclasses a frame's MDI client window and answers questions about its tabs, which sit in
 * workspaces and hold the children's window handles. Lookups by window or by running index walk
 * the workspaces in list order. Refresh works only after a successful Attach: it repositions the
 * workspaces, replays the cursor over them and then invalidates the window. Nested clients form a
 * linked list threaded through the clients themselves, so the destructor has to unlink this object
 * from its parent and release its own nested ones.
 */
#include "toolkit/tabs/client/KTPTabClientWnd.h"

#include "platform/frame/MDIWnd.h"
#include "toolkit/tabs/paint/KTPTabPaintManager.h"

IMPLEMENT_DYNAMIC(CKTPTabClientWnd, CWnd)

namespace {
// No move, size, z-order change or activation: the frame only.
constexpr UINT kFrameChangedFlags = SWP_NOSIZE | SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE | SWP_FRAMECHANGED;
}  // namespace

// ---- workspaces ---------------------------------------------------------------

CKTPTabManagerItem* CKTPTabClientWnd::CWorkspace::AddChild(HWND hWndChild, LPCWSTR lpszCaption) {
  CKTPTabManagerItem* pItem = AddItem(GetItemCount());
  pItem->SetHandle(hWndChild);
  pItem->SetCaption(lpszCaption ? lpszCaption : L"");
  return pItem;
}

CKTPTabManagerItem* CKTPTabClientWnd::CWorkspace::TabWorkspaceFindItem(HWND hWnd) const {
  for (int i = 0; i < GetItemCount(); ++i) {
    if (GetItem(i)->GetHandle() == hWnd) return GetItem(i);
  }
  return nullptr;
}

void CKTPTabClientWnd::CWorkspace::TabWorkspaceMouseMove(int x, int y) {
  PerformMouseMove(GetWorkspaceWindow(), CPoint(x, y));
}

HWND CKTPTabClientWnd::CWorkspace::GetWorkspaceWindow() const {
  return m_hWndWorkspace ? m_hWndWorkspace : m_pClient->GetSafeHwnd();
}

CKTPTabPaintManager* CKTPTabClientWnd::CWorkspace::GetPaintManager() const { return m_pClient->m_pPaintManager; }

void CKTPTabClientWnd::CWorkspace::RedrawControl(LPCRECT lpRect, BOOL) {
  // GetWorkspaceWindow gives null while the row has no window of its own and the client is
  // detached. The test matters because InvalidateRect with a null window repaints every window on
  // the screen.
  if (HWND hWnd = GetWorkspaceWindow()) ::InvalidateRect(hWnd, lpRect, FALSE);
}

// Reports that no icon was drawn and leaves szIcon as the caller set it.
BOOL CKTPTabClientWnd::CWorkspace::DrawIcon(CDC*, CPoint, CKTPTabManagerItem*, BOOL, CSize&) const { return FALSE; }

// Moves nothing: a null rectangle invalidates the whole window of the row, and that is all
// RecalcLayout brings about for a workspace.
void CKTPTabClientWnd::CWorkspace::Reposition() { RedrawControl(nullptr, FALSE); }

// ---- the client ---------------------------------------------------------------

CKTPTabClientWnd::CKTPTabClientWnd() = default;

CKTPTabClientWnd::~CKTPTabClientWnd() {
  // Gives the window back first, so that no message reaches this object while its lists are taken
  // apart.
  Detach();
  // Out of the parent's list, and the nested ones stand on their own.
  if (m_pParentClient) {
    // ppLink addresses the pointer that leads to a client, be it the parent's head or a sibling's
    // m_pNextNested, so the first entry needs no special case. Removing B from A, B, C writes C
    // into A's link.
    for (CKTPTabClientWnd** ppLink = &m_pParentClient->m_pFirstNested; *ppLink; ppLink = &(*ppLink)->m_pNextNested) {
      if (*ppLink == this) {
        *ppLink = m_pNextNested;
        break;
      }
    }
  }
  for (CKTPTabClientWnd* pNested = m_pFirstNested; pNested;) {
    // Read before the link is cleared below, or the walk would stop after one client. Each
    // released client then counts as its own root.
    CKTPTabClientWnd* pNext = pNested->m_pNextNested;
    pNested->m_pParentClient = nullptr;
    pNested->m_bNested = FALSE;
    pNested->m_pNextNested = nullptr;
    pNested = pNext;
  }
  for (INT_PTR i = 0; i < m_arrWorkspaces.GetSize(); ++i) delete m_arrWorkspaces[i];
}

BOOL CKTPTabClientWnd::Attach(CMDIFrameWnd* pFrame) {
  if (m_bAttached || !pFrame || !pFrame->m_hWndMDIClient) return FALSE;
  // The permanent map is kept per thread, so this finds only wrappers made on the calling thread.
  if (CWnd::FromHandlePermanent(pFrame->m_hWndMDIClient)) return FALSE;  // another object has it
  if (!SubclassWindow(pFrame->m_hWndMDIClient)) return FALSE;
  // Set only once subclassing has worked, so a failed Attach leaves the object detached and free
  // to try again.
  m_pFrame = pFrame;
  m_bAttached = TRUE;
  return TRUE;
}

void CKTPTabClientWnd::Detach() {
  // Skipped when the window has already gone, since WM_NCDESTROY clears m_bAttached. A second
  // Detach is therefore harmless.
  if (m_bAttached && m_hWnd && ::IsWindow(m_hWnd)) UnsubclassWindow();
  m_bAttached = FALSE;
  m_pFrame = nullptr;
}

CKTPTabClientWnd* CKTPTabClientWnd::FromFrame(CWnd* pSite) {
  CMDIFrameWnd* pFrame = DYNAMIC_DOWNCAST(CMDIFrameWnd, pSite);
  if (!pFrame || !pFrame->m_hWndMDIClient) return nullptr;
  return DYNAMIC_DOWNCAST(CKTPTabClientWnd, CWnd::FromHandlePermanent(pFrame->m_hWndMDIClient));
}

LRESULT CKTPTabClientWnd::WindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
  // Cleared before the base handles the message: CWnd drops the handle there and ends in
  // PostNcDestroy, where a derived class may delete the object.
  if (message == WM_NCDESTROY) {
    m_bAttached = FALSE;
    m_pFrame = nullptr;
  }
  return CWnd::WindowProc(message, wParam, lParam);
}

CKTPTabClientWnd::CWorkspace* CKTPTabClientWnd::AddWorkspace() {
  CWorkspace* pWorkspace = new CWorkspace(this);
  m_arrWorkspaces.Add(pWorkspace);
  return pWorkspace;
}

CKTPTabClientWnd::CWorkspace* CKTPTabClientWnd::GetWorkspace(int nIndex) const {
  return nIndex >= 0 && nIndex < GetWorkspaceCount() ? m_arrWorkspaces[nIndex] : nullptr;
}

int CKTPTabClientWnd::IndexOfWorkspace(const CWorkspace* pWorkspace) const {
  for (int i = 0; i < GetWorkspaceCount(); ++i) {
    // Compares addresses without following pWorkspace, so GetActiveWorkspace can test its stored
    // pointer here before using it.
    if (m_arrWorkspaces[i] == pWorkspace) return i;
  }
  return -1;
}

CKTPTabClientWnd::CWorkspace* CKTPTabClientWnd::GetActiveWorkspace() const {
  // SetActiveWorkspace stores its argument unchecked, so membership is tested on each call. A
  // workspace of another client falls back to the first one here, or to null when there is none.
  if (m_pActiveWorkspace && IndexOfWorkspace(m_pActiveWorkspace) >= 0) return m_pActiveWorkspace;
  return GetWorkspace(0);
}

int CKTPTabClientWnd::GetItemCount() const {
  int nCount = 0;
  for (int i = 0; i < GetWorkspaceCount(); ++i) nCount += m_arrWorkspaces[i]->GetItemCount();
  return nCount;
}

CKTPTabManagerItem* CKTPTabClientWnd::GetItemAcrossWorkspaces(int nIndex) const {
  if (nIndex < 0) return nullptr;
  for (int i = 0; i < GetWorkspaceCount(); ++i) {
    const int nCount = m_arrWorkspaces[i]->GetItemCount();
    // nIndex is by now relative to this workspace. With groups of 3 and 2 tabs, index 4 becomes 1
    // and picks the second tab of the second group; index 5 runs out and gives null.
    if (nIndex < nCount) return m_arrWorkspaces[i]->GetItem(nIndex);
    nIndex -= nCount;
  }
  return nullptr;
}

CKTPTabManagerItem* CKTPTabClientWnd::FindItemByWindow(HWND hWnd) const {
  for (int i = 0; i < GetWorkspaceCount(); ++i) {
    if (CKTPTabManagerItem* pItem = m_arrWorkspaces[i]->TabWorkspaceFindItem(hWnd)) return pItem;
  }
  return nullptr;
}

void CKTPTabClientWnd::AddNestedClient(CKTPTabClientWnd* pNested) {
  // A client that already has a parent is refused because its one m_pNextNested can serve only a
  // single list.
  if (!pNested || pNested == this || pNested->m_pParentClient) return;
  // Appended, so that the list keeps the order the clients were added in.
  CKTPTabClientWnd** ppLink = &m_pFirstNested;
  while (*ppLink) ppLink = &(*ppLink)->m_pNextNested;
  *ppLink = pNested;
  pNested->m_pNextNested = nullptr;
  pNested->m_pParentClient = this;
  pNested->m_bNested = TRUE;
}

void CKTPTabClientWnd::CollectTabClients(CArray<CKTPTabClientWnd*, CKTPTabClientWnd*>& arrClients) {
  // Appends without emptying the array first. For a root R with nested A and B, where A holds A1,
  // the order is R, A, A1, B.
  arrClients.Add(this);
  for (CKTPTabClientWnd* pNested = m_pFirstNested; pNested; pNested = pNested->m_pNextNested)
    pNested->CollectTabClients(arrClients);
}

CKTPTabClientWnd* CKTPTabClientWnd::GetRootTabClient() {
  CKTPTabClientWnd* pClient = this;
  while (pClient->m_bNested && pClient->m_pParentClient) pClient = pClient->m_pParentClient;
  return pClient;
}

void CKTPTabClientWnd::CollectAllTabClients(CArray<CKTPTabClientWnd*, CKTPTabClientWnd*>& arrClients) {
  GetRootTabClient()->CollectTabClients(arrClients);
}

HWND CKTPTabClientWnd::GetForegroundActiveChild() {
  CArray<CKTPTabClientWnd*, CKTPTabClientWnd*> arrClients;
  CollectAllTabClients(arrClients);
  const HWND hForeground = ::GetForegroundWindow();
  for (INT_PTR i = 0; i < arrClients.GetSize(); ++i) {
    CKTPTabClientWnd* pClient = arrClients[i];
    // The foreground window can be null for a moment while activation changes. Without that test
    // it would equal the null parent of a parentless window and give a false match.
    if (!pClient->m_hWnd || !hForeground || ::GetParent(pClient->m_hWnd) != hForeground) continue;
    CWorkspace* pWorkspace = pClient->GetActiveWorkspace();
    CKTPTabManagerItem* pSelected = pWorkspace ? pWorkspace->GetSelectedItem() : nullptr;
    // The first match ends the search even when it has no selected tab; later clients are not
    // asked.
    return pSelected ? pSelected->GetHandle() : nullptr;
  }
  return nullptr;
}

BOOL CKTPTabClientWnd::IsWorkspaceCommandAvailable(UINT nCommand, CKTPTabManagerItem** ppItem) {
  // Cleared up front so that the early returns leave a defined value. Once the tab is found it is
  // handed out even if the command itself turns out unavailable.
  if (ppItem) *ppItem = nullptr;
  if (!m_bEnableGroups || !m_hWnd) return FALSE;
  const HWND hActive = reinterpret_cast<HWND>(::SendMessageW(m_hWnd, WM_MDIGETACTIVE, 0, 0));
  if (!hActive) return FALSE;
  CKTPTabManagerItem* pItem = FindItemByWindow(hActive);
  if (!pItem) return FALSE;
  if (ppItem) *ppItem = pItem;

  // The cast relies on the tab coming from FindItemByWindow, which looks only in this client's
  // workspaces.
  const CWorkspace* pWorkspace = static_cast<const CWorkspace*>(pItem->GetTabManager());
  const int nWorkspace = IndexOfWorkspace(pWorkspace);
  const int nWorkspaces = GetWorkspaceCount();
  const int nItems = pWorkspace->GetItemCount();
  switch (nCommand) {
    case ktpWorkspaceMovePrevious:
      return nWorkspace > 0;
    case ktpWorkspaceMoveNext:
      return nWorkspace < nWorkspaces - 1;
    case ktpWorkspaceNewHorizontal:
      // A new group needs two tabs so that one stays behind. A lone workspace may split either
      // way; after that the direction is fixed, so two workspaces with m_bHorizSplitting set allow
      // the horizontal command and refuse the vertical one.
      return nItems >= 2 && (nWorkspaces == 1 || m_bHorizSplitting);
    case ktpWorkspaceNewVertical:
      return nItems >= 2 && (nWorkspaces == 1 || !m_bHorizSplitting);
    case ktpWorkspaceClose:
      return m_bShowWorkspaceTabs && nItems >= 1;
    default:
      return TRUE;
  }
}

void CKTPTabClientWnd::RecalcLayout() {
  for (int i = 0; i < GetWorkspaceCount(); ++i) m_arrWorkspaces[i]->Reposition();
}

void CKTPTabClientWnd::ScreenToClientForTabs(CPoint& pt) const {
  // The choice of window must match ForwardMouseMove, which hit-tests against m_hWnd with grouping
  // and against the first workspace's window without it.
  HWND hWnd = m_bEnableGroups || GetWorkspaceCount() == 0 ? m_hWnd : m_arrWorkspaces[0]->GetWorkspaceWindow();
  if (hWnd) ::ScreenToClient(hWnd, &pt);
}

void CKTPTabClientWnd::ForwardMouseMove(CPoint pt) {
  if (m_bEnableGroups) {
    for (int i = 0; i < GetWorkspaceCount(); ++i) m_arrWorkspaces[i]->PerformMouseMove(m_hWnd, pt);
    // The window's previous procedure sees the move too, after the rows have taken it.
    if (m_hWnd) DefWindowProc(WM_MOUSEMOVE, 0, MAKELPARAM(pt.x, pt.y));
    return;
  }
  CWorkspace* pFirst = GetWorkspace(0);
  // Without grouping only the first workspace is tracked, and only when the paint manager asks for
  // hot tracking.
  if (pFirst && m_pPaintManager && m_pPaintManager->m_bHotTracking) pFirst->TabWorkspaceMouseMove(pt.x, pt.y);
}

void CKTPTabClientWnd::Refresh(BOOL bRecalcLayout) {
  if (!m_bAttached || m_bRefreshing || !m_hWnd) return;
  // The guard drops even when the layout throws.
  struct Guard {
    BOOL& bFlag;
    ~Guard() { bFlag = FALSE; }
  } guard{m_bRefreshing};
  // Stays set until the function returns, so a Refresh started from the layout or from the frame's
  // RecalcLayout below returns at once.
  m_bRefreshing = TRUE;
  RecalcLayout();
  // The rows may have shifted under a resting mouse, so the hot tab is worked out again from the
  // cursor position, after the layout and before the repaint.
  if (GetWorkspaceCount() > 0) {
    CPoint pt;
    if (::GetCursorPos(&pt)) {
      ScreenToClientForTabs(pt);
      ForwardMouseMove(pt);
    }
  }
  ::InvalidateRect(m_hWnd, nullptr, FALSE);
  // The frame-changed flag makes Windows recalculate the non-client area although size and
  // position stay the same.
  if (bRecalcLayout && m_bEnableGroups) {
    ::SetWindowPos(m_hWnd, nullptr, 0, 0, 0, 0, kFrameChangedFlags);
    if (m_pFrame && m_pFrame->GetSafeHwnd()) m_pFrame->RecalcLayout(FALSE);
  }
}
