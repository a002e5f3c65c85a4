// CWnd: the window procedure, message maps, commands, notifications and reflection.
#include "platform/wnd/Wnd.h"

#include "platform/app/WinApp.h"
#include "platform/core/Exception.h"
#include "platform/core/ThreadState.h"
#include "platform/gdi/DC.h"
#include "platform/wnd/CmdUI.h"
#include "platform/wnd/WndInternal.h"

using platform::isTopLevelWindow;
using platform::ThreadState;

// ---- dispatch ---------------------------------------------------------------------

LRESULT CALLBACK AfxWndProc(HWND hWnd, UINT nMsg, WPARAM wParam, LPARAM lParam) {
  // Every message of every window comes through here: the thread's state is
  // looked up once for the handle map and the call.
  ThreadState& state = ThreadState::current();
  // A handle missing from this thread's map has no CWnd to ask, so its messages go straight to the
  // system's default handling.
  auto it = state.windows.find(hWnd);
  if (it == state.windows.end()) return ::DefWindowProcW(hWnd, nMsg, wParam, lParam);
  return CWnd::CallWndProc(state, it->second, hWnd, nMsg, wParam, lParam);
}

// Enters the same path as AfxWndProc with the object already known, so the map lookup is skipped
// while the message record and exception barrier still apply.
LRESULT AfxCallWndProc(CWnd* pWnd, HWND hWnd, UINT nMsg, WPARAM wParam, LPARAM lParam) {
  return CWnd::CallWndProc(ThreadState::current(), pWnd, hWnd, nMsg, wParam, lParam);
}

LRESULT CWnd::CallWndProc(ThreadState& state, CWnd* pWnd, HWND hWnd, UINT nMsg, WPARAM wParam, LPARAM lParam) {
  // Sends nest: a handler that sends another message re-enters here and overwrites lastSentMsg.
  // Keeping the outer message on the stack and restoring it at the end lets the outer handler
  // still call Default() afterwards.
  const MSG previous = state.lastSentMsg;
  state.lastSentMsg.hwnd = hWnd;
  state.lastSentMsg.message = nMsg;
  state.lastSentMsg.wParam = wParam;
  state.lastSentMsg.lParam = lParam;

  LRESULT result = 0;
  // No C++ exception may unwind into the system code that called the window procedure, so both
  // catch blocks turn it into a result.
  try {
    result = pWnd->WindowProc(nMsg, wParam, lParam);
  } catch (CException* e) {
    MSG msg = state.lastSentMsg;
    // -1 from WM_CREATE and FALSE from WM_NCCREATE make window creation fail; other messages
    // answer 0. The value stands when there is no application object or its handler throws;
    // otherwise the application's result replaces it.
    result = (nMsg == WM_CREATE || nMsg == WM_NCCREATE) ? (nMsg == WM_CREATE ? -1 : FALSE) : 0;
    try {
      if (CWinApp* app = AfxGetApp()) result = app->ProcessWndProcException(e, &msg);
    } catch (...) {
    }
    e->Delete();
  } catch (...) {
    result = nMsg == WM_CREATE ? -1 : 0;
  }

  // WM_NCDESTROY is the last message a window receives. The object is detached first because a
  // PostNcDestroy override may delete it; nothing below touches pWnd again.
  if (nMsg == WM_NCDESTROY) {
    pWnd->DetachDestroyedWindow(hWnd);
    try {
      pWnd->PostNcDestroy();
    } catch (CException* e) {
      e->Delete();
    } catch (...) {
    }
  }
  state.lastSentMsg = previous;
  return result;
}

LRESULT CWnd::WindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
  LRESULT result = 0;
  if (!OnWndMsg(message, wParam, lParam, &result)) result = DefWindowProc(message, wParam, lParam);
  return result;
}

// A window with a previous procedure in m_pfnSuper passes unhandled messages there, which keeps a
// subclassed control's own behaviour working.
LRESULT CWnd::DefWindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
  if (m_pfnSuper != nullptr) return ::CallWindowProcW(m_pfnSuper, m_hWnd, message, wParam, lParam);
  return ::DefWindowProcW(m_hWnd, message, wParam, lParam);
}

