#pragma once
// CKTPFrameShadow: the soft shadow around one frame window, a layered,
// click-through-or-sizing tool-window popup titled "KTPFrameShadow", placed
// right behind its frame in the z-order and `size` pixels larger on every
// side (moved by the offsets). Its pixels are handed to the system with
// per-pixel alpha in one layered update.
//
// Made only by CKTPFrameShadowManager::EnableShadow; the manager's map holds
// the reference that keeps it alive, and feeds it the frame's messages.
// It hides while the frame is maximised or minimised (after a minimise the
// frame's first non-client paint starts a 250 ms timer that shows it
// again). While the frame has a sizing border and the manager's state
// allows it, dragging the shadow resizes the frame (Escape keeps the size
// reached; a WM_QUIT met meanwhile ends the drag and reaches the
// application's own loop).
//
// The picture and what it is drawn from (the gradient ramps, the bitmap)
// are kept and made again only when the size, colour, blend, excluded area
// or state change: a pure move repaints nothing. UI thread of the frame
// only.

#include <windows.h>

#include <memory>

#include "platform/platform.h"
#include "toolkit/commandbars/frameshadow/KTPFrameShadowManager.h"

// The look of a shadow's pixels (what the picture is drawn from).
struct CKTPFrameShadowLook {
  COLORREF clrShadow = 0;
  int nSize = 0;
  int nCorner = 0;
  // Blend of the edges (fraction of the clear colour at each position, 0 at
  // the frame side) and of the corners (fraction of the shadow colour, 0 at
  // the ellipse's rim); empty: linear.
  CArray<float, float> arrEdgeFactors, arrEdgePositions;
  CArray<float, float> arrCornerFactors, arrCornerPositions;
  // Fraction of the clear colour over the centre rectangle.
  float fCentreFactor = 0.0f;
};

// The pixels of a cx by cy shadow, as premultiplied BGRA words in rows from
// the top down. prcExclude (shadow coordinates), when given, stays clear:
// the frame's own area. Every pixel is written.
void KTPFillFrameShadowBits(DWORD* pBits, int cx, int cy, const CKTPFrameShadowLook& look, const RECT* prcExclude);

// A shadow as a picture, for hosts that compose it themselves (a gallery
// over a checkerboard): the 32-bit premultiplied top-down DIB the layered
// update of a shadow around rcFrame (screen coordinates) would get, and its
// top-left corner on the screen. bExcludeWindowArea FALSE gives the picture
// under rounded frame corners. The caller deletes the bitmap. Null when the
// bitmap cannot be made.
HBITMAP KTPRenderFrameShadowBitmap(const RECT& rcFrame, COLORREF clrShadow, int nSize, int nCorner, int nOffsetX,
                                   int nOffsetY, BOOL bExcludeWindowArea, POINT* pptOrigin);

class CKTPFrameShadow : public CWnd, public IKTPFrameShadowManagerEvents {
  DECLARE_DYNAMIC(CKTPFrameShadow)

 public:
  // Takes the manager's defaults and blend, and observes the manager.
  CKTPFrameShadow(HWND hFrame, CKTPFrameShadowManager* pManager);
  ~CKTPFrameShadow() override;

  // Makes the window and shows it when the frame is visible. FALSE without
  // layered windows or when the window cannot be made.
  BOOL Create(COLORREF clrShadow, int nSize, int nCorner, int nOffsetX, int nOffsetY, BYTE nAlpha);

  void Show();
  void Hide();
  void UpdatePosition() { Update(TRUE, FALSE); }
  // Follows the frame (bReposition) and paints what changed (bRedraw; a
  // change of size paints too).
  void Update(BOOL bReposition, BOOL bRedraw);

