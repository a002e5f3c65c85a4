// The popup bar's window: opening next to its control, tracking, the shadow,
// re-placing after a layout change, the scroll arrows and expand timer, and
// handing hosted child windows back to the site before the window goes.

#include <algorithm>

#include "toolkit/commandbars/bars/owner/KTPCommandBars.h"
#include "toolkit/commandbars/bars/popup/KTPPopupBar.h"
#include "toolkit/commandbars/bars/popup/KTPPopupAnimationKinds.h"
#include "toolkit/common/drawing/KTPDrawContext.h"
#include "toolkit/commandbars/controls/KTPControl.h"
#include "toolkit/commandbars/controls/KTPControlPopup.h"
#include "toolkit/commandbars/controls/KTPControls.h"
#include "toolkit/commandbars/input/KTPMouseManager.h"
#include "toolkit/commandbars/paint/KTPPaintManager.h"
#include "toolkit/commandbars/shadow/KTPShadowManager.h"
#include "toolkit/common/drawing/KTPColorManager.h"
#include "toolkit/common/images/KTPPrimitiveDrawer.h"
#include "toolkit/common/system/KTPDpi.h"
#include "toolkit/common/system/KTPSoundManager.h"

namespace {
// Creates, places, animates, paints and closes the window of a popup bar. Popup makes a hidden
// window of no size, lays the bar out, shows it at the calculated rectangle and then turns
// tracking on; OnRecalcLayout repeats the layout and placing while the bar tracks. Turning
// tracking off in SetTrackingMode destroys the window. Messages sent to the site and selection
// changes run other code that may close the popup, which is why several methods hold the bar with
// CBarHold and test GetSafeHwnd again between steps.
constexpr UINT kNotifyPopupOpening = 0x285B;
constexpr UINT kNotifyPopupClosed = 0x285D;
constexpr UINT kTimerKeyboardTips = 0xCCCA;
constexpr UINT kWmFloatStatus = 0x036D;
constexpr WPARAM kFsSyncActive = 0x0004;
constexpr DWORD kMfsSyncActive = 0x00000100;
constexpr int kSoundMenuPopup = 2;
constexpr int kSymbolArrowUp = 76;
constexpr int kSymbolArrowDown = 77;
constexpr int kColorArrow = 17;
constexpr LPCWSTR kWindowClass = L"KTPPopupBar";

BOOL RegisterPopupClass(BOOL bSaveBits) {
  // Registered once per style: the class keeps the style of its first
  // registration, so a second call with the other style re-registers.
  static int s_nRegistered = -1;
  const UINT nStyle = CS_DBLCLKS | (bSaveBits ? CS_SAVEBITS : 0);
  HINSTANCE hInstance = ::GetModuleHandleW(nullptr);
  if (s_nRegistered == static_cast<int>(nStyle)) return TRUE;
  // Windows refuses to unregister a class while one of its windows exists, for instance a parent
  // popup. The registration below then fails with ERROR_CLASS_ALREADY_EXISTS, which counts as
  // success, and the popup opens with the older style.
  if (s_nRegistered >= 0) ::UnregisterClassW(kWindowClass, hInstance);
  WNDCLASSW wc{};
  wc.style = nStyle;
  wc.lpfnWndProc = ::DefWindowProcW;
  wc.hInstance = hInstance;
  wc.hCursor = ::LoadCursorW(nullptr, IDC_ARROW);
  wc.lpszClassName = kWindowClass;
  if (!::RegisterClassW(&wc) && ::GetLastError() != ERROR_CLASS_ALREADY_EXISTS) return FALSE;
  s_nRegistered = static_cast<int>(nStyle);
  return TRUE;
}
}  // namespace

BEGIN_MESSAGE_MAP(CKTPPopupBar, CKTPCommandBar)
  ON_WM_TIMER()
  ON_WM_MOUSEMOVE()
  ON_WM_LBUTTONDOWN()
  ON_WM_SETCURSOR()
  ON_MESSAGE(WM_MOUSEACTIVATE, &CKTPPopupBar::OnMouseActivateMessage)
  ON_MESSAGE(kWmFloatStatus, &CKTPPopupBar::OnFloatStatus)
