#pragma once
// The scroll-bar painters of the flat, native, bitmap and development looks.
// Each fills the parts the scroll-bar base splits a bar into:
//
// - CKTPScrollBarThemeOffice2013 (and the Windows 10 and 11 looks, drawn
//   alike): flat colours of the colour INI's "Common.ScrollBar" section, a
//   set of nine chosen per drawing by the bar's state.
// - CKTPScrollBarThemeResource: the images of the loaded bitmap style
//   (track, arrow buttons, a glyph strip of 16 cells, thumb and gripper,
//   size box); without a style, or without the glyph strip, nothing.
// - CKTPScrollBarThemeVisualStudio2012: a light or a dark palette, picked by
//   the bar's appearance value (9 is dark), and a thin thumb.
//
// A look creates its painter and owns it. Colours are read by
// RefreshMetrics; the per-drawing state lives only through one
// DrawScrollBar. User-interface thread only.

#include <windows.h>

#include "toolkit/commandbars/scroll/KTPScrollBarPaintManager.h"

class CKTPResourceImage;

class CKTPScrollBarThemeOffice2013 : public CKTPScrollBarPaintManager {
  DECLARE_DYNAMIC(CKTPScrollBarThemeOffice2013)
 public:
  // The colours one drawing uses.
  struct ColorSet {
    COLORREF clrBack;
    COLORREF clrFirstBack;
    COLORREF clrFirstGlyph;
    COLORREF clrFirstBorder;
    COLORREF clrThumbBack;
    COLORREF clrThumbBorder;
    COLORREF clrSecondBack;
    COLORREF clrSecondGlyph;
    COLORREF clrSecondBorder;
  };
  // The 24 keys of "Common.ScrollBar", by group (normal, selected, pressed,
  // disabled), each group's background, arrow back, arrow glyph, arrow
  // border, thumb back and thumb border.
  enum { kGroupNormal, kGroupSelected, kGroupPressed, kGroupDisabled, kGroupCount };
  struct ColorGroup {
    COLORREF clrBack;
    COLORREF clrScrollBack;
    COLORREF clrScrollArrow;
    COLORREF clrScrollBorder;
    COLORREF clrThumbBack;
    COLORREF clrThumbBorder;
  };

  explicit CKTPScrollBarThemeOffice2013(CKTPPaintManager* pPaintManager = nullptr);

  void DrawScrollBar(CDC* pDC, CKTPScrollBase* pScroll) override;
  void RefreshMetrics() override;
  void DrawHorzBackground(CDC* pDC, CKTPScrollBase* pScroll, const KTPScrollBarDrawRects& rects) override;
  void DrawVertBackground(CDC* pDC, CKTPScrollBase* pScroll, const KTPScrollBarDrawRects& rects) override;
  void DrawHorzArrows(CDC* pDC, CKTPScrollBase* pScroll, const KTPScrollBarDrawRects& rects) override;
  void DrawVertArrows(CDC* pDC, CKTPScrollBase* pScroll, const KTPScrollBarDrawRects& rects) override;
  void DrawHorzArrowGlyphs(CDC* pDC, CKTPScrollBase* pScroll, const KTPScrollBarDrawRects& rects) override;
  void DrawVertArrowGlyphs(CDC* pDC, CKTPScrollBase* pScroll, const KTPScrollBarDrawRects& rects) override;
  void DrawHorzThumb(CDC* pDC, CKTPScrollBase* pScroll, const KTPScrollBarDrawRects& rects) override;
  void DrawVertThumb(CDC* pDC, CKTPScrollBase* pScroll, const KTPScrollBarDrawRects& rects) override;
  void DrawSizeBox(CDC* pDC, CKTPScrollBase* pScroll) override;

  // Picks each element's colours: a disabled bar all from the disabled
  // group; otherwise each arrow by its own state and background and thumb
  // by the thumb's (hot before pressed, as the parts cannot be both).
  virtual void SelectColors(ColorSet* pSet, int nHotPart, int nPressedPart, BOOL bEnabled);

  ColorGroup m_groups[kGroupCount] = {};
  ColorSet m_current = {};

 protected:
  CKTPPaintManager* m_pPaintManager;  // the owner, not owned; may be null
};

