#pragma once
// The Visual Studio 2005 (theme 4), 2008 (theme 7) and 2010 (theme 9) looks:
// the gradient look with other colours and a few drawing changes. Every
// operation not declared here is the gradient look's.
//
// Colour schemes: the 2005 and 2008 looks never take the gradient look's
// stock colour sets; they dress for a scheme of their own, chosen by the
// system-theme setting (the constructor leaves it 0: the colour manager's
// detected scheme; any other value is resolved as the base resolves it).
// The 2010 look has one fixed palette and a variant for systems before
// Vista, asked of the system-version object it is given (the process-wide
// one unless a caller sets another).
//
// Only the 2005 look registers run-time class information: the 2008 look
// answers the 2005 class, the 2010 look the gradient look's class.
// UI thread only, like every paint manager.
#include "toolkit/themes/office2003/KTPCommandBarsOffice2003Theme.h"

class CKTPSystemVersion;

// The gradient look that never takes the stock colour sets: its own tool-bar,
// dock and column colours per system colour scheme, plain separators.
class CKTPVisualStudio2005Theme : public CKTPCommandBarsOffice2003Theme {
  DECLARE_DYNAMIC(CKTPVisualStudio2005Theme)
 public:
  CKTPVisualStudio2005Theme();
  ~CKTPVisualStudio2005Theme() override;

  void RefreshMetrics() override;
  int GetThemeStyleValue() override { return 4; }

  // The scheme (KTPCurrentSystemTheme) the last RefreshMetrics dressed for.
  int GetVisualStudioScheme() const { return m_nVisualStudioScheme; }

 protected:
  int m_nVisualStudioScheme = ktpSystemThemeUnknown;
};

// The 2005 look with menus of its own: rounded gradient selection, an etched
// icon-column edge, double-framed menu-bar items.
class CKTPVisualStudio2008Theme : public CKTPVisualStudio2005Theme {
 public:
  CKTPVisualStudio2008Theme();
  ~CKTPVisualStudio2008Theme() override;

  COLORREF GetStateTextColor(BOOL bSelected, BOOL bPressed, BOOL bEnabled, BOOL bChecked, BOOL bPopuped,
                             int nBarType, int nBarPosition) override;
  void DrawStateBackground(CDC* pDC, CRect rc, BOOL bSelected, BOOL bPressed, BOOL bEnabled, BOOL bChecked,
                           BOOL bPopuped, int nBarType, int nBarPosition) override;
  CSize DrawBarSeparator(CDC* pDC, CKTPCommandBar* pBar, CKTPControl* pControl, BOOL bDraw) override;
  void AdjustPopupExcludeRect(CRect& rc, CKTPControl* pControl, BOOL bVertical) override;
  void RefreshMetrics() override;
  CRect GetBarBorderMargins(CKTPCommandBar* pBar) override;
  void FillPopupIconStrip(CDC* pDC, int x, int y, int cx, int cy, BOOL bHiddenItems) override;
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

  void DrawBarFrame(CDC* pDC, CKTPCommandBar* pBar) override;
  void DrawStateBackground(CDC* pDC, CRect rc, BOOL bSelected, BOOL bPressed, BOOL bEnabled, BOOL bChecked,
                           BOOL bPopuped, int nBarType, int nBarPosition) override;
  CSize DrawBarSeparator(CDC* pDC, CKTPCommandBar* pBar, CKTPControl* pControl, BOOL bDraw) override;
  void RefreshMetrics() override;
  CRect GetBarBorderMargins(CKTPCommandBar* pBar) override;
  int GetThemeStyleValue() override { return 9; }

  // The version object RefreshMetrics asks "Vista or later?"; null (the
  // default) means the process-wide one. Not owned.
  void SetSystemVersion(CKTPSystemVersion* pVersion) { m_pSystemVersion = pVersion; }

  CKTPPaintManagerColor m_clrSeparator;

 private:
  CKTPSystemVersion* m_pSystemVersion = nullptr;
};

// A one-pixel frame with rounded, blended corners; the outermost corner
// pixels are left as they were. The blended pixels are read back from pDC,
// so the corners take up whatever was drawn there before.
void DrawRoundedFrame(CDC* pDC, CRect rc, COLORREF clr);

// Puts themes 4, 7 and 9 into the theme factory's table.
void KTPInstallVisualStudioThemes();