// Resends the message as it was recorded on arrival, so a handler that changes its own arguments
// does not affect what the previous procedure sees.
LRESULT CWnd::Default() {
  const MSG& msg = ThreadState::current().lastSentMsg;
  return DefWindowProc(msg.message, msg.wParam, msg.lParam);
}

// The pointer refers to the thread's shared record, whose contents change with each nested
// dispatch; copy the MSG to keep it.
const MSG* CWnd::GetCurrentMessage() { return &ThreadState::current().lastSentMsg; }

// FALSE means unhandled and makes WindowProc fall back to DefWindowProc; pResult is written only
// when the message was handled. A handled WM_COMMAND always yields 0.
BOOL CWnd::OnWndMsg(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* pResult) {
  LRESULT result = 0;
  if (message == WM_COMMAND) {
    if (!OnCommand(wParam, lParam)) return FALSE;
  } else if (message == WM_NOTIFY) {
    auto* header = reinterpret_cast<NMHDR*>(lParam);
    if (header == nullptr || !OnNotify(wParam, lParam, &result)) return FALSE;
  } else {
    UINT lookup = message;
    // The seven colour messages are consecutive and share one WM_CTLCOLOR map entry. The entry's
    // function still receives the original message, so it can tell the kinds apart.
    if (message >= WM_CTLCOLORMSGBOX && message <= WM_CTLCOLORSTATIC) lookup = WM_CTLCOLOR;
    const AFX_MSGMAP_ENTRY* entry = FindMessageEntry(lookup, 0, 0);
    if (entry == nullptr || !entry->pfn(this, message, wParam, lParam, &result, nullptr)) return FALSE;
  }
  if (pResult != nullptr) *pResult = result;
  return TRUE;
}

BOOL CWnd::OnCommand(WPARAM wParam, LPARAM lParam) {
  // For example, wParam 0x03000064 splits into control id 100 and notification code 0x0300.
  const UINT nID = LOWORD(wParam);
  const int nCode = HIWORD(wParam);
  auto hWndCtrl = reinterpret_cast<HWND>(lParam);
  // Menu and accelerator commands carry no control handle and skip reflection. For a control, its
  // own object gets the first chance, and the parent's map is tried only if it declines.
  if (hWndCtrl != nullptr && hWndCtrl != m_hWnd) {
    if (ReflectMessage(hWndCtrl, WM_COMMAND, wParam, lParam, nullptr)) return TRUE;
  }
  return OnCmdMsg(nID, nCode, nullptr, nullptr);
}

BOOL CWnd::OnNotify(WPARAM wParam, LPARAM lParam, LRESULT* pResult) {
  auto* header = reinterpret_cast<NMHDR*>(lParam);
  if (ReflectMessage(header->hwndFrom, WM_NOTIFY, wParam, lParam, pResult)) return TRUE;
  // Matched by the sender's id: a tooltip reports the tool's id here, not its own.
  AFX_NOTIFY notify{pResult, header};
  // WM_NOTIFY in the high word keeps these codes apart from WM_COMMAND codes, which fit in 16
  // bits. NM_CLICK (-2) becomes 0x004EFFFE.
  const int nCode = static_cast<int>(MAKELONG(static_cast<WORD>(header->code), WM_NOTIFY));
  return OnCmdMsg(static_cast<UINT>(header->idFrom), nCode, &notify, nullptr);
}

BOOL CWnd::ReflectMessage(HWND hWndChild, UINT message, WPARAM wParam, LPARAM lParam, LRESULT* pResult) {
  CWnd* child = FromHandlePermanent(hWndChild);
  if (child == nullptr) return FALSE;
  return child->OnChildNotify(message, wParam, lParam, pResult);
}

BOOL CWnd::OnChildNotify(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* pResult) {
  return ReflectChildNotify(message, wParam, lParam, pResult);
}