class CKTPScrollBarThemeNativeWindows10 : public CKTPScrollBarThemeOffice2013 {
  DECLARE_DYNAMIC(CKTPScrollBarThemeNativeWindows10)
 public:
  explicit CKTPScrollBarThemeNativeWindows10(CKTPPaintManager* pPaintManager = nullptr);
};

class CKTPScrollBarThemeNativeWindows11 : public CKTPScrollBarThemeOffice2013 {
  DECLARE_DYNAMIC(CKTPScrollBarThemeNativeWindows11)
 public:
  explicit CKTPScrollBarThemeNativeWindows11(CKTPPaintManager* pPaintManager = nullptr);
};

class CKTPScrollBarThemeResource : public CKTPScrollBarPaintManager {
  DECLARE_DYNAMIC(CKTPScrollBarThemeResource)
 public:
  explicit CKTPScrollBarThemeResource(CKTPPaintManager* pPaintManager = nullptr);

  void DrawScrollBar(CDC* pDC, CKTPScrollBase* pScroll) override;
  void DrawHorzBackground(CDC* pDC, CKTPScrollBase* pScroll, const KTPScrollBarDrawRects& rects) override;
  void DrawVertBackground(CDC* pDC, CKTPScrollBase* pScroll, const KTPScrollBarDrawRects& rects) override;
  void DrawHorzArrows(CDC* pDC, CKTPScrollBase* pScroll, const KTPScrollBarDrawRects& rects) override;
  void DrawVertArrows(CDC* pDC, CKTPScrollBase* pScroll, const KTPScrollBarDrawRects& rects) override;
  void DrawHorzArrowGlyphs(CDC* pDC, CKTPScrollBase* pScroll, const KTPScrollBarDrawRects& rects) override;
  void DrawVertArrowGlyphs(CDC* pDC, CKTPScrollBase* pScroll, const KTPScrollBarDrawRects& rects) override;
  void DrawHorzTrack(CDC* pDC, CKTPScrollBase* pScroll, const KTPScrollBarDrawRects& rects) override;
  void DrawVertTrack(CDC* pDC, CKTPScrollBase* pScroll, const KTPScrollBarDrawRects& rects) override;
  void DrawHorzThumb(CDC* pDC, CKTPScrollBase* pScroll, const KTPScrollBarDrawRects& rects) override;
  void DrawVertThumb(CDC* pDC, CKTPScrollBase* pScroll, const KTPScrollBarDrawRects& rects) override;
  void DrawSizeBox(CDC* pDC, CKTPScrollBase* pScroll) override;

  // The state (of 4) an arrow button of part nPart shows in this drawing.
  int GetArrowState(int nPart) const;

 protected:
  void DrawBackground(CDC* pDC, BOOL bVertical);
  void DrawArrowButtons(CDC* pDC, BOOL bVertical);
  void DrawArrowGlyphs(CDC* pDC, BOOL bVertical);
  void DrawPages(CDC* pDC, const KTPScrollBarDrawRects& rects, BOOL bVertical);
  void DrawThumb(CDC* pDC, const KTPScrollBarDrawRects& rects, BOOL bVertical);

  CKTPPaintManager* m_pPaintManager;  // the owner, not owned; may be null
  // One drawing's state.
  BOOL m_bLight = TRUE;
  int m_nPressedPart = -1;
  int m_nHotPart = -1;
  BOOL m_bEnabled = FALSE;
  CRect m_rcGlyphCell{0, 0, 9, 9};
  CRect m_rcBar;
  CRect m_rcArrows[2];
  CKTPResourceImage* m_pGlyphs = nullptr;
  CKTPResourceImage* m_pTrack = nullptr;
};

class CKTPScrollBarThemeVisualStudio2012 : public CKTPScrollBarPaintManager {
  DECLARE_DYNAMIC(CKTPScrollBarThemeVisualStudio2012)
 public:
  // The appearance value that picks the dark palette.
  static constexpr int kAppearanceDark = 9;
  struct Palette {
    COLORREF clrBack;
    COLORREF clrArrowDisabled;
    COLORREF clrArrow;
    COLORREF clrArrowHot;
    COLORREF clrArrowPressed;
    COLORREF clrThumb;
    COLORREF clrThumbHot;
    COLORREF clrThumbPressed;
  };
  static const Palette kLight;
  static const Palette kDark;

