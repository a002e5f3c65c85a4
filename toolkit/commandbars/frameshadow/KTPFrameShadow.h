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
#include "toolkit/commandbars/frameshadow/KTPFrameShadowBits.h"
#include "toolkit/commandbars/frameshadow/KTPFrameShadowManager.h"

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
  // UpdatePosition on the shadow's own thread: at once when called there,
  // else posted to it.
  void UpdatePositionOnOwnThread();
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
  // The manager's state changed: the shadow turns click-through or back
  // and repaints at its opacity, on its own thread (called from another,
  // it posts the change to itself). The manager calls it after its
  // observers' pass, outside its locks.
  void OnManagerStateChanged(int nOldState, int nNewState);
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
  // One step of a drag on nEdge (HitTest's codes): the dragged edges of the
  // frame follow ptCursor less ptOffset (the cursor's distance from each
  // dragged edge when the drag began), never closer to the opposite edge
  // than szMinTrack; then the frame repaints and the shadow follows.
  void ResizeStep(POINT ptCursor, int nEdge, POINT ptOffset, SIZE szMinTrack);

 protected:
  friend class CKTPFrameShadowManager;

  class CRenderCache;

  // Makes the ramps and the bitmap for the current client size when the
  // size or the look changed.
  void Render();
  // Draws the picture when what it shows changed and hands it to the
  // system (bForce: hands it over in any case).
  void PaintLayered(BOOL bForce);
  // The frame's rectangle on the screen as the picture leaves it clear.
  CRect GetFrameClipRect() const;
  // Lets the frame be resized through the shadow, or lets clicks through.
  void SetResizable(BOOL bResizable);
  // The modal drag that resizes the frame from a press at ptStart.
  void TrackResize(int nEdge, POINT ptStart);
  // The manager goes first: the shadow no longer belongs to it.
  void DetachFromManager();
  int GetManagerState() const { return m_pManager ? m_pManager->GetState() : 0; }
  CKTPFrameShadowLook MakeLook() const;

  void OnPaint();
  void OnDestroy();
  void OnTimer(UINT_PTR nIDEvent);
  BOOL OnSetCursor(CWnd* pWnd, UINT nHitTest, UINT message);
  void OnLButtonDown(UINT nFlags, CPoint point);
  int OnMouseActivate(CWnd* pDesktopWnd, UINT nHitTest, UINT message);
  void PostNcDestroy() override;
  LRESULT OnStateChangedOnOwnThread(WPARAM wParam, LPARAM lParam);
  LRESULT OnUpdatePositionOnOwnThread(WPARAM wParam, LPARAM lParam);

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
  // Raised by every change of the look, so the kept ramps are made again.
  int m_nLookVersion = 0;

  CKTPFrameShadowManager* m_pManager;
  // The thread of the shadow's window (its hook's thread).
  DWORD m_dwThreadId = 0;
  // The window goes without the manager destroying it: the reference the
  // map held is released once the window is gone.
  BOOL m_bReleaseOnNcDestroy = FALSE;
  int m_nPaintCount = 0;

  DECLARE_MESSAGE_MAP()
};

// Extended frame bounds (physical pixels) in logical coordinates on a
// scaled monitor: moved by the monitor's origin less its display position,
// taken relative to the monitor's origin, divided by the scale of each axis,
// moved back and truncated.
CRect KTPFrameShadowLogicalBounds(const RECT& rcBounds, const RECT& rcMonitor, POINT ptDisplay, double dScaleX,
                                  double dScaleY);
