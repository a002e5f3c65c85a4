/*
 * Turns the measured sizes of a bar's controls into rectangles, in rows or in columns of large
 * buttons. Arrange drives it: WrapRows marks where rows break, PlaceRows turns the marks into
 * rectangles counted from 0, Commit moves these inside the border and centres them, and
 * AlignRightAndStretch hands out the space left over. All steps work on the same records, so each
 * wrap overwrites the one before, and a search for a good width must end with the wanted wrap as
 * its last. Vertical bars use the same code with the axes exchanged, their rows growing leftwards
 * into negative x until Commit shifts them.
 */
#include "toolkit/commandbars/layout/KTPControlLayout.h"

#include <algorithm>

#include "toolkit/commandbars/controls/KTPControl.h"
#include "toolkit/commandbars/controls/KTPControls.h"

namespace {

// Widths the bisections search between: one control per row, one row.
constexpr int kNarrowest = 0;
constexpr int kWidest = 0x7FFF;

// Along is the direction in which controls follow each other, Across the thickness of their row. A
// control of 80 by 22 is 80 along a horizontal bar but 22 along a vertical one.
int Along(const CSize& sz, BOOL bVertical) { return bVertical ? sz.cy : sz.cx; }
int Across(const CSize& sz, BOOL bVertical) { return bVertical ? sz.cx : sz.cy; }

}  // namespace

// ---------------------------------------------------------------------------
// Wrapping and placing rows
// ---------------------------------------------------------------------------

int CKTPControlLayout::WrapRows(int nMaximum, DWORD& dwMode) {
  // Answers the number of rows and leaves the breaks in bWrap and bHide. It can also add
  // LM_STRETCH to the caller's dwMode, which Arrange then obeys; the searches work on a copy of
  // the mode, so their trials do not leak out.
  const BOOL bVertical = (dwMode & LM_VERTDOCK) != 0;
  const int nCount = static_cast<int>(m_arrRecords.size());
  int nPosition = 0;
  int nRows = 1;
  BOOL bFirst = TRUE;
  // The first record of the row being filled: a break never goes back past
  // it, so a row is never left empty (nor the bar pushed down by a group
  // line at its very first control).
  int nRowStart = -1;

  for (int i = 0; i < nCount; ++i) {
    KTPCONTROLLAYOUTRECORD& rec = m_arrRecords[i];
    rec.bHide = FALSE;
    rec.bWrap = FALSE;
    if (!rec.bVisible) continue;

    const int nOwnSize = Along(rec.szControl, bVertical);
    int nSize = nOwnSize;
    if (!bFirst) nSize += rec.bBeginGroup ? m_szSeparator.cx : m_nControlSpacing;
    // A row that ends exactly at nMaximum still fits. The first control always fits, however long
    // it is, so every row holds at least one.
    const int nEnd = nPosition + nSize;
    // A row per group is the shape asked for, not a row that had to break:
    // only a row too short for its controls makes the bar take the whole length.
    const BOOL bTooLong = !bFirst && nEnd > nMaximum;
    const BOOL bGroupRow = !bFirst && (dwMode & KTP_LM_GROUPWRAP) && rec.bBeginGroup;
    const BOOL bBreak = bTooLong || bGroupRow;

    // Tested before anything else: a forced row starts even where there is room, and even at the
    // first visible record, which then makes the count 2.
    if (rec.dwFlags & ktpFlagWrapRow) {
      rec.bWrap = TRUE;
      ++nRows;
      nPosition = nOwnSize;
      nRowStart = i;
    } else if (bTooLong && !bGroupRow && (dwMode & KTP_LM_HIDEWRAP)) {
      // Hide the rest of this row: everything up to the next forced row.
      int j = i;
      while (j < nCount && (j == i || !(m_arrRecords[j].dwFlags & ktpFlagWrapRow))) {
        m_arrRecords[j].bHide = TRUE;
        m_arrRecords[j].bWrap = FALSE;
        ++j;
      }
      // Controls had to be hidden, so the bar is to use all the length it can get.
      dwMode |= LM_STRETCH;
      if (j >= nCount) return nRows;
      i = j - 1;  // the forced row goes on from there
      continue;
    } else if (bBreak) {
      // The break moves back to the start of the group if that lies in this row. With 40-long
      // controls, spacing 2, separator 6, a limit of 100 and a group starting at the second
      // control, the ends are 40, 86 and 128. The third is too long, so the second starts the new
      // row and the third then ends at 82.
      int nBreak = i;
      for (int k = i; k > nRowStart; --k) {
        const KTPCONTROLLAYOUTRECORD& prev = m_arrRecords[k];
        if (prev.bWrap) break;
        if (prev.bVisible && prev.bBeginGroup) {
          nBreak = k;
          break;
        }
      }
      KTPCONTROLLAYOUTRECORD& brk = m_arrRecords[nBreak];
      brk.bWrap = TRUE;
      nPosition = Along(brk.szControl, bVertical);
      ++nRows;
      // A group that starts its own row would have been too long only
      // beside the row before it.
      if (bTooLong && !bGroupRow && !(dwMode & KTP_LM_HIDEWRAP)) dwMode |= LM_STRETCH;
      nRowStart = nBreak;
      // Their marks are set afresh on the way, so nothing from the abandoned row remains.
      i = nBreak;  // the records after the break are visited again
      bFirst = FALSE;
      continue;
    } else {
      nPosition = nEnd;
    }
    if (bFirst) nRowStart = i;
    bFirst = FALSE;
  }
  return nRows;
}