END_MESSAGE_MAP()

BOOL CKTPPopupBar::CreatePopupWindow() {
  if (GetSafeHwnd()) return TRUE;
  // A popup without an owner has no options to ask and gets CS_SAVEBITS.
  const BOOL bSaveBits = !m_pCommandBars || m_pCommandBars->GetCommandBarsOptions()->bPopupSaveBits;
  if (!RegisterPopupClass(bSaveBits)) return FALSE;
  CWnd* pSite = GetSite();
  DWORD dwExStyle = WS_EX_TOOLWINDOW;
  BOOL bRtl = FALSE;
  // The owner's site decides about mirroring; the popup's own site is asked only when there is no
  // owner or the owner has no site. The style has to be known before CreateEx.
  if (m_pCommandBars && m_pCommandBars->GetSite())
    bRtl = (::GetWindowLongW(m_pCommandBars->GetSite()->GetSafeHwnd(), GWL_EXSTYLE) & WS_EX_LAYOUTRTL) != 0;
  else if (pSite && pSite->GetSafeHwnd())
    bRtl = (::GetWindowLongW(pSite->GetSafeHwnd(), GWL_EXSTYLE) & WS_EX_LAYOUTRTL) != 0;
  if (bRtl) dwExStyle |= WS_EX_LAYOUTRTL;
  // WS_VISIBLE is left out because the size and place are not known yet; PlaceWindow shows the
  // window. OnFloatStatus later reads the kMfsSyncActive bit back from the style.
  const DWORD dwStyle = WS_POPUP | WS_CLIPSIBLINGS | WS_CLIPCHILDREN | kMfsSyncActive;
  return CreateEx(dwExStyle, kWindowClass, m_strTitle, dwStyle, CRect(0, 0, 0, 0), pSite, 0);
}

void CKTPPopupBar::PlaceWindow(const CRect& rc) {
  UINT nFlags = SWP_NOACTIVATE | SWP_SHOWWINDOW | SWP_NOOWNERZORDER;
  // A popup already on screen keeps its place in the z-order, so placing it again does not lift it
  // above popups opened after it.
  if (::IsWindowVisible(m_hWnd)) nFlags |= SWP_NOZORDER;
  ::SetWindowPos(m_hWnd, HWND_TOPMOST, rc.left, rc.top, rc.Width(), rc.Height(), nFlags);
  CKTPCommandBar* pRoot = GetRootParent();
  CKTPPaintManager* pPaintManager = pRoot ? pRoot->GetPaintManager() : GetPaintManager();
  CSize szEllipse;
  // The corners come from the root parent's paint manager, and from the bar's own only when there
  // is no root. If it gives no ellipse, the window's region is left as it is.
  if (pPaintManager && pPaintManager->GetPopupCornerEllipse(&szEllipse)) {
    CRect rcClient;
    ::GetClientRect(m_hWnd, &rcClient);
    const int nOne = KTPDpiHelper()->ScaleX(1);
    // CreateRoundRectRgn leaves out the right and bottom edge, hence the extra unit. With nOne at
    // 1, a client area of 200 by 300 gives a region reaching to 201 and 301, so the last column
    // and row stay visible.
    HRGN hRgn = ::CreateRoundRectRgn(rcClient.left, rcClient.top, rcClient.right + nOne, rcClient.bottom + nOne,
                                     szEllipse.cx, szEllipse.cy);
    // The window owns the region once set; a refused region stays ours.
    if (hRgn && !::SetWindowRgn(m_hWnd, hRgn, TRUE)) ::DeleteObject(hRgn);
  }
}

