#pragma once
// CKTPMarkupUniformGrid ("UniformGrid"): children in a table of equal
// cells, each row filled from left to right, the first row starting after
// "FirstColumn" empty cells. "Columns" and "Rows" give the table's size;
// when one or both are 0 or unset they are computed from the number of
// children that are not Collapsed (a square table when both are). A
// negative count is taken as 0 (computed): the table never has 0 columns
// or rows to divide by. "FirstColumn" counts only when it is below the
// column count (so not at all while "Columns" is computed) and is never
// negative.
//
// Cells are the size divided by the count, truncated; a Collapsed child is
// measured and arranged as usual but uses up no cell. Properties stay as
// they were set; the counts in use are recomputed at every measure.
//
// Scripts see "Columns" (600), "Rows" (601) and "FirstColumn" (602): longs,
// 0 when unset.

#include "toolkit/markup-elements/panels/KTPMarkupPanel.h"

class CKTPMarkupUniformGrid : public CKTPMarkupPanel {
  DECLARE_MARKUPCLASS(CKTPMarkupUniformGrid)

 public:
  CKTPMarkupUniformGrid() = default;

  // ---- operations of the bases ----
  SIZE MeasureOverride(CKTPMarkupDrawingContext* pDC, int cxAvailable, int cyAvailable) override;
  SIZE ArrangeOverride(int cx, int cy) override;

  // The counts in use from the properties and the children (at least 1
  // column and 1 row); run by every measure.
  void UpdateComputedValues();
  int GetComputedColumns() const { return m_nColumns; }
  int GetComputedRows() const { return m_nRows; }
  int GetComputedFirstColumn() const { return m_nFirstColumn; }

  // The property values, 0 when unset.
  int GetColumns() const;
  int GetRows() const;
  int GetFirstColumn() const;
  void SetColumns(int nValue);
  void SetRows(int nValue);
  void SetFirstColumn(int nValue);

  static CKTPMarkupDependencyProperty* m_pFirstColumnProperty;
  static CKTPMarkupDependencyProperty* m_pColumnsProperty;
  static CKTPMarkupDependencyProperty* m_pRowsProperty;

 protected:
  DECLARE_DISPATCH_MAP()

 private:
  long GetColumnsForDispatch() { return GetColumns(); }
  void SetColumnsForDispatch(long nValue) { SetColumns(static_cast<int>(nValue)); }
  long GetRowsForDispatch() { return GetRows(); }
  void SetRowsForDispatch(long nValue) { SetRows(static_cast<int>(nValue)); }
  long GetFirstColumnForDispatch() { return GetFirstColumn(); }
  void SetFirstColumnForDispatch(long nValue) { SetFirstColumn(static_cast<int>(nValue)); }

  int m_nColumns = 1;
  int m_nRows = 1;
  int m_nFirstColumn = 0;
};
