#pragma once
// CFrameWnd: a top-level window that holds bars along its edges, one view in
// the space left over, a menu, a title made from its document's name, and a
// status line.
//
// Layout: RecalcLayout hands the client area out through RepositionBars
// (FrameLayout.h): every child with a control-bar id takes its strip by
// answering WM_SIZEPARENT, the child with AFX_IDW_PANE_FIRST gets the rest.
// It runs on every WM_SIZE; a change made while idle work is pending may
// instead set idleLayout in m_nIdleFlags (DelayRecalcLayout) and the layout
// runs at the next WM_IDLEUPDATECMDUI.
//
// Commands go to the active view first (which passes them to its document
// and the document to its template), then to the frame's own map, then to
// the application; the first object with a handler runs it. A frame inside
// another frame (an MDI child) leaves the application to the outer frame.
//
// Titles: with FWS_ADDTOTITLE the window text is built from the frame's title
// (GetTitle) and the active document's title: "Doc - App" with
// FWS_PREFIXTITLE, "App - Doc" without.
//
// Floating windows the frame owns (a CMiniFrameWnd, floating bars) with
// MFS_SYNCACTIVE are told through WM_FLOATSTATUS when the frame is activated,
// deactivated, shown, hidden, enabled or disabled.
//
// Frames created by LoadFrame are usually heap objects: PostNcDestroy
// deletes the object unless m_bAutoDelete was cleared. The frame belongs to
// the thread that created it.

#include <windows.h>

#include "platform/frame/FrameLayout.h"
#include "platform/string/String.h"
#include "platform/wnd/Wnd.h"

class CDocument;
class CDocTemplate;
class CView;
class CMenu;

// Frame style bits, in the low word of the window style of a top-level frame.
constexpr DWORD FWS_ADDTOTITLE = 0x00008000L;
constexpr DWORD FWS_PREFIXTITLE = 0x00004000L;
constexpr DWORD FWS_SNAPTOBARS = 0x00002000L;

// String ids the frame asks the application's resources for.
constexpr UINT AFX_IDS_IDLEMESSAGE = 0xE001;  // the status line's text while nothing is tracked

// What a frame needs to make its view: the view's class, the document it
// shows, the template both came from, and the frame of the last view.
struct CCreateContext {
  CRuntimeClass* m_pNewViewClass = nullptr;
  CDocument* m_pCurrentDoc = nullptr;
  CDocTemplate* m_pNewDocTemplate = nullptr;
  CView* m_pLastView = nullptr;
  CFrameWnd* m_pCurrentFrame = nullptr;
};

class CFrameWnd : public CWnd {
  DECLARE_DYNCREATE(CFrameWnd)
 public:
  CFrameWnd();
  ~CFrameWnd() override;

  // The system's default placement for a new frame.
  static const CRect rectDefault;

  using CWnd::Create;
  // Creates the frame; lpszMenuName names a menu resource (or null).
  virtual BOOL Create(LPCWSTR lpszClassName, LPCWSTR lpszWindowName, DWORD dwStyle = WS_OVERLAPPEDWINDOW,
                      const RECT& rect = rectDefault, CWnd* pParentWnd = nullptr, LPCWSTR lpszMenuName = nullptr,
                      DWORD dwExStyle = 0, CCreateContext* pContext = nullptr);
  // Creates the frame from the resources with id nIDResource: the title is
  // the first line of the string, the menu and the icon of that id when
  // present.
  virtual BOOL LoadFrame(UINT nIDResource, DWORD dwDefaultStyle = WS_OVERLAPPEDWINDOW | FWS_ADDTOTITLE,
                         CWnd* pParentWnd = nullptr, CCreateContext* pContext = nullptr);

  BOOL IsFrameWnd() const override;

  // ---- layout ---------------------------------------------------------------
  enum RepositionFlags { reposDefault = 0, reposQuery = 1, reposExtra = 2 };
  // Lays out bars with ids nIDFirst..nIDLast and gives the rest to the child
  // with nIDLeftOver. reposQuery only measures: the free rectangle (or, with
  // bStretch FALSE, the bars' total size) goes to lpRectParam. reposExtra
  // takes lpRectParam as borders to keep around the left-over child.
  // lpRectClient replaces the client rectangle as the space to share.
  void RepositionBars(UINT nIDFirst, UINT nIDLast, UINT nIDLeftOver, UINT nFlag = reposDefault,
                      LPRECT lpRectParam = nullptr, LPCRECT lpRectClient = nullptr, BOOL bStretch = TRUE);
  virtual void RecalcLayout(BOOL bNotify = TRUE);
  // Asks for RecalcLayout at the next idle update.
  void DelayRecalcLayout(BOOL bNotify = TRUE);