// Takes the old shadow away before it decides on a new one, so it can be called after each move
// without shadows piling up. In customize mode, or with either shadow flag off, the bar ends up
// with none.
void CKTPPopupBar::ReplaceShadow() {
  CKTPPaintManager* pPaintManager = GetPaintManager();
  CKTPShadowManager* pShadows = pPaintManager ? pPaintManager->GetShadowManager() : nullptr;
  if (!pShadows) return;
  pShadows->RemoveShadow(this);
  const BOOL bCustomize = m_pCommandBars && m_pCommandBars->IsCustomizeMode();
  if (m_barPosition == ktpBarPopup && m_bShowShadow && pPaintManager->m_bShowShadow && !bCustomize)
    pShadows->SetShadow(this, m_rcExclude, m_bCloseable);
}

// Opens the popup at m_ptPopup. Once LockRedraw has run, each way out must pass UnlockRedraw, or
// the bar would stay locked. FALSE means the window was not created, went away before it was
// placed, or had no parent bar to belong to. If the popup closes during the later steps, they are
// skipped and the result is still TRUE.
BOOL CKTPPopupBar::Popup(CKTPControlPopup* pControlPopup, BOOL bSelectFirst) {
  CBarHold hold(this);
  m_pControlPopup = pControlPopup;
  if (!CreatePopupWindow()) return FALSE;
  CancelBarToolTips();
  LockRedraw();
  CWnd* pSite = GetSite();
  // Sent before the layout, so that controls the site adds or changes in its handler are measured
  // with the rest.
  if (pSite && pSite->GetSafeHwnd()) pSite->SendMessage(kNotifyPopupOpening, 0, reinterpret_cast<LPARAM>(this));

  m_bExpanded = (m_pCommandBars && m_pCommandBars->IsCustomizeMode()) || KTPMouseManager()->IsExpandedMenus();
  // State left from an earlier opening is dropped before CalcDynamicLayout runs.
  m_bCollapsed = FALSE;
  m_bTearOffHot = FALSE;
  UpdatePlacement();
  const CSize sz = CalcDynamicLayout(0, 0);
  const CRect rc = CalcPopupPosition(m_ptPopup.x, m_ptPopup.y, sz.cx, sz.cy);
  // The site's handler has run by now; if the window went meanwhile, only the redraw lock is left
  // to undo.
  if (!GetSafeHwnd()) {
    UnlockRedraw();
    return FALSE;
  }
  PlaceWindow(rc);

  // A popup opened from a control needs that control's bar to have a window still. A popup without
  // a control passes this test.
  CKTPCommandBar* pParent = m_pControlPopup ? m_pControlPopup->GetParent() : nullptr;
  if (m_pControlPopup && (!pParent || !pParent->GetSafeHwnd())) {
    UnlockRedraw();
    DestroyWindow();
    return FALSE;
  }

  // bSelectFirst is passed on as the keyboard flag too: a popup that opens with its first control
  // selected counts as opened by keyboard.
  SetTrackingMode(TRUE, bSelectFirst, bSelectFirst);
  m_dwIdleFlags &= ~KTP_IDLE_DELAYLAYOUT;
  if (GetSafeHwnd()) OnIdleUpdateCmdUI(TRUE, 0);
  if (GetSafeHwnd()) Animate();
  KTPSoundManager()->PlaySystemSound(kSoundMenuPopup);
  if (GetSafeHwnd()) ReplaceShadow();

  UnlockRedraw();
  // A redraw asked for during the lock is done now, unless an outer lock is still held.
  if (m_nLockRedraw == 0 && (m_dwIdleFlags & KTP_IDLE_DELAYREDRAW)) Redraw(nullptr, FALSE);
  // Set only at the end: it was cleared above so that the first command update runs with no layout
  // pending right after the one just done.
  m_dwIdleFlags |= KTP_IDLE_DELAYLAYOUT;
  return TRUE;
}

void CKTPPopupBar::UpdateLocation(CSize sz) {
  if (!GetSafeHwnd()) return;
  PlaceWindow(CalcPopupPosition(m_ptPopup.x, m_ptPopup.y, sz.cx, sz.cy));
}

BOOL CKTPPopupBar::IsVisible() const { return GetSafeHwnd() && ::IsWindowVisible(m_hWnd); }

void CKTPPopupBar::DelayRedraw() { Redraw(nullptr, FALSE); }

