#pragma once
// CKTPDockBar: one of the four child windows along a frame's edges that hold
// the docked tool bars. It keeps them in rows (a null entry ends a row),
// decides where a bar dropped at a point goes (which row, or a new row),
// squeezes or wraps the bars of a row that does not fit, and takes its share
// of the frame's client area through WM_SIZEPARENT. The command-bars object
// creates the four and docks bars into them; the dock context moves bars
// between them while the user drags. UI thread only.
//
// The rows: the bar array always starts with one null entry and, once a bar
// is docked, ends with one; a row is the run of bars between two nulls and
// no empty row survives a removal. Each entry holds one reference on its
// bar, so a bar let go by everyone else while docked stays until it leaves
// its row; a dock bar that goes releases its bars and clears their dock
// bar.
//
// Where a bar stands along its row is the rectangle remembered in its dock
// context (the drop point, client coordinates of this dock bar): the layout
// keeps each bar as near to it as the others allow, so bars come back to
// their places when a neighbour shrinks or leaves. A bar without a dock
// context stands at the row's start and is pushed along by the bars before
// it.

#include <windows.h>

#include <vector>

#include "platform/frame/FrameLayout.h"
#include "platform/platform.h"

class CKTPCommandBars;
class CKTPToolBar;

class CKTPDockBar : public CWnd {
  DECLARE_DYNCREATE(CKTPDockBar)
 public:
  // The layout record of one bar of a row.
  struct DOCK_INFO {
    CKTPToolBar* pBar = nullptr;
    CRect rcBar{0, 0, 0, 0};      // being laid out (transposed in a vertical row)
    CRect rcMRUPos{0, 0, 0, 0};   // the rectangle first computed
    int nIndex = 0;               // the bar's position in the row
    int nMinWidth = 0;
    int nTotalMinWidth = 0;       // the minimum lengths of the bars before it
  };
  class CDockInfoArray : public CArray<DOCK_INFO, DOCK_INFO&> {
   public:
    // Swaps left with top and right with bottom of every bar rectangle.
    void InvertRects();
  };

  CKTPDockBar();
  ~CKTPDockBar() override;

  // Creates the window as a child of the site along one edge (dwStyle: the
  // CBRS_ALIGN_ bit of the edge; nID: the frame's dock-bar id). The window
  // class "KTPDockBar" is registered by the constructor.
  BOOL Create(CWnd* pParent, DWORD dwStyle, UINT nID);
  void SetCommandBars(CKTPCommandBars* pCommandBars) { m_pCommandBars = pCommandBars; }
  CKTPCommandBars* GetCommandBars() const { return m_pCommandBars; }

  // Docks a bar here at a screen rectangle (null: in a new last row). The
  // bar's window becomes a child of this dock bar, the bar leaves the dock
  // bar it was in, a stretched bar (flag 0x40) gets a row of its own, and
  // the frame is laid out again. The caller makes the bar's window first.
  void DockCommandBar(CKTPToolBar* pBar, LPCRECT lpRect = nullptr);
  // Takes the bar out (its entry other than nExcept), drops a row it leaves
  // empty, clears the bar's dock bar and lays the frame out again. FALSE
  // when the bar is not here.
  BOOL RemoveCommandBar(CKTPToolBar* pBar, int nExcept = -1);
  // The first index of the bar other than nExcept, or -1.
  int FindBar(CKTPToolBar* pBar, int nExcept = -1) const;
  // 0 top, 1 bottom, 2 left, 3 right.
  int GetPosition() const;
  BOOL IsHorizontal() const;
  // The size the dock bar needs for rows nLength long (LM_* mode; with
  // LM_STRETCH the size runs the whole length). With a deferred-position
  // handle in lpLayout the bars are moved to their places.
  CSize CalcLayout(int nLength, DWORD dwMode, AFX_SIZEPARENTPARAMS* lpLayout);

  // The rows: bars with a null entry ending each row.
  CArray<CKTPToolBar*, CKTPToolBar*>& GetBars() { return m_arrBars; }
  DWORD GetBarStyle() const { return m_dwStyle; }
  // The layout mode of a bar in a row of this direction (without LM_COMMIT).
  DWORD GetDockingMode(CKTPToolBar* pBar, BOOL bHorz) const;

  // Takes the bar's entry (other than nExcept) out of the rows and drops a
  // row it leaves empty; nothing else. FALSE when the bar is not here.
  BOOL RemoveEntry(CKTPToolBar* pBar, int nExcept = -1);

 protected:
  int Insert(CKTPToolBar* pBar, CRect rc, CPoint ptCenter);
  int LayoutRow(CArray<CKTPToolBar*, CKTPToolBar*>& row, int x, int y, int nLength, BOOL bHorz,
                AFX_SIZEPARENTPARAMS* lpLayout);
  int AdjustRow(CArray<CKTPToolBar*, CKTPToolBar*>& row, int x, int y, int nLength, BOOL bHorz,
                AFX_SIZEPARENTPARAMS* lpLayout, int* pnRemove);
  // AdjustRow's stages. Each bar at its remembered place with the size it
  // asks for (asked: by row index).
  void PlaceAtRememberedPlaces(CArray<CKTPToolBar*, CKTPToolBar*>& row, int x, int y, int nLength, BOOL bHorz,
                               CDockInfoArray& info, std::vector<CSize>& asked);
  // Shrinks the bars of a too long row (transposed, sorted along it) from
  // the far end towards their minimum lengths; FALSE with the row index of
  // the bar to wrap in *pnRemove when even that does not fit.
  BOOL SqueezeRow(CDockInfoArray& info, int nLength, BOOL bHorz, int* pnRemove);
  // The row is as thick as its thickest bar at the length it got.
  int RowThickness(const CDockInfoArray& info, const std::vector<CSize>& asked, BOOL bHorz) const;
  // The bars take their places (a bar with KTP_BARFLAG_FILLGAPS fills the
  // gaps beside it), moved in lpLayout's batch.
  void MoveRowBars(CDockInfoArray& info, int nLength, BOOL bHorz, int nThickness, AFX_SIZEPARENTPARAMS* lpLayout);
  // Whether the first row is kept for the ribbon or the menu title bar.
  BOOL IsFirstRowReserved(CKTPToolBar* pBar) const;
  // Whether the bar hides what does not fit instead of wrapping it (layout
  // bit 0x80): bars with flag 0x20, as the command-bars object's options say.
  BOOL IsHideWrapBar(CKTPToolBar* pBar) const;

  BOOL PreCreateWindow(CREATESTRUCT& cs) override;
  DECLARE_MESSAGE_MAP()
  LRESULT OnSizeParent(WPARAM wParam, LPARAM lParam);
  void OnPaint();
  LRESULT OnPrintClient(WPARAM wParam, LPARAM lParam);
  BOOL OnEraseBkgnd(CDC* pDC);
  void OnRButtonDown(UINT nFlags, CPoint point);
  LRESULT OnNcHitTest(CPoint point);
  void OnSize(UINT nType, int cx, int cy);

  DWORD m_dwStyle = 0;
  CArray<CKTPToolBar*, CKTPToolBar*> m_arrBars;
  CKTPCommandBars* m_pCommandBars = nullptr;
};
