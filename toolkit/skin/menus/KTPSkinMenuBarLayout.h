#pragma once
// The arithmetic of a skinned menu bar, kept apart from windows and DCs so
// that it can be checked as plain numbers: the kind and width of each item
// go in, the item rectangles and the bar's bottom come out.
//
// Items flow left to right and wrap into a new row when an item (other than
// the first) would pass the bar's right edge; every row is cyRow high. Then,
// walking back from the last item, right-justified items and MDI buttons on
// the last row are packed against the right edge, until the first item that
// is neither. The bar ends one pixel below its last row, for the line under
// it.

#include <windows.h>

enum KTPSkinMenuBarItemKind {
  ktpMenuBarItemText = 0,
  ktpMenuBarItemSeparator = 1,
  ktpMenuBarItemChildIcon = 2,  // the maximized MDI child's icon (its system menu)
  ktpMenuBarItemMdiButton = 3,  // the maximized MDI child's minimize, restore or close
};

struct KTPSkinMenuBarItemFacts {
  int nKind;           // KTPSkinMenuBarItemKind
  int cx;              // width in the bar
  BOOL bRightJustify;  // MFT_RIGHTJUSTIFY
};

// Lays out nCount items in the bar whose left, top and right edges rcBar
// gives; pRects receives one rectangle per item (window coordinates, like
// rcBar). Returns the bar's bottom: the last row's bottom plus one; rcBar's
// top plus one for no items.
int KTPSkinLayoutMenuBar(const KTPSkinMenuBarItemFacts* pItems, int nCount, const RECT& rcBar, int cyRow,
                         RECT* pRects);
