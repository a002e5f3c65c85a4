// CKTPRibbonBackstageView: opening and closing over the site, the items,
// the layout and scrolling, painting.
#include "toolkit/ribbon/backstage/KTPRibbonBackstageView.h"

#include <algorithm>

#include "platform/dialog/PropertyPage.h"
#include "toolkit/commandbars/bars/base/KTPCmdTargetHold.h"
#include "toolkit/commandbars/bars/owner/KTPCommandBars.h"
#include "toolkit/commandbars/controls/KTPControlPopup.h"
#include "toolkit/commandbars/controls/KTPControls.h"
#include "toolkit/commandbars/input/KTPMouseManager.h"
#include "toolkit/commandbars/scroll/KTPScrollBarCtrl.h"
#include "toolkit/common/drawing/KTPDrawContext.h"
#include "toolkit/common/drawing/KTPDrawHelpers.h"
#include "toolkit/common/images/KTPImageManagerIcon.h"
#include "toolkit/common/images/KTPResourceImages.h"
#include "toolkit/common/system/KTPDpi.h"
#include "toolkit/ribbon/appmenu/KTPRibbonSystemButton.h"
#include "toolkit/ribbon/backstage/KTPRibbonBackstageItems.h"
#include "toolkit/ribbon/backstage/KTPRibbonBackstageLogic.h"
#include "toolkit/ribbon/backstage/KTPRibbonBackstagePaintManager.h"
#include "toolkit/ribbon/bar/KTPRibbonBar.h"

IMPLEMENT_SERIAL(CKTPRibbonBackstageView, CKTPCommandBar, VERSIONABLE_SCHEMA | 44)

BEGIN_MESSAGE_MAP(CKTPRibbonBackstageView, CKTPCommandBar)
  ON_WM_PAINT()
  ON_WM_CREATE()
  ON_WM_KEYDOWN()
  ON_WM_VSCROLL()
  ON_COMMAND(IDCANCEL, &CKTPRibbonBackstageView::OnCancel)
  ON_WM_MOUSEMOVE()
  ON_WM_MOUSELEAVE()
  ON_WM_LBUTTONDOWN()
  ON_WM_LBUTTONUP()
  ON_WM_DESTROY()
  ON_WM_MOUSEWHEEL()
  ON_WM_ERASEBKGND()
END_MESSAGE_MAP()

namespace {

constexpr UINT kTopDockBarId = 59419;
constexpr UINT kScrollBarId = 100;

int BackstageScaleX(int x) { return KTPDpiHelper()->ScaleX(x); }
int BackstageScaleY(int y) { return KTPDpiHelper()->ScaleY(y); }

// The icon-title font, with ClearType; the tab font one point larger.
void MakeBackstageFonts(CKTPFont& fontCommand, CKTPFont& fontTab) {
  LOGFONTW lf{};
  CKTPDrawHelpers::GetIconLogFont(&lf);
  lf.lfQuality = CLEARTYPE_QUALITY;
  fontCommand.CreateFontIndirect(&lf);
  HDC hdcScreen = ::GetDC(nullptr);
  const int nLogPixels = hdcScreen ? ::GetDeviceCaps(hdcScreen, LOGPIXELSY) : 96;
  if (hdcScreen) ::ReleaseDC(nullptr, hdcScreen);
  const int nPoints = ::MulDiv(lf.lfHeight < 0 ? -lf.lfHeight : lf.lfHeight, 72, nLogPixels);
  lf.lfHeight = -::MulDiv(nPoints + 1, nLogPixels, 72);
  fontTab.CreateFontIndirect(&lf);
}

// Shows or hides many children of the site at once. One by one, each change
// has the site redraw what the child covered (measured under Wine: 50
// children took some 60 ms to hide); with the site's redrawing held, the
// changes cost little, and only rcRedraw (site client coordinates, known
// from the view's layout) is redrawn afterwards. A hidden site is left as it
// is: turning its redrawing back on would show it.
void SetSiteChildrenShown(HWND hSite, const std::vector<HWND>& children, int nShowCmd, const CRect& rcRedraw) {
  if (children.empty()) return;
  const BOOL bHold = ::IsWindowVisible(hSite);
  if (bHold) ::SendMessageW(hSite, WM_SETREDRAW, FALSE, 0);
  for (HWND hChild : children) ::ShowWindow(hChild, nShowCmd);
  if (!bHold) return;
  ::SendMessageW(hSite, WM_SETREDRAW, TRUE, 0);
  if (!rcRedraw.IsRectEmpty()) ::RedrawWindow(hSite, rcRedraw, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_ALLCHILDREN);
}

}  // namespace

