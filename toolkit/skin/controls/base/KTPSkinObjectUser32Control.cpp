// The scroll-state re-check of the control skin objects.
#include "toolkit/skin/controls/base/KTPSkinObjectUser32Control.h"

#include "toolkit/common/system/KTPSystemVersion.h"

// Lets the control, or the frame's handler, process a message first and only then reads the scroll
// range and position, because they may change during that processing. CheckScrollBarState compares
// them with the copy in m_siLast and redraws just the bars that differ. Scroll, key, position and
// erase messages arrive through the message map, while the wheel is caught in OnHookMessage. The
// common-control class shares all of this and narrows only the test that switches the check on.
IMPLEMENT_DYNCREATE(CKTPSkinObjectUser32Control, CKTPSkinObjectFrame)
IMPLEMENT_DYNCREATE(CKTPSkinObjectComCtl32Control, CKTPSkinObjectUser32Control)

BEGIN_MESSAGE_MAP(CKTPSkinObjectUser32Control, CKTPSkinObjectFrame)
  ON_MESSAGE(WM_HSCROLL, &CKTPSkinObjectUser32Control::OnScrollThenCheck)
  ON_MESSAGE(WM_VSCROLL, &CKTPSkinObjectUser32Control::OnScrollThenCheck)
  ON_MESSAGE(WM_KEYDOWN, &CKTPSkinObjectUser32Control::OnDefaultThenCheck)
  ON_MESSAGE(WM_CHAR, &CKTPSkinObjectUser32Control::OnDefaultThenCheck)
  ON_MESSAGE(WM_WINDOWPOSCHANGED, &CKTPSkinObjectUser32Control::OnPosChangedThenCheck)
  ON_MESSAGE(WM_ERASEBKGND, &CKTPSkinObjectUser32Control::OnEraseBkgndThenCheck)
END_MESSAGE_MAP()

CKTPSkinObjectUser32Control::CKTPSkinObjectUser32Control() { ZeroMemory(m_siLast, sizeof(m_siLast)); }

// The version is compared with the major number in the high word: MAKELONG(0, 6) is 0x00060000, so
// 5.82, packed as 0x00050052, is below it and needs the check.
BOOL CKTPSkinObjectUser32Control::NeedsScrollBarCheck() const {
  return CKTPSystemVersion::GetComCtlVersion() < static_cast<DWORD>(MAKELONG(0, 6));
}

BOOL CKTPSkinObjectComCtl32Control::NeedsScrollBarCheck() const {
  return CKTPSkinObjectUser32Control::NeedsScrollBarCheck() && KTPSystemVersion()->IsWin9x();
}

// A bar that is not visible is skipped and keeps its old record. The record starts as zeros, so a
// visible bar with range 0 to 100 is redrawn at the first check and then left alone until a value
// moves.
void CKTPSkinObjectUser32Control::CheckScrollBarState() {
  if (!NeedsScrollBarCheck() || !m_hWnd || !::IsWindow(m_hWnd)) return;
  for (int i = 0; i < 2; ++i) {
    if (!m_sbGeometry[i].bVisible) continue;
    SCROLLINFO si{};
    si.cbSize = sizeof(si);
    si.fMask = SIF_RANGE | SIF_POS;
    if (!::GetScrollInfo(m_hWnd, i == 0 ? SB_HORZ : SB_VERT, &si)) continue;
    if (si.nMin == m_siLast[i].nMin && si.nMax == m_siLast[i].nMax && si.nPos == m_siLast[i].nPos) continue;
    m_siLast[i].nMin = si.nMin;
    m_siLast[i].nMax = si.nMax;
    m_siLast[i].nPos = si.nPos;
    RedrawScrollBar(i);
  }
}

// An unhandled wheel message is run through the default processing here, since the position
// changes only there. TRUE then tells the caller that lResult is set and the message is done.
BOOL CKTPSkinObjectUser32Control::OnHookMessage(UINT nMessage, WPARAM& wParam, LPARAM& lParam, LRESULT& lResult) {
  const BOOL bHandled = CKTPSkinObjectFrame::OnHookMessage(nMessage, wParam, lParam, lResult);
  if (nMessage == WM_MOUSEWHEEL) {
    if (!bHandled) {
      lResult = DefWindowProc(nMessage, wParam, lParam);
      CheckScrollBarState();
      return TRUE;
    }
    CheckScrollBarState();
  }
  return bHandled;
}

LRESULT CKTPSkinObjectUser32Control::OnDefaultThenCheck(WPARAM /*wParam*/, LPARAM /*lParam*/) {
  const LRESULT lResult = Default();
  CheckScrollBarState();
  return lResult;
}

LRESULT CKTPSkinObjectUser32Control::OnEraseBkgndThenCheck(WPARAM wParam, LPARAM /*lParam*/) {
  const LRESULT lResult = OnEraseBkgnd(CDC::FromHandle(reinterpret_cast<HDC>(wParam)));
  CheckScrollBarState();
  return lResult;
}

// Both scroll messages share this handler, so the current message tells the direction. lParam is
// null when the window's own bar scrolls, and pBar is then null too.
LRESULT CKTPSkinObjectUser32Control::OnScrollThenCheck(WPARAM wParam, LPARAM lParam) {
  // The frame's handling redraws the frame after the control scrolled.
  const MSG* pMsg = GetCurrentMessage();
  const UINT nCode = LOWORD(wParam);
  const UINT nPos = HIWORD(wParam);
  auto* pBar = reinterpret_cast<CScrollBar*>(lParam ? CWnd::FromHandle(reinterpret_cast<HWND>(lParam)) : nullptr);
  if (pMsg && pMsg->message == WM_HSCROLL)
    OnHScroll(nCode, nPos, pBar);
  else
    OnVScroll(nCode, nPos, pBar);
  CheckScrollBarState();
  return 0;
}

LRESULT CKTPSkinObjectUser32Control::OnPosChangedThenCheck(WPARAM /*wParam*/, LPARAM lParam) {
  OnWindowPosChanged(reinterpret_cast<WINDOWPOS*>(lParam));
  CheckScrollBarState();
  return 0;
}