// Reads the marks of the last WrapRows, writes rcControl and answers the size used, without
// borders. Controls of a row share its top edge here (the right edge when vertical); CenterRows
// evens them out later.
CSize CKTPControlLayout::PlaceRows(BOOL bVertical) {
  CSize szExtent(0, 0);
  int nAlong = 0;   // x (y when vertical)
  int nAcross = 0;  // y (x when vertical, growing leftwards)
  int nThickness = 0;
  BOOL bFirst = TRUE;
  const int nCount = static_cast<int>(m_arrRecords.size());
  for (int i = 0; i < nCount; ++i) {
    if (!IsPlaced(i)) continue;
    KTPCONTROLLAYOUTRECORD& rec = m_arrRecords[i];
    if (rec.bWrap) {
      nAlong = 0;
      // The gap follows the thickest control of the row before: with thickness 22 and row spacing
      // 2 the next row starts at 24. A row that begins a group gets the separator's cy instead of
      // the row spacing.
      nAcross += nThickness + (rec.bBeginGroup ? m_szSeparator.cy : m_nRowSpacing);
      nThickness = 0;
    } else if (!bFirst) {
      nAlong += rec.bBeginGroup ? m_szSeparator.cx : m_nControlSpacing;
    }
    const CSize sz = rec.szControl;
    if (bVertical) {
      // The first column ends at x = 0 and each later one lies further left, so the extent is the
      // negated left edge.
      rec.rcControl.SetRect(-nAcross - sz.cx, nAlong, -nAcross, nAlong + sz.cy);
      szExtent.cx = std::max(szExtent.cx, static_cast<LONG>(-rec.rcControl.left));
      szExtent.cy = std::max(szExtent.cy, rec.rcControl.bottom);
    } else {
      rec.rcControl.SetRect(nAlong, nAcross, nAlong + sz.cx, nAcross + sz.cy);
      szExtent.cx = std::max(szExtent.cx, rec.rcControl.right);
      szExtent.cy = std::max(szExtent.cy, rec.rcControl.bottom);
    }
    nThickness = std::max(nThickness, Across(sz, bVertical));
    nAlong += Along(sz, bVertical);
    bFirst = FALSE;
  }
  return szExtent;
}

void CKTPControlLayout::BalanceRows(int nLength, DWORD dwMode) {
  // Here nLength is a height, not a width.
  if (dwMode & LM_LENGTHY) {
    // The narrowest bar that is not taller than the given height.
    BisectWidth(
        dwMode,
        [nLength](const CSize& sz) {
          return sz.cy > nLength ? bisectWiden : sz.cy == nLength ? bisectStop : bisectNarrow;
        },
        TRUE);
    return;
  }

  // The narrowest bar with as many rows as the given width gives.
  const int nRows = WrapRows(nLength, dwMode);
  // With one control per row giving the same count, that wrap is already the narrowest and stays
  // in the records. The call comes first in the condition, so a length of 0 or less also leaves
  // this wrap.
  if (WrapRows(kNarrowest, dwMode) != nRows && nLength > 0) {
    int nLow = 0;
    int nHigh = nLength;
    // nHigh always gives nRows and nLow never does. For three 40-wide controls without spacing and
    // a width of 100 (two rows), the bounds close in on 79 and 80, and 80 is the answer.
    while (nLow < nHigh) {
      const int nMid = (nLow + nHigh) / 2;
      if (WrapRows(nMid, dwMode) == nRows) {
        nHigh = nMid;
      } else if (nLow == nMid) {
        // The trial just made was one too narrow and left its breaks in the records, so the good
        // width is wrapped again.
        WrapRows(nHigh, dwMode);
        break;
      } else {
        nLow = nMid;
      }
    }
  }
  const CSize sz = PlaceRows(FALSE);
  // Wrapping at the width really used keeps the rows, since a break needs a row longer than the
  // limit.
  WrapRows(sz.cx, dwMode);
}