CKTPRibbonBackstageView::CKTPRibbonBackstageView() {
  MakeBackstageFonts(m_fontCommand, m_fontTab);
  m_pPaintManagerBackstage = new CKTPRibbonBackstageViewThemeResource();
  m_nScrollStep = std::max(m_pPaintManagerBackstage->GetCommandHeight() + m_pPaintManagerBackstage->GetCommandSpacing(),
                           m_pPaintManagerBackstage->GetTabHeight() + m_pPaintManagerBackstage->GetTabSpacing());
  m_clrPageText = KTPIniColor(L"CommandBars.Ribbon.Backstage", L"PageText", ::GetSysColor(COLOR_WINDOWTEXT));
  m_clrPageBackground = KTPIniColor(L"CommandBars.Ribbon.Backstage", L"PageBackground", ::GetSysColor(COLOR_WINDOW));
}

CKTPRibbonBackstageView::~CKTPRibbonBackstageView() {
  delete m_pPaintManagerBackstage;
  m_pPaintManagerBackstage = nullptr;
  if (m_pScrollBar) {
    if (::IsWindow(m_pScrollBar->GetSafeHwnd())) m_pScrollBar->DestroyWindow();
    delete m_pScrollBar;
    m_pScrollBar = nullptr;
  }
}

CKTPCommandBar* CKTPRibbonBackstageView::Clone(BOOL bRecursive) {
  auto* pClone = new CKTPRibbonBackstageView();
  pClone->Copy(this, bRecursive);
  return pClone;
}

// --- Items. ---

CKTPControl* CKTPRibbonBackstageView::AddCommand(UINT nId, LPCWSTR lpszCaption) {
  CKTPControl* pControl = GetControls()->Add(new CKTPRibbonBackstageCommand(), static_cast<int>(nId));
  if (pControl && lpszCaption) pControl->SetCaption(lpszCaption);
  return pControl;
}

CKTPRibbonBackstageTab* CKTPRibbonBackstageView::AddTab(UINT nId, LPCWSTR lpszCaption, HWND hwndPane) {
  auto* pTab = static_cast<CKTPRibbonBackstageTab*>(GetControls()->Add(new CKTPRibbonBackstageTab(), static_cast<int>(nId)));
  if (!pTab) return nullptr;
  if (lpszCaption) pTab->SetCaption(lpszCaption);
  pTab->SetControlPane(hwndPane);
  return pTab;
}

CKTPControl* CKTPRibbonBackstageView::AddMenuSeparator(UINT nId) {
  return GetControls()->Add(new CKTPRibbonBackstageMenuSeparator(), static_cast<int>(nId));
}

BOOL CKTPRibbonBackstageView::IsCommand(const CKTPControl* pControl) {
  return pControl && pControl->IsKindOf(RUNTIME_CLASS(CKTPRibbonBackstageCommand));
}

BOOL CKTPRibbonBackstageView::IsMenuSeparator(const CKTPControl* pControl) {
  return pControl && pControl->IsKindOf(RUNTIME_CLASS(CKTPRibbonBackstageMenuSeparator));
}

CWnd* CKTPRibbonBackstageView::GetActivePane() const {
  auto* pTab = DYNAMIC_DOWNCAST(CKTPRibbonBackstageTab, m_pActiveTab);
  if (!pTab || !::IsWindow(pTab->GetControlPaneHandle())) return nullptr;
  return pTab->GetControlPane();
}

CFont* CKTPRibbonBackstageView::GetKeyboardTipFont() const {
  CKTPPaintManager* pPaintManager = GetPaintManager();
  return pPaintManager ? pPaintManager->GetStatusFont() : nullptr;
}

COLORREF CKTPRibbonBackstageView::GetKeyboardTipColor() const {
  CKTPPaintManager* pPaintManager = GetPaintManager();
  return pPaintManager ? pPaintManager->GetIndexedColor(24) : ::GetSysColor(COLOR_INFOBK);
}

CScrollBar* CKTPRibbonBackstageView::GetScrollBarCtrl(int nBar) const {
  return nBar == SB_VERT ? m_pScrollBar : nullptr;
}

CKTPRibbonBar* CKTPRibbonBackstageView::GetRibbonBar() const {
  CKTPCommandBars* pCommandBars = GetCommandBars();
  return pCommandBars ? DYNAMIC_DOWNCAST(CKTPRibbonBar, pCommandBars->GetMenuBar()) : nullptr;
}

// --- Opening. ---

