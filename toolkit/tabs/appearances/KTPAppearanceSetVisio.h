#pragma once
// CAppearanceSetVisio: the tabs as full-width title bars stacked from the
// top, the selected tab's page shown between its bar and the next; the bars
// after the selected one gather at the bottom of the control. There is no
// header band. Owned by the paint manager; UI thread only.

#include "toolkit/tabs/appearances/KTPTabPaintManagerTheme.h"

class CAppearanceSetVisio : public CKTPTabPaintManagerTheme {
 public:
  CAppearanceSetVisio() {
    m_rcHeaderMargin = CRect(0, 0, 0, 0);
    m_bHorizontalCaptions = TRUE;
  }

  CRect GetHeaderRect(CRect rcControl, CKTPTabManager* pTabManager) override;
  CRect GetClientRect(CRect rcControl, CKTPTabManager* pTabManager) override;
  void DrawTabControl(CKTPTabManager* pTabManager, CDC* pDC, CRect rcControl) override;
  void LayoutItems(CKTPTabManager* pTabManager, CDC* pDC, CRect rcControl) override;
  void AdjustClientRect(CKTPTabManager* pTabManager, CRect& rcClient) override;
  void DrawTabItem(CDC* pDC, CKTPTabManagerItem* pItem) override;
  int GetDefaultColorSet() override { return 1; }
};
