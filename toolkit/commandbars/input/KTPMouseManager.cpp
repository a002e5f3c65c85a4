/*
 * Keeps a thread's open menus and popups in step with its mouse and keyboard. The hook procedures
 * find the thread's managers in a per-thread slot and hand the event on: mouse events go through
 * OnMouseEvent to ProcessMouse, which looks for a tracked bar under the cursor, and key-downs go
 * through OnKeyEvent to the client list. SendTrackLost and SendTrackLostToUnlocked meet in
 * EndTracking, which works on a copy of the tracked list because the bars it calls may change that
 * list. A separate mechanism polls the cursor with a timer to report when it leaves a window.
 */
#include "toolkit/commandbars/input/KTPMouseManager.h"

#include <vector>

#include "toolkit/commandbars/bars/base/KTPCmdTargetHold.h"
#include "toolkit/commandbars/bars/base/KTPCommandBar.h"
#include "toolkit/commandbars/input/KTPHookManager.h"
#include "toolkit/common/core/KTPBarrier.h"
#include "toolkit/common/drawing/KTPDrawHelpers.h"

namespace {

constexpr UINT_PTR kMouseLeaveTimer = 113341;
constexpr UINT kMouseLeavePeriod = 50;

// The managers a thread made, freed at the thread's end or, for threads
// still running then, when the process exits.
struct CKTPInputManagers : public CNoTrackObject {
  ~CKTPInputManagers() override {
    delete pMouseManager;
    delete pKeyboardManager;
  }
  CKTPMouseManager* pMouseManager = nullptr;
  CKTPKeyboardManager* pKeyboardManager = nullptr;
};

CThreadLocal<CKTPInputManagers> g_inputManagers;

// The thread's managers as they are, without making them (hook procedures:
// a hook exists only while its manager does).
CKTPInputManagers* PeekManagers() { return g_inputManagers.GetData(); }

// Input method windows carry the CS_IME class style. The mouse code leaves them alone, so picking
// a candidate while typing into a bar does not count as a click outside it.
BOOL IsImeWindow(HWND hWnd) { return hWnd && (::GetClassLongPtrW(hWnd, GCL_STYLE) & CS_IME) != 0; }

}  // namespace

CKTPMouseManager::CKTPMouseManager() {
  // With no module and the current thread's id the hook sees this thread's messages only, which is
  // why the procedure can find its manager through the thread's slot.
  m_hHookMouse = ::SetWindowsHookExW(WH_MOUSE, &MouseHookProc, nullptr, ::GetCurrentThreadId());
}

CKTPMouseManager::~CKTPMouseManager() {
  if (m_hHookMouse) ::UnhookWindowsHookEx(m_hHookMouse);
  m_hHookMouse = nullptr;
}

// --- Tracked bars. ---

INT_PTR CKTPMouseManager::FindTracked(const CKTPCommandBar* pBar) const {
  // The index found holds only until the list changes, so callers look the bar up again after
  // calling into a bar.
  for (INT_PTR i = 0; i < m_arrTracking.GetSize(); ++i)
    if (m_arrTracking[i].pBar == pBar) return i;
  return -1;
}

CKTPCommandBar* CKTPMouseManager::GetTrackedBar(int nIndex) const {
  return nIndex >= 0 && nIndex < m_arrTracking.GetSize() ? m_arrTracking[nIndex].pBar : nullptr;
}

BOOL CKTPMouseManager::IsTrackedBar(const CKTPCommandBar* pBar) const { return FindTracked(pBar) >= 0; }

void CKTPMouseManager::AddTrackedBar(CKTPCommandBar* pBar) {
  if (!pBar) return;
  // The first tracked bar takes the hot control over from any other bar.
  if (m_arrTracking.GetSize() == 0 && m_pSelected && m_pSelected != pBar) {
    // The field is cleared before the call, so code that runs inside ClearSelection no longer
    // finds the old bar as the selected one.
    CKTPCommandBar* pSelected = m_pSelected;
    m_pSelected = nullptr;
    CKTPCmdTargetHold hold(pSelected);
    pSelected->ClearSelection();
  }
  // A bar already listed keeps its place and its lock count; a new one starts unlocked even when
  // the bars before it are locked.
  if (FindTracked(pBar) < 0) m_arrTracking.Add(CTracked{pBar, 0});
}

