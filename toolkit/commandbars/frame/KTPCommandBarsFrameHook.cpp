/*
 * Takes over the frame of the command bars' site window: its border, caption buttons, window
 * region or DWM glass, and shadow. SetCommandBars attaches to the site and sets all of this up;
 * Detach undoes it and may run again on a hook already detached. Measures and drawing come from
 * the frame paint manager, while m_bDwmEnabled decides between the glass and a region with a frame
 * drawn here. Changes of size, composition or layout go through UpdateFrameRegion,
 * UpdateComposition and RecalcFrameLayout. The reorder watches are shared by the hooks of a thread
 * and guarded by a lock.
 */
#include "toolkit/commandbars/frame/KTPCommandBarsFrameHook.h"

#include <algorithm>
#include <map>
#include <memory>

#include "platform/frame/FrameWnd.h"
#include "toolkit/commandbars/bars/base/KTPCommandBar.h"
#include "toolkit/commandbars/bars/owner/KTPCommandBars.h"
#include "toolkit/commandbars/bars/menubar/KTPMenuBar.h"
#include "toolkit/commandbars/bars/menubar/KTPMenuTitleBar.h"
#include "toolkit/commandbars/controls/KTPControls.h"
#include "toolkit/commandbars/docking/KTPDockBar.h"
#include "toolkit/commandbars/frame/KTPCaptionButtonRules.h"
#include "toolkit/commandbars/frame/KTPFramePaintManager.h"
#include "toolkit/commandbars/frameshadow/KTPFrameShadow.h"
#include "toolkit/commandbars/frameshadow/KTPWinEventHook.h"
#include "toolkit/commandbars/paint/KTPPaintManagerFactory.h"
#include "toolkit/common/core/KTPNotifyConnection.h"
#include "toolkit/common/core/KTPSynchronized.h"
#include "toolkit/common/images/KTPResourceImages.h"
#include "toolkit/common/system/KTPDpi.h"
#include "toolkit/common/system/KTPMultiMonitor.h"
#include "toolkit/common/system/KTPWinThemeWrapper.h"
#include "toolkit/skin/manager/KTPSkinManager.h"

namespace {

// SWP_FRAMECHANGED has the window recalculate its frame although nothing moves; with SWP_NOMOVE
// and SWP_NOSIZE the zero coordinates passed along are ignored.
constexpr UINT kFrameChangedFlags = SWP_NOSIZE | SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE | SWP_FRAMECHANGED;

// Whether the bar's class is (or derives from) the named class; the ribbon,
// which lives above this library, is found this way.
BOOL FrameHookBarIsKindOf(const CObject* pBar, LPCSTR lpszClassName) {
  if (!pBar) return FALSE;
  for (const CRuntimeClass* pClass = pBar->GetRuntimeClass(); pClass; pClass = pClass->GetBaseClass())
    if (pClass->m_lpszClassName && lstrcmpA(pClass->m_lpszClassName, lpszClassName) == 0) return TRUE;
  return FALSE;
}

}  // namespace

// Hands out the one table by reference, so an entry set in it counts for every hook. Where an
// entry for setting the event hook or the timer is null, the code below uses the default instead.
KTPFrameHookSystem& KTPFrameHookSystemCalls() {
  static KTPFrameHookSystem calls;
  return calls;
}

UINT KTPGetFrameHookMessage() {
  // The system gives the same number for the same string, so the registration is made once and
  // kept. WinEventProc sends this message to a window to ask for its hook.
  static const UINT nMessage = ::RegisterWindowMessageW(L"WM_GETFRAMEHOOK");
  return nMessage;
}

// ---------------------------------------------------------------------------
// Caption buttons.

int CKTPCommandBarsFrameHook::CControlCaptionButton::GetSelected() const {
  // The button keeps no hot state of its own: the hook's single hot button decides, so two buttons
  // are never hot together. After ForgetHook the answer is 0.
  return m_pHook && m_pHook->GetHotButton() == this;
}

// A press shows only while the button is also the hot one; once the hot button changes, this one
// is drawn released although the press goes on.
int CKTPCommandBarsFrameHook::CControlCaptionButton::GetPressed() const {
  return m_pHook && m_pHook->GetHotButton() == this && m_pHook->IsButtonPressed();
}

void CKTPCommandBarsFrameHook::AddCaptionButton(int nId, int nHitCode) {
  auto* pButton = new CControlCaptionButton(this);
  pButton->SetID(nId);
  // The ID is the system command and the help ID the hit-test code; UpdateCaptionButtons rewrites
  // the latter for the restore button.
  pButton->m_nHelpId = nHitCode;
  m_pCaptionButtons->Append(pButton);
}

// ---------------------------------------------------------------------------
// Construction.

