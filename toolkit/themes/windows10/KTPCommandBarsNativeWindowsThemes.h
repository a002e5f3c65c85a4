#pragma once
// The native looks: CKTPCommandBarsNativeWindows10Theme (theme 17) and
// CKTPCommandBarsNativeWindows11Theme (theme 21). Both are the Office 2013
// look with the native part painters (frame, progress, slider, message
// bar, status bar, gallery, scroll bar) and the shared block of
// KTPWindows10Block.h; both answer 12 as their style value.
//
// Windows 11 adds rounded state faces and menus, bar faces that follow the
// frame's activity ("ActiveBack" and "InactiveBack" of "CommandBars", the
// tool-bar set's active and inactive colours for docked bars; with no
// command-bars object or no frame hook the frame counts as inactive), and
// wider tool-bar borders.
//
// The accent set through SetCustomAccentColor lives in the frame and
// status-bar painters and goes with them. UI thread only.
#include "toolkit/themes/windows10/KTPWindows10Block.h"

class CKTPCommandBarsNativeWindows10Theme : public CKTPWindows10Block<CKTPCommandBarsOffice2013Theme> {
  DECLARE_DYNAMIC(CKTPCommandBarsNativeWindows10Theme)
 public:
  CKTPCommandBarsNativeWindows10Theme();
  ~CKTPCommandBarsNativeWindows10Theme() override;

 protected:
  // The Windows 10 ribbon painter (the system accent worked in).
  CKTPRibbonPaintManager* CreateRibbonPaintManager() override;
};

class CKTPCommandBarsNativeWindows11Theme : public CKTPWindows10Block<CKTPCommandBarsOffice2013Theme> {
  DECLARE_DYNAMIC(CKTPCommandBarsNativeWindows11Theme)
 public:
  CKTPCommandBarsNativeWindows11Theme();
  ~CKTPCommandBarsNativeWindows11Theme() override;

  void DrawBarFrame(CDC* pDC, CKTPCommandBar* pBar) override;
  BOOL DrawControlBackgroundOverride(CDC* pDC, CKTPControl* pControl) override;
  void DrawStateBackground(CDC* pDC, CRect rc, BOOL bSelected, BOOL bPressed, BOOL bEnabled, BOOL bChecked,
                           BOOL bPopuped, int nBarType, int nBarPosition) override;
  void FillBarBackground(CDC* pDC, CKTPCommandBar* pBar) override;
  void RefreshMetrics() override;
  // Around the docked bars: their face, by the frame's activity.
  void FillDockBar(CDC* pDC, CKTPDockBar* pDockBar) override;
  CRect GetBarBorderMargins(CKTPCommandBar* pBar) override;
  BOOL GetPopupCornerEllipse(CSize* pSize) override;
  // Docked bars and their dock bars follow the frame's activity.
  BOOL IsBarFaceByFrameActivity() override { return TRUE; }

  CKTPPaintManagerColor m_clrActiveBack;
  CKTPPaintManagerColor m_clrInactiveBack;

 protected:
  // The Windows 11 ribbon painter.
  CKTPRibbonPaintManager* CreateRibbonPaintManager() override;
};

// Enters themes 17 and 21 into the theme factory's table (start-up).
void KTPInstallNativeWindowsThemes();
