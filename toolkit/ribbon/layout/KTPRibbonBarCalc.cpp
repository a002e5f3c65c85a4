// The ribbon bar's height for a width and the places of everything in it:
// the caption band, the system button, the quick-access toolbar with its
// overflow, the extra controls of the tab row, the tab row and the groups
// (laid out by the selected tab's groups), and the context headers.
#include <algorithm>
#include <iterator>
#include <vector>

#include "toolkit/commandbars/bars/owner/KTPCommandBars.h"
#include "toolkit/commandbars/controls/KTPControl.h"
#include "toolkit/commandbars/controls/KTPControls.h"
#include "toolkit/commandbars/frame/KTPCommandBarsFrameHook.h"
#include "toolkit/commandbars/frame/KTPFramePaintManager.h"
#include "toolkit/commandbars/paint/KTPPaintManager.h"
#include "toolkit/common/drawing/KTPDrawContext.h"
#include "toolkit/common/system/KTPDpi.h"
#include "toolkit/common/system/KTPSystemVersion.h"
#include "toolkit/ribbon/bar/KTPRibbonBar.h"
#include "toolkit/ribbon/layout/KTPRibbonBarLayout.h"
#include "toolkit/ribbon/paint/KTPRibbonPaintManager.h"
#include "toolkit/ribbon/tabs/KTPRibbonControlTab.h"
#include "toolkit/tabs/paint/KTPTabPaintManager.h"
#include "toolkit/ribbon/tabs/KTPRibbonGroups.h"
#include "toolkit/ribbon/tabs/KTPRibbonTab.h"

namespace {

// A memory DC in the bar's font, for measuring.
class CRibbonMeasureDC {
 public:
  // The DC starts with its stock font, and the bar's font is selected only when the paint manager
  // supplies one with a live handle. Otherwise m_hOldFont stays null and the destructor has
  // nothing to put back.
  explicit CRibbonMeasureDC(CKTPRibbonBar* pBar) {
    m_dc.CreateCompatibleDC(nullptr);
    CKTPPaintManager* pPaintManager = pBar->GetPaintManager();
    CFont* pFont = pPaintManager ? pPaintManager->GetBarFont(pBar) : nullptr;
    if (pFont && pFont->GetSafeHandle()) m_hOldFont = ::SelectObject(m_dc.GetSafeHdc(), pFont->GetSafeHandle());
  }
  ~CRibbonMeasureDC() {
    // This runs before the member m_dc is destroyed, so the bar's font is no longer selected when
    // the DC goes. The class only borrows the font and does not delete it.
    if (m_hOldFont) ::SelectObject(m_dc.GetSafeHdc(), m_hOldFont);
  }
  CDC* Get() { return &m_dc; }

 private:
  CDC m_dc;
  HGDIOBJ m_hOldFont = nullptr;
};

// The caption buttons the ribbon draws in its caption take these ids.
bool IsRibbonCaptionButtonId(int nId) { return nId >= 61472 && nId <= 61728; }

// The tab row's extras beside the tab control (not under it) are drawn in
// the caption only; the others lose that flag.
void MarkExtrasBesideTabRow(const std::vector<CKTPControl*>& extras, const CRect& rcTabControl) {
  // This needs the final rectangles, so Reposition calls it last.
  for (CKTPControl* pControl : extras) {
    const CRect rc = pControl->GetRect();
    // Beside means within the tab control's height and wholly to its left or right. With a tab
    // control at 100..500 across and 30..55 down, an extra at 510..540 and 32..54 counts, and one
    // that starts at x 490 does not.
    const BOOL bBeside = rc.top >= rcTabControl.top && rc.bottom <= rcTabControl.bottom &&
                         (rc.right <= rcTabControl.left || rc.left >= rcTabControl.right);
    // Both outcomes rewrite the flag, so a mark from an earlier layout does not linger after the
    // control or the tabs have moved.
    pControl->SetFlags(bBeside ? pControl->GetFlags() | ktpFlagRibbonCaptionOnly
                               : pControl->GetFlags() & ~ktpFlagRibbonCaptionOnly);
  }
}

}  // namespace

