#pragma once
// CCmdUI: brings the item that shows one command (a menu item, a button, a
// toolbar control) up to date with the command's state.
//
// The owner of the item fills m_nID and either m_pMenu/m_nIndex (a menu item
// by position) or m_pOther (a window), then calls DoUpdate with the object
// that routes commands. DoUpdate asks the routing for an ON_UPDATE_COMMAND_UI
// handler, which calls Enable, SetCheck, SetRadio or SetText; when no object
// has one and bDisableIfNoHndler is set, the item is disabled exactly when no
// object handles the command itself. Bars with items of their own derive from
// this class and override the four setters. Used on the thread that owns the
// item; nothing here is kept beyond the call.
//
// The idle machinery around it: CWinThread::OnIdle sends WM_IDLEUPDATECMDUI
// to the main window and its descendants; a modal loop sends WM_KICKIDLE to its
// window while its queue is empty; a dialog that handles WM_KICKIDLE calls
// UpdateDialogControls to update its controls.

#include <windows.h>
#include <commctrl.h>

#include "platform/core/CmdTarget.h"

class CMenu;
class CWnd;

// Sent to windows when the thread has run out of messages; wParam TRUE asks
// to disable the items of commands that have no handler.
constexpr UINT WM_IDLEUPDATECMDUI = 0x0363;
// Sent by a modal loop to its window while the queue is empty; wParam is
// MSGF_DIALOGBOX, lParam the idle count (0 first). A non-zero answer asks for
// more idle time.
constexpr UINT WM_KICKIDLE = 0x036A;

// What a WM_NOTIFY handler reached through OnCmdMsg gets in pExtra.
struct AFX_NOTIFY {
  LRESULT* pResult;
  NMHDR* pNMHDR;
};

class CCmdUI {
 public:
  CCmdUI() = default;
  virtual ~CCmdUI() = default;
  CCmdUI(const CCmdUI&) = delete;
  CCmdUI& operator=(const CCmdUI&) = delete;

  UINT m_nID = 0;
  UINT m_nIndex = 0;                // the item's position in m_pMenu
  CMenu* m_pMenu = nullptr;         // the menu holding the item, or null
  CMenu* m_pSubMenu = nullptr;      // the popup the item opens, or null
  CWnd* m_pOther = nullptr;         // the window showing the command, or null
  BOOL m_bEnableChanged = FALSE;    // an update called Enable
  BOOL m_bContinueRouting = FALSE;  // the handler asked the next object to answer too

  virtual void Enable(BOOL bOn = TRUE);
  // 0 unchecked, 1 checked, 2 indeterminate.
  virtual void SetCheck(int nCheck = 1);
  virtual void SetRadio(BOOL bOn = TRUE);
  virtual void SetText(LPCWSTR lpszText);
  void ContinueRouting() { m_bContinueRouting = TRUE; }

  // Routes the update to pTarget. TRUE when a handler answered. Ids 0 and
  // 0xFFFF (separators, items that are no command) are left alone.
  BOOL DoUpdate(CCmdTarget* pTarget, BOOL bDisableIfNoHndler);
};
