// The ribbon's caption when it draws into the frame's caption: the system
// commands' buttons at the band's right, the frame title in what is left,
// and scrolling the groups.
#include <algorithm>

#include "toolkit/commandbars/bars/owner/KTPCommandBars.h"
#include "toolkit/commandbars/controls/KTPControls.h"
#include "toolkit/commandbars/frame/KTPCommandBarsFrameHook.h"
#include "toolkit/commandbars/frame/KTPFramePaintManager.h"
#include "toolkit/commandbars/paint/KTPPaintManager.h"
#include "toolkit/common/system/KTPDpi.h"
#include "toolkit/ribbon/bar/KTPRibbonBar.h"
#include "toolkit/ribbon/layout/KTPRibbonBarLayout.h"
#include "toolkit/ribbon/tabs/KTPRibbonGroups.h"
#include "toolkit/ribbon/tabs/KTPRibbonTab.h"

IMPLEMENT_DYNAMIC(CKTPRibbonBarControlCaptionButton, CKTPControlButton)

CKTPRibbonBarControlCaptionButton::CKTPRibbonBarControlCaptionButton() { m_dwFlags = 26; }

namespace {

// Follows the chain from the bar to the frame's painter and gives null as soon as a link is
// missing. The hook is reported even when it has no painter, and a painter that is not null means
// the hook is not null either.
CKTPFramePaintManager* RibbonFramePainterOf(CKTPCommandBar* pBar, CKTPCommandBarsFrameHook** ppHook) {
  CKTPCommandBars* pCommandBars = pBar ? pBar->GetCommandBars() : nullptr;
  CKTPCommandBarsFrameHook* pHook = pCommandBars ? pCommandBars->GetFrameHook() : nullptr;
  if (ppHook) *ppHook = pHook;
  return pHook ? pHook->GetFramePaintManager() : nullptr;
}

}  // namespace

void CKTPRibbonBarControlCaptionButton::Draw(CDC* pDC) {
  CKTPCommandBarsFrameHook* pHook = nullptr;
  CKTPFramePaintManager* pPainter = RibbonFramePainterOf(m_pParent, &pHook);
  // The test covers pHook as well, which is why it is used below without its own check.
  if (!pPainter) return;
  auto* pRibbon = DYNAMIC_DOWNCAST(CKTPRibbonBar, m_pParent);
  // The button looks disabled while the frame is inactive, though the control itself stays
  // enabled. pRibbon is null when the parent is not a ribbon bar.
  pPainter->DrawFrameCaptionButton(pDC, m_rcControl, m_nId, GetSelected(), GetPressed(),
                                   GetEnabled() && pHook->IsFrameActive(), pRibbon);
}

// The command goes to the hook's site or, without a hook, to the bar's own site. It is posted and
// not sent, so this call has returned before the window acts on it, which matters for a close.
void CKTPRibbonBarControlCaptionButton::OnExecute() {
  CKTPCommandBarsFrameHook* pHook = nullptr;
  RibbonFramePainterOf(m_pParent, &pHook);
  HWND hSite = pHook ? pHook->GetSite() : (m_pParent && m_pParent->GetSite() ? m_pParent->GetSite()->GetSafeHwnd() : nullptr);
  if (hSite) ::PostMessageW(hSite, WM_SYSCOMMAND, static_cast<WPARAM>(m_nId), 0);
}