// Gathers the bar's state for KTPRibbonCaptionHeight, which does the arithmetic. It reads
// m_nQuickAccessHeight, so CalcDockingLayout has to measure the toolbar first, or the caption
// would be sized from the previous layout's toolbar.
int CKTPRibbonBar::CalcCaptionHeight() const {
  KTPRibbonCaptionFacts facts;
  facts.bHasCaption = IsCaptionVisible();
  if (facts.bHasCaption) {
    if (CKTPRibbonPaintManager* pPainter = GetRibbonPaintManager())
      facts.nLookCaption = pPainter->GetCaptionHeight(const_cast<CKTPRibbonBar*>(this));
  }
  facts.bOwnCaptionShown = m_bShowCaptionAlways;
  facts.bQuickAccessAbove = m_bShowQuickAccess && !m_bShowQuickAccessBelow;
  facts.nQuickAccess = m_nQuickAccessHeight;
  facts.nQuickAccessMargin = m_nQuickAccessMargin;
  facts.bFrameHook = HasFrameHook();
  facts.bComposited = IsDwmEnabled();
  return KTPRibbonCaptionHeight(facts);
}

// The tallest quick-access control sets the height, but never less than a plain button, so an
// empty toolbar keeps its room. With a button of 22, a control of 24 and a margin of 5 the result
// is 29.
int CKTPRibbonBar::CalcQuickAccessHeight(CDC* pDC) {
  int nHeight = GetButtonSize().cy;
  for (int i = 0; i < m_pControls->GetCount(); i++) {
    CKTPControl* pControl = m_pControls->GetAt(i);
    if (pControl->IsQuickAccess() && pControl->IsVisible(ktpHideWrap))
      nHeight = std::max(nHeight, static_cast<int>(pControl->GetSize(pDC).cy));
  }
  return nHeight + m_nQuickAccessMargin;
}

// Without LM_COMMIT this only measures and places nothing, yet it still updates
// m_bRibbonBarVisible and m_nQuickAccessHeight. With LM_COMMIT it goes on to Reposition with the
// height just found.
CSize CKTPRibbonBar::CalcDockingLayout(int nLength, DWORD dwMode, int) {
  m_bGroupReducedChanged = FALSE;

  CWnd* pSite = GetSite();
  // Without a site window the height test of KTPRibbonBarFits should pass, so the site counts as
  // endlessly tall.
  int nSiteHeight = INT_MAX;
  if (pSite && pSite->GetSafeHwnd()) {
    CRect rcSite;
    pSite->GetWindowRect(&rcSite);
    nSiteHeight = rcSite.Height();
  }
  const BOOL bVisible = KTPRibbonBarFits(nLength, m_nMinVisibleWidth, nSiteHeight, m_nMinVisibleHeight);
  // The frame is asked for a new layout only when the answer changes. Asking on each call would
  // have one layout request the next.
  if (bVisible != m_bRibbonBarVisible) {
    m_bRibbonBarVisible = bVisible;
    if (CKTPCommandBarsFrameHook* pHook = GetFrameHook()) pHook->DelayRecalcFrameLayout();
  }
  // A bar that does not fit takes no height and is not repositioned, so its rectangles keep the
  // values of the last committed layout.
  if (!m_bRibbonBarVisible) return CSize(nLength, 0);

  CRibbonMeasureDC dc(this);
  // This has to come before the facts are filled in, because both CalcCaptionHeight and the
  // toolbar's own row use the stored height.
  m_nQuickAccessHeight = CalcQuickAccessHeight(dc.Get());

  CKTPDpi* pDpi = KTPDpiHelper();
  KTPRibbonBarHeightFacts facts;
  facts.nFrameTop = GetFrameTopBorder();
  facts.nCaption = CalcCaptionHeight();
  facts.nVisibleGroups = GetVisibleGroupsHeight();
  facts.nTabs = GetTabsHeight();
  facts.nQuickAccess = m_nQuickAccessHeight;
  facts.bQuickAccessBelow = m_bShowQuickAccess && m_bShowQuickAccessBelow;
  facts.y1 = pDpi->ScaleY(1);
  facts.y2 = pDpi->ScaleY(2);
  const int nHeight = KTPRibbonBarHeight(facts);

  if (dwMode & LM_COMMIT) Reposition(nLength, nHeight);
  // A group that came out of its popup button shows controls whose state
  // was not updated while hidden.
  if (m_bGroupReducedChanged) {
    // Cleared before the update, so that a layout started from within it does not find the flag
    // still set.
    m_bGroupReducedChanged = FALSE;
    if (GetSafeHwnd()) OnIdleUpdateCmdUI(TRUE, 0);
  }
  // A committed layout has just done what the flag was waiting for, so the flag is dropped and the
  // bar redrawn. A measuring call leaves the flag alone.
  if ((dwMode & LM_COMMIT) && (m_dwIdleFlags & KTP_IDLE_DELAYLAYOUT)) {
    m_dwIdleFlags &= ~KTP_IDLE_DELAYLAYOUT;
    Redraw(nullptr, FALSE);
  }
  return CSize(nLength, nHeight);
}

