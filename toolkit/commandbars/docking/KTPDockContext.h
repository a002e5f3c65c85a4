#pragma once
// CKTPDockContext: moves and resizes a tool bar with the mouse. Dragging the
// bar over the frame docks it into the dock bar under the mouse when the
// bar's flags allow that side, or floats it; dragging the edge of a floating
// bar re-wraps its controls to the new width or height (a dialog bar resizes
// freely instead); a double click toggles between the last docked place and
// the last floating position. Every tool bar owns one. UI thread only.

#include <windows.h>

#include "platform/platform.h"

class CKTPToolBar;

class CKTPDockContext {
 public:
  explicit CKTPDockContext(CKTPToolBar* pBar);
  virtual ~CKTPDockContext();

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
  void MoveDrag(CPoint pt);
  void MoveRewrap(CPoint pt);
  void MoveResize(CPoint pt);
};
