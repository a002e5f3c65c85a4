/*
 * Runs an owner-drawn tip from the TTM_* messages sent to its window. TTM_ADDTOOLW fills the tool
 * list, TTM_ACTIVATE opens the gate, and relayed mouse messages reach RelayEvent, which looks up
 * the tool under the cursor and either calls ShowTip at once or leaves the tool pending for the
 * initial timer. ShowTip does both the showing and the hiding while the window lives, and keeps
 * shown tool, timers, mouse hook and last-change time in step. The pending, clicked and shown
 * tools are copies compared by window and id, so they do not dangle when a record in m_tools is
 * deleted.
 */
#include "toolkit/common/tooltips/KTPToolTipContextToolTip.h"

#include "toolkit/common/core/KTPBarrier.h"
#include "toolkit/common/drawing/KTPDrawHelpers.h"
#include "toolkit/common/system/KTPMultiMonitor.h"
#include "toolkit/common/tooltips/KTPToolTipContext.h"
#include "toolkit/common/tooltips/KTPToolTipLayout.h"

namespace {

// The one mouse hook of the process and the window that installed it.
HHOOK g_hMouseHook = nullptr;
CKTPToolTipContextToolTip* g_pHookOwner = nullptr;
CKTPToolTipContextToolTip::TickFn g_pfnTicks = nullptr;

// Deferred tool deletions are carried out when this comes back.
constexpr UINT kDeferredDeleteMessage = WM_APP + 0x2A4;

// Client and non-client mouse messages both count, so the tip also reacts over a caption or
// border; keyboard messages do not pass.
bool IsRelayedMouseMessage(UINT message) {
  return (message >= WM_MOUSEFIRST && message <= WM_MOUSEHWHEEL) || (message >= WM_NCMOUSEMOVE && message <= 0xA9);
}

bool AnyMouseButtonDown() {
  // GetKeyState sets the top bit of its SHORT for a key that is down. Widening to int keeps the
  // sign, so the OR is negative as soon as one of the three buttons is down.
  return (::GetKeyState(VK_LBUTTON) | ::GetKeyState(VK_RBUTTON) | ::GetKeyState(VK_MBUTTON)) < 0;
}

}  // namespace

IMPLEMENT_DYNAMIC(CKTPToolTipContextToolTip, CWnd)

CKTPToolTipContextToolTip::CKTPToolTipContextToolTip(CKTPToolTipContext* pContext) : m_pContext(pContext) {}

CKTPToolTipContextToolTip::~CKTPToolTipContextToolTip() {
  // The hook procedure reaches the object through g_pHookOwner, so the hook must go before the
  // object does.
  if (g_pHookOwner == this) RemoveMouseHook();
  DeleteAllTools();
}

BOOL CKTPToolTipContextToolTip::CreateToolTip(CWnd* pParent, DWORD dwTipStyles) {
  UINT nClassStyle = CS_SAVEBITS | CS_OWNDC;
  if (!(dwTipStyles & KTP_TTS_NOSHADOW)) nClassStyle |= CS_DROPSHADOW;
  // The class name MFC returns depends on these settings, so tips with and without a shadow get
  // different window classes.
  LPCWSTR lpszClass = AfxRegisterWndClass(nClassStyle, ::LoadCursorW(nullptr, IDC_ARROW));
  const DWORD dwStyle = dwTipStyles | WS_POPUP | TTS_ALWAYSTIP | TTS_NOPREFIX;
  return CreateEx(WS_EX_TOOLWINDOW, lpszClass, nullptr, dwStyle, CW_USEDEFAULT, CW_USEDEFAULT, CW_USEDEFAULT,
                  CW_USEDEFAULT, pParent ? pParent->m_hWnd : nullptr, nullptr);
}

void CKTPToolTipContextToolTip::SetTickSource(TickFn pfnTicks) { g_pfnTicks = pfnTicks; }
DWORD CKTPToolTipContextToolTip::Now() { return g_pfnTicks ? g_pfnTicks() : ::GetTickCount(); }
CKTPToolTipContextToolTip* CKTPToolTipContextToolTip::GetHookOwner() { return g_pHookOwner; }

// ---- messages -------------------------------------------------------------------

