/*
 * Divides the panel into equal cells and fills them row by row. UpdateComputedValues turns the
 * three properties into the working counts m_nColumns, m_nRows and m_nFirstColumn, deriving a
 * count that is not given from the number of children that are not collapsed. MeasureOverride
 * refreshes these counts and sizes the table by its largest child. ArrangeOverride only reads
 * them, so it relies on an earlier measure, and the properties are registered as affecting measure
 * for that reason.
 */
#include "toolkit/markup-elements/panels/KTPMarkupUniformGrid.h"

#include <algorithm>
#include <cmath>

#include "toolkit/markup-elements/panels/KTPMarkupPanelLayout.h"
#include "toolkit/markup/model/KTPMarkupDependencyProperty.h"
#include "toolkit/markup/model/KTPMarkupType.h"
#include "toolkit/markup/values/KTPMarkupInt.h"

IMPLEMENT_MARKUPCLASS(L"UniformGrid", CKTPMarkupUniformGrid, CKTPMarkupPanel)

CKTPMarkupDependencyProperty* CKTPMarkupUniformGrid::m_pFirstColumnProperty = nullptr;
CKTPMarkupDependencyProperty* CKTPMarkupUniformGrid::m_pColumnsProperty = nullptr;
CKTPMarkupDependencyProperty* CKTPMarkupUniformGrid::m_pRowsProperty = nullptr;

BEGIN_DISPATCH_MAP(CKTPMarkupUniformGrid, CKTPMarkupPanel)
  DISP_PROPERTY_EX_ID(CKTPMarkupUniformGrid, "Columns", 600, GetColumnsForDispatch, SetColumnsForDispatch, VT_I4)
  DISP_PROPERTY_EX_ID(CKTPMarkupUniformGrid, "Rows", 601, GetRowsForDispatch, SetRowsForDispatch, VT_I4)
  DISP_PROPERTY_EX_ID(CKTPMarkupUniformGrid, "FirstColumn", 602, GetFirstColumnForDispatch,
                      SetFirstColumnForDispatch, VT_I4)
END_DISPATCH_MAP()

namespace {

// An unset property reads as 0, which for the two counts means that the count is to be computed.
int ReadInt(const CKTPMarkupObject* pObject, CKTPMarkupDependencyProperty* pProperty) {
  auto* pValue = static_cast<const CKTPMarkupInt*>(
      KTPMarkupDynamicCast(CKTPMarkupInt::GetClassType(), pObject->GetValue(pProperty)));
  return pValue ? pValue->GetValue() : 0;
}

}  // namespace

void CKTPMarkupUniformGrid::RegisterProperties() {
  CKTPMarkupInt::RegisterMarkupClass();
  using Property = CKTPMarkupDependencyProperty;
  using Metadata = CKTPMarkupPropertyMetadata;
  CKTPMarkupType* pInt = CKTPMarkupInt::GetClassType();
  m_pFirstColumnProperty =
      Property::Register(L"FirstColumn", pInt, GetClassType(), new Metadata(nullptr, ktpMarkupAffectsMeasure));
  m_pColumnsProperty =
      Property::Register(L"Columns", pInt, GetClassType(), new Metadata(nullptr, ktpMarkupAffectsMeasure));
  m_pRowsProperty = Property::Register(L"Rows", pInt, GetClassType(), new Metadata(nullptr, ktpMarkupAffectsMeasure));
}

int CKTPMarkupUniformGrid::GetColumns() const { return ReadInt(this, m_pColumnsProperty); }
int CKTPMarkupUniformGrid::GetRows() const { return ReadInt(this, m_pRowsProperty); }
int CKTPMarkupUniformGrid::GetFirstColumn() const { return ReadInt(this, m_pFirstColumnProperty); }
void CKTPMarkupUniformGrid::SetColumns(int nValue) { SetValue(m_pColumnsProperty, new CKTPMarkupInt(nValue)); }
void CKTPMarkupUniformGrid::SetRows(int nValue) { SetValue(m_pRowsProperty, new CKTPMarkupInt(nValue)); }
void CKTPMarkupUniformGrid::SetFirstColumn(int nValue) { SetValue(m_pFirstColumnProperty, new CKTPMarkupInt(nValue)); }

