#pragma once
// CKTPScrollBarPaintManager: the painter of every scroll bar the toolkit
// draws itself, and of sliders. It holds the metrics the scroll base lays a
// bar out with, splits a bar into its part rectangles and calls one drawing
// operation per part, so a look overrides only the parts it draws
// differently (the base draws nothing). Metrics and colours are read when
// the owner refreshes them (creation, system colour change, theme change).
//
// The Windows look (CKTPScrollBarThemeWindowsUx) draws with the visual style
// "SCROLLBAR" while the application is themed and falls back on the classic
// routines (CKTPScrollBarThemeWindowsClassic) otherwise. A painter belongs to
// the user-interface thread.

#include <windows.h>

#include "platform/platform.h"

class CKTPScrollBase;
class CKTPPaintManager;
class CKTPWinThemeWrapper;

// The rectangles of one bar, as DrawScrollBar hands them to each part.
struct KTPScrollBarDrawRects {
  BOOL enabled;
  RECT bar;
  RECT firstArrow;
  RECT secondArrow;
  RECT track;        // between the arrows
  RECT trackBefore;  // first arrow to thumb
  RECT thumb;
  RECT trackAfter;  // thumb to second arrow
};

class CKTPScrollBarPaintManager : public CObject {
  DECLARE_DYNAMIC(CKTPScrollBarPaintManager)
 public:
  CKTPScrollBarPaintManager();
  ~CKTPScrollBarPaintManager() override;

  virtual void DrawScrollBar(CDC* pDC, CKTPScrollBase* pScroll);
  virtual void RefreshMetrics();
  virtual void DrawHorzBackground(CDC* pDC, CKTPScrollBase* pScroll, const KTPScrollBarDrawRects& rects);
  virtual void DrawVertBackground(CDC* pDC, CKTPScrollBase* pScroll, const KTPScrollBarDrawRects& rects);
  virtual void DrawHorzArrows(CDC* pDC, CKTPScrollBase* pScroll, const KTPScrollBarDrawRects& rects);
  virtual void DrawVertArrows(CDC* pDC, CKTPScrollBase* pScroll, const KTPScrollBarDrawRects& rects);
  virtual void DrawHorzArrowGlyphs(CDC* pDC, CKTPScrollBase* pScroll, const KTPScrollBarDrawRects& rects);
  virtual void DrawVertArrowGlyphs(CDC* pDC, CKTPScrollBase* pScroll, const KTPScrollBarDrawRects& rects);
  virtual void DrawHorzTrack(CDC* pDC, CKTPScrollBase* pScroll, const KTPScrollBarDrawRects& rects);
  virtual void DrawVertTrack(CDC* pDC, CKTPScrollBase* pScroll, const KTPScrollBarDrawRects& rects);
  virtual void DrawHorzThumb(CDC* pDC, CKTPScrollBase* pScroll, const KTPScrollBarDrawRects& rects);
  virtual void DrawVertThumb(CDC* pDC, CKTPScrollBase* pScroll, const KTPScrollBarDrawRects& rects);
  virtual void DrawSizeBox(CDC* pDC, CKTPScrollBase* pScroll);

  // An arrow glyph in rc: direction 0 left, 1 right, 2 up, 3 down. Nothing
  // when the rectangle's smaller side is under 6 pixels (at 96 DPI); colour
  // -1 is black when enabled, the button shadow when not.
  void DrawArrowGlyph(CDC* pDC, const RECT& rc, int nDirection, BOOL bEnabled, COLORREF clr);

  // Whether a part (a KTPScrollHit code) shows pressed or hot now.
  static BOOL IsPartPressed(const CKTPScrollBase* pScroll, int nPart);
  static BOOL IsPartHot(const CKTPScrollBase* pScroll, int nPart);
  // The part that shows pressed (under a tracking mouse) and the one that
  // shows hot (under the mouse while nothing is pressed); -1 for none.
  static int GetPressedPart(const CKTPScrollBase* pScroll);
  static int GetHotPart(const CKTPScrollBase* pScroll);

