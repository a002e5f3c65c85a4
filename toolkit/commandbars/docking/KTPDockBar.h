#pragma once
// CKTPDockBar: one of the four child windows along a frame's edges that hold
// the docked tool bars. It keeps them in rows (a null entry ends a row),
// decides where a bar dropped at a point goes (which row, or a new row),
// squeezes or wraps the bars of a row that does not fit, and takes its share
// of the frame's client area through WM_SIZEPARENT. The command-bars object
// creates the four and docks bars into them; the dock context moves bars
// between them while the user drags. UI thread only.

#include <windows.h>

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
  // CBRS_ALIGN_ bit of the edge; nID: the frame's dock-bar id).
  BOOL Create(CWnd* pParent, DWORD dwStyle, UINT nID);
  void SetCommandBars(CKTPCommandBars* pCommandBars) { m_pCommandBars = pCommandBars; }
  CKTPCommandBars* GetCommandBars() const { return m_pCommandBars; }

  // Docks a bar here at a screen rectangle (null: in a new last row).
  void DockCommandBar(CKTPToolBar* pBar, LPCRECT lpRect = nullptr);
  BOOL RemoveCommandBar(CKTPToolBar* pBar, int nExcept = -1);
  // The first index of the bar other than nExcept, or -1.
  int FindBar(CKTPToolBar* pBar, int nExcept = -1) const;
  // 0 top, 1 bottom, 2 left, 3 right.
  int GetPosition() const;
  BOOL IsHorizontal() const;
  // The size the dock bar needs.
  CSize CalcLayout(int nLength, DWORD dwMode, AFX_SIZEPARENTPARAMS* lpLayout);

  // The rows: bars with a null entry ending each row.
  CArray<CKTPToolBar*, CKTPToolBar*>& GetBars() { return m_arrBars; }
  DWORD GetBarStyle() const { return m_dwStyle; }

 protected:
  int Insert(CKTPToolBar* pBar, CRect rc, CPoint ptCenter);
  int LayoutRow(CArray<CKTPToolBar*, CKTPToolBar*>& row, int x, int y, int nLength, BOOL bHorz,
                AFX_SIZEPARENTPARAMS* lpLayout);
  int AdjustRow(CArray<CKTPToolBar*, CKTPToolBar*>& row, int x, int y, int nLength, BOOL bHorz,
                AFX_SIZEPARENTPARAMS* lpLayout, int* pnRemove);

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