void CKTPPopupBar::OnControlsChanged() {
  CKTPCommandBar::OnControlsChanged();
  // The scroll range is kept as control indexes, which no longer fit once the list has changed.
  m_bScrolling = FALSE;
}

// Draws the finished bar into a memory bitmap and lets the paint manager bring it into the window
// step by step. Past the first test, each path calls OnBeforePopupBarShown exactly once, also when
// a DC or bitmap cannot be had and the animation is dropped.
void CKTPPopupBar::Animate() {
  CKTPPaintManager* pPaintManager = GetPaintManager();
  if (!pPaintManager || !GetSafeHwnd()) return;
  BOOL bAllowed = TRUE;
  if (CKTPCommandBar* pParent = GetParentCommandBar()) {
    // Only the first popup of a tracking the mouse started animates.
    bAllowed = pParent->m_bMouseStartedTracking;
    pParent->m_bMouseStartedTracking = FALSE;
  }
  // Hosted child windows paint themselves and would be missing from the buffered picture, so a
  // popup that has one opens without animation.
  if ((m_pCommandBars && m_pCommandBars->IsCustomizeMode()) || ::GetWindow(m_hWnd, GW_CHILD)) bAllowed = FALSE;
  const int nKind = bAllowed ? GetAnimationKind() : ktp_popup::kAnimationNone;
  if (nKind < 2 || nKind > 4) {
    pPaintManager->OnBeforePopupBarShown(this);
    return;
  }
  // The control's bar paints what it has pending before the animation keeps the thread busy.
  if (m_pControlPopup && m_pControlPopup->GetParent() && m_pControlPopup->GetParent()->GetSafeHwnd())
    m_pControlPopup->GetParent()->UpdateWindow();
  CRect rcClient;
  ::GetClientRect(m_hWnd, &rcClient);
  CRect rcWindow;
  ::GetWindowRect(m_hWnd, &rcWindow);
  HDC hWindowDC = ::GetDC(m_hWnd);
  if (!hWindowDC) {
    pPaintManager->OnBeforePopupBarShown(this);
    return;
  }
  HDC hBufferDC = ::CreateCompatibleDC(hWindowDC);
  HBITMAP hBuffer = hBufferDC ? ::CreateCompatibleBitmap(hWindowDC, rcClient.Width(), rcClient.Height()) : nullptr;
  if (hBuffer) {
    HGDIOBJ hOld = ::SelectObject(hBufferDC, hBuffer);
    // A mirrored popup draws mirrored into its buffer too, so that copying
    // the buffer into the window keeps the picture the right way round.
    KTPMatchLayout(hBufferDC, hWindowDC);
    CDC dcBuffer;
    dcBuffer.Attach(hBufferDC);
    DrawCommandBar(&dcBuffer, rcClient);
    // What lies under the window goes into it first, unmirrored.
    const DWORD dwLayout = ::GetLayout(hWindowDC);
    ::SetLayout(hWindowDC, 0);
    if (HDC hScreen = ::GetDC(nullptr)) {
      ::BitBlt(hWindowDC, 0, 0, rcClient.Width(), rcClient.Height(), hScreen, rcWindow.left, rcWindow.top, SRCCOPY);
      ::ReleaseDC(nullptr, hScreen);
    }
    ::SetLayout(hWindowDC, dwLayout);
    pPaintManager->OnBeforePopupBarShown(this);
    CDC dcWindow;
    dcWindow.Attach(hWindowDC);
    pPaintManager->Animate(&dcWindow, &dcBuffer, rcClient, nKind);
    // Both handles are given back by hand below; a CDC still attached would delete its handle a
    // second time in its destructor.
    dcWindow.Detach();
    dcBuffer.Detach();
    ::SelectObject(hBufferDC, hOld);
    ::DeleteObject(hBuffer);
  } else {
    pPaintManager->OnBeforePopupBarShown(this);
  }
  if (hBufferDC) ::DeleteDC(hBufferDC);
  ::ReleaseDC(m_hWnd, hWindowDC);
}

