/*
 * Runs a frame window from creation to destruction: it loads title, menu, icon and accelerators
 * from one resource id, creates the view while WM_CREATE is handled, and shares the client area
 * among bars and view. Work that can wait is recorded in m_nIdleFlags and done in
 * OnIdleUpdateCmdUI. The active view is the hub: focus, commands and the document name in the
 * title are reached through it. Status text goes through WM_SETMESSAGESTRING to the outermost
 * frame, and changes of activation, visibility and enabling are passed on to the floating windows
 * the frame owns.
 */
#include "platform/frame/FrameWnd.h"

#include "platform/app/WinApp.h"
#include "platform/core/Module.h"
#include "platform/frame/Document.h"
#include "platform/frame/View.h"
#include "platform/gdi/Menu.h"
#include "platform/wnd/CmdUI.h"
#include "platform/wnd/MsgMapEntries.h"

IMPLEMENT_DYNCREATE(CFrameWnd, CWnd)

const CRect CFrameWnd::rectDefault(CW_USEDEFAULT, CW_USEDEFAULT, 0, 0);

BEGIN_MESSAGE_MAP(CFrameWnd, CWnd)
  ON_WM_CREATE()
  ON_WM_SIZE()
  ON_WM_SETFOCUS()
  ON_WM_ACTIVATE()
  ON_WM_SHOWWINDOW()
  ON_WM_ENABLE()
  ON_WM_DESTROY()
  ON_WM_INITMENUPOPUP()
  ON_MESSAGE(WM_SETMESSAGESTRING, &CFrameWnd::OnSetMessageString)
  ON_MESSAGE(WM_POPMESSAGESTRING, &CFrameWnd::OnPopMessageString)
  ON_WM_MENUSELECT()
  ON_MESSAGE(WM_IDLEUPDATECMDUI, &CFrameWnd::OnIdleUpdateCmdUI)
END_MESSAGE_MAP()

CFrameWnd::CFrameWnd() = default;

CFrameWnd::~CFrameWnd() {
  if (m_hAccelTable != nullptr) ::DestroyAcceleratorTable(m_hAccelTable);
}

BOOL CFrameWnd::IsFrameWnd() const { return TRUE; }

BOOL CFrameWnd::PreCreateWindow(CREATESTRUCTW& cs) {
  // A class brush given as a system colour is the colour's index plus one, so that index 0 differs
  // from a null brush.
  if (cs.lpszClass == nullptr) {
    // The view covers the client area; the frame's own background only shows
    // between bars, so it takes the colour of a dialog's face.
    cs.lpszClass =
        AfxRegisterWndClass(CS_DBLCLKS, ::LoadCursorW(nullptr, IDC_ARROW), reinterpret_cast<HBRUSH>(COLOR_BTNFACE + 1));
  }
  // A frame's children are laid out by it: they must not be painted over.
  cs.style |= WS_CLIPCHILDREN;
  return cs.lpszClass != nullptr;
}

BOOL CFrameWnd::Create(LPCWSTR lpszClassName, LPCWSTR lpszWindowName, DWORD dwStyle, const RECT& rect, CWnd* pParentWnd,
                       LPCWSTR lpszMenuName, DWORD dwExStyle, CCreateContext* pContext) {
  // Set before CreateEx because OnCreate runs inside that call: code that asks for the frame's
  // title while the view is being made already finds it.
  m_strTitle = lpszWindowName;
  HMENU hMenu = nullptr;
  // No menu name means a frame without a menu, but a name that cannot be loaded fails the call
  // before any window exists.
  if (lpszMenuName != nullptr) {
    hMenu = ::LoadMenuW(AfxFindResourceHandle(lpszMenuName, RT_MENU), lpszMenuName);
    if (hMenu == nullptr) return FALSE;
  }
  m_hMenuDefault = hMenu;
  if (!CreateEx(dwExStyle, lpszClassName, lpszWindowName, dwStyle, rect.left, rect.top, rect.right - rect.left,
                rect.bottom - rect.top, pParentWnd ? pParentWnd->GetSafeHwnd() : nullptr, hMenu, pContext)) {
    // A menu the window never took is ours to free.
    if (hMenu != nullptr && (m_hWnd == nullptr || ::GetMenu(m_hWnd) != hMenu)) ::DestroyMenu(hMenu);
    m_hMenuDefault = nullptr;
    return FALSE;
  }
  return TRUE;
}

