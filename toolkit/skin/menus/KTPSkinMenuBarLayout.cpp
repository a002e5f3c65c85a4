#include "toolkit/skin/menus/KTPSkinMenuBarLayout.h"

int KTPSkinLayoutMenuBar(const KTPSkinMenuBarItemFacts* pItems, int nCount, const RECT& rcBar, int cyRow,
                         RECT* pRects) {
  int x = rcBar.left;
  int y = rcBar.top;
  for (int i = 0; i < nCount; ++i) {
    const int cx = pItems[i].cx;
    if (i > 0 && x + cx > rcBar.right) {
      x = rcBar.left;
      y += cyRow;
    }
    pRects[i] = RECT{x, y, x + cx, y + cyRow};
    x += cx;
  }
  // Only the last row is packed to the right, and only its trailing run of
  // right-justified items: an ordinary item ends the run.
  int nMargin = rcBar.right;
  for (int i = nCount - 1; i >= 0; --i) {
    const BOOL bQualifies = pItems[i].bRightJustify || pItems[i].nKind == ktpMenuBarItemMdiButton;
    if (!bQualifies || pRects[i].top != y) break;
    const int cx = pRects[i].right - pRects[i].left;
    pRects[i].right = nMargin;
    pRects[i].left = nMargin - cx;
    nMargin -= cx;
  }
  return y + cyRow * (nCount > 0 ? 1 : 0) + 1;
}
