// Formatting a text block's content into lines.
//
// The content is walked leaf inline by leaf inline, position by position.
// A segment grows over a word (the blank in front of it included) and is
// measured when the next break comes; measured segments wait in a queue
// until a break, so a word spread over several inlines (a bold first
// letter) moves to the next line as one unit. Placing a queued segment:
// blanks at the start of any line but the first go; with "Wrap" a segment
// wider than what is left is broken between characters; a segment that
// continues the line's last one in the same inline joins it (unless
// justifying, where every word stays a gap's edge); otherwise it is placed.
// A finished line is trimmed with "..." when asked and gets its height from
// its tallest ascent and deepest descent.
//
// What keeps this from growing with the square of a line's length:
// - a segment joined by later words keeps the sum of their widths and is
//   measured once, when the line moves past it (the widths of one inline's
//   text add up on the back ends, so the sum decides as the measurement
//   would);
// - breaking a word between characters and trimming look for the longest
//   prefix that fits by doubling and then halving its length, over a table
//   of the inline's positions made once per formatting; the rest of a
//   broken word is not measured whole again: the next line's search finds
//   out whether it fits.
#include <algorithm>
#include <deque>
#include <utility>
#include <vector>

#include "toolkit/markup-elements/text/KTPMarkupInlineCollection.h"
#include "toolkit/markup-elements/text/KTPMarkupRun.h"
#include "toolkit/markup-elements/text/KTPMarkupTextBlock.h"
#include "toolkit/markup/render/KTPMarkupDrawingContext.h"
#include "toolkit/markup/values/KTPMarkupNumber.h"

namespace {
int Trunc(double d) { return KTPMarkupSaturateInt(d); }
}  // namespace

// Every position of one leaf inline, in order: the searches step through
// an inline's content by index instead of walking it again.
struct CPositionTable {
  CKTPMarkupInline* pInline = nullptr;
  std::vector<KTPMARKUPTEXTPOSITION> positions;

  KTPMARKUPTEXTPOSITION At(int nIndex) const {
    return nIndex >= 0 && static_cast<size_t>(nIndex) < positions.size() ? positions[static_cast<size_t>(nIndex)]
                                                                        : ktpMarkupNoPosition;
  }
  int Count() const { return static_cast<int>(positions.size()); }
};

struct CKTPMarkupTextBlock::CFormatState {
  CKTPMarkupDrawingContext* pDC = nullptr;
  int nWidth = 0;
  int nWrapping = ktpMarkupNoWrap;
  int nTrimming = ktpMarkupTrimmingNone;
  BOOL bJustify = FALSE;
  float fPenX = 0;
  float fPenY = 0;
  float fMaxLineWidth = 0;
  // The line being filled: its segments are the tail of m_segments.
  CLine line;
  BOOL bHasCurrent = FALSE;
  CLineSegment current;
  std::deque<CLineSegment> pending;
  std::vector<CPositionTable> tables;
  BOOL bSpacePrepared = FALSE;
  BOOL bEllipsisPrepared = FALSE;
};

namespace {

using CLineSegment = CKTPMarkupTextBlock::CLineSegment;

// Width and height of [start, end) of the segment's inline.
Gdiplus::SizeF MeasureRange(CKTPMarkupDrawingContext* pDC, const CLineSegment& segment, KTPMARKUPTEXTPOSITION nStart,
                            KTPMARKUPTEXTPOSITION nEnd) {
  Gdiplus::SizeF size(0.0f, 0.0f);
  if (segment.pInline) segment.pInline->Measure(pDC, nStart, nEnd, &size);
  return size;
}

// Width and height only.
void Remeasure(CKTPMarkupDrawingContext* pDC, CLineSegment& segment) {
  const Gdiplus::SizeF size = MeasureRange(pDC, segment, segment.nStart, segment.nEnd);
  segment.cx = size.Width;
  segment.cy = size.Height;
  segment.bWidthPending = FALSE;
}

// Extent, baseline offset and font metrics.
void MeasureSegment(CKTPMarkupDrawingContext* pDC, CLineSegment& segment) {
  Remeasure(pDC, segment);
  if (segment.pInline == nullptr) return;
  segment.nDescent = segment.pInline->GetBaselineOffset();
  if (const int* pMetrics = segment.pInline->GetFontMetrics()) {
    segment.nAscent = pMetrics[0];
    segment.nMetricDescent = pMetrics[1];
  }
}

// The largest k in [kLow, kHigh] for which fits(k) holds, given that it
// holds for kLow (or kLow is 0 and nothing was tried) and fails beyond
// kHigh: doubling from kLow, then halving the interval. Each step measures
// a prefix, so a fit of k characters costs O(log k) measurements.
template <class Fits>
int LongestFit(int kLow, int kHigh, Fits fits) {
  int nGood = kLow;
  int nBad = kHigh + 1;
  int nStep = 1;
  while (nGood + nStep < nBad) {
    const int k = std::min(nGood + nStep, kHigh);
    if (fits(k)) {
      nGood = k;
      if (k == kHigh) break;
      nStep *= 2;
    } else {
      nBad = k;
      break;
    }
  }
  while (nBad - nGood > 1) {
    const int k = nGood + (nBad - nGood) / 2;
    if (fits(k))
      nGood = k;
    else
      nBad = k;
  }
  return nGood;
}

}  // namespace

