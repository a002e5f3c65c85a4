// Popup bars shown as modal context menus: TrackPopupMenu opens the bar at a
// point and runs the thread's messages until the bar stops tracking.
#include "platform/wnd/CmdUI.h"
#include "platform/wnd/ModalLoop.h"
#include "toolkit/commandbars/bars/base/KTPCmdTargetHold.h"
#include "toolkit/commandbars/bars/base/KTPCommandBar.h"
#include "toolkit/commandbars/bars/owner/KTPCommandBars.h"
#include "toolkit/commandbars/bars/popup/KTPPopupBar.h"
#include "toolkit/commandbars/input/KTPMouseManager.h"

namespace {

// Clears the bar's returned-command pointer when the call that set it ends,
// however it ends: the pointer names a local of that call, and a later
// execution through the bar must send its command again instead of writing
// into a finished frame.
class CReturnCmdScope {
 public:
  CReturnCmdScope(CKTPCommandBar* pBar, int* pResult) : m_pBar(pBar) { m_pBar->SetReturnCmd(pResult); }
  ~CReturnCmdScope() { m_pBar->SetReturnCmd(nullptr); }
  CReturnCmdScope(const CReturnCmdScope&) = delete;
  CReturnCmdScope& operator=(const CReturnCmdScope&) = delete;

 private:
  CKTPCommandBar* m_pBar;
};

// Raises the mouse-move lock of the bars already tracked for the life of a
// context menu opened over them.
class CMouseLockScope {
 public:
  CMouseLockScope(CKTPMouseManager* pMouseManager, BOOL bLock) : m_pMouseManager(bLock ? pMouseManager : nullptr) {
    if (m_pMouseManager) m_pMouseManager->LockMouseMove(TRUE);
  }
  ~CMouseLockScope() {
    if (m_pMouseManager) m_pMouseManager->LockMouseMove(FALSE);
  }
  CMouseLockScope(const CMouseLockScope&) = delete;
  CMouseLockScope& operator=(const CMouseLockScope&) = delete;

 private:
  CKTPMouseManager* m_pMouseManager;
};

}  // namespace

int CKTPCommandBars::TrackPopupMenu(CKTPPopupBar* pPopup, UINT nFlags, int x, int y, CWnd* pOwner, LPCRECT lprcExclude,
                                    CWnd* pNotifyWnd) {
  if (!pPopup) return 0;
  CKTPCmdTargetHold hold(pPopup);

  // Opened from the keyboard (the menu key, Shift+F10): the cues show.
  const MSG* pCurrent = CWnd::GetCurrentMessage();
  if (pCurrent && pCurrent->message == WM_CONTEXTMENU && pCurrent->lParam == -1) {
    if (CKTPCommandBars* pCommandBars = pPopup->GetCommandBars()) pCommandBars->ShowKeyboardCues(TRUE);
  }

  if (!pOwner) pOwner = pPopup->GetSite();
  pPopup->SetSiteWnd(pOwner);
  pPopup->SetNotifyWindow(pNotifyWnd);
  if (HWND hOwner = pOwner ? pOwner->GetSafeHwnd() : nullptr) {
    if (::GetWindowLongW(hOwner, GWL_EXSTYLE) & (WS_EX_LAYOUTRTL | WS_EX_RIGHT)) nFlags |= TPM_RIGHTALIGN;
  }

  int nResult = 1;
  const BOOL bReturnCmd = (nFlags & TPM_RETURNCMD) != 0;
  if (bReturnCmd) nResult = 0;
  CReturnCmdScope returnCmd(pPopup, bReturnCmd ? &nResult : nullptr);

  pPopup->m_bExecOnRButton = (nFlags & TPM_RIGHTBUTTON) != 0;
  pPopup->m_bNoUpdate = (nFlags & TPM_NONOTIFY) != 0;
  pPopup->SetPlacementFlags(((nFlags & TPM_BOTTOMALIGN) ? ktpPopupUpward : ktpPopupDropDown) |
                            ((nFlags & TPM_RIGHTALIGN) ? ktpPopupLeft : 0));
  const BOOL bRecurse = (nFlags & TPM_RECURSE) != 0;
  pPopup->m_bCloseable = bRecurse;

  CKTPMouseManager* pMouseManager = KTPMouseManager();
  if (bRecurse) {
    // Opened from inside another popup: that one stays open beneath.
    pMouseManager->SendTrackLostToUnlocked();
  } else {
    pMouseManager->SendTrackLost();
    ::ReleaseCapture();
  }
  CMouseLockScope lock(pMouseManager, bRecurse);
  // The release of the click that asked for the menu must not choose an item.
  pMouseManager->SetIgnoreNextButtonUp(TRUE);

  // Without a rectangle to keep clear the point is the one: a menu aligned
  // to the right ends at it.
  if (!pPopup->PopupAt(x, y, lprcExclude)) return 0;
  pPopup->PumpMessages();
  // The loop can end with the bar still open (a quit request, its window
  // going): the menu closes with the call that showed it.
  if (pPopup->m_bTracking) pPopup->OnTrackLost();
  return nResult;
}

void CKTPCommandBar::PumpMessages() {
  // The loop watches the bar's window and holds the bar; a WM_QUIT it meets
  // ends it and is posted again for the application's own loop.
  CModalLoop loop(this, FALSE, this);
  CKTPMouseManager* pMouseManager = KTPMouseManager();
  MSG msg;
  while (m_bTracking && loop.IsRunning()) {
    if (!::PeekMessageW(&msg, nullptr, 0, 0, PM_NOREMOVE)) {
      // Sent messages are delivered by the next look; the bar may have
      // stopped tracking meanwhile.
      ::MsgWaitForMultipleObjectsEx(0, nullptr, INFINITE, QS_ALLINPUT, MWMO_INPUTAVAILABLE);
      continue;
    }
    // A press outside the tracked bars closes the menu and stays in the
    // queue for the window under it.
    if (KTPIsButtonDownMessage(msg.message) && pMouseManager->PreviewButtonDown(this, &msg)) {
      SetTrackingMode(0, TRUE, FALSE);
      break;
    }
    if (!loop.Next(&msg)) break;
    if (!m_bTracking) {
      // Taken after the bar closed: it belongs to the loop that follows.
      ::PostMessageW(msg.hwnd, msg.message, msg.wParam, msg.lParam);
      break;
    }
    if (msg.message == WM_KICKIDLE || AfxPreTranslateMessage(&msg)) continue;
    loop.Dispatch(msg);
  }
}