// What one layout pass works out and its steps share: the bar's
// size, its rows' heights and the two rows' rectangles, and the controls of
// the tab row sorted into the quick-access toolbar's and the extras.
struct CKTPRibbonBar::RepositionPass {
  CKTPDpi* pDpi = nullptr;
  CDC* pDC = nullptr;
  int nWidth = 0;
  int nTabsHeight = 0;
  int nGroupsHeight = 0;
  BOOL bHasCaption = FALSE;
  BOOL bQuickAccessBelow = FALSE;
  // The system button drawn as a tab of the tab row (a "File" tab).
  BOOL bSystemInTabRow = FALSE;
  // Both rectangles are in the bar's own coordinates. PlaceCaptionBand sets them, and PlaceTabRow
  // later flattens rcTabs when the tabs are hidden.
  CRect rcTabs;
  CRect rcGroups;
  // The quick-access controls with the customise and more buttons last;
  // the tab row's other controls (neither a group's nor the bar's own).
  std::vector<CKTPControl*> quick, extras;

  // Uses nTabsHeight and not the rectangle's bottom, so the centre does not depend on whether
  // PlaceTabRow has flattened the row. A row at 30 with a height of 24 gives 42.
  int RowCentre() const { return rcTabs.top + nTabsHeight / 2; }
};

// The order of the steps matters, as each one uses what earlier ones left in the pass or in the
// bar's members. The left side is filled first, with x carrying the next free place, then the
// right side, and the tab control gets what remains between them.
void CKTPRibbonBar::Reposition(int nWidth, int nHeight) {
  (void)nHeight;
  DiscardKeptPicture();
  RepositionPass pass;
  pass.pDpi = KTPDpiHelper();
  // pass.pDC points into this object, so it must live as long as the pass is in use.
  CRibbonMeasureDC measure(this);
  pass.pDC = measure.Get();
  pass.nWidth = nWidth;
  pass.nTabsHeight = GetTabsHeight();
  pass.nGroupsHeight = GetVisibleGroupsHeight();
  pass.bHasCaption = IsCaptionVisible();
  pass.bQuickAccessBelow = m_bShowQuickAccess && m_bShowQuickAccessBelow;

  PlaceCaptionBand(pass);
  CollectTabRowControls(pass);
  // Set before QuickAccessLeft and PlaceSystemButton, which both choose their geometry by it.
  pass.bSystemInTabRow = m_pControlSystemButton && m_pControlSystemButton->GetStyle() != ktpButtonAutomatic;
  const int nQuickLeft = QuickAccessLeft(pass);
  PlaceQuickAccessBand(pass, nQuickLeft);
  int x = PlaceSystemButton(pass, nQuickLeft);
  x = PlaceLeftExtras(pass, x);
  const int nAfterExtras = x;
  // The toolbar moves into the tab row only when it is shown, not below the groups, and there is
  // no caption to hold it.
  const BOOL bQuickInTabRow = m_bShowQuickAccess && !pass.bQuickAccessBelow && !pass.bHasCaption;
  PlaceQuickAccessControls(pass, bQuickInTabRow, x);
  // Placed before the tab row because the left edge of these extras is where the tab control must
  // end.
  const int nRight = PlaceRightExtras(pass);
  PlaceTabRow(pass, bQuickInTabRow ? m_rcQuickAccess.right : nAfterExtras, nRight);
  LayOutSelectedTabGroups(pass);
  // Must come before the context headers: it narrows m_rcHeader to the free band and places the
  // title, and RepositionContextHeaders starts from both.
  RepositionCaptionButtons();
  if (pass.bHasCaption)
    RepositionContextHeaders();
  else
    m_contextHeaders.RemoveAll();
  MarkExtrasBesideTabRow(pass.extras, m_rcTabControl);
}

