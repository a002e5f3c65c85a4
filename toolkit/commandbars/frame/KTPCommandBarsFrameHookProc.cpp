// The frame hook's window procedure: what the hook does with each message of
// the site before the site's own procedure sees it, and the caption-button
// press loop.
#include <windows.h>

#include <algorithm>

#include "platform/wnd/CmdUI.h"
#include "platform/wnd/ModalLoop.h"
#include "toolkit/commandbars/bars/base/KTPCommandBar.h"
#include "toolkit/commandbars/bars/owner/KTPCommandBars.h"
#include "toolkit/commandbars/bars/toolbar/KTPToolBar.h"
#include "toolkit/commandbars/docking/KTPDockBar.h"
#include "toolkit/commandbars/paint/KTPPaintManager.h"
#include "toolkit/commandbars/controls/KTPControlAction.h"
#include "toolkit/commandbars/controls/KTPControls.h"
#include "toolkit/commandbars/frame/KTPCommandBarsFrameHook.h"
#include "toolkit/commandbars/frame/KTPFramePaintManager.h"
#include "toolkit/commandbars/frameshadow/KTPFrameShadow.h"
#include "toolkit/commandbars/paint/KTPPaintManagerFactory.h"
#include "toolkit/common/system/KTPDpi.h"
#include "toolkit/common/system/KTPSystemVersion.h"
#include "toolkit/common/system/KTPWinThemeWrapper.h"

// After the tree's headers: its macros name functions that those declare.
#include <windowsx.h>

#ifndef WM_DWMCOMPOSITIONCHANGED
#define WM_DWMCOMPOSITIONCHANGED 0x031E
#endif

namespace {

UINT FrameProcUpdateMDIChildThemeMessage() {
  static const UINT nMessage = ::RegisterWindowMessageW(L"KTP_WM_UPDATE_MDI_CHILD_THEME");
  return nMessage;
}

BOOL FrameProcTaskbarAutoHides() {
  APPBARDATA abd{};
  abd.cbSize = sizeof(abd);
  const KTPFrameHookSystem& calls = KTPFrameHookSystemCalls();
  const UINT_PTR nState =
      calls.pfnAppBarMessage ? calls.pfnAppBarMessage(ABM_GETSTATE, &abd) : ::SHAppBarMessage(ABM_GETSTATE, &abd);
  return (nState & ABS_AUTOHIDE) != 0;
}

// A point of a non-client message (screen coordinates) in window coordinates.
CPoint FrameProcWindowPoint(HWND hWnd, LPARAM lParam) {
  CRect rcWindow;
  ::GetWindowRect(hWnd, &rcWindow);
  return CPoint(GET_X_LPARAM(lParam) - rcWindow.left, GET_Y_LPARAM(lParam) - rcWindow.top);
}

}  // namespace

int CKTPCommandBarsFrameHook::OnHookMessage(HWND hWnd, UINT nMessage, WPARAM& wParam, LPARAM& lParam,
                                           LRESULT& lResult) {
  if (nMessage == FrameProcUpdateMDIChildThemeMessage()) {
    OnUpdateMDIChildTheme();
    lResult = 0;
    return 1;
  }
  if (!m_bAttached || hWnd != m_hwndSite) return 0;
  if (OnQueryMessage(nMessage, lResult)) return 1;
  // The next paint asks the site for its icon again, whatever the look.
  if (nMessage == WM_SETICON) m_dragIcon.Reset();
  // A look without a frame painter leaves the frame to the system.
  if (!GetFramePaintManager()) return 0;
  if (m_nStyleChangeGuard > 0 && !m_bDwmEnabled && OnGuardedStyleMessage(nMessage, lParam, lResult)) return 1;

  switch (nMessage) {
    case WM_WINDOWPOSCHANGING:
    case WM_WINDOWPOSCHANGED:
    case WM_SIZE:
    case WM_STYLECHANGED:
    case WM_NCCALCSIZE:
    case WM_GETMINMAXINFO:
      return OnSizingMessage(hWnd, nMessage, wParam, lParam, lResult);
    case WM_ACTIVATE:
    case WM_NCACTIVATE:
      return OnActivationMessage(nMessage, wParam, lParam, lResult);
    case WM_NCHITTEST:
    case WM_NCMOUSEMOVE:
    case WM_NCLBUTTONDOWN:
    case WM_NCLBUTTONDBLCLK:
    case WM_NCRBUTTONUP:
      return OnMouseMessage(hWnd, nMessage, wParam, lParam, lResult);
    case WM_TIMER:
      return OnTimerMessage(hWnd, wParam, lResult);
    case WM_SETTEXT:
    case WM_NCPAINT:
    case WM_PRINT:
      return OnPaintMessage(hWnd, nMessage, wParam, lParam, lResult);
    case WM_SYSCOMMAND:
    case WM_DWMCOMPOSITIONCHANGED:
    case WM_IDLEUPDATECMDUI:
      return OnSystemMessage(hWnd, nMessage, wParam, lParam, lResult);
    default:
      return 0;
  }
}