BOOL CKTPRibbonBackstageView::Popup(CKTPControlPopup* pControlPopup, BOOL /*bSelectFirst*/) {
  if (!DYNAMIC_DOWNCAST(CKTPRibbonControlSystemButton, pControlPopup)) return FALSE;
  CKTPCommandBar* pParentBar = pControlPopup->GetParent();
  CKTPCommandBars* pCommandBars = pParentBar ? pParentBar->GetCommandBars() : nullptr;
  if (!pCommandBars || !pCommandBars->GetSite() || !DYNAMIC_DOWNCAST(CKTPRibbonBar, pParentBar)) return FALSE;
  m_nKeyboardTipState = -1;
  CKTPPaintManager* pLook = pCommandBars->GetPaintManager();
  m_nTheme = pLook ? pLook->GetThemeId() : 5;
  m_bOverlayShown = m_nOverlayMode > 0 && IsOverlayTheme(m_nTheme);
  if (m_bOverlayShown) {
    m_rcSavedSystemButton = pControlPopup->GetRect();
    EnterOverlay(static_cast<CKTPRibbonBar*>(pParentBar));
  }
  m_pSystemButton = pControlPopup;
  pCommandBars->ClosePopups();
  SetCommandBars(pCommandBars);
  // Raised, the tracking flag keeps the button's own popup handling from
  // opening the view a second time; tracking is entered properly below.
  m_bTracking = TRUE;
  pControlPopup->OnSetPopup(TRUE);
  m_pFocusedItem = m_pHighlightedControl = nullptr;
  const BOOL bShown = OpenOverSite(pCommandBars->GetSite(), -1);
  if (bShown) OnIdleUpdateCmdUI(TRUE, 0);
  m_bTracking = FALSE;
  if (!bShown) {
    if (m_bOverlayShown) {
      pControlPopup->SetRect(m_rcSavedSystemButton);
      LeaveOverlay(static_cast<CKTPRibbonBar*>(pParentBar));
      m_bOverlayShown = FALSE;
    }
    m_pSystemButton = nullptr;
    return FALSE;
  }
  SetTrackingMode(TRUE, TRUE, FALSE);
  InstallKeyboardHooks();
  return TRUE;
}

BOOL CKTPRibbonBackstageView::IsOverlayTheme(int nThemeId) { return nThemeId == 12 || (nThemeId >= 16 && nThemeId <= 21); }

void CKTPRibbonBackstageView::EnterOverlay(CKTPRibbonBar* pRibbon) {
  pRibbon->m_bCaptionOnly = TRUE;
  pRibbon->m_nCaptionOnlyTabsHeight = 64;
  m_bSavedShowQuickAccess = pRibbon->m_bShowQuickAccess;
  if (pRibbon->m_bShowQuickAccess) {
    pRibbon->m_bShowQuickAccess = FALSE;
    pRibbon->OnRecalcLayout();
  }
  m_arrHiddenRibbonControls.clear();
  for (int i = 0; i < pRibbon->GetControlCount(); ++i) {
    CKTPControl* pControl = pRibbon->GetControl(i);
    if (!(pControl->GetFlags() & ktpFlagRibbonCaptionOnly) || !pControl->IsVisible()) continue;
    pControl->SetVisible(FALSE);
    m_arrHiddenRibbonControls.emplace_back(i, pControl);
  }
}

void CKTPRibbonBackstageView::LeaveOverlay(CKTPRibbonBar* pRibbon) {
  if (pRibbon) {
    pRibbon->m_bCaptionOnly = FALSE;
    if (m_bSavedShowQuickAccess && !pRibbon->m_bShowQuickAccess) {
      pRibbon->m_bShowQuickAccess = TRUE;
      pRibbon->OnRecalcLayout();
    }
    pRibbon->m_nCaptionOnlyLimit = 0;
    for (const auto& hidden : m_arrHiddenRibbonControls) {
      // Shown again only while it is still the ribbon's control at that index.
      if (hidden.first < pRibbon->GetControlCount() && pRibbon->GetControl(hidden.first) == hidden.second)
        pRibbon->GetControl(hidden.first)->SetVisible(TRUE);
    }
  }
  m_arrHiddenRibbonControls.clear();
  if (pRibbon) pRibbon->OnIdleUpdateCmdUI(TRUE, 0);
}

BOOL CKTPRibbonBackstageView::ShowBackstage(CWnd* pSite, int nTop) {
  if (!OpenOverSite(pSite, nTop)) return FALSE;
  InstallKeyboardHooks();
  return TRUE;
}

