#pragma once
// CKTPRibbonOffice2013Theme: the ribbon painter of the flat looks. It keeps
// the markup painter's parts for group frames, the system button, the
// quick-access and popup pieces, and draws the tabs, the tab row and the
// groups area as flat fills, the context headers as two colour bands, and an
// optional background motif at the top right of the ribbon. Its colours
// come from the theme INI (each key with a built-in default); the INI's
// colours are also published to its markup context as brushes under
// "Theme.Colors" so that the parts can use them. Parts come from the style
// module's "XAML_STYLE" archive.
//
// CKTPRibbonThemeNativeWindows10 / ...11: the same with the system accent
// worked in (accent brushes for the parts, tab borders, coloured groups
// areas, flat context headers). CKTPRibbonThemeVisualStudio2015 ... 2022:
// the Office 2013 painter under names of their own.
//
// A context colour outside 1 .. 7 draws as an ordinary tab everywhere: its
// colours are those of the "none" entry. UI thread only.

#include <windows.h>

#include <array>

#include "platform/platform.h"
#include "toolkit/common/drawing/KTPPaintManagerCustomAccentColorProvider.h"
#include "toolkit/markup/extensions/KTPMarkupStaticExtension.h"
#include "toolkit/ribbon/paint/markup/KTPRibbonMarkupTheme.h"

class CKTPRibbonTabColorSet;

class CKTPRibbonOffice2013Theme : public CKTPRibbonMarkupTheme {
  DECLARE_DYNAMIC(CKTPRibbonOffice2013Theme)

 public:
  static constexpr LPCWSTR kStyleArchiveName = L"XAML_STYLE";

  // "Theme" with one child "Colors" holding a solid brush per INI colour,
  // read when the node is made.
  class CThemeStaticExtension : public CKTPMarkupStaticExtension {
   public:
    CThemeStaticExtension();
    // The leaves' names in the order they are added.
    static int GetLeafCount();
    static LPCWSTR GetLeafName(int nLeaf);
  };

  // Border, back and text of one context colour.
  struct ContextColors {
    COLORREF clrBorder;
    COLORREF clrBack;
    COLORREF clrText;
  };

  explicit CKTPRibbonOffice2013Theme(CKTPPaintManager* pPaintManager);
  ~CKTPRibbonOffice2013Theme() override;

  void RefreshMetrics() override;
  void FillRibbonBar(CDC* pDC, CKTPRibbonBar* pRibbonBar) override;
  void DrawContextHeaders(CDC* pDC, CKTPRibbonBar* pRibbonBar, CKTPRibbonTabContextHeaders* pHeaders) override;
  void DrawRibbonTab(CDC* pDC, CKTPRibbonTab* pTab) override;
  BOOL DrawRibbonCaptionBar(CDC* pDC, CKTPRibbonBar* pRibbonBar, BOOL bActive) override;
  void DrawRibbonFrameCaption(CDC* pDC, CKTPRibbonBar* pRibbonBar, BOOL bActive) override;
  void DrawSystemButton(CDC* pDC, CKTPControl* pButton, CRect rc) override;
  // The system's caption height on a composited frame, else the theme's
  // (the INI's "CaptionHeight" held to 0 .. kKTPFrameMaxCaptionHeight before
  // it is scaled).
  int GetCaptionHeight(CKTPRibbonBar* pRibbonBar) override;
  // Reads the style name and loads the parts from "XAML_STYLE" (again with
  // bReload); a module without the archive leaves them empty.
  void LoadParts(BOOL bReload) override;

  // The motif drawn at the top right (0 none, 1 .. 14); stored, no redraw.
  virtual void SetBackgroundImage(int nImage);
  // The motif's image name: style, scheme, size by DPI and the motif's
  // word; empty without a motif or without a theme INI.
  virtual CString GetBackgroundImageName();
  // The motif over the caption (and tab row), right-aligned, as high as
  // they are; nothing when the image store lacks it.
  virtual void DrawBackgroundImage(CDC* pDC, CKTPRibbonBar* pRibbonBar);
  // The look's ribbon option, kept for the drawing.
  virtual void SetRibbonOption(int nOption) { m_nRibbonOption = nOption; }

  int GetRibbonOption() const { return m_nRibbonOption; }
  int GetBackgroundImage() const { return m_nBackgroundImage; }
  const CString& GetStyle() const { return m_strStyle; }
  int GetThemeCaptionHeight() const { return m_nCaptionHeight; }
  // The colours of a context colour; those of the "none" entry for 0 and for
  // any value outside 1 .. 7.
  const ContextColors& GetContextColors(int nContextColor) const;
  // The words of the motifs 1 .. 14; NULL for any other index.
  static LPCWSTR GetBackgroundImageWord(int nImage);
  // Lightness as the contrast rule reads it: (min + max of the bytes) / 2.
  static int ColorLightness(COLORREF clr);

 public:
  std::array<ContextColors, 8> m_contextColors{};
  COLORREF m_clrRibbonInactiveFaceState = static_cast<COLORREF>(-1);
  COLORREF m_clrTabBackInactiveState = static_cast<COLORREF>(-1);
  COLORREF m_clrBackstageCaptionLeft = static_cast<COLORREF>(-1);
  COLORREF m_clrBackstageCaptionRight = static_cast<COLORREF>(-1);
  COLORREF m_clrTabDelimiter = static_cast<COLORREF>(-1);