CKTPCommandBarsFrameHook::CKTPCommandBarsFrameHook() {
  KTPPaintManagerAddRef();
  m_bPaintManagerRefTaken = TRUE;
  m_pSink = new CKTPNotifySink();
  m_nMsgUpdateSkinState = ::RegisterWindowMessageW(L"WM_SKINFRAMEWORK_UPDATESTATE");
  m_nMsgQuerySkinState = ::RegisterWindowMessageW(L"WM_SKINFRAMEWORK_QUERYSTATE");
  KTPGetFrameHookMessage();

  m_pCaptionButtons = new CKTPControls();
  // The order matters: UpdateCaptionButtons places the buttons from the right edge leftwards in
  // list order, so close ends up outermost.
  AddCaptionButton(SC_CLOSE, HTCLOSE);
  AddCaptionButton(SC_RESTORE, HTMAXBUTTON);
  AddCaptionButton(SC_MAXIMIZE, HTMAXBUTTON);
  AddCaptionButton(SC_MINIMIZE, HTMINBUTTON);

  if (CKTPResourceImages* pImages = KTPResourceImages())
    m_pSink->Advise(pImages->GetConnection(), CKTPResourceImages::kNotifyResourceImagesChanged, this,
                    &CKTPCommandBarsFrameHook::OnResourceImagesChanged);

  // The skin must not draw a frame the bars draw; remembered, so that only
  // a hook that took frame skinning gives it back.
  if (CKTPSkinManager* pSkinManager = KTPSkinManager()) {
    if (!pSkinManager->GetFrameHookOption()) {
      pSkinManager->LockFrameSkinning();
      m_pLockedSkinManager = pSkinManager;
    }
  }
}

CKTPCommandBarsFrameHook::~CKTPCommandBarsFrameHook() {
  // Set before Detach runs, which then skips the messages and frame changes it would otherwise
  // send to the site window.
  m_bDestroyed = TRUE;
  m_pHotButton = nullptr;
  if (m_pCaptionButtons) {
    // A press loop may hold a button beyond the hook: it finds the hook
    // gone by the button (and ends, its hold being the last).
    for (int i = 0; i < m_pCaptionButtons->GetCount(); ++i)
      static_cast<CControlCaptionButton*>(m_pCaptionButtons->GetAt(i))->ForgetHook();
    m_pCaptionButtons->RemoveAll();
    m_pCaptionButtons->InternalRelease();
    m_pCaptionButtons = nullptr;
  }
  Detach();
  // Removing the shadow in Detach may already have ended the observing through
  // OnFrameShadowRemoved; the flag keeps it from being ended twice.
  if (m_bShadowObserver) {
    m_bShadowObserver = FALSE;
    KTPFrameShadowManager()->RemoveObserver(this);
  }
  delete m_pSink;
  m_pSink = nullptr;
  ReleaseOwnPaintManager();
  if (m_bPaintManagerRefTaken) {
    m_bPaintManagerRefTaken = FALSE;
    KTPPaintManagerRelease();
  }
  // Never makes a skin manager (the toolkit may have shut down already).
  if (m_pLockedSkinManager) {
    // The remembered pointer is only compared until it proves to be the current manager, so one
    // that is gone is not dereferenced.
    if (CKTPSkinManager::GetCurrentIfAny() == m_pLockedSkinManager) m_pLockedSkinManager->UnlockFrameSkinning();
    m_pLockedSkinManager = nullptr;
  }
}

void CKTPCommandBarsFrameHook::ReleaseOwnPaintManager() {
  if (CKTPPaintManager* pPaintManager = m_pPaintManager) {
    // The member is cleared first, so a destruction notice arriving during the release no longer
    // matches it. The observer goes while the reference still keeps the manager alive.
    m_pPaintManager = nullptr;
    pPaintManager->RemoveObserver(this);
    pPaintManager->InternalRelease();
  }
}

// Only a manager other than the global one is referenced and observed; the global one is merely
// noted by a flag. The shadow is made by the frame paint manager, so it is renewed at the end, and
// the result is FALSE when there is no site or no shadow.
BOOL CKTPCommandBarsFrameHook::SetPaintManager(CKTPPaintManager* pPaintManager) {
  if (pPaintManager != m_pPaintManager) {
    ReleaseOwnPaintManager();
    m_bUseGlobalPaintManager = FALSE;
    if (pPaintManager && pPaintManager != KTPPaintManager()) {
      m_pPaintManager = pPaintManager;
      pPaintManager->AddObserver(this);
      pPaintManager->InternalAddRef();
    } else {
      m_bUseGlobalPaintManager = TRUE;
    }
  }
  return AttachFrameShadow();
}

// Forgets the pointer without InternalRelease; ReleaseOwnPaintManager then finds null and leaves
// the manager alone.
void CKTPCommandBarsFrameHook::OnPaintManagerDestroyed(CKTPPaintManager* pPaintManager) {
  if (pPaintManager != m_pPaintManager) return;
  pPaintManager->RemoveObserver(this);
  m_pPaintManager = nullptr;
}

void CKTPCommandBarsFrameHook::OnResourceImagesChanged(DWORD /*dwCode*/, WPARAM /*wParam*/, LPARAM /*lParam*/) {
  if (!m_hwndSite || !::IsWindow(m_hwndSite) || !m_bAttached || m_bDwmEnabled) return;
  // The measures are refreshed before the redraw, which would otherwise use those of the old
  // images.
  if (CKTPPaintManager* pPaintManager = GetPaintManager()) pPaintManager->RefreshMetrics();
  RedrawFrame();
}

// ---------------------------------------------------------------------------
// Attaching.

BOOL CKTPCommandBarsFrameHook::IsCompositionTest() const {
  // Asks afresh on each call, whereas m_bDwmEnabled keeps the answer last acted on;
  // UpdateComposition compares the two. A child window, such as an MDI child, never counts as
  // composited.
  if (!g_bFrameDwmAllowed || !m_hwndSite) return FALSE;
  if (::GetWindowLongW(m_hwndSite, GWL_STYLE) & WS_CHILD) return FALSE;
  return KTPIsFrameCompositionEnabled();
}

