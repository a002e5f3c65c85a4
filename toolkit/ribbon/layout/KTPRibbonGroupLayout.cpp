/*
 * Arranges the controls of one group in columns, or in wrapped rows when the group uses controls
 * grouping, and makes the group narrower or wider one step at a time. A pass starts with
 * BeginPass, the caller fills the records, and CalcDynamicSize places them relative to the group
 * and returns its width. ReduceSize and ExtendSize then change single controls or the whole group,
 * and the new width is known only after CalcDynamicSize runs again. RepositionControls comes last
 * and shifts the rectangles to their final place. Real controls are reached only through the
 * overridable measuring and sizing calls.
 */
#include "toolkit/ribbon/layout/KTPRibbonGroupLayout.h"

#include <algorithm>

#include "toolkit/common/system/KTPDpi.h"

// Without a helper the lengths keep the defaults they were declared with.
void KTPRibbonLayoutMetrics::Scale(CKTPDpi* pDpi) {
  if (!pDpi) return;
  x2 = pDpi->ScaleX(2);
  x3 = pDpi->ScaleX(3);
  x4 = pDpi->ScaleX(4);
  x5 = pDpi->ScaleX(5);
  x6 = pDpi->ScaleX(6);
  x7 = pDpi->ScaleX(7);
  x16 = pDpi->ScaleX(16);
  y1 = pDpi->ScaleY(1);
  y2 = pDpi->ScaleY(2);
  y3 = pDpi->ScaleY(3);
  y9 = pDpi->ScaleY(9);
}

// How many small buttons fit above each other. With a groups height of 90, a caption of 17, y2 of
// 2 and buttons of 22, 71 / 22 gives 3. An unset button height falls back to the row height, at
// least 1, so the division never meets zero.
int KTPRibbonLayoutMetrics::SmallRows() const {
  const int nButton = nButtonHeight >= 1 ? nButtonHeight : std::max(nRowHeight, 1);
  return (nGroupsHeight - nCaptionHeight - y2) / nButton;
}

void CKTPRibbonGroupLayout::BeginPass() {
  m_arrRecords.clear();
  // INT_MAX lets the first FindRun of each level start at the last record.
  m_arrRunEnd[0] = m_arrRunEnd[1] = INT_MAX;
  m_arrColumnStates.clear();
  m_arrKeptCaptions.clear();
  m_nChangedFrom = 0;
}

// The index is worked out from the record's address, so the record must be the element inside
// m_arrRecords; a copy gives null. The returned pointer holds only until the array is resized for
// added records.
CKTPKeptTextExtents* CKTPRibbonGroupLayout::KeptCaptionsOf(const KTPRibbonLayoutRecord& record) {
  const ptrdiff_t nIndex = &record - m_arrRecords.data();
  if (nIndex < 0 || nIndex >= static_cast<ptrdiff_t>(m_arrRecords.size())) return nullptr;
  if (m_arrKeptCaptions.size() < m_arrRecords.size()) m_arrKeptCaptions.resize(m_arrRecords.size());
  return &m_arrKeptCaptions[nIndex];
}

