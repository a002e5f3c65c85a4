// The grid's layout: the cell groups and their measure order, spans spread
// over their definitions, stars sharing what is left, and the final sizes
// and offsets at arrange.
//
// Every double that becomes a size or an offset goes through
// KTPMarkupSaturateInt (toward zero, saturated, NaN as 0): lengths come
// from markup and their sums may leave the int range.
#include <algorithm>
#include <climits>

#include "toolkit/markup-elements/panels/KTPMarkupGrid.h"
#include "toolkit/markup-elements/panels/KTPMarkupPanelLayout.h"
#include "toolkit/markup/values/KTPMarkupNumber.h"

namespace {

using Definition = CKTPMarkupDefinitionBase;
using Definitions = std::vector<Definition*>;

constexpr int kUnbounded = 0x7FFFFFFF;
// Above this available width star columns size to their content.
constexpr int kStarColumnsLimit = 32000;

int Truncate(double dValue) { return KTPMarkupSaturateInt(dValue); }

// The items of a collection, in order (borrowed).
Definitions ItemsOf(const CKTPMarkupDefinitionCollection* pCollection) {
  Definitions items;
  const int nCount = pCollection ? pCollection->GetCount() : 0;
  items.reserve(nCount);
  for (int i = 0; i < nCount; ++i) {
    if (Definition* p = pCollection->GetDefinition(i)) items.push_back(p);
  }
  return items;
}

int UnitOf(const Definition* pDefinition) {
  const CKTPMarkupGridLength* pLength = pDefinition->GetLength();
  return pLength ? pLength->GetUnit() : ktpMarkupGridUnitStar;
}

double LengthOf(const Definition* pDefinition) {
  const CKTPMarkupGridLength* pLength = pDefinition->GetLength();
  return pLength ? pLength->GetValue() : 1.0;
}

// A star definition's weight; a negative weight would make the running
// sums of the share reach 0 beside a non-zero weight, so it counts as 0.
double WeightOf(const Definition* pDefinition) {
  const double dWeight = LengthOf(pDefinition);
  return dWeight > 0.0 ? dWeight : 0.0;
}

// What a star may grow to before the sharing order cares: its maximum, or
// its minimum when it has none.
double CapOf(const Definition* pDefinition) {
  const int nMax = pDefinition->GetMaxLength();
  return nMax == kUnbounded ? pDefinition->m_nMinSize : std::max(pDefinition->m_nMinSize, nMax);
}

void ResetDefinitionLayout(const CKTPMarkupDefinitionCollection* pDefinitions, BOOL bStarAsAuto) {
  for (Definition* p : ItemsOf(pDefinitions)) {
    p->ResetLayout();
    int nMin = p->GetMinLength();
    const int nMax = p->GetMaxLength();
    int nPixel = kUnbounded;
    switch (UnitOf(p)) {
      case ktpMarkupGridUnitAuto:
        p->m_nSizeKind = ktpMarkupGridKindAuto;
        break;
      case ktpMarkupGridUnitPixel:
        p->m_nSizeKind = ktpMarkupGridKindPixel;
        nPixel = Truncate(LengthOf(p));
        nMin = std::max(nMin, std::min(nPixel, nMax));
        break;
      case ktpMarkupGridUnitStar:
        p->m_nSizeKind = bStarAsAuto ? ktpMarkupGridKindAuto : ktpMarkupGridKindStar;
        break;
      default:
        break;
    }
    p->UpdateMinSize(nMin);
    p->m_dMeasureSize = std::max(nMin, std::min(nPixel, nMax));
  }
}

// The space a cell spanning the range is measured in.
int GetRangeMeasureSize(const CKTPMarkupDefinitionCollection* pDefinitions, int nStart, int nCount) {
  double dSum = 0.0;
  for (int i = nStart; i < nStart + nCount; ++i) {
    const Definition* p = pDefinitions->GetDefinition(i);
    if (p == nullptr) continue;
    dSum += p->m_nSizeKind == ktpMarkupGridKindAuto ? p->m_nMinSize : p->m_dMeasureSize;
  }
  return Truncate(dSum);
}

// Spreads a spanning child's size over its definitions: first up to their
// preferred sizes (auto ones keep theirs), then up to their maximums
// (the others before the auto ones), and past that in proportion, the
// smaller definitions growing faster.
void DistributeSpanMinSize(const CKTPMarkupDefinitionCollection* pDefinitions, int nStart, int nSpan,
                           int nRequested) {
  if (nRequested == 0) return;
  Definitions span;
  span.reserve(nSpan);
  double dRangeMin = 0.0, dRangePreferred = 0.0, dRangeMax = 0.0, dLargestMax = 0.0;
  int nAutoCount = 0;
  for (int i = nStart; i < nStart + nSpan; ++i) {
    Definition* p = pDefinitions->GetDefinition(i);
    if (p == nullptr) continue;
    const double dMin = p->m_nMinSize;
    const int nMaxLength = p->GetMaxLength();
    const double dMax = nMaxLength == kUnbounded ? dMin : std::max(dMin, static_cast<double>(nMaxLength));
    p->m_dWorkSize = dMax;
    dRangeMin += dMin;
    dRangePreferred += p->GetPreferredSize();
    dRangeMax += dMax;
    dLargestMax = std::max(dLargestMax, dMax);
    if (UnitOf(p) == ktpMarkupGridUnitAuto) ++nAutoCount;
    span.push_back(p);
  }
  const int nCount = static_cast<int>(span.size());
  if (nCount == 0 || nRequested <= dRangeMin) return;

  if (nRequested <= dRangePreferred) {
    std::sort(span.begin(), span.end(), [](const Definition* a, const Definition* b) {
      const BOOL bAutoA = UnitOf(a) == ktpMarkupGridUnitAuto, bAutoB = UnitOf(b) == ktpMarkupGridUnitAuto;
      if (bAutoA != bAutoB) return bAutoA != FALSE;
      if (bAutoA) return a->m_nMinSize < b->m_nMinSize;
      return a->GetPreferredSize() < b->GetPreferredSize();
    });
    double dRemaining = nRequested;
    for (int i = 0; i < nAutoCount; ++i) dRemaining -= span[i]->m_nMinSize;
    for (int i = nAutoCount; i < nCount; ++i) {
      const double dNewMin = std::min(dRemaining / (nCount - i), span[i]->GetPreferredSize());
      if (dNewMin > span[i]->m_nMinSize) span[i]->UpdateMinSize(Truncate(dNewMin));
      dRemaining -= dNewMin;
    }
  } else if (nRequested <= dRangeMax) {
    std::sort(span.begin(), span.end(), [](const Definition* a, const Definition* b) {
      const BOOL bAutoA = UnitOf(a) == ktpMarkupGridUnitAuto, bAutoB = UnitOf(b) == ktpMarkupGridUnitAuto;
      if (bAutoA != bAutoB) return bAutoB != FALSE;
      return a->m_dWorkSize < b->m_dWorkSize;
    });
    double dRemaining = nRequested - dRangePreferred;
    const int nNonAuto = nCount - nAutoCount;
    for (int i = 0; i < nNonAuto; ++i) {
      const double dPreferred = span[i]->GetPreferredSize();
      const double dNewMin = std::min(dPreferred + dRemaining / (nNonAuto - i), span[i]->m_dWorkSize);
      span[i]->UpdateMinSize(Truncate(dNewMin));
      dRemaining -= span[i]->m_nMinSize - dPreferred;
    }
    for (int i = nNonAuto; i < nCount; ++i) {
      const double dOld = span[i]->m_nMinSize;
      const double dNewMin = std::min(dOld + dRemaining / (nCount - i), span[i]->m_dWorkSize);
      span[i]->UpdateMinSize(Truncate(dNewMin));
      dRemaining -= span[i]->m_nMinSize - dOld;
    }
  } else {
    const double dEqual = static_cast<double>(nRequested) / nCount;
    if (dLargestMax > dEqual) {
      // Both positive here: the request lies between the range's maximum
      // and what every definition at the largest maximum would hold.
      const double dTotalRemaining = nCount * dLargestMax - dRangeMax;
      const double dToDistribute = nRequested - dRangeMax;
      for (Definition* p : span)
        p->UpdateMinSize(Truncate((dLargestMax - p->m_dWorkSize) * dToDistribute / dTotalRemaining + p->m_dWorkSize));
    } else {
      for (Definition* p : span) p->UpdateMinSize(Truncate(dEqual));
    }
  }
}

// Sorts the stars by how soon they reach their cap, then leaves in each the
// sum of its weight and the weights after it: the share of what is left
// that it takes when its turn comes.
void PrepareStarShares(Definitions::iterator first, Definitions::iterator last) {
  std::sort(first, last, [](const Definition* a, const Definition* b) { return a->m_dWorkSize < b->m_dWorkSize; });
  double dRunning = 0.0;
  for (auto it = last; it != first;) {
    --it;
    dRunning += (*it)->m_dMeasureSize;
    (*it)->m_dWorkSize = dRunning;
  }
}

// The star's share of what is left, within its maximum and minimum.
int StarShare(const Definition* p, double dLeft) {
  if (p->m_dMeasureSize == 0.0) return p->m_nMinSize;
  int nSize = Truncate(p->m_dMeasureSize / p->m_dWorkSize * std::max(dLeft, 0.0));
  const int nMax = p->GetMaxLength();
  if (nSize >= nMax) nSize = nMax;
  return std::max(nSize, p->m_nMinSize);
}

// The largest star weight of the definitions. The weights are shared as
// fractions of it: weights near the double range's end would otherwise add
// up to infinity and leave one star everything and the others nothing.
double LargestWeight(const Definitions& stars) {
  double dLargest = 0.0;
  for (const Definition* p : stars) dLargest = std::max(dLargest, WeightOf(p));
  return dLargest;
}

// Star weight (a fraction of the largest) into the measure size and the
// weight's cap ratio into the work size, for the sharing order.
void PrepareStar(Definition* p, double dLargest) {
  const double dWeight = dLargest > 0.0 ? WeightOf(p) / dLargest : 0.0;
  p->m_dMeasureSize = dWeight;
  p->m_dWorkSize = dWeight == 0.0 ? 0.0 : CapOf(p) / dWeight;
}

void ResolveStarMeasureSizes(const CKTPMarkupDefinitionCollection* pDefinitions, double dAvailable) {
  double dTaken = 0.0;
  Definitions stars;
  for (Definition* p : ItemsOf(pDefinitions)) {
    if (p->m_nSizeKind == ktpMarkupGridKindPixel) {
      dTaken += p->m_dMeasureSize;
    } else if (p->m_nSizeKind == ktpMarkupGridKindAuto) {
      dTaken += p->m_nMinSize;
    } else if (p->m_nSizeKind == ktpMarkupGridKindStar) {
      stars.push_back(p);
    }
  }
  if (stars.empty()) return;
  const double dLargest = LargestWeight(stars);
  for (Definition* p : stars) PrepareStar(p, dLargest);
  PrepareStarShares(stars.begin(), stars.end());
  for (Definition* p : stars) {
    const int nSize = StarShare(p, dAvailable - dTaken);
    p->m_dMeasureSize = nSize;
    dTaken += nSize;
  }
}

void ResolveFinalSizes(const CKTPMarkupDefinitionCollection* pDefinitions, int nFinal) {
  Definitions items = ItemsOf(pDefinitions);
  const int nCount = static_cast<int>(items.size());
  if (nCount == 0) return;
  // Stars from the front in index order, the others from the back.
  Definitions order(nCount);
  int nStars = 0, nBack = nCount - 1;
  for (Definition* p : items) {
    if (UnitOf(p) == ktpMarkupGridUnitStar)
      order[nStars++] = p;
    else
      order[nBack--] = p;
  }
  const double dLargest = LargestWeight(Definitions(order.begin(), order.begin() + nStars));
  double dPreferredTotal = 0.0;
  for (Definition* p : items) {
    const int nUnit = UnitOf(p);
    if (nUnit == ktpMarkupGridUnitStar) {
      PrepareStar(p, dLargest);
      continue;
    }
    const double dLength = nUnit == ktpMarkupGridUnitPixel  ? LengthOf(p)
                           : nUnit == ktpMarkupGridUnitAuto ? static_cast<double>(p->m_nMinSize)
                                                            : 0.0;
    p->m_dWorkSize = std::max(static_cast<double>(p->m_nMinSize), std::min(dLength, static_cast<double>(p->GetMaxLength())));
    dPreferredTotal += p->m_dWorkSize;
  }
  if (nStars > 0) {
    PrepareStarShares(order.begin(), order.begin() + nStars);
    for (int i = 0; i < nStars; ++i) {
      const int nSize = StarShare(order[i], nFinal - dPreferredTotal);
      order[i]->m_dWorkSize = nSize;
      dPreferredTotal += nSize;
    }
  }
  if (dPreferredTotal > nFinal) {
    // Too much: the stars give back first (least slack first), then the
    // others from the last, none below its minimum.
    std::sort(order.begin(), order.begin() + nStars, [](const Definition* a, const Definition* b) {
      return a->m_dWorkSize - a->m_nMinSize < b->m_dWorkSize - b->m_nMinSize;
    });
    double dRemaining = nFinal - dPreferredTotal;
    for (int i = 0; i < nCount; ++i) {
      Definition* p = order[i];
      const double dOld = p->m_dWorkSize;
      double dSize = dOld + dRemaining / (nCount - i);
      dSize = std::max(dSize, static_cast<double>(p->m_nMinSize));
      dSize = std::min(dSize, dOld);
      p->m_dWorkSize = dSize;
      dRemaining -= dSize - dOld;
    }
  }
  // Each size is truncated on its own, so the definitions may not add up
  // to the final size.
  items[0]->m_nOffset = 0;
  for (int i = 0; i + 1 < nCount; ++i)
    items[i + 1]->m_nOffset =
        KTPMarkupSaturateInt(static_cast<LONGLONG>(items[i]->m_nOffset) + Truncate(items[i]->m_dWorkSize));
}

// One axis of a cell: its first definition, clamped into the definitions
// (a negative index to the first), and its span, cut at the last.
void ClampCell(int nIndex, int nSpan, int nDefinitions, int* pIndex, int* pSpan) {
  *pIndex = std::max(0, std::min(nIndex, nDefinitions - 1));
  *pSpan = std::min(std::max(nSpan, 1), nDefinitions - *pIndex);
}

int KindsOf(const CKTPMarkupDefinitionCollection* pDefinitions, int nStart, int nSpan) {
  int nKinds = 0;
  for (int i = nStart; i < nStart + nSpan; ++i) {
    if (const Definition* p = pDefinitions->GetDefinition(i)) nKinds |= p->m_nSizeKind;
  }
  return nKinds;
}

// The sum of the truncated final sizes over a span.
LONGLONG SpanSize(const CKTPMarkupDefinitionCollection* pDefinitions, int nStart, int nSpan) {
  LONGLONG nSum = 0;
  for (int i = nStart; i < nStart + nSpan; ++i) {
    if (const Definition* p = pDefinitions->GetDefinition(i)) nSum += Truncate(p->m_dWorkSize);
  }
  return nSum;
}

int OffsetOf(const CKTPMarkupDefinitionCollection* pDefinitions, int nIndex) {
  const Definition* p = pDefinitions->GetDefinition(nIndex);
  return p ? p->m_nOffset : 0;
}

LONGLONG SumOfMinSizes(const CKTPMarkupDefinitionCollection* pDefinitions) {
  LONGLONG nSum = 0;
  for (const Definition* p : ItemsOf(pDefinitions)) nSum += p->m_nMinSize;
  return nSum;
}

// The collection when it has items; otherwise a new one holding one
// default (star) definition of the kind, outside any tree.
template <class TCollection, class TDefinition>
CKTPMarkupDefinitionCollection* DefinitionsInUse(TCollection* pCollection) {
  if (pCollection->GetCount() > 0) {
    pCollection->AddRef();
    return pCollection;
  }
  auto* pImplicit = new TCollection();
  pImplicit->Add(new TDefinition());
  return pImplicit;
}

}  // namespace