BOOL CKTPRibbonBackstageView::OpenOverSite(CWnd* pSite, int nTop) {
  if (!pSite || !::IsWindow(pSite->GetSafeHwnd()) || GetSafeHwnd()) return FALSE;
  const HWND hSite = pSite->GetSafeHwnd();
  m_pBackstageSite = pSite;
  m_nTop = nTop;
  LPCWSTR lpszClass = AfxRegisterWndClass(0, ::LoadCursorW(nullptr, IDC_ARROW));
  if (!CreateEx(0, lpszClass, L"", WS_CHILD | WS_CLIPSIBLINGS | WS_CLIPCHILDREN, CRect(0, 0, 0, 0), pSite, 0))
    return FALSE;
  KTPHookManager()->SetHook(hSite, this);
  m_nScrollPos = 0;
  m_bScrollBarShown = FALSE;

  // The site's visible, enabled children go; the site is drawn again only in
  // the strip above where the view will stand: the view paints the rest.
  m_arrHiddenWindows.clear();
  for (HWND hChild = ::GetWindow(hSite, GW_CHILD); hChild; hChild = ::GetWindow(hChild, GW_HWNDNEXT)) {
    if (hChild == GetSafeHwnd()) continue;
    const LONG_PTR nStyle = ::GetWindowLongPtrW(hChild, GWL_STYLE);
    if (!(nStyle & WS_VISIBLE) || (nStyle & WS_DISABLED)) continue;
    const int nId = ::GetDlgCtrlID(hChild);
    if (nId == static_cast<int>(kTopDockBarId)) continue;
    m_arrHiddenWindows.push_back({hChild, nId, static_cast<ATOM>(::GetClassLongPtrW(hChild, GCW_ATOM))});
  }
  std::vector<HWND> toHide;
  toHide.reserve(m_arrHiddenWindows.size());
  for (const HiddenWindow& hidden : m_arrHiddenWindows) toHide.push_back(hidden.hWnd);
  CRect rcSite;
  ::GetClientRect(hSite, &rcSite);
  m_rcUncovered.SetRect(rcSite.left, rcSite.top, rcSite.right, rcSite.top + std::max(0, CalcTop()));
  SetSiteChildrenShown(hSite, toHide, SW_HIDE, m_rcUncovered);

  // The default item and its tab are chosen before the one layout that
  // places the view, its column and the tab's pane; nothing is kept from an
  // earlier opening.
  m_pFocusedItem = m_pHighlightedControl = nullptr;
  m_bHoldLayout = TRUE;
  for (int i = 0; i < GetControlCount(); ++i) {
    CKTPControl* pControl = GetControl(i);
    if (!pControl->IsDefaultItem()) continue;
    SetFocusedControl(pControl);
    break;
  }
  m_bHoldLayout = FALSE;
  RecalcLayout();
  SetFocus();
  AssignKeyboardTips();
  for (int i = 0; i < GetControlCount(); ++i)
    if (auto* pTab = DYNAMIC_DOWNCAST(CKTPRibbonBackstageTab, GetControl(i))) pTab->UpdateKeyboardTips();
  return TRUE;
}

// The keyboard manager's hooks go in last: the call-procedure hook sees
// every message the thread sends, and under Wine each pass through a hook is
// a trip to the server, which doubles the cost of each message the opening
// sends (hiding the children, the focus, re-parenting the pane, the layout).
void CKTPRibbonBackstageView::InstallKeyboardHooks() {
  if (!GetSafeHwnd()) return;
  if (CKTPCommandBars* pCommandBars = GetCommandBars())
    if (CKTPKeyboardManager* pKeyboard = pCommandBars->GetKeyboardManager()) pKeyboard->HookKeyboard(this);
}

int CKTPRibbonBackstageView::OnCreate(LPCREATESTRUCTW lpCreateStruct) {
  if (CKTPCommandBar::OnCreate(lpCreateStruct) == -1) return -1;
  // One scroll bar object serves every opening: its window goes with the
  // view's and is made again here. It starts hidden; the layout shows it
  // when the column needs it.
  if (!m_pScrollBar) m_pScrollBar = new CKTPCommandBarScrollBarCtrl();
  m_pScrollBar->m_pCommandBars = GetCommandBars();
  if (!m_pScrollBar->Create(WS_CHILD | SBS_VERT, CRect(10, 10, 50, 50), this, kScrollBarId)) {
    delete m_pScrollBar;
    m_pScrollBar = nullptr;
    return 0;
  }
  m_pScrollBar->m_nAppearance = 6;
  return 0;
}

// --- Closing. ---

void CKTPRibbonBackstageView::Close() { SetTrackingMode(FALSE, TRUE, FALSE); }

void CKTPRibbonBackstageView::OnCancel() { Close(); }

BOOL CKTPRibbonBackstageView::SetTrackingMode(int bMode, BOOL /*bSelectFirst*/, BOOL /*bKeyboard*/) {
  if ((m_bTracking != 0) == (bMode != 0)) return FALSE;
  m_bTracking = bMode;
  // The ribbon reports its controls disabled while the view shows.
  if (CKTPRibbonBar* pRibbon = GetRibbonBar())
    for (int i = 0; i < pRibbon->GetControlCount(); ++i) pRibbon->GetControl(i)->OnEnabledChanged();
  if (!GetSafeHwnd()) return FALSE;
  if (!bMode) {
    CWnd* pSite = m_pBackstageSite;
    DestroyWindow();
    if (pSite && ::IsWindow(pSite->GetSafeHwnd()))
      pSite->SendMessage(KTP_WM_BACKSTAGECLOSED, 0, reinterpret_cast<LPARAM>(this));
  }
  if (CKTPCommandBars* pCommandBars = GetCommandBars()) pCommandBars->OnTrackingModeChanged(this, bMode);
  return TRUE;
}