int CKTPRibbonGroupLayout::CalcDynamicSize() {
  if (m_bReduced) {
    // RepositionControls adds x5 to the width again, so the collapsed group's rectangle ends up as
    // wide as its popup button.
    m_nControlsWidth = MeasurePopupButton() - m_metrics.x5;
    return m_nControlsWidth;
  }
  if (m_bControlsGrouping) return CalcGroupedSize();

  const int nHeight = m_metrics.ColumnHeight();
  const int nCount = static_cast<int>(m_arrRecords.size());
  // Records before the first changed one keep their places; a pass that
  // was not begun by BeginPass (records filled by hand) places them all.
  if (!m_bIncremental || static_cast<int>(m_arrColumnStates.size()) != nCount) m_nChangedFrom = 0;
  m_arrColumnStates.resize(nCount);
  const int nFrom = std::min(std::max(m_nChangedFrom, 0), nCount);
  ColumnState state{m_metrics.x2, 0, 0, 0};
  if (nFrom > 0) state = m_arrColumnStates[nFrom];
  for (int i = nFrom; i < nCount; i++) {
    // Kept as it stood before this record is placed, so that a later pass can resume here when
    // this is the first record that changed.
    m_arrColumnStates[i] = state;
    KTPRibbonLayoutRecord& record = m_arrRecords[i];
    // Only a reduction changes a style, so only those controls measure again.
    const int nStyle = GetControlStyle(record);
    if (nStyle != record.nCachedStyle) {
      record.size = MeasureRecord(record);
      record.nCachedStyle = nStyle;
    }
    if (i > 0 && record.bBeginGroup) state.nLeft += m_metrics.x6;
    // With a column height of 66, three controls of 22 stand at 0, 22 and 44; a fourth would reach
    // 88 and starts a new column. The first record, an allowed break and a big control start one
    // whatever the height.
    if (i == 0 || record.bBreakAllowed || nStyle == ktpRibbonSizeBig || state.nTop + record.size.cy > nHeight) {
      state.nLeft += state.nColumnWidth;
      record.rc.SetRect(state.nLeft, 0, state.nLeft + record.size.cx, record.size.cy);
      state.nColumnWidth = record.size.cx;
    } else {
      record.rc.SetRect(state.nLeft, state.nTop, state.nLeft + record.size.cx, state.nTop + record.size.cy);
      state.nColumnWidth = std::max(state.nColumnWidth, static_cast<int>(record.size.cx));
    }
    state.nTop = record.rc.bottom;
    state.nRight = std::max(state.nRight, static_cast<int>(record.rc.right));
  }
  // The state after the last record, for a later pass that changes nothing.
  if (nCount > 0 && nFrom < nCount) m_nLastRight = state.nRight;
  m_nChangedFrom = nCount;
  m_nControlsWidth = (nCount > 0 ? m_nLastRight : 0) + m_metrics.x2;
  return std::max(m_nControlsWidth, m_nCaptionWidth);
}

int CKTPRibbonGroupLayout::CalcGroupedSize() {
  const int nHeight = m_metrics.ColumnHeight();
  const int nRow = m_metrics.nRowHeight;
  const int nCount = static_cast<int>(m_arrRecords.size());
  // Walks backwards to sum the width from each record to the end of its unbreakable run. Widths
  // 20, 30 and 25 with a break allowed before the third give 50, 30 and 25.
  for (int i = nCount - 1; i >= 0; i--) {
    const bool bJoined = i + 1 < nCount && !m_arrRecords[i + 1].bBreakAllowed;
    m_arrRecords[i].nRestOfRun = m_arrRecords[i].size.cx + (bJoined ? m_arrRecords[i + 1].nRestOfRun : 0);
  }

  // At a limit this wide practically only forced breaks are taken. If there are any, they decide
  // the rows and the fitting below is skipped.
  int nRows = WrapGroupedRows(32000, FALSE) + 1;
  if (nRows <= 1) {
    const int nSingle = ArrangeGroupedRows();
    if (nHeight < 2 * nRow) {
      nRows = 1;
      WrapGroupedRows(32000, FALSE);
    } else if (nHeight < 3 * nRow || m_nGroupedRows != 3 || WrapGroupedRows(0, TRUE) < 2) {
      // Two rows: the first allowed break whose run reaches half the single row's width is taken.
      // This also replaces the row starts that the three-row trial in the condition may have left
      // in the records.
      nRows = WrapGroupedRows(nSingle / 2, FALSE) + 1;
    } else {
      // At most two breaks (three rows) in the narrowest width that allows it.
      nRows = 3;
      if (WrapGroupedRows(0, TRUE) > 2) {
        // Bisects the limit: nLow is known to give more than two breaks, nHigh at most two. The
        // single row's width is a valid start for nHigh because no run reaches it.
        int nLow = 0, nHigh = nSingle;
        while (nLow < nHigh) {
          const int nMid = (nLow + nHigh) / 2;
          if (WrapGroupedRows(nMid, TRUE) <= 2) {
            nHigh = nMid;
          } else if (nLow == nMid) {
            // The last trial left the row starts of nLow, which has too many breaks, so the
            // records are wrapped once more at the limit that works.
            WrapGroupedRows(nHigh, TRUE);
            break;
          } else {
            nLow = nMid;
          }
        }
      }
    }
  }

  m_nControlsWidth = ArrangeGroupedRows();
  const int nFree = nHeight - nRows * nRow;
  // Shares the free height among the gaps around the rows. With a height of 66 and two rows of 22,
  // 22 is free: the first row moves down by (22 + 1) / 3 = 7, the second by 7 + (22 - 7) / 2 = 14.
  int nOffset = (nFree + m_metrics.y1) / (nRows + 1);
  int nLeftRows = nRows;
  for (int i = 0; i < nCount; i++) {
    KTPRibbonLayoutRecord& record = m_arrRecords[i];
    if (i > 0 && record.bRowStart && nLeftRows > 0) {
      nOffset += (nFree - nOffset) / nLeftRows;
      nLeftRows--;
    }
    record.rc.OffsetRect(0, nOffset);
  }
  return std::max(m_nControlsWidth, m_nCaptionWidth);
}