 protected:
  // The tab row's colour set when it is the ribbon's; NULL otherwise.
  CKTPRibbonTabColorSet* GetRibbonTabColorSet() const;
  // Whether a ribbon's frame shows active; a ribbon without a frame hook
  // has no frame state of its own and draws as active.
  static BOOL IsFrameShownActive(CKTPRibbonBar* pRibbonBar);
  // The tab rectangle as the flat tabs draw it, and whether the tab draws
  // as the selected one.
  CRect GetFlatTabRect(CKTPRibbonTab* pTab) const;
  static BOOL IsTabDrawnSelected(CKTPRibbonTab* pTab);
  // The one-pixel line right of every tab once any tab of the row is
  // shortened.
  void DrawTabDelimiter(CDC* pDC, CKTPRibbonTab* pTab, const CRect& rc, BOOL bSelected);
  // The headers with bands (Office 2013: a border strip over the back) or
  // one flat block (bFlat).
  void DrawContextHeaderBands(CDC* pDC, CKTPRibbonBar* pRibbonBar, CKTPRibbonTabContextHeaders* pHeaders,
                              BOOL bFlat);

  // Puts a new "Theme" node (the INI's brushes now) in place of the one
  // the painter added; the Windows painters add their accent leaves again.
  virtual void RepublishThemeColors();
  // The resource images' INI name (empty for none).
  CString CurrentIniName() const;

  int m_nBackgroundImage = 0;
  int m_nCaptionHeight = 0;
  CString m_strStyle;
  int m_nRibbonOption = 0;
  // Whether "Theme" is the painter's own node (no other was there first),
  // and the INI its brushes were made with.
  BOOL m_bOwnThemeNode = FALSE;
  CString m_strBrushesIni;
};

// The Windows 10 ribbon: accent brushes for the parts, tab borders, the
// groups area of a context tab in its colour, flat headers.
class CKTPRibbonThemeNativeWindows10 : public CKTPRibbonOffice2013Theme,
                                       public IKTPPaintManagerCustomAccentColorProvider {
 public:
  // The accent leaves added to "Theme.Colors", and their accent indexes.
  struct AccentLeaf {
    LPCWSTR lpszName;
    int nAccentIndex;
  };
  static const AccentLeaf kAccentLeaves[10];

  explicit CKTPRibbonThemeNativeWindows10(CKTPPaintManager* pPaintManager);
  ~CKTPRibbonThemeNativeWindows10() override;

  void RefreshMetrics() override;
  // The groups-area part of the tab's context colour (the plain one for an
  // ordinary tab).
  void FillGroupsArea(CDC* pDC, CKTPRibbonTab* pTab, CRect rcGroups) override;
  void DrawContextHeaders(CDC* pDC, CKTPRibbonBar* pRibbonBar, CKTPRibbonTabContextHeaders* pHeaders) override;
  void DrawRibbonTab(CDC* pDC, CKTPRibbonTab* pTab) override;
  // 0, 1: the frame's active caption background; 2, 3: the ribbon face;
  // 4 .. 6: toolkit colour 7; -1 otherwise or without a frame painter.
  COLORREF GetCustomAccentColor(int nIndex) override;

  // The groups-area part of a context colour.
  static int GetGroupsAreaPart(int nContextColor);

 protected:
  void RepublishThemeColors() override;

 private:
  // The accent leaves, and the plain caption brushes made to follow the
  // accent, under "Theme.Colors".
  void AddAccentLeaves();
};

class CKTPRibbonThemeNativeWindows11 : public CKTPRibbonThemeNativeWindows10 {
 public:
  using CKTPRibbonThemeNativeWindows10::CKTPRibbonThemeNativeWindows10;
};

// The later development looks' ribbons: the Office 2013 painter under names
// of their own.
class CKTPRibbonThemeVisualStudio2015 : public CKTPRibbonOffice2013Theme {
  DECLARE_DYNAMIC(CKTPRibbonThemeVisualStudio2015)

 public:
  explicit CKTPRibbonThemeVisualStudio2015(CKTPPaintManager* pPaintManager) : CKTPRibbonOffice2013Theme(pPaintManager) {}
};
class CKTPRibbonThemeVisualStudio2017 : public CKTPRibbonOffice2013Theme {
  DECLARE_DYNAMIC(CKTPRibbonThemeVisualStudio2017)

 public:
  explicit CKTPRibbonThemeVisualStudio2017(CKTPPaintManager* pPaintManager) : CKTPRibbonOffice2013Theme(pPaintManager) {}
};
class CKTPRibbonThemeVisualStudio2019 : public CKTPRibbonOffice2013Theme {
  DECLARE_DYNAMIC(CKTPRibbonThemeVisualStudio2019)

 public:
  explicit CKTPRibbonThemeVisualStudio2019(CKTPPaintManager* pPaintManager) : CKTPRibbonOffice2013Theme(pPaintManager) {}
};
class CKTPRibbonThemeVisualStudio2022 : public CKTPRibbonOffice2013Theme {
  DECLARE_DYNAMIC(CKTPRibbonThemeVisualStudio2022)

 public:
  explicit CKTPRibbonThemeVisualStudio2022(CKTPPaintManager* pPaintManager) : CKTPRibbonOffice2013Theme(pPaintManager) {}
};