// Adds, updates or removes one button and cuts its width off the right of rcBand. Buttons
// therefore line up from right to left in the order of the calls, and one that is not shown takes
// no width.
void CKTPRibbonBar::SetCaptionButton(int nId, BOOL bShow, BOOL bEnabled, CRect& rcBand) {
  CKTPCommandBarsFrameHook* pHook = nullptr;
  CKTPFramePaintManager* pPainter = RibbonFramePainterOf(this, &pHook);
  if (!pPainter) return;
  CKTPControl* pButton = m_pControls->FindControl(nId);
  if (!pButton && !bShow) return;
  if (pButton && !bShow) {
    m_pControls->Remove(pButton);
    return;
  }
  if (!pButton) {
    pButton = m_pControls->Add(new CKTPRibbonBarControlCaptionButton(), nId, nullptr, -1, TRUE);
    if (!pButton) return;
    pButton->m_strCaption.Empty();
    pButton->m_strDescriptionText.Empty();
    // The tooltip is the system menu's text for the command, without its
    // shortcut.
    wchar_t szText[256] = L"";
    // szText starts empty, so a missing menu or item leaves an empty tooltip.
    if (HMENU hMenu = ::GetSystemMenu(pHook->GetSite(), FALSE))
      ::GetMenuStringW(hMenu, static_cast<UINT>(nId), szText, 255, MF_BYCOMMAND);
    CString strTip(szText);
    // A menu text of "Close", a tab and "Alt+F4" becomes "Close".
    const int nTab = strTip.Find(L'\t');
    pButton->m_strTooltipText = nTab >= 0 ? strTip.Left(nTab) : strTip;
  }
  const CSize size = pPainter->GetCaptionButtonSize(nId, pHook->GetSite());
  const int nOldRight = rcBand.right;
  // The band loses the full button size, and the margins are taken from inside it. With the right
  // edge at 800, a width of 46 and side margins of 1, the band ends at 754 and the button covers
  // 755 to 799.
  rcBand.right -= size.cx;
  const CRect rcMargin = pPainter->GetCaptionButtonMargin();
  pButton->SetRect(CRect(rcBand.right + rcMargin.left, rcBand.top + rcMargin.top, nOldRight - rcMargin.right,
                         rcBand.top + size.cy - rcMargin.bottom));
  pButton->SetEnabled(bEnabled);
}