// Shows a grown bar by animation. The order matters: the screen is copied while the old bar is
// still on it, then the window is hidden, moved without painting, and given that copy as its first
// picture. The bar itself is drawn off screen in between.
void CKTPPopupBar::AnimateExpand(const CRect& rcNew, const CRect& rcOld) {
  CKTPPaintManager* pPaintManager = GetPaintManager();
  const CSize sz = rcNew.Size();
  // What the screen shows where the grown bar will be (the bar as it was
  // included): the animation starts from it.
  CClientDC dcScreen(nullptr);
  // Bitmaps before their DCs: a DC goes first and gives its bitmap back.
  CBitmap bmpUnder;
  CDC dcUnder;
  // Without this copy only the starting picture is lost; the animation still runs.
  const BOOL bUnder = dcUnder.CreateCompatibleDC(&dcScreen) && bmpUnder.CreateCompatibleBitmap(&dcScreen, sz.cx, sz.cy);
  if (bUnder) {
    dcUnder.SelectObject(&bmpUnder);
    dcUnder.BitBlt(0, 0, sz.cx, sz.cy, &dcScreen, rcNew.left, rcNew.top, SRCCOPY);
  }
  // Hidden while the site repaints, then placed without painting itself.
  ::SetWindowPos(m_hWnd, nullptr, 0, 0, 0, 0,
                 SWP_HIDEWINDOW | SWP_NOMOVE | SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE | SWP_NOOWNERZORDER);
  if (CWnd* pSite = GetSite(); pSite && pSite->GetSafeHwnd()) pSite->UpdateWindow();
  ::SetWindowPos(m_hWnd, nullptr, rcNew.left, rcNew.top, sz.cx, sz.cy,
                 SWP_NOZORDER | SWP_NOACTIVATE | SWP_SHOWWINDOW | SWP_NOREDRAW | SWP_NOOWNERZORDER);
  if (m_bScrolling) LayoutScroll(sz, TRUE);
  if (pPaintManager) pPaintManager->OnBeforePopupBarShown(this);

  CClientDC dcWindow(this);
  CBitmap bmpBar;
  CDC dcBar;
  if (pPaintManager && dcWindow.GetSafeHdc() && dcBar.CreateCompatibleDC(&dcWindow) &&
      bmpBar.CreateCompatibleBitmap(&dcWindow, sz.cx, sz.cy)) {
    dcBar.SelectObject(&bmpBar);
    // A mirrored bar draws mirrored into its buffer; the copied screen goes
    // into the window unmirrored.
    KTPMatchLayout(dcBar.GetSafeHdc(), dcWindow.GetSafeHdc());
    DrawCommandBar(&dcBar, CRect(CPoint(0, 0), sz));
    if (bUnder) {
      const DWORD dwLayout = ::GetLayout(dcWindow.GetSafeHdc());
      ::SetLayout(dcWindow.GetSafeHdc(), 0);
      dcWindow.BitBlt(0, 0, sz.cx, sz.cy, &dcUnder, 0, 0, SRCCOPY);
      ::SetLayout(dcWindow.GetSafeHdc(), dwLayout);
    }
    // The last argument tells whether the bar grew downwards. From 100–300 to 100–420 the bottom
    // moves and it is TRUE; from 100–300 to 40–300 the bar grew upwards and it is FALSE.
    pPaintManager->AnimateMenuExpand(this, &dcWindow, &dcBar, rcNew.bottom > rcOld.bottom);
  }
  KTPSoundManager()->PlaySystemSound(kSoundMenuPopup);
}

