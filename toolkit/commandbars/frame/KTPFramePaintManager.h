#pragma once
// CKTPFramePaintManager: paints the non-client frame of a window whose frame
// the command bars' frame hook (CKTPCommandBarsFrameHook) has taken over:
// the caption with its background, icon, caption buttons and text, and the
// borders. The hook decides when to paint and asks this object what to paint
// and how large the pieces are; the frame themes derive from it and supply
// the region, the whole-frame drawing and the caption-button look.
//
// What this class supplies is what every theme shares: the caption and
// border geometry, the icon rule and its drawing, the loop over the caption
// buttons, the caption text (with the application-title split of
// FWS_PREFIXTITLE frames and the room a caption-only ribbon takes), and the
// metrics of the theme INI section "CommandBars.Frame".
//
// Ownership: a command-bar paint manager creates its frame painter on the
// first GetFramePaintManager, refreshes it at once and whenever its own
// metrics change, and deletes it (through the virtual destructor). The owner
// pointer is not owned. UI thread only.
//
// The order of the virtual operations is part of the contract: themes
// override them and append their own after them.

#include <windows.h>

#include "platform/platform.h"
#include "toolkit/commandbars/frame/KTPFrameDragIconCache.h"
#include "toolkit/commandbars/paint/KTPPaintManager.h"
#include "toolkit/common/drawing/KTPColorManager.h"

class CKTPCommandBarsFrameHook;
class CKTPFrameShadow;
class CKTPPaintManager;
class CKTPRibbonBar;

// The frame's lengths a theme INI gives (at 96 DPI), each held to a stated
// range before it is scaled: the INI is untrusted, and the hook adds,
// negates and multiplies these (client size, minimum track size, borders,
// the caption font), and renders each caption button at its size. A value
// outside its range takes the nearer end.
//   caption height           0 .. kKTPFrameMaxCaptionHeight
//   caption button side      0 .. kKTPFrameMaxCaptionButton
//   icon and button margins  0 .. kKTPFrameMaxMargin
//   caption font size        1 .. kKTPFrameMaxFontSize (pixels; a size
//                            below 1 leaves the system caption font's)
constexpr int kKTPFrameMaxCaptionHeight = 128;
constexpr int kKTPFrameMaxCaptionButton = 128;
constexpr int kKTPFrameMaxMargin = 64;
constexpr int kKTPFrameMaxFontSize = 96;
inline int KTPFrameClampLength(int nValue, int nMax) { return nValue < 0 ? 0 : nValue > nMax ? nMax : nValue; }
inline CSize KTPFrameClampSize(SIZE sz, int nMax) {
  return CSize(KTPFrameClampLength(sz.cx, nMax), KTPFrameClampLength(sz.cy, nMax));
}
inline CRect KTPFrameClampRect(const RECT& rc, int nMax) {
  return CRect(KTPFrameClampLength(rc.left, nMax), KTPFrameClampLength(rc.top, nMax),
               KTPFrameClampLength(rc.right, nMax), KTPFrameClampLength(rc.bottom, nMax));
}

class CKTPFramePaintManager : public CObject {
  DECLARE_DYNAMIC(CKTPFramePaintManager)
 public:
  explicit CKTPFramePaintManager(CKTPPaintManager* pPaintManager);
  ~CKTPFramePaintManager() override;
  CKTPFramePaintManager(const CKTPFramePaintManager&) = delete;
  CKTPFramePaintManager& operator=(const CKTPFramePaintManager&) = delete;

  // --- Virtual operations, in table order. ---
  // The caption area in window coordinates: inside the left, top and right
  // borders, down to the top of the client area.
  virtual CRect GetCaptionRect(CKTPCommandBarsFrameHook* pHook);
  // The border widths (left, top, right, bottom): what AdjustWindowRectEx
  // adds on the left for the site's style, on every side.
  virtual CRect CalcFrameBorder(CKTPCommandBarsFrameHook* pHook);
  // Told after the hook placed its caption buttons.
  virtual void OnCaptionButtonsPlaced(CKTPCommandBarsFrameHook* pHook);
  // A new region for a window of that size (the caller hands it to the
  // window), or NULL for none.
  virtual HRGN CalcFrameRegion(CKTPCommandBarsFrameHook* pHook, CSize sz) = 0;
  // Paints the whole non-client area into the window DC.
  virtual void DrawFrame(CDC* pDC, CKTPCommandBarsFrameHook* pHook) = 0;
  // Draws the frame icon at the caption's left edge and moves that edge
  // past it; returns how far it moved (0 without an icon).
  virtual int DrawFrameIcon(CDC* pDC, CKTPCommandBarsFrameHook* pHook, CRect& rcCaption);
  // Draws every visible caption button of the hook and moves the caption's
  // right edge to the left of them.
  virtual void DrawCaptionButtons(CDC* pDC, CKTPCommandBarsFrameHook* pHook, CRect& rcCaption);
  virtual void DrawFrameCaptionButton(CDC* pDC, CRect rc, int nId, BOOL bSelected, BOOL bPressed, BOOL bActive,
                                      CKTPRibbonBar* pRibbonBar) = 0;
  virtual void DrawFrameCaptionButton(CDC* pDC, CRect rc, int nId, BOOL bSelected, BOOL bPressed,
                                      BOOL bActive) = 0;
  // The caption-button size for the window: the child size for WS_CHILD
  // windows (MDI children), else the normal one. The id does not matter.
  virtual CSize GetCaptionButtonSize(int nId, HWND hWnd);
  virtual CSize GetCaptionButtonSizeDefault(int nId);
  virtual CRect GetCaptionButtonMargin();
  // -1: the frame colours apply.
  virtual COLORREF GetCaptionTextColor(BOOL bActive);
  // The caption bar's height below the top border.
  virtual int GetCaptionHeight();
  // Reads "CommandBars.Frame" of the theme INI (values at 96 DPI, stored
  // scaled); without an INI the values stay.
  virtual void RefreshMetrics();
  virtual void DrawCaptionText(CDC* pDC, CRect rcText, CWnd* pSite, BOOL bActive, CKTPRibbonBar* pRibbonBar);
  virtual void DrawCaptionText(CDC* pDC, CRect rcText, CWnd* pSite, BOOL bActive);
  virtual void DrawCaptionBackground(CDC* pDC, CRect rc, CWnd* pSite, BOOL bActive);
  // The theme's shadow beside a top-level frame (the hook keeps it; the
  // frame shadow manager owns it), or NULL for none.
  virtual CKTPFrameShadow* CreateFrameShadow(CWnd* pSite);
  virtual void UpdateFrameShadow(BOOL bActive, CWnd* pSite, CKTPFrameShadow* pShadow);

