#pragma once
// CColorSetWinNative (colour id 8): tabs, client pane, state buttons and
// navigate buttons drawn by the system's visual styles ("TAB" and
// "TOOLBAR"), with the caption colours the style gives; wherever a style is
// not available it draws as the default set. RefreshColors opens both
// styles, the destructor closes them.

#include "toolkit/common/system/KTPWinThemeWrapper.h"
#include "toolkit/tabs/colorsets/KTPTabPaintManagerColorSet.h"

class CColorSetWinNative : public CKTPTabColorSetDefault {
 public:
  CColorSetWinNative();
  ~CColorSetWinNative() override = default;

  void RefreshColors() override;
  BOOL IsAppThemed() override;
  COLORREF FillClient(CDC* pDC, CRect rc, CKTPTabManager* pTabManager) override;
  COLORREF FillTabFace(CDC* pDC, CRect rc, CKTPTabManagerItem* pItem) override;
  void FillStateButton(CDC* pDC, CRect rc, CKTPTabManagerItem* pItem) override;
  void AdjustHeaderClip(CDC* pDC, CRect rcHeader, CKTPTabManager* pTabManager) override;
  void DrawNavigateButton(CDC* pDC, CKTPTabManagerNavigateButton* pButton, CRect rc) override;

  // The two styles, for a host (or a test) that routes their calls.
  CKTPWinThemeWrapper& GetTabTheme() { return m_themeTab; }
  CKTPWinThemeWrapper& GetToolbarTheme() { return m_themeToolbar; }

 private:
  // Draws a top-oriented tab part turned onto a row at another position.
  void DrawTurnedPart(CDC* pDC, const CRect& rc, int nPosition, int nPart, int nState);

  CKTPWinThemeWrapper m_themeTab;
  CKTPWinThemeWrapper m_themeToolbar;
};
