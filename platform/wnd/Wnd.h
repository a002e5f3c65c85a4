#pragma once
// CWnd: a C++ object attached to a window handle.
//
// Attachment: each thread keeps its own map from window handles to objects.
// A window created through CreateEx (or a dialog through CDialog) is attached
// by a per-thread creation hook before its first message (WM_NCCREATE), so
// WM_CREATE and WM_INITDIALOG already reach the object. SubclassWindow
// attaches an existing window. The object is detached when the window gets
// WM_NCDESTROY, after which PostNcDestroy runs (it may delete the object).
// Objects, attachment and dispatch belong to the window's thread.
//
// Dispatch: the layer's window procedure keeps the message being handled as
// the thread's current message (GetCurrentMessage, used by Default), calls
// WindowProc, which walks the class's message maps (OnWndMsg) and otherwise
// calls DefWindowProc (the window's previous procedure). Control
// notifications are first offered to the control's own object (reflection:
// ON_CONTROL_REFLECT, ON_WM_CTLCOLOR_REFLECT) and then to the parent's map.
// Commands (WM_COMMAND) and notifications (WM_NOTIFY, matched by the sender's
// id) reach the parent's map through the virtual OnCmdMsg: a class that
// passes commands on (a frame to its active view, the view to its document,
// then the application) overrides OnCmdMsg and nothing else.
// Any exception escaping a handler is caught at the window procedure (the
// application's ProcessWndProcException decides the result) and never unwinds
// through the system.
//
// Temporary objects from FromHandle (for windows without an object of their
// own on this thread) belong to the thread and live until AfxDeleteTempMaps or
// the thread's end; do not keep them.

#include <windows.h>
#include <commctrl.h>

#include <atomic>

#include "platform/core/CmdTarget.h"
#include "platform/gdi/Geometry.h"
#include "platform/string/String.h"

class CDC;
class CFont;
class CFrameWnd;
class CMenu;
namespace platform {
class ThreadState;
}

class CScrollBar;

// Flags for RunModalLoop: show the window when the queue first empties; send
// the owner no WM_ENTERIDLE; send the window no WM_KICKIDLE.
constexpr DWORD MLF_SHOWONIDLE = 0x0001;
constexpr DWORD MLF_NOIDLEMSG = 0x0002;
constexpr DWORD MLF_NOKICKIDLE = 0x0004;

class CWnd : public CCmdTarget {
  DECLARE_DYNCREATE(CWnd)
 public:
  CWnd();
  ~CWnd() override;

  HWND m_hWnd = nullptr;
  operator HWND() const { return m_hWnd; }
  HWND GetSafeHwnd() const { return m_hWnd; }
  bool operator==(const CWnd& other) const { return m_hWnd == other.m_hWnd; }
  bool operator!=(const CWnd& other) const { return m_hWnd != other.m_hWnd; }

  // ---- attachment -----------------------------------------------------------
  // The object attached to the window on this thread, else a temporary one;
  // null for a null handle.
  static CWnd* FromHandle(HWND hWnd);
  // The object attached to the window on this thread, or null.
  static CWnd* FromHandlePermanent(HWND hWnd);
  BOOL Attach(HWND hWndNew);
  HWND Detach();
  // Routes the window's messages through this object; PreSubclassWindow runs
  // first, with m_hWnd already set.
  BOOL SubclassWindow(HWND hWnd);
  BOOL SubclassDlgItem(UINT nID, CWnd* pParent);
  HWND UnsubclassWindow();
  virtual void PreSubclassWindow();

  // ---- creation and destruction ----------------------------------------------
  virtual BOOL PreCreateWindow(CREATESTRUCTW& cs);
  virtual BOOL CreateEx(DWORD dwExStyle, LPCWSTR lpszClassName, LPCWSTR lpszWindowName, DWORD dwStyle, int x, int y,
                        int nWidth, int nHeight, HWND hWndParent, HMENU nIDorHMenu, LPVOID lpParam = nullptr);
  virtual BOOL CreateEx(DWORD dwExStyle, LPCWSTR lpszClassName, LPCWSTR lpszWindowName, DWORD dwStyle, const RECT& rect,
                        CWnd* pParentWnd, UINT nID, LPVOID lpParam = nullptr);
  virtual BOOL Create(LPCWSTR lpszClassName, LPCWSTR lpszWindowName, DWORD dwStyle, const RECT& rect, CWnd* pParentWnd,
                      UINT nID, void* pContext = nullptr);
  virtual BOOL DestroyWindow();
  // Runs after the window is gone and the object detached; may delete this.
  virtual void PostNcDestroy();

