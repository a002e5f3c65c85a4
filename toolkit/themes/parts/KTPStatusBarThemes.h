#pragma once
// The status-bar painters of the looks, each installed by its look's
// constructor (and deleted by it):
//
// - Office XP: etched pane frames, a one-pixel separator;
// - Office 2003: flat pane frames in the bar's colour and a gripper of
//   diagonal line groups that grow with the DPI;
// - Office 2013 (and Windows 10, Windows 11): a flat coloured strip whose
//   button panes and switches are coloured faces; no frames, separators or
//   gripper, but Windows 10 and 11 draw a triangle of dots and follow an
//   accent colour;
// - the bitmap look: the style's "STATUSBARLIGHT" strip with
//   "STATUSBARDARK" under the runs of dark panes, and its "STATUSBARGRIPPER";
// - Visual Studio 2010 and 2012: coloured strips with their dot grippers;
// - Visual Studio 2015 to 2022: the Office 2013 strip with the Windows 10
//   gripper, following the application's frame colour.
//
// The flat colours come from the style's INI text (section
// "CommandBars.StatusBar", or "StatusBar" for the bitmap and Visual Studio
// 2012 looks) over built-in defaults; on the coloured strips a disabled
// pane's text, unless the style names it, is the strip's text faded towards
// the strip, and under an accent set by SetAccentColor always the text
// faded towards the accent (a pane's own grey colour still wins). UI thread
// only.
#include "toolkit/commandbars/paint/KTPStatusBarPaintManager.h"
#include "toolkit/common/core/KTPApplication.h"

class CKTPStatusBarThemeOfficeXP : public CKTPStatusBarPaintManager {
  DECLARE_DYNAMIC(CKTPStatusBarThemeOfficeXP)
 public:
  explicit CKTPStatusBarThemeOfficeXP(CKTPPaintManager* pPaintManager);

  void DrawPaneBorder(CDC* pDC, CRect rc, CKTPStatusBarPane* pPane, BOOL bGripperPane) override;
  void DrawPaneSeparator(CDC* pDC, int x, int nTop, int nBottom) override;
};

class CKTPStatusBarThemeOffice2003 : public CKTPStatusBarThemeOfficeXP {
  DECLARE_DYNAMIC(CKTPStatusBarThemeOffice2003)
 public:
  explicit CKTPStatusBarThemeOffice2003(CKTPPaintManager* pPaintManager);

  void DrawPaneBorder(CDC* pDC, CRect rc, CKTPStatusBarPane* pPane, BOOL bGripperPane) override;
  void DrawGripper(CDC* pDC, CRect rc) override;
  void RefreshMetrics() override;
};

class CKTPStatusBarThemeOffice2013 : public CKTPStatusBarPaintManager {
  DECLARE_DYNAMIC(CKTPStatusBarThemeOffice2013)
 public:
  explicit CKTPStatusBarThemeOffice2013(CKTPPaintManager* pPaintManager);

  void FillStatusBar(CDC* pDC, CKTPStatusBar* pBar) override;
  void DrawPaneButtonBack(CDC* pDC, CRect rc, CKTPStatusBarPane* pPane) override;
  int DrawSwitchPane(CDC* pDC, CRect rc, CKTPStatusBarSwitchPane* pPane) override;
  void DrawPaneBorder(CDC* pDC, CRect rc, CKTPStatusBarPane* pPane, BOOL bGripperPane) override;
  void DrawPaneSeparator(CDC* pDC, int x, int nTop, int nBottom) override;
  void DrawGripper(CDC* pDC, CRect rc) override;
  void RefreshMetrics() override;
  COLORREF GetPaneTextColor(CKTPStatusBarPane* pPane) override;

  CKTPPaintManagerColor m_clrButtonBack;
  CKTPPaintManagerColor m_clrButtonBackChecked;
  CKTPPaintManagerColor m_clrButtonBackHighlight;
  CKTPPaintManagerColor m_clrButtonBackPushed;
  CKTPPaintManagerColor m_clrButtonTextChecked;
  CKTPPaintManagerColor m_clrButtonTextHighlight;
  CKTPPaintManagerColor m_clrButtonTextPushed;

 protected:
  // What the accent-following bars share: the strip and its button faces
  // in the accent, the gripper and the hot, pressed and checked faces
  // shades of it, the grey text the strip's text faded towards it (-1 gives
  // the style's colours back); the grey text faded again from the text
  // while an accent holds (RefreshMetrics calls it after reading the
  // style's text); the accent shown while the strip, faces and gripper
  // still hold what that accent gave them, else -1; the gripper's standard
  // shades of the background; the gripper as a triangle of dots.
  void ApplyAccentColor(COLORREF clr);
  void RefreshAccentText();
  COLORREF GetUniformAccentColor() const;
  void RefreshAccentGripper();
  void DrawAccentGripper(CDC* pDC, CRect rc);

 private:
  COLORREF m_clrAccent = static_cast<COLORREF>(-1);  // the accent applied last; -1 none
};

class CKTPStatusBarThemeNativeWindows10 : public CKTPStatusBarThemeOffice2013 {
  DECLARE_DYNAMIC(CKTPStatusBarThemeNativeWindows10)
 public:
  explicit CKTPStatusBarThemeNativeWindows10(CKTPPaintManager* pPaintManager);