void CKTPCommandBarsFrameHook::SetCommandBars(CKTPCommandBars* pCommandBars) {
  // Acts only on a change between attached and detached. Another command-bars object passed while
  // attached is ignored, so Detach has to come first.
  if ((pCommandBars != nullptr) == (m_bAttached != FALSE)) return;
  if (!pCommandBars) {
    Detach();
    return;
  }
  // Once attached, GetPaintManager asks the bars for their manager, so one set earlier on the hook
  // is given up.
  ReleaseOwnPaintManager();
  m_bUseGlobalPaintManager = FALSE;

  m_pCommandBars = pCommandBars;
  CKTPMenuBar* pMenuBar = pCommandBars->GetMenuBar();
  // The ribbon's class is not complete here: it is kept as a command bar
  // too, and the typed pointer only handed on to code that knows it.
  m_pRibbonCommandBar = FrameHookBarIsKindOf(pMenuBar, "CKTPRibbonBar") ? pMenuBar : nullptr;
  m_pRibbonBar = reinterpret_cast<CKTPRibbonBar*>(m_pRibbonCommandBar);
  m_pMenuTitleBar = pCommandBars->GetMenuTitleBar();
  m_pTitleCommandBar = m_pMenuTitleBar;
  // A site may be missing; the steps below that need a window test the handle first.
  m_hwndSite = pCommandBars->GetSite() ? pCommandBars->GetSite()->GetSafeHwnd() : nullptr;

  m_bActive = TRUE;
  m_szCached = SIZE{0, 0};
  m_pHotButton = nullptr;
  m_bPressed = FALSE;
  m_bRecalcPending = FALSE;
  m_bAttached = TRUE;

  if (m_hwndSite) KTPHookManager()->SetHook(m_hwndSite, this);
  if (m_hwndSite) ::SendMessageW(m_hwndSite, m_nMsgUpdateSkinState, 0, 0);

  // Asked only now, because the test reads the style of m_hwndSite, and before the region update,
  // which takes the glass or the region path by this flag.
  m_bDwmEnabled = IsCompositionTest();
  // With composition on, a region left on the window is cleared; otherwise the frame is
  // recalculated and drawn here.
  if (m_bDwmEnabled)
    ::SetWindowRgn(m_hwndSite, nullptr, TRUE);
  else
    RefreshFrameStyle();

  if (m_hwndSite && ::IsWindow(m_hwndSite)) {
    CRect rcWindow;
    ::GetWindowRect(m_hwndSite, &rcWindow);
    UpdateFrameRegion(rcWindow.Width(), rcWindow.Height(), TRUE);
    ::SetWindowPos(m_hwndSite, nullptr, 0, 0, 0, 0, kFrameChangedFlags);
    // A window hidden (or not yet painted) when the hook comes still answers
    // hit tests over its caption buttons.
    UpdateCaptionButtons();
  }

  // Needs m_hwndSite already set: the handle alone tells this call whether to join or leave the
  // thread's watch.
  UpdateWinEventHook();
  AttachFrameShadow();
  pCommandBars->SetFrameHook(this);
}

// The shadow goes first, while m_hwndSite can still be used to look it up. After one run the
// pointers and the handle are null, so the second run from the destructor, following
// EnableFrameTheme(FALSE), finds nothing left to undo.
void CKTPCommandBarsFrameHook::Detach() {
  ReleaseFrameShadow();
  ReleaseOwnPaintManager();
  // A hook of the program's own is forgotten by the bars; one they made
  // stays theirs to delete.
  if (m_pCommandBars && m_pCommandBars->GetFrameHook() == this && !m_pCommandBars->IsFrameHookOwned())
    m_pCommandBars->SetFrameHook(nullptr);
  m_pCommandBars = nullptr;
  m_pRibbonBar = nullptr;
  m_pMenuTitleBar = nullptr;
  m_pRibbonCommandBar = nullptr;
  m_pTitleCommandBar = nullptr;
  m_pHotButton = nullptr;
  m_bRecalcPending = FALSE;
  m_bPressed = FALSE;
  m_bAttached = FALSE;

  // Unhooked before the frame change below, so that the window works out its frame without this
  // hook.
  CKTPHookManager::RemoveAll(this);

  if (m_hwndSite && !m_bDestroyed && ::IsWindow(m_hwndSite)) {
    // The flag still tells how the frame was set up: glass that was extended is taken back with
    // zero margins.
    if (m_bDwmEnabled) {
      CKTPWinThemeWrapper wrapper(TRUE);
      wrapper.DwmExtendFrameIntoClientArea(m_hwndSite, 0, 0, 0, 0);
    }
    ::SendMessageW(m_hwndSite, m_nMsgUpdateSkinState, 0, 0);
    ::SetWindowRgn(m_hwndSite, nullptr, TRUE);
    ::SetWindowPos(m_hwndSite, nullptr, 0, 0, 0, 0, kFrameChangedFlags);
  }
  // Cleared before UpdateWinEventHook, which leaves the watch only when there is no site.
  m_hwndSite = nullptr;
  m_bDwmEnabled = FALSE;
  UpdateWinEventHook();
}

// ---------------------------------------------------------------------------
// Queries.

CKTPPaintManager* CKTPCommandBarsFrameHook::GetPaintManager() const {
  // The bars' manager wins while attached; the global flag and the hook's own manager count only
  // without bars.
  if (m_bAttached && m_pCommandBars) return m_pCommandBars->GetPaintManager();
  if (m_bUseGlobalPaintManager) return KTPPaintManager();
  return m_pPaintManager;
}

CKTPFramePaintManager* CKTPCommandBarsFrameHook::GetFramePaintManager() const {
  CKTPPaintManager* pPaintManager = GetPaintManager();
  return pPaintManager ? pPaintManager->GetFramePaintManager() : nullptr;
}