// Only the window itself is required. A missing menu, icon or accelerator table is passed over,
// and FALSE comes only from a failed Create.
BOOL CFrameWnd::LoadFrame(UINT nIDResource, DWORD dwDefaultStyle, CWnd* pParentWnd, CCreateContext* pContext) {
  m_nIDHelp = nIDResource;
  CString fullString;
  fullString.LoadString(nIDResource);
  // Only the first substring is the frame's title: "Main\nDoc" gives "Main", and a string without
  // a newline is used whole.
  int newline = fullString.Find(L'\n');
  m_strTitle = newline < 0 ? fullString : fullString.Left(newline);

  LPCWSTR resource = MAKEINTRESOURCEW(nIDResource);
  HINSTANCE hMenuModule = AfxFindResourceHandle(resource, RT_MENU);
  // Create fails on a menu name it cannot load, so the name is passed only when the resource
  // exists.
  LPCWSTR menuName =
      (hMenuModule != nullptr && ::FindResourceW(hMenuModule, resource, RT_MENU) != nullptr) ? resource : nullptr;
  // Create assigns its window name to m_strTitle; passing a copy avoids assigning the string from
  // its own buffer, and lets the title be put back afterwards.
  CString title = m_strTitle;
  if (!Create(nullptr, title, dwDefaultStyle, rectDefault, pParentWnd, menuName, 0, pContext)) return FALSE;
  m_strTitle = title;

  HINSTANCE hIconModule = AfxFindResourceHandle(resource, RT_GROUP_ICON);
  if (hIconModule != nullptr && ::FindResourceW(hIconModule, resource, RT_GROUP_ICON) != nullptr) {
    HICON hIcon = ::LoadIconW(hIconModule, resource);
    if (hIcon != nullptr) SetIcon(hIcon, TRUE);
  }
  HINSTANCE hAccelModule = AfxFindResourceHandle(resource, RT_ACCELERATOR);
  // A table that is already loaded is kept, so the handle the destructor frees is not overwritten.
  if (hAccelModule != nullptr && m_hAccelTable == nullptr) m_hAccelTable = ::LoadAcceleratorsW(hAccelModule, resource);
  // With a context the title is not refreshed here; InitialUpdateFrame does that once the views
  // have had their initial update.
  if (pContext == nullptr) OnUpdateFrameTitle(TRUE);
  return TRUE;
}

// Reads back the pointer that the creator of the window handed over for WM_CREATE; null when there
// is no structure or nothing was passed.
CCreateContext* CFrameWnd::ContextFromCreateStruct(LPCREATESTRUCTW lpcs) {
  return lpcs != nullptr ? static_cast<CCreateContext*>(lpcs->lpCreateParams) : nullptr;
}

// The view must exist before the layout runs, since it is created with an empty rectangle and gets
// its size from RecalcLayout. Returning -1 makes Windows abandon the creation of the window.
int CFrameWnd::OnCreate(LPCREATESTRUCTW lpcs) {
  if (CWnd::OnCreate(lpcs) == -1) return -1;
  if (!OnCreateClient(lpcs, ContextFromCreateStruct(lpcs))) return -1;
  RecalcLayout();
  return 0;
}

// A missing context or view class counts as success and leaves the frame without a view; only a
// view that was asked for and could not be made fails the frame.
BOOL CFrameWnd::OnCreateClient(LPCREATESTRUCTW, CCreateContext* pContext) {
  if (pContext != nullptr && pContext->m_pNewViewClass != nullptr) {
    if (CreateView(pContext, AFX_IDW_PANE_FIRST) == nullptr) return FALSE;
  }
  return TRUE;
}