void CKTPMouseManager::RemoveTrackedBar(CKTPCommandBar* pBar) {
  const INT_PTR nIndex = FindTracked(pBar);
  if (nIndex >= 0) {
    m_arrTracking.RemoveAt(nIndex);
    if (m_arrTracking.GetSize() == 0) {
      // The window below the cursor gets a fresh mouse move.
      m_ptLast = POINT{-1, -1};
      PutCursorBack();
    }
  }
  // Done even when the bar was not listed: a pending request to skip a button release does not
  // outlive the call.
  m_bIgnoreNextButtonUp = FALSE;
}

void CKTPMouseManager::EndTracking(const CKTPCommandBar* const* ppBars, INT_PTR nCount) {
  if (nCount <= 0) return;
  // Each bar is told once, in tracking order, holding a reference (ending
  // one bar's tracking often closes and releases the popups after it).
  std::vector<CKTPCommandBar*> bars;
  // The array passed in must not be the tracked list's own storage, which moves as bars drop out;
  // both callers pass a copy.
  bars.reserve(static_cast<size_t>(nCount));
  for (INT_PTR i = 0; i < nCount; ++i) {
    auto* pBar = const_cast<CKTPCommandBar*>(ppBars[i]);
    pBar->InternalAddRef();
    bars.push_back(pBar);
  }
  // The lookup is repeated for each bar: with A, B and C listed, if A's OnTrackLost removes B,
  // only A and C are told.
  for (CKTPCommandBar* pBar : bars)
    if (FindTracked(pBar) >= 0) pBar->OnTrackLost();
  // A bar whose track-lost left it listed is dropped: asking it again
  // could go on for ever.
  for (CKTPCommandBar* pBar : bars) RemoveTrackedBar(pBar);
  // The references go last. A release may destroy the bar, and by now the tracked list no longer
  // holds a pointer to it.
  for (CKTPCommandBar* pBar : bars) pBar->InternalRelease();
}

void CKTPMouseManager::SendTrackLost() {
  std::vector<const CKTPCommandBar*> bars;
  for (INT_PTR i = 0; i < m_arrTracking.GetSize(); ++i) bars.push_back(m_arrTracking[i].pBar);
  EndTracking(bars.data(), static_cast<INT_PTR>(bars.size()));
}

void CKTPMouseManager::SendTrackLostToUnlocked() {
  // The first bar's lock decides. Lock counts 1, 1, 0 end the third bar's tracking; counts 0, 1, 0
  // end none.
  if (m_arrTracking.GetSize() == 0 || m_arrTracking[0].nLock <= 0) return;
  std::vector<const CKTPCommandBar*> bars;
  for (INT_PTR i = 0; i < m_arrTracking.GetSize(); ++i)
    if (m_arrTracking[i].nLock == 0) bars.push_back(m_arrTracking[i].pBar);
  EndTracking(bars.data(), static_cast<INT_PTR>(bars.size()));
}

// --- Mouse locks. ---

BOOL CKTPMouseManager::IsMouseLocked(const CKTPCommandBar* pBar) const {
  if (m_arrTracking.GetSize() == 0) return FALSE;
  if (!pBar) return TRUE;
  const INT_PTR nIndex = FindTracked(pBar);
  // While some bar is tracked, an untracked one counts as locked, so bars outside the open menus
  // do not react to the mouse.
  return nIndex < 0 || m_arrTracking[nIndex].nLock > 0;
}

void CKTPMouseManager::LockMouseMove(BOOL bLock) {
  // Only bars listed now are changed, and nothing stops the count at 0. Each TRUE therefore needs
  // its FALSE while the same bars are tracked.
  for (INT_PTR i = 0; i < m_arrTracking.GetSize(); ++i) m_arrTracking[i].nLock += bLock ? 1 : -1;
}

int CKTPMouseManager::GetMouseLockCount(const CKTPCommandBar* pBar) const {
  const INT_PTR nIndex = FindTracked(pBar);
  return nIndex < 0 ? 0 : m_arrTracking[nIndex].nLock;
}

// --- Trusted windows. ---

void CKTPMouseManager::RemoveTrustedWindow(HWND hWnd) {
  for (INT_PTR i = 0; i < m_arrTrusted.GetSize(); ++i) {
    if (m_arrTrusted[i] == hWnd) {
      // One entry goes per call. A window added twice stays in the list until it has been removed
      // twice.
      m_arrTrusted.RemoveAt(i);
      return;
    }
  }
}