// Both rows are first set as if there were no caption and then moved down by its bottom edge. With
// a frame top of 8 and a caption of 30, the tab row starts at 38 and the groups follow directly
// under it.
void CKTPRibbonBar::PlaceCaptionBand(RepositionPass& pass) {
  CKTPDpi* pDpi = pass.pDpi;
  const int nWidth = pass.nWidth;
  pass.rcTabs.SetRect(pDpi->ScaleX(2), 0, nWidth - pDpi->ScaleX(2), pass.nTabsHeight);
  pass.rcGroups.SetRect(0, pass.nTabsHeight, nWidth, pass.nTabsHeight + pass.nGroupsHeight);
  if (pass.bHasCaption) {
    const int nFrameTop = GetFrameTopBorder();
    const int nCaptionBottom = CalcCaptionHeight() + nFrameTop;
    // The caption rectangle reaches 4 scaled units past the bar at the left and right and 4 above
    // the frame top. Code that needs the frame top from it therefore adds ScaleY(4) to its top, as
    // the toolbar, the system button and the headers do.
    m_rcCaption.SetRect(-pDpi->ScaleX(4), nFrameTop - pDpi->ScaleY(4), nWidth + pDpi->ScaleX(4), nCaptionBottom);
    pass.rcTabs.OffsetRect(0, nCaptionBottom);
    pass.rcGroups.OffsetRect(0, nCaptionBottom);
    // The title starts with the full width of the bar, and RepositionCaptionButtons uses that
    // width to centre the text.
    m_rcCaptionText.SetRect(0, 0, nWidth, nCaptionBottom);
    if (!HasFrameHook()) m_rcCaptionText.SetRectEmpty();
    // Set afresh in each pass, since RepositionCaptionButtons cuts this rectangle down in place
    // and the cuts would otherwise add up.
    m_rcHeader.SetRect(0, 0, nWidth, nCaptionBottom);
  } else {
    m_rcCaption.SetRectEmpty();
    m_rcCaptionText.SetRectEmpty();
    m_rcHeader.SetRectEmpty();
  }
}

void CKTPRibbonBar::CollectTabRowControls(RepositionPass& pass) {
  std::vector<CKTPControl*>& quick = pass.quick;
  std::vector<CKTPControl*>& extras = pass.extras;
  // The quick-access controls come first and the customise and more
  // buttons after them, so that an overflow hides the customise button.
  for (int i = 0; i < m_pControls->GetCount(); i++) {
    CKTPControl* pControl = m_pControls->GetAt(i);
    if (pControl == m_pControlCustomizeQuickAccess || pControl == m_pControlQuickAccessMore) continue;
    // Quick-access controls are taken here whether visible or not, because
    // PlaceQuickAccessControls sets their hide flags and decides. The extras are filtered by
    // visibility at once.
    if (pControl->IsQuickAccess()) {
      quick.push_back(pControl);
    } else if (!pControl->GetRibbonGroup() && pControl != m_pControlSystemButton && !IsScrollButton(pControl) &&
               pControl != m_pControlTab && !IsRibbonCaptionButtonId(pControl->GetID()) &&
               pControl->IsVisible(ktpHideWrap | ktpHideDockingPosition)) {
      // The two flags passed to IsVisible above are ones that PlaceLeftExtras and PlaceRightExtras
      // set and clear themselves. The order of this list is the order on screen.
      extras.push_back(pControl);
    }
  }
  // The more button has to stay last: PlaceQuickAccessControls unhides it on an overflow and
  // reaches it later in the same loop.
  if (m_pControlCustomizeQuickAccess) quick.push_back(m_pControlCustomizeQuickAccess);
  if (m_pControlQuickAccessMore) quick.push_back(m_pControlQuickAccessMore);
}

// The result is both the toolbar's left edge, before a small gap, and the default width of the
// system button. A toolbar of 27 and tabs of 24 give 48 without scaling.
int CKTPRibbonBar::QuickAccessLeft(const RepositionPass& pass) const {
  CKTPDpi* pDpi = pass.pDpi;
  int nQuickLeft = m_nQuickAccessHeight + pass.nTabsHeight - pDpi->ScaleX(3);
  // With no system button in the caption, only a small icon and 10 units of space are kept free,
  // so 26 for a 16 pixel icon.
  if (!m_pControlSystemButton || pass.bSystemInTabRow)
    nQuickLeft = pDpi->ScaleX(10) + ::GetSystemMetrics(SM_CXSMICON);
  return nQuickLeft;
}