CWnd* CFrameWnd::CreateView(CCreateContext* pContext, UINT nID) {
  if (pContext == nullptr || pContext->m_pNewViewClass == nullptr) return nullptr;
  CObject* object = pContext->m_pNewViewClass->CreateObject();
  // Any window class will do as the pane, not only a CView. InitialUpdateFrame later makes the
  // pane the active view only if it is a CView.
  CWnd* pView = dynamic_cast<CWnd*>(object);
  if (pView == nullptr) {
    delete object;
    return nullptr;
  }
  // The view adds itself to the context's document while it is created.
  if (!pView->CreateEx(0, nullptr, nullptr, WS_CHILD | WS_VISIBLE | WS_BORDER, CRect(0, 0, 0, 0), this, nID,
                       pContext)) {
    // A view that got as far as a window deleted itself with it.
    return nullptr;
  }
  return pView;
}

// With m_bAutoDelete set the object must have come from new, and no member may be touched after
// this call.
void CFrameWnd::PostNcDestroy() {
  if (m_bAutoDelete) delete this;
}

// The base class sees the message first. Otherwise a key that matches the accelerator table
// becomes a command for this frame, even when the focus is in a child window, and TRUE keeps it
// from being dispatched as a key as well.
BOOL CFrameWnd::PreTranslateMessage(MSG* pMsg) {
  if (CWnd::PreTranslateMessage(pMsg)) return TRUE;
  if (pMsg->message >= WM_KEYFIRST && pMsg->message <= WM_KEYLAST && m_hAccelTable != nullptr) {
    return ::TranslateAcceleratorW(m_hWnd, m_hAccelTable, pMsg);
  }
  return FALSE;
}

// ---- layout -------------------------------------------------------------------

void CFrameWnd::RepositionBars(UINT nIDFirst, UINT nIDLast, UINT nIDLeftOver, UINT nFlag, LPRECT lpRectParam,
                               LPCRECT lpRectClient, BOOL bStretch) {
  // The structure goes from bar to bar, and each one shrinks rect for the next. In an 800 by 600
  // client area, a 30-high top bar leaves (0, 30, 800, 600) and a 20-high bottom bar then leaves
  // (0, 30, 800, 580) for the left-over child.
  AFX_SIZEPARENTPARAMS layout{};
  layout.bStretch = bStretch;
  if (lpRectClient != nullptr)
    layout.rect = *lpRectClient;
  else
    ::GetClientRect(m_hWnd, &layout.rect);
  // A null batch tells the bars to measure without moving. The 8 is only a starting capacity; the
  // batch grows when more windows are added.
  layout.hDWP = nFlag == reposQuery ? nullptr : ::BeginDeferWindowPos(8);

  HWND hWndLeftOver = nullptr;
  // Z order decides the result: a bar nearer the top takes its strip first, and later bars share
  // what it left.
  for (HWND hWndChild = ::GetTopWindow(m_hWnd); hWndChild != nullptr;
       hWndChild = ::GetNextWindow(hWndChild, GW_HWNDNEXT)) {
    const UINT nID = static_cast<UINT>(::GetDlgCtrlID(hWndChild));
    // Tested before the range, so the left-over child gets no WM_SIZEPARENT even if its id lies
    // within nIDFirst to nIDLast.
    if (nID == nIDLeftOver)
      hWndLeftOver = hWndChild;
    else if (nID >= nIDFirst && nID <= nIDLast)
      ::SendMessageW(hWndChild, WM_SIZEPARENT, 0, reinterpret_cast<LPARAM>(&layout));
  }

  if (nFlag == reposQuery) {
    if (lpRectParam != nullptr) {
      // A stretched query answers the space still free; an unstretched one answers the bars' total
      // size, as a rectangle at the origin.
      if (bStretch)
        *lpRectParam = layout.rect;
      else
        *lpRectParam = CRect(0, 0, layout.sizeTotal.cx, layout.sizeTotal.cy);
    }
    return;
  }
  if (nIDLeftOver != 0 && hWndLeftOver != nullptr) {
    // Here lpRectParam holds a margin for each side, not a rectangle: margins of 2 turn (0, 30,
    // 800, 580) into (2, 32, 798, 578).
    if (nFlag == reposExtra && lpRectParam != nullptr) {
      layout.rect.left += lpRectParam->left;
      layout.rect.top += lpRectParam->top;
      layout.rect.right -= lpRectParam->right;
      layout.rect.bottom -= lpRectParam->bottom;
    }
    // Bars may have used up more than there was: the pane never turns inside out.
    if (layout.rect.right < layout.rect.left) layout.rect.right = layout.rect.left;
    if (layout.rect.bottom < layout.rect.top) layout.rect.bottom = layout.rect.top;
    AfxRepositionWindow(&layout, hWndLeftOver, &layout.rect);
  }
  // The collected moves take effect together here. The handle is null when the batch could not be
  // started or a deferred move failed, and then there is nothing to end.
  if (layout.hDWP != nullptr) ::EndDeferWindowPos(layout.hDWP);
}

