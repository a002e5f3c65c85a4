/*
 * Drives the system's MDI client window by messages: the client is created first, then makes,
 * activates and destroys the children, and it alone knows which child is active and whether it is
 * maximised. The frame keeps no pointer to the active child but asks the client afresh, and
 * commands, key translation, the title and the document lookup all start from that answer. When
 * activation moves, a child's WM_MDIACTIVATE handler puts the right menu on the frame and has the
 * title rebuilt. Children hang under the client, not under the frame, so reaching the frame from a
 * child takes two parent steps.
 */
#include "platform/frame/MDIWnd.h"

#include "platform/app/WinApp.h"
#include "platform/core/Module.h"
#include "platform/frame/DocTemplate.h"
#include "platform/frame/Document.h"
#include "platform/frame/View.h"
#include "platform/gdi/Menu.h"
#include "platform/wnd/MsgMapEntries.h"

IMPLEMENT_DYNCREATE(CMDIFrameWnd, CFrameWnd)
IMPLEMENT_DYNCREATE(CMDIChildWnd, CFrameWnd)

// ---- CMDIFrameWnd ----------------------------------------------------------------

BEGIN_MESSAGE_MAP(CMDIFrameWnd, CFrameWnd)
  ON_WM_SIZE()
  ON_COMMAND_RANGE(ID_WINDOW_ARRANGE, ID_WINDOW_TILE_VERT, &CMDIFrameWnd::OnWindowCommand)
END_MESSAGE_MAP()

CMDIFrameWnd::CMDIFrameWnd() = default;

// Looks one level deep only. Separators (id 0) and nested popups (id -1) fall outside the id
// range, so they never match. The handle returned still belongs to the menu bar.
HMENU CMDIFrameWnd::GetWindowMenuPopup(HMENU hMenuBar) {
  if (hMenuBar == nullptr) return nullptr;
  for (int index = ::GetMenuItemCount(hMenuBar) - 1; index >= 0; --index) {
    HMENU hPopup = ::GetSubMenu(hMenuBar, index);
    if (hPopup == nullptr) continue;
    const int count = ::GetMenuItemCount(hPopup);
    for (int item = 0; item < count; ++item) {
      const UINT nID = ::GetMenuItemID(hPopup, item);
      if (nID >= AFX_IDM_WINDOW_FIRST && nID <= AFX_IDM_WINDOW_LAST) return hPopup;
    }
  }
  return nullptr;
}

// The creation context is ignored because the pane holds the client, not a view. The menu must
// already be on the window here, or the client starts without a popup for its list of children.
BOOL CMDIFrameWnd::OnCreateClient(LPCREATESTRUCTW lpcs, CCreateContext*) {
  return CreateClient(lpcs, CMenu::FromHandle(GetWindowMenuPopup(::GetMenu(m_hWnd))));
}

BOOL CMDIFrameWnd::CreateClient(LPCREATESTRUCTW, CMenu* pWindowMenu) {
  CLIENTCREATESTRUCT ccs{};
  ccs.hWindowMenu = pWindowMenu != nullptr ? pWindowMenu->GetSafeHmenu() : nullptr;
  // The system numbers the children upwards from this id: 0xFF00, 0xFF01 and so on. Commands must
  // stay clear of that range, and a WM_COMMAND carrying such an id has to reach DefFrameProcW,
  // which activates the child.
  ccs.idFirstChild = AFX_IDM_FIRST_MDICHILD;
  // Created with no size, since RecalcLayout places it by its pane id. MDIS_ALLCHILDSTYLES makes
  // the client accept the style bits a child asks for instead of imposing its default set.
  m_hWndMDIClient = ::CreateWindowExW(
      WS_EX_CLIENTEDGE, L"MDICLIENT", nullptr,
      WS_CHILD | WS_VISIBLE | WS_CLIPCHILDREN | WS_CLIPSIBLINGS | WS_HSCROLL | WS_VSCROLL | MDIS_ALLCHILDSTYLES, 0, 0,
      0, 0, m_hWnd, reinterpret_cast<HMENU>(static_cast<UINT_PTR>(AFX_IDW_PANE_FIRST)), AfxGetInstanceHandle(), &ccs);
  return m_hWndMDIClient != nullptr;
}

LRESULT CMDIFrameWnd::DefWindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
  return ::DefFrameProcW(m_hWnd, m_hWndMDIClient, message, wParam, lParam);
}