void CKTPControlLayout::SquareRows(DWORD dwMode) {
  // Widens a layout that is taller than wide and narrows the opposite, until both sides are equal
  // or no trial gets further. It then keeps the last trial.
  BisectWidth(
      dwMode,
      [](const CSize& sz) { return sz.cy > sz.cx ? bisectWiden : sz.cx > sz.cy ? bisectNarrow : bisectStop; },
      FALSE);
}

void CKTPControlLayout::BisectWidth(DWORD dwMode, const std::function<BisectAnswer(const CSize&)>& judge,
                                    BOOL bRewrapWidestWhenStuck) {
  // The bounds are content widths, not limits: first that of the tightest wrap, then that of the
  // loosest. If they are equal no trial runs and the loosest wrap stays.
  WrapRows(kNarrowest, dwMode);
  int nLow = PlaceRows(FALSE).cx;
  WrapRows(kWidest, dwMode);
  int nHigh = PlaceRows(FALSE).cx;
  while (nLow < nHigh) {
    WrapRows((nLow + nHigh) / 2, dwMode);
    const CSize sz = PlaceRows(FALSE);
    const BisectAnswer answer = judge(sz);
    if (answer == bisectStop) break;
    if (answer == bisectNarrow) {
      // Taking the width really used instead of the limit tried skips all widths that would give
      // the same rows.
      nHigh = sz.cx;
      continue;
    }
    // The trial fell back to the lower bound, so nothing lies between. Take three 40 by 20
    // controls without gaps and a height of 50: limit 80 gives 80 by 40 and narrows, limit 60
    // gives 40 by 60, which is too tall but no wider than nLow. Wrapping at 80 again restores the
    // layout that fits.
    if (sz.cx <= nLow) {
      if (bRewrapWidestWhenStuck) WrapRows(nHigh, dwMode);
      break;
    }
    nLow = sz.cx;
  }
}

// ---------------------------------------------------------------------------
// Finishing rows: centring, right alignment, stretching
// ---------------------------------------------------------------------------

void CKTPControlLayout::CenterRows(int nFirst, int nEnd, int nThickness, BOOL bVertical, int cx, int cy,
                                   const CRect& rcBorder, BOOL bLargeButtons) {
  // Expects rectangles already moved inside the border. rcRow covers the whole row over the bar's
  // length. In a row 30 thick, a 22-high control moves down by 4, or left by 4 when vertical.
  // Large buttons are not moved, as their place in the column is meant.
  for (int i = nFirst; i < nEnd; ++i) {
    KTPCONTROLLAYOUTRECORD& rec = m_arrRecords[i];
    CRect& rc = rec.rcControl;
    if (bVertical) {
      rec.rcRow.SetRect(rc.right - nThickness, rcBorder.top, rc.right, rcBorder.top + cy);
      if (!bLargeButtons) rc.OffsetRect((rc.left + nThickness - rc.right) / -2, 0);
    } else {
      rec.rcRow.SetRect(rcBorder.left, rc.top, rcBorder.left + cx, rc.top + nThickness);
      if (!bLargeButtons) rc.OffsetRect(0, (rc.top + nThickness - rc.bottom) / 2);
    }
  }
}