CRect CKTPCommandBarsFrameHook::GetFrameBorder() const {
  CKTPFramePaintManager* pFrame = GetFramePaintManager();
  return pFrame ? pFrame->CalcFrameBorder(const_cast<CKTPCommandBarsFrameHook*>(this)) : CRect(0, 0, 0, 0);
}

// The result includes the top border. When a ribbon stands in for the ordinary caption, its own
// height is used, provided the callback is set; otherwise the frame paint manager's height
// applies.
int CKTPCommandBarsFrameHook::GetCaptionHeight() const {
  CKTPFramePaintManager* pFrame = GetFramePaintManager();
  const int nTop = GetFrameBorder().top;
  if (m_pRibbonBar && !IsCaptionVisible() && KTPFrameRibbonCaption().pfnGetRibbonCaptionHeight)
    return nTop + KTPFrameRibbonCaption().pfnGetRibbonCaptionHeight(m_pRibbonBar);
  return nTop + (pFrame ? pFrame->GetCaptionHeight() : 0);
}

// Without a ribbon or menu title bar the ordinary caption always shows. With one, a top-level
// window shows it only while a ribbon at position 0 is hidden, and a child window only while
// minimised: a maximised or normal child has none.
BOOL CKTPCommandBarsFrameHook::IsCaptionVisible() const {
  if (!m_pRibbonBar && !m_pMenuTitleBar) return TRUE;
  const DWORD dwStyle = GetSiteStyle();
  if ((dwStyle & WS_CHILD) && (dwStyle & WS_MAXIMIZE)) return FALSE;
  if (!m_hwndSite || !(dwStyle & WS_CHILD)) {
    return m_pRibbonCommandBar && !m_pRibbonCommandBar->IsVisible() && m_pRibbonCommandBar->GetPosition() == 0;
  }
  return (dwStyle & WS_MINIMIZE) && (dwStyle & WS_CHILD);
}

BOOL CKTPCommandBarsFrameHook::HasStatusBar(int* pnHeight) const {
  CKTPFramePaintManager* pFrame = GetFramePaintManager();
  CKTPPaintManager* pPaintManager = GetPaintManager();
  if (!pFrame || !pFrame->m_bFrameStatusBar || !m_hwndSite || !pPaintManager) return FALSE;
  // Tests the status bar's own WS_VISIBLE bit, so the answer holds while the frame itself is still
  // hidden. The height is written only when the result is TRUE.
  const HWND hStatus = ::GetDlgItem(m_hwndSite, KTP_FRAMEHOOK_STATUSBAR_ID);
  if (!hStatus || !(::GetWindowLongW(hStatus, GWL_STYLE) & WS_VISIBLE)) return FALSE;
  if (!pPaintManager->m_bUseStatusBarTheme) return FALSE;
  if (pnHeight) {
    CRect rc;
    ::GetWindowRect(hStatus, &rc);
    *pnHeight = rc.Height();
  }
  return TRUE;
}

BOOL CKTPCommandBarsFrameHook::IsMDIMaximized() const {
  return (GetSiteStyle() & WS_MAXIMIZE) && (GetSiteExStyle() & WS_EX_MDICHILD);
}

// Without a site the style reads as 0, so tests for single bits simply fail.
DWORD CKTPCommandBarsFrameHook::GetSiteStyle() const {
  return m_hwndSite ? static_cast<DWORD>(::GetWindowLongW(m_hwndSite, GWL_STYLE)) : 0;
}

DWORD CKTPCommandBarsFrameHook::GetSiteExStyle() const {
  return m_hwndSite ? static_cast<DWORD>(::GetWindowLongW(m_hwndSite, GWL_EXSTYLE)) : 0;
}

// A disabled button counts as no hit, so callers never get one they could press.
CKTPControl* CKTPCommandBarsFrameHook::FindCaptionButton(int x, int y) const {
  if (!m_pCaptionButtons) return nullptr;
  CKTPControl* pButton = m_pCaptionButtons->HitTest(CPoint(x, y));
  return pButton && pButton->GetEnabled() ? pButton : nullptr;
}

void CKTPCommandBarsFrameHook::DrawRibbonFramePart(CDC* pDC) {
  if (m_pRibbonBar && KTPFrameRibbonCaption().pfnDrawRibbonFramePart)
    KTPFrameRibbonCaption().pfnDrawRibbonFramePart(m_pRibbonBar, pDC);
}

void CKTPCommandBarsFrameHook::DrawRibbonCaption(CDC* pDC) {
  if (m_pRibbonBar && KTPFrameRibbonCaption().pfnDrawRibbonCaption)
    KTPFrameRibbonCaption().pfnDrawRibbonCaption(m_pRibbonBar, pDC);
}

// ---------------------------------------------------------------------------
// Layout, region and drawing.