// ---- the walk -----------------------------------------------------------------------------

void CKTPMarkupTextBlock::ClearLines() {
  m_lines.clear();
  m_segments.clear();
}

void CKTPMarkupTextBlock::FormatText(CKTPMarkupDrawingContext* pDC, int nWidth) {
  CFormatState state;
  state.pDC = pDC;
  state.nWidth = nWidth;
  state.nWrapping = GetTextWrapping();
  if (state.nWrapping != ktpMarkupNoWrap) {
    // Trimming applies only to text that is not wrapped, justification only
    // to wrapped text.
    state.nTrimming = ktpMarkupTrimmingNone;
    state.bJustify = GetTextAlignment() == ktpMarkupTextAlignJustify;
  } else {
    state.nTrimming = GetTextTrimming();
    state.bJustify = FALSE;
  }
  if (nWidth == m_nFormattedWidth && !pDC->IsRemeasureRequired()) return;

  m_nFormattedWidth = nWidth;
  ClearLines();
  CKTPMarkupInline* pFirst = nullptr;
  if (m_pInlines && m_pInlines->GetCount() > 0) {
    if (CKTPMarkupInline* pItem = m_pInlines->GetInline(0)) pFirst = pItem->GetFirstInline();
  }
  if (pFirst == nullptr) {
    AddEmptySegment(state);
  } else {
    for (CKTPMarkupInline* pInline = pFirst; pInline; pInline = pInline->GetNextInline())
      FormatInline(state, pInline);
  }
  FlushPendingSegments(state);
  FinishLine(state);

  if (pDC->IsRemeasureRequired()) m_nFormattedWidth = -1;
  m_szFormatted = SIZE{Trunc(state.fMaxLineWidth), Trunc(state.fPenY)};
}

void CKTPMarkupTextBlock::FormatInline(CFormatState& state, CKTPMarkupInline* pInline) {
  pInline->PrepareMeasure(state.pDC);
  CPositionTable table;
  table.pInline = pInline;
  for (KTPMARKUPTEXTPOSITION nPosition = pInline->GetFirstPosition(); nPosition != ktpMarkupNoPosition;) {
    table.positions.push_back(nPosition);
    const KTPMARKUPTEXTPOSITION nPrevious = nPosition;
    pInline->GetNextPosition(nPosition);
    // Content whose positions stand still would never end.
    if (nPosition == nPrevious) break;
  }
  const int nTable = static_cast<int>(state.tables.size());
  state.tables.push_back(std::move(table));
  const CPositionTable& positions = state.tables.back();
  const int nCount = positions.Count();
  if (nCount == 0) return;  // no content: nothing of it joins a line

  auto startCurrent = [&](int nIndex) {
    state.current = CLineSegment(pInline, positions.At(nIndex));
    state.current.nStartIndex = state.current.nEndIndex = nIndex;
    state.current.nTable = nTable;
    state.bHasCurrent = TRUE;
  };
  startCurrent(0);
  int nIndex = 0;
  while (nIndex < nCount) {
    state.current.nEnd = positions.At(nIndex);
    state.current.nEndIndex = nIndex;
    // A carriage return before a break stays outside the segment: the
    // break tests look at the character after it.
    if (pInline->IsCarriageReturnPosition(positions.At(nIndex))) ++nIndex;
    const KTPMARKUPTEXTPOSITION nPosition = positions.At(nIndex);
    const BOOL bAtPosition = nIndex < nCount;
    if (bAtPosition && state.nWrapping != ktpMarkupNoWrap && pInline->IsWordBreakPosition(nPosition)) {
      // The next segment starts at the break character: a word carries the
      // blank in front of it.
      MeasureSegment(state.pDC, state.current);
      FlushPendingSegments(state);
    }
    if (bAtPosition && pInline->IsLineBreakPosition(nPosition)) {
      MeasureSegment(state.pDC, state.current);
      FlushPendingSegments(state);
      if (state.line.nSegments == 0) {
        // An empty line still has the height of the text block's font.
        AddEmptySegment(state);
        FlushPendingSegments(state);
      }
      FinishLine(state);
      ++nIndex;
      // The line feed itself belongs to no segment.
      state.current.nStart = state.current.nEnd = positions.At(nIndex);
      state.current.nStartIndex = state.current.nEndIndex = nIndex;
      state.current.bLineStart = TRUE;
    } else {
      ++nIndex;
    }
  }
  // The inline's tail waits in the queue for the next break.
  if (!state.current.IsEmpty() || state.current.bLineStart) {
    MeasureSegment(state.pDC, state.current);
    state.pending.push_back(std::move(state.current));
  }
  state.current = CLineSegment();
  state.bHasCurrent = FALSE;
}

