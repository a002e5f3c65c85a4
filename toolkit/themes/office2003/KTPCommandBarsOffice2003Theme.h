#pragma once
// CKTPCommandBarsOffice2003Theme (theme 2): the gradient look. Tool bars
// with a vertical colour gradient, a dock-bar gradient that runs across the
// window, etched separators, grippers of raised dots, a gradient expand
// button, warm gradient highlights. Under the system's three stock colour
// schemes it takes fixed colour sets (blue, olive, silver); otherwise every
// colour is derived from the system colours. The base of the Visual Studio
// 2005, 2008 and 2010 looks, which set its members.
//
// The dock gradient belongs to the window, not to a bar: it runs across
// each dock bar (at least half the screen wide), and every bar over it
// paints its own piece of that one gradient, so bars side by side continue
// it without a seam.
//
// The drawing is split by concern: construction, colours and the disc image
// here (KTPCommandBarsOffice2003Theme.cpp), bar frames, dock bars, grippers
// and separators in KTPCommandBarsOffice2003ThemeBars.cpp, state faces and
// the small buttons in KTPCommandBarsOffice2003ThemeButtons.cpp.
#include "platform/controls/ImageList.h"
#include "toolkit/themes/office2003/KTPDockGradientCache.h"
#include "toolkit/themes/officexp/KTPCommandBarsOfficeXPTheme.h"

class CKTPDockBar;

class CKTPCommandBarsOffice2003Theme : public CKTPCommandBarsOfficeXPTheme {
  DECLARE_DYNAMIC(CKTPCommandBarsOffice2003Theme)
 public:
  CKTPCommandBarsOffice2003Theme();
  ~CKTPCommandBarsOffice2003Theme() override;

  void DrawBarFrame(CDC* pDC, CKTPCommandBar* pBar) override;
  BOOL DrawControlBackgroundOverride(CDC* pDC, CKTPControl* pControl) override;
  void DrawStateBackground(CDC* pDC, CRect rc, BOOL bSelected, BOOL bPressed, BOOL bEnabled, BOOL bChecked,
                           BOOL bPopuped, int nBarType, int nBarPosition) override;
  CSize DrawBarGripper(CDC* pDC, CKTPCommandBar* pBar, BOOL bDraw) override;
  CSize DrawBarSeparator(CDC* pDC, CKTPCommandBar* pBar, CKTPControl* pControl, BOOL bDraw) override;
  // The room of a bar seen through to its dock bar: the dock gradient as
  // FillDockBar paints it there.
  void FillBarBackground(CDC* pDC, CKTPCommandBar* pBar) override;
  void RefreshMetrics() override;
  CSize DrawSpecialButton(CDC* pDC, int nKind, CKTPControl* pControl, CKTPCommandBar* pBar, BOOL bDraw,
                          void* pParam) override;
  CRect GetBarBorderMargins(CKTPCommandBar* pBar) override;
  CSize DrawTearOffHandle(CDC* pDC, CRect rc, BOOL bSelected, BOOL bDraw) override;
  CSize DrawDialogBarGripper(CDC* pDC, CKTPCommandBar* pBar, BOOL bDraw) override;
  void FillPopupIconStrip(CDC* pDC, int x, int y, int cx, int cy, BOOL bHiddenItems) override;
  int GetThemeStyleValue() override { return 2; }
  void DrawRectangleEx(CDC* pDC, CRect rc, BOOL bSelected, BOOL bPressed, BOOL bEnabled, BOOL bChecked,
                       BOOL bPopuped, int nBarType, int nBarPosition, int nId) override;
  // The dock bar's own background: black under a composited frame's top
  // edge, the dock gradient's dark colour along the right (style 0x4100),
  // else the dock gradient.
  void FillDockBar(CDC* pDC, CKTPDockBar* pDockBar) override;

  // --- The look's own operation, after Office XP's. ---
  // TRUE for a bar that is not flat and may dock on at least one side.
  virtual BOOL IsGradientFloatingBar(CKTPCommandBar* pBar);

  // Makes the shaded disc image anew from the disc gradient (derived looks
  // call it after changing that gradient).
  void RebuildDiscImage();

  // --- Members the derived looks set (see RefreshMetrics). ---
  CKTPPaintManagerColorGradient m_grcDock;            // dock bars, flat tool bars (horizontal)
  CKTPPaintManagerColorGradient m_grcToolBar;         // docked tool-bar faces
  CKTPPaintManagerColorGradient m_grcExpandButton;    // the expand button at rest
  CKTPPaintManagerColorGradient m_grcDisc;            // the shaded disc image
  CKTPPaintManagerColorGradient m_grcExpandedColumn;  // icon column beside rarely used items
  CKTPPaintManagerColorGradient m_grcIconColumn;      // the menu icon column
  CKTPPaintManagerColorGradient m_grcPopuped;         // a tool-bar control whose popup is open
  CKTPPaintManagerColor m_clrToolBarShadow;           // the line under a docked tool bar
  CKTPPaintManagerColor m_clrTearOff;                 // the tear-off strip at rest
  BOOL m_bFixedScheme = FALSE;                        // one of the stock colour schemes is in use
  BOOL m_bPlainSeparator = FALSE;                     // separators without their light line
  BOOL m_bPlainGripper = FALSE;                       // gripper dots without their light dot
  int m_nSeparatorInset = 4;                          // scaled at construction
  CImageList m_ilDisc;                                // one 16 x 16 image
  CKTPPaintManagerColorGradient m_grcChecked;
  CKTPPaintManagerColorGradient m_grcPressed;
  CKTPPaintManagerColorGradient m_grcHot;

 protected:
  // The length a gradient runs over a rectangle cx wide: at least half the
  // screen, so that a narrow window shows the light end only.
  int GetGradientExtent(int cx) const;
  // The dock gradient over rcDock (rcDock's left, the gradient extent of its
  // width), painted only inside rcClip.
  void FillDockGradient(CDC* pDC, CRect rcDock, CRect rcClip);
  // The dock bar holding pBar, in pBar's client coordinates; FALSE for a bar
  // not docked in a dock-bar window.
  static BOOL GetDockBarRectInBar(CKTPCommandBar* pBar, CRect& rcDock);
  // The dock background under pBar's client rectangle rc.
  void FillDockBackgroundOfBar(CDC* pDC, CKTPCommandBar* pBar, CRect rc);
  // A gradient framed in colour nFrame (-1: no frame).
  void DrawGradientRect(CDC* pDC, CRect rc, const CKTPPaintManagerColorGradient& grc, BOOL bHorz, int nFrame);
  // The two-pixel frame of a floating bar and the inner corner pixels.
  void DrawFloatingFrame(CDC* pDC, CRect rc, COLORREF clrFrame);
  // Face of docked tool bars (top and bottom, or left and right).
  void DrawDockedToolBarFrame(CDC* pDC, CKTPCommandBar* pBar, CRect rc, BOOL bVertical);
  void DrawGradientFloatingFrame(CDC* pDC, CKTPCommandBar* pBar, CRect rc);
  // Sets the three stock colour sets' values; FALSE for any other scheme.
  BOOL ApplyStockColorSet(int nScheme);

 private:
  // Half the full-screen width, read with the other metrics (asking the
  // system on every paint costs more than the gradient).
  int m_cxHalfScreen = 0;
  // The dock gradient's pixels, kept for its extent and colours.
  CKTPDockGradientCache m_dockGradient;
};

// Puts theme 2 into the theme factory's table.
void KTPInstallOffice2003Theme();