// Sets the toolbar's first rectangle only. PlaceSystemButton may still move its left edge, and
// PlaceQuickAccessControls pulls in its right edge or moves it to the tab row.
void CKTPRibbonBar::PlaceQuickAccessBand(const RepositionPass& pass, int nQuickLeft) {
  CKTPDpi* pDpi = pass.pDpi;
  if (pass.bQuickAccessBelow) {
    m_rcQuickAccess.SetRect(0, pass.rcGroups.bottom, pass.nWidth, pass.rcGroups.bottom + m_nQuickAccessHeight);
    return;
  }
  const int nTop = m_rcCaption.top + pDpi->ScaleY(4) - pDpi->ScaleY(2);
  m_rcQuickAccess.SetRect(nQuickLeft + pDpi->ScaleX(3), nTop, m_rcCaption.right, nTop + m_nQuickAccessHeight);
  // The flat looks (Office 2013, Visual Studio 2015 to 2022, Windows 10
  // and 11) centre the toolbar in the caption; the others move it by the
  // margin as the frame asks.
  static const int kCentringThemes[] = {12, 16, 17, 18, 19, 20, 21};
  // Without a paint manager the theme is 0, which is not in the list, so the margin rules below
  // apply.
  const int nTheme = GetPaintManager() ? GetPaintManager()->GetThemeId() : 0;
  if (std::find(std::begin(kCentringThemes), std::end(kCentringThemes), nTheme) != std::end(kCentringThemes)) {
    const int nCentredTop = m_rcCaption.top + (m_rcCaption.Height() - m_rcQuickAccess.Height()) / 2;
    m_rcQuickAccess.OffsetRect(0, nCentredTop - m_rcQuickAccess.top);
  } else if (!(HasFrameHook() && !IsDwmEnabled())) {
    CWnd* pMain = AfxGetMainWnd();
    CKTPCommandBarsFrameHook* pHook = GetFrameHook();
    CKTPFramePaintManager* pFramePainter = pHook ? pHook->GetFramePaintManager() : nullptr;
    // A main window that is not maximised lifts the toolbar by the whole margin. Otherwise it
    // drops by half the margin on an extended, composited caption of Windows 10 or later, and
    // rises by half in the remaining cases. With a margin of 5 the moves are -5, 2 and -2. A
    // hooked frame without composition gets no move.
    if (pMain && pMain->GetSafeHwnd() && !pMain->IsZoomed())
      m_rcQuickAccess.OffsetRect(0, -m_nQuickAccessMargin);
    else if (KTPSystemVersion()->IsWin10OrGreater() && pFramePainter && pFramePainter->m_bExtendedRibbonCaption &&
             IsDwmEnabled())
      m_rcQuickAccess.OffsetRect(0, m_nQuickAccessMargin / 2);
    else
      m_rcQuickAccess.OffsetRect(0, -m_nQuickAccessMargin / 2);
  }
}

// Returns the x where the left extras may begin. It must run after PlaceQuickAccessBand, because
// in two of its cases it replaces the toolbar's left edge.
int CKTPRibbonBar::PlaceSystemButton(const RepositionPass& pass, int nQuickLeft) {
  CKTPDpi* pDpi = pass.pDpi;
  if (!m_pControlSystemButton || m_bCaptionOnly) return pDpi->ScaleX(2);
  CKTPControl* pSystem = m_pControlSystemButton;
  // A set width brings the set height with it. Without one the button is almost square, sized from
  // the space left of the toolbar.
  CSize size = m_nSystemButtonWidth > 0 ? CSize(m_nSystemButtonWidth, m_nSystemButtonHeight)
                                        : CSize(nQuickLeft, nQuickLeft - pDpi->ScaleY(1));
  int nTop = m_rcCaption.top + pDpi->ScaleY(4) - pDpi->ScaleY(1), nLeft = 0, nGap = 0;
  if (pass.bSystemInTabRow) {
    size = pSystem->GetSize(pass.pDC);
    CRect rcMargin(0, 0, 0, 0);
    if (CKTPRibbonPaintManager* pPainter = GetRibbonPaintManager()) rcMargin = pPainter->m_rcFileButtonMargin;
    nGap = pDpi->ScaleX(3) + rcMargin.right;
    nTop = pass.rcTabs.top + rcMargin.top;
    // The top was lowered by the same margin, so the button still ends at the row's bottom. A row
    // at 30 with a height of 24 and a top margin of 2 gives 32 to 54.
    size.cy = pass.nTabsHeight - rcMargin.top;
    nLeft = rcMargin.left;
    // The button has left the caption, so the toolbar can start at the bar's edge.
    if (!HasFrameHook()) m_rcQuickAccess.left = pDpi->ScaleX(2);
  } else if (!pass.bHasCaption) {
    size = pSystem->GetSize(pass.pDC);
    nTop = pass.rcTabs.top + (pass.nTabsHeight - size.cy) / 2;
  } else if (!m_bTabsVisible) {
    // With the tabs hidden the button is centred in the caption at its own size, and the toolbar
    // starts 15 units after it: at 55 for a button 40 wide.
    size = pSystem->GetSize(pass.pDC);
    nTop = m_rcCaption.top + (m_rcCaption.Height() - size.cy) / 2;
    if (!pass.bQuickAccessBelow) m_rcQuickAccess.left = size.cx + pDpi->ScaleX(12) + pDpi->ScaleX(3);
  }
  pSystem->SetRect(CRect(nLeft, nTop, nLeft + size.cx, nTop + size.cy));
  // With neither a caption nor a tab row there is nowhere to show the button.
  KTPRibbonSetHideFlag(pSystem, ktpHideWrap, !pass.bHasCaption && !m_bTabsVisible);
  pSystem->SetWrap(TRUE);
  return nLeft + pDpi->ScaleX(4) + size.cx + nGap;
}