void CFrameWnd::RecalcLayout(BOOL) {
  // Moving the children can lead back here through size messages; the flag stops a second layout
  // from starting inside the first.
  if (m_bInRecalcLayout || m_hWnd == nullptr) return;
  m_bInRecalcLayout = TRUE;
  // Cleared before the layout, so that a DelayRecalcLayout call made while it runs stays pending
  // for the next idle pass.
  m_nIdleFlags &= ~(idleLayout | idleNotify);
  RepositionBars(AFX_IDW_CONTROLBAR_FIRST, AFX_IDW_CONTROLBAR_LAST, AFX_IDW_PANE_FIRST, reposExtra, &m_rectBorder);
  m_bInRecalcLayout = FALSE;
}

// Only records the request. However many come in before the next idle message, OnIdleUpdateCmdUI
// answers them with one layout.
void CFrameWnd::DelayRecalcLayout(BOOL bNotify) { m_nIdleFlags |= idleLayout | (bNotify ? idleNotify : 0); }

void CFrameWnd::OnSize(UINT nType, int, int) {
  Default();
  // A minimized window has no useful client area, so bars and view keep their places until it is
  // restored.
  if (nType != SIZE_MINIMIZED) RecalcLayout();
}

LRESULT CFrameWnd::OnIdleUpdateCmdUI(WPARAM, LPARAM) {
  if (m_nIdleFlags & idleLayout) RecalcLayout((m_nIdleFlags & idleNotify) != 0);
  if (m_nIdleFlags & idleTitle) {
    // Cleared first, so that a title request raised during the update is kept for the next pass.
    m_nIdleFlags &= ~idleTitle;
    OnUpdateFrameTitle(TRUE);
  }
  return 0;
}

// ---- views and documents ----------------------------------------------------------

CView* CFrameWnd::GetActiveView() const { return m_pViewActive; }

void CFrameWnd::SetActiveView(CView* pViewNew, BOOL bNotify) {
  CView* pViewOld = m_pViewActive;
  if (pViewNew == pViewOld) return;
  // While the old view is told it is losing activation, GetActiveView answers null; the new view
  // is already in place when its own notice arrives. Without bNotify neither view is told.
  m_pViewActive = nullptr;
  if (pViewOld != nullptr && bNotify) pViewOld->OnActivateView(FALSE, pViewNew, pViewOld);
  m_pViewActive = pViewNew;
  if (pViewNew != nullptr && bNotify) pViewNew->OnActivateView(TRUE, pViewNew, pViewOld);
  // The new view may show another document, so the title is refreshed at the next idle pass.
  m_nIdleFlags |= idleTitle;
}

CDocument* CFrameWnd::GetActiveDocument() {
  CView* pView = GetActiveView();
  return pView != nullptr ? pView->GetDocument() : nullptr;
}

CFrameWnd* CFrameWnd::GetActiveFrame() { return this; }