void CKTPMarkupUniformGrid::UpdateComputedValues() {
  // A negative count is a count to compute: a table of 0 columns or rows
  // has no cells to divide the size into.
  m_nColumns = std::max(GetColumns(), 0);
  m_nRows = std::max(GetRows(), 0);
  const int nFirst = GetFirstColumn();
  // A first column outside the given columns is dropped to 0. With no column count given,
  // m_nColumns is still 0 here, so the first column is ignored in that case.
  m_nFirstColumn = nFirst > 0 && nFirst < m_nColumns ? nFirst : 0;
  // With both counts given, the table keeps its shape however many children there are.
  if (m_nRows != 0 && m_nColumns != 0) return;

  LONGLONG nVisible = 0;
  const int nCount = GetVisualChildrenCount();
  for (int i = 0; i < nCount; ++i) {
    const CKTPMarkupUIElement* pChild = KTPMarkupPanelChildAt(this, i);
    // Collapsed children take no cell in ArrangeOverride, so they must not be counted here either.
    if (pChild && pChild->GetVisibility() != ktpMarkupCollapsed) ++nVisible;
  }
  // An empty panel is treated as having one child, which keeps the computed counts from being 0.
  if (nVisible == 0) nVisible = 1;

  if (m_nRows == 0) {
    if (m_nColumns > 0) {
      // In 64 bits: a first column next to a huge column count would wrap
      // the 32-bit sum and leave no row to divide the height into.
      const LONGLONG nCells = static_cast<LONGLONG>(m_nFirstColumn) + m_nColumns + nVisible - 1;
      // The skipped cells count as used and the division rounds up: 3 columns, first column 1 and
      // 5 children give (1 + 3 + 5 - 1) / 3 = 2 rows.
      m_nRows = std::max(KTPMarkupSaturateInt(nCells / m_nColumns), 1);
    } else {
      // The smallest square that holds all children. The cast cuts the root down, so 5 children
      // give 2, and as 2 * 2 is less than 5 the side becomes 3.
      int nSide = static_cast<int>(std::sqrt(static_cast<double>(nVisible)));
      if (static_cast<LONGLONG>(nSide) * nSide < nVisible) ++nSide;
      m_nRows = m_nColumns = nSide;
    }
  } else {
    // Rounded up as well: 2 rows and 5 children give (2 + 5 - 1) / 2 = 3 columns.
    m_nColumns = std::max(KTPMarkupSaturateInt((m_nRows + nVisible - 1) / m_nRows), 1);
  }
}

SIZE CKTPMarkupUniformGrid::MeasureOverride(CKTPMarkupDrawingContext* pDC, int cxAvailable, int cyAvailable) {
  // Must come before the divisions below, which use the counts it stores.
  UpdateComputedValues();
  const int cxCell = cxAvailable / std::max(m_nColumns, 1);
  const int cyCell = cyAvailable / std::max(m_nRows, 1);
  const int nCount = GetVisualChildrenCount();
  SIZE szLargest = {};
  for (int i = 0; i < nCount; ++i) {
    CKTPMarkupUIElement* pChild = KTPMarkupPanelChildAt(this, i);
    if (pChild == nullptr) continue;
    pChild->Measure(pDC, cxCell, cyCell);
    const SIZE sz = pChild->GetDesiredSize();
    szLargest.cx = std::max(szLargest.cx, sz.cx);
    szLargest.cy = std::max(szLargest.cy, sz.cy);
  }
  // Width and height may come from different children: 40 by 10 and 15 by 20 make a cell of 40 by
  // 20, so 3 columns and 2 rows ask for 120 by 40.
  return KTPMarkupSaturatedSize(static_cast<LONGLONG>(m_nColumns) * szLargest.cx,
                                static_cast<LONGLONG>(m_nRows) * szLargest.cy);
}

SIZE CKTPMarkupUniformGrid::ArrangeOverride(int cx, int cy) {
  // The counts of the last measure; a grid never measured has 1 by 1.
  const int cxCell = cx / std::max(m_nColumns, 1);
  const int cyCell = cy / std::max(m_nRows, 1);
  // The offset applies to the first row only; later rows start at 0.
  LONGLONG x = static_cast<LONGLONG>(m_nFirstColumn) * cxCell;
  LONGLONG y = 0;
  const int nCount = GetVisualChildrenCount();
  for (int i = 0; i < nCount; ++i) {
    CKTPMarkupUIElement* pChild = KTPMarkupPanelChildAt(this, i);
    if (pChild == nullptr) continue;
    pChild->Arrange(KTPMarkupSaturatedRect(x, y, x + cxCell, y + cyCell));
    // A collapsed child is still arranged, but the next child gets the same cell.
    if (pChild->GetVisibility() == ktpMarkupCollapsed) continue;
    x += cxCell;
    // The row ends when another whole cell would not fit. With cx 100 and 3 columns a cell is 33
    // wide: children go to 0, 33 and 66, and at 99 the next one wraps.
    if (x + cxCell > cx) {
      x = 0;
      y += cyCell;
    }
  }
  return SIZE{cx, cy};
}
