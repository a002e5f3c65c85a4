// The ribbon bar's mouse and keyboard: clicks on the caption and the tab
// row, double-click minimising, the right button's menus, the system keys
// (Alt, the quick-access digits, the tabs' mnemonics), the wheel and F10
// while the bar tracks, and the DWM caption buttons on a composited frame.

#include "toolkit/commandbars/bars/base/KTPCmdTargetHold.h"
#include "toolkit/commandbars/bars/owner/KTPCommandBars.h"
#include "toolkit/commandbars/controls/KTPControl.h"
#include "toolkit/commandbars/controls/KTPControls.h"
#include "toolkit/commandbars/input/KTPHookManager.h"
#include "toolkit/commandbars/input/KTPMouseManager.h"
#include "toolkit/common/system/KTPDpi.h"
#include "toolkit/common/system/KTPWinThemeWrapper.h"
#include "toolkit/ribbon/bar/KTPRibbonBar.h"
#include "toolkit/ribbon/controls/KTPRibbonControls.h"
#include "toolkit/ribbon/group/KTPRibbonGroup.h"
#include "toolkit/ribbon/paint/KTPRibbonPaintManager.h"
#include "toolkit/ribbon/tabs/KTPRibbonControlTab.h"
#include "toolkit/ribbon/tabs/KTPRibbonGroups.h"

namespace {

// OnHookMessage returns this after setting lResult itself. Messages it leaves alone get the menu
// bar's answer instead.
constexpr int kRibbonHookHandled = 1;

// One pointer serves all ribbon bars in the process. While it is null, RibbonInputDwmDefWindowProc
// goes through the theme wrapper.
CKTPRibbonBar::PFNDWMDEFWINDOWPROC g_pfnRibbonDwmDefWindowProc = nullptr;

BOOL RibbonInputDwmDefWindowProc(HWND hWnd, UINT nMessage, WPARAM wParam, LPARAM lParam, LRESULT* plResult) {
  if (g_pfnRibbonDwmDefWindowProc) return g_pfnRibbonDwmDefWindowProc(hWnd, nMessage, wParam, lParam, plResult);
  CKTPWinThemeWrapper wrapper;
  // The wrapper hands the function's BOOL back as its result.
  return wrapper.DwmDefWindowProc(hWnd, nMessage, wParam, lParam, plResult) == 1;
}

// The tab whose mnemonic is the key: a caption with '&' before its last
// character, visible and enabled.
CKTPRibbonTab* RibbonInputTabByMnemonic(const CKTPRibbonBar* pBar, UINT nChar) {
  // Tabs are tried in index order, so when two share a mnemonic the first visible, enabled one
  // wins.
  for (int i = 0; i < pBar->GetTabCount(); ++i) {
    CKTPRibbonTab* pTab = pBar->GetTab(i);
    if (!pTab || !pTab->IsVisible() || !pTab->IsEnabled()) continue;
    const CString strCaption = pTab->GetCaption();
    if (strCaption.IsEmpty()) continue;
    const int nPos = KTPFindAccelPos(strCaption);
    // For "&Home" the position is 0 and the character compared is 'H' at 1. A position of 4 in the
    // five-character "Home&" would give 5 >= 5, and the tab is skipped rather than read past its
    // last character.
    if (nPos < 0 || nPos + 1 >= strCaption.GetLength()) continue;
    if (KTPCompareCharKey(strCaption[nPos + 1], nChar)) return pTab;
  }
  return nullptr;
}

}  // namespace