LRESULT CKTPToolTipContextToolTip::WindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
    case TTM_ACTIVATE:
      Activate(static_cast<BOOL>(wParam));
      return 0;
    case TTM_ADDTOOLW:
      AddTool(reinterpret_cast<const TOOLINFOW*>(lParam));
      return TRUE;
    case TTM_DELTOOLW:
      DeleteTool(reinterpret_cast<const TOOLINFOW*>(lParam));
      return 0;
    case kDeferredDeleteMessage:
      // Each entry is copied and taken off the queue before RemoveTool runs, because removing a
      // shown tool hides the tip and calls OnVisibleChanged. When several deletions were posted,
      // the first message empties the queue and the later ones find nothing to do.
      while (m_deferredDeletes.GetSize() > 0) {
        const DeferredDelete item = m_deferredDeletes[0];
        m_deferredDeletes.RemoveAt(0);
        RemoveTool(item.hWnd, item.uId);
      }
      return 0;
    case TTM_UPDATETIPTEXTW:
      UpdateTipText(reinterpret_cast<const TOOLINFOW*>(lParam));
      return 0;
    case TTM_SETTITLEW:
      // The title is copied and a null pointer clears it; the icon in wParam is not used.
      m_strTitle = lParam ? CString(reinterpret_cast<LPCWSTR>(lParam)) : CString();
      return TRUE;
    case TTM_SETDELAYTIME: {
      // Only the low word counts, so a delay lies between 0 and 65535 milliseconds. A wParam other
      // than the three below changes nothing.
      const int nDelay = static_cast<int>(LOWORD(lParam));
      if (wParam == TTDT_RESHOW) m_nReshowDelay = nDelay;
      if (wParam == TTDT_AUTOPOP) m_nAutoPopDelay = nDelay;
      if (wParam == TTDT_INITIAL) m_nInitialDelay = nDelay;
      return 0;
    }
    case KTP_TTM_SETIMAGE:
      // Only the pointer is kept and nothing here frees it, so the image must stay alive until
      // another one, or null, is set.
      m_pImage = reinterpret_cast<CKTPImageManagerIcon*>(lParam);
      return 0;
    case TTM_RELAYEVENT:
      if (lParam) RelayEvent(reinterpret_cast<const MSG*>(lParam));
      return 0;
    case TTM_WINDOWFROMPOINT:
      if (!lParam) return 0;
      return reinterpret_cast<LRESULT>(KTPToolTipWindowFromPoint(*reinterpret_cast<const POINT*>(lParam)));
    case WM_PAINT:
      OnPaint();
      return 0;
    case WM_PRINTCLIENT:
      OnPrintClient(CDC::FromHandle(reinterpret_cast<HDC>(wParam)));
      return 0;
    case WM_ERASEBKGND:
      // Reports the background as erased, so that the default erase does not flash before OnPaint
      // draws.
      return TRUE;
    case WM_NCHITTEST:
      // Lets the hit test go on to the window below in the same thread, so that the tip does not
      // take the mouse from the tool it describes.
      return HTTRANSPARENT;
    case WM_MOUSEACTIVATE:
      return MA_NOACTIVATE;
    case WM_MOUSEMOVE:
      ShowTip(nullptr);
      return 0;
    case WM_TIMER:
      OnTimer(static_cast<UINT_PTR>(wParam));
      return 0;
    case WM_DESTROY:
      OnDestroy();
      break;
    default:
      break;
  }
  return CWnd::WindowProc(message, wParam, lParam);
}

// Switching on shows nothing by itself; the next relayed mouse message does. Switching off drops
// the waiting tool as well as the visible tip.
void CKTPToolTipContextToolTip::Activate(BOOL bActive) {
  m_bActive = bActive;
  if (!bActive) {
    KillInitialTimer();
    m_pendingTool.Reset();
    if (!m_shownTool.IsReset()) ShowTip(nullptr);
  }
}

