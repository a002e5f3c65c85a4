#pragma once
// The zoom-slider painters of the flat and the bitmap looks. Both draw a
// horizontal slider only (a vertical one, or an empty one, draws nothing):
//
// - CKTPSliderThemeOffice2013 (and the Windows 10 and 11 looks, drawn
//   alike): a minus and a plus sign, a one-pixel track line and a flat
//   thumb, in the colour INI's "CommandBars.Slider" colours; a part hot or
//   pressed takes the highlight colour. The slider's appearance value 7
//   draws in the slider colour, any other in the scroll-bar colour.
// - CKTPSliderResourceTheme: the loaded style's "SLIDERTRACK",
//   "SLIDERTICK", "SLIDERUP", "SLIDERDOWN" and "SLIDERTHUMB"; its buttons
//   take the size of "SLIDERUP".
//
// A slider with tick marks derives from IKTPSliderTicks. A look creates its
// painter and owns it. UI thread only.

#include <windows.h>

#include "toolkit/commandbars/paint/KTPSliderThemeOffice2007System.h"
#include "toolkit/common/drawing/KTPColorManager.h"

class CKTPSliderThemeOffice2013 : public CKTPSliderPaintManager {
  DECLARE_DYNAMIC(CKTPSliderThemeOffice2013)
 public:
  // The appearance value of a slider drawn in the slider colour.
  static constexpr int kAppearanceSlider = 7;

  explicit CKTPSliderThemeOffice2013(CKTPPaintManager* pPaintManager);

  void DrawScrollBar(CDC* pDC, CKTPScrollBase* pScroll) override;
  void RefreshMetrics() override;

  CKTPPaintManagerColor m_clrSlider;
  CKTPPaintManagerColor m_clrScrollBar;
  CKTPPaintManagerColor m_clrHighlight;
};

class CKTPSliderThemeNativeWindows10 : public CKTPSliderThemeOffice2013 {
  DECLARE_DYNAMIC(CKTPSliderThemeNativeWindows10)
 public:
  explicit CKTPSliderThemeNativeWindows10(CKTPPaintManager* pPaintManager);
};

class CKTPSliderThemeNativeWindows11 : public CKTPSliderThemeOffice2013 {
  DECLARE_DYNAMIC(CKTPSliderThemeNativeWindows11)
 public:
  explicit CKTPSliderThemeNativeWindows11(CKTPPaintManager* pPaintManager);
};

class CKTPSliderResourceTheme : public CKTPSliderPaintManager {
  DECLARE_DYNAMIC(CKTPSliderResourceTheme)
 public:
  explicit CKTPSliderResourceTheme(CKTPPaintManager* pPaintManager);

  void DrawScrollBar(CDC* pDC, CKTPScrollBase* pScroll) override;
  void RefreshMetrics() override;
};

// The later development looks (2015, 2017, 2019, 2022): the Office 2013 painter
// under a name of their own.

class CKTPSliderThemeVisualStudio2015 : public CKTPSliderThemeOffice2013 {
  DECLARE_DYNAMIC(CKTPSliderThemeVisualStudio2015)
 public:
  explicit CKTPSliderThemeVisualStudio2015(CKTPPaintManager* pPaintManager);
};

class CKTPSliderThemeVisualStudio2017 : public CKTPSliderThemeOffice2013 {
  DECLARE_DYNAMIC(CKTPSliderThemeVisualStudio2017)
 public:
  explicit CKTPSliderThemeVisualStudio2017(CKTPPaintManager* pPaintManager);
};

class CKTPSliderThemeVisualStudio2019 : public CKTPSliderThemeOffice2013 {
  DECLARE_DYNAMIC(CKTPSliderThemeVisualStudio2019)
 public:
  explicit CKTPSliderThemeVisualStudio2019(CKTPPaintManager* pPaintManager);
};

class CKTPSliderThemeVisualStudio2022 : public CKTPSliderThemeOffice2013 {
  DECLARE_DYNAMIC(CKTPSliderThemeVisualStudio2022)
 public:
  explicit CKTPSliderThemeVisualStudio2022(CKTPPaintManager* pPaintManager);
};