// Marks the row starts and returns the number of breaks. Without bAnyBreak only one break is taken
// for width, and none once a forced break has come before it. Each call clears the previous marks,
// so the last call decides what ArrangeGroupedRows sees.
int CKTPRibbonGroupLayout::WrapGroupedRows(int nLimit, BOOL bAnyBreak) {
  int x = 0, nBreaks = 0;
  for (size_t i = 0; i < m_arrRecords.size(); i++) {
    KTPRibbonLayoutRecord& record = m_arrRecords[i];
    record.bRowStart = FALSE;
    if (i > 0 && record.bBreakAllowed &&
        (record.bForcedBreak || ((bAnyBreak || nBreaks == 0) && x + record.nRestOfRun >= nLimit))) {
      record.bRowStart = TRUE;
      x = record.size.cx;
      nBreaks++;
    } else {
      if (i > 0 && record.bBeginGroup) x += m_metrics.x3;
      x += record.size.cx;
    }
  }
  return nBreaks;
}

int CKTPRibbonGroupLayout::ArrangeGroupedRows() {
  int x = 0, y = 0, nWidest = 0, nTallest = 0;
  for (size_t i = 0; i < m_arrRecords.size(); i++) {
    KTPRibbonLayoutRecord& record = m_arrRecords[i];
    if (record.bRowStart) {
      x = 0;
      y += nTallest;
    } else if (i > 0 && record.bBeginGroup) {
      x += m_metrics.x3;
    }
    record.rc.SetRect(x + m_metrics.x2, y, x + record.size.cx + m_metrics.x2, y + record.size.cy);
    x += record.size.cx;
    nWidest = std::max(nWidest, x);
    // Never reset between rows, so a row steps down by the tallest control seen so far, even when
    // the row above it is lower.
    nTallest = std::max(nTallest, static_cast<int>(record.size.cy));
  }
  return nWidest + m_metrics.x4;
}

BOOL CKTPRibbonGroupLayout::RunMemberFits(int nLevel, const KTPRibbonLayoutRecord& record) const {
  if (record.bGallery) return FALSE;
  switch (nLevel) {
    case 0:
      return record.nSize == ktpRibbonSizeBig;
    case 2:
      return record.nSize == ktpRibbonSizeSmall;
    default:
      return TRUE;
  }
}