void CKTPRibbonBar::RepositionCaptionButtons() {
  CKTPCommandBarsFrameHook* pHook = GetFrameHook();
  if (!pHook) return;
  CKTPDpi* pDpi = KTPDpiHelper();
  // A reference, so all the cuts made here stay in m_rcHeader, and RepositionContextHeaders gets
  // the band without buttons.
  CRect& rcBand = m_rcHeader;

  // With no toolbar in the caption a fixed space is kept at the left, wider when there is a system
  // button.
  if (!m_bShowQuickAccess || m_bShowQuickAccessBelow) {
    rcBand.left += pDpi->ScaleX(m_pControlSystemButton ? 70 : 30);
  } else {
    // The toolbar's right edge does not include the customise button, so its width is added.
    rcBand.left = m_rcQuickAccess.right + (m_pControlCustomizeQuickAccess
                                               ? m_pControlCustomizeQuickAccess->GetRect().Width() + pDpi->ScaleX(2)
                                               : pDpi->ScaleX(12));
  }
  rcBand.top += GetFrameTopBorder();
  rcBand.bottom -= pDpi->ScaleY(3);

  HWND hSite = pHook->GetSite();
  BOOL bCloseGrayed = FALSE;
  if (HMENU hMenu = hSite ? ::GetSystemMenu(hSite, FALSE) : nullptr) {
    const UINT nState = ::GetMenuState(hMenu, SC_CLOSE, MF_BYCOMMAND);
    // GetMenuState returns -1 for an item that does not exist. That value has all bits set and
    // would otherwise read as grayed.
    bCloseGrayed = nState != static_cast<UINT>(-1) && (nState & (MF_GRAYED | MF_DISABLED));
  }
  const KTPRibbonCaptionButtons buttons =
      KTPRibbonCaptionButtonsFor(pHook->GetSiteStyle(), pHook->GetSiteExStyle(), bCloseGrayed, IsDwmEnabled());
  // Close comes first and so ends up rightmost. Restore and maximise are not shown together, so
  // they use the same place, with minimise to their left.
  SetCaptionButton(SC_CLOSE, buttons.bClose, buttons.bCloseEnabled, rcBand);
  SetCaptionButton(SC_RESTORE, buttons.bRestore, buttons.bMaximizeEnabled, rcBand);
  SetCaptionButton(SC_MAXIMIZE, buttons.bMaximize, buttons.bMaximizeEnabled, rcBand);
  SetCaptionButton(SC_MINIMIZE, buttons.bMinimize, buttons.bMinimizeEnabled, rcBand);
  // Keeps room for the buttons the frame has but the ribbon does not draw, so that the title and
  // the headers stay clear of them.
  rcBand.right -= buttons.nFrameButtonsNotShown * ::GetSystemMetrics(SM_CXSIZE);
  rcBand.right -= m_nCaptionRightReserve;

  // The frame title in the frame's caption font.
  CString strTitle;
  if (hSite) {
    const int nLength = ::GetWindowTextLengthW(hSite);
    if (nLength > 0) {
      ::GetWindowTextW(hSite, strTitle.GetBuffer(nLength + 1), nLength + 1);
      strTitle.ReleaseBuffer();
    }
  }
  m_strCaptionText = strTitle;
  CKTPFramePaintManager* pPainter = pHook->GetFramePaintManager();
  CDC dc;
  dc.CreateCompatibleDC(nullptr);
  HGDIOBJ hOld = nullptr;
  if (pPainter && pPainter->GetCaptionFont()->GetSafeHandle())
    hOld = ::SelectObject(dc.GetSafeHdc(), pPainter->GetCaptionFont()->GetSafeHandle());
  SIZE sizeText{0, 0};
  ::GetTextExtentPoint32W(dc.GetSafeHdc(), strTitle, strTitle.GetLength(), &sizeText);
  // Puts the old font back before the local DC is destroyed.
  if (hOld) ::SelectObject(dc.GetSafeHdc(), hOld);
  const int nWidth = sizeText.cx + pDpi->ScaleX(20);
  // A title that does not fit with its 20 units of padding gets the whole band.
  if (nWidth > rcBand.Width()) {
    m_rcCaptionText = rcBand;
  } else if (pPainter && pPainter->m_bCaptionCenterAligned) {
    // Centres on the full bar, as m_rcCaptionText still has the width from PlaceCaptionBand. For a
    // bar of 800 and a title of 200 this is 300 to 500. If the band is only 350 to 700, that
    // starts too far left, and centring in the band gives 425 to 625.
    const int nLeft = m_rcCaptionText.left + (m_rcCaptionText.Width() - nWidth) / 2;
    m_rcCaptionText.SetRect(nLeft, rcBand.top, nLeft + nWidth, rcBand.bottom);
    if (m_rcCaptionText.left < rcBand.left + pDpi->ScaleX(10) ||
        m_rcCaptionText.right > rcBand.right + pDpi->ScaleX(10)) {
      const int nInBand = rcBand.left + (rcBand.Width() - nWidth) / 2;
      m_rcCaptionText.SetRect(nInBand, rcBand.top, nInBand + nWidth, rcBand.bottom);
    }
  } else {
    m_rcCaptionText.SetRect(rcBand.left, rcBand.top, rcBand.left + nWidth, rcBand.bottom);
  }
}

// Moves the selected tab's groups by one step of 40 scaled units and lays out the whole bar again,
// since the groups get their places only through Reposition.
void CKTPRibbonBar::OnGroupsScroll(BOOL bScrollLeft) {
  CKTPRibbonTab* pTab = GetSelectedTab();
  if (!pTab) return;
  if (CKTPCommandBars* pCommandBars = GetCommandBars()) {
    pCommandBars->ClosePopups();
    pCommandBars->HideKeyboardTips();
  }
  const int nStep = KTPDpiHelper()->ScaleX(40);
  const int nCurrent = pTab->GetGroups()->GetGroupsScrollPos();
  // Only the left end is limited here: from 20 a step left goes to 0.
  const int nRequested = bScrollLeft ? std::max(0, nCurrent - nStep) : nCurrent + nStep;
  SetGroupsScrollPos(nRequested);
  // Already at the left end, so no new layout is needed.
  if (nRequested == nCurrent) return;
  CRect rcBar(0, 0, m_rcGroups.Width(), 0);
  // The client width is used when there is a window; otherwise the width of the last groups
  // rectangle stands in.
  if (GetSafeHwnd()) GetClientRect(&rcBar);
  Reposition(rcBar.Width(), rcBar.Height());
  if (GetSafeHwnd()) Invalidate(FALSE);
}