BOOL CKTPMouseManager::IsInTrustedWindow(POINT ptScreen) const {
  for (INT_PTR i = 0; i < m_arrTrusted.GetSize(); ++i) {
    const HWND hWnd = m_arrTrusted[i];
    RECT rc;
    // The test is on the window's rectangle, not on which window lies on top there. Hidden or
    // destroyed windows are passed over but keep their entry.
    if (::IsWindow(hWnd) && ::IsWindowVisible(hWnd) && ::GetWindowRect(hWnd, &rc) && ::PtInRect(&rc, ptScreen))
      return TRUE;
  }
  return FALSE;
}

// --- The mouse hook. ---

INT_PTR CKTPMouseManager::FindBarAt(POINT ptScreen, HWND hwndUnder) const {
  for (INT_PTR i = m_arrTracking.GetSize(); i-- > 0;) {
    CKTPCommandBar* pBar = m_arrTracking[i].pBar;
    const HWND hBar = pBar->GetSafeHwnd();
    if (!hBar) continue;
    // Beyond a plain yes or no, -2 takes the bar out of the search altogether, so even the window
    // tests below are not tried for it.
    const BOOL nInBar = pBar->IsPointInBar(CPoint(ptScreen));
    if (nInBar == -2) continue;
    if (nInBar == 1 || (hwndUnder && ::IsChild(hBar, hwndUnder))) return i;
    // This climb finds the bar's own window, which IsChild does not count. GetParent also answers
    // the owner of a popup window, so popups owned by the bar count as inside it.
    for (HWND h = hwndUnder; h; h = ::GetParent(h))
      if (h == hBar) return i;
  }
  return -1;
}

void CKTPMouseManager::ProcessMouse(UINT nMessage, POINT ptScreen) {
  const HWND hwndUnder = ::WindowFromPoint(ptScreen);
  const INT_PTR nInside = FindBarAt(ptScreen, hwndUnder);
  if (nInside >= 0) {
    // The bar handles its own events, unless it is locked and the first
    // bar is too: then a press in it ends the unlocked ones.
    if (m_arrTracking[nInside].nLock <= 0 || nMessage == WM_MOUSEMOVE || m_bIgnoreNextButtonUp) return;
    if (m_arrTracking[0].nLock > 0) SendTrackLostToUnlocked();
    // With the repeat filter on, OnMouseEvent has just stored this point. Replacing it lets the
    // next move at the same place through.
    m_ptLast = POINT{0, 0};
    return;
  }
  if (IsInTrustedWindow(ptScreen) || IsImeWindow(hwndUnder)) return;

  switch (nMessage) {
    case WM_MOUSEMOVE:
    case WM_NCMOUSEMOVE: {
      // The bars are copied first because each SendMessage runs a handler that may start or end
      // tracking; the loop below skips those that have left since.
      std::vector<CKTPCommandBar*> bars;
      for (INT_PTR i = 0; i < m_arrTracking.GetSize(); ++i)
        if (m_arrTracking[i].nLock <= 0) bars.push_back(m_arrTracking[i].pBar);
      for (CKTPCommandBar* pBar : bars) {
        if (FindTracked(pBar) < 0 || !pBar->GetSafeHwnd()) continue;
        CKTPCmdTargetHold hold(pBar);
        // Each bar gets the point in its own client coordinates, which may be negative: screen
        // point (300, 200) for a client area starting at (320, 180) becomes (-20, 20).
        POINT pt = ptScreen;
        ::ScreenToClient(pBar->GetSafeHwnd(), &pt);
        ::SendMessageW(pBar->GetSafeHwnd(), WM_MOUSEMOVE, 0, MAKELPARAM(pt.x, pt.y));
      }
      break;
    }
    case WM_LBUTTONUP:
    case WM_NCLBUTTONUP:
      if (m_nCaptureCount <= 0) SendTrackLost();
      break;
    default:
      // Unlike a left release, a press ends tracking whatever the capture count is. Releases of
      // other buttons fall through here and do nothing.
      if (KTPIsButtonDownMessage(nMessage)) SendTrackLost();
      break;
  }
}