void CKTPMarkupGrid::PrepareDefinitions() {
  if (m_pColumnsInUse) m_pColumnsInUse->Release();
  if (m_pRowsInUse) m_pRowsInUse->Release();
  m_pColumnsInUse = DefinitionsInUse<CKTPMarkupColumnDefinitionCollection, CKTPMarkupColumnDefinition>(
      m_pColumnDefinitions);
  m_pRowsInUse = DefinitionsInUse<CKTPMarkupRowDefinitionCollection, CKTPMarkupRowDefinition>(m_pRowDefinitions);
}

void CKTPMarkupGrid::BuildCellCache() {
  const int nCount = GetVisualChildrenCount();
  m_cellCache.assign(nCount, CELLCACHE{0, 0, 1, 1, 0, 0, kEndOfGroup});
  m_bHasCellCache = TRUE;
  m_nCellGroup1 = m_nCellGroup2 = m_nCellGroup3 = m_nCellGroup4 = kEndOfGroup;
  m_bHasStarColumnCells = m_bHasStarRowCells = m_bHasGroup3CellsInAutoRows = FALSE;
  const int nColumns = m_pColumnsInUse->GetCount();
  const int nRows = m_pRowsInUse->GetCount();
  // Backwards, each at the head of its group: every group lists its
  // children in ascending order.
  for (int i = nCount - 1; i >= 0; --i) {
    CKTPMarkupUIElement* pChild = KTPMarkupPanelChildAt(this, i);
    if (pChild == nullptr) continue;
    CELLCACHE& cell = m_cellCache[i];
    ClampCell(GetColumn(pChild), GetColumnSpan(pChild), nColumns, &cell.nColumn, &cell.nColumnSpan);
    ClampCell(GetRow(pChild), GetRowSpan(pChild), nRows, &cell.nRow, &cell.nRowSpan);
    cell.nColumnKinds = KindsOf(m_pColumnsInUse, cell.nColumn, cell.nColumnSpan);
    cell.nRowKinds = KindsOf(m_pRowsInUse, cell.nRow, cell.nRowSpan);
    const BOOL bStarColumns = (cell.nColumnKinds & ktpMarkupGridKindStar) != 0;
    const BOOL bStarRows = (cell.nRowKinds & ktpMarkupGridKindStar) != 0;
    if (bStarColumns) m_bHasStarColumnCells = TRUE;
    if (bStarRows) m_bHasStarRowCells = TRUE;
    int* pHead;
    if (!bStarRows) {
      if (!bStarColumns) {
        pHead = &m_nCellGroup1;
      } else {
        pHead = &m_nCellGroup3;
        if (cell.nRowKinds & ktpMarkupGridKindAuto) m_bHasGroup3CellsInAutoRows = TRUE;
      }
    } else {
      pHead = (cell.nColumnKinds & ktpMarkupGridKindAuto) && !bStarColumns ? &m_nCellGroup2 : &m_nCellGroup4;
    }
    cell.nNext = *pHead;
    *pHead = i;
  }
}

