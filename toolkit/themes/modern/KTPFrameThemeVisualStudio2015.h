#pragma once
// The later development looks' window frames (2015, 2017, 2019, 2022): the
// Office-style flat frame with the development looks' glow as its shadow, a
// one-pixel outline on a hot or pressed caption button, and an active border
// that follows the application's frame colour (ambient property 1) until a
// colour of its own is set (SetActiveBorderColor with -1 follows again).
//
// The four versions differ only in how much a maximised MDI child's top
// border shrinks: 4 pixels for 2015 and 2017, 9 for 2019 and 2022 (scaled).
// Each frame observes the toolkit application for as long as it lives.
// Owned by the command-bar look that makes it. UI thread only.

#include <windows.h>

#include "toolkit/common/core/KTPApplication.h"
#include "toolkit/themes/modern/KTPFrameThemeModernUI.h"

// What the four versions share; the inset is the maximised MDI child's top
// border reduction before DPI scaling.
class CKTPFrameThemeVisualStudioLater : public CKTPFrameThemeOffice2013, public IKTPApplicationEvents {
 public:
  ~CKTPFrameThemeVisualStudioLater() override;

  // The Modern UI widths; a maximised MDI child's top the inset less.
  CRect CalcFrameBorder(CKTPCommandBarsFrameHook* pHook) override;
  // The Office-style button, then, hot or pressed, its left and bottom edge
  // (and the right edge of minimise, maximise and restore) in the border
  // colour of the hot or pressed set of the ordinary buttons.
  void DrawFrameCaptionButton(CDC* pDC, CRect rc, int nId, BOOL bSelected, BOOL bPressed, BOOL bActive,
                              CKTPRibbonBar* pRibbonBar) override;
  using CKTPFrameThemeOffice2013::DrawFrameCaptionButton;
  // The Office-style metrics, the shadow colours ("ActiveShadowColor",
  // "InactiveShadowColor" of "CommandBars.Frame"), then the application's
  // frame colour when following it.
  void RefreshMetrics() override;
  // The active shadow colour, 5 pixels, corner 3, half opaque; recoloured on
  // activation.
  CKTPFrameShadow* CreateFrameShadow(CWnd* pSite) override;
  void UpdateFrameShadow(BOOL bActive, CWnd* pSite, CKTPFrameShadow* pShadow) override;

  // The active border's own colour; -1 clears it and follows the
  // application again, any other colour stops following it.
  virtual void SetActiveBorderColor(COLORREF clr);
  // The active border: its own colour when set, else the standard one.
  virtual COLORREF GetActiveBorderColor() const;

  // Ambient property 1 (the frame colour) recolours a following frame.
  void OnAmbientPropertyChanged(CKTPApplication* pApplication, int nProperty) override;

  BOOL IsFollowingApplication() const { return m_bFollowApplication; }
  int GetMaximizedChildTopInset() const { return m_nMaximizedChildTopInset; }

  COLORREF m_clrActiveShadow = RGB(0, 122, 204);
  COLORREF m_clrInactiveShadow = RGB(48, 48, 48);

 protected:
  CKTPFrameThemeVisualStudioLater(CKTPPaintManager* pPaintManager, int nMaximizedChildTopInset);
  // Takes the application's frame colour when following it (the flag stays
  // set); a missing or non-numeric value clears the own colour.
  void UpdateFromApplication();

 private:
  BOOL m_bFollowApplication = TRUE;
  int m_nMaximizedChildTopInset;
};

class CKTPFrameThemeVisualStudio2015 : public CKTPFrameThemeVisualStudioLater {
 public:
  explicit CKTPFrameThemeVisualStudio2015(CKTPPaintManager* pPaintManager);
};

class CKTPFrameThemeVisualStudio2017 : public CKTPFrameThemeVisualStudioLater {
 public:
  explicit CKTPFrameThemeVisualStudio2017(CKTPPaintManager* pPaintManager);
};

class CKTPFrameThemeVisualStudio2019 : public CKTPFrameThemeVisualStudioLater {
 public:
  explicit CKTPFrameThemeVisualStudio2019(CKTPPaintManager* pPaintManager);
};

class CKTPFrameThemeVisualStudio2022 : public CKTPFrameThemeVisualStudioLater {
 public:
  explicit CKTPFrameThemeVisualStudio2022(CKTPPaintManager* pPaintManager);
};
