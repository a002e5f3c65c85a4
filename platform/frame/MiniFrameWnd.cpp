/*
 * Creates a floating caption window and applies its owner's show, enable and activation changes to
 * it. Create funnels into CreateEx, which settles the style bits before CWnd::CreateEx makes the
 * window. From then on WM_FLOATSTATUS messages drive it through OnFloatStatus, which reads the
 * MFS_ bits back from the window style.
 */
#include "platform/frame/MiniFrameWnd.h"

#include "platform/wnd/MsgMapEntries.h"

IMPLEMENT_DYNCREATE(CMiniFrameWnd, CFrameWnd)

BEGIN_MESSAGE_MAP(CMiniFrameWnd, CFrameWnd)
  ON_MESSAGE(WM_FLOATSTATUS, &CMiniFrameWnd::OnFloatStatus)
END_MESSAGE_MAP()

CMiniFrameWnd::CMiniFrameWnd() { m_bAutoDelete = FALSE; }

BOOL CMiniFrameWnd::PreCreateWindow(CREATESTRUCTW& cs) {
  if (!CFrameWnd::PreCreateWindow(cs)) return FALSE;
  // A tool frame never shows a document's name.
  cs.style &= ~static_cast<LONG>(FWS_ADDTOTITLE | FWS_PREFIXTITLE);
  return TRUE;
}

BOOL CMiniFrameWnd::Create(LPCWSTR lpClassName, LPCWSTR lpWindowName, DWORD dwStyle, const RECT& rect, CWnd* pParentWnd,
                           UINT nID) {
  return CreateEx(0, lpClassName, lpWindowName, dwStyle, rect, pParentWnd, nID);
}

BOOL CMiniFrameWnd::CreateEx(DWORD dwExStyle, LPCWSTR lpClassName, LPCWSTR lpWindowName, DWORD dwStyle,
                             const RECT& rect, CWnd* pParentWnd, UINT nID) {
  m_strTitle = lpWindowName;
  m_nIDHelp = nID;
  // WS_CHILD cannot be combined with WS_POPUP. As a popup, the window takes pParentWnd as its
  // owner and rect as screen coordinates.
  dwStyle = (dwStyle & ~static_cast<DWORD>(WS_CHILD)) | WS_POPUP | WS_CAPTION;
  // The system draws a sizing border only for WS_THICKFRAME, so the private bit has to be
  // translated.
  if (dwStyle & MFS_THICKFRAME) dwStyle |= WS_THICKFRAME;
  if (dwStyle & MFS_BLOCKSYSMENU) dwStyle &= ~static_cast<DWORD>(WS_SYSMENU);
  return CWnd::CreateEx(dwExStyle | WS_EX_TOOLWINDOW, lpClassName, lpWindowName, dwStyle, rect.left, rect.top,
                        rect.right - rect.left, rect.bottom - rect.top,
                        pParentWnd != nullptr ? pParentWnd->GetSafeHwnd() : nullptr, nullptr, nullptr);
}

LRESULT CMiniFrameWnd::OnFloatStatus(WPARAM wParam, LPARAM) {
  const DWORD flags = static_cast<DWORD>(wParam);
  // The three pairs are independent, so one message may carry several. If both bits of a pair are
  // set, showing, enabling or activating wins.
  if (flags & (FS_SHOW | FS_HIDE)) {
    // Shown and hidden with the owner, without taking activation.
    ::SetWindowPos(m_hWnd, nullptr, 0, 0, 0, 0,
                   SWP_NOSIZE | SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE |
                       ((flags & FS_SHOW) ? SWP_SHOWWINDOW : SWP_HIDEWINDOW));
  }
  if (flags & (FS_ENABLE | FS_DISABLE)) ::EnableWindow(m_hWnd, (flags & FS_ENABLE) != 0);
  if ((flags & (FS_ACTIVATE | FS_DEACTIVATE)) && (GetStyle() & MFS_SYNCACTIVE)) {
    ::SendMessageW(m_hWnd, WM_NCACTIVATE, (flags & FS_ACTIVATE) != 0, 0);
  }
  return (GetStyle() & MFS_SYNCACTIVE) ? FS_SYNCACTIVE : 0;
}