void CKTPMarkupTextBlock::AddEmptySegment(CFormatState& state) {
  CKTPMarkupRun* pRun = GetOwnRun(m_pSpaceRun, L" ");
  if (pRun == nullptr) return;
  if (!state.bSpacePrepared) {
    pRun->PrepareMeasure(state.pDC);
    state.bSpacePrepared = TRUE;
  }
  CLineSegment segment(pRun, pRun->GetFirstPosition());
  MeasureSegment(state.pDC, segment);
  state.pending.push_back(std::move(segment));
}

// ---- placing ------------------------------------------------------------------------------

void CKTPMarkupTextBlock::FlushPendingSegments(CFormatState& state) {
  if (state.bHasCurrent && (!state.current.IsEmpty() || state.current.bLineStart)) {
    CLineSegment next(state.current.pInline, state.current.nEnd);
    next.nStartIndex = next.nEndIndex = state.current.nEndIndex;
    next.nTable = state.current.nTable;
    state.pending.push_back(std::move(state.current));
    state.current = std::move(next);
  }
  if (state.nWrapping != ktpMarkupNoWrap && state.fPenX > 0) {
    // The whole queue (one word, maybe spread over several inlines) moves
    // to the next line together.
    float fQueued = 0;
    for (const CLineSegment& segment : state.pending) fQueued += segment.cx;
    if (Trunc(state.fPenX + fQueued) > state.nWidth) {
      state.line.bWrapped = TRUE;
      FinishLine(state);
    }
  }
  while (!state.pending.empty()) {
    CLineSegment segment = std::move(state.pending.front());
    state.pending.pop_front();
    if (state.fPenX == 0 && state.fPenY > 0 && segment.pInline &&
        segment.pInline->IsWhiteSpacePosition(segment.nStart)) {
      // Blanks at the start of any line but the first go.
      const CPositionTable* pTable =
          segment.nTable >= 0 ? &state.tables[static_cast<size_t>(segment.nTable)] : nullptr;
      while (segment.nStart != segment.nEnd && segment.pInline->IsWhiteSpacePosition(segment.nStart)) {
        if (pTable) {
          ++segment.nStartIndex;
          segment.nStart = pTable->At(segment.nStartIndex);
        } else {
          segment.pInline->GetNextPosition(segment.nStart);
        }
      }
      if (segment.IsEmpty()) continue;
      Remeasure(state.pDC, segment);
    }
    if (state.nWrapping == ktpMarkupWrap && !segment.IsEmpty() && segment.nTable >= 0 &&
        (segment.bWidthPending || Trunc(segment.cx + state.fPenX) > state.nWidth)) {
      if (BreakBetweenCharacters(state, segment)) continue;
    }
    PlaceSegment(state, segment);
  }
}