void CFrameWnd::InitialUpdateFrame(CDocument* pDoc, BOOL bMakeVisible) {
  // A view that is already active is kept. Otherwise the first pane becomes active, without an
  // OnActivateView call.
  if (GetActiveView() == nullptr) {
    CWnd* pPane = CWnd::FromHandlePermanent(::GetDlgItem(m_hWnd, AFX_IDW_PANE_FIRST));
    if (CView* pView = dynamic_cast<CView*>(pPane)) SetActiveView(pView, FALSE);
  }
  // Sent before ActivateFrame, so that the views are set up by the time the frame is shown and
  // painted.
  SendMessageToDescendants(WM_INITIALUPDATE, 0, 0, TRUE, TRUE);
  (void)pDoc;
  OnUpdateFrameTitle(TRUE);
  if (bMakeVisible) {
    ActivateFrame();
    UpdateWindow();
  }
}

void CFrameWnd::ActivateFrame(int nCmdShow) {
  // -1 lets the frame choose: a minimized window is restored, any other is shown as it is.
  if (nCmdShow == -1) nCmdShow = IsIconic() ? SW_RESTORE : SW_SHOW;
  ShowWindow(nCmdShow);
  // Hiding or minimizing leaves the Z order alone; every other show command also raises the frame.
  if (nCmdShow != SW_HIDE && nCmdShow != SW_MINIMIZE && nCmdShow != SW_SHOWMINNOACTIVE) BringWindowToTop();
}

void CFrameWnd::OnSetFocus(CWnd* pOldWnd) {
  // The focus belongs in the view; the frame only passes it on.
  if (m_pViewActive != nullptr && m_pViewActive->GetSafeHwnd() != nullptr)
    m_pViewActive->SetFocus();
  else
    CWnd::OnSetFocus(pOldWnd);
}

// Routes a command from the most specific target outwards: the active view, then the frame's own
// handlers, then the application. The first one to answer TRUE ends the search.
BOOL CFrameWnd::OnCmdMsg(UINT nID, int nCode, void* pExtra, AFX_CMDHANDLERINFO* pHandlerInfo) {
  if (CView* pView = GetActiveView()) {
    if (pView->OnCmdMsg(nID, nCode, pExtra, pHandlerInfo)) return TRUE;
  }
  if (CWnd::OnCmdMsg(nID, nCode, pExtra, pHandlerInfo)) return TRUE;
  // An inner frame (an MDI child) is asked by its outer frame, which asks the
  // application itself: asking here as well would run a handler twice.
  if (GetStyle() & WS_CHILD) return FALSE;
  CWinApp* pApp = AfxGetApp();
  return pApp != nullptr && pApp->OnCmdMsg(nID, nCode, pExtra, pHandlerInfo);
}

// ---- title -----------------------------------------------------------------

void CFrameWnd::OnUpdateFrameTitle(BOOL bAddToTitle) {
  // A frame without this style keeps whatever caption it was given.
  if ((GetStyle() & FWS_ADDTOTITLE) == 0) return;
  CDocument* pDoc = GetActiveDocument();
  if (bAddToTitle && pDoc != nullptr)
    UpdateFrameTitleForDocument(pDoc->GetTitle());
  else
    UpdateFrameTitleForDocument(nullptr);
}

// For the title "App" and the document "Doc1" the caption is "Doc1 - App" with FWS_PREFIXTITLE and
// "App - Doc1" without it. The dash appears only when both parts have text.
void CFrameWnd::UpdateFrameTitleForDocument(LPCWSTR lpszDocName) {
  CString text;
  if (GetStyle() & FWS_PREFIXTITLE) {
    if (lpszDocName != nullptr && *lpszDocName != 0) {
      text = lpszDocName;
      if (!m_strTitle.IsEmpty()) text += L" - ";
    }
    text += m_strTitle;
  } else {
    text = m_strTitle;
    if (lpszDocName != nullptr && *lpszDocName != 0) {
      if (!text.IsEmpty()) text += L" - ";
      text += lpszDocName;
    }
  }
  // Setting an equal text would still repaint the caption.
  CString current;
  GetWindowText(current);
  if (current != text) SetWindowText(text);
}

// ---- status line -------------------------------------------------------------

