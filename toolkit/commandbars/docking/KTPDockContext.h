#pragma once
// CKTPDockContext: moves and resizes a tool bar with the mouse. Dragging the
// bar over the frame docks it into the dock bar under the mouse when the
// bar's flags allow that side, or floats it; dragging the edge of a floating
// bar re-wraps its controls to the new width or height (a dialog bar resizes
// freely instead); a double click toggles between the last docked place and
// the last floating position. Every tool bar owns one. UI thread only.
//
// What a caller may rely on:
//  - Dragging and resizing run a modal loop (Track) on the bar's window
//    while it holds the mouse capture; the loop ends on the button going up,
//    Escape, the capture going elsewhere, a quit request (posted again) or
//    the bar's window going away. What the drag did so far stays.
//  - Nothing happens, and the mouse stays free, when the bar has no
//    command-bars object, another window holds the capture or the left
//    button is not down.
//  - While a drag (not a resize) runs, the thread mouse manager's capture
//    count is one higher, so a button release does not close popups.
//  - The bar is held by a reference for the whole operation; the context
//    touches nothing of it after the operation let the last reference go.

#include <windows.h>

#include "platform/platform.h"

class CKTPCommandBars;
class CKTPToolBar;

class CKTPDockContext {
 public:
  explicit CKTPDockContext(CKTPToolBar* pBar);
  virtual ~CKTPDockContext();
  CKTPDockContext(const CKTPDockContext&) = delete;
  CKTPDockContext& operator=(const CKTPDockContext&) = delete;

  // Starts a drag at a screen point (a press on free space of the bar).
  virtual void StartDrag(CPoint pt);
  // Starts resizing a floating bar from the edge with the hit code (10 to
  // 17) at a screen point; returns the new width (also the bar's MRU width).
  virtual int StartResize(int nHitTest, CPoint pt);
  // Docks a floating bar where it was docked last, or floats a docked bar.
  virtual BOOL ToggleDocking();
  // The modal mouse loop shared by dragging and resizing.
  virtual void Track();

  CKTPToolBar* GetBar() const { return m_pBar; }
  BOOL IsTracking() const { return m_nTrackingMode != 0; }

  // How many pixels of a bar dragged floating stay on the work area at
  // least, on each side.
  static constexpr int kKeepOnWorkArea = 10;

  // --- Fields. ---
  CKTPToolBar* m_pBar = nullptr;
  // 1 while dragging, else the hit code of the edge being dragged; 0 idle.
  int m_nTrackingMode = 0;
  CPoint m_ptLast{0, 0};        // screen coordinates
  // Written by the dock bar when it docks the bar; read by ToggleDocking.
  int m_uMRUDockPosition = 0;   // 0 top, 1 bottom, 2 left, 3 right
  CRect m_rectMRUDockPos{0, 0, 0, 0};  // client coordinates of that dock bar
  // The top-left corner of the last floating window; (0, 0): none.
  CPoint m_ptMRUFloatPos{0, 0};
  CRect m_rectDragDock{0, 0, 0, 0};   // the window while dragged docked
  CRect m_rectDragFrame{0, 0, 0, 0};  // the window while floating, dragged floating or resized

 protected:
  // One mouse move of the loop, by mode: the drag, the free resize of a
  // dialog bar or the re-wrap of a floating tool bar.
  void MoveDrag(CPoint pt);
  void MoveRewrap(CPoint pt);
  void MoveResize(CPoint pt);

  CKTPCommandBars* GetCommandBars() const;
  // Whether the bar's flags let it dock on the side (0 to 3).
  BOOL IsSideAllowed(int nSide) const;
  // Floats the bar at its floating size with its top-left corner at pt
  // (screen); FALSE when the owner could not float it.
  BOOL FloatAt(CPoint ptTopLeft);
  // Moves the bar window to a screen rectangle (its parent's coordinates
  // when it is a child).
  void MoveBarWindow(const CRect& rcScreen);
  // Takes the capture back when re-parenting the window dropped it while
  // the loop runs.
  void KeepCapture();
};