// The last two entries use ON_MESSAGE, so their handlers get the raw wParam and lParam and can
// pass them on unchanged. The three quick-access ids share one handler, which tells them apart by
// the id ON_COMMAND_EX hands it.
BEGIN_MESSAGE_MAP(CKTPRibbonBar, CKTPMenuBar)
  ON_WM_CREATE()
  ON_WM_LBUTTONDOWN()
  ON_WM_LBUTTONDBLCLK()
  ON_WM_RBUTTONUP()
  ON_WM_NCHITTEST()
  ON_WM_MOUSEMOVE()
  ON_WM_MOUSELEAVE()
  ON_WM_SHOWWINDOW()
  ON_WM_SYSCOLORCHANGE()
  ON_COMMAND_EX(ktpRibbonIdQuickAccessBelow, &CKTPRibbonBar::OnQuickAccessCommand)
  ON_COMMAND_EX(ktpRibbonIdQuickAccessAbove, &CKTPRibbonBar::OnQuickAccessCommand)
  ON_COMMAND_EX(ktpRibbonIdQuickAccessCustomize, &CKTPRibbonBar::OnQuickAccessCommand)
  ON_MESSAGE(KTP_WM_CONTROLNOTIFY, &CKTPRibbonBar::OnControlNotify)
  ON_MESSAGE(WM_SETCURSOR, &CKTPRibbonBar::OnRibbonSetCursor)
  ON_MESSAGE(WM_RBUTTONDOWN, &CKTPRibbonBar::OnRibbonRButtonDown)
END_MESSAGE_MAP()

void CKTPRibbonBar::SetDwmDefWindowProc(PFNDWMDEFWINDOWPROC pfn) { g_pfnRibbonDwmDefWindowProc = pfn; }

// A ribbon made from a saved layout gets its window without loading a menu:
// it watches its site (and the MDI client) from the start.
int CKTPRibbonBar::OnCreate(LPCREATESTRUCTW lpCreateStruct) {
  // A failed base creation is passed on before HookSite runs, so no site is watched for a window
  // that is about to vanish.
  if (CKTPCommandBar::OnCreate(lpCreateStruct) == -1) return -1;
  HookSite();
  return 0;
}

// The frame's top resize edge lies inside this bar's client area, so Windows reports HTCLIENT
// there. The handler works out the real hit code and lets the site choose the cursor for it.
LRESULT CKTPRibbonBar::OnRibbonSetCursor(WPARAM wParam, LPARAM lParam) {
  CWnd* pSite = GetSite();
  if (LOWORD(lParam) == HTCLIENT && reinterpret_cast<HWND>(wParam) == m_hWnd && pSite && pSite->GetSafeHwnd()) {
    CPoint point;
    ::GetCursorPos(&point);
    ScreenToClient(&point);
    const int nCode = HitTestCaption(point);
    // The range runs from 10 to 17. HTTOP (12) falls inside it, while HTCAPTION (2) and HTSYSMENU
    // (3) do not and keep the bar's own cursor.
    if (nCode >= HTLEFT && nCode <= HTBOTTOMRIGHT)
      return pSite->SendMessage(WM_SETCURSOR, reinterpret_cast<WPARAM>(pSite->GetSafeHwnd()),
                                MAKELPARAM(nCode, HIWORD(lParam)));
  }
  return OnSetCursorMessage(wParam, lParam);
}

// Outside customise mode the press only ends tracking and tells the control under the pointer. The
// menus wait for the release, in OnRButtonUp.
LRESULT CKTPRibbonBar::OnRibbonRButtonDown(WPARAM wParam, LPARAM lParam) {
  CKTPCommandBars* pCommandBars = GetCommandBars();
  if (!pCommandBars) return 0;
  if (IsCustomizeMode()) return OnRButtonDownMessage(wParam, lParam);
  // The casts through short keep the sign: a low word of 0xFFFB becomes -5, not 65531.
  const CPoint point(static_cast<short>(LOWORD(lParam)), static_cast<short>(HIWORD(lParam)));
  CBarHold hold(this);
  if (m_bTracking) SetTrackingMode(FALSE);
  if (HitTestCaption(point) != 0) return 0;
  if (CKTPControl* pControl = HitTestControl(point)) {
    CKTPCmdTargetHold holdControl(pControl);
    pControl->OnRButtonDown(point);
  }
  return 0;
}

// NavigateGroups gets the key first, and the menu bar sees only what it declines. Code 4 is the
// one key code that leaves the tips showing.
BOOL CKTPRibbonBar::ProcessNavigationKey(int nCode) {
  if (nCode != 4) HideKeyboardTips();
  if (NavigateGroups(nCode)) return TRUE;
  return CKTPMenuBar::ProcessNavigationKey(nCode);
}

