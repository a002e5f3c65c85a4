#pragma once
// CKTPCommandBarsNativeXPTheme (theme 3): command bars drawn with the visual
// styles of the running session (rebar, tool bar, combo box, window, spin
// and menu classes). Whenever the program is not themed every operation
// falls back to the default look it derives from, so the bars degrade to
// the classic look without the theme being replaced.
//
// The six classes are opened by RefreshMetrics (for the main window of the
// current thread) and reopened by each later RefreshMetrics, which is how a
// change of the session's visual style takes effect. Every call into the
// visual-style library goes through a wrapper that answers failure when the
// library or the function is missing; each operation then falls back as
// its comment says. UI thread only.
//
// The drawing is split by concern: colours, metrics and state faces here
// (KTPCommandBarsNativeXPTheme.cpp), bar frames, backgrounds, grippers and
// separators in KTPCommandBarsNativeXPThemeBars.cpp, edit, combo, spin and
// MDI buttons in KTPCommandBarsNativeXPThemeFields.cpp.
#include "toolkit/commandbars/paint/KTPCommandBarsOffice2000Theme.h"

class CKTPSystemVersion;
class CKTPWinThemeWrapper;

class CKTPCommandBarsNativeXPTheme : public CKTPCommandBarsOffice2000Theme {
  DECLARE_DYNAMIC(CKTPCommandBarsNativeXPTheme)
 public:
  CKTPCommandBarsNativeXPTheme();
  ~CKTPCommandBarsNativeXPTheme() override;

  void DrawSplitButtonBackground(CDC* pDC, CKTPControl* pControl, CRect rc) override;
  void DrawBarFrame(CDC* pDC, CKTPCommandBar* pBar) override;
  void DrawControlBackground(CDC* pDC, CKTPControl* pControl) override;
  COLORREF GetControlTextColor(CKTPControl* pControl) override;
  COLORREF GetStateTextColor(BOOL bSelected, BOOL bPressed, BOOL bEnabled, BOOL bChecked, BOOL bPopuped,
                             int nBarType, int nBarPosition) override;
  void DrawStateBackground(CDC* pDC, CRect rc, BOOL bSelected, BOOL bPressed, BOOL bEnabled, BOOL bChecked,
                           BOOL bPopuped, int nBarType, int nBarPosition) override;
  CSize DrawBarGripper(CDC* pDC, CKTPCommandBar* pBar, BOOL bDraw) override;
  CSize DrawBarSeparator(CDC* pDC, CKTPCommandBar* pBar, CKTPControl* pControl, BOOL bDraw) override;
  void AdjustPopupExcludeRect(CRect& rc, CKTPControl* pControl, BOOL bVertical) override;
  void FillBarBackground(CDC* pDC, CKTPCommandBar* pBar) override;
  void RefreshMetrics() override;
  CSize DrawSpecialButton(CDC* pDC, int nKind, CKTPControl* pControl, CKTPCommandBar* pBar, BOOL bDraw,
                          void* pParam) override;
  CSize DrawDialogBarGripper(CDC* pDC, CKTPCommandBar* pBar, BOOL bDraw) override;
  void FillPopupIconStrip(CDC* pDC, int x, int y, int cx, int cy, BOOL bHiddenItems) override;
  int GetThemeStyleValue() override { return 3; }
  void DrawCheckGlyph(CDC* pDC, CRect rc, BOOL bEnabled, COLORREF clr) override;
  void DrawRadioGlyph(CDC* pDC, CRect rc, BOOL bEnabled, COLORREF clr) override;
  void DrawMDIButtonGlyph(CDC* pDC, CKTPControl* pControl) override;
  int GetPopupIconStripWidth(CKTPCommandBar* pBar) override;
  // The dock bar along the top shows the rebar's background, as the bars
  // docked in it do, so that the whole strip reads as one rebar.
  void FillDockBar(CDC* pDC, CKTPDockBar* pDockBar) override;

  void DrawEditFrame(CDC* pDC, CRect rc, BOOL bEnabled, BOOL bSelected) override;
  void DrawComboDropDownButton(CDC* pDC, CRect rc, BOOL bEnabled, BOOL bSelected, BOOL bDropped) override;
  void DrawSpinButtons(CDC* pDC, CKTPControlEdit* pControl) override;

  // The visual-style classes this look opens, in the order they are made.
  enum ThemeClass { kRebar, kToolBar, kComboBox, kWindow, kSpin, kMenu, kThemeClasses };
  // The wrapper of one class (owned by the look; never null). A caller may
  // give it a private table and replace slots of it before RefreshMetrics.
  CKTPWinThemeWrapper* GetThemeWrapper(ThemeClass nClass) const { return m_pThemes[nClass]; }

  // Where the look asks which version of the system runs (the toolkit's
  // object unless one is set here; not owned).
  void SetSystemVersion(CKTPSystemVersion* pVersion) { m_pSystemVersion = pVersion; }
  // SystemParametersInfoW, as the look calls it for the flat-menu setting.
  using PFNSYSTEMPARAMETERSINFO = BOOL(WINAPI*)(UINT, UINT, PVOID, UINT);
  PFNSYSTEMPARAMETERSINFO m_pfnSystemParametersInfo;

  BOOL IsFlatMenus() const { return m_bFlatMenus; }
  COLORREF GetHotToolBarTextColor() const { return m_clrToolBarTextHot; }
  COLORREF GetPressedToolBarTextColor() const { return m_clrToolBarTextPressed; }

 protected:
  // Both the rebar and the tool-bar classes answer that the program is
  // themed: the condition of most of the look's own drawing.
  BOOL IsBarsThemed();
  // The rebar's background over rcTarget (client coordinates of hTarget):
  // one texture over the reference window's client area, clipped to the
  // target, so bars side by side continue each other's picture. Without a
  // window of either, the texture spans rcTarget. Classic: the face colour.
  void FillRebarBackground(CDC* pDC, HWND hTarget, const CRect& rcTarget, HWND hReference);
  // A visual-style part over rc, FALSE when the call failed.
  BOOL DrawPart(ThemeClass nClass, CDC* pDC, int nPart, int nState, const CRect& rc, const CRect* pClip = nullptr);
  BOOL IsWin11OrGreater();

 private:
  CKTPWinThemeWrapper* m_pThemes[kThemeClasses] = {};
  COLORREF m_clrBandEdgeShadow = 0;
  COLORREF m_clrBandEdgeHighlight = 0;
  BOOL m_bFlatMenus = TRUE;
  COLORREF m_clrToolBarTextHot = 0;
  COLORREF m_clrToolBarTextPressed = 0;
  CKTPSystemVersion* m_pSystemVersion = nullptr;
};

// Puts theme 3 into the theme factory's table.
void KTPInstallNativeXPTheme();