void CKTPCommandBarsFrameHook::RecalcFrameLayout() {
  // Cleared before the work, so that a request made during the layout stays pending instead of
  // being lost.
  m_bRecalcPending = FALSE;
  // No real window size matches an empty one, so the next region update runs although the size is
  // unchanged.
  m_szCached = SIZE{0, 0};
  if (!m_hwndSite || !::IsWindow(m_hwndSite)) return;
  ::SetWindowPos(m_hwndSite, nullptr, 0, 0, 0, 0, kFrameChangedFlags);
  CWnd* pSite = CWnd::FromHandlePermanent(m_hwndSite);
  // A frame window lays itself out directly; any other site is sent WM_SIZE with its current
  // client size to make it lay out again.
  if (pSite && pSite->IsFrameWnd()) {
    static_cast<CFrameWnd*>(pSite)->RecalcLayout(FALSE);
  } else {
    CRect rcClient;
    ::GetClientRect(m_hwndSite, &rcClient);
    ::SendMessageW(m_hwndSite, WM_SIZE, 0, MAKELPARAM(rcClient.Width(), rcClient.Height()));
  }
  if (m_pRibbonCommandBar) m_pRibbonCommandBar->Redraw();
  if (m_pTitleCommandBar) m_pTitleCommandBar->Redraw();
}

// The flag carries the request and the posted message only wakes the window; several calls before
// the next layout still lead to one pending recalculation.
void CKTPCommandBarsFrameHook::DelayRecalcFrameLayout() {
  m_bRecalcPending = TRUE;
  if (m_hwndSite) ::PostMessageW(m_hwndSite, WM_IDLEUPDATECMDUI, 0, 0);
}

void CKTPCommandBarsFrameHook::RedrawFrame() {
  // Nothing is drawn under composition. The window DC used below covers the whole window, with its
  // origin at the window's top-left corner.
  if (m_bDwmEnabled || !m_hwndSite || !::IsWindow(m_hwndSite)) return;
  CKTPFramePaintManager* pFrame = GetFramePaintManager();
  if (!pFrame) return;
  CWindowDC dc(CWnd::FromHandle(m_hwndSite));
  if (m_pRibbonCommandBar) {
    // The ribbon paints its own band at the top of the client area.
    CRect rcWindow;
    ::GetWindowRect(m_hwndSite, &rcWindow);
    CRect rcClient;
    ::GetClientRect(m_hwndSite, &rcClient);
    ::MapWindowPoints(m_hwndSite, nullptr, reinterpret_cast<POINT*>(&rcClient), 2);
    // The client area is brought into window coordinates to be cut out of the drawing, except for
    // the ribbon's band. With the window at (100, 100) and the client area at (108, 130) on the
    // screen it starts at (8, 30); a ribbon 90 high leaves the cut-out starting at y = 120.
    rcClient.OffsetRect(-rcWindow.left, -rcWindow.top);
    CRect rcRibbon;
    ::GetWindowRect(m_pRibbonCommandBar->GetSafeHwnd(), &rcRibbon);
    rcClient.top += rcRibbon.Height();
    if (!rcClient.IsRectEmpty()) dc.ExcludeClipRect(rcClient);
  }
  pFrame->DrawFrame(&dc, this);
}

// Returns TRUE only when composition has really switched since the last check; the frame is then
// rebuilt for the new state.
BOOL CKTPCommandBarsFrameHook::UpdateComposition() {
  if (!m_bAttached || !m_hwndSite || !::IsWindow(m_hwndSite)) return FALSE;
  const BOOL bComposited = IsCompositionTest();
  if (bComposited == m_bDwmEnabled) return FALSE;
  // Set before RefreshFrameStyle, which returns at once while this flag is on.
  m_bDwmEnabled = bComposited;
  ::SetWindowRgn(m_hwndSite, nullptr, TRUE);
  if (!m_bDwmEnabled) RefreshFrameStyle();
  // The next region update must not take the old size as current.
  m_szCached = SIZE{0, 0};
  ::SetWindowPos(m_hwndSite, nullptr, 0, 0, 0, 0, kFrameChangedFlags);
  return TRUE;
}

// Takes the caption and scroll bar bits off for a moment, has the window calculate its frame
// without them, and puts the old style back. WS_DLGFRAME is one half of WS_CAPTION. The rectangle
// that comes back is not used.
void CKTPCommandBarsFrameHook::RefreshFrameStyle() {
  if (m_bDwmEnabled || !m_hwndSite || !::IsWindow(m_hwndSite)) return;
  constexpr DWORD kRestyleBits = WS_DLGFRAME | WS_VSCROLL | WS_HSCROLL;
  const DWORD dwStyle = GetSiteStyle();
  if (!(dwStyle & kRestyleBits)) return;
  // Stays raised across both style writes, so that they can be told from a style change made by
  // others; it must come down again only after the old style is back.
  ++m_nStyleChangeGuard;
  ::SetWindowLongW(m_hwndSite, GWL_STYLE, static_cast<LONG>(dwStyle & ~kRestyleBits));
  CRect rcWindow;
  ::GetWindowRect(m_hwndSite, &rcWindow);
  ::SendMessageW(m_hwndSite, WM_NCCALCSIZE, FALSE, reinterpret_cast<LPARAM>(&rcWindow));
  ::SetWindowLongW(m_hwndSite, GWL_STYLE, static_cast<LONG>(dwStyle));
  --m_nStyleChangeGuard;
  RedrawFrame();
}