CWnd* CFrameWnd::GetMessageBar() {
  CFrameWnd* pTop = GetTopLevelFrame();
  HWND hWndFrame = pTop != nullptr ? pTop->m_hWnd : m_hWnd;
  return CWnd::FromHandle(::GetDlgItem(hWndFrame, AFX_IDW_STATUS_BAR));
}

void CFrameWnd::SetMessageText(LPCWSTR lpszText) {
  // SendMessage returns only after the text has been handled, so the caller's string need not
  // outlive this call.
  SendMessage(WM_SETMESSAGESTRING, 0, reinterpret_cast<LPARAM>(lpszText));
}

void CFrameWnd::SetMessageText(UINT nID) { SendMessage(WM_SETMESSAGESTRING, nID, 0); }

void CFrameWnd::GetMessageString(UINT nID, CString& rMessage) const {
  rMessage.Empty();
  CString full;
  // An id without a string leaves the message empty, which blanks the status line when it is
  // shown.
  if (!full.LoadString(nID)) return;
  // The first line is the status-line text; what follows is the tool tip.
  int newline = full.Find(L'\n');
  rMessage = newline < 0 ? full : full.Left(newline);
}

LRESULT CFrameWnd::OnSetMessageString(WPARAM wParam, LPARAM lParam) {
  const UINT previous = m_nIDLastMessage;
  // An inner frame's status line is its outer frame's.
  CFrameWnd* pTop = GetTopLevelFrame();
  // The outer frame keeps the record of the last message, so its answer is returned, not this
  // frame's.
  if (pTop != nullptr && pTop != this) return pTop->SendMessage(WM_SETMESSAGESTRING, wParam, lParam);
  CWnd* pBar = GetMessageBar();
  if (pBar != nullptr) {
    // Explicit text wins over an id; with neither, the empty string clears the line.
    CString text;
    if (lParam != 0)
      text = reinterpret_cast<LPCWSTR>(lParam);
    else if (wParam != 0)
      GetMessageString(static_cast<UINT>(wParam), text);
    pBar->SetWindowText(text);
  }
  // Recorded even without a status bar, so the next call still answers the right previous id.
  // Explicit text sent with wParam 0 records 0.
  m_nIDLastMessage = static_cast<UINT>(wParam);
  m_nIDTracking = static_cast<UINT>(wParam);
  return previous;
}

LRESULT CFrameWnd::OnPopMessageString(WPARAM wParam, LPARAM lParam) {
  return SendMessage(WM_SETMESSAGESTRING, wParam, lParam);
}

void CFrameWnd::OnMenuSelect(UINT nItemID, UINT nFlags, HMENU hSysMenu) {
  // Flags of 0xFFFF with a null menu are how Windows reports that a menu was closed.
  if (nFlags == 0xFFFF && hSysMenu == nullptr) {
    // The menu closed: back to the idle text.
    m_nIDTracking = AFX_IDS_IDLEMESSAGE;
  } else if (nItemID == 0 || (nFlags & (MF_SEPARATOR | MF_POPUP))) {
    // Separators and submenus have no message of their own. For a submenu nItemID is a position,
    // not a command id, so it must not be looked up as a string.
    m_nIDTracking = 0;
  } else {
    m_nIDTracking = nItemID;
  }
  // Moving between items with the same message id sends nothing.
  if (m_nIDTracking != m_nIDLastMessage) SendMessage(WM_SETMESSAGESTRING, m_nIDTracking, 0);
}

void CFrameWnd::OnInitMenuPopup(CMenu* pPopupMenu, UINT, BOOL bSysMenu) {
  Default();
  if (bSysMenu || pPopupMenu == nullptr) return;
  // Each item asks the command routing for its state, as bar buttons do.
  CCmdUI state;
  // One CCmdUI serves the whole menu; the loop sets the id and index anew for each item it
  // updates.
  state.m_pMenu = pPopupMenu;
  const UINT count = static_cast<UINT>(::GetMenuItemCount(pPopupMenu->GetSafeHmenu()));
  for (UINT index = 0; index < count; ++index) {
    // A separator reads as 0 and an item that opens a submenu as -1.
    const UINT nID = ::GetMenuItemID(pPopupMenu->GetSafeHmenu(), static_cast<int>(index));
    // Separators, submenus, and the system's own ids (window list, system commands) are left alone.
    if (nID == 0 || nID == static_cast<UINT>(-1) || nID >= 0xF000) continue;
    state.m_nID = nID;
    state.m_nIndex = index;
    state.DoUpdate(this, TRUE);
  }
}