BOOL CKTPMouseManager::OnMouseEvent(UINT nMessage, POINT ptScreen) {
  // A new press cancels a pending skip, so that the release swallowed below is not the one that
  // belongs to this press.
  if (nMessage == WM_LBUTTONDOWN || nMessage == WM_RBUTTONDOWN) m_bIgnoreNextButtonUp = FALSE;
  if ((nMessage == WM_LBUTTONUP || nMessage == WM_NCLBUTTONUP) && m_bIgnoreNextButtonUp) {
    m_bIgnoreNextButtonUp = FALSE;
    return TRUE;
  }
  if (m_bFilterRepeatedMoves) {
    // Of two moves at (40, 60) the second is swallowed while bars are tracked. Presses and
    // releases store their point too, so a move at the place of a click is also a repeat.
    if (m_arrTracking.GetSize() > 0 && (nMessage == WM_MOUSEMOVE || nMessage == WM_NCMOUSEMOVE) &&
        ptScreen.x == m_ptLast.x && ptScreen.y == m_ptLast.y)
      return TRUE;
    m_ptLast = ptScreen;
  }
  if (m_arrTracking.GetSize() > 0) ProcessMouse(nMessage, ptScreen);
  return FALSE;
}

LRESULT CKTPMouseManager::MouseHookProc(int nCode, WPARAM wParam, LPARAM lParam) {
  // Other codes, such as HC_NOREMOVE for a message that was only peeked at, are passed on
  // unhandled, or one event could be acted on twice.
  if (nCode == HC_ACTION) {
    const BOOL bSwallow = KTPBarrier("CKTPMouseManager::MouseHookProc", ktpBarrierCallback, FALSE, [&]() -> BOOL {
      CKTPInputManagers* pManagers = PeekManagers();
      if (!pManagers || !pManagers->pMouseManager) return FALSE;
      const auto* pInfo = reinterpret_cast<const MOUSEHOOKSTRUCT*>(lParam);
      return pManagers->pMouseManager->OnMouseEvent(static_cast<UINT>(wParam), pInfo->pt);
    });
    if (bSwallow) return 1;
  }
  return ::CallNextHookEx(nullptr, nCode, wParam, lParam);
}

BOOL CKTPMouseManager::PreviewButtonDown(CKTPCommandBar* pBar, const MSG* pMsg) {
  if (!pMsg) return FALSE;
  switch (pMsg->message) {
    case WM_LBUTTONDOWN:
    case WM_RBUTTONDOWN:
    case WM_MBUTTONDOWN:
    case WM_NCLBUTTONDOWN:
    case WM_NCRBUTTONDOWN:
      break;
    default:
      return FALSE;
  }
  POINT pt;
  ::GetCursorPos(&pt);
  const HWND hwndUnder = ::WindowFromPoint(pt);
  const INT_PTR nInside = FindBarAt(pt, hwndUnder);
  // A press inside a tracked bar counts as outside when that bar is locked and pBar is not: with
  // the bar under the cursor at 1 and pBar at 0, the checks below go on to decide.
  if (nInside >= 0 && (m_arrTracking[nInside].nLock == 0 || GetMouseLockCount(pBar) != 0)) return FALSE;
  if (m_arrTracking.GetSize() == 0) return TRUE;
  if (IsInTrustedWindow(pt)) return FALSE;
  return !IsImeWindow(hwndUnder);
}

// --- Emulated mouse leave. ---

void CKTPMouseManager::TrackMouseLeave(HWND hWnd) {
  // Repeated calls for the same window, as from every mouse move, leave the running timer alone.
  if (hWnd == m_hwndMouseLeave) return;
  // One window is followed at a time. The leave is sent rather than posted, so the old window has
  // handled it before the new one takes its place; a null hWnd just ends the following.
  if (m_hwndMouseLeave && ::IsWindow(m_hwndMouseLeave)) {
    ::KillTimer(m_hwndMouseLeave, kMouseLeaveTimer);
    ::SendMessageW(m_hwndMouseLeave, WM_MOUSELEAVE, 0, 0);
  }
  m_hwndMouseLeave = hWnd;
  if (hWnd) ::SetTimer(hWnd, kMouseLeaveTimer, kMouseLeavePeriod, &OnMouseLeaveTimer);
}