  int m_cxHScroll = 0;  // arrow width of a horizontal bar
  int m_cyHScroll = 0;  // height of a horizontal bar
  int m_cxVScroll = 0;  // width of a vertical bar
  int m_cyVScroll = 0;  // arrow height of a vertical bar
  int m_nFixedThumbLength = 0;  // > 0: every thumb has this length (sliders)
  // Kept for the derived looks: button face, button face, button shadow,
  // button shadow, button face.
  COLORREF m_clrColors[5] = {0, 0, 0, 0, 0};
};

// The rectangles DrawScrollBar computes, for a horizontal and a vertical bar.
void CalcHorzDrawRects(CKTPScrollBase* pScroll, KTPScrollBarDrawRects* pRects);
void CalcVertDrawRects(CKTPScrollBase* pScroll, KTPScrollBarDrawRects* pRects);

// The classic drawing routines the visual-styles look falls back on.
class CKTPScrollBarThemeWindowsClassic {
 public:
  static void DrawClassicArrows(CDC* pDC, CKTPScrollBase* pScroll, const KTPScrollBarDrawRects& rects);
  // Track and thumb: the owner's scroll-bar brush, the pressed page
  // inverted, a raised thumb.
  static void DrawClassicTrack(CDC* pDC, CKTPScrollBase* pScroll, const KTPScrollBarDrawRects& rects);
  static void DrawClassicSizeBox(CDC* pDC, CKTPScrollBase* pScroll);
};

// The Windows look: the visual style "SCROLLBAR" while themed, else classic.
class CKTPScrollBarThemeWindowsUx : public CKTPScrollBarThemeWindowsClassic, public CKTPScrollBarPaintManager {
 public:
  CKTPScrollBarThemeWindowsUx();
  ~CKTPScrollBarThemeWindowsUx() override;

  void RefreshMetrics() override;
  void DrawHorzArrows(CDC* pDC, CKTPScrollBase* pScroll, const KTPScrollBarDrawRects& rects) override;
  void DrawVertArrows(CDC* pDC, CKTPScrollBase* pScroll, const KTPScrollBarDrawRects& rects) override;
  void DrawHorzTrack(CDC* pDC, CKTPScrollBase* pScroll, const KTPScrollBarDrawRects& rects) override;
  void DrawVertTrack(CDC* pDC, CKTPScrollBase* pScroll, const KTPScrollBarDrawRects& rects) override;
  void DrawHorzThumb(CDC* pDC, CKTPScrollBase* pScroll, const KTPScrollBarDrawRects& rects) override;
  void DrawVertThumb(CDC* pDC, CKTPScrollBase* pScroll, const KTPScrollBarDrawRects& rects) override;
  void DrawSizeBox(CDC* pDC, CKTPScrollBase* pScroll) override;

  // The visual-style wrapper (tests route it to probes).
  CKTPWinThemeWrapper* GetThemeWrapper() const { return m_pTheme; }

 private:
  BOOL IsThemed();
  void DrawArrowsThemed(CDC* pDC, CKTPScrollBase* pScroll, const KTPScrollBarDrawRects& rects, int nFirstState);
  void DrawTrackThemed(CDC* pDC, CKTPScrollBase* pScroll, const KTPScrollBarDrawRects& rects, int nPartBefore,
                       int nPartAfter);
  void DrawThumbThemed(CDC* pDC, CKTPScrollBase* pScroll, const KTPScrollBarDrawRects& rects, int nPart,
                       int nGripperPart);

  CKTPWinThemeWrapper* m_pTheme;
};

// The slider's painter: 16-pixel buttons, an 11-pixel thumb along the
// track. It draws nothing itself; the slider looks draw sliders.
class CKTPSliderPaintManager : public CKTPScrollBarPaintManager {
  DECLARE_DYNAMIC(CKTPSliderPaintManager)
 public:
  explicit CKTPSliderPaintManager(CKTPPaintManager* pPaintManager);
  void RefreshMetrics() override;
  void DrawScrollBar(CDC* pDC, CKTPScrollBase* pScroll) override;

  CKTPPaintManager* m_pPaintManager;  // the owner, not owned
};
