#pragma once
// The multiple-document frames: CMDIFrameWnd holds the system's MDI client in
// its view pane (AFX_IDW_PANE_FIRST, so bars lay out around it as around a
// view), CMDIChildWnd is one document's frame inside that client.
//
// The frame's default processing is the system's frame procedure and the
// child's the MDI child procedure, as the MDI client expects. The window menu
// (the popup of the frame's menu that holds the window commands,
// ID_WINDOW_FIRST..ID_WINDOW_LAST) gets the list of children from the client.
// A child with a menu of its own (its template's shared menu, m_hMenuShared)
// puts it on the frame while it is active (WM_MDISETMENU); the frame's menu
// comes back when no child is active. Commands reach the active child (and
// through it its view and document) before the frame itself.

#include <windows.h>

#include "platform/frame/FrameWnd.h"

// The window commands; the window menu is the popup holding one of them.
constexpr UINT ID_WINDOW_NEW = 0xE130;
constexpr UINT ID_WINDOW_ARRANGE = 0xE131;
constexpr UINT ID_WINDOW_CASCADE = 0xE132;
constexpr UINT ID_WINDOW_TILE_HORZ = 0xE133;
constexpr UINT ID_WINDOW_TILE_VERT = 0xE134;
constexpr UINT ID_WINDOW_SPLIT = 0xE135;
constexpr UINT AFX_IDM_WINDOW_FIRST = 0xE130;
constexpr UINT AFX_IDM_WINDOW_LAST = 0xE13F;
// The window menu's entries for the children get ids from here on.
constexpr UINT AFX_IDM_FIRST_MDICHILD = 0xFF00;

class CMDIChildWnd;

class CMDIFrameWnd : public CFrameWnd {
  DECLARE_DYNCREATE(CMDIFrameWnd)
 public:
  CMDIFrameWnd();

  HWND m_hWndMDIClient = nullptr;

  // Creates the MDI client; pWindowMenu is the popup the client lists the
  // children in (null: none).
  virtual BOOL CreateClient(LPCREATESTRUCTW lpCreateStruct, CMenu* pWindowMenu);
  // The popup of hMenuBar holding the window commands, searched from the
  // end; null when the menu has none.
  virtual HMENU GetWindowMenuPopup(HMENU hMenuBar);

  // The active child; *pbMaximized tells whether it is maximised.
  CMDIChildWnd* MDIGetActive(BOOL* pbMaximized = nullptr) const;
  void MDIActivate(CWnd* pWndActivate);
  void MDINext();
  void MDIPrev();
  void MDIMaximize(CWnd* pWnd);
  void MDIRestore(CWnd* pWnd);
  // Puts pFrameMenu on the frame with pWindowMenu as the window menu; either
  // may be null to keep the current one. Answers the menu shown before.
  CMenu* MDISetMenu(CMenu* pFrameMenu, CMenu* pWindowMenu);
  // TRUE while the active child is maximised.
  BOOL IsMDIMaximized() const;

  CFrameWnd* GetActiveFrame() override;
  CDocument* GetActiveDocument() override;
  BOOL OnCmdMsg(UINT nID, int nCode, void* pExtra, AFX_CMDHANDLERINFO* pHandlerInfo) override;
  BOOL PreTranslateMessage(MSG* pMsg) override;
  void OnUpdateFrameTitle(BOOL bAddToTitle) override;

 protected:
  BOOL OnCreateClient(LPCREATESTRUCTW lpcs, CCreateContext* pContext) override;
  LRESULT DefWindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;
  void OnSize(UINT nType, int cx, int cy);
  void OnWindowCommand(UINT nID);

  DECLARE_MESSAGE_MAP()
};

class CMDIChildWnd : public CFrameWnd {
  DECLARE_DYNCREATE(CMDIChildWnd)
 public:
  CMDIChildWnd();

  using CFrameWnd::Create;
  // Creates the child in pParentWnd's MDI client (the main window's when null).
  virtual BOOL Create(LPCWSTR lpszClassName, LPCWSTR lpszWindowName,
                      DWORD dwStyle = WS_CHILD | WS_VISIBLE | WS_OVERLAPPEDWINDOW, const RECT& rect = rectDefault,
                      CMDIFrameWnd* pParentWnd = nullptr, CCreateContext* pContext = nullptr);
  BOOL LoadFrame(UINT nIDResource, DWORD dwDefaultStyle = WS_CHILD | WS_VISIBLE | WS_OVERLAPPEDWINDOW | FWS_ADDTOTITLE,
                 CWnd* pParentWnd = nullptr, CCreateContext* pContext = nullptr) override;

  CMDIFrameWnd* GetMDIFrame() const;
  void MDIActivate();
  void MDIDestroy();
  void MDIMaximize();
  void MDIRestore();

  void OnUpdateFrameTitle(BOOL bAddToTitle) override;
  BOOL DestroyWindow() override;
  // Shows the child and makes it the client's active child.
  void ActivateFrame(int nCmdShow = -1) override;

  // The menu the frame shows while this child is active; null: the frame's own.
  HMENU m_hMenuShared = nullptr;

 protected:
  BOOL PreCreateWindow(CREATESTRUCTW& cs) override;
  CCreateContext* ContextFromCreateStruct(LPCREATESTRUCTW lpcs) override;
  LRESULT DefWindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;
  LRESULT OnMDIActivate(WPARAM wParam, LPARAM lParam);
  void OnSize(UINT nType, int cx, int cy);
  void OnDestroy();
  // Puts this child's menu (or the frame's when deactivated) on the frame.
  void OnUpdateFrameMenu(BOOL bActivate, HWND hWndActivate);

  DECLARE_MESSAGE_MAP()
};