// Turning tracking off closes the popup for good, while turning it on only adds the accessibility
// event to what the base class does. m_pControlPopup is cleared near the end, so the parent bar
// and the site's handler can still find the control.
BOOL CKTPPopupBar::SetTrackingMode(int bMode, BOOL bSelectFirst, BOOL bKeyboard) {
  // Read before the base class changes it. A second call with FALSE then stops early and sends
  // neither the end event nor the closing message again.
  const BOOL bWasTracking = m_bTracking;
  const BOOL bResult = CKTPCommandBar::SetTrackingMode(bMode, bSelectFirst, bKeyboard);
  if (bMode) {
    if (GetSafeHwnd()) ::NotifyWinEvent(EVENT_SYSTEM_MENUPOPUPSTART, m_hWnd, OBJID_MENU, CHILDID_SELF);
    return bResult;
  }
  if (!bWasTracking) return bResult;
  if (GetSafeHwnd()) ::NotifyWinEvent(EVENT_SYSTEM_MENUPOPUPEND, m_hWnd, OBJID_MENU, CHILDID_SELF);
  CWnd* pSite = GetSite();
  DestroyWindow();
  if (CKTPCommandBar* pParent = GetParentCommandBar()) pParent->SetPopuped(-1);
  // The site hears of the closing after DestroyWindow, so its handler gets a bar that has no
  // window any more.
  if (pSite && pSite->GetSafeHwnd()) pSite->SendMessage(kNotifyPopupClosed, 0, reinterpret_cast<LPARAM>(this));
  ::Sleep(1);
  m_pControlPopup = nullptr;
  if (pSite && pSite->GetSafeHwnd()) pSite->UpdateWindow();
  return bResult;
}

BOOL CKTPPopupBar::SetSelected(int nSelected, int bKeyboard) {
  // A control hidden by scrolling comes into view first.
  CKTPControl* pTarget = GetControl(nSelected);
  if (m_bScrolling && pTarget && (pTarget->GetHideFlags() & ktpHideScroll)) {
    // m_nScrollFirst is the first control shown and m_nScrollEnd is one past the last. With 3 to 9
    // in view, selecting 1 sets the first to 1 and lays out from there; selecting 12 sets the end
    // to 13 and lays out back from it, so 12 comes last.
    if (nSelected < m_nScrollFirst) {
      m_nScrollFirst = nSelected;
      LayoutScroll(CSize(0, 0), TRUE);
    } else {
      m_nScrollEnd = nSelected + 1;
      LayoutScroll(CSize(0, 0), FALSE);
    }
    Redraw(nullptr, FALSE);
  }
  const BOOL bResult = CKTPCommandBar::SetSelected(nSelected, bKeyboard);
  // Each selection call stops the wait for expanding. It starts again only when the mouse, not the
  // keyboard, has selected the expand button and the option allows it.
  if (GetSafeHwnd()) ::KillTimer(m_hWnd, KTP_TIMER_POPUP_EXPAND);
  // Looks at m_nSelected rather than the argument, because the base class decides what really gets
  // selected.
  CKTPControl* pSelected = GetControl(m_nSelected);
  const BOOL bHoverExpands = m_pCommandBars && m_pCommandBars->GetCommandBarsOptions()->bShowFullAfterDelay;
  if (GetSafeHwnd() && pSelected && pSelected->GetID() == KTP_ID_POPUP_EXPAND_BUTTON && bKeyboard == 0 &&
      bHoverExpands)
    ::SetTimer(m_hWnd, KTP_TIMER_POPUP_EXPAND, 900, nullptr);
  return bResult;
}

