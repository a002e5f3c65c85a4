#pragma once
// The ribbon bar's layout arithmetic that needs no window: its height for a
// width, whether it shows at all, the caption's height, and the context
// headers over runs of context tabs. The bar (KTPRibbonBarCalc.cpp) gathers
// the facts and applies the answers; tests give the facts directly.

#include <windows.h>

#include <vector>

#include "platform/platform.h"

// What the height depends on.
struct KTPRibbonBarHeightFacts {
  int nFrameTop = 0;       // the frame's top border on a composited frame
  int nCaption = 0;        // the caption band
  int nVisibleGroups = 0;  // 0 when groups are hidden, no tab is selected or the ribbon is minimised
  int nTabs = 0;
  int nQuickAccess = 0;    // the quick-access toolbar's height with its margin
  BOOL bQuickAccessBelow = FALSE;  // shown, below the ribbon
  int y1 = 1, y2 = 2;              // the scaled lengths
};

int KTPRibbonBarHeight(const KTPRibbonBarHeightFacts& facts);

// A ribbon narrower than the minimum width, or in a site lower than the
// minimum height (-1: the minimum width), is hidden.
BOOL KTPRibbonBarFits(int nLength, int nMinWidth, int nSiteHeight, int nMinHeight);

// The caption band's height: the look's caption height when the ribbon has a
// caption (a frame hook, or its own caption shown); with the quick-access
// toolbar above in the ribbon's own caption, at least the toolbar's height
// (less its margin without a frame hook or on a composited frame).
struct KTPRibbonCaptionFacts {
  BOOL bHasCaption = FALSE;
  int nLookCaption = 0;
  BOOL bOwnCaptionShown = FALSE;
  BOOL bQuickAccessAbove = FALSE;  // shown, above the ribbon
  int nQuickAccess = 0;
  int nQuickAccessMargin = 0;
  BOOL bFrameHook = FALSE;
  BOOL bComposited = FALSE;
};

int KTPRibbonCaptionHeight(const KTPRibbonCaptionFacts& facts);

// One tab as the context headers see it.
struct KTPRibbonHeaderTab {
  BOOL bVisible = FALSE;
  int nColor = 0;  // 0: an ordinary tab
  CString strCaption;
  int nLeft = 0, nRight = 0;
};

struct KTPRibbonHeaderRun {
  int nFirstTab = 0, nLastTab = 0;
  CRect rc{0, 0, 0, 0};
};

// The headers over runs of neighbouring visible context tabs with the same
// colour and caption, each from its first tab's left to its last tab's
// right at (nTop, nBottom), then kept inside the band [nBandLeft,
// nBandRight]: headers that start left of the band (or of the header before)
// move right and keep at least nMinWidth, headers that end past the band's
// right move left likewise; when the two passes cross, there is no room and
// no header is shown.
std::vector<KTPRibbonHeaderRun> KTPRibbonContextHeaders(const std::vector<KTPRibbonHeaderTab>& tabs, int nTop,
                                                        int nBottom, int nBandLeft, int nBandRight,
                                                        int nMinWidth);

// Which caption buttons the ribbon shows for a site window, from its styles
// (in the order the ribbon places them, right to left) and how many frame
// buttons exist that the ribbon does not show (the band leaves room for
// each).
struct KTPRibbonCaptionButtons {
  BOOL bClose = FALSE, bCloseEnabled = FALSE;
  BOOL bRestore = FALSE, bMaximize = FALSE, bMaximizeEnabled = FALSE;
  BOOL bMinimize = FALSE, bMinimizeEnabled = FALSE;
  int nFrameButtonsNotShown = 0;
};

// bCloseGrayed: SC_CLOSE is grayed or disabled in the system menu.
KTPRibbonCaptionButtons KTPRibbonCaptionButtonsFor(DWORD dwStyle, DWORD dwExStyle, BOOL bCloseGrayed,
                                                    BOOL bComposited);

// The frame title's place when it meets the context headers' span: beside
// them (right of them when their centre lies left of the title's, else left
// of them), within the band, both edges inset by nInset. Unchanged when it
// does not meet them.
CRect KTPRibbonTitleBesideHeaders(const CRect& rcTitle, const CRect& rcHeaders, const CRect& rcBand, int nInset);
