#pragma once
// CKTPRibbonOffice2007FrameTheme: the frame painter of the bitmap themes. It
// draws from the process-wide resource image store (KTPResourceImages):
// the borders as solid one-pixel columns and rows in four colours per
// activation state (section "Window", "BorderActive0" .. "BorderActive3"
// and "BorderInactive0" .. "3", outermost first), the caption from three
// images stretched between their top and bottom margins ("FRAMETOPLEFT",
// "FRAMETOPCENTER", "FRAMETOPRIGHT"), the caption buttons from a face image
// ("FRAMECAPTION<NAME>BUTTON", else "FRAMECAPTIONBUTTON") and a glyph image
// of five states ("FRAMECAPTION<NAME><13|17|23>"), the rounded bottom
// corners ("FRAMEBOTTOMLEFT", "FRAMEBOTTOMRIGHT") and the sides next to a
// frame-painted status bar ("STATUSBARLIGHT", "STATUSBARDARK").
//
// Every image is optional: a missing one leaves its area as it was. A
// border colour of -1 (the value before a theme INI was read) draws
// nothing, as everywhere in the toolkit; so without a theme INI only the
// images (and without those nothing) are painted. Owned by its command-bar
// paint manager. UI thread only.

#include <windows.h>

#include "platform/platform.h"
#include "toolkit/commandbars/frame/KTPFramePaintManager.h"

class CKTPResourceImage;

class CKTPRibbonOffice2007FrameTheme : public CKTPFramePaintManager {
 public:
  explicit CKTPRibbonOffice2007FrameTheme(CKTPPaintManager* pPaintManager);

  // Four scaled pixels a side; the system's borders when the site is
  // maximised or its frame composited by DWM.
  CRect CalcFrameBorder(CKTPCommandBarsFrameHook* pHook) override;
  // The window less its bottom four rows, which come back square or, with
  // rounded bottom corners or a frame status bar, cut 1, 2 and 4 pixels in
  // at the last rows; NULL for a maximised site.
  HRGN CalcFrameRegion(CKTPCommandBarsFrameHook* pHook, CSize sz) override;
  void DrawFrame(CDC* pDC, CKTPCommandBarsFrameHook* pHook) override;
  void DrawFrameCaptionButton(CDC* pDC, CRect rc, int nId, BOOL bSelected, BOOL bPressed, BOOL bActive,
                              CKTPRibbonBar* pRibbonBar) override;
  void DrawFrameCaptionButton(CDC* pDC, CRect rc, int nId, BOOL bSelected, BOOL bPressed, BOOL bActive) override;
  // The base metrics, then, with a theme INI loaded: caption height, the
  // border and caption text colours, FlatFrame and the caption font.
  void RefreshMetrics() override;
  void DrawCaptionText(CDC* pDC, CRect rcText, CWnd* pSite, BOOL bActive, CKTPRibbonBar* pRibbonBar) override;
  void DrawCaptionText(CDC* pDC, CRect rcText, CWnd* pSite, BOOL bActive) override;

  // The glyph size (13, 17 or 23) a caption button of that width shows.
  static int GetGlyphSize(int nButtonWidth);

  // Border colours, outermost (0) to innermost fill (3); -1 draws nothing.
  COLORREF m_clrBorderActive[4] = {CLR_NONE, CLR_NONE, CLR_NONE, CLR_NONE};
  COLORREF m_clrBorderInactive[4] = {CLR_NONE, CLR_NONE, CLR_NONE, CLR_NONE};

 private:
  void DrawCaptionImages(CDC* pDC, int nWidth, int nHeight, BOOL bActive);
  void DrawRibbonBorderStrips(CDC* pDC, CKTPCommandBarsFrameHook* pHook, int nWidth, int nHeight, int nBorder,
                              BOOL bActive);
  void DrawStatusBarSides(CDC* pDC, CKTPCommandBarsFrameHook* pHook, CRect rcWindow, int nBorder,
                          int nBottomBorder, int nStatusHeight, const COLORREF* clr);
  void DrawBottomCorners(CDC* pDC, int nWidth, int nHeight, BOOL bActive);
};
