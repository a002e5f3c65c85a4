#pragma once
// Image-drawn tabs from the loaded resource set.
//
// CAppearanceSetPropertyPage2007: the selected and the hot tab are drawn
// from the state-coded image "RIBBONTAB" (six states), the client area
// from "TABCONTROLPAGE" (or "RIBBONGROUPS"). Images are drawn in the top
// orientation; on the other positions the picture is made off-screen and
// turned onto the tab. Without an image the colour set's plain fill stands
// in; a tab whose off-screen bitmap cannot be made keeps only its caption.
//
// CAppearanceSetPropertyPageAccess2007: every tab from "ACCESSTAB" (four
// states), each overlapping its right (lower) neighbour by half a row;
// nothing at all is drawn for a tab while no resource set is loaded, as
// its shape exists only in the set's images.
//
// The images are asked of the process-wide resource image store at every
// drawing and never kept. Owned by the paint manager; UI thread only.

#include "toolkit/tabs/appearances/KTPTabPaintManagerTheme.h"

class CAppearanceSetPropertyPage2007 : public CKTPTabPaintManagerTheme {
 public:
  CAppearanceSetPropertyPage2007();

  void DrawTabItem(CDC* pDC, CKTPTabManagerItem* pItem) override;
  CRect DrawBackground(CKTPTabManager* pTabManager, CDC* pDC, CRect rcControl) override;
  int GetDefaultColorSet() override { return 32; }
  // A tab's background in the top orientation, into rc.
  virtual void DrawTabImage(CDC* pDC, CKTPTabManagerItem* pItem, CRect rc);

 protected:
  // The background of a tab on a left, bottom or right row: drawn in the
  // top orientation off-screen and turned onto rcDest. The off-screen
  // picture starts as clrFill, or (bFromScreen) as what lies under rcDest.
  // FALSE when no off-screen bitmap could be made.
  BOOL DrawTurnedTabImage(CDC* pDC, CKTPTabManagerItem* pItem, CRect rcDest, int nPosition, BOOL bFromScreen,
                          COLORREF clrFill);
  // A tab's background on its row: the image, turned when the row is not
  // on top. Without the image the colour set fills the tab in place, so
  // that its gradient runs across the row as on every other tab.
  void DrawTabBackground(CDC* pDC, CKTPTabManagerItem* pItem, CRect rc, BOOL bFromScreen, COLORREF clrFill);
  // The state-coded image of the tabs, and how much shorter than the tab
  // the plain fill that stands in for it is.
  virtual LPCWSTR GetTabImageName() const { return L"RIBBONTAB"; }
  virtual int GetFallbackShortening() const { return 0; }
};

class CAppearanceSetPropertyPageAccess2007 : public CAppearanceSetPropertyPage2007 {
 public:
  // The image's slanted end needs at least this much height.
  static constexpr int kMinRowHeight = 24;

  void RefreshMetrics() override;
  void DrawTabItem(CDC* pDC, CKTPTabManagerItem* pItem) override;
  CRect DrawBackground(CKTPTabManager* pTabManager, CDC* pDC, CRect rcControl) override;
  void DrawTabImage(CDC* pDC, CKTPTabManagerItem* pItem, CRect rc) override;
  CRect GetItemBounds(CKTPTabManagerItem* pItem) override;
  CRect GetHeaderMargin() override;
  int GetDefaultColorSet() override { return 128; }

 protected:
  LPCWSTR GetTabImageName() const override { return L"ACCESSTAB"; }
  // The image's slanted end overlaps the next tab; the plain fill stops short.
  int GetFallbackShortening() const override { return 10; }
};