void CKTPControlLayout::AlignRightAndStretch(int cx, int cy, const CRect& rcBorder, DWORD dwMode) {
  const BOOL bVertical = (dwMode & LM_VERTDOCK) != 0;
  const int nCount = static_cast<int>(m_arrRecords.size());
  // cx and cy include the borders here, unlike in Commit, so the row ends where the far border
  // begins.
  const int nRowEnd = bVertical ? cy - rcBorder.bottom : cx - rcBorder.right;
  const int nMinStart = bVertical ? rcBorder.top : rcBorder.left;
  auto start = [bVertical](const CRect& rc) { return bVertical ? rc.top : rc.left; };
  auto end = [bVertical](const CRect& rc) { return bVertical ? rc.bottom : rc.right; };
  auto shift = [bVertical](CRect& rc, int d) { bVertical ? rc.OffsetRect(0, d) : rc.OffsetRect(d, 0); };

  // Right-aligned controls at the end of the last row stack leftwards.
  int e = nRowEnd;
  for (int i = nCount - 1; i >= 0; --i) {
    if (!IsPlaced(i)) continue;
    KTPCONTROLLAYOUTRECORD& rec = m_arrRecords[i];
    if (!(rec.dwFlags & ktpFlagRightAlign)) break;
    // With the row ending at 300, a last control 30 long goes to 270 and a 40-long one before it
    // to 230, without spacing. The stacking stops at the first control not right-aligned, at the
    // start of the row, or where a control would cross the near border.
    const int nStart = e - (end(rec.rcControl) - start(rec.rcControl));
    if (nStart < nMinStart) break;
    shift(rec.rcControl, e - end(rec.rcControl));
    e = nStart;
    if (rec.bWrap) break;
  }

  // Stretched controls share their row's free space, the last row first.
  BOOL bLastRow = TRUE;
  int nRowLast = nCount;  // one past the row
  while (nRowLast > 0) {
    // A row begins at a placed record with bWrap, or at index 0.
    int nRowFirst = nRowLast - 1;
    while (nRowFirst > 0 && !(IsPlaced(nRowFirst) && m_arrRecords[nRowFirst].bWrap)) --nRowFirst;

    int nStretchEnd = nRowLast;  // one past the range that shares the space
    int nEnd = nRowEnd;
    // In the last row the right-aligned controls at its end have just been moved and must stay
    // there, so the free space ends where they begin. One that is also stretched takes part in the
    // sharing instead.
    if (bLastRow) {
      for (int i = nRowLast - 1; i >= nRowFirst; --i) {
        if (!IsPlaced(i)) continue;
        const KTPCONTROLLAYOUTRECORD& rec = m_arrRecords[i];
        if (!(rec.dwFlags & ktpFlagRightAlign) || (rec.dwFlags & ktpFlagControlStretched)) break;
        nEnd = start(rec.rcControl);
        nStretchEnd = i;
      }
    }
    int nFarEdge = -1;
    int nStretched = 0;
    for (int i = nRowFirst; i < nStretchEnd; ++i) {
      if (!IsPlaced(i)) continue;
      nFarEdge = end(m_arrRecords[i].rcControl);
      if (m_arrRecords[i].dwFlags & ktpFlagControlStretched) ++nStretched;
    }
    int nFree = nEnd - nFarEdge;
    // nFarEdge is still -1 when the row has no placed control before nStretchEnd.
    if (nFarEdge >= 0 && nFree > 0 && nStretched > 0) {
      int nGrowth = 0;
      for (int i = nRowFirst; i < nStretchEnd; ++i) {
        if (!IsPlaced(i)) continue;
        CRect& rc = m_arrRecords[i].rcControl;
        // Each control first moves by what those before it have grown, then grows itself.
        shift(rc, nGrowth);
        if (m_arrRecords[i].dwFlags & ktpFlagControlStretched) {
          // Dividing what is left by the controls left loses no pixel to rounding: 10 free pixels
          // over three controls are shared as 3, 3 and 4.
          const int nShare = nFree / nStretched;
          (bVertical ? rc.bottom : rc.right) += nShare;
          nGrowth += nShare;
          nFree -= nShare;
          --nStretched;
        }
      }
    }
    bLastRow = FALSE;
    nRowLast = nRowFirst;
  }
}

// ---------------------------------------------------------------------------
// The whole row layout
// ---------------------------------------------------------------------------