void CKTPRibbonBackstageView::RestoreHiddenWindows() {
  const HWND hSite = m_pBackstageSite ? m_pBackstageSite->GetSafeHwnd() : nullptr;
  std::vector<HWND> toShow;
  for (const HiddenWindow& hidden : m_arrHiddenWindows) {
    // A child destroyed while the view was open may have left its handle to
    // another window: show only what is still that child of the site.
    if (!hSite || !::IsWindow(hidden.hWnd) || ::GetAncestor(hidden.hWnd, GA_PARENT) != hSite) continue;
    if (::GetDlgCtrlID(hidden.hWnd) != hidden.nId ||
        static_cast<ATOM>(::GetClassLongPtrW(hidden.hWnd, GCW_ATOM)) != hidden.atomClass)
      continue;
    toShow.push_back(hidden.hWnd);
  }
  // The view is already hidden when it is destroyed: what it uncovered was
  // exposed while its children were still hidden, so they are drawn again
  // there too.
  CRect rcRedraw;
  rcRedraw.UnionRect(m_rcUncovered, m_rcView);
  if (hSite) SetSiteChildrenShown(hSite, toShow, SW_SHOWNA, rcRedraw);
  m_arrHiddenWindows.clear();
}

void CKTPRibbonBackstageView::OnDestroy() {
  m_nKeyboardTipState = -1;
  CKTPRibbonBar* pRibbon = GetRibbonBar();
  if (pRibbon) pRibbon->m_bCaptionOnly = FALSE;
  if (m_pBackstageSite && ::IsWindow(m_pBackstageSite->GetSafeHwnd()))
    KTPHookManager()->RemoveHook(m_pBackstageSite->GetSafeHwnd(), this);
  // The keyboard hooks go before the children are shown again (see
  // InstallKeyboardHooks).
  if (CKTPCommandBars* pCommandBars = GetCommandBars())
    if (CKTPKeyboardManager* pKeyboard = pCommandBars->GetKeyboardManager()) pKeyboard->UnhookKeyboard(this);
  RestoreHiddenWindows();
  // The view is going: its pane goes back without a layout.
  m_bHoldLayout = TRUE;
  ActivateTab(nullptr, FALSE);
  m_bHoldLayout = FALSE;
  if (m_pSystemButton) {
    m_pSystemButton->OnSetPopup(FALSE);
    if (m_bOverlayShown) m_pSystemButton->SetRect(m_rcSavedSystemButton);
    if (CKTPCommandBar* pParent = m_pSystemButton->GetParent()) pParent->Redraw();
    if (CKTPCommandBars* pCommandBars = GetCommandBars()) pCommandBars->RecalcFrameLayout();
  }
  m_pSystemButton = nullptr;
  // Closing left tracking before the window went; a window destroyed from
  // outside (its site going) leaves it here, so that the ribbon no longer
  // counts the view as open. The base must not leave it a second time.
  const BOOL bWasTracking = m_bTracking != 0;
  m_bTracking = 0;
  CKTPCommandBar::OnDestroy();
  if (bWasTracking)
    if (CKTPCommandBars* pCommandBars = GetCommandBars()) pCommandBars->OnTrackingModeChanged(this, FALSE);
  if (m_bOverlayShown) {
    LeaveOverlay(pRibbon);
    m_bOverlayShown = FALSE;
  }
}

// --- Tabs and selection. ---

void CKTPRibbonBackstageView::OnControlLeaving(CKTPControl* pControl) {
  CKTPCommandBar::OnControlLeaving(pControl);
  if (!pControl) return;
  BOOL bChanged = FALSE;
  if (pControl == m_pHighlightedControl) {
    m_pHighlightedControl = nullptr;
    bChanged = TRUE;
  }
  if (pControl == m_pFocusedItem) {
    m_pFocusedItem = nullptr;
    bChanged = TRUE;
  }
  if (pControl == m_pActiveTab) {
    // Its page leaves with it, whatever the page answers.
    ActivateTab(nullptr, FALSE);
    bChanged = TRUE;
  }
  if (bChanged && GetSafeHwnd()) Invalidate(FALSE);
}

void CKTPRibbonBackstageView::SetActiveTab(CKTPControl* pControl) { ActivateTab(pControl, TRUE); }