// Works in two passes: visibility and enabling come from the window's styles and are updated even
// without a paint manager, while the placing needs that manager's sizes. Must run again after a
// style change, or hit tests use old places.
void CKTPCommandBarsFrameHook::UpdateCaptionButtons() {
  if (!m_pCaptionButtons) return;
  const KTPCaptionButtonRules rules = KTPCaptionButtonRules::ForWindow(m_hwndSite, GetSiteStyle(), GetSiteExStyle());
  for (int i = 0; i < m_pCaptionButtons->GetCount(); ++i) {
    CKTPControl* pButton = m_pCaptionButtons->GetAt(i);
    // While minimised the restore button answers the hit-test as minimise.
    if (pButton->GetID() == SC_RESTORE) pButton->m_nHelpId = rules.bMinimized ? HTMINBUTTON : HTMAXBUTTON;
    const KTPCaptionButtonState state = KTPGetCaptionButtonState(rules, pButton->GetID());
    const DWORD dwHide = pButton->GetHideFlags();
    // Only the lowest hide flag belongs to this rule; the others are kept, so a button hidden for
    // another reason stays hidden.
    pButton->SetHideFlags(state.bVisible ? (dwHide & ~1u) : (dwHide | 1u));
    pButton->SetEnabled(state.bEnabled);
  }

  CKTPFramePaintManager* pFrame = GetFramePaintManager();
  if (!pFrame) return;
  CRect rcArea = pFrame->GetCaptionRect(this);
  for (int i = 0; i < m_pCaptionButtons->GetCount(); ++i) {
    CKTPControl* pButton = m_pCaptionButtons->GetAt(i);
    // A hidden button takes no room. With the area ending at 500 and buttons 45 wide, close takes
    // 455 to 500 and the next visible one 410 to 455.
    if (!pButton->IsVisible()) continue;
    const CSize sz = pFrame->GetCaptionButtonSize(pButton->GetID(), m_hwndSite);
    pButton->SetRect(CRect(rcArea.right - sz.cx, rcArea.top, rcArea.right, rcArea.top + sz.cy));
    rcArea.right -= sz.cx;
  }
  pFrame->OnCaptionButtonsPlaced(this);
}

// Adds up the parts of the client area the glass has to reach under: the caption when it is not
// the ordinary one, the extra ribbon spacing, and the top dock bar if asked for. A caption of 30
// and a dock bar of 26 give 56.
int CKTPCommandBarsFrameHook::GetDwmTopMargin() const {
  int nTop = IsCaptionVisible() ? 0 : GetCaptionHeight();
  CKTPFramePaintManager* pFrame = GetFramePaintManager();
  // The extended ribbon caption adds the ribbon's top spacing and one DPI-scaled pixel to the
  // height found above.
  if (pFrame && pFrame->m_bExtendedRibbonCaption && m_pRibbonBar && !IsCaptionVisible() &&
      KTPFrameRibbonCaption().pfnGetRibbonTopSpacing)
    nTop = KTPFrameRibbonCaption().pfnGetRibbonTopSpacing(m_pRibbonBar) + KTPDpiHelper()->ScaleY(1) + nTop;
  if (m_bGlassOverTopDockBar && m_pCommandBars) {
    if (CKTPDockBar* pTop = m_pCommandBars->GetDockBar(0)) {
      if (pTop->GetSafeHwnd()) {
        CRect rc;
        ::GetWindowRect(pTop->GetSafeHwnd(), &rc);
        nTop += rc.Height();
      }
    }
  }
  return nTop;
}

namespace {

// Whether the window's region is hRgn already (no region for NULL).
BOOL FrameHookHasRegion(HWND hWnd, HRGN hRgn) {
  // GetWindowRgn copies into a region that must already exist, and returns ERROR when the window
  // has none. If the copy cannot be made the answer is FALSE, and the caller just sets the region.
  HRGN hCurrent = ::CreateRectRgn(0, 0, 0, 0);
  if (!hCurrent) return FALSE;
  const int nType = ::GetWindowRgn(hWnd, hCurrent);
  const BOOL bSame = hRgn ? nType != ERROR && ::EqualRgn(hCurrent, hRgn) : nType == ERROR;
  ::DeleteObject(hCurrent);
  return bSame;
}

}  // namespace

void CKTPCommandBarsFrameHook::UpdateFrameRegion(int cx, int cy, BOOL bForce) {
  // Changing the region or the glass can send the window messages that lead back here; such a
  // nested call is dropped.
  if (m_bRegionGuard) return;
  m_bRegionGuard = TRUE;
  // The same size as last time is skipped unless forced, which covers changes of style, theme or
  // work area that leave the size alone.
  if (m_hwndSite && (cx != m_szCached.cx || cy != m_szCached.cy || bForce)) {
    if (m_bDwmEnabled) {
      CKTPWinThemeWrapper wrapper(TRUE);
      wrapper.DwmExtendFrameIntoClientArea(m_hwndSite, 0, 0, GetDwmTopMargin(), 0);
    } else {
      HRGN hRgn = nullptr;
      // A maximised MDI child gets no region at all.
      if (IsMDIMaximized()) {
        hRgn = nullptr;
      } else if (GetSiteStyle() & WS_MAXIMIZE) {
        const CRect rcWork = KTPMultiMonitor()->GetWorkArea(m_hwndSite);
        CRect rcWindow;
        ::GetWindowRect(m_hwndSite, &rcWindow);
        // A maximised window reaches past the work area, and the region cuts that part off, in
        // window coordinates. A window from (-8, -8) to (1928, 1048) on a work area of 1920 by
        // 1040 gets (8, 8) to (1928, 1048). The right and bottom edges rely on the overhang being
        // equal on opposite sides.
        hRgn = ::CreateRectRgn(rcWork.left - rcWindow.left, rcWork.top - rcWindow.top,
                               rcWindow.right - rcWork.left, rcWindow.bottom - rcWork.top);
      } else if (CKTPFramePaintManager* pFrame = GetFramePaintManager()) {
        hRgn = pFrame->CalcFrameRegion(this, CSize(cx, cy));
      }
      // The window owns the region from here on. The region it has already
      // is not given again: that changes nothing but the frame, once more.
      if (FrameHookHasRegion(m_hwndSite, hRgn)) {
        // The comparison takes no ownership, so a region not handed over must be deleted here, as
        // must one that SetWindowRgn refused.
        if (hRgn) ::DeleteObject(hRgn);
      } else if (!::SetWindowRgn(m_hwndSite, hRgn, TRUE) && hRgn) {
        ::DeleteObject(hRgn);
      }
    }
    m_szCached = SIZE{cx, cy};
  }
  m_bRegionGuard = FALSE;
}