CSize CKTPControlLayout::Arrange(int nLength, DWORD& dwMode, const CRect& rcBorder, int nWidth, int nMRUWidth,
                                 BOOL bLargeButtons) {
  // Answers the bar's size with borders. Without LM_COMMIT the rectangles are not final, yet the
  // wrap marks and rcControl in the records are overwritten all the same.
  const BOOL bVertical = (dwMode & LM_VERTDOCK) != 0;
  const int nBarLength = (dwMode & LM_MRUWIDTH) ? nMRUWidth : nLength;
  CSize sz;

  if (bLargeButtons) {
    sz = LayoutLargeButtons(bVertical ? nBarLength - rcBorder.top - rcBorder.bottom
                                      : nBarLength - rcBorder.left - rcBorder.right,
                            dwMode);
  } else {
    if (dwMode & KTP_LM_GROUPWRAP) {
      WrapRows(nMRUWidth, dwMode);
      sz = PlaceRows(FALSE);
      // A limit of 0 puts each control in its own row. Ten controls of 23 by 22 without gaps make
      // 23 by 220, more than three times as tall as wide, so a squarer shape is sought.
      if (sz.cy > 3 * sz.cx && nMRUWidth <= 0) {
        SquareRows(dwMode);
      } else {
        // Wrapping at the widest row lets short controls share one: widths 60, 20 and 20 without
        // spacing go from three rows to two.
        WrapRows(sz.cx, dwMode);
      }
    } else if (dwMode & LM_HORZDOCK) {
      WrapRows(nBarLength - rcBorder.left - rcBorder.right, dwMode);
    } else if (dwMode & LM_VERTDOCK) {
      WrapRows(nBarLength - rcBorder.top - rcBorder.bottom, dwMode);
    } else {
      BalanceRows((dwMode & LM_LENGTHY) ? nBarLength - rcBorder.top - rcBorder.bottom
                                        : nBarLength - rcBorder.left - rcBorder.right,
                  dwMode);
    }
    // Placed anew in the bar's real direction, since the searches above place their trials as
    // horizontal rows.
    sz = PlaceRows(bVertical);
  }

  // nWidth is the least thickness, borders included; it only raises the size. Bars not docked
  // horizontally apply it to cx.
  if (nWidth > 0) {
    if (dwMode & LM_HORZDOCK) {
      sz.cy = std::max(sz.cy, static_cast<LONG>(nWidth - rcBorder.top - rcBorder.bottom));
    } else {
      sz.cx = std::max(sz.cx, static_cast<LONG>(nWidth - rcBorder.left - rcBorder.right));
    }
  }
  // The flag may come from the caller or from a wrap or large-button layout above that ran out of
  // length.
  if (dwMode & LM_STRETCH) {
    if (bVertical) {
      sz.cy = std::max(sz.cy, static_cast<LONG>(nBarLength - rcBorder.top - rcBorder.bottom));
    } else {
      sz.cx = std::max(sz.cx, static_cast<LONG>(nBarLength - rcBorder.left - rcBorder.right));
    }
  }

  if (dwMode & LM_COMMIT) {
    // Commit needs the size without borders and AlignRightAndStretch the size with them, so the
    // borders are added between the two.
    Commit(sz, rcBorder, bVertical, bLargeButtons);
  }
  sz.cx += rcBorder.left + rcBorder.right;
  sz.cy += rcBorder.top + rcBorder.bottom;
  if ((dwMode & LM_COMMIT) && !bLargeButtons) AlignRightAndStretch(sz.cx, sz.cy, rcBorder, dwMode);
  return sz;
}

void CKTPControlLayout::Commit(CSize szContent, const CRect& rcBorder, BOOL bVertical, BOOL bLargeButtons) {
  const int nCount = static_cast<int>(m_arrRecords.size());
  // A row's thickness is known only when the next one starts, so each row is centred at the
  // following break and the last after the loop. For a vertical bar with content 50 wide and a
  // left border of 3, a control from -22 to 0 moves to 31 to 53.
  int nRowFirst = 0;
  int nThickness = 0;
  // A forced row at the very start counts too: that row sits one row
  // spacing down and is centred in its own thickness.
  BOOL bSeveralRows = FALSE;
  for (int i = 0; i < nCount; ++i) {
    if (!IsPlaced(i)) continue;
    KTPCONTROLLAYOUTRECORD& rec = m_arrRecords[i];
    // Vertical layouts were built leftwards from 0.
    rec.rcControl.OffsetRect(rcBorder.left + (bVertical ? szContent.cx : 0), rcBorder.top);
    if (rec.bWrap) {
      bSeveralRows = TRUE;
      CenterRows(nRowFirst, i, nThickness, bVertical, szContent.cx, szContent.cy, rcBorder, bLargeButtons);
      nRowFirst = i;
      nThickness = 0;
    }
    nThickness = std::max(nThickness, Across(rec.szControl, bVertical));
  }
  // A single row fills the bar's whole thickness.
  const int nLast = bSeveralRows ? nThickness : (bVertical ? szContent.cx : szContent.cy);
  CenterRows(nRowFirst, nCount, nLast, bVertical, szContent.cx, szContent.cy, rcBorder, bLargeButtons);
}