// The tab row is asked first because its tabs are not controls of the bar. For a control inside a
// group, the base fills in pTI and the tip is then moved under the groups, so that step must come
// last.
INT_PTR CKTPRibbonBar::OnToolHitTest(CPoint point, TOOLINFOW* pTI) const {
  if (m_pControlTab && m_bTabsVisible && !m_bCaptionOnly && m_pControlTab->IsVisible() &&
      m_rcTabControl.PtInRect(point)) {
    const INT_PTR nTab = m_pControlTab->PerformToolHitTest(m_hWnd, point, pTI);
    if (nTab != -1) return nTab;
  }
  const INT_PTR nHit = CKTPMenuBar::OnToolHitTest(point, pTI);
  if (nHit == -1) return nHit;
  CKTPControl* pControl = m_pControls ? m_pControls->HitTest(point) : nullptr;
  if (pControl && pControl->GetRibbonGroup()) KTPRibbonPlaceTipUnderGroups(pTI, m_hWnd, m_rcGroups);
  return nHit;
}

// The site is told synchronously before the base resets anything, so its handler still sees the
// bar as it was. The layout is recalculated last, from the reset contents.
void CKTPRibbonBar::Reset(BOOL bAsk) {
  CBarHold hold(this);
  CWnd* pSite = GetSite();
  if (pSite && pSite->GetSafeHwnd()) pSite->SendMessage(KTP_WM_TOOLBARRESET, 0, reinterpret_cast<LPARAM>(this));
  if (GetSafeHwnd()) HookSite();
  CKTPToolBar::Reset(bAsk);
  OnRecalcLayout();
}

// Only the selected tab's groups can be scrolled, so the control's tab is selected first. If that
// selection is refused, or the group has no parent tab, nothing scrolls.
void CKTPRibbonBar::EnsureVisible(CKTPControl* pControl) {
  CKTPRibbonGroup* pGroup = pControl ? pControl->GetRibbonGroup() : nullptr;
  if (!pGroup) return;
  CKTPRibbonTab* pTab = pGroup->GetParentTab();
  if (pTab && pTab != GetSelectedTab() && !SelectTabChecked(pTab)) return;
  if (!pTab || GetSelectedTab() != pTab) return;
  if (IsScrollButtonVisible(TRUE) || IsScrollButtonVisible(FALSE))
    CKTPRibbonScrollableBar::EnsureVisible(pTab->GetGroups(), pControl->GetRect());
}

BOOL CKTPRibbonBar::OnQuickAccessCommand(UINT nId) {
  OnQuickAccessPosition(nId);
  return TRUE;
}

// --- Tabs. ---

BOOL CKTPRibbonBar::SelectTabChecked(CKTPRibbonTab* pTab) {
  if (!pTab || !m_pControlTab) return FALSE;
  // The tab row asks OnTabChanging and tells OnTabChanged.
  if (pTab != GetSelectedTab()) m_pControlTab->SetSelectedItem(pTab);
  // The tab row may refuse the change, so the answer is read back from the selection. A tab that
  // was already selected also gives TRUE.
  return GetSelectedTab() == pTab;
}

void CKTPRibbonBar::SelectNextTab(BOOL bNext) {
  if (!m_pControlTab) return;
  CKTPRibbonTab* pSelected = GetSelectedTab();
  // With no tab selected the search starts from -1, before the first index.
  const int nFrom = pSelected ? pSelected->GetIndex() : -1;
  auto* pNext = static_cast<CKTPRibbonTab*>(m_pControlTab->FindNextFocusable(nFrom, bNext ? 1 : -1));
  if (pNext && pNext != pSelected) SelectTabChecked(pNext);
}

// FALSE means the wheel was not meant for the ribbon. TRUE means it was taken, even if there was
// no other tab to move to.
BOOL CKTPRibbonBar::SelectNextTabByWheel(BOOL bNext) {
  if (!GetSafeHwnd()) return FALSE;
  CPoint ptCursor;
  ::GetCursorPos(&ptCursor);
  CRect rcWindow;
  GetWindowRect(&rcWindow);
  if (!rcWindow.PtInRect(ptCursor)) return FALSE;
  // The rectangle test alone would accept a pointer over another window covering the ribbon, so
  // the window actually under the pointer must be this bar or one of its children.
  const HWND hUnder = ::WindowFromPoint(ptCursor);
  if (hUnder != m_hWnd && !::IsChild(m_hWnd, hUnder)) return FALSE;
  CWnd* pSite = GetSite();
  if (!pSite || !pSite->GetSafeHwnd() || !pSite->IsWindowEnabled()) return FALSE;
  SelectNextTab(bNext);
  return TRUE;
}