void CKTPCommandBarsFrameHook::UpdateFrameRegion() {
  if (!m_hwndSite || !::IsWindow(m_hwndSite)) return;
  CRect rcWindow;
  ::GetWindowRect(m_hwndSite, &rcWindow);
  UpdateFrameRegion(rcWindow.Width(), rcWindow.Height(), TRUE);
}

// Extends the glass at once, without the size check of UpdateFrameRegion and without asking
// m_bDwmEnabled.
HRESULT CKTPCommandBarsFrameHook::UpdateDwmFrame() {
  if (!m_hwndSite) return E_FAIL;
  CKTPWinThemeWrapper wrapper(TRUE);
  return wrapper.DwmExtendFrameIntoClientArea(m_hwndSite, 0, 0, GetDwmTopMargin(), 0);
}

// ---------------------------------------------------------------------------
// Frame shadow and the reorder watch.

BOOL CKTPCommandBarsFrameHook::AttachFrameShadow() {
  // A child window has no shadow of its own, and any other site drops its old shadow before a new
  // one is made.
  if (!m_hwndSite || !::IsWindow(m_hwndSite) || (GetSiteStyle() & WS_CHILD)) return FALSE;
  ReleaseFrameShadow();
  if (CKTPFramePaintManager* pFrame = GetFramePaintManager())
    m_pFrameShadow = pFrame->CreateFrameShadow(CWnd::FromHandle(m_hwndSite));
  // The flag outlasts a single shadow, so a renewed one does not add this hook as an observer
  // twice.
  if (m_pFrameShadow && !m_bShadowObserver) {
    KTPFrameShadowManager()->AddObserver(this);
    m_bShadowObserver = TRUE;
  }
  return m_pFrameShadow != nullptr;
}

void CKTPCommandBarsFrameHook::ReleaseFrameShadow() {
  // A local copy, because RemoveShadow can call OnFrameShadowRemoved, which clears the member in
  // the middle of this method.
  CKTPFrameShadow* pShadow = m_pFrameShadow;
  if (!pShadow) return;
  CKTPFrameShadowManager* pManager = KTPFrameShadowManager();
  // The manager tells its observers (this hook among them) before the
  // shadow goes; the pointer is forgotten either way.
  if (m_hwndSite && ::IsWindow(m_hwndSite) && pManager->FindShadow(m_hwndSite) == pShadow)
    pManager->RemoveShadow(m_hwndSite);
  else
    pManager->RemoveShadow(pShadow->GetFrameHwnd());
  m_pFrameShadow = nullptr;
}

void CKTPCommandBarsFrameHook::OnFrameShadowRemoved(HWND /*hWnd*/, CKTPFrameShadow* pShadow) {
  // The manager's notices cover the shadows of other frames too, so only this hook's own is acted
  // on. Observing ends with it; AttachFrameShadow starts it again.
  if (!pShadow || pShadow != m_pFrameShadow) return;
  m_pFrameShadow = nullptr;
  if (m_bShadowObserver) {
    m_bShadowObserver = FALSE;
    KTPFrameShadowManager()->RemoveObserver(this);
  }
}

void CKTPCommandBarsFrameHook::OnFrameShadowDestroyed(CKTPFrameShadowManager* /*pManager*/, HWND hFrame,
                                                      CKTPFrameShadow* pShadow) {
  OnFrameShadowRemoved(hFrame, pShadow);
}

namespace {

// The reorder watches, one per UI thread that has hooked frames. A watch
// whose count fell to 0 on another thread than its own stays until its
// thread's next hook comes or leaves (a WinEvent hook is taken down by the
// thread that set it); its callback finds nothing to do meanwhile.
struct FrameHookReorderWatch {
  std::unique_ptr<CKTPWinEventHook> pHook;
  int nHooks = 0;
};
struct FrameHookReorderWatches {
  // Guards the map and the counts in it, since frames on different threads share this list.
  CKTPCriticalSection cs;
  std::map<DWORD, FrameHookReorderWatch> threads;
};
FrameHookReorderWatches& FrameHookReorderWatchList() {
  static FrameHookReorderWatches watches;
  return watches;
}

}  // namespace