void CKTPToolTipContextToolTip::AddTool(const TOOLINFOW* pInfo) {
  // The size is checked before any other field is read, since a shorter record may not hold them.
  if (pInfo == nullptr || pInfo->cbSize < KTP_TOOLINFO_V1_SIZE) return;
  auto* pTool = new KTPTOOLTIPTOOL;
  pTool->hWnd = pInfo->hwnd;
  pTool->uFlags = pInfo->uFlags;
  pTool->uId = pInfo->uId;
  pTool->rect = pInfo->rect;
  pTool->hInstance = pInfo->hinst;
  if (pInfo->lpszText == LPSTR_TEXTCALLBACKW) {
    pTool->bTextCallback = TRUE;
  } else if (pInfo->lpszText != nullptr && !IS_INTRESOURCE(pInfo->lpszText)) {
    // Texts given as string-table ids are not used by the toolkit: empty.
    pTool->strText = pInfo->lpszText;
  }
  // lParam is taken for a pointer to the extended record only when cbSize announces the larger
  // layout; with a smaller one, rcExclude stays empty and the tip is placed by the cursor.
  if (pInfo->cbSize >= KTP_TOOLINFO_V2_SIZE && pInfo->lParam != 0) {
    pTool->rcExclude = reinterpret_cast<const KTPTOOLINFOEXTENDED*>(pInfo->lParam)->rcExclude;
  }
  m_tools.Add(pTool);
}

KTPTOOLTIPTOOL* CKTPToolTipContextToolTip::FindTool(HWND hWnd, UINT_PTR uId) {
  for (INT_PTR i = 0; i < m_tools.GetSize(); ++i) {
    if (m_tools[i]->hWnd == hWnd && m_tools[i]->uId == uId) return m_tools[i];
  }
  return nullptr;
}

void CKTPToolTipContextToolTip::DeleteTool(const TOOLINFOW* pInfo) {
  if (pInfo == nullptr) return;
  // Only the id is compared, so a tool of another window with the same id is deferred too, which
  // merely delays its removal. ShowTip keeps m_nSizingId set until it returns, so a deletion made
  // while handling TTN_SHOW also waits.
  if (m_nSizingId != -1 && static_cast<UINT_PTR>(m_nSizingId) == pInfo->uId) {
    // The tool is being sized (its window answered a text request by
    // deleting it): its record must outlive the sizing. The ids are copied,
    // so the caller's record need not stay valid.
    m_deferredDeletes.Add(DeferredDelete{pInfo->hwnd, pInfo->uId});
    PostMessage(kDeferredDeleteMessage);
    return;
  }
  RemoveTool(pInfo->hwnd, pInfo->uId);
}

void CKTPToolTipContextToolTip::RemoveTool(HWND hWnd, UINT_PTR uId) {
  for (INT_PTR i = 0; i < m_tools.GetSize(); ++i) {
    KTPTOOLTIPTOOL* pTool = m_tools[i];
    if (pTool->hWnd != hWnd || pTool->uId != uId) continue;
    // The tip comes down while the record still exists. Resetting the pending tool leaves the
    // initial timer running; OnTimer then finds nothing pending and shows nothing.
    if (pTool->IsSame(m_shownTool)) ShowTip(nullptr);
    if (pTool->IsSame(m_clickedTool)) m_clickedTool.Reset();
    if (pTool->IsSame(m_pendingTool)) m_pendingTool.Reset();
    m_tools.RemoveAt(i);
    delete pTool;
    return;
  }
}

// Changes the registered record only: a tip already on screen is neither sized nor repainted from
// here.
void CKTPToolTipContextToolTip::UpdateTipText(const TOOLINFOW* pInfo) {
  if (pInfo == nullptr) return;
  KTPTOOLTIPTOOL* pTool = FindTool(pInfo->hwnd, pInfo->uId);
  if (pTool == nullptr) return;
  pTool->bTextCallback = pInfo->lpszText == LPSTR_TEXTCALLBACKW;
  pTool->strText = (!pTool->bTextCallback && pInfo->lpszText && !IS_INTRESOURCE(pInfo->lpszText))
                       ? CString(pInfo->lpszText)
                       : CString();
}

void CKTPToolTipContextToolTip::DeleteAllTools() {
  for (INT_PTR i = 0; i < m_tools.GetSize(); ++i) delete m_tools[i];
  m_tools.RemoveAll();
}

void CKTPToolTipContextToolTip::OnDestroy() {
  KillInitialTimer();
  KillAutoPopTimer();
  m_shownTool.Reset();
  m_clickedTool.Reset();
  m_pendingTool.Reset();
  DeleteAllTools();
  // The posted deletion message may no longer arrive once the window is gone, and the tools it was
  // meant for have just been deleted.
  m_deferredDeletes.RemoveAll();
  m_strTitle.Empty();
  m_pImage = nullptr;
  m_bActive = FALSE;
  if (IsWindowVisible()) HideTipWindow();
  if (g_pHookOwner == this) RemoveMouseHook();
}

// ---- timing -----------------------------------------------------------------------

