/*
 * Does the ribbon's layout arithmetic on plain numbers, style bits and captions, without touching
 * a window or a control. The bar collects the facts, calls these functions during a layout pass
 * and applies the results. They keep no state between calls. The caption height is worked out
 * first, as it is one of the parts of the bar's height. The context headers come before the title,
 * which is then moved out of their way.
 */
#include "toolkit/ribbon/layout/KTPRibbonBarLayout.h"

#include <algorithm>

// A toolbar below adds its own row and one unit; without it, a bar with no visible groups gets two
// units under the tabs. A caption of 30, tabs of 24 and groups of 92 give 146, or 174 with a
// toolbar of 27 below. Without groups and toolbar the result is 56.
int KTPRibbonBarHeight(const KTPRibbonBarHeightFacts& facts) {
  int nHeight = facts.nFrameTop + facts.nCaption + facts.nVisibleGroups + facts.nTabs;
  if (facts.bQuickAccessBelow)
    nHeight += facts.y1 + facts.nQuickAccess;
  else if (facts.nVisibleGroups == 0)
    nHeight += facts.y2;
  return nHeight;
}

BOOL KTPRibbonBarFits(int nLength, int nMinWidth, int nSiteHeight, int nMinHeight) {
  // A minimum height of -1 means that the minimum width serves for both directions.
  return nLength >= nMinWidth && nSiteHeight >= (nMinHeight == -1 ? nMinWidth : nMinHeight);
}

int KTPRibbonCaptionHeight(const KTPRibbonCaptionFacts& facts) {
  int nCaption = facts.bHasCaption ? facts.nLookCaption : 0;
  if (facts.bQuickAccessAbove && facts.bOwnCaptionShown) {
    const BOOL bLessMargin = !facts.bFrameHook || facts.bComposited;
    // The toolbar can only raise the caption. With a look height of 30, a toolbar of 36 and a
    // margin of 5, the result is 31, or 36 on a hooked frame without composition.
    nCaption = std::max(nCaption, facts.nQuickAccess - (bLessMargin ? facts.nQuickAccessMargin : 0));
  }
  return nCaption;
}

std::vector<KTPRibbonHeaderRun> KTPRibbonContextHeaders(const std::vector<KTPRibbonHeaderTab>& tabs, int nTop,
                                                        int nBottom, int nBandLeft, int nBandRight,
                                                        int nMinWidth) {
  std::vector<KTPRibbonHeaderRun> headers;
  bool bInRun = false;
  for (size_t i = 0; i < tabs.size(); i++) {
    const KTPRibbonHeaderTab& tab = tabs[i];
    // A hidden or plain tab ends the run, so equal tabs on both sides of it get separate headers.
    if (!tab.bVisible || tab.nColor == 0 || tab.strCaption.IsEmpty()) {
      bInRun = false;
      continue;
    }
    if (bInRun) {
      // bInRun is true only after a header was added, so back() is valid here.
      const KTPRibbonHeaderTab& first = tabs[headers.back().nFirstTab];
      if (first.nColor == tab.nColor && first.strCaption == tab.strCaption) {
        headers.back().nLastTab = static_cast<int>(i);
        headers.back().rc.right = tab.nRight;
        continue;
      }
    }
    KTPRibbonHeaderRun run;
    run.nFirstTab = run.nLastTab = static_cast<int>(i);
    run.rc.SetRect(tab.nLeft, nTop, tab.nRight, nBottom);
    headers.push_back(run);
    bInRun = true;
  }
  if (headers.empty()) return headers;

  // From the left: pushed right of the band's edge and of each other.
  int nEdge = nBandLeft;
  for (KTPRibbonHeaderRun& header : headers) {
    // The headers run from left to right, so once one is clear of the edge the later ones need no
    // push.
    if (header.rc.left >= nEdge) break;
    header.rc.left = nEdge;
    // With an edge of 100 and a minimum of 40, a header at 60 to 120 becomes 100 to 140, and 140
    // is the edge for the next.
    if (header.rc.Width() < nMinWidth) header.rc.right = header.rc.left + nMinWidth;
    nEdge = header.rc.right;
  }
  const int nLeftPassEnd = nEdge;
  // From the right: pulled left of the band's right edge and of each other.
  int nRightEdge = nBandRight;
  for (auto it = headers.rbegin(); it != headers.rend(); ++it) {
    if (it->rc.right <= nRightEdge) break;
    it->rc.right = nRightEdge;
    if (it->rc.Width() < nMinWidth) it->rc.left = it->rc.right - nMinWidth;
    nRightEdge = it->rc.left;
    // The headers no longer fit between the two edges, so none are returned rather than some that
    // overlap.
    if (it->rc.left < nLeftPassEnd) return {};
  }
  return headers;
}

