#pragma once
// The Visual Studio 2005 (theme 4), 2008 (theme 7) and 2010 (theme 9) looks:
// the gradient look with other colours and a few drawing changes.
#include "toolkit/themes/office2003/KTPCommandBarsOffice2003Theme.h"

// The gradient look that never takes the stock colour sets: its own tool-bar,
// dock and column colours per system colour scheme, plain separators.
class CKTPVisualStudio2005Theme : public CKTPCommandBarsOffice2003Theme {
  DECLARE_DYNAMIC(CKTPVisualStudio2005Theme)
 public:
  CKTPVisualStudio2005Theme();
  ~CKTPVisualStudio2005Theme() override;

  void RefreshMetrics() override;
  int GetThemeStyleValue() override { return 4; }
};

// The 2005 look with menus of its own: rounded gradient selection, an etched
// icon-column edge, double-framed menu-bar items.
class CKTPVisualStudio2008Theme : public CKTPVisualStudio2005Theme {
 public:
  CKTPVisualStudio2008Theme();
  ~CKTPVisualStudio2008Theme() override;

  int GetThemeStyleValue() override { return 7; }

  CKTPPaintManagerColorGradient m_grcSelection;
  CKTPPaintManagerColor m_clrSelectionBorder;
  CKTPPaintManagerColor m_clrSelectedText;
};

// Flat single-colour tool-bar faces in rounded frames, rounded highlights,
// one-line menu separators, a fixed blue-grey palette.
class CKTPVisualStudio2010Theme : public CKTPCommandBarsOffice2003Theme {
 public:
  CKTPVisualStudio2010Theme();
  ~CKTPVisualStudio2010Theme() override;

  int GetThemeStyleValue() override { return 9; }

  CKTPPaintManagerColor m_clrSeparator;
};

// A one-pixel frame with rounded, blended corners; the outermost corner
// pixels are left as they were.
void DrawRoundedFrame(CDC* pDC, CRect rc, COLORREF clr);

// Puts themes 4, 7 and 9 into the theme factory's table.
void KTPInstallVisualStudioThemes();