void CKTPRibbonBackstageView::ActivateTab(CKTPControl* pControl, BOOL bPageMayRefuse) {
  CWnd* pOldPane = GetActivePane();
  if (pOldPane && pControl != m_pActiveTab) {
    auto* pPage = DYNAMIC_DOWNCAST(CPropertyPage, CWnd::FromHandlePermanent(pOldPane->GetSafeHwnd()));
    // A page may refuse to be left for another tab (its data does not
    // validate): the tab stays. Closing asks too, but takes no refusal: a
    // pane left inside the view would be destroyed with it.
    if (pPage && !pPage->OnKillActive() && bPageMayRefuse) return;
  }
  const HWND hOldPane = pOldPane ? pOldPane->GetSafeHwnd() : nullptr;
  m_pActiveTab = pControl;
  CWnd* pNewPane = GetActivePane();
  if (pNewPane && GetSafeHwnd()) {
    pNewPane->ModifyStyle(WS_POPUP, WS_CHILD);
    pNewPane->ModifyStyleEx(0, WS_EX_CONTROLPARENT);
    pNewPane->SetParent(this);
  }
  if (hOldPane && (!pNewPane || pNewPane->GetSafeHwnd() != hOldPane)) {
    ::ShowWindow(hOldPane, SW_HIDE);
    if (m_pBackstageSite && ::IsWindow(m_pBackstageSite->GetSafeHwnd()))
      ::SetParent(hOldPane, m_pBackstageSite->GetSafeHwnd());
  }
  if (pControl) pControl->NotifySite(KTP_BACKSTAGE_TABACTIVATED);
  if (pNewPane)
    if (auto* pPage = DYNAMIC_DOWNCAST(CPropertyPage, CWnd::FromHandlePermanent(pNewPane->GetSafeHwnd())))
      pPage->OnSetActive();
  if (GetSafeHwnd() && !m_bHoldLayout) RecalcLayout();
}

void CKTPRibbonBackstageView::SetFocusedControl(CKTPControl* pControl) {
  if (pControl == m_pFocusedItem) return;
  m_pFocusedItem = pControl;
  if (pControl && pControl->GetEnabled() && !IsCommand(pControl) && !IsMenuSeparator(pControl)) SetActiveTab(pControl);
  if (GetSafeHwnd()) Invalidate(FALSE);
}

// --- Layout and scrolling. ---

int CKTPRibbonBackstageView::CalcTop() const {
  if (m_nTop >= 0) return m_nTop;
  if (m_bOverlayShown) return BackstageScaleY(64);
  CKTPRibbonBar* pRibbon = GetRibbonBar();
  if (!pRibbon || !pRibbon->IsVisible()) return 0;
  return BackstageScaleY(1) + pRibbon->GetTabsHeight() + pRibbon->GetCaptionHeight() + pRibbon->GetFrameTopBorder();
}