// ---- floating windows --------------------------------------------------------------

namespace {
// Carries the arguments through the single LPARAM of the enumeration. It can live on the caller's
// stack because EnumThreadWindows returns only after the last callback.
struct FloatNotice {
  HWND hWndFrame;
  DWORD dwFlags;
};

BOOL CALLBACK notifyFloating(HWND hWnd, LPARAM lParam) {
  auto* notice = reinterpret_cast<FloatNotice*>(lParam);
  // Only windows owned directly by the frame are told. TRUE is returned for the others too, since
  // FALSE would end the enumeration early.
  if (::GetWindow(hWnd, GW_OWNER) != notice->hWndFrame) return TRUE;
  ::SendMessageW(hWnd, WM_FLOATSTATUS, notice->dwFlags, 0);
  return TRUE;
}
}  // namespace

// Enumerates the windows of the calling thread, so floating windows created on another thread are
// not reached.
void CFrameWnd::NotifyFloatingWindows(DWORD dwFlags) {
  if (m_hWnd == nullptr) return;
  FloatNotice notice{m_hWnd, dwFlags};
  ::EnumThreadWindows(::GetCurrentThreadId(), &notifyFloating, reinterpret_cast<LPARAM>(&notice));
}

void CFrameWnd::OnActivate(UINT nState, CWnd* pWndOther, BOOL bMinimized) {
  CWnd::OnActivate(nState, pWndOther, bMinimized);
  if (GetStyle() & WS_CHILD) return;
  // A frame activated while minimized does not count as active here and goes on to the checks
  // below.
  if (nState != WA_INACTIVE && !bMinimized) {
    NotifyFloatingWindows(FS_ACTIVATE);
    return;
  }
  // Activation moving to a window this frame owns (its mini-frame) keeps
  // the floating windows shown as active.
  HWND hWndOther = pWndOther != nullptr ? pWndOther->GetSafeHwnd() : nullptr;
  if (hWndOther != nullptr && ::GetWindow(hWndOther, GW_OWNER) == m_hWnd) return;
  NotifyFloatingWindows(FS_DEACTIVATE);
}

void CFrameWnd::OnShowWindow(BOOL bShow, UINT nStatus) {
  CWnd::OnShowWindow(bShow, nStatus);
  if (GetStyle() & WS_CHILD) return;
  // An inner frame has returned above; only a frame without WS_CHILD speaks for its floating
  // windows.
  NotifyFloatingWindows(bShow ? FS_SHOW : FS_HIDE);
}

void CFrameWnd::OnEnable(BOOL bEnable) {
  CWnd::OnEnable(bEnable);
  if (GetStyle() & WS_CHILD) return;
  // Disabling the frame, as a modal dialog does to its owner, is passed on to its floating
  // windows, and so is enabling it again.
  NotifyFloatingWindows(bEnable ? FS_ENABLE : FS_DISABLE);
}

void CFrameWnd::OnDestroy() {
  // Child windows are destroyed after their parent's WM_DESTROY, and the view object may go with
  // its window. Dropping the pointer now keeps later focus, command and title calls from reaching
  // it.
  m_pViewActive = nullptr;
  // The window destroys the menu it shows. A menu it borrowed (an MDI
  // child's shared menu) belongs to its template: the frame's own goes back
  // on first, so that it is the one destroyed.
  if (::GetMenu(m_hWnd) != m_hMenuDefault && (GetStyle() & WS_CHILD) == 0) ::SetMenu(m_hWnd, m_hMenuDefault);
  // The window destroys this menu along with itself, so the handle must not be used again.
  m_hMenuDefault = nullptr;
  CWnd::OnDestroy();
}