void CKTPMarkupTextBlock::PlaceSegment(CFormatState& state, CLineSegment& segment) {
  if (segment.bWidthPending) Remeasure(state.pDC, segment);
  if (!state.bJustify && state.line.nSegments > 0) {
    CLineSegment& last = m_segments.back();
    if (last.pInline && last.pInline == segment.pInline && last.nEnd == segment.nStart && !segment.bLineStart) {
      // Adjacent words of one inline become one segment; its measurement
      // waits until the line moves past it (SettleLastSegment).
      last.nEnd = segment.nEnd;
      last.nEndIndex = segment.nEndIndex;
      last.cx += segment.cx;
      last.cy = std::max(last.cy, segment.cy);
      last.bWidthPending = TRUE;
      state.fPenX += segment.cx;
      return;
    }
  }
  SettleLastSegment(state);
  segment.x = state.fPenX;
  segment.y = state.fPenY;
  segment.nLine = static_cast<int>(m_lines.size());
  state.fPenX += segment.cx;
  m_segments.push_back(std::move(segment));
  ++state.line.nSegments;
}

void CKTPMarkupTextBlock::SettleLastSegment(CFormatState& state) {
  if (state.line.nSegments == 0) return;
  CLineSegment& last = m_segments.back();
  if (!last.bWidthPending) return;
  state.fPenX -= last.cx;
  Remeasure(state.pDC, last);
  state.fPenX += last.cx;
}

BOOL CKTPMarkupTextBlock::BreakBetweenCharacters(CFormatState& state, CLineSegment& segment) {
  const CPositionTable& table = state.tables[static_cast<size_t>(segment.nTable)];
  const int nFirst = segment.nStartIndex;
  const int nChars = segment.nEndIndex - nFirst;
  // A segment measured whole is known not to fit; the rest of a broken word
  // may fit whole, which the search finds out.
  const BOOL bKnown = !segment.bWidthPending;
  const int nHigh = bKnown ? nChars - 1 : nChars;
  Gdiplus::SizeF sizeBest(0.0f, 0.0f);
  int nBestTried = -1;
  auto fits = [&](int k) {
    const Gdiplus::SizeF size = MeasureRange(state.pDC, segment, segment.nStart, table.At(nFirst + k));
    const BOOL bFits = Trunc(size.Width + state.fPenX) <= state.nWidth;
    if (bFits || k == 1) {
      // The measurement of the piece that will be placed.
      if (bFits || nBestTried < 0) {
        sizeBest = size;
        nBestTried = k;
      }
    }
    return bFits;
  };
  int nFit = nHigh >= 1 ? LongestFit(0, nHigh, fits) : 0;
  if (!bKnown && nFit == nChars) {
    segment.cx = sizeBest.Width;
    segment.cy = sizeBest.Height;
    segment.bWidthPending = FALSE;
    return FALSE;
  }
  // At least one character stays on the line, even when it does not fit.
  if (nFit == 0) {
    nFit = 1;
    if (nBestTried != 1) sizeBest = MeasureRange(state.pDC, segment, segment.nStart, table.At(nFirst + 1));
  }
  const int nRestStart = nFirst + nFit;
  const int nRestEnd = segment.nEndIndex;
  CLineSegment rest(segment.pInline, table.At(nRestStart));
  rest.nEnd = segment.nEnd;
  rest.nStartIndex = nRestStart;
  rest.nEndIndex = nRestEnd;
  rest.nTable = segment.nTable;
  rest.nDescent = segment.nDescent;
  rest.nAscent = segment.nAscent;
  rest.nMetricDescent = segment.nMetricDescent;
  rest.bWidthPending = TRUE;

  segment.nEnd = table.At(nRestStart);
  segment.nEndIndex = nRestStart;
  segment.cx = sizeBest.Width;
  segment.cy = sizeBest.Height;
  segment.bWidthPending = FALSE;
  SettleLastSegment(state);
  segment.x = state.fPenX;
  segment.y = state.fPenY;
  segment.nLine = static_cast<int>(m_lines.size());
  state.fPenX += segment.cx;
  m_segments.push_back(std::move(segment));
  ++state.line.nSegments;
  state.line.bWrapped = TRUE;
  FinishLine(state);
  // A word broken after its last character leaves nothing to carry over
  // (an empty piece would open a blank line).
  if (nRestStart < nRestEnd) state.pending.push_front(std::move(rest));
  return TRUE;
}

// ---- lines --------------------------------------------------------------------------------