  // ---- dispatch --------------------------------------------------------------
  virtual LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam);
  virtual BOOL OnWndMsg(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* pResult);
  virtual LRESULT DefWindowProc(UINT message, WPARAM wParam, LPARAM lParam);
  // The default processing of the message being handled on this thread.
  LRESULT Default();
  static const MSG* GetCurrentMessage();
  virtual BOOL OnCommand(WPARAM wParam, LPARAM lParam);
  virtual BOOL OnNotify(WPARAM wParam, LPARAM lParam, LRESULT* pResult);
  // A message from the parent about this control; offers it to the reflection entries.
  virtual BOOL OnChildNotify(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* pResult);
  BOOL ReflectChildNotify(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* pResult);
  // Offers the parent's message to the child's object; TRUE when the child handled it.
  static BOOL ReflectMessage(HWND hWndChild, UINT message, WPARAM wParam, LPARAM lParam, LRESULT* pResult);
  virtual BOOL PreTranslateMessage(MSG* pMsg);
  // Offers pMsg to the objects of its target window and of each parent up to
  // the top-level window (or hWndStop); TRUE when one consumed it.
  static BOOL WalkPreTranslateTree(HWND hWndStop, MSG* pMsg);

  // ---- modal loop -----------------------------------------------------------
  // Pumps this thread's messages until EndModalLoop, WM_QUIT (posted again for
  // the outer loop) or the window's end. Whenever the queue empties after a
  // message that counts for idle work (AfxIsIdleMessage), the owner gets
  // WM_ENTERIDLE once and the window WM_KICKIDLE with a rising count until it
  // answers 0.
  int RunModalLoop(DWORD dwFlags = 0);
  BOOL ContinueModal() const { return m_bContinueModal.load(); }
  // May be called from any thread; wakes the loop.
  void EndModalLoop(int nResult);
  // The window a modal window should be owned by: the parent's top-level
  // window, or the main window of this thread's application when none.
  static HWND GetSafeOwner(CWnd* pParent, HWND* pWndTop = nullptr);

  // ---- idle updates -----------------------------------------------------------
  // Sends the message to every child (every descendant when bDeep); with
  // bOnlyPerm only to windows with an object on this thread, whose handlers
  // are then called directly.
  void SendMessageToDescendants(UINT message, WPARAM wParam = 0, LPARAM lParam = 0, BOOL bDeep = TRUE,
                                BOOL bOnlyPerm = FALSE) const;
  static void SendMessageToDescendants(HWND hWnd, UINT message, WPARAM wParam, LPARAM lParam, BOOL bDeep,
                                       BOOL bOnlyPerm);
  // Updates the state of this window's child controls from their command
  // handlers: the control's own ON_UPDATE_COMMAND_UI_REFLECT first, then this
  // window's map, then pTarget's routing. With bDisableIfNoHndler a push
  // button whose command nobody handles is disabled (other controls, and
  // buttons that change their own state, are left alone).
  void UpdateDialogControls(CCmdTarget* pTarget, BOOL bDisableIfNoHndler);

  // ---- wrappers -------------------------------------------------------------
  DWORD GetStyle() const { return static_cast<DWORD>(::GetWindowLongPtrW(m_hWnd, GWL_STYLE)); }
  DWORD GetExStyle() const { return static_cast<DWORD>(::GetWindowLongPtrW(m_hWnd, GWL_EXSTYLE)); }
  BOOL ModifyStyle(DWORD dwRemove, DWORD dwAdd, UINT nFlags = 0);
  BOOL ModifyStyleEx(DWORD dwRemove, DWORD dwAdd, UINT nFlags = 0);
  static BOOL ModifyStyle(HWND hWnd, DWORD dwRemove, DWORD dwAdd, UINT nFlags);
  static BOOL ModifyStyleEx(HWND hWnd, DWORD dwRemove, DWORD dwAdd, UINT nFlags);

  LRESULT SendMessage(UINT message, WPARAM wParam = 0, LPARAM lParam = 0) const {
    return ::SendMessageW(m_hWnd, message, wParam, lParam);
  }
  BOOL PostMessage(UINT message, WPARAM wParam = 0, LPARAM lParam = 0) const {
    return ::PostMessageW(m_hWnd, message, wParam, lParam);
  }

  void SetWindowText(LPCWSTR lpszString) { ::SetWindowTextW(m_hWnd, lpszString); }
  int GetWindowText(LPWSTR lpszString, int nMaxCount) const { return ::GetWindowTextW(m_hWnd, lpszString, nMaxCount); }
  void GetWindowText(CString& rString) const;
  int GetWindowTextLength() const { return ::GetWindowTextLengthW(m_hWnd); }
  void SetFont(CFont* pFont, BOOL bRedraw = TRUE);
  CFont* GetFont() const;

  int GetDlgCtrlID() const { return ::GetDlgCtrlID(m_hWnd); }
  int SetDlgCtrlID(int nID) { return static_cast<int>(::SetWindowLongPtrW(m_hWnd, GWLP_ID, nID)); }
  CWnd* GetDlgItem(int nID) const { return FromHandle(::GetDlgItem(m_hWnd, nID)); }
  void GetDlgItem(int nID, HWND* phWnd) const { *phWnd = ::GetDlgItem(m_hWnd, nID); }
  void SetDlgItemText(int nID, LPCWSTR lpszString) { ::SetDlgItemTextW(m_hWnd, nID, lpszString); }
  int GetDlgItemText(int nID, CString& rString) const;
  LRESULT SendDlgItemMessage(int nID, UINT message, WPARAM wParam = 0, LPARAM lParam = 0) const {
    return ::SendDlgItemMessageW(m_hWnd, nID, message, wParam, lParam);
  }
  void CheckDlgButton(int nIDButton, UINT nCheck) { ::CheckDlgButton(m_hWnd, nIDButton, nCheck); }
  UINT IsDlgButtonChecked(int nIDButton) const { return ::IsDlgButtonChecked(m_hWnd, nIDButton); }
  void CheckRadioButton(int nIDFirst, int nIDLast, int nIDCheck) {
    ::CheckRadioButton(m_hWnd, nIDFirst, nIDLast, nIDCheck);
  }

  BOOL ShowWindow(int nCmdShow) { return ::ShowWindow(m_hWnd, nCmdShow); }
  BOOL IsWindowVisible() const { return ::IsWindowVisible(m_hWnd); }
  BOOL IsWindowEnabled() const { return ::IsWindowEnabled(m_hWnd); }
  BOOL EnableWindow(BOOL bEnable = TRUE) { return ::EnableWindow(m_hWnd, bEnable); }
  BOOL IsIconic() const { return ::IsIconic(m_hWnd); }
  BOOL IsZoomed() const { return ::IsZoomed(m_hWnd); }
  BOOL IsChild(const CWnd* pWnd) const { return pWnd != nullptr && ::IsChild(m_hWnd, pWnd->m_hWnd); }
  BOOL UpdateWindow() { return ::UpdateWindow(m_hWnd); }
  void Invalidate(BOOL bErase = TRUE) { ::InvalidateRect(m_hWnd, nullptr, bErase); }
  void InvalidateRect(LPCRECT lpRect, BOOL bErase = TRUE) { ::InvalidateRect(m_hWnd, lpRect, bErase); }
  void ValidateRect(LPCRECT lpRect) { ::ValidateRect(m_hWnd, lpRect); }
  BOOL RedrawWindow(LPCRECT lpRectUpdate = nullptr, HRGN hrgnUpdate = nullptr,
                    UINT flags = RDW_INVALIDATE | RDW_UPDATENOW | RDW_ERASE) {
    return ::RedrawWindow(m_hWnd, lpRectUpdate, hrgnUpdate, flags);
  }
  void SetRedraw(BOOL bRedraw = TRUE) { ::SendMessageW(m_hWnd, WM_SETREDRAW, bRedraw, 0); }

  void MoveWindow(int x, int y, int nWidth, int nHeight, BOOL bRepaint = TRUE) {
    ::MoveWindow(m_hWnd, x, y, nWidth, nHeight, bRepaint);
  }
  void MoveWindow(LPCRECT lpRect, BOOL bRepaint = TRUE) {
    MoveWindow(lpRect->left, lpRect->top, lpRect->right - lpRect->left, lpRect->bottom - lpRect->top, bRepaint);
  }
  BOOL SetWindowPos(const CWnd* pWndInsertAfter, int x, int y, int cx, int cy, UINT nFlags);
  // Insert-after positions for SetWindowPos (HWND_TOP, HWND_BOTTOM, HWND_TOPMOST, HWND_NOTOPMOST).
  static const CWnd wndTop;
  static const CWnd wndBottom;
  static const CWnd wndTopMost;
  static const CWnd wndNoTopMost;
  void GetWindowRect(LPRECT lpRect) const { ::GetWindowRect(m_hWnd, lpRect); }
  void GetClientRect(LPRECT lpRect) const { ::GetClientRect(m_hWnd, lpRect); }
  void ClientToScreen(LPPOINT lpPoint) const { ::ClientToScreen(m_hWnd, lpPoint); }
  void ClientToScreen(LPRECT lpRect) const;
  void ScreenToClient(LPPOINT lpPoint) const { ::ScreenToClient(m_hWnd, lpPoint); }
  void ScreenToClient(LPRECT lpRect) const;
  void MapWindowPoints(CWnd* pwndTo, LPRECT lpRect) const {
    ::MapWindowPoints(m_hWnd, pwndTo ? pwndTo->m_hWnd : nullptr, reinterpret_cast<LPPOINT>(lpRect), 2);
  }
  void CenterWindow(CWnd* pAlternateOwner = nullptr);

  CWnd* GetParent() const { return FromHandle(::GetParent(m_hWnd)); }
  CWnd* SetParent(CWnd* pWndNewParent) {
    return FromHandle(::SetParent(m_hWnd, pWndNewParent ? pWndNewParent->m_hWnd : nullptr));
  }
  CWnd* GetOwner() const { return FromHandle(::GetWindow(m_hWnd, GW_OWNER)); }
  CWnd* GetWindow(UINT nCmd) const { return FromHandle(::GetWindow(m_hWnd, nCmd)); }
  CWnd* GetTopLevelParent() const;
  static CWnd* GetDesktopWindow() { return FromHandle(::GetDesktopWindow()); }
  static CWnd* GetFocus() { return FromHandle(::GetFocus()); }
  static CWnd* GetActiveWindow() { return FromHandle(::GetActiveWindow()); }
  static CWnd* GetForegroundWindow() { return FromHandle(::GetForegroundWindow()); }
  static CWnd* FindWindow(LPCWSTR lpszClassName, LPCWSTR lpszWindowName) {
    return FromHandle(::FindWindowW(lpszClassName, lpszWindowName));
  }
  CWnd* SetFocus() { return FromHandle(::SetFocus(m_hWnd)); }
  CWnd* SetActiveWindow() { return FromHandle(::SetActiveWindow(m_hWnd)); }
  BOOL SetForegroundWindow() { return ::SetForegroundWindow(m_hWnd); }
  void BringWindowToTop() { ::BringWindowToTop(m_hWnd); }

  HICON SetIcon(HICON hIcon, BOOL bBigIcon) {
    return reinterpret_cast<HICON>(
        ::SendMessageW(m_hWnd, WM_SETICON, bBigIcon ? ICON_BIG : ICON_SMALL, reinterpret_cast<LPARAM>(hIcon)));
  }
  HICON GetIcon(BOOL bBigIcon) const {
    return reinterpret_cast<HICON>(::SendMessageW(m_hWnd, WM_GETICON, bBigIcon ? ICON_BIG : ICON_SMALL, 0));
  }
  CMenu* GetSystemMenu(BOOL bRevert) const;
  CMenu* GetMenu() const;

  UINT_PTR SetTimer(UINT_PTR nIDEvent, UINT nElapse, TIMERPROC lpfnTimer = nullptr) {
    return ::SetTimer(m_hWnd, nIDEvent, nElapse, lpfnTimer);
  }
  BOOL KillTimer(UINT_PTR nIDEvent) { return ::KillTimer(m_hWnd, nIDEvent); }

  CDC* GetDC();
  CDC* GetWindowDC();
  int ReleaseDC(CDC* pDC);

  // ---- frames (the frame classes live in platform/frame) ----------------------
  // TRUE for a frame window (CFrameWnd and what derives from it).
  virtual BOOL IsFrameWnd() const;
  // The nearest frame among the parents; null when none. A child of an MDI
  // child frame gets that child frame.
  CFrameWnd* GetParentFrame() const;
  // The outermost frame this window lies in (itself when it is one).
  CFrameWnd* GetTopLevelFrame() const;

 protected:
  // ---- default message handlers: each passes the message on with Default() ----
  int OnCreate(LPCREATESTRUCTW lpCreateStruct);
  void OnDestroy();
  void OnNcDestroy();
  void OnClose();
  void OnPaint();
  BOOL OnEraseBkgnd(CDC* pDC);
  void OnSize(UINT nType, int cx, int cy);
  void OnMove(int x, int y);
  void OnTimer(UINT_PTR nIDEvent);
  void OnLButtonDown(UINT nFlags, CPoint point);
  void OnLButtonUp(UINT nFlags, CPoint point);
  void OnLButtonDblClk(UINT nFlags, CPoint point);
  void OnRButtonDown(UINT nFlags, CPoint point);
  void OnRButtonUp(UINT nFlags, CPoint point);
  void OnMouseMove(UINT nFlags, CPoint point);
  void OnKeyDown(UINT nChar, UINT nRepCnt, UINT nFlags);
  void OnSysCommand(UINT nID, LPARAM lParam);
  void OnInitMenuPopup(CMenu* pPopupMenu, UINT nIndex, BOOL bSysMenu);
  void OnShowWindow(BOOL bShow, UINT nStatus);
  void OnWindowPosChanging(WINDOWPOS* lpwndpos);
  void OnWindowPosChanged(WINDOWPOS* lpwndpos);
  BOOL OnSetCursor(CWnd* pWnd, UINT nHitTest, UINT message);
  HCURSOR OnQueryDragIcon();
  BOOL OnHelpInfo(HELPINFO* pHelpInfo);
  void OnSetFocus(CWnd* pOldWnd);
  void OnKillFocus(CWnd* pNewWnd);
  void OnActivate(UINT nState, CWnd* pWndOther, BOOL bMinimized);
  void OnEnable(BOOL bEnable);
  // Offers the colour request to the control first (ON_WM_CTLCOLOR_REFLECT).
  HBRUSH OnCtlColor(CDC* pDC, CWnd* pWnd, UINT nCtlColor);

  // ---- non-client, painting, style, input and system handlers (MsgMapWindow.h,
  // MsgMapNonClient.h, MsgMapMouse.h, MsgMapKeyboard.h); each passes the message on ----
  BOOL OnNcCreate(LPCREATESTRUCTW lpCreateStruct);
  void OnNcCalcSize(BOOL bCalcValidRects, NCCALCSIZE_PARAMS* lpncsp);
  void OnNcPaint();
  LRESULT OnNcHitTest(CPoint point);
  BOOL OnNcActivate(BOOL bActive);
  void OnNcMouseMove(UINT nHitTest, CPoint point);
  void OnNcLButtonDown(UINT nHitTest, CPoint point);
  void OnNcLButtonUp(UINT nHitTest, CPoint point);
  void OnNcLButtonDblClk(UINT nHitTest, CPoint point);
  void OnNcRButtonDown(UINT nHitTest, CPoint point);
  void OnNcRButtonUp(UINT nHitTest, CPoint point);
  void OnNcMButtonDown(UINT nHitTest, CPoint point);
  void OnNcMButtonUp(UINT nHitTest, CPoint point);
  void OnNcMouseHover(UINT nHitTest, CPoint point);
  void OnNcMouseLeave();
  LRESULT OnPrint(CDC* pDC, UINT nFlags);
  LRESULT OnPrintClient(CDC* pDC, UINT nFlags);
  void OnSyncPaint();
  void OnStyleChanging(int nStyleType, LPSTYLESTRUCT lpStyleStruct);
  void OnStyleChanged(int nStyleType, LPSTYLESTRUCT lpStyleStruct);
  void OnGetMinMaxInfo(MINMAXINFO* lpMMI);
  void OnEnterSizeMove();
  void OnExitSizeMove();
  LRESULT OnSetText(WPARAM wParam, LPARAM lParam);
  LRESULT OnSetIcon(WPARAM wParam, LPARAM lParam);
  LRESULT OnGetObject(WPARAM wParam, LPARAM lParam);
  void OnUpdateUIState(UINT nAction, UINT nUIElement);
  UINT OnQueryUIState();
  int OnMouseActivate(CWnd* pDesktopWnd, UINT nHitTest, UINT message);
  void OnActivateApp(BOOL bActive, DWORD dwThreadID);
  void OnCancelMode();
  void OnCaptureChanged(CWnd* pWnd);
  void OnContextMenu(CWnd* pWnd, CPoint pos);
  void OnInitMenu(CMenu* pMenu);
  void OnMenuSelect(UINT nItemID, UINT nFlags, HMENU hSysMenu);
  LRESULT OnMenuChar(UINT nChar, UINT nFlags, CMenu* pMenu);
  void OnEnterMenuLoop(BOOL bIsTrackPopupMenu);
  void OnExitMenuLoop(BOOL bIsTrackPopupMenu);
  void OnUnInitMenuPopup(CMenu* pPopupMenu, UINT nFlags);
  void OnSysColorChange();
  void OnSettingChange(UINT uFlags, LPCWSTR lpszSection);
  void OnSessionChange(UINT nSessionState, UINT nId);
  void OnCompositionChanged();
  void OnDrawItem(int nIDCtl, LPDRAWITEMSTRUCT lpDrawItemStruct);
  void OnMeasureItem(int nIDCtl, LPMEASUREITEMSTRUCT lpMeasureItemStruct);
  UINT OnGetDlgCode();
  void OnKeyUp(UINT nChar, UINT nRepCnt, UINT nFlags);
  void OnChar(UINT nChar, UINT nRepCnt, UINT nFlags);
  void OnSysKeyDown(UINT nChar, UINT nRepCnt, UINT nFlags);
  void OnSysKeyUp(UINT nChar, UINT nRepCnt, UINT nFlags);
  void OnSysChar(UINT nChar, UINT nRepCnt, UINT nFlags);
  void OnRButtonDblClk(UINT nFlags, CPoint point);
  void OnMButtonDown(UINT nFlags, CPoint point);
  void OnMButtonUp(UINT nFlags, CPoint point);
  void OnMButtonDblClk(UINT nFlags, CPoint point);
  void OnMouseHover(UINT nFlags, CPoint point);
  void OnMouseLeave();
  BOOL OnMouseWheel(UINT nFlags, short zDelta, CPoint pt);
  void OnMouseHWheel(UINT nFlags, short zDelta, CPoint pt);
  void OnHScroll(UINT nSBCode, UINT nPos, CScrollBar* pScrollBar);
  void OnVScroll(UINT nSBCode, UINT nPos, CScrollBar* pScrollBar);

 public:
  // ---- window flags, tool tips, input -----------------------------------------
  // WF_* bits; the layer keeps them per object, never in the window.
  UINT m_nFlags = 0;
  // Shows tool tips for the tools OnToolHitTest finds under the cursor: the
  // mouse messages of this window and its children (those without tool tips
  // of their own) are relayed, as they pass the pre-translate chain, to one
  // tooltip control per thread. Returns whether they were on before.
  BOOL EnableToolTips(BOOL bEnable = TRUE);
  // The tool under point (client coordinates): fills pTI (hwnd, uId, uFlags,
  // rect, lpszText) and returns its id, or -1 when there is none. A text other
  // than LPSTR_TEXTCALLBACKW must come from malloc: the relay frees it. The
  // default answers for the visible child window under the point, named by its
  // handle, its text asked for with TTN_NEEDTEXTW.
  virtual INT_PTR OnToolHitTest(CPoint point, TOOLINFOW* pTI) const;
  // Relays one message to the thread's tooltip control on behalf of this
  // window (called by PreTranslateMessage when tool tips are on).
  void FilterToolTipMessage(MSG* pMsg);
  // Hides the thread's tool tip (with bKeys, a key press hides it as well).
  static void CancelToolTips(BOOL bKeys = FALSE);
  // Keyboard and mouse messages go through the dialog manager of this window.
  BOOL PreTranslateInput(LPMSG lpMsg);
  // The scroll-bar control standing for this window's own bar (SB_HORZ,
  // SB_VERT); null when the window uses its built-in bars.
  virtual CScrollBar* GetScrollBarCtrl(int nBar) const;
  // Sets up hDC for a control drawn on a grey (button-face) background: FALSE
  // for edit and list controls, which keep their own colours; otherwise the
  // text colour clrText (unless CLR_DEFAULT), the face colour behind text and
  // TRUE when hbrGray is the brush to answer.
  static BOOL GrayCtlColor(HDC hDC, HWND hWnd, UINT nCtlColor, HBRUSH hbrGray, COLORREF clrText);

 protected:
  WNDPROC m_pfnSuper = nullptr;  // the window's procedure before this object took it
  DWORD m_nAttachedThread = 0;   // thread whose map holds this object; 0 when not attached
  std::atomic<bool> m_bContinueModal{false};
  std::atomic<int> m_nModalResult{-1};

 private:
  friend LRESULT AfxCallWndProc(CWnd* pWnd, HWND hWnd, UINT nMsg, WPARAM wParam, LPARAM lParam);
  friend LRESULT CALLBACK AfxWndProc(HWND hWnd, UINT nMsg, WPARAM wParam, LPARAM lParam);
  // The body of both, with the calling thread's state already looked up.
  static LRESULT CallWndProc(platform::ThreadState& state, CWnd* pWnd, HWND hWnd, UINT nMsg, WPARAM wParam,
                             LPARAM lParam);
  friend LRESULT CALLBACK AfxCbtFilterHook(int code, WPARAM wParam, LPARAM lParam);
  explicit CWnd(HWND hWndSpecial) : m_hWnd(hWndSpecial) {}  // the wndTop... markers, never attached
  void AttachCreatedWindow(HWND hWnd);                      // called by the creation hook
  void DetachDestroyedWindow(HWND hWnd);

  DECLARE_MESSAGE_MAP()
};

