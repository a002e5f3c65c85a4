// What the bars that show ribbon groups share: the scroll buttons and their
// repeat, bringing a rectangle into view, the hot group.

#include "toolkit/ribbon/popups/KTPRibbonScrollableBar.h"

#include <algorithm>

#include "platform/wnd/ModalLoop.h"
#include "toolkit/commandbars/bars/base/KTPCommandBar.h"
#include "toolkit/commandbars/controls/KTPControls.h"
#include "toolkit/common/system/KTPDpi.h"
#include "toolkit/common/tooltips/KTPToolTipLayout.h"
#include "toolkit/ribbon/bar/KTPRibbonBar.h"
#include "toolkit/ribbon/group/KTPRibbonGroup.h"
#include "toolkit/ribbon/paint/KTPRibbonPaintManager.h"
#include "toolkit/ribbon/popups/KTPRibbonPopupBars.h"
#include "toolkit/ribbon/tabs/KTPRibbonGroups.h"

// Keeps one scroll offset per bar and turns held buttons, or a rectangle to be shown, into scroll
// steps or a new offset. InitScrollableBar has to run first: it sets the bar and creates the two
// buttons that ShowScrollButtons later places. A press runs from OnLButtonDown through OnClick
// into TrackRepeat, which pumps its own messages and calls OnGroupsScroll on the bar that hosts
// the groups. The base versions of the three virtual operations do nothing or answer empty, so a
// bar takes part by overriding them.
void KTPRibbonPlaceTipUnderGroups(TOOLINFOW* pTI, HWND hWnd, const CRect& rcGroups) {
  // lParam is read as a pointer to the extended record, so the size, a non-zero lParam and the
  // window must all match first; any other record is left untouched.
  if (!pTI || pTI->cbSize != KTP_TOOLINFO_V2_SIZE || pTI->lParam == 0 || pTI->hwnd != hWnd) return;
  reinterpret_cast<KTPTOOLINFOEXTENDED*>(pTI->lParam)->rcExclude = rcGroups;
}

// --- The scroll button. ---

CKTPRibbonScrollableBar::CControlGroupsScroll::CControlGroupsScroll(BOOL bScrollLeft) : m_bScrollLeft(bScrollLeft) {
  m_dwFlags = ktpFlagSkipFocus | ktpFlagNoMovable;
}

void CKTPRibbonScrollableBar::CControlGroupsScroll::Draw(CDC* pDC) {
  CKTPRibbonBar* pRibbonBar = KTPRibbonBarOfBar(GetParent());
  CKTPRibbonPaintManager* pPainter = pRibbonBar ? pRibbonBar->GetRibbonPaintManager() : nullptr;
  if (pPainter && pDC) pPainter->DrawGroupsScrollButton(pDC, this, m_bScrollLeft);
}

BOOL CKTPRibbonScrollableBar::CControlGroupsScroll::OnLButtonDown(CPoint point) {
  if (!m_pParent) return FALSE;
  // Returns only after the whole hold is over, because OnClick runs the repeat loop itself.
  OnClick(FALSE, point);
  return TRUE;
}

void CKTPRibbonScrollableBar::CControlGroupsScroll::OnClick(BOOL, CPoint) {
  // GetKeyState is negative while the key is down. A click that arrives with the left button up,
  // such as one from the keyboard, would start a loop that waits for a release, so it does
  // nothing.
  if (::GetKeyState(VK_LBUTTON) >= 0) return;
  TrackRepeat();
}