// ---------------------------------------------------------------------------
// Large buttons
// ---------------------------------------------------------------------------

void CKTPControlLayout::Restyle(KTPCONTROLLAYOUTRECORD& record) {
  // Measuring is asked for only when the style changed, so the repeated placings of a reduction do
  // not measure unchanged buttons again. Without a measurer the old size stays.
  if (record.nStyle == record.nMeasuredStyle) return;
  if (m_pMeasure) {
    m_pMeasure->Restyle(record);
  }
  record.nMeasuredStyle = record.nStyle;
}

CSize CKTPControlLayout::LayoutLargeButtons(int nAvailable, DWORD& dwMode) {
  const BOOL bVertical = (dwMode & LM_VERTDOCK) != 0;
  // Every layout starts from the fullest styles with nothing hidden; otherwise a bar reduced once
  // would stay reduced after it was made longer.
  for (KTPCONTROLLAYOUTRECORD& rec : m_arrRecords) {
    if (!rec.bVisible) continue;
    rec.bWrap = FALSE;
    rec.bHide = FALSE;
    rec.nStyle = rec.bLargeIcon ? ktpButtonIconAndCaptionBelow : ktpButtonIconAndCaption;
  }
  const CSize sz = PlaceLargeButtons(bVertical);
  if (Along(sz, bVertical) <= nAvailable) return sz;
  dwMode |= LM_STRETCH;
  return ReduceLargeButtons(nAvailable, dwMode);
}

// Fills columns: a large button or a group start opens a new one, and smaller buttons stack while
// they fit. With a column height of 66, three 22-high buttons fill a column and the fourth opens
// the next.
CSize CKTPControlLayout::PlaceLargeButtons(BOOL bVertical) {
  const int nInitialHeight = m_nColumnHeight;
  int nColumnHeight = nInitialHeight;
  int nPosition = 0;     // where the current column starts along the bar
  int nColumnWidth = 0;  // along the bar
  int nStack = 0;        // how far down the column is filled
  int nFarEdge = 0;
  BOOL bFirst = TRUE;
  const int nCount = static_cast<int>(m_arrRecords.size());
  for (int i = 0; i < nCount; ++i) {
    if (!IsPlaced(i)) continue;
    KTPCONTROLLAYOUTRECORD& rec = m_arrRecords[i];
    // Must come before szControl is read, as the style may have changed since the last measuring.
    Restyle(rec);
    const int nAlong = Along(rec.szControl, bVertical);
    const int nAcross = Across(rec.szControl, bVertical);
    const BOOL bGroup = !bFirst && rec.bBeginGroup;
    if (bGroup) nPosition += m_nGroupGap;

    int nTop;
    if (!bFirst && !bGroup && rec.nStyle != ktpButtonIconAndCaptionBelow && nStack + nAcross <= nInitialHeight) {
      nTop = nStack;
      nColumnWidth = std::max(nColumnWidth, nAlong);
    } else {
      if (!bFirst) nPosition += nColumnWidth;
      nTop = 0;
      nColumnWidth = nAlong;
      // A taller button makes the bar thicker, but the limit for stacking stays at nInitialHeight.
      nColumnHeight = std::max(nColumnHeight, nAcross);
    }
    nStack = nTop + nAcross;
    if (bVertical) {
      rec.rcControl.SetRect(-nTop - nAcross, nPosition, -nTop, nPosition + nAlong);
    } else {
      rec.rcControl.SetRect(nPosition, nTop, nPosition + nAlong, nTop + nAcross);
    }
    // The maximum is needed because the last button of a column may be shorter than one stacked
    // above it.
    nFarEdge = std::max(nFarEdge, nPosition + nAlong);
    bFirst = FALSE;
  }
  return bVertical ? CSize(nColumnHeight, nFarEdge) : CSize(nFarEdge, nColumnHeight);
}