int CKTPCommandBarsFrameHook::OnQueryMessage(UINT nMessage, LRESULT& lResult) {
  if (nMessage == KTPGetFrameHookMessage()) {
    lResult = reinterpret_cast<LRESULT>(this);
    return 1;
  }
  if (nMessage == m_nMsgQuerySkinState) {
    lResult = 1;
    return 1;
  }
  return 0;
}

// The hook's own style and activation changes cause no frame work.
int CKTPCommandBarsFrameHook::OnGuardedStyleMessage(UINT nMessage, LPARAM lParam, LRESULT& lResult) {
  switch (nMessage) {
    case WM_WINDOWPOSCHANGING:
      reinterpret_cast<WINDOWPOS*>(lParam)->flags &= ~SWP_FRAMECHANGED;
      lResult = 0;
      return 1;
    case WM_WINDOWPOSCHANGED:
    case WM_STYLECHANGING:
    case WM_STYLECHANGED:
    case WM_NCPAINT:
      lResult = 0;
      return 1;
    default:
      return 0;
  }
}

int CKTPCommandBarsFrameHook::OnSizingMessage(HWND hWnd, UINT nMessage, WPARAM wParam, LPARAM lParam,
                                              LRESULT& lResult) {
  switch (nMessage) {
    case WM_WINDOWPOSCHANGING: {
      const WINDOWPOS* pPos = reinterpret_cast<const WINDOWPOS*>(lParam);
      if (!(pPos->flags & SWP_NOSIZE) && (pPos->cx != m_szCached.cx || pPos->cy != m_szCached.cy) &&
          !(GetSiteStyle() & WS_CHILD))
        UpdateFrameRegion(pPos->cx, pPos->cy, FALSE);
      return 0;
    }
    case WM_WINDOWPOSCHANGED:
      if ((reinterpret_cast<const WINDOWPOS*>(lParam)->flags & SWP_FRAMECHANGED) && !m_bRegionGuard)
        UpdateFrameRegion();
      return 0;
    case WM_SIZE:
    case WM_STYLECHANGED: {
      CRect rcWindow;
      ::GetWindowRect(hWnd, &rcWindow);
      const BOOL bNewSize =
          rcWindow.Width() != m_szCached.cx || rcWindow.Height() != m_szCached.cy || nMessage == WM_STYLECHANGED;
      if (bNewSize) UpdateFrameRegion(rcWindow.Width(), rcWindow.Height(), nMessage == WM_STYLECHANGED);
      // The region may have taken the size already while the position
      // changed: the buttons follow it even when no paint comes (a hidden window).
      UpdateCaptionButtons();
      if (bNewSize) RedrawFrame();
      if (nMessage == WM_SIZE && wParam == SIZE_MINIMIZED && (GetSiteStyle() & WS_MAXIMIZE))
        ::SetWindowLongW(hWnd, GWL_STYLE, static_cast<LONG>(GetSiteStyle() & ~WS_MAXIMIZE));
      return 0;
    }
    case WM_NCCALCSIZE:
      if (m_nStyleChangeGuard > 0) return 0;
      return OnNcCalcSize(wParam, lParam, lResult);
    case WM_GETMINMAXINFO: {
      if (m_bDwmEnabled) return 0;
      lResult = KTPHookManager()->Default(hWnd, nMessage, wParam, lParam);
      auto* pInfo = reinterpret_cast<MINMAXINFO*>(lParam);
      const int t = GetCaptionHeight() + GetFrameBorder().top;
      pInfo->ptMinTrackSize.x =
          std::max(static_cast<int>(pInfo->ptMinTrackSize.x),
                   2 * ::GetSystemMetrics(SM_CXEDGE) + ::GetSystemMetrics(SM_CYSIZE) + 3 * t);
      pInfo->ptMinTrackSize.y = std::max(static_cast<int>(pInfo->ptMinTrackSize.y), t);
      return 1;
    }
    default:
      return 0;
  }
}