void CKTPMouseManager::OnMouseLeaveTimer(HWND hWnd, UINT, UINT_PTR nId, DWORD) {
  KTPBarrier("CKTPMouseManager::OnMouseLeaveTimer", ktpBarrierCallback, [&] {
    CKTPInputManagers* pManagers = PeekManagers();
    CKTPMouseManager* pThis = pManagers ? pManagers->pMouseManager : nullptr;
    // A timer tick for a window no longer followed only removes its own timer.
    if (!pThis || pThis->m_hwndMouseLeave != hWnd) {
      ::KillTimer(hWnd, nId);
      return;
    }
    if (!::IsWindow(hWnd)) {
      pThis->m_hwndMouseLeave = nullptr;
      return;
    }
    POINT pt;
    RECT rc;
    ::GetCursorPos(&pt);
    ::GetWindowRect(hWnd, &rc);
    // For a child window the cursor being in the rectangle is not enough: its top parent must be
    // active as well, or it is told that the mouse left. Popups and windows without a parent need
    // the rectangle only.
    const BOOL bStillInside = ::PtInRect(&rc, pt) &&
                              (!::GetParent(hWnd) || (::GetWindowLongW(hWnd, GWL_STYLE) & WS_POPUP) != 0 ||
                               IsTopParentActive(hWnd));
    if (bStillInside) return;
    ::KillTimer(hWnd, nId);
    // Cleared before the message is handled, so a TrackMouseLeave for the same window starts a new
    // timer instead of returning early.
    pThis->m_hwndMouseLeave = nullptr;
    ::PostMessageW(hWnd, WM_MOUSELEAVE, 0, 0);
  });
}

BOOL CKTPMouseManager::IsTopParentActive(HWND hWnd) { return CKTPDrawHelpers::IsTopParentActive(hWnd); }

void CKTPMouseManager::PutCursorBack() {
  POINT pt;
  if (::GetCursorPos(&pt)) ::SetCursorPos(pt.x, pt.y);
}

void CKTPMouseManager::RefreshCursor() {
  // Without this reset the repeat filter would swallow the move that PutCursorBack causes, as it
  // comes at an unchanged point.
  KTPMouseManager()->m_ptLast = POINT{-1, -1};
  PutCursorBack();
}

// --- The keyboard manager. ---

CKTPKeyboardManager::~CKTPKeyboardManager() {
  if (m_hHookCallWndProc) ::UnhookWindowsHookEx(m_hHookCallWndProc);
  if (m_hHookKeyboard) ::UnhookWindowsHookEx(m_hHookKeyboard);
}

void CKTPKeyboardManager::HookKeyboard(CKTPHookManagerHookAble* pHook) {
  const DWORD dwThread = ::GetCurrentThreadId();
  // The two hooks are tested apart, so one that could not be installed is tried again at the next
  // call.
  if (!m_hHookKeyboard) m_hHookKeyboard = ::SetWindowsHookExW(WH_KEYBOARD, &KeyboardHookProc, nullptr, dwThread);
  if (!m_hHookCallWndProc)
    m_hHookCallWndProc = ::SetWindowsHookExW(WH_CALLWNDPROC, &CallWndProcHookProc, nullptr, dwThread);
  if (pHook && !m_lstKeyboardHooks.Find(pHook)) m_lstKeyboardHooks.AddTail(pHook);
}

void CKTPKeyboardManager::UnhookKeyboard(CKTPHookManagerHookAble* pHook) {
  if (POSITION pos = m_lstKeyboardHooks.Find(pHook)) m_lstKeyboardHooks.RemoveAt(pos);
  // An unknown client changes nothing in the list, but the hooks still go whenever the list is
  // empty.
  if (!m_lstKeyboardHooks.IsEmpty()) return;
  if (m_hHookCallWndProc) ::UnhookWindowsHookEx(m_hHookCallWndProc);
  m_hHookCallWndProc = nullptr;
  if (m_hHookKeyboard) ::UnhookWindowsHookEx(m_hHookKeyboard);
  m_hHookKeyboard = nullptr;
}