// The tab must be selected before tracking starts, and a refusal leaves the tracking state
// untouched. A full ribbon then shows the tips of level 2, the groups; a minimised one has no
// groups on view, so the tab row's popup is opened instead.
void CKTPRibbonBar::EnterTabByKeyboard(CKTPRibbonTab* pTab) {
  CKTPCommandBars* pCommandBars = GetCommandBars();
  if (!SelectTabChecked(pTab)) return;
  SetTrackingMode(TRUE, FALSE, TRUE);
  if (m_pControlTab) {
    SetSelected(m_pControlTab->GetIndex(), TRUE);
    m_pControlTab->m_bFocused = TRUE;
  }
  if (!m_bMinimized) {
    if (pCommandBars) pCommandBars->ShowKeyboardTips(this, 2);
  } else if (m_pControlTab) {
    SetPopuped(m_pControlTab->GetIndex(), TRUE);
  }
}

// --- Hit tests. ---

int CKTPRibbonBar::HitTestCaption(CPoint point) const {
  // Zero means the point is not part of the frame, and callers then treat it as an ordinary click.
  // Without a frame hook, or while customising, the answer is zero everywhere.
  if (IsCustomizeMode() || !HasFrameHook()) return 0;
  CKTPDpi* pDpi = KTPDpiHelper();
  CWnd* pSite = GetSite();
  const DWORD dwSiteStyle = pSite && pSite->GetSafeHwnd() ? pSite->GetStyle() : 0;
  if (m_rcCaption.PtInRect(point) && !HitTestControl(point)) {
    // At a scale of one, the top five pixel rows (0 to 4 below the caption's top) resize the
    // frame. A maximised frame or one without a sizing border has no such strip, and those rows
    // count as caption.
    if (point.y < m_rcCaption.top + pDpi->ScaleY(5) && (dwSiteStyle & WS_THICKFRAME) &&
        !(dwSiteStyle & WS_MAXIMIZE))
      return HTTOP;
    const BOOL bIconInCaption = !m_pControlSystemButton || m_pControlSystemButton->GetStyle() != 0;
    // With a 16-pixel small icon and no scaling the icon's area is x from 0 to 22, since 7 + 16 =
    // 23 is excluded.
    if (bIconInCaption && point.x < pDpi->ScaleX(7) + ::GetSystemMetrics(SM_CXSMICON) && (dwSiteStyle & WS_SYSMENU))
      return HTSYSMENU;
    return HTCAPTION;
  }
  // The empty part of the tab row, away from tabs and navigate buttons, acts as caption only when
  // the painter has a flat frame.
  if (m_bTabsVisible && m_pControlTab && m_rcTabControl.PtInRect(point) && !m_pControlTab->HitTest(point) &&
      !m_pControlTab->HitTestNavigateButton(point, FALSE)) {
    CKTPRibbonPaintManager* pPainter = GetRibbonPaintManager();
    if (pPainter && pPainter->m_bFlatFrame) return HTCAPTION;
  }
  return 0;
}

LRESULT CKTPRibbonBar::OnNcHitTest(CPoint point) {
  if (IsDwmEnabled()) {
    CWnd* pSite = GetSite();
    LRESULT lResult = 0;
    if (pSite && pSite->GetSafeHwnd() &&
        RibbonInputDwmDefWindowProc(pSite->GetSafeHwnd(), WM_NCHITTEST, 0, MAKELPARAM(point.x, point.y), &lResult)) {
      // HTTRANSPARENT makes Windows offer the hit to the window beneath in the same thread, so the
      // frame can handle its own caption buttons.
      if (lResult == HTMINBUTTON || lResult == HTMAXBUTTON || lResult == HTCLOSE || lResult == HTHELP)
        return HTTRANSPARENT;
    }
  }
  return OnNcHitTestMessage(0, MAKELPARAM(point.x, point.y));
}