int CKTPCommandBarsFrameHook::OnActivationMessage(UINT nMessage, WPARAM wParam, LPARAM lParam, LRESULT& lResult) {
  if (nMessage == WM_ACTIVATE) {
    if (!m_pFrameShadow) return 0;
    // Losing the activation to the frame's own shadow keeps the frame active.
    const BOOL bActive =
        LOWORD(wParam) != 0 || (lParam && reinterpret_cast<HWND>(lParam) == m_pFrameShadow->GetSafeHwnd());
    if (CKTPFramePaintManager* pFrame = GetFramePaintManager())
      pFrame->UpdateFrameShadow(bActive, CWnd::FromHandle(m_hwndSite), m_pFrameShadow);
    return 0;
  }
  BOOL bHandled = FALSE;
  const LRESULT lActivate = OnNcActivate(wParam, lParam, bHandled);
  if (!bHandled) return 0;
  lResult = lActivate;
  return 1;
}

int CKTPCommandBarsFrameHook::OnMouseMessage(HWND hWnd, UINT nMessage, WPARAM wParam, LPARAM lParam,
                                             LRESULT& lResult) {
  if (nMessage == WM_NCHITTEST) {
    BOOL bHandled = FALSE;
    const LRESULT nHit = OnNcHitTest(wParam, lParam, bHandled);
    if (!bHandled) return 0;
    lResult = nHit;
    return 1;
  }
  // The caption buttons are the hook's only while it draws the caption.
  if (!IsCaptionVisible() || m_bDwmEnabled) return 0;
  switch (nMessage) {
    case WM_NCMOUSEMOVE: {
      CKTPControl* pHot = FindCaptionButton(FrameProcWindowPoint(hWnd, lParam));
      if (pHot != m_pHotButton) {
        m_pHotButton = pHot;
        RedrawFrame();
        if (m_pHotButton)
          ::SetTimer(hWnd, KTP_FRAMEHOOK_TIMER_HOVER, 50, nullptr);
        else
          ::KillTimer(hWnd, KTP_FRAMEHOOK_TIMER_HOVER);
      }
      return 0;
    }
    case WM_NCLBUTTONDOWN:
    case WM_NCLBUTTONDBLCLK:
      // The second press of a quick double click on a button is a press
      // of the button too (the system has no double click for them).
      if (CKTPControl* pButton = FindCaptionButton(FrameProcWindowPoint(hWnd, lParam))) {
        TrackCaptionButton(pButton);
        lResult = 0;
        return 1;
      }
      return 0;
    case WM_NCRBUTTONUP:
      if (wParam != HTCAPTION) return 0;
      if (m_pHotButton) {
        m_pHotButton = nullptr;
        RedrawFrame();
      }
      ::SendMessageW(hWnd, 0x0313, reinterpret_cast<WPARAM>(hWnd), lParam);
      lResult = 0;
      return 1;
    default:
      return 0;
  }
}

int CKTPCommandBarsFrameHook::OnTimerMessage(HWND hWnd, WPARAM wParam, LRESULT& lResult) {
  if (wParam == KTP_FRAMEHOOK_TIMER_RESTYLE) {
    RefreshFrameStyle();
    ::KillTimer(hWnd, KTP_FRAMEHOOK_TIMER_RESTYLE);
    lResult = 0;
    return 1;
  }
  if (wParam != KTP_FRAMEHOOK_TIMER_HOVER || m_bDwmEnabled) return 0;
  POINT ptCursor{};
  ::GetCursorPos(&ptCursor);
  CRect rcWindow;
  ::GetWindowRect(hWnd, &rcWindow);
  if (!::GetCapture() && !FindCaptionButton(ptCursor.x - rcWindow.left, ptCursor.y - rcWindow.top)) {
    if (m_pHotButton) {
      m_pHotButton = nullptr;
      RedrawFrame();
    }
    ::KillTimer(hWnd, KTP_FRAMEHOOK_TIMER_HOVER);
  }
  lResult = 0;
  return 1;
}