void CKTPMarkupGrid::MeasureCellGroup(CKTPMarkupDrawingContext* pDC, int nHead, BOOL bIgnoreWidths,
                                      BOOL bUnboundedHeights) {
  std::vector<SPANKEY> spans;
  const int nCount = GetVisualChildrenCount();
  for (int c = nHead; c < nCount && c < static_cast<int>(m_cellCache.size());) {
    // A copy: a child's measure may reach back into this grid.
    const CELLCACHE cell = m_cellCache[c];
    CKTPMarkupUIElement* pChild = KTPMarkupPanelChildAt(this, c);
    c = cell.nNext;
    if (pChild == nullptr) continue;
    const BOOL bAutoColumns =
        (cell.nColumnKinds & ktpMarkupGridKindAuto) && !(cell.nColumnKinds & ktpMarkupGridKindStar);
    const BOOL bAutoRows = (cell.nRowKinds & ktpMarkupGridKindAuto) && !(cell.nRowKinds & ktpMarkupGridKindStar);
    const int cx = bAutoColumns ? kUnbounded : GetRangeMeasureSize(m_pColumnsInUse, cell.nColumn, cell.nColumnSpan);
    const int cy = bUnboundedHeights || bAutoRows ? kUnbounded
                                                  : GetRangeMeasureSize(m_pRowsInUse, cell.nRow, cell.nRowSpan);
    pChild->Measure(pDC, cx, cy);
    const SIZE sz = pChild->GetDesiredSize();
    if (!bIgnoreWidths) {
      if (cell.nColumnSpan == 1) {
        if (Definition* p = m_pColumnsInUse->GetDefinition(cell.nColumn)) p->UpdateMinSize(sz.cx);
      } else {
        spans.push_back(SPANKEY{cell.nColumnSpan, cell.nColumn, TRUE, static_cast<int>(sz.cx)});
      }
    }
    if (!bUnboundedHeights) {
      if (cell.nRowSpan == 1) {
        if (Definition* p = m_pRowsInUse->GetDefinition(cell.nRow)) p->UpdateMinSize(sz.cy);
      } else {
        spans.push_back(SPANKEY{cell.nRowSpan, cell.nRow, FALSE, static_cast<int>(sz.cy)});
      }
    }
  }
  for (const SPANKEY& key : spans)
    DistributeSpanMinSize(key.bColumns ? m_pColumnsInUse : m_pRowsInUse, key.nStart, key.nCount, key.nRequested);
}