// --- Mouse. ---

void CKTPRibbonBar::OnLButtonDown(UINT nFlags, CPoint point) {
  CBarHold hold(this);
  CKTPCommandBars* pCommandBars = GetCommandBars();
  CKTPControl* pControl = HitTestControl(point);
  if (m_bCaptionOnly && pControl && (pControl->GetFlags() & ktpFlagRibbonCaptionOnly)) return;
  CKTPRibbonTab* pHitTab =
      m_pControlTab && m_bTabsVisible ? static_cast<CKTPRibbonTab*>(m_pControlTab->HitTest(point)) : nullptr;
  if (pHitTab && m_bCaptionOnly) {
    if (point.x < m_nCaptionOnlyLimit) SetTrackingMode(FALSE);
    return;
  }
  // Records whether the press landed on a tab that was already selected; OnLButtonDblClk minimises
  // only then. Double-clicking another tab selects it with the first press, leaves this FALSE, and
  // so does not minimise.
  m_bTabPressedSelected = pHitTab && pHitTab == GetSelectedTab();
  // On a minimised ribbon with no popup open, a press on the selected tab must still reach the
  // branch below that opens the popup, so the flag is cleared.
  if ((m_bMinimized && m_pControlTab && !m_pControlTab->GetPopuped()) || IsCustomizeMode())
    m_bTabPressedSelected = FALSE;

  if (!m_bCaptionOnly) {
    if (const CKTPRibbonTabContextHeader* pHeader = m_contextHeaders.HitTest(point)) {
      if (pHeader->m_pFirstTab) SelectTabChecked(pHeader->m_pFirstTab);
      return;
    }
  }

  const int nCaptionHit = HitTestCaption(point);
  if (nCaptionHit != 0) {
    CPoint ptScreen = point;
    ClientToScreen(&ptScreen);
    // Popups are closed and the bar repainted first because the default handling of a caption
    // press can run its own move or size loop and not return until the button is released.
    if (pCommandBars) pCommandBars->ClosePopups();
    UpdateWindow();
    CWnd* pSite = GetSite();
    if (!pSite || !pSite->GetSafeHwnd()) return;
    if (nCaptionHit == HTSYSMENU) {
      CPoint ptMenu(0, m_rcCaption.bottom);
      ClientToScreen(&ptMenu);
      pSite->SendMessage(0x313, 0, MAKELPARAM(ptMenu.x, ptMenu.y));
    } else if (nCaptionHit == HTCAPTION ||
               (nCaptionHit >= HTLEFT && nCaptionHit <= HTBOTTOMRIGHT && !(pSite->GetStyle() & WS_MAXIMIZE))) {
      // This goes straight to the default procedure, past the site's message map. A maximised site
      // still gets caption presses but no resize codes.
      pSite->DefWindowProc(WM_NCLBUTTONDOWN, nCaptionHit, MAKELPARAM(ptScreen.x, ptScreen.y));
    }
    return;
  }

  if (m_rcTabControl.PtInRect(point)) {
    if (pCommandBars) pCommandBars->ClosePopups();
    if (IsBackstageVisible()) {
      if (!m_bCaptionOnly) SetTrackingMode(FALSE);
      if (m_bMinimized) return;
    }
  }

  if (!m_bTabPressedSelected && m_pControlTab) {
    if (pHitTab) {
      if (pHitTab != GetSelectedTab() && !SelectTabChecked(pHitTab)) return;
      if (m_bMinimized) {
        SetTrackingMode(TRUE, FALSE, FALSE);
        SetPopuped(m_pControlTab->GetIndex(), FALSE);
        // The popup is now open for this tab, so the press counts as one on the selected tab.
        m_bTabPressedSelected = TRUE;
      }
      return;
    }
    if (IsCustomizeMode() && IsCustomizable() && GetSelectedTab() && !pControl) {
      if (CKTPRibbonGroup* pGroup = HitTestGroup(point)) {
        if (pCommandBars && pGroup->GetControlGroupPopup()) pCommandBars->SetDragControl(pGroup->GetControlGroupPopup());
        return;
      }
    }
  }
  OnLButtonDownMessage(nFlags, MAKELPARAM(point.x, point.y));
}