// Places the extras that are not right-aligned from x onwards and returns the x after the last
// one. Hidden ones take no room.
int CKTPRibbonBar::PlaceLeftExtras(const RepositionPass& pass, int x) {
  const int nRowCentre = pass.RowCentre();
  for (CKTPControl* pControl : pass.extras) {
    if (pControl->GetFlags() & ktpFlagRightAlign) continue;
    // Set before the visibility test below, so that the test already sees the current state of the
    // tabs.
    KTPRibbonSetHideFlag(pControl, ktpHideDockingPosition, !m_bTabsVisible);
    if (!pControl->IsVisible(ktpHideWrap)) continue;
    const CSize size = pControl->GetSize(pass.pDC);
    if (pControl->GetBeginGroup()) x += pass.pDpi->ScaleX(6);
    const int nTop = nRowCentre - size.cy / 2;
    pControl->SetRect(CRect(x, nTop, x + size.cx, nTop + size.cy));
    x += size.cx;
    KTPRibbonSetHideFlag(pControl, ktpHideWrap, FALSE);
    pControl->SetRowRect(pass.rcTabs);
    pControl->SetWrap(FALSE);
  }
  return x;
}

// Lays the toolbar's controls from left to right until one would cross the right limit. From there
// on the rest are hidden and the more button is shown instead.
void CKTPRibbonBar::PlaceQuickAccessControls(const RepositionPass& pass, BOOL bQuickInTabRow, int x) {
  CKTPDpi* pDpi = pass.pDpi;
  const BOOL bQuickAccessBelow = pass.bQuickAccessBelow;
  if (bQuickInTabRow) {
    x += pDpi->ScaleX(5);
    // Only the left edge and the row's height matter here, since the right edge is replaced after
    // the loop.
    m_rcQuickAccess.SetRect(x, pass.rcTabs.top, x + m_rcQuickAccess.Width(), pass.rcTabs.bottom);
  } else {
    x = m_rcQuickAccess.left + (bQuickAccessBelow ? pDpi->ScaleX(2) : 0);
  }
  // The limit keeps the right end free. For a bar of 800 it is 785 below the groups and 685 on a
  // composited frame; otherwise three caption heights are kept, which gives 710 for a caption of
  // 30.
  int nRightLimit;
  if (bQuickAccessBelow)
    nRightLimit = pass.nWidth - pDpi->ScaleX(2) - pDpi->ScaleX(13);
  else if (IsDwmEnabled())
    nRightLimit = pass.nWidth - pDpi->ScaleX(115);
  else
    nRightLimit = pass.nWidth - 3 * CalcCaptionHeight();
  KTPRibbonSetHideFlag(m_pControlQuickAccessMore, ktpHideGeneric, TRUE);
  BOOL bOverflow = FALSE, bPlacedAny = FALSE;
  const BOOL bInCaption = !bQuickInTabRow && !bQuickAccessBelow;
  for (CKTPControl* pControl : pass.quick) {
    const BOOL bCustomizeOrMore = pControl == m_pControlCustomizeQuickAccess || pControl == m_pControlQuickAccessMore;
    if (!m_bShowQuickAccess || (!pass.bHasCaption && !m_bTabsVisible)) {
      KTPRibbonSetHideFlag(pControl, ktpHideWrap, TRUE);
      continue;
    }
    // After the first overflow all later controls are hidden, even one narrow enough to fit, so
    // the visible ones are an unbroken start of the list. The customise button is hidden with
    // them.
    if (pControl != m_pControlQuickAccessMore) KTPRibbonSetHideFlag(pControl, ktpHideWrap, bOverflow);
    if (!pControl->IsVisible()) continue;
    // The gap sets the customise button apart from the toolbar, and is left out when no control
    // was placed before it.
    if (pControl == m_pControlCustomizeQuickAccess && bPlacedAny && bInCaption && !pass.bSystemInTabRow)
      x += pDpi->ScaleX(12);
    const CSize size = pControl->GetSize(pass.pDC);
    // The added unit rounds the centring up: 27 minus 22 gives 3 rather than 2.
    int nTop = m_rcQuickAccess.top + (m_rcQuickAccess.Height() - size.cy + pDpi->ScaleY(1)) / 2;
    if (bInCaption) {
      if (pass.bSystemInTabRow)
        nTop += pDpi->ScaleY(1);
      else if (!bCustomizeOrMore)
        nTop += pDpi->ScaleY(2);
    }
    if (pControl->GetBeginGroup()) x += pDpi->ScaleX(6);
    // The customise and more buttons are exempt from the limit, or an overflow could push out the
    // button that leads to the hidden controls. With a limit of 685, a control 22 wide at x 670
    // would end at 692 and is hidden.
    if (!bCustomizeOrMore && x + size.cx > nRightLimit) {
      KTPRibbonSetHideFlag(pControl, ktpHideWrap, TRUE);
      bOverflow = TRUE;
      KTPRibbonSetHideFlag(m_pControlQuickAccessMore, ktpHideGeneric, FALSE);
      continue;
    }
    pControl->SetRect(CRect(x, nTop, x + size.cx, nTop + size.cy));
    pControl->SetRowRect(m_rcQuickAccess);
    pControl->SetWrap(FALSE);
    if (!bCustomizeOrMore) bPlacedAny = TRUE;
    // The customise and more buttons share one place beside the toolbar.
    if (!bCustomizeOrMore || bQuickInTabRow) x += size.cx;
  }
  // The toolbar now ends where its controls end. In the caption this leaves out the customise or
  // more button, so code that needs the free space after the toolbar adds that width itself.
  if (!bQuickAccessBelow) m_rcQuickAccess.right = x;
}