void CMDIFrameWnd::OnSize(UINT nType, int, int) {
  // The system's frame procedure would size the client over the whole area;
  // the bars must keep their strips, so the layout does it instead.
  if (nType != SIZE_MINIMIZED) RecalcLayout();
}

BOOL CMDIFrameWnd::PreTranslateMessage(MSG* pMsg) {
  if (CMDIChildWnd* pChild = MDIGetActive()) {
    // The child's own accelerators and the MDI keys (Ctrl+F4, Ctrl+F6) first.
    if (pChild->PreTranslateMessage(pMsg)) return TRUE;
  }
  // TRUE means the key has been used up and must not be dispatched as well. The frame's own
  // translation comes last, so it sees only what the child and the client left.
  if (m_hWndMDIClient != nullptr && ::TranslateMDISysAccel(m_hWndMDIClient, pMsg)) return TRUE;
  return CFrameWnd::PreTranslateMessage(pMsg);
}

CMDIChildWnd* CMDIFrameWnd::MDIGetActive(BOOL* pbMaximized) const {
  BOOL maximized = FALSE;
  HWND hWnd = m_hWndMDIClient != nullptr ? reinterpret_cast<HWND>(::SendMessageW(m_hWndMDIClient, WM_MDIGETACTIVE, 0,
                                                                                 reinterpret_cast<LPARAM>(&maximized)))
                                         : nullptr;
  // Written even when there is no child, so callers need not preset it. It can be TRUE while the
  // result is null, if the active window has no CMDIChildWnd object attached.
  if (pbMaximized != nullptr) *pbMaximized = hWnd != nullptr && maximized;
  return dynamic_cast<CMDIChildWnd*>(CWnd::FromHandlePermanent(hWnd));
}

void CMDIFrameWnd::MDIActivate(CWnd* pWndActivate) {
  if (pWndActivate != nullptr)
    ::SendMessageW(m_hWndMDIClient, WM_MDIACTIVATE, reinterpret_cast<WPARAM>(pWndActivate->GetSafeHwnd()), 0);
}

// A wParam of 0 starts from the active child; the last argument picks the direction, FALSE for the
// next child and TRUE for the previous one.
void CMDIFrameWnd::MDINext() { ::SendMessageW(m_hWndMDIClient, WM_MDINEXT, 0, FALSE); }
void CMDIFrameWnd::MDIPrev() { ::SendMessageW(m_hWndMDIClient, WM_MDINEXT, 0, TRUE); }

void CMDIFrameWnd::MDIMaximize(CWnd* pWnd) {
  if (pWnd != nullptr)
    ::SendMessageW(m_hWndMDIClient, WM_MDIMAXIMIZE, reinterpret_cast<WPARAM>(pWnd->GetSafeHwnd()), 0);
}

void CMDIFrameWnd::MDIRestore(CWnd* pWnd) {
  if (pWnd != nullptr) ::SendMessageW(m_hWndMDIClient, WM_MDIRESTORE, reinterpret_cast<WPARAM>(pWnd->GetSafeHwnd()), 0);
}

// The message swaps the menus without repainting the bar, hence DrawMenuBar. The previous menu is
// not destroyed, so whoever owned it still does.
CMenu* CMDIFrameWnd::MDISetMenu(CMenu* pFrameMenu, CMenu* pWindowMenu) {
  HMENU hPrevious = reinterpret_cast<HMENU>(::SendMessageW(
      m_hWndMDIClient, WM_MDISETMENU, reinterpret_cast<WPARAM>(pFrameMenu ? pFrameMenu->GetSafeHmenu() : nullptr),
      reinterpret_cast<LPARAM>(pWindowMenu ? pWindowMenu->GetSafeHmenu() : nullptr)));
  ::DrawMenuBar(m_hWnd);
  return CMenu::FromHandle(hPrevious);
}

BOOL CMDIFrameWnd::IsMDIMaximized() const {
  BOOL maximized = FALSE;
  MDIGetActive(&maximized);
  return maximized;
}

CFrameWnd* CMDIFrameWnd::GetActiveFrame() {
  CMDIChildWnd* pChild = MDIGetActive();
  return pChild != nullptr ? static_cast<CFrameWnd*>(pChild) : this;
}

CDocument* CMDIFrameWnd::GetActiveDocument() {
  CMDIChildWnd* pChild = MDIGetActive();
  return pChild != nullptr ? pChild->GetActiveDocument() : CFrameWnd::GetActiveDocument();
}