// Looks from the right for nRows neighbouring records that can become one column of the next
// smaller size, and returns the first one's index or -1. A break may be allowed only at the first
// of them, as the others must stay in its column.
int CKTPRibbonGroupLayout::FindRun(int nLevel, int nRows) {
  const int nCount = static_cast<int>(m_arrRecords.size());
  // At levels 0 and 1 the next search resumes where the last one succeeded, since ends already
  // rejected cannot fit later: reductions only take big controls away. Level 2 depends on the
  // current columns, which move, so it searches afresh.
  int* pRunEnd = m_bIncremental && nLevel < 2 ? &m_arrRunEnd[nLevel] : nullptr;
  for (int j = std::min(nCount - 1, pRunEnd ? *pRunEnd : INT_MAX); j >= 2; j--) {
    if (m_arrRecords[j].bBreakAllowed) continue;
    const int nLow = j - nRows + 1;
    if (nLow < 0) break;  // lower ends only make shorter runs
    bool bFits = true, bAnyBig = false;
    for (int k = j; k >= nLow && bFits; k--) {
      const KTPRibbonLayoutRecord& record = m_arrRecords[k];
      bFits = RunMemberFits(nLevel, record) && (k == nLow || !record.bBreakAllowed) &&
              (nLevel != 2 || record.rc.left == m_arrRecords[j].rc.left);
      bAnyBig = bAnyBig || record.nSize == ktpRibbonSizeBig;
    }
    // Level 1 accepts mixed sizes but needs at least one big control, otherwise the step would
    // change nothing.
    if (bFits && (nLevel != 1 || bAnyBig)) {
      if (pRunEnd) *pRunEnd = j;
      return nLow;
    }
  }
  // Below the loop's lowest end of 2, so later searches at this level fail at once.
  if (pRunEnd) *pRunEnd = 1;
  return -1;
}

void CKTPRibbonGroupLayout::Resize(int nFirst, int nCount, int nSize) {
  // Records left of the first resized one keep their places; CalcDynamicSize starts again from
  // here.
  m_nChangedFrom = std::min(m_nChangedFrom, nFirst);
  for (int k = nFirst; k < nFirst + nCount; k++) {
    m_arrRecords[k].nSize = nSize;
    SetControlSize(m_arrRecords[k], nSize);
  }
}

// Takes one step at the given level and returns whether anything changed. Levels 0 and 1 make
// controls small, level 2 drops their captions or makes a gallery big, and level 3 collapses the
// group. It reads the widths and columns of the last CalcDynamicSize, so that must run between
// steps.
BOOL CKTPRibbonGroupLayout::ReduceSize(int nLevel, int nExcess) {
  const int nRows = m_metrics.SmallRows();
  const int nCount = static_cast<int>(m_arrRecords.size());

  // A caption wider than the controls gives way first, down to the controls.
  if (m_nControlsWidth < m_nCaptionWidth) {
    // While the caption is the wider part, smaller controls would gain nothing, so the other
    // levels refuse. With controls of 40 and a caption of 60, an excess of 8 leaves 52 and an
    // excess of 30 stops at 40.
    if (nLevel != 2 || m_nControlsWidth <= m_metrics.x16) return FALSE;
    m_nCaptionWidth = std::max(m_nControlsWidth, m_nCaptionWidth - nExcess);
    return TRUE;
  }

  switch (nLevel) {
    case 0:
    case 1: {
      if (m_bControlsGrouping) {
        if (nLevel == 1 && m_nGroupedRows == 2 && m_nAllowReduce > 1) {
          // Only permits a third row; CalcGroupedSize still uses two when the height or the
          // allowed breaks do not suffice.
          m_nGroupedRows = 3;
          return TRUE;
        }
        return FALSE;
      }
      if (m_nAllowReduce <= nLevel || nRows <= 1) return FALSE;
      const int nLow = FindRun(nLevel, nRows);
      if (nLow < 0) return FALSE;
      Resize(nLow, nRows, ktpRibbonSizeSmall);
      return TRUE;
    }
    case 2: {
      if (m_bControlsGrouping || m_nAllowReduce <= 2) return FALSE;
      // Captions go only where the column keeps more than itself.
      if (nRows > 1 && nCount > nRows) {
        const int nLow = FindRun(2, nRows);
        if (nLow >= 0) {
          Resize(nLow, nRows, ktpRibbonSizeIconOnly);
          return TRUE;
        }
      }
      for (int i = nCount - 1; i >= 0; i--) {
        if (m_arrRecords[i].bGallery && m_arrRecords[i].nSize != ktpRibbonSizeBig) {
          Resize(i, 1, ktpRibbonSizeBig);
          return TRUE;
        }
      }
      return FALSE;
    }
    case 3:
      // A group with a single control never collapses into a popup button.
      if (m_nAllowReduce <= 3 || m_bReduced || nCount <= 1) return FALSE;
      m_bReduced = TRUE;
      for (KTPRibbonLayoutRecord& record : m_arrRecords) record.bHidden = TRUE;
      return TRUE;
    default:
      return FALSE;
  }
}