// Walks the list backwards from the row's right edge, so the extras keep their list order on
// screen. With the edge at 798 and widths of 30 and 20, the last takes 778 to 798, the one before
// it 748 to 778, and 748 is returned.
int CKTPRibbonBar::PlaceRightExtras(const RepositionPass& pass) {
  const int nRowCentre = pass.RowCentre();
  int nRight = pass.rcTabs.right;
  for (auto it = pass.extras.rbegin(); it != pass.extras.rend(); ++it) {
    CKTPControl* pControl = *it;
    if (!(pControl->GetFlags() & ktpFlagRightAlign)) continue;
    KTPRibbonSetHideFlag(pControl, ktpHideDockingPosition, !m_bTabsVisible);
    if (!pControl->IsVisible(ktpHideWrap)) continue;
    const CSize size = pControl->GetSize(pass.pDC);
    const int nTop = nRowCentre - size.cy / 2;
    pControl->SetRect(CRect(nRight - size.cx, nTop, nRight, nTop + size.cy));
    nRight -= size.cx;
    KTPRibbonSetHideFlag(pControl, ktpHideWrap, FALSE);
    pControl->SetRowRect(pass.rcTabs);
    pControl->SetWrap(TRUE);
    // No group gap is added on this side, so the mark is cleared too.
    pControl->SetBeginGroup(FALSE);
  }
  return nRight;
}

void CKTPRibbonBar::PlaceTabRow(RepositionPass& pass, int nTabsStart, int nRight) {
  CKTPDpi* pDpi = pass.pDpi;
  CRect& rcTabs = pass.rcTabs;
  if (!m_bTabsVisible) rcTabs.bottom = rcTabs.top;
  // The tab control needs at least 6 scaled units between the two sides, or it gets an empty width
  // at x 0. Its bottom reaches one unit into the groups.
  if (nTabsStart + pDpi->ScaleX(6) <= nRight && m_bTabsVisible)
    m_rcTabControl.SetRect(nTabsStart, rcTabs.top, nRight, rcTabs.bottom + pDpi->ScaleY(1));
  else
    m_rcTabControl.SetRect(0, rcTabs.top, 0, rcTabs.bottom + pDpi->ScaleY(1));
  if (m_pControlTab) {
    KTPRibbonSetHideFlag(m_pControlTab, ktpHideGeneric, !m_bTabsVisible);
    m_pControlTab->SetRect(m_rcTabControl);
    // The look's tab painter places the tabs inside the row.
    if (CKTPTabPaintManager* pTabPaint = GetTabPaintManager(); pTabPaint && m_bTabsVisible)
      pTabPaint->RepositionTabControl(m_pControlTab, pass.pDC, m_rcTabControl);
  }
}

