// CWnd: the modal loop and the owner of modal windows.
#include "platform/wnd/Wnd.h"

#include "platform/app/WinApp.h"
#include "platform/wnd/CmdUI.h"
#include "platform/wnd/WndInternal.h"

using platform::isTopLevelWindow;

// ---- modal loop ---------------------------------------------------------------------

int CWnd::RunModalLoop(DWORD dwFlags) {
  bool showPending = (dwFlags & MLF_SHOWONIDLE) != 0 && (GetStyle() & WS_VISIBLE) == 0;
  // WM_ENTERIDLE tells the owner (GetParent answers the owner of a popup)
  // that the modal window waits for input, once per idle period.
  HWND hWndOwner = (dwFlags & MLF_NOIDLEMSG) == 0 ? ::GetParent(m_hWnd) : nullptr;
  bool idle = true;
  LONG idleCount = 0;
  MSG msg;
  while (ContinueModal()) {
    while (idle && ContinueModal() && !::PeekMessageW(&msg, nullptr, 0, 0, PM_NOREMOVE)) {
      if (showPending) {
        showPending = false;
        ShowWindow(SW_SHOWNORMAL);
        UpdateWindow();
      }
      if (hWndOwner != nullptr && idleCount == 0) {
        ::SendMessageW(hWndOwner, WM_ENTERIDLE, MSGF_DIALOGBOX, reinterpret_cast<LPARAM>(m_hWnd));
      }
      if ((dwFlags & MLF_NOKICKIDLE) != 0 || m_hWnd == nullptr ||
          !::SendMessageW(m_hWnd, WM_KICKIDLE, MSGF_DIALOGBOX, idleCount++)) {
        idle = false;
      }
    }
    // An idle handler may have ended the loop or destroyed the window.
    if (!ContinueModal()) break;
    if (m_hWnd == nullptr || !::IsWindow(m_hWnd)) {
      EndModalLoop(-1);
      break;
    }
    BOOL got = ::GetMessageW(&msg, nullptr, 0, 0);
    if (got == 0) {
      // Leave the quit request for the loop that owns it.
      ::PostQuitMessage(static_cast<int>(msg.wParam));
      EndModalLoop(-1);
      break;
    }
    if (got == -1) {
      EndModalLoop(-1);
      break;
    }
    if (!AfxPreTranslateMessage(&msg)) {
      ::TranslateMessage(&msg);
      ::DispatchMessageW(&msg);
    }
    if (m_hWnd == nullptr || !::IsWindow(m_hWnd)) {
      if (ContinueModal()) EndModalLoop(-1);
      break;
    }
    CWinApp* app = AfxGetApp();
    const bool appThread = app != nullptr && app->m_nThreadID == ::GetCurrentThreadId();
    if (appThread ? app->IsIdleMessage(&msg) : AfxIsIdleMessage(&msg)) {
      idle = true;
      idleCount = 0;
    }
  }
  return m_nModalResult.load();
}

void CWnd::EndModalLoop(int nResult) {
  m_nModalResult.store(nResult);
  m_bContinueModal.store(false);
  HWND hWnd = m_hWnd;
  if (hWnd != nullptr) ::PostMessageW(hWnd, WM_NULL, 0, 0);  // wakes a loop blocked in GetMessage
}

HWND CWnd::GetSafeOwner(CWnd* pParent, HWND* pWndTop) {
  HWND hWnd = pParent ? pParent->m_hWnd : nullptr;
  if (hWnd == nullptr) {
    CWnd* main = AfxGetMainWnd();
    HWND hMain = main ? main->m_hWnd : nullptr;
    if (hMain != nullptr && ::IsWindow(hMain) && ::GetWindowThreadProcessId(hMain, nullptr) == ::GetCurrentThreadId()) {
      hWnd = ::GetLastActivePopup(hMain);
    }
  }
  // A popup cannot be owned by a child window.
  while (hWnd != nullptr && !isTopLevelWindow(hWnd)) hWnd = ::GetParent(hWnd);
  if (pWndTop != nullptr) *pWndTop = hWnd;
  return hWnd;
}
