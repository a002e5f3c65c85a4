#pragma once
// CKTPRibbonThemeResource: the ribbon painter of the bitmap look. Every
// piece of a ribbon is drawn from a named image of the process-wide image
// store (KTPResourceImages(), the style the look loaded); colours and
// metrics come from the style's INI text, section "Ribbon" (and "Window"
// for the flat frame). An image holds its states stacked top to bottom; the
// painter picks the state from the piece's flags and draws it as a
// nine-grid over the piece's rectangle.
//
// Made by CKTPResourceTheme::GetRibbonPaintManager, owned by that look (one
// reference), refreshed by it once and again whenever the ribbon bar sees a
// system colour change. Every image is optional: a missing one leaves its
// piece unpainted (the file tab then draws as a tool-bar button; context
// headers stop at the first header without its image). Without a loaded
// style nothing is drawn, measuring answers 0 x 0 (the option button always
// measures 15 x 14 scaled) and the INI values are unset. A tab whose context
// colour lies outside 1 .. 7 is an ordinary tab. UI thread only.

#include <windows.h>

#include "platform/platform.h"
#include "toolkit/ribbon/paint/KTPRibbonPaintManager.h"

class CKTPResourceImage;

class CKTPRibbonThemeResource : public CKTPRibbonPaintManager {
 public:
  explicit CKTPRibbonThemeResource(CKTPPaintManager* pPaintManager);

  void RefreshMetrics() override;
  void DrawGroup(CDC* pDC, CKTPRibbonGroup* pGroup) override;
  void FillGroupsArea(CDC* pDC, CKTPRibbonTab* pTab, CRect rcGroups) override;
  CSize DrawGroupPopupButton(CDC* pDC, CKTPControl* pButton, BOOL bDraw) override;
  void FillRibbonBar(CDC* pDC, CKTPRibbonBar* pRibbonBar) override;
  CSize DrawGroupOptionButton(CDC* pDC, CKTPControl* pButton, BOOL bDraw) override;
  void DrawContextHeaders(CDC* pDC, CKTPRibbonBar* pRibbonBar, CKTPRibbonTabContextHeaders* pHeaders) override;
  void DrawRibbonTab(CDC* pDC, CKTPRibbonTab* pTab) override;
  void FillContextTabsBackground(CDC* pDC, CKTPRibbonBar* pRibbonBar, CRect rcTabs) override;
  void FillGroupPopupToolBar(CDC* pDC, CKTPRibbonGroup* pGroup, CKTPCommandBar* pBar) override;
  BOOL DrawRibbonCaptionBar(CDC* pDC, CKTPRibbonBar* pRibbonBar, BOOL bActive) override;
  void DrawRibbonFrameCaption(CDC* pDC, CKTPRibbonBar* pRibbonBar, BOOL bActive) override;
  BOOL DrawQuickAccessCustomizeButton(CDC* pDC, CKTPControl* pButton) override;
  BOOL DrawQuickAccessMoreButton(CDC* pDC, CKTPControl* pButton) override;
  void DrawSystemButton(CDC* pDC, CKTPControl* pButton, CRect rc) override;
  void DrawGroupsScrollButton(CDC* pDC, CKTPControl* pButton, BOOL bLeft) override;
  void DrawPopupToolBarFrame(CDC* pDC, CKTPCommandBar* pBar) override;
  void FillSystemPopupBar(CDC* pDC, CKTPCommandBar* pBar) override;
  CSize DrawSystemPopupBarButton(CDC* pDC, CKTPControl* pButton) override;
  BOOL DrawControlGroupEntry(CDC* pDC, CKTPControl* pControl) override;
  int GetCaptionHeight(CKTPRibbonBar* pRibbonBar) override;
  CSize GetGroupOptionButtonSize() override;

  // The quick-access toolbar's strip in the caption, beside a round system
  // button only.
  virtual void DrawQuickAccessArea(CDC* pDC, CKTPRibbonBar* pRibbonBar);

  // --- The state each piece takes (0 = the top cell), from its flags. ---
  // The file tab's state of a "FILEBUTTON" of nCount (3 or 7) states.
  static int GetFileButtonState(int nCount, BOOL bEnabled, BOOL bPopuped, int nSelected);
  // The joined piece of a grouped control (of 5).
  static int GetControlGroupEntryState(BOOL bEnabled, int nSelected, int nPressed, BOOL bPopuped, BOOL bChecked);
  // An ordinary tab's state of "RIBBONTAB" (of 6); -1 when it is not drawn.
  static int GetTabState(BOOL bSelected, BOOL bHighlighted, BOOL bFocused, BOOL bPressed);

  // The number of states of "FILEBUTTON" ("Ribbon"/"FileButtonImageCount":
  // 7, any other value counts as 3).
  int m_nFileButtonImageCount = 0;

 protected:
  // The store's image of that name while a style is loaded; null otherwise.
  CKTPResourceImage* StyleImage(LPCWSTR lpszName) const;
  // The context image of a tab's colour ("CONTEXTTAB%s..." with the colour
  // word); null for a colour outside 1 .. 7 or a missing image.
  CKTPResourceImage* ContextImage(LPCWSTR lpszFormat, int nContextColor) const;
  BOOL IsStyleLoaded() const;
  // Draws the grouped controls' glass-aware button faces.
  BOOL DrawButtonImage(CDC* pDC, CKTPControl* pButton, LPCWSTR lpszImage, int nState, int nCount);
  // The round system button in the caption.
  void DrawCaptionSystemButton(CDC* pDC, CKTPControl* pButton, CRect rc);
  // The system button as a file tab.
  void DrawFileButton(CDC* pDC, CKTPControl* pButton, CRect rc);
};