KTPRibbonCaptionButtons KTPRibbonCaptionButtonsFor(DWORD dwStyle, DWORD dwExStyle, BOOL bCloseGrayed,
                                                    BOOL bComposited) {
  KTPRibbonCaptionButtons buttons;
  const BOOL bSysMenu = (dwStyle & WS_SYSMENU) && !(dwExStyle & WS_EX_TOOLWINDOW);
  buttons.bCloseEnabled = bSysMenu && !bCloseGrayed;
  BOOL bMinMax = bSysMenu && (dwStyle & (WS_MAXIMIZEBOX | WS_MINIMIZEBOX));
  // A maximised child window gets no minimise, maximise or restore button here.
  if ((dwStyle & WS_MAXIMIZE) && (dwStyle & WS_CHILD)) bMinMax = FALSE;
  buttons.bMaximizeEnabled = (dwStyle & WS_MAXIMIZEBOX) != 0;
  buttons.bMinimizeEnabled = (dwStyle & WS_MINIMIZEBOX) != 0;
  // On a composited frame the system draws its own buttons.
  if (!bComposited) {
    buttons.bClose = (dwStyle & WS_SYSMENU) != 0;
    if (bMinMax) {
      buttons.bRestore = (dwStyle & WS_MAXIMIZE) != 0;
      buttons.bMaximize = !buttons.bRestore;
      buttons.bMinimize = TRUE;
    }
  }
  // Counts the buttons the frame has but the ribbon does not draw. A composited frame with close,
  // maximise and minimise gives 3.
  if (buttons.bCloseEnabled && !buttons.bClose) buttons.nFrameButtonsNotShown++;
  if ((dwStyle & WS_MAXIMIZEBOX) && !buttons.bRestore && !buttons.bMaximize) buttons.nFrameButtonsNotShown++;
  if ((dwStyle & WS_MINIMIZEBOX) && !buttons.bMinimize) buttons.nFrameButtonsNotShown++;
  return buttons;
}

CRect KTPRibbonTitleBesideHeaders(const CRect& rcTitle, const CRect& rcHeaders, const CRect& rcBand, int nInset) {
  CRect rcMeet;
  if (!rcMeet.IntersectRect(&rcTitle, &rcHeaders)) return rcTitle;
  const int nWidth = rcTitle.Width();
  CRect rc = rcTitle;
  // The title moves to the side where its centre lies and keeps its width if the band allows. A
  // title at 300 to 500, headers at 450 to 600 and a band from 100 give 250 to 450, and an inset
  // of 4 makes it 254 to 446.
  if (rcHeaders.CenterPoint().x < rcTitle.CenterPoint().x) {
    rc.left = rcHeaders.right;
    rc.right = rcHeaders.right + nWidth <= rcBand.right ? rcHeaders.right + nWidth : rcBand.right;
  } else if (rcHeaders.left - rcBand.left < nWidth) {
    // Too little room on the left for the full width, so the title takes all there is.
    rc.left = rcBand.left;
    rc.right = rcHeaders.left;
  } else {
    rc.left = rcHeaders.left - nWidth;
    rc.right = rcHeaders.left;
  }
  rc.left += nInset;
  rc.right -= nInset;
  return rc;
}
