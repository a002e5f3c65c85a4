#pragma once
// CKTPMarkupGrid ("Grid"): the table panel. Its area is divided into the
// columns and rows its definitions describe ("ColumnDefinitions",
// "RowDefinitions"), and each child sits in the cell, or block of cells,
// named by its attached "Grid.Column", "Grid.Row", "Grid.ColumnSpan" and
// "Grid.RowSpan" (unset: 0, 0, 1, 1). A definition is sized in pixels, to
// its content ("Auto") or by a star weight (a share of what is left), and
// always within its minimum and maximum.
//
// Layout (KTPMarkupGridLayout.cpp) measures the cells in four groups so
// that auto definitions know their content before star definitions share
// what is left; a child spanning several definitions spreads its size over
// them. The available height is never a limit: star rows size to their
// content in the measure and share the height only at arrange, and star
// columns do the same when the available width is above 32000. The
// arithmetic runs in double; every value that becomes a size or an offset
// is truncated toward zero and saturates to the int range, and sums of
// sizes are made in 64 bits, so markup near the range's end never wraps.
//
// Indexes are clamped into the definitions: a "Column" or "Row" past the
// last goes to the last, a negative one to the first; a span is cut at the
// last definition. A negative star weight counts as 0 (the definition gets
// its minimum); weights are shared as fractions of the largest, so that
// huge ones keep their ratio.
//
// Changing a child's attached values, a definition's property or what a
// definition collection holds measures the grid again.
//
// Scripts see "SetColumn", "SetColumnSpan", "SetRow", "SetRowSpan" (600 to
// 603: element, long), "GetColumn", "GetColumnSpan", "GetRow", "GetRowSpan"
// (604 to 607: element -> long; spans at least 1), and the read-only
// "ColumnDefinitions" (608) and "RowDefinitions" (609). An argument that is
// no UI element raises E_INVALIDARG.

#include <vector>

#include "toolkit/markup-elements/panels/KTPMarkupGridDefinitions.h"
#include "toolkit/markup-elements/panels/KTPMarkupPanel.h"

class CKTPMarkupGrid : public CKTPMarkupPanel {
  DECLARE_MARKUPCLASS(CKTPMarkupGrid)

 public:
  // Makes both empty definition collections, with the grid as their parent.
  CKTPMarkupGrid();
  ~CKTPMarkupGrid() override;

  // ---- operations of the bases ----
  // "ColumnDefinitions" and "RowDefinitions" take a collection of their
  // kind that may join this grid (a load error otherwise); the rest goes
  // to the base.
  void SetPropertyObject(CKTPMarkupBuilder* pBuilder, CKTPMarkupDependencyProperty* pProperty,
                         CKTPMarkupObject* pValue) override;
  SIZE MeasureOverride(CKTPMarkupDrawingContext* pDC, int cxAvailable, int cyAvailable) override;
  SIZE ArrangeOverride(int cx, int cy) override;

  // The collections (no reference added; never NULL).
  CKTPMarkupColumnDefinitionCollection* GetColumnDefinitions() const { return m_pColumnDefinitions; }
  CKTPMarkupRowDefinitionCollection* GetRowDefinitions() const { return m_pRowDefinitions; }
  // What the last measure laid out with (the collections, or one star
  // definition standing in for an empty one); NULL before it.
  CKTPMarkupDefinitionCollection* GetColumnsInUse() const { return m_pColumnsInUse; }
  CKTPMarkupDefinitionCollection* GetRowsInUse() const { return m_pRowsInUse; }

  // The attached values of an element (unset: 0, 0, 1, 1; the spans are
  // at least 1); NULL reads as unset and is not written.
  static int GetColumn(const CKTPMarkupObject* pElement);
  static int GetRow(const CKTPMarkupObject* pElement);
  static int GetColumnSpan(const CKTPMarkupObject* pElement);
  static int GetRowSpan(const CKTPMarkupObject* pElement);
  static void SetColumn(CKTPMarkupObject* pElement, int nValue);
  static void SetRow(CKTPMarkupObject* pElement, int nValue);
  static void SetColumnSpan(CKTPMarkupObject* pElement, int nValue);
  static void SetRowSpan(CKTPMarkupObject* pElement, int nValue);

  static CKTPMarkupDependencyProperty* m_pColumnDefinitionsProperty;
  static CKTPMarkupDependencyProperty* m_pRowDefinitionsProperty;
  static CKTPMarkupDependencyProperty* m_pColumnProperty;
  static CKTPMarkupDependencyProperty* m_pRowProperty;
  static CKTPMarkupDependencyProperty* m_pColumnSpanProperty;
  static CKTPMarkupDependencyProperty* m_pRowSpanProperty;

  // One child's place, as the last measure found it.
  struct CELLCACHE {
    int nColumn;
    int nRow;
    int nColumnSpan;
    int nRowSpan;
    int nColumnKinds;  // the size kinds of the spanned columns, ORed
    int nRowKinds;
    int nNext;  // the next child of the same cell group; kEndOfGroup ends it
  };
  // A spanning child's size, spread over its definitions once its group
  // is measured.
  struct SPANKEY {
    int nCount;
    int nStart;
    BOOL bColumns;
    int nRequested;
  };
  static constexpr int kEndOfGroup = 0x7FFFFFFF;

 protected:
  DECLARE_DISPATCH_MAP()

 private:
  // ---- layout (KTPMarkupGridLayout.cpp) ----
  void PrepareDefinitions();
  void BuildCellCache();
  void MeasureCellGroup(CKTPMarkupDrawingContext* pDC, int nHead, BOOL bIgnoreWidths, BOOL bUnboundedHeights);

  // ---- automation ----
  void SetColumnForDispatch(LPDISPATCH pElement, long nValue);
  void SetColumnSpanForDispatch(LPDISPATCH pElement, long nValue);
  void SetRowForDispatch(LPDISPATCH pElement, long nValue);
  void SetRowSpanForDispatch(LPDISPATCH pElement, long nValue);
  long GetColumnForDispatch(LPDISPATCH pElement);
  long GetColumnSpanForDispatch(LPDISPATCH pElement);
  long GetRowForDispatch(LPDISPATCH pElement);
  long GetRowSpanForDispatch(LPDISPATCH pElement);
  LPDISPATCH GetColumnDefinitionsForDispatch();
  LPDISPATCH GetRowDefinitionsForDispatch();

  CKTPMarkupRowDefinitionCollection* m_pRowDefinitions;
  CKTPMarkupColumnDefinitionCollection* m_pColumnDefinitions;
  std::vector<CELLCACHE> m_cellCache;
  BOOL m_bHasCellCache = FALSE;
  int m_nCellGroup1 = kEndOfGroup;
  int m_nCellGroup2 = kEndOfGroup;
  int m_nCellGroup3 = kEndOfGroup;
  int m_nCellGroup4 = kEndOfGroup;
  BOOL m_bHasStarColumnCells = FALSE;
  BOOL m_bHasStarRowCells = FALSE;
  BOOL m_bHasGroup3CellsInAutoRows = FALSE;
  CKTPMarkupDefinitionCollection* m_pColumnsInUse = nullptr;
  CKTPMarkupDefinitionCollection* m_pRowsInUse = nullptr;
};
