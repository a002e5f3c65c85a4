#pragma once
// The message-bar painters of the looks, each installed by its look's
// constructor (and deleted by it):
//
// - Office 2003 (and the looks derived from it): the window's dock
//   gradient behind the bar, a tooltip-coloured message area;
// - Office 2013 (and Windows 10, Windows 11): a flat strip with a line
//   along the sides chosen by its border flags, flat framed buttons and a
//   drawn close glyph; colours from the style's INI text (section
//   "CommandBars.MessageBar") over built-in defaults;
// - the bitmap look: the style's "MessageBar" colours and sizes, and its
//   "FRAMECAPTIONCLOSE17" glyph on the close button.
// UI thread only.
#include "toolkit/commandbars/paint/KTPMessageBarPaintManager.h"

class CKTPMessageBarThemeOffice2003 : public CKTPMessageBarPaintManager {
  DECLARE_DYNAMIC(CKTPMessageBarThemeOffice2003)
 public:
  explicit CKTPMessageBarThemeOffice2003(CKTPPaintManager* pPaintManager);

  // Without an Office 2003 look as its owner it paints as the base.
  void FillMessageBar(CDC* pDC, CKTPMessageBar* pBar) override;
};

class CKTPMessageBarThemeOffice2013 : public CKTPMessageBarPaintManager {
  DECLARE_DYNAMIC(CKTPMessageBarThemeOffice2013)
 public:
  explicit CKTPMessageBarThemeOffice2013(CKTPPaintManager* pPaintManager);

  void RefreshMetrics() override;
  void FillMessageBar(CDC* pDC, CKTPMessageBar* pBar) override;
  void DrawMessageBarButton(CDC* pDC, CKTPMessageBarButton* pButton) override;
  CRect GetCloseButtonRect(int nRight, int nHeight) override;

  // The sides that get a line in the border colour.
  BOOL m_bBorderLeft = FALSE;
  BOOL m_bBorderTop = FALSE;
  BOOL m_bBorderRight = FALSE;
  BOOL m_bBorderBottom = TRUE;

  CKTPPaintManagerColor m_clrTextHighlight;
  CKTPPaintManagerColor m_clrButtonBack;
  CKTPPaintManagerColor m_clrButtonBackHighlight;
  CKTPPaintManagerColor m_clrButtonBackPushed;
  CKTPPaintManagerColor m_clrButtonBorder;
  CKTPPaintManagerColor m_clrButtonBorderHighlight;
  CKTPPaintManagerColor m_clrButtonBorderPushed;
};

class CKTPMessageBarThemeNativeWindows10 : public CKTPMessageBarThemeOffice2013 {
  DECLARE_DYNAMIC(CKTPMessageBarThemeNativeWindows10)
 public:
  explicit CKTPMessageBarThemeNativeWindows10(CKTPPaintManager* pPaintManager);
};

class CKTPMessageBarThemeNativeWindows11 : public CKTPMessageBarThemeOffice2013 {
  DECLARE_DYNAMIC(CKTPMessageBarThemeNativeWindows11)
 public:
  explicit CKTPMessageBarThemeNativeWindows11(CKTPPaintManager* pPaintManager);
};

// The style's values are read by RefreshMetrics from the loaded INI text
// (KTPResourceImages()), section "MessageBar". Without INI text the bar is
// filled as Office 2003's, its buttons white and framed, and the close
// button gets the base's glyph.
class CKTPMessageBarThemeResource : public CKTPMessageBarThemeOffice2003 {
  DECLARE_DYNAMIC(CKTPMessageBarThemeResource)
 public:
  explicit CKTPMessageBarThemeResource(CKTPPaintManager* pPaintManager);

  void RefreshMetrics() override;
  void FillMessageBar(CDC* pDC, CKTPMessageBar* pBar) override;
  void DrawMessageBarButton(CDC* pDC, CKTPMessageBarButton* pButton) override;
  CSize GetButtonSize() override;
  int GetBarHeight() override;

  // -1: the style has none (the fill or line is left out).
  COLORREF m_clrStyleBack = static_cast<COLORREF>(-1);       // "MessageBar"
  COLORREF m_clrStyleFrame = static_cast<COLORREF>(-1);      // "MessageBarFrame"
  COLORREF m_clrStyleFaceLight = static_cast<COLORREF>(-1);  // "MessageBarLight"
  COLORREF m_clrStyleFaceDark = static_cast<COLORREF>(-1);   // "MessageBarDark"
  COLORREF m_clrStyleText = static_cast<COLORREF>(-1);       // "MessageBarText" (also the buttons' m_clrText)
  int m_nStyleBarHeight = -1;                                // "MessageBarHeight", scaled
  CSize m_szStyleButton{0, 0};                               // "MessageBarDefaultButtonSize", scaled
};

// The later development looks (2015, 2017, 2019, 2022): the Office 2013 painter
// under a name of their own.

class CKTPMessageBarThemeVisualStudio2015 : public CKTPMessageBarThemeOffice2013 {
  DECLARE_DYNAMIC(CKTPMessageBarThemeVisualStudio2015)
 public:
  explicit CKTPMessageBarThemeVisualStudio2015(CKTPPaintManager* pPaintManager);
};

class CKTPMessageBarThemeVisualStudio2017 : public CKTPMessageBarThemeOffice2013 {
  DECLARE_DYNAMIC(CKTPMessageBarThemeVisualStudio2017)
 public:
  explicit CKTPMessageBarThemeVisualStudio2017(CKTPPaintManager* pPaintManager);
};

class CKTPMessageBarThemeVisualStudio2019 : public CKTPMessageBarThemeOffice2013 {
  DECLARE_DYNAMIC(CKTPMessageBarThemeVisualStudio2019)
 public:
  explicit CKTPMessageBarThemeVisualStudio2019(CKTPPaintManager* pPaintManager);
};

class CKTPMessageBarThemeVisualStudio2022 : public CKTPMessageBarThemeOffice2013 {
  DECLARE_DYNAMIC(CKTPMessageBarThemeVisualStudio2022)
 public:
  explicit CKTPMessageBarThemeVisualStudio2022(CKTPPaintManager* pPaintManager);
};