void CKTPRibbonBar::LayOutSelectedTabGroups(const RepositionPass& pass) {
  CKTPDpi* pDpi = pass.pDpi;
  const CRect& rcGroups = pass.rcGroups;
  // Stored before the early return, because OnGroupsScroll takes the width from it when there is
  // no window.
  m_rcGroups = rcGroups;
  CKTPRibbonTab* pTab = GetSelectedTab();
  if (!pTab || IsBackstageVisible() || pass.nGroupsHeight <= 0) return;
  CKTPRibbonPaintManager* pPainter = GetRibbonPaintManager();
  const int k = pPainter && pPainter->m_nGroupSpacing > 0 ? pDpi->ScaleX(4) : 0;
  // This is not a true rectangle: left and top are the point where the groups start, while right
  // and bottom are margins. Groups at 0, 62 with the spacing on give 4, 65, 8 and 3 without
  // scaling.
  const CRect rcMargins(rcGroups.left + k, rcGroups.top + pDpi->ScaleY(3), pDpi->ScaleX(4) + k, pDpi->ScaleY(3));
  pTab->GetGroups()->CalcLayout(pass.pDC, rcGroups.Width(), LM_COMMIT, rcMargins);
}

// Builds one header over each run of neighbouring visible tabs with the same colour and caption,
// then moves the title aside. It reads the tabs' rectangles, so PlaceTabRow must have run.
void CKTPRibbonBar::RepositionContextHeaders() {
  m_contextHeaders.RemoveAll();
  // Tabs outside any run must end without a header, and only tabs inside one are given a header
  // again below.
  for (int i = 0; i < GetTabCount(); i++) GetTab(i)->SetContextHeader(nullptr);
  if ((!HasFrameHook() && !m_bShowCaptionAlways) || GetTabCount() == 0) return;

  CKTPDpi* pDpi = KTPDpiHelper();
  // A copy, so the change below does not alter m_rcHeader.
  CRect rcBand = m_rcHeader;
  // Without a frame hook RepositionCaptionButtons returns at once and the band still starts at 0,
  // so the space of the toolbar is taken off here.
  if (!HasFrameHook() && m_bShowQuickAccess && !m_bShowQuickAccessBelow) {
    const int nCustomize = m_pControlCustomizeQuickAccess
                               ? m_pControlCustomizeQuickAccess->GetRect().Width() + pDpi->ScaleX(2)
                               : pDpi->ScaleX(12);
    rcBand.left = m_rcQuickAccess.right + nCustomize;
  }

  // The entries are in tab order, so the run's indices can be passed straight back to GetTab.
  std::vector<KTPRibbonHeaderTab> tabs(GetTabCount());
  for (int i = 0; i < GetTabCount(); i++) {
    CKTPRibbonTab* pTab = GetTab(i);
    tabs[i].bVisible = pTab->IsVisible();
    tabs[i].nColor = pTab->GetContextColor();
    tabs[i].strCaption = pTab->GetContextCaption();
    const CRect rcTab = pTab->GetRect();
    tabs[i].nLeft = rcTab.left;
    tabs[i].nRight = rcTab.right;
  }
  for (const KTPRibbonHeaderRun& run : KTPRibbonContextHeaders(tabs, m_rcCaption.top + pDpi->ScaleY(4),
                                                               m_rcCaption.bottom, rcBand.left, rcBand.right,
                                                               pDpi->ScaleX(40))) {
    auto* pHeader = new CKTPRibbonTabContextHeader(GetTab(run.nFirstTab));
    pHeader->m_pLastTab = GetTab(run.nLastTab);
    pHeader->m_rcHeader = run.rc;
    m_contextHeaders.Add(pHeader);
    for (int i = run.nFirstTab; i <= run.nLastTab; i++) GetTab(i)->SetContextHeader(pHeader);
  }
  // The frame title gives way to the headers.
  if (m_contextHeaders.GetCount() > 0) {
    // Spans from the first header to the last, including the gaps between them, so the title is
    // not placed between two headers.
    const CRect rcSpan(m_contextHeaders.GetAt(0)->m_rcHeader.left, m_rcCaption.top + pDpi->ScaleY(6),
                       m_contextHeaders.GetAt(m_contextHeaders.GetCount() - 1)->m_rcHeader.right,
                       m_rcCaption.bottom);
    m_rcCaptionText = KTPRibbonTitleBesideHeaders(m_rcCaptionText, rcSpan, rcBand, pDpi->ScaleX(4));
  }
}
