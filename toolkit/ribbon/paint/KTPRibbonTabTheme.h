#pragma once
// The ribbon's tab row is an ordinary tab row whose appearance and colour
// set hand the painting to the ribbon painter, so that the tabs look like
// the rest of the ribbon's theme. CKTPRibbonTabTheme is that appearance,
// CKTPRibbonTabColorSet that colour set; the ribbon painter makes both when
// it makes the row's tab paint manager, which owns them from then on. Every
// item they see is a CKTPRibbonTab of a CKTPRibbonControlTab; an item of any
// other tab row gets the flat appearance's and the Office 2003 set's own
// drawing. UI thread only.

#include "toolkit/tabs/appearances/KTPAppearanceSetPropertyPageFlat.h"
#include "toolkit/tabs/colorsets/KTPTabColorSetOffice2003.h"

class CKTPRibbonBar;
class CKTPRibbonControlTab;
class CKTPRibbonPaintManager;

class CKTPRibbonTabTheme : public CAppearanceSetPropertyPageFlat {
 public:
  // pRibbonPaintManager: the painter that made it (not owned; it owns the
  // tab paint manager that owns this appearance, so it outlives it).
  explicit CKTPRibbonTabTheme(CKTPRibbonPaintManager* pRibbonPaintManager);

  // The ribbon painter's tabs height and one scaled pixel.
  int GetRowHeight(CKTPTabManager* pTabManager) override;
  // The bands behind the context tabs first, then the flat drawing.
  void DrawTabControl(CKTPTabManager* pTabManager, CDC* pDC, CRect rcControl) override;
  // The ribbon painter draws the tab, the tab paint manager its caption
  // and icon.
  void DrawTabItem(CDC* pDC, CKTPTabManagerItem* pItem) override;
  // Measuring (DT_CALCRECT) is a plain DrawText; drawing goes composited
  // where the text lies on the ribbon's glass caption.
  void DrawText(CDC* pDC, CKTPTabManager* pTabManager, CString& strText, LPRECT lpRect, UINT nFormat) override;
  int GetDefaultColorSet() override { return 1; }

  // The ribbon tab control and its ribbon bar behind a tab manager; null for
  // a tab row that is not a ribbon's.
  static CKTPRibbonControlTab* GetRibbonControlTab(CKTPTabManager* pTabManager);
  static CKTPRibbonBar* GetRibbonBar(CKTPTabManager* pTabManager);

 public:
  CKTPRibbonPaintManager* pRibbonPaintManager;
};

class CKTPRibbonTabColorSet : public CKTPTabColorSetOffice2003 {
 public:
  void RefreshColors() override;
  // The caption colour of a ribbon tab; see the .cpp for the states of a
  // minimised ribbon and of the backstage view.
  COLORREF SetTextColor(CDC* pDC, CKTPTabManagerItem* pItem) override;

 public:
  // While the backstage view shows, the selected tab's caption is drawn in
  // the colour of an unselected one.
  int bDeselectOnBackstage = 1;
};