// Finds, from the end, three placed records in a row that no group start
// splits (the first of them may begin one) and that the reduction of the
// given kind applies to: 0 all large, 1 some large, 2 all icon-and-caption
// in one column. Answers the first record's index, or -1.
int CKTPControlLayout::FindReducible(int nKind, BOOL bVertical) const {
  int nTriple[3] = {-1, -1, -1};
  int nFound = 0;  // placed records collected, newest at nTriple[0]
  for (int i = static_cast<int>(m_arrRecords.size()) - 1; i >= 0; --i) {
    if (!IsPlaced(i)) continue;
    // A window of three slides towards the front, so the match nearest the end of the bar is found
    // first.
    nTriple[2] = nTriple[1];
    nTriple[1] = nTriple[0];
    nTriple[0] = i;
    if (++nFound < 3) continue;
    const KTPCONTROLLAYOUTRECORD& a = m_arrRecords[nTriple[0]];
    const KTPCONTROLLAYOUTRECORD& b = m_arrRecords[nTriple[1]];
    const KTPCONTROLLAYOUTRECORD& c = m_arrRecords[nTriple[2]];
    if (b.bBeginGroup || c.bBeginGroup) continue;
    const int nLarge = (a.nStyle == ktpButtonIconAndCaptionBelow) + (b.nStyle == ktpButtonIconAndCaptionBelow) +
                       (c.nStyle == ktpButtonIconAndCaptionBelow);
    BOOL bMatch = FALSE;
    if (nKind == 0) {
      bMatch = nLarge == 3;
    } else if (nKind == 1) {
      bMatch = nLarge > 0;
    } else {
      // Equal starts along the bar mean the same column. This reads the rectangles of the last
      // PlaceLargeButtons, which must therefore have run with the present styles.
      auto column = [bVertical](const CRect& rc) { return bVertical ? rc.top : rc.left; };
      bMatch = a.nStyle == ktpButtonIconAndCaption && b.nStyle == ktpButtonIconAndCaption &&
               c.nStyle == ktpButtonIconAndCaption && column(a.rcControl) == column(b.rcControl) &&
               column(b.rcControl) == column(c.rcControl);
    }
    if (bMatch) return nTriple[0];
  }
  return -1;
}

BOOL CKTPControlLayout::ReduceStep(BOOL bVertical) {
  // Large buttons lose their size before captions are dropped: kind 2 is reached only when no
  // triple with a large button is left to reduce.
  for (int nKind = 0; nKind < 3; ++nKind) {
    const int nFirst = FindReducible(nKind, bVertical);
    if (nFirst < 0) continue;
    const int nStyle = nKind == 2 ? ktpButtonIcon : ktpButtonIconAndCaption;
    int nChanged = 0;
    // The index needs no check against the end, since FindReducible has found three placed records
    // from nFirst on.
    for (int i = nFirst; nChanged < 3; ++i) {
      if (!IsPlaced(i)) continue;
      m_arrRecords[i].nStyle = nStyle;
      ++nChanged;
    }
    return TRUE;
  }
  return FALSE;
}

CSize CKTPControlLayout::ReduceLargeButtons(int nAvailable, DWORD& dwMode) {
  const BOOL bVertical = (dwMode & LM_VERTDOCK) != 0;
  CSize sz = PlaceLargeButtons(bVertical);
  // Reduces one triple at a time and measures again, so no more is reduced than needed. The loop
  // ends because each step leaves fewer large buttons or, once kind 2 is reached, fewer captions.
  while (Along(sz, bVertical) > nAvailable && ReduceStep(bVertical)) {
    sz = PlaceLargeButtons(bVertical);
  }
  if (Along(sz, bVertical) > nAvailable && (dwMode & KTP_LM_HIDEWRAP)) {
    BOOL bFirst = TRUE;
    for (KTPCONTROLLAYOUTRECORD& rec : m_arrRecords) {
      if (!rec.bVisible || rec.bHide) continue;
      const int nFar = bVertical ? rec.rcControl.bottom : rec.rcControl.right;
      // Judged by the last placing: with 200 available, far edges of 90, 180 and 240 hide the
      // third button. The first one stays even if it is too long by itself.
      if (!bFirst && nFar > nAvailable) {
        rec.bHide = TRUE;
        rec.nStyle = ktpButtonIcon;
      }
      bFirst = FALSE;
    }
    // The hidden buttons still count in the size from before, so the rest is placed once more.
    sz = PlaceLargeButtons(bVertical);
  }
  return sz;
}