void CKTPToolTipContextToolTip::KillInitialTimer() {
  if (m_nInitialTimer) KillTimer(kInitialTimer);
  m_nInitialTimer = 0;
}

void CKTPToolTipContextToolTip::KillAutoPopTimer() {
  if (m_nAutoPopTimer) KillTimer(kAutoPopTimer);
  m_nAutoPopTimer = 0;
}

void CKTPToolTipContextToolTip::OnTimer(UINT_PTR nIDEvent) {
  if (nIDEvent == kInitialTimer) {
    KillInitialTimer();
    if (!m_pendingTool.IsReset()) {
      KTPTOOLTIPTOOL* pTool = ToolFromPoint();
      // The cursor may have moved on, or a button gone down, without a relayed message, so the
      // tool is looked up again and must still be the one the delay was started for.
      if (pTool != nullptr && pTool->IsSame(m_pendingTool)) {
        m_pendingTool.Reset();
        ShowTip(pTool);
      }
    }
    m_pendingTool.Reset();
  } else if (nIDEvent == kAutoPopTimer) {
    KillAutoPopTimer();
    // Stays away until the context activates the window again.
    m_bActive = FALSE;
    m_pendingTool.Reset();
    if (!m_shownTool.IsReset()) ShowTip(nullptr);
  }
}

// Returns the first match in the order the tools were added. It reads the live cursor position,
// not that of a message, and finds nothing while a mouse button is held.
KTPTOOLTIPTOOL* CKTPToolTipContextToolTip::ToolFromPoint() {
  if (AnyMouseButtonDown()) return nullptr;
  POINT pt{};
  ::GetCursorPos(&pt);
  HWND hUnder = nullptr;
  BOOL bUnderKnown = FALSE;
  for (INT_PTR i = 0; i < m_tools.GetSize(); ++i) {
    KTPTOOLTIPTOOL* pTool = m_tools[i];
    if (!::IsWindow(pTool->hWnd)) continue;
    CRect rc;
    if (pTool->uFlags & TTF_IDISHWND) {
      // The tool is a window: the whole of it.
      HWND hToolWnd = reinterpret_cast<HWND>(pTool->uId);
      if (!::IsWindow(hToolWnd)) continue;
      ::GetWindowRect(hToolWnd, &rc);
      if (rc.PtInRect(pt)) return pTool;
      continue;
    }
    rc = pTool->rect;
    ::MapWindowPoints(pTool->hWnd, nullptr, reinterpret_cast<LPPOINT>(&rc), 2);
    // PtInRect needs left before right and top before bottom. It leaves out the right and bottom
    // edges: a tool from x 10 to 50 is hit at 10 but not at 50.
    rc.NormalizeRect();
    if (!rc.PtInRect(pt)) continue;
    // The window lookup is done at most once per call, and only when some rectangle contains the
    // cursor. It must give the tool's own window, so a tool covered by another window gets no tip.
    if (!bUnderKnown) {
      hUnder = KTPToolTipWindowFromPoint(pt);
      bUnderKnown = TRUE;
    }
    if (hUnder == pTool->hWnd) return pTool;
  }
  return nullptr;
}

// Only the message's number is used; the position comes from ToolFromPoint.
void CKTPToolTipContextToolTip::RelayEvent(const MSG* pMsg) {
  if (!m_bActive || !IsRelayedMouseMessage(pMsg->message)) return;
  KTPTOOLTIPTOOL* pUnder = ToolFromPoint();
  KTPTOOLTIPTOOL* pTool = pUnder;
  if (pMsg->message == WM_LBUTTONDOWN) {
    if (pTool != nullptr) m_clickedTool = *pTool;
    pTool = nullptr;
  } else if (!m_clickedTool.IsReset() && (pUnder == nullptr || !pUnder->IsSame(m_clickedTool))) {
    // The mouse has left the clicked tool: entering it again shows its tip.
    m_clickedTool.Reset();
  }
  if (pTool != nullptr && pTool->IsSame(m_clickedTool)) pTool = nullptr;

  // Leaving the pending tool, or moving to another, cancels the delay. Moves inside the same tool
  // leave the timer alone, so the delay counts from entering the tool and not from the last move.
  if (m_nInitialTimer) {
    if (pTool == nullptr) {
      if (m_pendingTool.IsReset()) {
        ShowTip(nullptr);
        return;
      }
      KillInitialTimer();
      m_pendingTool.Reset();
    } else if (!pTool->IsSame(m_pendingTool)) {
      KillInitialTimer();
      m_pendingTool.Reset();
    }
  }
  if (pTool == nullptr) {
    ShowTip(nullptr);
    return;
  }
  // Moving within the shown tool does not restart its auto-pop time.
  if (pTool->IsSame(m_shownTool)) return;
  // Hiding counts as a change too, so going quickly from tool to tool skips the initial delay.
  // With a reshow delay of 200 and a tip hidden at tick 1000, a tool reached at 1150 shows at
  // once, while one reached at 1250 waits for the timer. The unsigned difference stays right when
  // the tick count wraps.
  if (m_nReshowDelay > 0 && Now() - m_dwLastChange < static_cast<DWORD>(m_nReshowDelay)) {
    ShowTip(pTool);
  } else if (!pTool->IsSame(m_pendingTool)) {
    m_pendingTool = *pTool;
    m_nInitialTimer = SetTimer(kInitialTimer, static_cast<UINT>(m_nInitialDelay > 0 ? m_nInitialDelay : 0));
    if (m_nInitialTimer == 0) m_nInitialTimer = kInitialTimer;
  }
}