  void SetColor(COLORREF clrShadow);
  void SetExcludeWindowArea(BOOL bExclude);
  // nCount factors f at positions p (ascending, 0 at the frame side); 0
  // clears the blend.
  void SetGradient(int nCount, const float* pFactors, const float* pPositions);
  // The frame gained or lost its sizing border.
  void OnFrameStyleChanged(DWORD dwOldStyle, DWORD dwNewStyle);
  void OnFrameShadowStateChanged(CKTPFrameShadowManager* pManager, int nOldState, int nNewState) override;
  void StartRestoreTimer();

  // Edge under a screen point: 0 outside the shadow or over the frame;
  // else, clockwise from the top, 1 top, 2 top-right, 3 right, 4
  // bottom-right, 5 bottom, 6 bottom-left, 7 left, 8 top-left.
  int HitTest(POINT ptScreen) const;

  HWND GetFrameHwnd() const { return m_hFrame; }
  CKTPFrameShadowManager* GetManager() const { return m_pManager; }
  BOOL IsCreated() const { return m_bCreated; }
  BOOL IsShown() const { return m_bShown; }
  BOOL IsFrameMinimized() const { return m_bFrameMinimized; }
  // TRUE while the shadow lets the frame be resized (undecided counts).
  BOOL IsResizable() const { return m_nResizable != FALSE; }
  COLORREF GetColor() const { return m_clrShadow; }
  int GetShadowSize() const { return m_nSize; }
  int GetCorner() const { return m_nCorner; }
  CPoint GetOffset() const { return CPoint(m_nOffsetX, m_nOffsetY); }
  BYTE GetAlpha() const { return m_nAlpha; }
  BOOL GetExcludeWindowArea() const { return m_bExcludeWindowArea; }
  // The corner extents of the last rendering (0 before one).
  CSize GetCornerExtent() const;
  // Layered updates made so far (tests: a move paints nothing).
  int GetPaintCount() const { return m_nPaintCount; }

 protected:
  friend class CKTPFrameShadowManager;

  class CRenderCache;

  // Builds the look and the picture for the current client size.
  void Render();
  // Draws the picture when it is out of date and hands it to the system.
  void PaintLayered(BOOL bForce);
  // The frame's rectangle in shadow client coordinates.
  CRect GetFrameRectInShadow() const;
  void ResizeStep(POINT ptCursor, int nEdge, const POINT& ptOffset, const SIZE& szMinTrack);
  void TrackResize(int nEdge);
  // The manager went away first: the shadow no longer belongs to it.
  void DetachFromManager();

  void OnPaint();
  void OnDestroy();
  void OnTimer(UINT_PTR nIDEvent);
  BOOL OnSetCursor(CWnd* pWnd, UINT nHitTest, UINT message);
  void OnLButtonDown(UINT nFlags, CPoint point);
  int OnMouseActivate(CWnd* pDesktopWnd, UINT nHitTest, UINT message);
  void PostNcDestroy() override;

  HWND m_hFrame;
  BOOL m_bCreated = FALSE;
  BOOL m_bShown = FALSE;
  int m_nSize = 0;
  int m_nCorner = 0;
  int m_nOffsetX = 0;
  int m_nOffsetY = 0;
  COLORREF m_clrShadow = 0;
  BYTE m_nAlpha = 0;
  BOOL m_bFrameMinimized = FALSE;
  int m_nResizable = -1;
  BOOL m_bExcludeWindowArea = TRUE;
  BOOL m_bUpdating = FALSE;
  CArray<float, float> m_arrEdgeFactors, m_arrEdgePositions;
  CArray<float, float> m_arrCornerFactors, m_arrCornerPositions;
  float m_fCentreFactors[2] = {0.0f, 0.0f};
  float m_fCentrePositions[2] = {0.0f, 1.0f};
  std::unique_ptr<CRenderCache> m_pRenderCache;

  CKTPFrameShadowManager* m_pManager;
  // The manager went first and asked the window to close: the reference
  // the map held is released when the window is gone.
  BOOL m_bOrphan = FALSE;
  int m_nPaintCount = 0;

  DECLARE_MESSAGE_MAP()
};
