// CWnd: tool tips. One tooltip control per thread serves every window of the
// thread that turned tool tips on; the window's OnToolHitTest names the tool
// under the cursor, and the relay registers that one tool with the control and
// passes the mouse messages on, so that the control times, shows and hides it.
#include <cstdlib>

#include "platform/core/Module.h"
#include "platform/core/ThreadLocal.h"
#include "platform/wnd/ToolTipMessages.h"
#include "platform/wnd/Wnd.h"

namespace {

// The thread's tooltip control and the one tool registered with it. The
// control is kept as a bare handle and never destroyed here: the system
// destroys it with its owner window, or with the thread, which may end after
// this state is gone.
class ToolTipState : public CNoTrackObject {
 public:
  // The control, owned by hWndOwner's top-level window; a control owned by
  // another top-level window is replaced, so the tip shows above the right one.
  HWND ensure(HWND hWndTop) {
    if (tip != nullptr && (!::IsWindow(tip) || ::GetWindow(tip, GW_OWNER) != hWndTop)) {
      if (::IsWindow(tip)) ::DestroyWindow(tip);
      tip = nullptr;
      hasTool = false;
    }
    if (tip == nullptr) {
      INITCOMMONCONTROLSEX controls{sizeof(controls), ICC_WIN95_CLASSES};
      ::InitCommonControlsEx(&controls);
      tip = ::CreateWindowExW(WS_EX_TOPMOST, TOOLTIPS_CLASSW, nullptr, WS_POPUP | TTS_ALWAYSTIP, CW_USEDEFAULT,
                              CW_USEDEFAULT, CW_USEDEFAULT, CW_USEDEFAULT, hWndTop, nullptr, AfxGetInstanceHandle(),
                              nullptr);
    }
    return tip;
  }

  void dropTool() {
    if (hasTool && tip != nullptr) ::SendMessageW(tip, TTM_DELTOOLW, 0, reinterpret_cast<LPARAM>(&last));
    hasTool = false;
  }

  HWND tip = nullptr;
  bool hasTool = false;
  TOOLINFOW last{};  // the registered tool; its text pointer is never kept
};

CThreadLocal<ToolTipState> g_toolTips;

}  // namespace

BOOL CWnd::EnableToolTips(BOOL bEnable) {
  const BOOL wasOn = (m_nFlags & WF_TOOLTIPS) != 0;
  if (bEnable) {
    m_nFlags |= WF_TOOLTIPS;
  } else {
    m_nFlags &= ~WF_TOOLTIPS;
    ToolTipState* state = g_toolTips.GetDataNA();
    if (state != nullptr && state->hasTool && state->last.hwnd == m_hWnd) {
      state->dropTool();
      ::SendMessageW(state->tip, TTM_ACTIVATE, FALSE, 0);
    }
  }
  return wasOn;
}

INT_PTR CWnd::OnToolHitTest(CPoint point, TOOLINFOW* pTI) const {
  HWND child = ::ChildWindowFromPointEx(m_hWnd, point, CWP_SKIPINVISIBLE);
  if (child == nullptr || child == m_hWnd) return -1;
  if (pTI != nullptr) {
    pTI->hwnd = m_hWnd;
    pTI->uId = reinterpret_cast<UINT_PTR>(child);
    pTI->uFlags |= TTF_IDISHWND;
    pTI->lpszText = LPSTR_TEXTCALLBACKW;
  }
  return ::GetDlgCtrlID(child);
}

void CWnd::CancelToolTips(BOOL) {
  ToolTipState* state = g_toolTips.GetDataNA();
  if (state == nullptr || state->tip == nullptr || !::IsWindow(state->tip)) return;
  ::SendMessageW(state->tip, TTM_POP, 0, 0);
}

void CWnd::FilterToolTipMessage(MSG* pMsg) {
  if (pMsg == nullptr || m_hWnd == nullptr) return;
  const UINT message = pMsg->message;
  const bool move = AfxIsToolTipMoveOrRelease(message);
  if (!move && !AfxIsToolTipPressOrKey(message)) return;
  // A child with tool tips of its own answers for itself.
  if (AfxGetToolTipOwner(pMsg->hwnd) != this) return;

  ToolTipState& state = *g_toolTips.GetData();
  if (!move) {
    // A press or a key hides the tip; the next move shows it again.
    if (state.tip != nullptr && ::IsWindow(state.tip)) {
      ::SendMessageW(state.tip, TTM_POP, 0, 0);
      state.dropTool();
    }
    return;
  }
  if (AfxIsMouseButtonDown()) return;
  HWND tip = state.ensure(::GetAncestor(m_hWnd, GA_ROOT));
  if (tip == nullptr) return;

  TOOLINFOW info{};
  info.cbSize = sizeof(info);
  INT_PTR hit = -1;
  if (message != WM_MOUSELEAVE) {
    POINT point = pMsg->pt;
    ::ScreenToClient(m_hWnd, &point);
    hit = OnToolHitTest(CPoint(point), &info);
  }
  if (hit != -1 && info.hwnd == nullptr) info.hwnd = m_hWnd;

  const bool same = hit != -1 && state.hasTool && info.hwnd == state.last.hwnd && info.uId == state.last.uId &&
                    ::EqualRect(&info.rect, &state.last.rect);
  if (!same) {
    state.dropTool();
    if (hit == -1) {
      ::SendMessageW(tip, TTM_ACTIVATE, FALSE, 0);
    } else if (::SendMessageW(tip, TTM_ADDTOOLW, 0, reinterpret_cast<LPARAM>(&info))) {
      state.last = info;
      state.last.lpszText = nullptr;  // the control keeps its own copy
      state.hasTool = true;
      ::SendMessageW(tip, TTM_ACTIVATE, TRUE, 0);
    }
  }
  if (state.hasTool) {
    // The control finds the tool by the message's window and point: a tool
    // named by a window handle is that window, any other the tool's window.
    MSG relay = *pMsg;
    HWND target = (info.uFlags & TTF_IDISHWND) ? reinterpret_cast<HWND>(info.uId) : info.hwnd;
    if (message != WM_NCMOUSEMOVE && message != WM_MOUSELEAVE) {
      POINT point = pMsg->pt;
      ::ScreenToClient(target, &point);
      relay.lParam = MAKELPARAM(point.x, point.y);
    }
    relay.hwnd = target;
    ::SendMessageW(tip, TTM_RELAYEVENT, 0, reinterpret_cast<LPARAM>(&relay));
  }
  if (info.lpszText != nullptr && info.lpszText != LPSTR_TEXTCALLBACKW && !IS_INTRESOURCE(info.lpszText)) {
    std::free(info.lpszText);
  }
}