  explicit CKTPScrollBarThemeVisualStudio2012(CKTPPaintManager* pPaintManager = nullptr);

  void DrawScrollBar(CDC* pDC, CKTPScrollBase* pScroll) override;
  void DrawHorzBackground(CDC* pDC, CKTPScrollBase* pScroll, const KTPScrollBarDrawRects& rects) override;
  void DrawVertBackground(CDC* pDC, CKTPScrollBase* pScroll, const KTPScrollBarDrawRects& rects) override;
  void DrawHorzArrowGlyphs(CDC* pDC, CKTPScrollBase* pScroll, const KTPScrollBarDrawRects& rects) override;
  void DrawVertArrowGlyphs(CDC* pDC, CKTPScrollBase* pScroll, const KTPScrollBarDrawRects& rects) override;
  void DrawHorzThumb(CDC* pDC, CKTPScrollBase* pScroll, const KTPScrollBarDrawRects& rects) override;
  void DrawVertThumb(CDC* pDC, CKTPScrollBase* pScroll, const KTPScrollBarDrawRects& rects) override;
  void DrawSizeBox(CDC* pDC, CKTPScrollBase* pScroll) override;

 protected:
  void DrawGlyphs(CDC* pDC, const KTPScrollBarDrawRects& rects, BOOL bVertical);
  COLORREF ThumbColor() const;
  // The colours one drawing uses: the dark palette for the dark
  // appearance, else the light one.
  virtual const Palette* SelectPalette(CKTPScrollBase* pScroll);

  CKTPPaintManager* m_pPaintManager;  // the owner, not owned; may be null
  // One drawing's state.
  int m_nPressedPart = -1;
  int m_nHotPart = -1;
  BOOL m_bEnabled = FALSE;
  const Palette* m_pPalette = &kLight;
};

// The later development looks (2015, 2017, 2019, 2022): the Visual Studio
// 2012 bar whose eight colours come from the style's "Common.ScrollBar"
// section ("NormalBack", "DisabledScrollArrow", "NormalScrollArrow",
// "SelectedScrollArrow", "PressedScrollArrow", "NormalThumbBack",
// "SelectedThumbBack", "PressedThumbBack"), read at each drawing.
class CKTPScrollBarThemeVisualStudioLater : public CKTPScrollBarThemeVisualStudio2012 {
 public:
  void DrawScrollBar(CDC* pDC, CKTPScrollBase* pScroll) override;

 protected:
  using CKTPScrollBarThemeVisualStudio2012::CKTPScrollBarThemeVisualStudio2012;
  const Palette* SelectPalette(CKTPScrollBase* pScroll) override;

 private:
  Palette m_palette{};
};

class CKTPScrollBarThemeVisualStudio2015 : public CKTPScrollBarThemeVisualStudioLater {
  DECLARE_DYNAMIC(CKTPScrollBarThemeVisualStudio2015)
 public:
  explicit CKTPScrollBarThemeVisualStudio2015(CKTPPaintManager* pPaintManager = nullptr);
};

class CKTPScrollBarThemeVisualStudio2017 : public CKTPScrollBarThemeVisualStudioLater {
  DECLARE_DYNAMIC(CKTPScrollBarThemeVisualStudio2017)
 public:
  explicit CKTPScrollBarThemeVisualStudio2017(CKTPPaintManager* pPaintManager = nullptr);
};

class CKTPScrollBarThemeVisualStudio2019 : public CKTPScrollBarThemeVisualStudioLater {
  DECLARE_DYNAMIC(CKTPScrollBarThemeVisualStudio2019)
 public:
  explicit CKTPScrollBarThemeVisualStudio2019(CKTPPaintManager* pPaintManager = nullptr);
};

class CKTPScrollBarThemeVisualStudio2022 : public CKTPScrollBarThemeVisualStudioLater {
  DECLARE_DYNAMIC(CKTPScrollBarThemeVisualStudio2022)
 public:
  explicit CKTPScrollBarThemeVisualStudio2022(CKTPPaintManager* pPaintManager = nullptr);
};