BOOL CKTPKeyboardManager::OnKeyEvent(WPARAM wParam, LPARAM lParam) {
  // Bit 29 of a key message is set while Alt is down; bit 30, tested below, is set when the key
  // was already down before.
  const bool bAltContext = (lParam & (1 << 29)) != 0;
  if (bAltContext && wParam == VK_MENU && m_nAltLock <= 0 && KTPMouseManager()->GetCaptureCount() <= 0) {
    // A held Alt repeating passes; the first press closes every menu and
    // stays away from the application (no window menu opens).
    if (lParam & (1 << 30)) return FALSE;
    KTPMouseManager()->SendTrackLost();
    return TRUE;
  }
  // Newest first; a client may leave (or end tracking of all) meanwhile, so
  // the list is copied before anyone is asked.
  std::vector<CKTPHookManagerHookAble*> clients;
  for (POSITION pos = m_lstKeyboardHooks.GetTailPosition(); pos;) clients.push_back(m_lstKeyboardHooks.GetPrev(pos));
  for (CKTPHookManagerHookAble* pHook : clients) {
    // Only the pointer is compared. A client that has left since the copy may be gone and must not
    // be called.
    if (!m_lstKeyboardHooks.Find(pHook)) continue;
    WPARAM wKey = wParam;
    LPARAM lKey = lParam;
    LRESULT lResult = 0;
    // An answer of 0 passes the key to the next client, 2 lets the application have it, and any
    // other value swallows it.
    const int nAnswer = pHook->OnHookMessage(nullptr, WM_KEYDOWN, wKey, lKey, lResult);
    if (nAnswer == 2) return FALSE;
    if (nAnswer != 0) return TRUE;
  }
  // A key nobody wanted does not reach the application either while bars
  // are in keyboard mode.
  return TRUE;
}

LRESULT CKTPKeyboardManager::KeyboardHookProc(int nCode, WPARAM wParam, LPARAM lParam) {
  // Bit 31 is set for a key going up; releases pass untouched.
  if (nCode == HC_ACTION && (lParam & 0x80000000) == 0) {
    const BOOL bSwallow = KTPBarrier("CKTPKeyboardManager::KeyboardHookProc", ktpBarrierCallback, FALSE, [&] {
      CKTPInputManagers* pManagers = PeekManagers();
      CKTPKeyboardManager* pThis = pManagers ? pManagers->pKeyboardManager : nullptr;
      // With no clients OnKeyEvent would reach its end and swallow the key, so it must not be
      // asked.
      if (!pThis || pThis->m_lstKeyboardHooks.IsEmpty()) return FALSE;
      return pThis->OnKeyEvent(wParam, lParam);
    });
    if (bSwallow) return 1;
  }
  return ::CallNextHookEx(nullptr, nCode, wParam, lParam);
}

LRESULT CKTPKeyboardManager::CallWndProcHookProc(int nCode, WPARAM wParam, LPARAM lParam) {
  if (nCode >= 0) {
    const auto* pInfo = reinterpret_cast<const CWPSTRUCT*>(lParam);
    // WM_ACTIVATEAPP with a zero wParam means that another application is taking over. Each
    // top-level window receives one; after the first, the tracked list is normally empty and the
    // call does nothing.
    if (pInfo->message == WM_ACTIVATEAPP && !pInfo->wParam) {
      KTPBarrier("CKTPKeyboardManager::CallWndProcHookProc", ktpBarrierCallback, [] {
        CKTPInputManagers* pManagers = PeekManagers();
        if (pManagers && pManagers->pMouseManager) pManagers->pMouseManager->SendTrackLost();
      });
    }
  }
  return ::CallNextHookEx(nullptr, nCode, wParam, lParam);
}

CKTPMouseManager* KTPMouseManager() {
  // GetData makes the holder on a thread's first request, so only the manager inside it needs a
  // test.
  CKTPInputManagers* pManagers = g_inputManagers.GetData();
  if (!pManagers->pMouseManager) pManagers->pMouseManager = new CKTPMouseManager();
  return pManagers->pMouseManager;
}

CKTPKeyboardManager* KTPKeyboardManager() {
  CKTPInputManagers* pManagers = g_inputManagers.GetData();
  if (!pManagers->pKeyboardManager) pManagers->pKeyboardManager = new CKTPKeyboardManager();
  return pManagers->pKeyboardManager;
}

BOOL KTPIsButtonDownMessage(UINT nMessage) {
  // Double-click messages are not in the list, so the second press of a double-click outside the
  // bars does not end tracking by itself.
  switch (nMessage) {
    case WM_LBUTTONDOWN:
    case WM_RBUTTONDOWN:
    case WM_MBUTTONDOWN:
    case WM_NCLBUTTONDOWN:
    case WM_NCRBUTTONDOWN:
    case WM_NCMBUTTONDOWN:
      return TRUE;
    default:
      return FALSE;
  }
}