SIZE CKTPMarkupGrid::MeasureOverride(CKTPMarkupDrawingContext* pDC, int cxAvailable, int) {
  const int nCount = GetVisualChildrenCount();
  if (m_pColumnDefinitions->GetCount() == 0 && m_pRowDefinitions->GetCount() == 0) {
    SIZE szLargest = {};
    for (int i = 0; i < nCount; ++i) {
      CKTPMarkupUIElement* pChild = KTPMarkupPanelChildAt(this, i);
      if (pChild == nullptr) continue;
      pChild->Measure(pDC, cxAvailable, kUnbounded);
      const SIZE sz = pChild->GetDesiredSize();
      szLargest.cx = std::max(szLargest.cx, sz.cx);
      szLargest.cy = std::max(szLargest.cy, sz.cy);
    }
    return szLargest;
  }

  PrepareDefinitions();
  ResetDefinitionLayout(m_pColumnsInUse, cxAvailable > kStarColumnsLimit);
  // Rows are never limited by the height: star rows size to their content
  // here and share the height at arrange.
  ResetDefinitionLayout(m_pRowsInUse, TRUE);
  BuildCellCache();

  MeasureCellGroup(pDC, m_nCellGroup1, FALSE, FALSE);
  if (m_bHasGroup3CellsInAutoRows) {
    if (m_nCellGroup2 == kEndOfGroup) {
      if (m_bHasStarColumnCells) ResolveStarMeasureSizes(m_pColumnsInUse, cxAvailable);
      MeasureCellGroup(pDC, m_nCellGroup3, FALSE, FALSE);
      if (m_bHasStarRowCells) ResolveStarMeasureSizes(m_pRowsInUse, 2147483647.0);
    } else {
      // Group 2 first without its heights, which wait for group 3 to
      // settle the star columns; then again for its heights alone.
      MeasureCellGroup(pDC, m_nCellGroup2, FALSE, TRUE);
      if (m_bHasStarColumnCells) ResolveStarMeasureSizes(m_pColumnsInUse, cxAvailable);
      MeasureCellGroup(pDC, m_nCellGroup3, FALSE, FALSE);
      if (m_bHasStarRowCells) ResolveStarMeasureSizes(m_pRowsInUse, 2147483647.0);
      MeasureCellGroup(pDC, m_nCellGroup2, TRUE, FALSE);
    }
  } else {
    if (m_bHasStarRowCells) ResolveStarMeasureSizes(m_pRowsInUse, 2147483647.0);
    MeasureCellGroup(pDC, m_nCellGroup2, FALSE, FALSE);
    if (m_bHasStarColumnCells) ResolveStarMeasureSizes(m_pColumnsInUse, cxAvailable);
    MeasureCellGroup(pDC, m_nCellGroup3, FALSE, FALSE);
  }
  MeasureCellGroup(pDC, m_nCellGroup4, FALSE, FALSE);
  return KTPMarkupSaturatedSize(SumOfMinSizes(m_pColumnsInUse), SumOfMinSizes(m_pRowsInUse));
}