void CKTPRibbonBackstageView::RecalcLayout() {
  if (!GetSafeHwnd() || !m_pBackstageSite) return;
  CKTPRibbonBackstagePaintManager* pPainter = m_pPaintManagerBackstage;
  const int nTop = CalcTop();
  CRect rc;
  m_pBackstageSite->GetClientRect(&rc);
  // What the view leaves of the site: redrawn when the site's children go
  // and come back.
  m_rcUncovered.SetRect(rc.left, rc.top, rc.right, std::min(rc.bottom, rc.top + nTop));
  rc.top += nTop;
  rc.bottom = std::max(rc.bottom, rc.top);
  m_rcView = rc;
  SetWindowPos(&CWnd::wndTop, rc.left, rc.top, rc.Width(), rc.Height(), SWP_SHOWWINDOW);

  // The column is as wide as its widest visible item's caption.
  m_nMenuWidth = BackstageScaleX(132);
  {
    CClientDC dc(this);
    for (int i = 0; i < GetControlCount(); ++i) {
      CKTPControl* pControl = GetControl(i);
      if (!pControl->IsVisible()) continue;
      CFont* pOld = dc.SelectObject(IsCommand(pControl) ? GetCommandFont() : GetTabFont());
      const int cxText = dc.GetTextExtent(pControl->GetCaption()).cx;
      dc.SelectObject(pOld);
      // Overlay mode's column has room for the system button's back arrow.
      int cx = m_bOverlayShown
                   ? cxText + BackstageScaleY(6) + 26 + pPainter->GetMenuItemMargin()
                   : cxText + BackstageScaleY(6) + pPainter->GetCommandTextIndent() + 2 * pPainter->GetMenuItemMargin();
      if (CKTPImageManagerIcon* pIcon = pControl->GetImage(16))
        cx += pPainter->GetIconTextGap() + BackstageScaleX(pIcon->GetWidth());
      m_nMenuWidth = std::max(m_nMenuWidth, cx);
    }
  }

  CKTPRibbonBar* pOverlayRibbon = m_bOverlayShown ? GetRibbonBar() : nullptr;
  if (pOverlayRibbon) {
    pOverlayRibbon->m_nCaptionOnlyLimit = m_nMenuWidth;
    if (m_pSystemButton) m_pSystemButton->SetRect(CRect(0, BackstageScaleY(16), m_nMenuWidth, BackstageScaleY(64)));
  }

  std::vector<ktp_backstage::MenuItem> items;
  for (int i = 0; i < GetControlCount(); ++i) {
    CKTPControl* pControl = GetControl(i);
    const int nKind = IsCommand(pControl)         ? ktp_backstage::itemCommand
                      : IsMenuSeparator(pControl) ? ktp_backstage::itemSeparator
                                                  : ktp_backstage::itemTab;
    items.push_back({nKind, pControl->IsVisible(), pControl->GetRect()});
  }
  const ktp_backstage::MenuMetrics metrics{pPainter->GetCommandHeight(), pPainter->GetCommandSpacing(),
                                           pPainter->GetTabHeight(),     pPainter->GetTabSpacing(),
                                           pPainter->GetMenuItemMargin(), pPainter->GetSeparatorHeight(),
                                           BackstageScaleY(7)};
  const int nHeight = rc.Height();
  // The position the content keeps is found from the unscrolled content height.
  const int nContent = ktp_backstage::LayoutMenu(items, metrics, m_nMenuWidth, 0);
  const int nOldPage = m_nPageSize;
  m_nScrollPos = ktp_backstage::ReanchorScroll(m_nScrollPos, nOldPage, nHeight, nContent);
  ktp_backstage::LayoutMenu(items, metrics, m_nMenuWidth, m_nScrollPos);
  for (int i = 0; i < GetControlCount(); ++i) GetControl(i)->SetRect(items[i].rc);
  m_nPageSize = nHeight;
  m_nContentHeight = nContent;
  m_bScrollBarShown = nContent > nHeight;
  const int cxScroll = ::GetSystemMetrics(SM_CXVSCROLL);
  if (m_pScrollBar && m_pScrollBar->GetSafeHwnd()) {
    if (m_bScrollBarShown)
      m_pScrollBar->SetWindowPos(nullptr, rc.Width() - cxScroll, 0, cxScroll, nHeight,
                                 SWP_NOZORDER | SWP_NOACTIVATE | SWP_SHOWWINDOW);
    else
      m_pScrollBar->ShowWindow(SW_HIDE);
  }

  auto* pTab = DYNAMIC_DOWNCAST(CKTPRibbonBackstageTab, m_pActiveTab);
  CWnd* pPane = GetActivePane();
  if (pTab && pPane) {
    const int d = BackstageScaleY(2) - m_nScrollPos;
    int nRight = std::max(m_nMenuWidth + pTab->GetMinimumPaneWidth(), static_cast<int>(rc.Width()));
    if (m_bScrollBarShown) nRight -= cxScroll;
    const int nBottom = std::max(BackstageScaleY(2) + pTab->GetMinimumPaneHeight(), nHeight);
    const int cy = nBottom - BackstageScaleY(2) + (d < 1 ? -d : 0);
    pPane->SetWindowPos(&CWnd::wndBottom, m_nMenuWidth, d, nRight - m_nMenuWidth, cy, SWP_NOACTIVATE | SWP_SHOWWINDOW);
    m_rcPane.SetRect(m_nMenuWidth, d, nRight, nBottom - m_nScrollPos);
  } else {
    m_rcPane.SetRectEmpty();
  }
  if (m_bScrollBarShown) UpdateScrollBar();
  if (pOverlayRibbon) pOverlayRibbon->Redraw(nullptr, TRUE);
  Invalidate(FALSE);
}

void CKTPRibbonBackstageView::ScrollTo(int nPos) {
  nPos = std::max(0, std::min(nPos, m_nContentHeight - m_nPageSize));
  if (nPos == m_nScrollPos) return;
  const int nDelta = m_nScrollPos - nPos;
  m_nScrollPos = nPos;
  for (int i = 0; i < GetControlCount(); ++i) {
    CKTPControl* pControl = GetControl(i);
    CRect rc = pControl->GetRect();
    rc.OffsetRect(0, nDelta);
    pControl->SetRect(rc);
  }
  if (GetActivePane()) RecalcLayout();
  UpdateScrollBar();
}

void CKTPRibbonBackstageView::UpdateScrollBar() {
  if (m_pScrollBar && m_pScrollBar->GetSafeHwnd()) {
    SCROLLINFO si{sizeof(si)};
    si.fMask = SIF_RANGE | SIF_PAGE | SIF_POS | SIF_DISABLENOSCROLL;
    si.nMin = 0;
    si.nMax = m_nContentHeight;
    si.nPage = static_cast<UINT>(std::max(m_nPageSize, 0));
    si.nPos = m_nScrollPos;
    m_pScrollBar->SetScrollInfo(&si, TRUE);
  }
  if (GetSafeHwnd()) Invalidate(TRUE);
}