  enum IdleFlags { idleMenu = 1, idleTitle = 2, idleNotify = 4, idleLayout = 8 };
  UINT m_nIdleFlags = 0;

  // ---- views and documents ----------------------------------------------------
  virtual CView* GetActiveView() const;
  virtual void SetActiveView(CView* pViewNew, BOOL bNotify = TRUE);
  virtual CDocument* GetActiveDocument();
  // The frame whose view is active: this one, or an MDI frame's active child.
  virtual CFrameWnd* GetActiveFrame();
  // Makes pDoc's views ready (WM_INITIALUPDATE), activates the first pane's
  // view and shows the frame when bMakeVisible.
  void InitialUpdateFrame(CDocument* pDoc, BOOL bMakeVisible);
  // Shows the frame (nCmdShow -1: as it was, or normally) and brings it forward.
  virtual void ActivateFrame(int nCmdShow = -1);

  // ---- title ---------------------------------------------------------------
  CString GetTitle() const { return m_strTitle; }
  void SetTitle(LPCWSTR lpszTitle) { m_strTitle = lpszTitle; }
  virtual void OnUpdateFrameTitle(BOOL bAddToTitle);
  void UpdateFrameTitleForDocument(LPCWSTR lpszDocName);

  // ---- status line -------------------------------------------------------------
  // The window that shows the status line (the child AFX_IDW_STATUS_BAR of the
  // outermost frame), or null.
  virtual CWnd* GetMessageBar();
  void SetMessageText(LPCWSTR lpszText);
  void SetMessageText(UINT nID);
  // The status-line text of a command: the first line of its string resource.
  virtual void GetMessageString(UINT nID, CString& rMessage) const;

  // Tells the floating windows this frame owns what happened (FS_* flags).
  void NotifyFloatingWindows(DWORD dwFlags);

  BOOL OnCmdMsg(UINT nID, int nCode, void* pExtra, AFX_CMDHANDLERINFO* pHandlerInfo) override;
  BOOL PreTranslateMessage(MSG* pMsg) override;

  BOOL m_bAutoDelete = TRUE;
  BOOL m_bHelpMode = FALSE;  // the help cursor is up (a click asks for help instead of acting)
  HMENU m_hMenuDefault = nullptr;
  UINT m_nIDHelp = 0;
  UINT m_nIDTracking = 0;     // the command whose text the status line should show
  UINT m_nIDLastMessage = 0;  // the command whose text it shows
  CRect m_rectBorder;         // space kept free around the view (reposExtra)

 protected:
  BOOL PreCreateWindow(CREATESTRUCTW& cs) override;
  void PostNcDestroy() override;
  // Creates the view of pContext in the pane; the base does nothing without one.
  virtual BOOL OnCreateClient(LPCREATESTRUCTW lpcs, CCreateContext* pContext);
  CWnd* CreateView(CCreateContext* pContext, UINT nID = AFX_IDW_PANE_FIRST);
  // The context given to Create, as WM_CREATE carries it.
  virtual CCreateContext* ContextFromCreateStruct(LPCREATESTRUCTW lpcs);
  // The frame's accelerators, from the resource of LoadFrame.
  HACCEL m_hAccelTable = nullptr;

  int OnCreate(LPCREATESTRUCTW lpcs);
  void OnSize(UINT nType, int cx, int cy);
  void OnSetFocus(CWnd* pOldWnd);
  void OnActivate(UINT nState, CWnd* pWndOther, BOOL bMinimized);
  void OnShowWindow(BOOL bShow, UINT nStatus);
  void OnEnable(BOOL bEnable);
  void OnDestroy();
  LRESULT OnSetMessageString(WPARAM wParam, LPARAM lParam);
  LRESULT OnPopMessageString(WPARAM wParam, LPARAM lParam);
  void OnMenuSelect(UINT nItemID, UINT nFlags, HMENU hSysMenu);
  LRESULT OnIdleUpdateCmdUI(WPARAM wParam, LPARAM lParam);
  void OnInitMenuPopup(CMenu* pPopupMenu, UINT nIndex, BOOL bSysMenu);

  CString m_strTitle;
  CView* m_pViewActive = nullptr;
  BOOL m_bInRecalcLayout = FALSE;

  DECLARE_MESSAGE_MAP()
};
