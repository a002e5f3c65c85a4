#pragma once
// CKTPCustomizeDragTracker: in customise mode, drags a control between the
// command bars with the mouse captured: a plain drag moves it, a drag with
// Ctrl held copies it, a drop outside every bar removes it. It finds the
// registered bar under the cursor, feeds it the enter, over, leave and drop
// steps of the bar's customise-drop protocol, shows the no-drop, move or
// copy cursor and reports how the drag ended. One per command-bars object.
// UI thread only.
//
// What a caller may rely on:
//  - the drag runs as a modal loop on the calling thread (the shared
//    modal-loop helper): a WM_QUIT it meets is posted again and ends it, and
//    losing the mouse capture ends it as cancelled;
//  - a bar is only touched while its window is alive and still belongs to
//    it: a bar whose window went without unregistering is skipped;
//  - a bar that unregisters while it is the drop target stops being the
//    target at once and gets no further step;
//  - the result is ktpDragNone only when the mouse moved and the button was
//    released over no bar: a drag that could not start, or a drop a bar
//    refused to take, is ktpDragCancel, so that the caller never removes a
//    control that went nowhere.

#include <windows.h>

#include "platform/platform.h"

class CKTPCommandBar;
class CKTPCommandBars;
class CKTPControl;
class CKTPPopupBar;

class CKTPCustomizeDragTracker {
 public:
  // How a drag ended.
  enum {
    ktpDragNone = 0,      // released over no bar after the mouse moved
    ktpDragCopy = 1,
    ktpDragMove = 2,
    ktpDragCancel = 5,    // Escape, right button, capture lost, or no move
  };
  // The cursors, as GetCursor numbers them.
  enum { ktpCursorNoDrop = 0, ktpCursorMove = 1, ktpCursorCopy = 2 };

  explicit CKTPCustomizeDragTracker(CKTPCommandBars* pCommandBars);
  ~CKTPCustomizeDragTracker();
  CKTPCustomizeDragTracker(const CKTPCustomizeDragTracker&) = delete;
  CKTPCustomizeDragTracker& operator=(const CKTPCustomizeDragTracker&) = delete;

  // A bar registers when its window is created and unregisters when it is
  // destroyed. The bar's window must exist when it registers.
  void RegisterBar(CKTPCommandBar* pBar);
  void UnregisterBar(CKTPCommandBar* pBar);
  // Runs the drag of the control; returns one of the results above.
  int DoDragDrop(CKTPControl* pControl, BOOL bCopyOnly);
  // The customise window's context menu at a screen point; nothing without
  // a customise window holding a context menu.
  void ShowContextMenu(CPoint pt);

  // The customise dialog's window while it is open (may be null) and the
  // context menu it offers for a control (may be null; a reference is held
  // while it is set).
  CWnd* GetCustomizeWnd() const { return m_pCustomizeWnd; }
  void SetCustomizeWnd(CWnd* pWnd, CKTPPopupBar* pContextMenu = nullptr);
  CKTPPopupBar* GetContextMenu() const { return m_pContextMenu; }
  CKTPCommandBar* GetTarget() const { return m_pTarget; }
  const CArray<CKTPCommandBar*, CKTPCommandBar*>& GetBars() const { return m_arrBars; }
  // The three cursors: no drop, move, copy.
  HCURSOR GetCursor(int nKind) const { return m_hCursors[nKind]; }
  // A drag runs.
  BOOL IsDragging() const { return m_pControl != nullptr; }

 protected:
  int TrackLoop();
  void OnMove(CPoint ptScreen);
  void UpdateCursor();

  // The bar's window is alive and still its own.
  static BOOL IsLive(CKTPCommandBar* pBar, HWND hWnd);
  // The registered entry of a bar, -1 when it is not registered.
  INT_PTR FindBar(CKTPCommandBar* pBar) const;
  // Ends the drop target's part in the drag: the target is cleared first,
  // then told to leave.
  void LeaveTarget();
  // The screen point in the bar's client coordinates.
  static CPoint ToClient(CKTPCommandBar* pBar, CPoint ptScreen);
  // The drop step on the current target; returns the result it leaves.
  int Drop(int nResult);

  HWND m_hwndCapture = nullptr;
  CKTPControl* m_pControl = nullptr;
  BOOL m_bMove = FALSE;
  BOOL m_bCopyOnly = FALSE;
  CKTPCommandBar* m_pTarget = nullptr;
  CWnd* m_pCustomizeWnd = nullptr;
  CKTPPopupBar* m_pContextMenu = nullptr;
  CPoint m_ptStart{0, 0};
  CArray<CKTPCommandBar*, CKTPCommandBar*> m_arrBars;
  // The window of each registered bar as it registered (same order).
  CArray<HWND, HWND> m_arrBarWnds;
  CKTPCommandBars* m_pCommandBars = nullptr;
  HCURSOR m_hCursors[3] = {};

 private:
  // The move and copy cursors are made from masks drawn at build time and
  // owned here; the no-drop cursor is the system's.
  class COwnedCursor {
   public:
    COwnedCursor() = default;
    ~COwnedCursor();
    COwnedCursor(const COwnedCursor&) = delete;
    COwnedCursor& operator=(const COwnedCursor&) = delete;
    void Reset(HCURSOR hCursor);
    HCURSOR Get() const { return m_hCursor; }

   private:
    HCURSOR m_hCursor = nullptr;
  };
  COwnedCursor m_moveCursor;
  COwnedCursor m_copyCursor;
};