// The reorder watch: a site whose style still carries bits the hook
// removes for drawing gets them taken off again shortly after a z-order
// change (the system may have redrawn its own frame meanwhile).
void CKTPCommandBarsFrameHook::UpdateWinEventHook() {
  // Compares the site with the remembered thread: a site without a watch joins one, a watch
  // without a site is left, and any other combination does nothing. Repeated calls therefore count
  // each hook once.
  FrameHookReorderWatches& watches = FrameHookReorderWatchList();
  const DWORD dwThread = ::GetCurrentThreadId();
  if (m_hwndSite && !m_dwReorderWatchThread) {
    CKTPLockGuard guard(watches.cs);
    FrameHookReorderWatch& watch = watches.threads[dwThread];
    if (!watch.pHook) {
      const KTPFrameHookSystem& calls = KTPFrameHookSystemCalls();
      watch.pHook = calls.pfnSetWinEventHook
                        ? std::make_unique<CKTPWinEventHook>(calls.pfnSetWinEventHook, calls.pfnUnhookWinEvent)
                        : std::make_unique<CKTPWinEventHook>();
    }
    ++watch.nHooks;
    watch.pHook->SetEventHook(EVENT_OBJECT_REORDER, EVENT_OBJECT_REORDER, &CKTPCommandBarsFrameHook::WinEventProc);
    m_dwReorderWatchThread = dwThread;
  } else if (!m_hwndSite && m_dwReorderWatchThread) {
    std::unique_ptr<CKTPWinEventHook> pUnhook;
    {
      CKTPLockGuard guard(watches.cs);
      // Looked up by the thread the hook joined on, which may not be the current one.
      auto it = watches.threads.find(m_dwReorderWatchThread);
      if (it != watches.threads.end()) {
        if (it->second.nHooks > 0) --it->second.nHooks;
        // With two frames on a thread the count goes from 2 to 1 and the watch stays; the second
        // one leaving brings it to 0 and takes the watch down, but only on its own thread.
        if (it->second.nHooks == 0 && it->first == dwThread) {
          // Moved out under the lock, so that erasing the entry does not unhook while the lock is
          // held.
          pUnhook = std::move(it->second.pHook);
          watches.threads.erase(it);
        }
      }
    }
    m_dwReorderWatchThread = 0;
    // Unhooks as it goes, outside the lock.
    pUnhook.reset();
  }
}

// A timer set again with the same window and ID replaces the running one, so a burst of reorders
// ends in a single restyle 100 ms after the last of them.
void CKTPCommandBarsFrameHook::ScheduleRestyle() {
  if (!m_bAttached || m_bDwmEnabled || !m_hwndSite) return;
  // A site with none of these bits has nothing to take off, so no timer is started.
  if (!(GetSiteStyle() & (WS_BORDER | WS_DLGFRAME | WS_VSCROLL | WS_HSCROLL))) return;
  const KTPFrameHookSystem& calls = KTPFrameHookSystemCalls();
  if (calls.pfnSetTimer)
    calls.pfnSetTimer(m_hwndSite, KTP_FRAMEHOOK_TIMER_RESTYLE, 100, nullptr);
  else
    ::SetTimer(m_hwndSite, KTP_FRAMEHOOK_TIMER_RESTYLE, 100, nullptr);
}

// Runs on the thread of the watch that heard the reorder. Every thread's
// watch hears of every reorder of the process: a window of another thread
// is left to its own thread's watch (a timer can only be set there).
void CALLBACK CKTPCommandBarsFrameHook::WinEventProc(HWINEVENTHOOK /*hHook*/, DWORD dwEvent, HWND hWnd, LONG idObject,
                                                     LONG /*idChild*/, DWORD /*dwEventThread*/,
                                                     DWORD /*dwmsEventTime*/) {
  // Only a reorder of a window itself counts, not one of its menus, scroll bars or other parts.
  if (dwEvent != EVENT_OBJECT_REORDER || idObject != OBJID_WINDOW || !hWnd) return;
  if (::GetWindowThreadProcessId(hWnd, nullptr) != ::GetCurrentThreadId()) return;
  // Windows nobody has hooked are left out before any message is sent to them.
  if (KTPHookManager()->GetWindowClientCount(hWnd) <= 0) return;
  // The answer is the hook's address, or 0 from a window that does not know the message. Sender
  // and window share a thread here, so the hook cannot be deleted by another thread between the
  // answer and its use.
  auto* pHook = reinterpret_cast<CKTPCommandBarsFrameHook*>(::SendMessageW(hWnd, KTPGetFrameHookMessage(), 0, 0));
  if (pHook) pHook->ScheduleRestyle();
}

// ---------------------------------------------------------------------------
// The command bars' side.

BOOL CKTPCommandBars::EnableFrameTheme(BOOL bEnable) {
  if (bEnable) {
    // With a hook already there only its shadow is renewed, and the result tells whether there is
    // one, not whether the theme is on.
    if (m_pFrameHook) return m_pFrameHook->AttachFrameShadow();
    auto* pHook = new CKTPCommandBarsFrameHook();
    // Stored before attaching, because attaching sends messages to the site, and code they reach
    // may ask the bars for their hook.
    m_pFrameHook = pHook;
    pHook->SetCommandBars(this);
    m_bFrameHookOwned = TRUE;
    RecalcFrameLayout(FALSE);
    return TRUE;
  }
  if (!m_pFrameHook) return FALSE;
  // Kept in a local, since Detach makes the bars forget a hook they do not own. One they made
  // outlasts Detach and is deleted here.
  CKTPCommandBarsFrameHook* pHook = m_pFrameHook;
  pHook->Detach();
  if (m_bFrameHookOwned) delete pHook;
  m_pFrameHook = nullptr;
  m_bFrameHookOwned = FALSE;
  // Laid out again without the hook, whose border and caption no longer count.
  RecalcFrameLayout(FALSE);
  return TRUE;
}

// Narrower than the hook's own answer: composition must be on and the glass must also reach over
// the top dock bar.
BOOL CKTPCommandBars::IsDwmEnabled() const {
  return m_pFrameHook && m_pFrameHook->IsGlassOverTopDockBar() && m_pFrameHook->IsDwmEnabled();
}

void CKTPCommandBars::UpdateDwmFrame() {
  if (m_pFrameHook) m_pFrameHook->UpdateDwmFrame();
}