int CKTPCommandBarsFrameHook::OnPaintMessage(HWND hWnd, UINT nMessage, WPARAM wParam, LPARAM lParam,
                                             LRESULT& lResult) {
  switch (nMessage) {
    case WM_SETTEXT:
      lResult = KTPHookManager()->Default(hWnd, nMessage, wParam, lParam);
      if (IsCaptionVisible()) {
        RedrawFrame();
      } else {
        if (m_pRibbonCommandBar) RecalcFrameLayout();
        if (m_pTitleCommandBar) RecalcFrameLayout();
      }
      return 1;
    case WM_NCPAINT:
      if (m_bDwmEnabled) return 0;
      if (!IsMDIMaximized()) {
        UpdateCaptionButtons();
        RedrawFrame();
      }
      lResult = 0;
      return 1;
    case WM_PRINT:
      if (m_bDwmEnabled) return 0;
      lResult = KTPHookManager()->Default(hWnd, nMessage, wParam, lParam);
      if (lParam & PRF_NONCLIENT) {
        if (CKTPFramePaintManager* pFrame = GetFramePaintManager()) {
          CDC* pDC = CDC::FromHandle(reinterpret_cast<HDC>(wParam));
          UpdateCaptionButtons();
          pFrame->DrawFrame(pDC, this);
        }
      }
      return 1;
    default:
      return 0;
  }
}

int CKTPCommandBarsFrameHook::OnSystemMessage(HWND hWnd, UINT nMessage, WPARAM wParam, LPARAM lParam,
                                              LRESULT& lResult) {
  switch (nMessage) {
    case WM_SYSCOMMAND:
      if ((wParam & 0xFFF0) == SC_MINIMIZE && (GetSiteStyle() & WS_CHILD) && !m_bDwmEnabled) {
        lResult = KTPHookManager()->Default(hWnd, nMessage, wParam, lParam);
        RedrawFrame();
        return 1;
      }
      return 0;
    case WM_DWMCOMPOSITIONCHANGED:
      UpdateComposition();
      return 0;
    case WM_IDLEUPDATECMDUI:
      if (m_bRecalcPending) RecalcFrameLayout();
      return 0;
    default:
      return 0;
  }
}

BOOL CKTPCommandBarsFrameHook::OnNcCalcSize(WPARAM wParam, LPARAM lParam, LRESULT& lResult) {
  RECT* pRect = wParam ? &reinterpret_cast<NCCALCSIZE_PARAMS*>(lParam)->rgrc[0] : reinterpret_cast<RECT*>(lParam);
  const RECT rcInput = *pRect;
  const DWORD dwStyle = GetSiteStyle();
  lResult = 0;
  if (m_bDwmEnabled) {
    lResult = KTPHookManager()->Default(m_hwndSite, WM_NCCALCSIZE, wParam, lParam);
    if (!IsCaptionVisible()) pRect->top = rcInput.top;
  } else {
    const CRect rcBorder = GetFrameBorder();
    pRect->left += rcBorder.left;
    pRect->top += rcBorder.top;
    pRect->right -= rcBorder.right;
    pRect->bottom -= rcBorder.bottom;
    if (IsCaptionVisible()) pRect->top += GetCaptionHeight() - rcBorder.top;
    if (HasStatusBar() && !(dwStyle & WS_MAXIMIZE)) {
      // The frame draws the status bar's edge: a little of the bottom
      // border becomes client area.
      const int s = KTPDpiHelper()->ScaleY(3);
      if (rcInput.bottom - pRect->bottom - s < 2)
        pRect->bottom = rcInput.bottom - 1;
      else
        pRect->bottom += s;
    }
  }
  // A maximised frame leaves the bottom row to an auto-hidden taskbar, so
  // that the mouse can still reach it.
  if ((dwStyle & WS_MAXIMIZE) && !(dwStyle & WS_CHILD) && FrameProcTaskbarAutoHides()) pRect->bottom -= 1;
  return 1;
}