// Does nothing during a running layout, without a window or before tracking starts; Popup does its
// own layout before it turns tracking on.
void CKTPPopupBar::OnRecalcLayout() {
  if (m_bDynamicLayout || !GetSafeHwnd() || !m_bTracking) return;
  CBarHold hold(this);
  UpdateShortcuts();
  UpdatePlacement();
  const CSize sz = CalcDynamicLayout(0, 0);
  const CRect rc = CalcPopupPosition(m_ptPopup.x, m_ptPopup.y, sz.cx, sz.cy);
  CRect rcWindow;
  ::GetWindowRect(m_hWnd, &rcWindow);
  // With the rectangle unchanged, a repaint is enough and shadow and key tips stay. An expanding
  // bar goes on regardless, so that m_bExpanding is cleared at the end.
  if (!m_bExpanding && rc == rcWindow) {
    Redraw(nullptr, FALSE);
    return;
  }
  // Has to be read before HideKeyboardTips takes the tips away.
  const BOOL bTipsShown = m_pCommandBars && m_pCommandBars->GetKeyboardTips().GetSize() > 0;
  HideKeyboardTips();
  CKTPPaintManager* pPaintManager = GetPaintManager();
  // The shadow goes before the window moves; otherwise it would be part of the screen copy that
  // AnimateExpand starts from.
  if (pPaintManager && pPaintManager->GetShadowManager()) pPaintManager->GetShadowManager()->RemoveShadow(this);

  const int nKind = m_bExpanding && pPaintManager ? GetAnimationKind() : ktp_popup::kAnimationNone;
  if (nKind >= ktp_popup::kAnimationUnfold && nKind <= ktp_popup::kAnimationFade) {
    AnimateExpand(rc, rcWindow);
  } else {
    ::SetWindowPos(m_hWnd, nullptr, rc.left, rc.top, rc.Width(), rc.Height(),
                   SWP_NOZORDER | SWP_NOACTIVATE | SWP_SHOWWINDOW | SWP_NOOWNERZORDER);
    if (m_bScrolling) LayoutScroll(rc.Size(), TRUE);
    if (pPaintManager) pPaintManager->OnBeforePopupBarShown(this);
  }
  ReplaceShadow();
  // The shadow joining the bar to its control went with the others.
  if (m_pControlPopup && m_pControlPopup->GetPopuped()) m_pControlPopup->OnPopupShown();
  Redraw(nullptr, FALSE);
  // Posted rather than called, so the tips return only after this layout is finished. OnTimer
  // passes this timer on to the base class.
  if (bTipsShown) ::PostMessageW(m_hWnd, WM_TIMER, kTimerKeyboardTips, 0);
  m_bExpanding = FALSE;
}

// The base class draws first, so arrows and grippers lie on top of its picture.
void CKTPPopupBar::DrawCommandBar(CDC* pDC, CRect rcClipBox) {
  CKTPCommandBar::DrawCommandBar(pDC, rcClipBox);
  if (!pDC || !pDC->GetSafeHdc()) return;
  if (m_bScrolling) {
    const int nInset = KTPDpiHelper()->ScaleX(2);
    const COLORREF clr = KTPGetColor(kColorArrow);
    // The symbol keeps its proportions: a square of the strip's height,
    // centred, so that the arrow sits in the middle of a wide strip.
    auto drawArrow = [&](CRect rc, int nSymbol) {
      if (rc.IsRectEmpty()) return;
      rc.DeflateRect(nInset, nInset);
      const int nSide = std::min<int>(rc.Width(), rc.Height());
      if (nSide <= 0) return;
      const CPoint ptCentre = rc.CenterPoint();
      // For a strip of 100 by 16 at the origin and an inset of 2, the rest is 2–98 by 2–14. The
      // side is min(96, 12) = 12 and the centre 50, so the symbol covers 44–56 by 2–14.
      const CRect rcSymbol(ptCentre.x - nSide / 2, rc.top, ptCentre.x - nSide / 2 + nSide, rc.top + nSide);
      KTPPrimitiveDrawer()->DrawSymbol(pDC, nSymbol, rcSymbol, clr);
    };
    drawArrow(m_scrollDown.rc, kSymbolArrowDown);
    drawArrow(m_scrollUp.rc, kSymbolArrowUp);
  }
  CKTPPaintManager* pPaintManager = GetPaintManager();
  if (!pPaintManager) return;
  if (m_bTearOffPopup && m_pControls->GetCount() > 0)
    pPaintManager->DrawTearOffHandle(pDC, m_rcTearOffGripper, m_bTearOffHot, TRUE);
  if (!m_rcResizeGripper.IsRectEmpty() && m_nResizeKind != 0)
    pPaintManager->DrawResizeGripper(pDC, m_rcResizeGripper, m_nResizeKind);
}