void CKTPMarkupTextBlock::FinishLine(CFormatState& state) {
  if (state.line.nSegments == 0) return;
  SettleLastSegment(state);
  if (state.nTrimming != ktpMarkupTrimmingNone && Trunc(state.fPenX) > state.nWidth) TrimLine(state);

  CLine& line = state.line;
  const size_t nFirst = static_cast<size_t>(line.nFirstSegment);
  const size_t nEnd = nFirst + static_cast<size_t>(line.nSegments);
  float fWidth = 0;
  float fMaxDescent = static_cast<float>(m_segments[nFirst].nDescent);
  for (size_t i = nFirst; i < nEnd; ++i) {
    fWidth += m_segments[i].cx;
    fMaxDescent = std::max(fMaxDescent, static_cast<float>(m_segments[i].nDescent));
  }
  // The baseline lies the deepest descent above the bottom; the height is
  // the tallest ascent plus that descent.
  float fHeight = 0;
  for (size_t i = nFirst; i < nEnd; ++i) {
    const CLineSegment& segment = m_segments[i];
    fHeight = std::max(fHeight, segment.cy - static_cast<float>(segment.nDescent) + fMaxDescent);
  }
  line.cx = fWidth;
  line.fMaxDescent = fMaxDescent;
  line.cy = fHeight;
  state.fMaxLineWidth = std::max(state.fMaxLineWidth, fWidth);
  state.fPenX = 0;
  state.fPenY += fHeight;
  m_lines.push_back(line);
  state.line = CLine();
  state.line.nFirstSegment = static_cast<int>(m_segments.size());
}

void CKTPMarkupTextBlock::TrimLine(CFormatState& state) {
  CKTPMarkupRun* pRun = GetOwnRun(m_pEllipsisRun, L"...");
  if (pRun == nullptr) return;
  if (!state.bEllipsisPrepared) {
    pRun->PrepareMeasure(state.pDC);
    state.bEllipsisPrepared = TRUE;
  }
  CLineSegment ellipsis(pRun, pRun->GetFirstPosition());
  for (int i = 0; i < 3; ++i) pRun->GetNextPosition(ellipsis.nEnd);
  MeasureSegment(state.pDC, ellipsis);
  const LONGLONG nAvail = static_cast<LONGLONG>(state.nWidth) - Trunc(ellipsis.cx);
  auto fitsAt = [&](double dWidth) { return Trunc(dWidth) <= nAvail; };

  const size_t nFirst = static_cast<size_t>(state.line.nFirstSegment);
  size_t nEnd = nFirst + static_cast<size_t>(state.line.nSegments);
  float fAcc = 0;
  size_t nCut = nEnd;
  for (size_t i = nFirst; i < nEnd; ++i) {
    if (!fitsAt(fAcc + m_segments[i].cx)) {
      nCut = i;
      break;
    }
    fAcc += m_segments[i].cx;
  }
  if (nCut < nEnd) {
    CLineSegment& cut = m_segments[nCut];
    const BOOL bWords = state.nTrimming == ktpMarkupWordEllipsis;
    // Between this segment and the one before it is a word cut already.
    BOOL bWordCut = fAcc != 0;
    KTPMARKUPTEXTPOSITION nWordCut = cut.nStart;
    KTPMARKUPTEXTPOSITION nLastFit = cut.nStart;
    if (cut.nTable >= 0 && fitsAt(fAcc)) {
      const CPositionTable& table = state.tables[static_cast<size_t>(cut.nTable)];
      const int nStart = cut.nStartIndex;
      // The whole segment does not fit, so the longest fitting prefix is
      // shorter than it.
      const int nFit = LongestFit(0, cut.nEndIndex - nStart - 1, [&](int k) {
        return fitsAt(fAcc + MeasureRange(state.pDC, cut, cut.nStart, table.At(nStart + k)).Width);
      });
      nLastFit = table.At(nStart + nFit);
      if (bWords) {
        // The last break that fits; the break character itself is left out.
        for (int k = nFit; k >= 0; --k) {
          if (cut.pInline->IsWordBreakPosition(table.At(nStart + k))) {
            nWordCut = table.At(nStart + k);
            bWordCut = TRUE;
            break;
          }
        }
      }
    }
    cut.nEnd = bWords && bWordCut ? nWordCut : nLastFit;
    MeasureSegment(state.pDC, cut);
    fAcc += cut.cx;
    m_segments.erase(m_segments.begin() + static_cast<std::ptrdiff_t>(nCut + 1), m_segments.end());
    state.line.nSegments = static_cast<int>(nCut + 1 - nFirst);
  }
  // The ellipsis has the text block's font and foreground.
  ellipsis.x = fAcc;
  ellipsis.y = state.fPenY;
  ellipsis.nLine = static_cast<int>(m_lines.size());
  m_segments.push_back(std::move(ellipsis));
  ++state.line.nSegments;
}
