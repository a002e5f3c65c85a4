#pragma once
// CKTPRibbonMarkupTheme: a ribbon painter whose pieces are XAML theme parts
// (CKTPMarkupThemePart) read from a style archive and rendered into their
// rectangles; what has no part is drawn with GDI in system colours. Where the
// archive comes from is the concrete painter's business (LoadParts).
//
// CKTPRibbonThemeOffice2007System: the painter a look without a ribbon
// painter of its own makes (through the command bars' ribbon entry points):
// its parts come from the "KTP_IDR_OFFICE2007SYSTEM_STYLE" style archive of
// the style module, its colours from the system.
//
// A missing archive or entry leaves parts empty; an empty part renders
// nothing. A context colour outside 1 .. 7 draws as an ordinary tab and has
// no header part. UI thread only.

#include <windows.h>

#include <array>

#include "platform/platform.h"
#include "toolkit/commandbars/frame/markup/KTPMarkupThemePart.h"
#include "toolkit/ribbon/paint/KTPRibbonPaintManager.h"

class CKTPMarkupContext;
class CKTPMarkupUIElement;

// The parts whose caption texts the painter sets before rendering.
class CKTPRibbonMarkupThemePartGroup : public CKTPMarkupThemePart {};
class CKTPRibbonMarkupThemePartSystemMenu : public CKTPMarkupThemePart {};

class CKTPRibbonMarkupTheme : public CKTPRibbonPaintManager {
  DECLARE_DYNAMIC(CKTPRibbonMarkupTheme)

 public:
  // The indexed parts; the context ones run in the colours' alphabetical
  // order Blue, Cyan, Green, Orange, Purple, Red, Yellow.
  enum {
    PartCaptionActive = 0,
    PartCaptionInactive = 1,
    PartSystemButtonNormal = 2,
    PartSystemButtonPopuped = 3,
    PartSystemButtonSelected = 4,
    PartGroupControlEntry = 5,
    PartGroupControlEntryLeft = 6,
    PartGroupControlEntryLeftRight = 7,
    PartGroupControlEntryRight = 8,
    PartGroupRect = 9,
    PartScrollButtonLeft = 17,
    PartScrollButtonRight = 18,
    PartTabHighlighted = 19,
    PartTabSelected = 20,
    PartTabSelectedFocused = 21,
    PartTabSelectedHighlighted = 22,
    PartContextTab = 23,
    PartTabSelectedColor = 30,
    PartBackstageCaptionLeft = 51,
    PartBackstageCaptionRight = 52,
    IndexedPartCount = 53,
  };
  // The named parts, in loading order after the indexed ones.
  enum {
    NamedPopupBarEntry = 0,
    NamedPopupBarButtonNormal,
    NamedPopupBarButtonSelected,
    NamedSystemMenuNormal,
    NamedSystemMenuSelected,
    NamedSystemMenuPopuped,
    NamedGroupNormal,
    NamedGroupHighlighted,
    NamedGroupPopupNormal,
    NamedGroupPopupPopuped,
    NamedGroupPopupSelected,
    NamedGroupPopupToolBar,
    NamedBackstageBackLeft,
    NamedBackstageBackRight,
    NamedPartCount,
  };

  explicit CKTPRibbonMarkupTheme(CKTPPaintManager* pPaintManager);
  ~CKTPRibbonMarkupTheme() override;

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
  // The file tab in caption-only mode: its fill and the back arrow.
  void DrawBackstageBackButton(CDC* pDC, const CRect& rc, BOOL bSelected);
  void DrawGroupsScrollButton(CDC* pDC, CKTPControl* pButton, BOOL bLeft) override;
  void DrawPopupToolBarFrame(CDC* pDC, CKTPCommandBar* pBar) override;
  void FillSystemPopupBar(CDC* pDC, CKTPCommandBar* pBar) override;
  CSize DrawSystemPopupBarButton(CDC* pDC, CKTPControl* pButton) override;
  BOOL DrawControlGroupEntry(CDC* pDC, CKTPControl* pControl) override;
  void DrawGroupPopupToolBar(CDC* pDC, CKTPRibbonGroup* pGroup) override;
  CSize GetGroupOptionButtonSize() override;

  // Loads the parts from the painter's archive (again with bReload).
  virtual void LoadParts(BOOL bReload) = 0;
  // The translucent strip behind the quick-access controls; nothing here.
  virtual void DrawQuickAccessArea(CDC* pDC, CKTPRibbonBar* pRibbonBar);
  virtual BOOL QueryFlag(int nFlag);