// Destroying a window destroys its children as well, so they are hidden and moved to the site
// first. Returns FALSE if there is no window.
BOOL CKTPPopupBar::DestroyWindow() {
  if (!GetSafeHwnd()) return FALSE;
  // Hosted windows belong to their controls and outlive the popup.
  CWnd* pSite = GetSite();
  // With no site this is null, and SetParent then makes the desktop the parent.
  HWND hSite = pSite ? pSite->GetSafeHwnd() : nullptr;
  for (HWND hChild = ::GetWindow(m_hWnd, GW_CHILD); hChild;) {
    // Fetched before SetParent, which takes the child out of this chain of siblings.
    HWND hNext = ::GetWindow(hChild, GW_HWNDNEXT);
    ::ShowWindow(hChild, SW_HIDE);
    ::SetParent(hChild, hSite);
    hChild = hNext;
  }
  if (CKTPPaintManager* pPaintManager = GetPaintManager())
    if (pPaintManager->GetShadowManager()) pPaintManager->GetShadowManager()->RemoveShadow(this);
  return CKTPCommandBar::DestroyWindow();
}

// Starts an arrow's timer when the mouse enters and stops it when the mouse leaves or scrolling
// ends. bRunning matters because calling SetTimer again with the same identifier restarts the
// wait, so steady mouse moves would hold scrolling back.
void CKTPPopupBar::UpdateScrollArrows(CPoint point) {
  for (CScrollArrow* pArrow : {&m_scrollDown, &m_scrollUp}) {
    const BOOL bInside = m_bScrolling && pArrow->rc.PtInRect(point);
    if (bInside && !pArrow->bRunning) {
      ::SetTimer(m_hWnd, pArrow->nTimer, 200, nullptr);
      pArrow->bRunning = TRUE;
      // An open submenu closes first, as its control is about to scroll away from under it.
      SetPopuped(-1);
    } else if (!bInside && pArrow->bRunning) {
      ::KillTimer(m_hWnd, pArrow->nTimer);
      pArrow->bRunning = FALSE;
    }
  }
}

void CKTPPopupBar::OnMouseMove(UINT nFlags, CPoint point) {
  if (!GetSafeHwnd()) return;
  if (KTPMouseManager()->IsMouseLocked(this)) return;
  CBarHold hold(this);
  UpdateScrollArrows(point);
  if (GetSafeHwnd()) OnTearOffMouseMove(point);
  if (GetSafeHwnd()) CKTPCommandBar::OnMouseMove(nFlags, point);
}

void CKTPPopupBar::OnTimer(UINT_PTR nIDEvent) {
  if (!GetSafeHwnd()) return;
  CBarHold hold(this);
  switch (nIDEvent) {
    case KTP_TIMER_POPUP_SCROLL_DOWN:
    case KTP_TIMER_POPUP_SCROLL_UP:
      OnScrollTimer(static_cast<UINT>(nIDEvent));
      return;
    case KTP_TIMER_POPUP_TEAROFF:
      OnTearOffTimer();
      return;
    case KTP_TIMER_POPUP_EXPAND: {
      ::KillTimer(m_hWnd, KTP_TIMER_POPUP_EXPAND);
      // The timer fires once. The selection is checked again, since it may have left the expand
      // button by now.
      CKTPControl* pSelected = GetControl(m_nSelected);
      if (pSelected && pSelected->GetID() == KTP_ID_POPUP_EXPAND_BUTTON) pSelected->OnExecute();
      return;
    }
    default:
      CKTPCommandBar::OnTimer(nIDEvent);
  }
}

// A click on the popup must not activate it, so the application's window stays active while the
// menu is used.
LRESULT CKTPPopupBar::OnMouseActivateMessage(WPARAM, LPARAM) { return MA_NOACTIVATE; }

// Answers TRUE only when asked about kFsSyncActive and the window carries the style bit set in
// CreatePopupWindow.
LRESULT CKTPPopupBar::OnFloatStatus(WPARAM wParam, LPARAM) {
  return (wParam & kFsSyncActive) && (::GetWindowLongW(m_hWnd, GWL_STYLE) & kMfsSyncActive) ? TRUE : FALSE;
}