LRESULT CKTPCommandBarsFrameHook::OnNcHitTest(WPARAM wParam, LPARAM lParam, BOOL& bHandled) {
  const BOOL bCaption = IsCaptionVisible();
  if (bCaption && m_bDwmEnabled) return 0;
  bHandled = TRUE;
  LRESULT nHit = KTPHookManager()->Default(m_hwndSite, WM_NCHITTEST, wParam, lParam);
  const CPoint pt = FrameProcWindowPoint(m_hwndSite, lParam);
  const DWORD dwStyle = GetSiteStyle();

  if (!bCaption && !m_bDwmEnabled) {
    if (nHit == HTBORDER && (GetSiteExStyle() & WS_EX_CLIENTEDGE) && (dwStyle & WS_THICKFRAME) &&
        !(dwStyle & WS_MINIMIZE) && pt.y == m_szCached.cy - 1)
      nHit = HTBOTTOM;
    return nHit;
  }
  if (!bCaption && m_bDwmEnabled) {
    if (pt.y < GetCaptionHeight()) {
      CKTPWinThemeWrapper wrapper(TRUE);
      LRESULT nDwm = 0;
      if (wrapper.DwmDefWindowProc(m_hwndSite, WM_NCHITTEST, wParam, lParam, &nDwm) == S_OK) nHit = nDwm;
    }
    return nHit;
  }

  // The system's own caption buttons are not drawn: its answers for them
  // are only the caption.
  if (nHit == HTMINBUTTON || nHit == HTMAXBUTTON || nHit == HTCLOSE || nHit == HTHELP) nHit = HTCAPTION;
  CKTPControl* pButton = m_pCaptionButtons ? m_pCaptionButtons->HitTest(pt) : nullptr;
  if (pButton && pButton->IsVisible()) {
    nHit = pButton->m_nHelpId;
    if (nHit < 1) {
      if (CKTPControlAction* pAction = pButton->GetAction()) {
        nHit = pAction->GetHelpId();
        if (nHit < 1) nHit = pAction->GetID();
      } else {
        nHit = pButton->GetID();
      }
    }
    // Windows 11 opens its snap layouts over an answer of "maximise button";
    // a child window cannot snap, so its maximise button answers as caption
    // (a press still finds the button by its place).
    CKTPSystemVersion* pVersion = m_pSystemVersion ? m_pSystemVersion : KTPSystemVersion();
    if (nHit == HTMAXBUTTON && (dwStyle & WS_CHILD) && pVersion->IsWin11OrGreater()) nHit = HTCAPTION;
    return nHit;
  }
  if (nHit == 0 && pt.y < GetCaptionHeight()) {
    const int nIconEdge = KTPDpiHelper()->ScaleX(7) + ::GetSystemMetrics(SM_CXSMICON);
    nHit = (pt.x < nIconEdge && (dwStyle & WS_SYSMENU)) ? HTSYSMENU : HTCAPTION;
  }
  return nHit;
}

void CKTPCommandBarsFrameHook::RedrawBarsForActivity() {
  CKTPPaintManager* pPaintManager = GetPaintManager();
  if (!m_pCommandBars || !pPaintManager || !pPaintManager->IsBarFaceByFrameActivity()) return;
  for (int i = 0; i < m_pCommandBars->GetCount(); ++i) {
    CKTPToolBar* pBar = m_pCommandBars->GetAt(i);
    if (pBar && ::IsWindow(pBar->GetSafeHwnd())) ::InvalidateRect(pBar->GetSafeHwnd(), nullptr, TRUE);
  }
  for (int nPosition : {ktpBarTop, ktpBarBottom, ktpBarLeft, ktpBarRight}) {
    CKTPDockBar* pDockBar = m_pCommandBars->GetDockBar(nPosition);
    if (pDockBar && ::IsWindow(pDockBar->GetSafeHwnd())) ::InvalidateRect(pDockBar->GetSafeHwnd(), nullptr, TRUE);
  }
}