// The first taker ends the search: a command handled by both the active child and the frame runs
// only in the child.
BOOL CMDIFrameWnd::OnCmdMsg(UINT nID, int nCode, void* pExtra, AFX_CMDHANDLERINFO* pHandlerInfo) {
  if (CMDIChildWnd* pChild = MDIGetActive()) {
    if (pChild->OnCmdMsg(nID, nCode, pExtra, pHandlerInfo)) return TRUE;
  }
  return CFrameWnd::OnCmdMsg(nID, nCode, pExtra, pHandlerInfo);
}

void CMDIFrameWnd::OnUpdateFrameTitle(BOOL bAddToTitle) {
  if ((GetStyle() & FWS_ADDTOTITLE) == 0) return;
  BOOL maximized = FALSE;
  CMDIChildWnd* pChild = MDIGetActive(&maximized);
  // A maximised child's name is shown by the system beside the frame's title.
  if (bAddToTitle && pChild != nullptr && !maximized) {
    // A child without a document counts as having no name, so the frame then shows its own title
    // alone. The same null is passed for a maximised child, whose name would otherwise appear
    // twice.
    CDocument* pDoc = pChild->GetActiveDocument();
    UpdateFrameTitleForDocument(pDoc != nullptr ? static_cast<LPCWSTR>(pDoc->GetTitle()) : nullptr);
  } else {
    UpdateFrameTitleForDocument(nullptr);
  }
}

// The message map sends 0xE131 to 0xE134 here, so these four ids must stay consecutive.
// ID_WINDOW_NEW (0xE130) and ID_WINDOW_SPLIT (0xE135) lie just outside and need handlers
// elsewhere.
void CMDIFrameWnd::OnWindowCommand(UINT nID) {
  switch (nID) {
    case ID_WINDOW_ARRANGE:
      ::SendMessageW(m_hWndMDIClient, WM_MDIICONARRANGE, 0, 0);
      break;
    case ID_WINDOW_CASCADE:
      ::SendMessageW(m_hWndMDIClient, WM_MDICASCADE, 0, 0);
      break;
    case ID_WINDOW_TILE_HORZ:
      ::SendMessageW(m_hWndMDIClient, WM_MDITILE, MDITILE_HORIZONTAL, 0);
      break;
    case ID_WINDOW_TILE_VERT:
      ::SendMessageW(m_hWndMDIClient, WM_MDITILE, MDITILE_VERTICAL, 0);
      break;
    default:
      break;
  }
}

// ---- CMDIChildWnd ----------------------------------------------------------------

BEGIN_MESSAGE_MAP(CMDIChildWnd, CFrameWnd)
  ON_WM_SIZE()
  ON_MESSAGE(WM_MDIACTIVATE, &CMDIChildWnd::OnMDIActivate)
  ON_WM_DESTROY()
END_MESSAGE_MAP()

CMDIChildWnd::CMDIChildWnd() = default;

BOOL CMDIChildWnd::PreCreateWindow(CREATESTRUCTW& cs) {
  if (!CFrameWnd::PreCreateWindow(cs)) return FALSE;
  cs.style |= WS_CHILD;
  return TRUE;
}

