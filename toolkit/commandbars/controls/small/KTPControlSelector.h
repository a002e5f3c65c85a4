#pragma once
// CKTPControlSelector: a grid of cells with which the user drags out a
// number of columns and rows (as for inserting a table). The cells under
// the mouse light up; dragging with the button down past the right or
// bottom edge grows the grid up to its maximum; releasing over a lit cell
// chooses that many columns and rows and executes the control. Every change
// of the lit or shown grid is told to the site with notification 0x1006.
//
// The three sizes (shown grid, maximum grid, cell size) come from persisted
// state too, so every setter and the load keep them in bounds: at least one
// column, row and pixel, at most kMaxCells cells and kMaxItemSize pixels a
// side. UI thread only.
#include <windows.h>

#include "toolkit/commandbars/controls/KTPControl.h"

constexpr UINT KTP_SELECTOR_NOTIFY = 0x1006;

class CKTPControlSelector : public CKTPControl {
  DECLARE_SERIAL(CKTPControlSelector)
 public:
  static constexpr int kMaxCells = 64;       // columns or rows
  static constexpr int kMaxItemSize = 256;   // pixels at 96 DPI

  CKTPControlSelector();
  ~CKTPControlSelector() override;

  // The grid shown when the bar lays out (5 × 4 by default).
  void SetItemsCount(CSize sz);
  CSize GetItemsCount() const { return m_szItemsCount; }
  // How far dragging grows the grid (12 × 12 by default).
  void SetItemsMax(CSize sz);
  CSize GetItemsMax() const { return m_szItemsMax; }
  // One cell, in pixels at the current DPI (28 × 28 at 96 DPI by default).
  void SetItemSize(CSize sz);
  CSize GetItemSize() const { return m_szItem; }

  CSize GetHotSelection() const { return m_szHot; }
  // The columns and rows chosen by the last execution.
  CSize GetSelection() const { return m_szSelected; }
  CSize GetCurrentGrid() const { return m_szCurrent; }

  void OnCalcDynamicSize(DWORD dwMode) override;
  CSize GetSize(CDC* pDC) override;
  void Draw(CDC* pDC) override;
  void OnMouseMove(CPoint point) override;
  void OnLButtonUp(CPoint point) override;
  BOOL OnSetSelected(int bSelected) override;
  void DoPropExchange(CKTPPropExchange* pPX) override;
  void Copy(CKTPControl* pSource, BOOL bRecursive = FALSE) override;
  CKTPControl* Clone(BOOL bRecursive = FALSE) override;

  // Draws a cell's contents after the cell is painted; nothing here.
  virtual void DrawItem(CDC* pDC, CRect rcItem, COLORREF clrText);

  // Grows the grid toward a point in the bar's client coordinates, as a drag
  // past the control's edge does; TRUE when the grid changed.
  BOOL GrowTo(CPoint point);

 protected:
  void RedrawSelector();
  // The point under the cursor in the bar's client coordinates and whether
  // the left button is down; FALSE when the bar has no window.
  virtual BOOL GetDragPoint(CPoint& point, BOOL& bButtonDown);

  CSize m_szItemsCount{5, 4};
  CSize m_szItemsMax{12, 12};
  CSize m_szHot{0, 0};
  CSize m_szItem;
  CSize m_szSelected{0, 0};
  CSize m_szCurrent{5, 4};
  BOOL m_bGrowing = FALSE;
};