SIZE CKTPMarkupGrid::ArrangeOverride(int cx, int cy) {
  const int nCount = GetVisualChildrenCount();
  const BOOL bNoDefinitions = m_pColumnDefinitions->GetCount() == 0 && m_pRowDefinitions->GetCount() == 0;
  if (bNoDefinitions || !m_bHasCellCache || m_pColumnsInUse == nullptr || m_pRowsInUse == nullptr) {
    for (int i = 0; i < nCount; ++i) {
      if (CKTPMarkupUIElement* pChild = KTPMarkupPanelChildAt(this, i)) pChild->Arrange(RECT{0, 0, cx, cy});
    }
    return SIZE{cx, cy};
  }
  ResolveFinalSizes(m_pColumnsInUse, cx);
  ResolveFinalSizes(m_pRowsInUse, cy);
  // Children added since the measure have no cell yet: the measure they
  // caused places them.
  const int nCells = std::min(nCount, static_cast<int>(m_cellCache.size()));
  for (int i = 0; i < nCells; ++i) {
    CKTPMarkupUIElement* pChild = KTPMarkupPanelChildAt(this, i);
    if (pChild == nullptr) continue;
    const CELLCACHE& cell = m_cellCache[i];
    const LONGLONG x = OffsetOf(m_pColumnsInUse, cell.nColumn);
    const LONGLONG y = OffsetOf(m_pRowsInUse, cell.nRow);
    pChild->Arrange(KTPMarkupSaturatedRect(x, y, x + SpanSize(m_pColumnsInUse, cell.nColumn, cell.nColumnSpan),
                                           y + SpanSize(m_pRowsInUse, cell.nRow, cell.nRowSpan)));
  }
  return SIZE{cx, cy};
}