BOOL CMDIChildWnd::Create(LPCWSTR lpszClassName, LPCWSTR lpszWindowName, DWORD dwStyle, const RECT& rect,
                          CMDIFrameWnd* pParentWnd, CCreateContext* pContext) {
  if (pParentWnd == nullptr) pParentWnd = dynamic_cast<CMDIFrameWnd*>(AfxGetMainWnd());
  // Without a client there is nobody to create the child. This return leaves the object alive,
  // unlike the refusal by PreCreateWindow below, which runs PostNcDestroy and so may delete it.
  if (pParentWnd == nullptr || pParentWnd->m_hWndMDIClient == nullptr) return FALSE;
  m_strTitle = lpszWindowName;

  CREATESTRUCTW cs{};
  cs.lpszClass = lpszClassName;
  cs.lpszName = lpszWindowName;
  cs.style = static_cast<LONG>(dwStyle);
  cs.x = rect.left;
  cs.y = rect.top;
  cs.cx = rect.right - rect.left;
  cs.cy = rect.bottom - rect.top;
  cs.hwndParent = pParentWnd->m_hWndMDIClient;
  cs.hInstance = AfxGetInstanceHandle();
  cs.lpCreateParams = pContext;
  if (!PreCreateWindow(cs)) {
    PostNcDestroy();
    return FALSE;
  }
  // The client makes the window; the context rides in the MDI record.
  MDICREATESTRUCTW mcs{};
  // Copied from cs only after PreCreateWindow, so that its changes count. The MDI record has no
  // field for extended styles, so a dwExStyle set there does not reach the window.
  mcs.szClass = cs.lpszClass;
  mcs.szTitle = cs.lpszName;
  mcs.hOwner = cs.hInstance;
  mcs.x = cs.x;
  mcs.y = cs.y;
  mcs.cx = cs.cx;
  mcs.cy = cs.cy;
  // Both bits are held back so the window does not appear half built; cs.style still has them for
  // the test after creation.
  mcs.style = static_cast<DWORD>(cs.style) & ~static_cast<DWORD>(WS_MAXIMIZE | WS_VISIBLE);
  mcs.lParam = reinterpret_cast<LPARAM>(pContext);

  AfxHookWindowCreate(this);
  HWND hWnd = reinterpret_cast<HWND>(
      ::SendMessageW(pParentWnd->m_hWndMDIClient, WM_MDICREATE, 0, reinterpret_cast<LPARAM>(&mcs)));
  // Removed before the result is tested, so a failed creation cannot leave the hook waiting for
  // some later window.
  AfxUnhookWindowCreate();
  if (hWnd == nullptr) return FALSE;
  // Attaches the object if that did not happen during creation. If it is attached to a different
  // window by now, the next test reports failure.
  if (m_hWnd == nullptr) SubclassWindow(hWnd);
  if (m_hWnd != hWnd) return FALSE;
  // Shown (and maximised) only now that the object is complete.
  if (cs.style & WS_VISIBLE) {
    ::ShowWindow(hWnd, (cs.style & WS_MAXIMIZE) ? SW_SHOWMAXIMIZED : SW_SHOWNORMAL);
    ::SendMessageW(pParentWnd->m_hWndMDIClient, WM_MDIACTIVATE, reinterpret_cast<WPARAM>(hWnd), 0);
  }
  return TRUE;
}

BOOL CMDIChildWnd::LoadFrame(UINT nIDResource, DWORD dwDefaultStyle, CWnd* pParentWnd, CCreateContext* pContext) {
  m_nIDHelp = nIDResource;
  CString fullString;
  fullString.LoadString(nIDResource);
  int newline = fullString.Find(L'\n');
  // "Invoice\nInv" has its newline at 7, giving the title "Invoice"; a string without a newline is
  // used whole.
  m_strTitle = newline < 0 ? fullString : fullString.Left(newline);
  if (pContext != nullptr && pContext->m_pNewDocTemplate != nullptr) {
    // Set before Create, which may activate the child before it returns; OnMDIActivate then
    // already needs this menu. The handle is borrowed from the template.
    m_hMenuShared = pContext->m_pNewDocTemplate->m_hMenuShared;
  }
  // A separate copy, because Create assigns to m_strTitle while still reading the name it was
  // given.
  CString title = m_strTitle;
  // A child whatever the caller asked; shown when it is ready (ActivateFrame).
  dwDefaultStyle |= WS_CHILD;
  // A parent that is not a CMDIFrameWnd becomes null here, and Create then falls back to the main
  // window. After a failure the object may be gone, so no member is touched.
  if (!Create(nullptr, title, dwDefaultStyle, rectDefault, dynamic_cast<CMDIFrameWnd*>(pParentWnd), pContext)) {
    return FALSE;
  }
  m_strTitle = title;
  return TRUE;
}

// The context lies two steps away: WM_CREATE carries the MDI record, and the record's lParam
// carries the context. The record is a local of Create, so use it only during creation.
CCreateContext* CMDIChildWnd::ContextFromCreateStruct(LPCREATESTRUCTW lpcs) {
  if (lpcs == nullptr || lpcs->lpCreateParams == nullptr) return nullptr;
  auto* mcs = static_cast<MDICREATESTRUCTW*>(lpcs->lpCreateParams);
  return reinterpret_cast<CCreateContext*>(mcs->lParam);
}

LRESULT CMDIChildWnd::DefWindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
  return ::DefMDIChildProcW(m_hWnd, message, wParam, lParam);
}

CMDIFrameWnd* CMDIChildWnd::GetMDIFrame() const {
  HWND hWndClient = ::GetParent(m_hWnd);
  HWND hWndFrame = hWndClient != nullptr ? ::GetParent(hWndClient) : nullptr;
  return dynamic_cast<CMDIFrameWnd*>(CWnd::FromHandlePermanent(hWndFrame));
}

void CMDIChildWnd::MDIActivate() {
  ::SendMessageW(::GetParent(m_hWnd), WM_MDIACTIVATE, reinterpret_cast<WPARAM>(m_hWnd), 0);
}