LRESULT CKTPCommandBarsFrameHook::OnNcActivate(WPARAM wParam, LPARAM lParam, BOOL& bHandled) {
  if (m_bDwmEnabled) return 0;
  const HWND hWnd = m_hwndSite;
  const BOOL bEnabled = ::IsWindowEnabled(hWnd);
  BOOL bActive = static_cast<BOOL>(wParam);
  if (!bEnabled) {
    bActive = FALSE;
  } else {
    CWnd* pSite = CWnd::FromHandlePermanent(hWnd);
    if (pSite && (pSite->m_nFlags & WF_STAYACTIVE)) bActive = TRUE;
  }
  if (!::IsWindowVisible(hWnd)) {
    m_bActive = bActive;
    return 0;
  }
  bHandled = TRUE;
  m_nStyleChangeGuard = 1;
  const DWORD dwStyle = GetSiteStyle();
  if (dwStyle & WS_THICKFRAME) ::SetWindowLongW(hWnd, GWL_STYLE, static_cast<LONG>(dwStyle & ~WS_THICKFRAME));
  const LRESULT lResult = bEnabled ? KTPHookManager()->Default(hWnd, WM_NCACTIVATE, bActive, 0)
                                   : KTPHookManager()->Default(hWnd, WM_NCACTIVATE, wParam, lParam);
  if (dwStyle & WS_THICKFRAME) ::SetWindowLongW(hWnd, GWL_STYLE, static_cast<LONG>(GetSiteStyle() | WS_THICKFRAME));
  m_nStyleChangeGuard = 0;
  if (bActive != m_bActive) {
    m_bActive = bActive;
    UpdateCaptionButtons();
    if (m_pRibbonCommandBar && m_pRibbonCommandBar->GetSafeHwnd()) {
      m_pRibbonCommandBar->Redraw();
      ::UpdateWindow(m_pRibbonCommandBar->GetSafeHwnd());
    }
    if (m_pTitleCommandBar && m_pTitleCommandBar->GetSafeHwnd()) {
      m_pTitleCommandBar->Redraw();
      ::UpdateWindow(m_pTitleCommandBar->GetSafeHwnd());
    }
    RedrawBarsForActivity();
  }
  RedrawFrame();
  return lResult;
}

// Holds the button down until the mouse is released: the command goes only
// when it is released over the button. Capture loss, the window going and
// WM_QUIT end the loop without a command (the quit stays queued), and so do
// the hook letting go of the site or going itself (the frame theme disabled,
// the bars destroyed by a handler inside the loop): the loop holds the
// button, which tells whether its hook is still there, and nothing of a
// hook that went is touched again.
BOOL CKTPCommandBarsFrameHook::TrackCaptionButton(CKTPControl* pButton) {
  const HWND hWnd = m_hwndSite;
  auto* pCaptionButton = static_cast<CControlCaptionButton*>(pButton);
  const int nCommand = pButton->GetID();
  m_pHotButton = pButton;
  ::SetCapture(hWnd);
  m_bPressed = TRUE;
  RedrawFrame();

  BOOL bReleased = FALSE;
  BOOL bHookGone = FALSE;
  {
    CModalLoop loop(hWnd, TRUE, pButton);
    MSG msg;
    while (loop.Next(&msg)) {
      // A handler let go of the site, or destroyed the hook.
      if (pCaptionButton->GetHook() != this || !m_bAttached || m_hwndSite != hWnd) {
        loop.End();
        loop.Dispatch(msg);
        break;
      }
      if (msg.message == WM_LBUTTONUP) {
        bReleased = TRUE;
        loop.End();
        break;
      }
      if (msg.message == WM_MOUSEMOVE) {
        POINT pt{GET_X_LPARAM(msg.lParam), GET_Y_LPARAM(msg.lParam)};
        ::ClientToScreen(msg.hwnd, &pt);
        CRect rcWindow;
        ::GetWindowRect(hWnd, &rcWindow);
        const BOOL bOver = pButton->GetRect().PtInRect(CPoint(pt.x - rcWindow.left, pt.y - rcWindow.top));
        if (bOver != m_bPressed) {
          m_bPressed = bOver;
          RedrawFrame();
        }
        continue;
      }
      loop.Dispatch(msg);
    }
    // Read while the loop still holds the button.
    bHookGone = pCaptionButton->GetHook() != this;
  }

  if (bHookGone) {
    if (::IsWindow(hWnd) && ::GetCapture() == hWnd) ::ReleaseCapture();
    return FALSE;
  }
  const BOOL bSend = bReleased && m_bPressed && m_bAttached && m_hwndSite == hWnd && ::IsWindow(hWnd);
  m_bPressed = FALSE;
  m_pHotButton = nullptr;
  if (!::IsWindow(hWnd)) return FALSE;
  if (::GetCapture() == hWnd) ::ReleaseCapture();
  RedrawFrame();
  if (bSend) ::SendMessageW(hWnd, WM_SYSCOMMAND, static_cast<WPARAM>(nCommand), 0);
  return bSend;
}