// ---- showing and hiding ---------------------------------------------------------

void CKTPToolTipContextToolTip::HideTipWindow() {
  ::SetWindowPos(m_hWnd, nullptr, 0, 0, 0, 0,
                 SWP_HIDEWINDOW | SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE | SWP_NOZORDER | SWP_NOOWNERZORDER);
  // A region left in place would clip the next tip to the outline of this one.
  if (m_bRegionSet) {
    ::SetWindowRgn(m_hWnd, nullptr, FALSE);
    m_bRegionSet = FALSE;
  }
}

void CKTPToolTipContextToolTip::ShowTip(KTPTOOLTIPTOOL* pTool) {
  if (pTool != nullptr && pTool->IsSame(m_shownTool)) return;
  CSize size(0, 0);
  if (pTool != nullptr) {
    // From here on DeleteTool defers deletions of this id, because GetToolSize may send a text
    // request to the tool's window and pTool must stay valid. Each later way out sets the id back
    // to -1.
    m_nSizingId = static_cast<INT_PTR>(pTool->uId);
    size = GetToolSize(pTool);
    // A tool with nothing to show is treated as a request to hide, so a tip of another tool still
    // comes down.
    if (size.cx == 0 && size.cy == 0) pTool = nullptr;
  }
  if (pTool == nullptr && m_shownTool.IsReset()) {
    m_nSizingId = -1;
    return;
  }

  HideTipWindow();
  if (pTool == nullptr) {
    if (g_pHookOwner == this) RemoveMouseHook();
    m_pendingTool.Reset();
    KillAutoPopTimer();
    m_shownTool.Reset();
  } else {
    CPoint pt;
    ::GetCursorPos(&pt);
    // Kept apart because pt is moved below, while the monitor is chosen by where the cursor really
    // is.
    const CPoint ptCursor = pt;
    if (!pTool->rcExclude.IsRectEmpty()) {
      // With the tool's left at 40, the exclusion's bottom at 60 and the client origin at screen
      // (100, 200), the tip starts at (140, 260).
      pt = CPoint(pTool->rect.left, pTool->rcExclude.bottom);
      ::ClientToScreen(pTool->hWnd, &pt);
    } else {
      pt.y += KTPToolTipCursorOffset(static_cast<HCURSOR>(nullptr));
    }
    // For a right-to-left window the tip opens to the left: a start of 500 and a width of 120 give
    // a left edge of 380.
    if (::GetWindowLongPtrW(pTool->hWnd, GWL_EXSTYLE) & WS_EX_LAYOUTRTL) pt.x -= size.cx;
    const CRect rcWork = KTPMultiMonitor()->GetWorkArea(ptCursor);
    const CRect rcTip = KTPKeepToolTipInWorkArea(CRect(pt, size), rcWork, ptCursor.y);

    ::SetWindowPos(m_hWnd, HWND_TOP, rcTip.left, rcTip.top, rcTip.Width(), rcTip.Height(),
                   SWP_NOACTIVATE | SWP_NOOWNERZORDER);
    // Sent when the tip is placed but not yet visible; the answer is ignored.
    NMHDR nmhdr{m_hWnd, pTool->uId, static_cast<UINT>(TTN_SHOW)};
    ::SendMessageW(pTool->hWnd, WM_NOTIFY, pTool->uId, reinterpret_cast<LPARAM>(&nmhdr));

    if (m_pContext->GetTipStyles() & KTP_TTS_OFFICE) {
      // Rounded corners: the four corner pixels are cut away.
      const int cx = rcTip.Width(), cy = rcTip.Height();
      // Right and bottom edges of a region are exclusive. For a tip of 100 x 40, the first and
      // last rows cover x 1 to 98 and rows 1 to 38 the full width, which leaves out just the four
      // corner pixels.
      HRGN hRgn = ::CreateRectRgn(1, 0, cx - 1, 1);
      HRGN hMiddle = ::CreateRectRgn(0, 1, cx, cy - 1);
      HRGN hBottom = ::CreateRectRgn(1, cy - 1, cx - 1, cy);
      ::CombineRgn(hRgn, hRgn, hMiddle, RGN_OR);
      ::CombineRgn(hRgn, hRgn, hBottom, RGN_OR);
      ::DeleteObject(hMiddle);
      ::DeleteObject(hBottom);
      // The window owns the region from here on.
      if (::SetWindowRgn(m_hWnd, hRgn, FALSE))
        m_bRegionSet = TRUE;
      else
        ::DeleteObject(hRgn);
    }
    ::SetWindowPos(m_hWnd, nullptr, 0, 0, 0, 0,
                   SWP_SHOWWINDOW | SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE | SWP_NOZORDER | SWP_NOOWNERZORDER);
    Invalidate(FALSE);
    InstallMouseHook();
    m_clickedTool.Reset();
    KillAutoPopTimer();
    // With a delay of 0 no timer is set and the tip stays until something else hides it.
    if (m_nAutoPopDelay > 0) {
      m_nAutoPopTimer = SetTimer(kAutoPopTimer, static_cast<UINT>(m_nAutoPopDelay));
      if (m_nAutoPopTimer == 0) m_nAutoPopTimer = kAutoPopTimer;
    }
    m_shownTool = *pTool;
  }
  m_dwLastChange = Now();
  OnVisibleChanged(pTool != nullptr);
  m_nSizingId = -1;
}

