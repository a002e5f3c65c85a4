/*
 * Keeps a document's title, path and view list in step with the windows that show it. AddView and
 * RemoveView maintain both ends of a link, the list entry here and the view's m_pDocument, and the
 * destructor clears the back pointers that remain. A new title travels through UpdateFrameCounts
 * to the frames of the views. Commands try the document's own handlers first, then its template.
 */
#include "platform/frame/Document.h"

#include <algorithm>

#include "platform/app/RecentFileList.h"
#include "platform/app/WinApp.h"
#include "platform/frame/DocTemplate.h"
#include "platform/frame/FrameWnd.h"
#include "platform/frame/View.h"

IMPLEMENT_DYNCREATE(CDocument, CCmdTarget)

CDocument::CDocument() = default;

CDocument::~CDocument() {
  // Views that outlive their document must not reach back into it.
  for (CView* pView : m_views) pView->m_pDocument = nullptr;
}

void CDocument::SetTitle(LPCWSTR lpszTitle) {
  m_strTitle = lpszTitle;
  UpdateFrameCounts();
}

void CDocument::SetPathName(LPCWSTR lpszPathName, BOOL bAddToMRU) {
  wchar_t full[MAX_PATH * 2];
  DWORD length = ::GetFullPathNameW(lpszPathName, static_cast<DWORD>(std::size(full)), full, nullptr);
  // A length of 0 means failure, and one not below the buffer size means the path did not fit;
  // either way the path is kept as it was passed in.
  m_strPathName = (length > 0 && length < std::size(full)) ? CString(full) : CString(lpszPathName);
  wchar_t title[MAX_PATH];
  if (AfxGetFileTitle(m_strPathName, title, static_cast<UINT>(std::size(title))) == 0)
    SetTitle(title);
  else
    SetTitle(m_strPathName);
  if (bAddToMRU) {
    if (CWinApp* pApp = AfxGetApp()) pApp->AddToRecentFileList(m_strPathName);
  }
}

void CDocument::AddView(CView* pView) {
  if (pView == nullptr || std::find(m_views.begin(), m_views.end(), pView) != m_views.end()) return;
  // A view belongs to one document at a time. RemoveView clears m_pDocument, so it has to run
  // before the new link is set below.
  if (pView->m_pDocument != nullptr && pView->m_pDocument != this) pView->m_pDocument->RemoveView(pView);
  m_views.push_back(pView);
  pView->m_pDocument = this;
}

void CDocument::RemoveView(CView* pView) {
  auto it = std::find(m_views.begin(), m_views.end(), pView);
  if (it == m_views.end()) return;
  m_views.erase(it);
  pView->m_pDocument = nullptr;
}

// A position is the index of the next view plus one, so that null ends the walk.
POSITION CDocument::GetFirstViewPosition() const {
  return m_views.empty() ? nullptr : reinterpret_cast<POSITION>(static_cast<INT_PTR>(1));
}

CView* CDocument::GetNextView(POSITION& rPosition) const {
  // A null position wraps to a huge index, which the test below rejects. With two views, position
  // 1 returns view 0 and becomes 2; position 2 returns view 1 and becomes null.
  const auto index = static_cast<size_t>(reinterpret_cast<INT_PTR>(rPosition)) - 1;
  if (rPosition == nullptr || index >= m_views.size()) {
    rPosition = nullptr;
    return nullptr;
  }
  rPosition = index + 1 < m_views.size() ? reinterpret_cast<POSITION>(static_cast<INT_PTR>(index + 2)) : nullptr;
  return m_views[index];
}

void CDocument::UpdateAllViews(CView* pSender, LPARAM lHint, CObject* pHint) {
  // A view's update may add or remove views: walk a copy.
  const std::vector<CView*> views = m_views;
  for (CView* pView : views) {
    if (pView != pSender) pView->OnUpdate(pSender, lHint, pHint);
  }
}

void CDocument::UpdateFrameCounts() {
  const std::vector<CView*> views = m_views;
  for (CView* pView : views) {
    if (pView->GetSafeHwnd() == nullptr) continue;
    CFrameWnd* pFrame = pView->GetParentFrame();
    if (pFrame == nullptr) continue;
    pFrame->OnUpdateFrameTitle(TRUE);
    // An MDI child's outer frame shows the active document's name too.
    if (CFrameWnd* pTop = pFrame->GetTopLevelFrame(); pTop != nullptr && pTop != pFrame) pTop->OnUpdateFrameTitle(TRUE);
  }
}

BOOL CDocument::OnCmdMsg(UINT nID, int nCode, void* pExtra, AFX_CMDHANDLERINFO* pHandlerInfo) {
  if (CCmdTarget::OnCmdMsg(nID, nCode, pExtra, pHandlerInfo)) return TRUE;
  return m_pDocTemplate != nullptr && m_pDocTemplate->OnCmdMsg(nID, nCode, pExtra, pHandlerInfo);
}