// Searches the control's own map. The WM_REFLECT_BASE offset keeps a message returned by the
// parent distinct from the same message sent to the control directly.
BOOL CWnd::ReflectChildNotify(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* pResult) {
  LRESULT result = 0;
  const AFX_MSGMAP_ENTRY* entry = nullptr;
  UINT reflected = WM_REFLECT_BASE + message;
  WPARAM w = wParam;
  LPARAM l = lParam;
  switch (message) {
    case WM_COMMAND:
      entry = FindMessageEntry(reflected, HIWORD(wParam), 0);
      break;
    case WM_NOTIFY:
      // Matches the full notification code, unlike OnNotify, which packs its low word with
      // WM_NOTIFY.
      entry = FindMessageEntry(reflected, reinterpret_cast<NMHDR*>(lParam)->code, 0);
      break;
    case WM_CTLCOLORMSGBOX:
    case WM_CTLCOLOREDIT:
    case WM_CTLCOLORLISTBOX:
    case WM_CTLCOLORBTN:
    case WM_CTLCOLORDLG:
    case WM_CTLCOLORSCROLLBAR:
    case WM_CTLCOLORSTATIC:
      // The control learns which kind of colour request it is; it knows its own handle.
      reflected = WM_REFLECT_BASE + WM_CTLCOLOR;
      // WM_CTLCOLORSTATIC (0x0138) less WM_CTLCOLORMSGBOX (0x0132) gives 6, which is
      // CTLCOLOR_STATIC.
      l = static_cast<LPARAM>(message - WM_CTLCOLORMSGBOX);
      entry = FindMessageEntry(reflected, 0, 0);
      break;
    default:
      entry = FindMessageEntry(reflected, 0, 0);
      break;
  }
  if (entry == nullptr || !entry->pfn(this, reflected, w, l, &result, nullptr)) return FALSE;
  if (pResult != nullptr) *pResult = result;
  return TRUE;
}

HBRUSH CWnd::OnCtlColor(CDC* pDC, CWnd* pWnd, UINT nCtlColor) {
  if (pDC != nullptr && pWnd != nullptr) {
    LRESULT result = 0;
    // Rebuilds the specific message from the kind, the reverse of the subtraction in
    // ReflectChildNotify, so the control can supply its own brush before the default is used.
    if (ReflectMessage(pWnd->m_hWnd, WM_CTLCOLORMSGBOX + nCtlColor, reinterpret_cast<WPARAM>(pDC->m_hDC),
                       reinterpret_cast<LPARAM>(pWnd->m_hWnd), &result)) {
      return reinterpret_cast<HBRUSH>(result);
    }
  }
  return reinterpret_cast<HBRUSH>(Default());
}

BOOL CWnd::PreTranslateMessage(MSG* pMsg) {
  // Tool tips see the mouse before anyone may consume it.
  if ((m_nFlags & (WF_TOOLTIPS | WF_TRACKINGTOOLTIPS)) != 0) FilterToolTipMessage(pMsg);
  return FALSE;
}

// Offers the message to the target window first, then to each ancestor that has an object; the
// first TRUE ends the walk and marks it consumed.
BOOL CWnd::WalkPreTranslateTree(HWND hWndStop, MSG* pMsg) {
  for (HWND hWnd = pMsg->hwnd; hWnd != nullptr; hWnd = ::GetParent(hWnd)) {
    if (CWnd* pWnd = FromHandlePermanent(hWnd)) {
      if (pWnd->PreTranslateMessage(pMsg)) return TRUE;
    }
    // Tested after the window has had its turn, so the stop window is included. The top-level test
    // matters because GetParent returns the owner of an owned pop-up, which would lead into
    // another window's tree.
    if (hWnd == hWndStop || isTopLevelWindow(hWnd)) break;
  }
  return FALSE;
}

// The application object filters messages of its own thread only; other threads walk the window
// tree directly, with no stop window.
BOOL AfxPreTranslateMessage(MSG* pMsg) {
  CWinApp* app = AfxGetApp();
  if (app != nullptr && app->m_nThreadID == ::GetCurrentThreadId()) return app->PreTranslateMessage(pMsg);
  return CWnd::WalkPreTranslateTree(nullptr, pMsg);
}
