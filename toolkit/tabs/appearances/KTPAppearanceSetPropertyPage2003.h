#pragma once
// CAppearanceSetPropertyPage2003: property-page tabs whose edge at the start
// of the row slants at 45 degrees, so each tab reaches back under its
// neighbour; outlined with two inner highlight lines, the selected tab in
// its own outline colour and white, merged with the client area.
// Owned by the paint manager; UI thread only.

#include "toolkit/tabs/appearances/KTPTabPaintManagerTheme.h"

class CAppearanceSetPropertyPage2003 : public CKTPTabPaintManagerTheme {
 public:
  CAppearanceSetPropertyPage2003();

  void DrawTabItem(CDC* pDC, CKTPTabManagerItem* pItem) override;
  CRect DrawBackground(CKTPTabManager* pTabManager, CDC* pDC, CRect rcControl) override;
  // The slant reaches one row height back from the item's start.
  CRect GetItemBounds(CKTPTabManagerItem* pItem) override;
  CRect GetHeaderMargin() override;
  int GetDefaultColorSet() override { return 4; }

 public:
  // Outlines a hot tab in the state-button border colour. Off by default.
  BOOL m_bHotTracking = FALSE;

 protected:
  // A polyline through absolute points (the last one not painted); a colour
  // of -1 draws nothing.
  static void DrawOutline(CDC* pDC, COLORREF clr, const POINT* pts, int nCount);
};