  // Loads every part from the open archive into the context (NULL: the
  // painter's own); nothing once loaded.
  void LoadPartsFromArchive(HZIP hZip, CKTPMarkupContext* pContext);
  // Parses the markup in the painter's context and renders it; nothing for
  // text that does not parse.
  void RenderMarkupString(CDC* pDC, CRect rc, LPCWSTR lpszMarkup);
  // Renders indexed part nPart (0 .. 52); nothing for another index.
  void DrawPart(CDC* pDC, CRect rc, int nPart);

  // The archive entry of indexed part nPart, of named part nNamed; NULL
  // outside the tables.
  static LPCWSTR GetPartEntryName(int nPart);
  static LPCWSTR GetNamedPartEntryName(int nNamed);
  // A context colour's position in the parts' colour order (0 Blue .. 6
  // Yellow); -1 for 0 and any value outside 1 .. 7.
  static int GetContextColorPartOffset(int nContextColor);

  // Both load the parts first when they were asked for at first use.
  CKTPMarkupThemePart* GetPart(int nPart);
  CKTPMarkupThemePart* GetNamedPart(int nNamed);
  CKTPMarkupContext* GetMarkupContext() const { return m_pMarkupContext; }
  BOOL IsPartsLoaded() const { return m_bPartsLoaded; }

  COLORREF m_clrOptionGlyph = 0;
  COLORREF m_clrGroupCaption = 0;
  COLORREF m_clrActiveCaptionText = 0;
  COLORREF m_clrInactiveCaptionText = 0;
  COLORREF m_clrButtonText = 0;
  COLORREF m_clrQuickAccessHotBackground = static_cast<COLORREF>(-1);
  COLORREF m_clrQuickAccessPressedBackground = static_cast<COLORREF>(-1);
  COLORREF m_clrSystemButtonBackground = 0;
  COLORREF m_clrSystemButtonHighlightedBackground = 0;
  CString m_strStyleName;
  CString m_strStyleVariant;

 protected:
  // The site's title in the caption-text rectangle (lower by half the top
  // border for a maximised site), composited or plain.
  void DrawCaptionTitle(CDC* pDC, CKTPRibbonBar* pRibbonBar, BOOL bActive);
  // Releases the context after the parts parsed in it have gone.
  struct ContextHolder {
    ContextHolder() = default;
    ~ContextHolder();
    ContextHolder(const ContextHolder&) = delete;
    ContextHolder& operator=(const ContextHolder&) = delete;
    CKTPMarkupContext* pContext = nullptr;
  };
  // Asks for the parts at their first use (GetPart, GetNamedPart) instead
  // of now: a look that never paints a ribbon never parses them, and a
  // theme switch does not pay for them.
  void LoadPartsOnFirstUse() {
    if (!m_bPartsLoaded) m_bPartsWanted = TRUE;
  }
  // Loads the parts asked for at first use, once.
  void LoadWantedParts();
  BOOL m_bPartsLoaded = FALSE;
  BOOL m_bPartsWanted = FALSE;
  ContextHolder m_contextHolder;
  CKTPMarkupContext* m_pMarkupContext = nullptr;
  std::array<CKTPMarkupThemePart, IndexedPartCount> m_parts;
  std::array<CKTPMarkupThemePart, 3> m_partsPopupBar;
  std::array<CKTPRibbonMarkupThemePartSystemMenu*, 3> m_pSystemMenuParts{};
  std::array<CKTPRibbonMarkupThemePartGroup*, 6> m_pGroupParts{};
  std::array<CKTPMarkupThemePart*, 2> m_pBackstageParts{};
};

class CKTPRibbonThemeOffice2007System : public CKTPRibbonMarkupTheme {
  DECLARE_DYNAMIC(CKTPRibbonThemeOffice2007System)

 public:
  static constexpr LPCWSTR kStyleName = L"KTP_IDR_OFFICE2007SYSTEM_STYLE";

  explicit CKTPRibbonThemeOffice2007System(CKTPPaintManager* pPaintManager);
  ~CKTPRibbonThemeOffice2007System() override;

  void RefreshMetrics() override;
  BOOL DrawQuickAccessCustomizeButton(CDC* pDC, CKTPControl* pButton) override;
  int GetCaptionHeight(CKTPRibbonBar* pRibbonBar) override;
  void LoadParts(BOOL bReload) override;
  void DrawQuickAccessArea(CDC* pDC, CKTPRibbonBar* pRibbonBar) override;

  // The strip's markup for its width and height: a rounded path.
  static CString FormatQuickAccessMarkup(int cx, int cy);

 private:
  // The strip parsed for m_szQuickAccess; parsed again when that changes.
  CKTPMarkupUIElement* m_pQuickAccessElement = nullptr;
  CSize m_szQuickAccess{0, 0};
};
