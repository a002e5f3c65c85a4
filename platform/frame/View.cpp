/*
 * Connects a child window to its document and frame for as long as the window lives. OnCreate
 * joins the document named in the create context; painting and updates then run through the
 * virtual OnDraw and OnUpdate. Teardown goes in order: OnDestroy leaves the frame, PostNcDestroy
 * deletes the object, and the destructor leaves the document.
 */
#include "platform/frame/View.h"

#include "platform/frame/Document.h"
#include "platform/frame/FrameWnd.h"
#include "platform/gdi/DC.h"
#include "platform/wnd/MsgMapEntries.h"

IMPLEMENT_DYNAMIC(CView, CWnd)

BEGIN_MESSAGE_MAP(CView, CWnd)
  ON_WM_CREATE()
  ON_WM_DESTROY()
  ON_WM_PAINT()
  ON_MESSAGE(WM_INITIALUPDATE, &CView::OnInitialUpdateMessage)
END_MESSAGE_MAP()

CView::CView() = default;

CView::~CView() {
  if (m_pDocument != nullptr) m_pDocument->RemoveView(this);
}

BOOL CView::PreCreateWindow(CREATESTRUCTW& cs) {
  if (cs.lpszClass == nullptr) {
    cs.lpszClass = AfxRegisterWndClass(CS_DBLCLKS | CS_HREDRAW | CS_VREDRAW, ::LoadCursorW(nullptr, IDC_ARROW),
                                       reinterpret_cast<HBRUSH>(COLOR_WINDOW + 1));
  }
  return cs.lpszClass != nullptr;
}

int CView::OnCreate(LPCREATESTRUCTW lpcs) {
  if (CWnd::OnCreate(lpcs) == -1) return -1;
  // The cast is unchecked: whoever creates a view must pass a CCreateContext or null as the
  // creation parameter.
  auto* pContext = static_cast<CCreateContext*>(lpcs->lpCreateParams);
  if (pContext != nullptr && pContext->m_pCurrentDoc != nullptr) pContext->m_pCurrentDoc->AddView(this);
  return 0;
}

void CView::OnDestroy() {
  CFrameWnd* pFrame = GetParentFrame();
  if (pFrame != nullptr && pFrame->GetActiveView() == this) pFrame->SetActiveView(nullptr, FALSE);
  CWnd::OnDestroy();
}

void CView::PostNcDestroy() { delete this; }

void CView::OnPaint() {
  // The DC lasts only until this method returns, so OnDraw must not keep the pointer.
  CPaintDC dc(this);
  OnDraw(&dc);
}

LRESULT CView::OnInitialUpdateMessage(WPARAM, LPARAM) {
  OnInitialUpdate();
  return 0;
}

void CView::OnInitialUpdate() { OnUpdate(nullptr, 0, nullptr); }

// Nothing is drawn here: the area is marked for erasing and a later WM_PAINT reaches OnPaint, so
// several updates can merge into one paint.
void CView::OnUpdate(CView*, LPARAM, CObject*) { Invalidate(TRUE); }

void CView::OnActivateView(BOOL bActivate, CView* pActivateView, CView*) {
  if (bActivate && pActivateView == this && m_hWnd != nullptr && ::GetFocus() != m_hWnd) {
    // Only take the focus inside an active window; never steal activation.
    HWND hWndTop = ::GetAncestor(m_hWnd, GA_ROOT);
    if (hWndTop != nullptr && hWndTop == ::GetActiveWindow()) ::SetFocus(m_hWnd);
  }
}

BOOL CView::IsSelected(const CObject*) const { return FALSE; }

BOOL CView::OnCmdMsg(UINT nID, int nCode, void* pExtra, AFX_CMDHANDLERINFO* pHandlerInfo) {
  if (CWnd::OnCmdMsg(nID, nCode, pExtra, pHandlerInfo)) return TRUE;
  return m_pDocument != nullptr && m_pDocument->OnCmdMsg(nID, nCode, pExtra, pHandlerInfo);
}