void CKTPToolTipContextToolTip::InstallMouseHook() {
  // A hook already installed keeps its owner; this tip then depends on the messages relayed to it.
  // The same holds when the installation fails, as the owner is set only on success.
  if (g_hMouseHook != nullptr) return;
  g_hMouseHook = ::SetWindowsHookExW(WH_MOUSE, &MouseHookProc, nullptr, ::GetCurrentThreadId());
  if (g_hMouseHook != nullptr) g_pHookOwner = this;
}

// Clears the hook for the whole process, so callers first check that they own it.
void CKTPToolTipContextToolTip::RemoveMouseHook() {
  if (g_hMouseHook != nullptr) ::UnhookWindowsHookEx(g_hMouseHook);
  g_hMouseHook = nullptr;
  g_pHookOwner = nullptr;
}

LRESULT CALLBACK CKTPToolTipContextToolTip::MouseHookProc(int nCode, WPARAM wParam, LPARAM lParam) {
  // Read beforehand, because the relayed event below can hide the tip, which removes the hook and
  // clears the global.
  const HHOOK hHook = g_hMouseHook;
  // Nothing unwinds through the system's hook call.
  KTPBarrier("ToolTipMouseHook", ktpBarrierCallback, [&] {
    CKTPToolTipContextToolTip* pOwner = g_pHookOwner;
    if (nCode == HC_ACTION && pOwner != nullptr && !pOwner->m_shownTool.IsReset() && lParam != 0) {
      const POINT pt = reinterpret_cast<const MOUSEHOOKSTRUCT*>(lParam)->pt;
      // Once the cursor is over another window, the tool's window may get no more mouse moves to
      // relay. A made-up move goes through RelayEvent instead, which finds the tool no longer
      // under the cursor and hides the tip.
      if (KTPToolTipWindowFromPoint(pt) != pOwner->m_shownTool.hWnd) {
        MSG msg{};
        msg.hwnd = pOwner->m_shownTool.hWnd;
        msg.message = WM_MOUSEMOVE;
        msg.pt = pt;
        pOwner->RelayEvent(&msg);
      }
    }
  });
  // The mouse message is passed on in every case; the hook only watches.
  return ::CallNextHookEx(hHook, nCode, wParam, lParam);
}