  void DrawGripper(CDC* pDC, CRect rc) override;
  void RefreshMetrics() override;

  // Colours the bar after an accent: the strip and its button faces take
  // it, the gripper and the hot, pressed and checked faces shades of it, a
  // disabled pane's text the strip's text faded towards it. -1 gives the
  // style's colours back.
  virtual void SetAccentColor(COLORREF clr);
  // The accent the bar's strip, faces and gripper show, or -1 when they do
  // not all hold what one accent gives them.
  virtual COLORREF GetAccentColor();
};

class CKTPStatusBarThemeNativeWindows11 : public CKTPStatusBarThemeNativeWindows10 {
  DECLARE_DYNAMIC(CKTPStatusBarThemeNativeWindows11)
 public:
  explicit CKTPStatusBarThemeNativeWindows11(CKTPPaintManager* pPaintManager);
};

// Draws only with the style's INI text loaded (KTPResourceImages()).
class CKTPStatusBarThemeResource : public CKTPStatusBarThemeOffice2003 {
  DECLARE_DYNAMIC(CKTPStatusBarThemeResource)
 public:
  explicit CKTPStatusBarThemeResource(CKTPPaintManager* pPaintManager);

  void FillStatusBar(CDC* pDC, CKTPStatusBar* pBar) override;
  void DrawPaneBorder(CDC* pDC, CRect rc, CKTPStatusBarPane* pPane, BOOL bGripperPane) override;
  void DrawGripper(CDC* pDC, CRect rc) override;
  void RefreshMetrics() override;
};

class CKTPStatusBarThemeVisualStudio2010 : public CKTPStatusBarPaintManager {
  DECLARE_DYNAMIC(CKTPStatusBarThemeVisualStudio2010)
 public:
  explicit CKTPStatusBarThemeVisualStudio2010(CKTPPaintManager* pPaintManager);

  void FillStatusBar(CDC* pDC, CKTPStatusBar* pBar) override;
  void DrawGripper(CDC* pDC, CRect rc) override;
  void RefreshMetrics() override;
};

class CKTPStatusBarThemeVisualStudio2012 : public CKTPStatusBarPaintManager {
  DECLARE_DYNAMIC(CKTPStatusBarThemeVisualStudio2012)
 public:
  explicit CKTPStatusBarThemeVisualStudio2012(CKTPPaintManager* pPaintManager);

  void FillStatusBar(CDC* pDC, CKTPStatusBar* pBar) override;
  void DrawPaneBorder(CDC* pDC, CRect rc, CKTPStatusBarPane* pPane, BOOL bGripperPane) override;
  void DrawGripper(CDC* pDC, CRect rc) override;
  void RefreshMetrics() override;
};

// The later development looks (2015, 2017, 2019, 2022): the Office 2013
// strip with the Windows 10 gripper and accent, following the application's
// frame colour (ambient property 1) until SetAccentColor sets a colour (-1
// follows again). An application observer while it lives.
class CKTPStatusBarThemeVisualStudioLater : public CKTPStatusBarThemeOffice2013, public IKTPApplicationEvents {
 public:
  ~CKTPStatusBarThemeVisualStudioLater() override;

  void DrawGripper(CDC* pDC, CRect rc) override;
  void RefreshMetrics() override;
  virtual void SetAccentColor(COLORREF clr);
  virtual COLORREF GetAccentColor();
  void OnAmbientPropertyChanged(CKTPApplication* pApplication, int nProperty) override;
  BOOL IsFollowingApplication() const { return m_bFollowApplication; }

 protected:
  explicit CKTPStatusBarThemeVisualStudioLater(CKTPPaintManager* pPaintManager);
  void UpdateFromApplication();

 private:
  BOOL m_bFollowApplication = TRUE;
};

class CKTPStatusBarThemeVisualStudio2015 : public CKTPStatusBarThemeVisualStudioLater {
  DECLARE_DYNAMIC(CKTPStatusBarThemeVisualStudio2015)
 public:
  explicit CKTPStatusBarThemeVisualStudio2015(CKTPPaintManager* pPaintManager);
};

class CKTPStatusBarThemeVisualStudio2017 : public CKTPStatusBarThemeVisualStudioLater {
  DECLARE_DYNAMIC(CKTPStatusBarThemeVisualStudio2017)
 public:
  explicit CKTPStatusBarThemeVisualStudio2017(CKTPPaintManager* pPaintManager);
};

class CKTPStatusBarThemeVisualStudio2019 : public CKTPStatusBarThemeVisualStudioLater {
  DECLARE_DYNAMIC(CKTPStatusBarThemeVisualStudio2019)
 public:
  explicit CKTPStatusBarThemeVisualStudio2019(CKTPPaintManager* pPaintManager);
};

class CKTPStatusBarThemeVisualStudio2022 : public CKTPStatusBarThemeVisualStudioLater {
  DECLARE_DYNAMIC(CKTPStatusBarThemeVisualStudio2022)
 public:
  explicit CKTPStatusBarThemeVisualStudio2022(CKTPPaintManager* pPaintManager);
};