void CKTPRibbonScrollableBar::CControlGroupsScroll::TrackRepeat() {
  CKTPCommandBar* pParent = m_pParent;
  CKTPRibbonScrollableBar* pScrollable = CKTPRibbonScrollableBar::FromCommandBar(pParent);
  if (!pParent || !pScrollable || !pParent->GetSafeHwnd()) return;
  const HWND hParent = pParent->GetSafeHwnd();

  // The loop holds this button for its whole run; the bar's window is
  // watched by its handle, so a step that takes the bar down ends it.
  CModalLoop loop(pParent, TRUE, this);
  m_bPressed = TRUE;
  // The first step comes before the timer starts, so even a short click scrolls once. With a
  // double-click time of 500 ms the second step follows after 400 ms and later ones every 50 ms.
  pScrollable->OnGroupsScroll(m_bScrollLeft);
  m_nTimerDelay = GetFirstRepeatDelay();
  ::SetTimer(hParent, KTP_TIMER_RIBBON_GROUPS_SCROLL, m_nTimerDelay, nullptr);
  ::SetCapture(hParent);

  // The button may leave its bar, or be hidden, by any message handled
  // meanwhile: the loop ends at once.
  auto stillHeld = [&] { return m_pParent == pParent && IsVisible(); };
  BOOL bFirstTick = TRUE;
  MSG msg;
  while (stillHeld() && loop.Next(&msg)) {
    // Both the window and the timer id must match; other timers go on to Dispatch, so the rest of
    // the window keeps working during the hold.
    if (msg.message == WM_TIMER && msg.hwnd == hParent && msg.wParam == KTP_TIMER_RIBBON_GROUPS_SCROLL) {
      // The bar that hosts the groups is asked again: a step may replace it.
      if (CKTPRibbonScrollableBar* pHost = CKTPRibbonScrollableBar::FromCommandBar(pParent))
        pHost->OnGroupsScroll(m_bScrollLeft);
      // Setting the same timer id again replaces the long first delay with the short one. The
      // window is checked because the step just made may have destroyed it.
      if (bFirstTick && ::IsWindow(hParent)) {
        bFirstTick = FALSE;
        m_nTimerDelay = GetRepeatDelay();
        ::SetTimer(hParent, KTP_TIMER_RIBBON_GROUPS_SCROLL, m_nTimerDelay, nullptr);
      }
      continue;
    }
    // The release ends the loop and is not dispatched, so the bar does not handle it as a click of
    // its own.
    if (msg.message == WM_LBUTTONUP) {
      loop.End();
      break;
    }
    loop.Dispatch(msg);
  }

  // Another window may have taken the capture meanwhile; only this bar's capture is given up.
  if (::GetCapture() == hParent) ::ReleaseCapture();
  if (::IsWindow(hParent)) ::KillTimer(hParent, KTP_TIMER_RIBBON_GROUPS_SCROLL);
  m_bPressed = FALSE;
  // From here on the bar is used again, so the button must still belong to it and its window must
  // still exist.
  if (m_pParent != pParent || !::IsWindow(hParent)) return;
  if (!IsVisible()) m_bSelected = FALSE;
  pParent->Redraw(m_rcControl, TRUE);
}

// --- The mix-in. ---

CKTPRibbonScrollableBar::CKTPRibbonScrollableBar() = default;

CKTPRibbonScrollableBar::~CKTPRibbonScrollableBar() = default;

void CKTPRibbonScrollableBar::InitScrollableBar(CKTPCommandBar* pParent) {
  m_pParent = pParent;
  // A bar starts unscrolled, even when it has no controls and so gets no buttons.
  m_nGroupsScrollPos = 0;
  CKTPControls* pControls = pParent ? pParent->GetControls() : nullptr;
  if (!pControls) return;
  // Hidden until a layout finds groups wider than the bar; never saved.
  auto* pRight = new CControlGroupsScroll(FALSE);
  pRight->SetHideFlags(ktpHideScroll);
  pControls->Add(pRight, 0, nullptr, -1, TRUE);
  m_pControlScrollGroupsRight = pRight;
  auto* pLeft = new CControlGroupsScroll(TRUE);
  pLeft->SetHideFlags(ktpHideScroll);
  pControls->Add(pLeft, 0, nullptr, -1, TRUE);
  m_pControlScrollGroupsLeft = pLeft;
}

CKTPRibbonScrollableBar* CKTPRibbonScrollableBar::FromCommandBar(CKTPCommandBar* pBar) {
  if (!pBar) return nullptr;
  // Each cast is to the concrete bar class, and the return then converts to its scrollable base. A
  // plain pointer cast from the command bar would miss the offset of that second base.
  if (auto* pRibbonBar = DYNAMIC_DOWNCAST(CKTPRibbonBar, pBar)) return pRibbonBar;
  if (auto* pTabPopup = DYNAMIC_DOWNCAST(CKTPRibbonTabPopupToolBar, pBar)) return pTabPopup;
  if (auto* pGroupPopup = DYNAMIC_DOWNCAST(CKTPRibbonGroupPopupToolBar, pBar)) return pGroupPopup;
  return nullptr;
}