// The last gallery that can give an extent decides alone: if it cannot grow, no other is tried.
BOOL CKTPRibbonGroupLayout::ExtendSize(int nExtra) {
  for (int i = static_cast<int>(m_arrRecords.size()) - 1; i >= 0; i--) {
    KTPRibbonLayoutRecord& record = m_arrRecords[i];
    KTPRibbonGalleryExtent extent;
    if (!GetGalleryExtent(record, &extent)) continue;
    const int w = extent.nItemWidth;
    if (w <= 0 || w > nExtra) return FALSE;
    const int nMax = extent.nBorderLeft + extent.nItemCount * w + extent.nBorderRight;
    if (nMax < w + extent.nWidth) return FALSE;
    // Grows by whole items only, up to all items in one row. With items 50 wide, a width of 204
    // and 120 to spare, the gallery becomes 304 and 20 stay unused.
    SetGalleryWidth(record, std::min(nMax, extent.nWidth + nExtra - nExtra % w));
    record.nCachedStyle = -1;  // measure it again at its new width
    m_nChangedFrom = std::min(m_nChangedFrom, i);
    return TRUE;
  }
  return FALSE;
}

CRect CKTPRibbonGroupLayout::RepositionControls(int nWidth, int x, int y) {
  const int nBand = m_metrics.nGroupsHeight - m_metrics.y2 - m_metrics.y3 - m_metrics.y2;
  int nOffset = m_metrics.x2;
  // Centres the controls only when the caption sets the group's width: controls of 40 under a
  // caption of 60 move 10 further right.
  if (m_bControlsCentering && m_nControlsWidth < m_nCaptionWidth && nWidth == m_nCaptionWidth)
    nOffset = m_metrics.x2 + (m_nCaptionWidth - m_nControlsWidth) / 2;

  const CRect rcRow(x, y, x + nWidth, y + nBand - m_metrics.nCaptionHeight);
  for (KTPRibbonLayoutRecord& record : m_arrRecords) {
    if (record.bHidden) continue;
    // The offset is added to the rectangles in place, so a second call without placing them anew
    // would shift them twice.
    record.rc.OffsetRect(x + nOffset, y + m_metrics.y2);
    record.rcRow = rcRow;
  }

  if (!m_bControlsGrouping && m_bControlsCentering) {
    const int nCount = static_cast<int>(m_arrRecords.size());
    const int nColumn = nBand - m_metrics.nCaptionHeight - m_metrics.y3;
    int nFirst = -1, nLast = -1;
    // Runs one past the last record so that the final column is spread too. Columns are told apart
    // by their left edge.
    for (int i = 0; i <= nCount; i++) {
      if (i < nCount && m_arrRecords[i].bHidden) continue;
      if (nFirst >= 0 && (i == nCount || m_arrRecords[i].rc.left != m_arrRecords[nFirst].rc.left)) {
        SpreadColumn(nFirst, nLast, nColumn);
        nFirst = -1;
      }
      if (i == nCount) break;
      if (nFirst < 0) nFirst = i;
      nLast = i;
    }
  }
  return CRect(x, y, x + nWidth + m_metrics.x5, y + nBand);
}

void CKTPRibbonGroupLayout::SpreadColumn(int nFirst, int nLast, int nHeight) {
  int nUsed = 0;
  for (int i = nFirst; i <= nLast; i++)
    if (!m_arrRecords[i].bHidden) nUsed += m_arrRecords[i].rc.Height();
  if (nUsed >= nHeight) return;
  // One gap more than there are controls, so there is space above the first and below the last.
  // Two controls of 22 in a height of 66 move down by 7 and 14, and the rounding remainder stays
  // at the bottom.
  const int nGap = (nHeight - nUsed) / (nLast - nFirst + 2);
  int k = 0;
  for (int i = nFirst; i <= nLast; i++) {
    if (m_arrRecords[i].bHidden) continue;
    m_arrRecords[i].rc.OffsetRect(0, ++k * nGap);
  }
}