  // --- Helpers. ---
  // The site's window and client rectangles in window coordinates (the
  // window's at 0,0; the client's left below its right on a mirrored site).
  static void GetSiteRects(HWND hSite, CRect& rcWindow, CRect& rcClient);
  // The window's big icon, else its class icon; NULL for none.
  static HICON GetFrameIcon(CWnd* pWnd);
  // The small icon the frame shows for the window (see the .cpp for the
  // rule); NULL for a NULL window or when it shows none. The window's and
  // its class's icons are asked every time; its drag icon too, or once
  // per window while the cache given keeps it.
  static HICON GetSmallFrameIcon(CWnd* pWnd);
  static HICON GetSmallFrameIcon(HWND hWnd);
  static HICON GetSmallFrameIcon(HWND hWnd, CKTPFrameDragIconCache& cache);
  // Ambient property 2 of the toolkit application is non-zero.
  static BOOL GetAmbientFlag();
  // The frame themes' window region: the window (sz) less its last nRows
  // rows, which come back whole or, with bRounded, as rounded corners: rows
  // above the last row2 cut in by cut1 at each side, then down to the last
  // row1 by cut2, the last row1 by cut4. NULL on failure.
  static HRGN CreateFrameRegion(CSize sz, BOOL bRounded, int nRows, int row1, int row2, int cut1, int cut2,
                                int cut4);

  CKTPPaintManager* GetPaintManager() const { return m_pPaintManager; }
  CKTPPaintManagerFont* GetCaptionFont() { return &m_fntCaption; }
  // An icon drawn instead of the site's own (not owned), at a size (0 x 0:
  // the icon's own bitmap size).
  void SetIcon(HICON hIcon, CSize szIcon = CSize(0, 0)) {
    m_hIcon = hIcon;
    m_szIcon = szIcon;
  }
  HICON GetIcon() const { return m_hIcon; }

  // --- Settings the hook and the themes read (public, as the themes set them). ---
  // The frame also paints a visible status bar's area.
  BOOL m_bFrameStatusBar = FALSE;
  // Rounded bottom corners of region and border even without a status bar.
  BOOL m_bRoundedBottomCorners = FALSE;
  // The composited frame's top margin also covers the ribbon's top spacing.
  BOOL m_bExtendedRibbonCaption = FALSE;
  BOOL m_bFlatFrame = FALSE;
  BOOL m_bCaptionCenterAligned = FALSE;
  CRect m_rcIconMargin{0, 0, 0, 0};
  CRect m_rcCaptionButtonMargin{0, 0, 0, 0};
  CSize m_szCaptionButton{21, 21};
  CSize m_szChildCaptionButton{21, 21};
  int m_nCaptionHeight = 22;
  CKTPPaintManagerColor m_clrActiveCaptionBack;
  CKTPPaintManagerColor m_clrInactiveCaptionBack;
  CKTPPaintManagerColor m_clrActiveCaptionText;
  CKTPPaintManagerColor m_clrInactiveCaptionText;
  CKTPPaintManagerColor m_clrApplicationTitleText;
  CKTPPaintManagerColor m_clrRibbonActiveCaptionText;
  CKTPPaintManagerColor m_clrRibbonInactiveCaptionText;
  CKTPPaintManagerColor m_clrRibbonApplicationTitleText;

 protected:
  CKTPPaintManager* m_pPaintManager;
  CKTPPaintManagerFont m_fntCaption;
  HICON m_hIcon = nullptr;
  CSize m_szIcon{0, 0};
};

// What the frame painters and the frame hook ask of a ribbon bar. The
// ribbon lives above this library and fills the table when the toolkit
// starts; an empty entry answers as if no ribbon were there (not caption
// only, no heights, nothing drawn).
struct KTPFrameRibbonQueries {
  BOOL (*pfnIsCaptionOnly)(CKTPRibbonBar* pRibbonBar) = nullptr;
  int (*pfnGetCaptionOnlyLimit)(CKTPRibbonBar* pRibbonBar) = nullptr;
  int (*pfnGetRibbonCaptionHeight)(CKTPRibbonBar* pRibbonBar) = nullptr;
  int (*pfnGetRibbonTopSpacing)(CKTPRibbonBar* pRibbonBar) = nullptr;
  void (*pfnDrawRibbonFramePart)(CKTPRibbonBar* pRibbonBar, CDC* pDC) = nullptr;
  void (*pfnDrawRibbonCaption)(CKTPRibbonBar* pRibbonBar, CDC* pDC) = nullptr;
};
KTPFrameRibbonQueries& KTPFrameRibbonCaption();