// The layer's window procedure, and the call it makes for an attached window.
LRESULT CALLBACK AfxWndProc(HWND hWnd, UINT nMsg, WPARAM wParam, LPARAM lParam);
LRESULT AfxCallWndProc(CWnd* pWnd, HWND hWnd, UINT nMsg, WPARAM wParam, LPARAM lParam);
// Arms the creation hook: the next window this thread creates is attached to pWnd.
void AfxHookWindowCreate(CWnd* pWnd);
// Disarms it; TRUE when the window was attached.
BOOL AfxUnhookWindowCreate();
LRESULT CALLBACK AfxCbtFilterHook(int code, WPARAM wParam, LPARAM lParam);
// Offers a message to the window objects of the calling thread (modal loops
// call it before dispatching); TRUE when one consumed it.
BOOL AfxPreTranslateMessage(MSG* pMsg);
// Whether the queue emptying after pMsg is a reason for idle work: not after
// painting, the caret's blink timer or a mouse move that did not move.
BOOL AfxIsIdleMessage(const MSG* pMsg);
// Registers (once per distinct set of arguments) a window class using the
// system's default procedure and returns its name; the name stays valid for
// the process's life.
LPCWSTR AfxRegisterWndClass(UINT nClassStyle, HCURSOR hCursor = nullptr, HBRUSH hbrBackground = nullptr,
                            HICON hIcon = nullptr);

// Window flags (CWnd::m_nFlags).
constexpr UINT WF_TOOLTIPS = 0x0001;          // tool tips on (EnableToolTips)
constexpr UINT WF_STAYACTIVE = 0x0020;        // a frame keeps its active look
constexpr UINT WF_TRACKINGTOOLTIPS = 0x0400;  // tracking tool tips on
// Registers the class unless a class of that name already exists for the
// module; TRUE when it exists afterwards.
BOOL AfxRegisterClass(WNDCLASSW* lpWndClass);