void CMDIChildWnd::MDIDestroy() {
  ::SendMessageW(::GetParent(m_hWnd), WM_MDIDESTROY, reinterpret_cast<WPARAM>(m_hWnd), 0);
}

void CMDIChildWnd::MDIMaximize() {
  ::SendMessageW(::GetParent(m_hWnd), WM_MDIMAXIMIZE, reinterpret_cast<WPARAM>(m_hWnd), 0);
}

void CMDIChildWnd::MDIRestore() {
  ::SendMessageW(::GetParent(m_hWnd), WM_MDIRESTORE, reinterpret_cast<WPARAM>(m_hWnd), 0);
}

void CMDIChildWnd::ActivateFrame(int nCmdShow) {
  BOOL maximized = FALSE;
  CMDIFrameWnd* pFrame = GetMDIFrame();
  if (pFrame != nullptr) pFrame->MDIGetActive(&maximized);
  // A new child joins a maximised set maximised.
  if (nCmdShow == -1) nCmdShow = maximized ? SW_SHOWMAXIMIZED : (IsIconic() ? SW_RESTORE : SW_SHOWNORMAL);
  ShowWindow(nCmdShow);
  if (nCmdShow != SW_HIDE) MDIActivate();
}

BOOL CMDIChildWnd::DestroyWindow() {
  if (m_hWnd == nullptr) return FALSE;
  // The client must take the child off its list and activate the next one.
  MDIDestroy();
  // The object may have deleted itself during MDIDestroy, so nothing after that call may use a
  // member.
  return TRUE;
}

void CMDIChildWnd::OnDestroy() {
  // The last child going gets no deactivation of its own: the frame's title
  // is brought up to date at the next idle update.
  if (CMDIFrameWnd* pFrame = GetMDIFrame()) pFrame->m_nIdleFlags |= CFrameWnd::idleTitle;
  CFrameWnd::OnDestroy();
}

void CMDIChildWnd::OnSize(UINT nType, int cx, int cy) {
  // The child procedure must see every size change (it keeps the maximised state).
  CFrameWnd::OnSize(nType, cx, cy);
}

LRESULT CMDIChildWnd::OnMDIActivate(WPARAM wParam, LPARAM lParam) {
  // The system's child procedure runs first, so the client's state is current when the title code
  // asks for the active child.
  const LRESULT result = Default();
  HWND hWndDeactivate = reinterpret_cast<HWND>(wParam);
  HWND hWndActivate = reinterpret_cast<HWND>(lParam);
  // Both children get this message. Going from A to B, A sees B as the new window and leaves the
  // menu alone, while B puts up its own. When A goes with no successor, the new window is null and
  // the frame's menu returns.
  const BOOL bActivate = hWndActivate == m_hWnd;
  // The frame's menu comes back only when no other child takes over.
  if (bActivate || (hWndDeactivate == m_hWnd && hWndActivate == nullptr)) OnUpdateFrameMenu(bActivate, hWndActivate);
  if (CMDIFrameWnd* pFrame = GetMDIFrame()) {
    pFrame->m_nIdleFlags |= CFrameWnd::idleTitle;
    pFrame->OnUpdateFrameTitle(TRUE);
  }
  return result;
}

void CMDIChildWnd::OnUpdateFrameMenu(BOOL bActivate, HWND) {
  CMDIFrameWnd* pFrame = GetMDIFrame();
  if (pFrame == nullptr) return;
  HMENU hMenu = (bActivate && m_hMenuShared != nullptr) ? m_hMenuShared : pFrame->m_hMenuDefault;
  // Moving between children that share one menu stops here, sparing a swap and a redraw.
  if (hMenu == nullptr || ::GetMenu(pFrame->m_hWnd) == hMenu) return;
  // The popup is searched for in the new menu, so the list of children moves there along with it.
  pFrame->MDISetMenu(CMenu::FromHandle(hMenu), CMenu::FromHandle(pFrame->GetWindowMenuPopup(hMenu)));
}

void CMDIChildWnd::OnUpdateFrameTitle(BOOL bAddToTitle) {
  if ((GetStyle() & FWS_ADDTOTITLE) == 0) return;
  // A child shows its document's name alone; the frame adds its own title.
  CDocument* pDoc = GetActiveDocument();
  CString text = (bAddToTitle && pDoc != nullptr) ? pDoc->GetTitle() : m_strTitle;
  CString current;
  GetWindowText(current);
  // Written only when different, which avoids needless repainting of the caption.
  if (current != text) SetWindowText(text);
}