void CKTPRibbonBar::OnLButtonDblClk(UINT nFlags, CPoint point) {
  CBarHold hold(this);
  int nCaptionHit = HitTestCaption(point);
  // A single press on a context header selects its first tab, but a double-click there acts as one
  // on the caption.
  if (nCaptionHit == 0 && HasFrameHook() && m_contextHeaders.HitTest(point)) nCaptionHit = HTCAPTION;
  if (nCaptionHit == HTCAPTION || nCaptionHit == HTSYSMENU) {
    CWnd* pSite = GetSite();
    CPoint ptScreen = point;
    ClientToScreen(&ptScreen);
    if (pSite && pSite->GetSafeHwnd())
      pSite->SendMessage(WM_NCLBUTTONDBLCLK, nCaptionHit, MAKELPARAM(ptScreen.x, ptScreen.y));
    return;
  }
  CKTPRibbonTab* pHitTab =
      m_pControlTab && m_bTabsVisible ? static_cast<CKTPRibbonTab*>(m_pControlTab->HitTest(point)) : nullptr;
  if (pHitTab && pHitTab == GetSelectedTab() && m_bAllowMinimize) {
    if (m_bMinimized)
      SetRibbonMinimized(FALSE);
    else if (m_bTabPressedSelected)
      SetRibbonMinimized(TRUE);
    m_bTabPressedSelected = TRUE;
  }
  OnLButtonDblClkMessage(nFlags, MAKELPARAM(point.x, point.y));
}

void CKTPRibbonBar::OnRButtonUp(UINT nFlags, CPoint point) {
  CBarHold hold(this);
  CKTPCommandBars* pCommandBars = GetCommandBars();
  const int nCaptionHit = HitTestCaption(point);
  if (nCaptionHit == HTCAPTION || nCaptionHit == HTSYSMENU) {
    if (pCommandBars) pCommandBars->ClosePopups();
    UpdateWindow();
    CPoint ptScreen = point;
    ClientToScreen(&ptScreen);
    if (CWnd* pSite = GetSite(); pSite && pSite->GetSafeHwnd())
      pSite->SendMessage(0x313, 0, MAKELPARAM(ptScreen.x, ptScreen.y));
    return;
  }
  if (IsCustomizeMode()) return;
  if (CKTPControl* pControl = HitTestControl(point)) {
    CKTPCmdTargetHold holdControl(pControl);
    CWnd* pOwner = GetOwnerSite();
    CPoint ptClient = point;
    // The owner may claim the click by answering 1; next the control may take it, and only then
    // does the menu open. The point is passed by address, so it is valid only during this send.
    if (pOwner && pOwner->GetSafeHwnd() &&
        pOwner->SendMessage(KTP_WM_CONTROLRBUTTONUP, reinterpret_cast<WPARAM>(&ptClient),
                            reinterpret_cast<LPARAM>(pControl)) == 1)
      return;
    if (pControl->OnRButtonUp(point)) return;
    ShowContextMenu(point, pControl);
    return;
  }
  if (CKTPRibbonGroup* pGroup = HitTestGroup(point)) {
    const CRect rcGroup = pGroup->GetRect();
    // Only the caption strip at the group's bottom opens its menu: with a bottom of 120 and a
    // height of 17, that is y from 103 on.
    if (point.y >= rcGroup.bottom - GetGroupCaptionHeight()) {
      ShowContextMenu(point, pGroup->GetControlGroupPopup());
      return;
    }
  }
  if (m_rcQuickAccess.PtInRect(point)) {
    ShowContextMenu(point, m_pControlTab);
    return;
  }
  CKTPMenuBar::OnRButtonUp(nFlags, point);
}

// --- Keys. ---