void CKTPRibbonBackstageView::OnVScroll(UINT nSBCode, UINT nPos, CScrollBar*) {
  switch (nSBCode) {
    case SB_LINEUP: ScrollTo(m_nScrollPos - m_nScrollStep); break;
    case SB_LINEDOWN: ScrollTo(m_nScrollPos + m_nScrollStep); break;
    case SB_PAGEUP: ScrollTo(m_nScrollPos - m_nPageSize); break;
    case SB_PAGEDOWN: ScrollTo(m_nScrollPos + m_nPageSize); break;
    case SB_THUMBPOSITION:
    case SB_THUMBTRACK: {
      const int nThumb = static_cast<int>(nPos);
      ScrollTo(nThumb < 0 ? INT_MAX : nThumb);
      break;
    }
    case SB_TOP: ScrollTo(0); break;
    case SB_BOTTOM: ScrollTo(m_nContentHeight - m_nPageSize); break;
    default: break;
  }
}

BOOL CKTPRibbonBackstageView::OnMouseWheel(UINT, short zDelta, CPoint) {
  if (!m_bScrollBarShown) return static_cast<BOOL>(Default());
  ScrollTo(m_nScrollPos + (zDelta < 0 ? m_nScrollStep : -m_nScrollStep));
  return TRUE;
}

// --- Mouse. ---

CKTPControl* CKTPRibbonBackstageView::HitTestItem(CPoint point) const {
  for (int i = 0; i < GetControlCount(); ++i) {
    CKTPControl* pControl = GetControl(i);
    if (pControl->IsVisible() && pControl->GetEnabled() && pControl->GetRect().PtInRect(point)) return pControl;
  }
  return nullptr;
}

void CKTPRibbonBackstageView::OnMouseMove(UINT, CPoint point) {
  Default();
  CKTPControl* pHot = HitTestItem(point);
  if (pHot == m_pHighlightedControl) return;
  m_pHighlightedControl = pHot;
  Invalidate(FALSE);
  if (pHot && !m_bMouseLeaveTracked) {
    TRACKMOUSEEVENT tme{sizeof(tme), TME_LEAVE, GetSafeHwnd(), 0};
    m_bMouseLeaveTracked = ::TrackMouseEvent(&tme);
  }
}

void CKTPRibbonBackstageView::OnMouseLeave() {
  Default();
  m_bMouseLeaveTracked = FALSE;
  OnMouseMove(0, CPoint(-1, -1));
}

void CKTPRibbonBackstageView::OnLButtonDown(UINT, CPoint point) {
  Default();
  SetFocus();
  if (CKTPControl* pControl = HitTestItem(point)) SetFocusedControl(pControl);
}

void CKTPRibbonBackstageView::OnLButtonUp(UINT, CPoint point) {
  Default();
  CKTPControl* pControl = HitTestItem(point);
  if (pControl && pControl == m_pFocusedItem && IsCommand(pControl)) ExecuteCommand(pControl);
}

void CKTPRibbonBackstageView::ExecuteCommand(CKTPControl* pControl) {
  // The control lives in the view's collection, which outlives the window.
  CKTPCmdTargetHold hold(pControl);
  SetTrackingMode(FALSE);
  pControl->OnExecute();
}

// --- Painting. ---

void CKTPRibbonBackstageView::OnPaint() {
  CPaintDC dcPaint(this);
  CRect rcClient;
  GetClientRect(&rcClient);
  CDC dc;
  dc.CreateCompatibleDC(&dcPaint);
  CBitmap bmp;
  bmp.CreateCompatibleBitmap(&dcPaint, std::max(1, rcClient.Width()), std::max(1, rcClient.Height()));
  CBitmap* pOldBitmap = dc.SelectObject(&bmp);
  // Laid out as the window is: a left-to-right picture copied onto a
  // mirrored window would turn every letter round.
  KTPMatchLayout(dc.m_hDC, dcPaint.m_hDC);
  m_pPaintManagerBackstage->FillBackstage(&dc, this);
  for (int i = 0; i < GetControlCount(); ++i) {
    dc.SetTextColor(RGB(0, 0, 0));
    m_pPaintManagerBackstage->DrawControl(&dc, this, GetControl(i));
  }
  if (m_nKeyboardTipState >= 0 && m_nKeyboardTipState <= 2) {
    for (int i = 0; i < GetControlCount(); ++i) {
      CKTPControl* pControl = GetControl(i);
      if (IsMenuSeparator(pControl)) continue;
      const CString strTip = pControl->GetKeyboardTip();
      if (m_nKeyboardTipState == 2 && (strTip.IsEmpty() || strTip[0] != m_chFirstTyped)) continue;
      m_pPaintManagerBackstage->DrawKeyboardTip(&dc, GetPaintManager(), pControl);
    }
  }
  dcPaint.BitBlt(0, 0, rcClient.Width(), rcClient.Height(), &dc, 0, 0, SRCCOPY);
  dc.SelectObject(pOldBitmap);
}
