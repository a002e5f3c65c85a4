#pragma once
// CKTPCustomizeDragTracker: in customise mode, drags a control between the
// command bars with the mouse captured: a plain drag moves it, a drag with
// Ctrl held copies it, a drop outside every bar removes it. It finds the
// registered bar under the cursor, feeds it the enter, over, leave and drop
// steps of the bar's customise-drop protocol, shows the no-drop, move or
// copy cursor and reports how the drag ended. One per command-bars object.
// UI thread only.

#include <windows.h>

#include "platform/platform.h"

class CKTPCommandBar;
class CKTPCommandBars;
class CKTPControl;

class CKTPCustomizeDragTracker {
 public:
  // How a drag ended.
  enum {
    ktpDragNone = 0,      // released over no bar after the mouse moved
    ktpDragCopy = 1,
    ktpDragMove = 2,
    ktpDragCancel = 5,    // Escape, right button, capture lost, or no move
  };

  explicit CKTPCustomizeDragTracker(CKTPCommandBars* pCommandBars);
  ~CKTPCustomizeDragTracker();
  CKTPCustomizeDragTracker(const CKTPCustomizeDragTracker&) = delete;
  CKTPCustomizeDragTracker& operator=(const CKTPCustomizeDragTracker&) = delete;

  // A bar registers when its window is created and unregisters when it is
  // destroyed.
  void RegisterBar(CKTPCommandBar* pBar);
  void UnregisterBar(CKTPCommandBar* pBar);
  // Runs the drag of the control; returns one of the results above.
  int DoDragDrop(CKTPControl* pControl, BOOL bCopyOnly);
  // The customise window's context menu at a screen point.
  void ShowContextMenu(CPoint pt);

  // The customise dialog's window while it is open (may be null).
  CWnd* GetCustomizeWnd() const { return m_pCustomizeWnd; }
  void SetCustomizeWnd(CWnd* pWnd) { m_pCustomizeWnd = pWnd; }
  CKTPCommandBar* GetTarget() const { return m_pTarget; }
  const CArray<CKTPCommandBar*, CKTPCommandBar*>& GetBars() const { return m_arrBars; }
  // The three cursors: no drop, move, copy.
  HCURSOR GetCursor(int nKind) const { return m_hCursors[nKind]; }

 protected:
  int TrackLoop();
  void OnMove(CPoint ptScreen);
  void UpdateCursor();

  HWND m_hwndCapture = nullptr;
  CKTPControl* m_pControl = nullptr;
  BOOL m_bMove = FALSE;
  BOOL m_bCopyOnly = FALSE;
  CKTPCommandBar* m_pTarget = nullptr;
  CWnd* m_pCustomizeWnd = nullptr;
  CPoint m_ptStart{0, 0};
  CArray<CKTPCommandBar*, CKTPCommandBar*> m_arrBars;
  CKTPCommandBars* m_pCommandBars = nullptr;
  HCURSOR m_hCursors[3] = {};
};