BOOL CKTPRibbonBar::ProcessSysKey(UINT nChar) {
  // AltGr arrives as Ctrl with Alt, so this also keeps characters typed with it from being taken
  // as ribbon keys.
  if (::GetKeyState(VK_CONTROL) < 0) return FALSE;
  CKTPCommandBars* pCommandBars = GetCommandBars();
  CBarHold hold(this);
  if (nChar == VK_MENU) {
    if (GetTabCount() == 0 || !m_pControlTab) return FALSE;
    if (pCommandBars) {
      pCommandBars->ClosePopups();
      pCommandBars->ShowKeyboardCues(TRUE);
    }
    if (m_bMinimized) {
      SetTrackingMode(TRUE, TRUE, TRUE);
    } else {
      SetTrackingMode(TRUE, FALSE, TRUE);
      SetSelected(m_bTabsVisible ? m_pControlTab->GetIndex() : 0, TRUE);
      m_pControlTab->m_bFocused = TRUE;
    }
    if (pCommandBars && m_bTracking) pCommandBars->ShowKeyboardTips(this, 1);
    return TRUE;
  }
  if (nChar >= '1' && nChar <= '9') {
    // '3' gives 2, and the loop stops at the third control that passes the visibility test.
    const int nWanted = static_cast<int>(nChar - '1');
    int nSeen = 0;
    CKTPControl* pFound = nullptr;
    for (int i = 0; i < m_pQuickAccessControls->GetCount(); ++i) {
      CKTPControl* pControl = m_pQuickAccessControls->GetAt(i);
      if (!pControl->IsVisible(ktpHideWrap)) continue;
      if (nSeen++ == nWanted) {
        pFound = pControl;
        break;
      }
    }
    // The digit is swallowed even when no control answers to it or the control is disabled.
    if (!pFound || !pFound->GetEnabled()) return TRUE;
    CKTPCmdTargetHold holdControl(pFound);
    // The keyboard came in past the first level: a menu the control opens
    // shows its tips.
    if (pCommandBars) {
      pCommandBars->ClosePopups();
      pCommandBars->ShowKeyboardCues(TRUE);
      pCommandBars->SetKeyboardLevel(2);
    }
    SetTrackingMode(TRUE, FALSE, TRUE);
    // Closing popups and starting tracking can run other code, so the control is used only if it
    // still belongs to this bar.
    if (pFound->GetParent() == this) {
      SetSelected(pFound->GetIndex(), TRUE);
      pFound->OnKeyboardExecute();
    }
    return TRUE;
  }
  CKTPRibbonTab* pTab = RibbonInputTabByMnemonic(this, nChar);
  if (!pTab) return FALSE;
  if (pCommandBars) {
    if (!m_bTracking) pCommandBars->ClosePopups();
    pCommandBars->ShowKeyboardCues(TRUE);
  }
  EnterTabByKeyboard(pTab);
  return TRUE;
}

int CKTPRibbonBar::OnHookMessage(HWND hWnd, UINT nMessage, WPARAM& wParam, LPARAM& lParam, LRESULT& lResult) {
  // The keyboard manager's messages (no window) while the bar tracks.
  if (!hWnd && m_bTracking) {
    CKTPCommandBars* pCommandBars = GetCommandBars();
    switch (nMessage) {
      case WM_CONTEXTMENU: {
        // An lParam of -1 marks a menu asked for from the keyboard, with no pointer position, so
        // the selected control's corner is used.
        if (lParam == -1) {
          CKTPControl* pSelected = GetControl(m_nSelected);
          if (pSelected) ShowContextMenu(pSelected->GetRect().TopLeft(), pSelected);
        }
        lResult = 0;
        return kRibbonHookHandled;
      }
      case WM_MOUSEWHEEL: {
        const BOOL bPopupTracked = m_nPopuped != -1;
        const BOOL bTips = pCommandBars && pCommandBars->GetKeyboardTipsLevel(this) > 0;
        if (!bPopupTracked && !bTips) {
          CBarHold hold(this);
          // A delta of -120 moves to the next tab and +120 to the previous one. An open popup or
          // visible tips leave the wheel to the menu bar.
          SelectNextTab(GET_WHEEL_DELTA_WPARAM(wParam) <= 0);
          lResult = 0;
          return kRibbonHookHandled;
        }
        break;
      }
      case WM_KEYDOWN:
        if (wParam == VK_F10) {
          CBarHold hold(this);
          SetTrackingMode(FALSE);
          lResult = 0;
          return kRibbonHookHandled;
        }
        break;
      default:
        break;
    }
  }
  return CKTPMenuBar::OnHookMessage(hWnd, nMessage, wParam, lParam, lResult);
}