void CKTPRibbonScrollableBar::OnGroupsScroll(BOOL) {}

CRect CKTPRibbonScrollableBar::GetGroupsRect() const { return CRect(0, 0, 0, 0); }

CKTPRibbonGroup* CKTPRibbonScrollableBar::HitTestGroup(CPoint) const { return nullptr; }

void CKTPRibbonScrollableBar::ShowScrollButtons(BOOL bShowLeft, BOOL bShowRight) {
  CKTPControl* pLeft = m_pControlScrollGroupsLeft;
  CKTPControl* pRight = m_pControlScrollGroupsRight;
  if (!pLeft || !pRight) return;
  const CRect rc = GetGroupsRect();
  const int nWidth = KTPDpiHelper()->ScaleX(12);
  const int nOne = KTPDpiHelper()->ScaleX(1);
  // A button gets its rectangle only when it is to show, and each overlaps the groups by
  // ScaleX(12) and sticks out by ScaleX(1). Unscaled, groups from 4 to 604 give a left button from
  // 3 to 16 and a right one from 592 to 605.
  if (bShowLeft) pLeft->SetRect(CRect(rc.left - nOne, rc.top, rc.left + nWidth, rc.bottom));
  KTPRibbonSetHideFlag(pLeft, ktpHideScroll, !bShowLeft);
  if (bShowRight) pRight->SetRect(CRect(rc.right - nWidth, rc.top, rc.right + nOne, rc.bottom));
  KTPRibbonSetHideFlag(pRight, ktpHideScroll, !bShowRight);
}

BOOL CKTPRibbonScrollableBar::IsScrollButtonVisible(BOOL bLeft) const {
  CKTPControl* pButton = bLeft ? m_pControlScrollGroupsLeft : m_pControlScrollGroupsRight;
  return pButton && pButton->IsVisible();
}

void CKTPRibbonScrollableBar::HighlightGroup(CKTPRibbonGroup* pGroup) {
  if (m_pHighlightedGroup == pGroup) return;
  if (CKTPRibbonGroup* pOld = m_pHighlightedGroup) {
    // Cleared before the redraw, so that painting done within it no longer finds the old group
    // hot.
    m_pHighlightedGroup = nullptr;
    if (m_pParent) m_pParent->Redraw(pOld->GetRect(), TRUE);
  }
  m_pHighlightedGroup = pGroup;
  if (pGroup && m_pParent) m_pParent->Redraw(pGroup->GetRect(), TRUE);
}

void CKTPRibbonScrollableBar::EnsureVisible(CKTPRibbonGroups* pGroups, CRect rc) {
  if (!pGroups) return;
  int nOffset = pGroups->GetGroupsScrollPos();
  const CRect rcGroups = GetGroupsRect();
  if (rc.left < 12 && IsScrollButtonVisible(TRUE)) {
    // Unscaled, with an offset of 100 and rc.left at -30, the new offset is 58, which leaves 12
    // pixels for the left button. The offset never drops below 0.
    nOffset = std::max<int>(0, rc.left + nOffset - KTPDpiHelper()->ScaleX(12));
  } else if (rc.right > rcGroups.right && IsScrollButtonVisible(FALSE)) {
    // Unscaled, with groups from 0 to 600, an offset of 0 and rc.right at 700, the new offset is
    // 112: the 100 hidden pixels plus 12 for the right button.
    nOffset = std::max<int>(0, nOffset + rc.right - rcGroups.Width() + KTPDpiHelper()->ScaleX(12));
  }
  if (nOffset == m_nGroupsScrollPos) return;
  m_nGroupsScrollPos = nOffset;
  CKTPRibbonTab* pTab = pGroups->GetParentTab();
  // The layout is asked of the bar the tab sits in; groups without a tab fall back to this part's
  // own bar.
  CKTPCommandBar* pHost = pTab ? pTab->GetParentBar() : m_pParent;
  if (pHost) pHost->OnRecalcLayout();
}
