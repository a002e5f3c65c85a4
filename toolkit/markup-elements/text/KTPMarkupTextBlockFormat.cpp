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
//   text add up, so the sum decides as the measurement would);
// - breaking a word between characters and trimming look for the longest
//   prefix that fits by doubling and then halving its length, stepping by
//   index through the inline's positions (CInlineContent); the rest of a
//   broken word is not measured whole again: the next line's search finds
//   out whether it fits;
// - a plain run is measured once per formatting, all its prefixes in one
//   pass, where the back end can (GDI).
#include <algorithm>
#include <deque>
#include <memory>
#include <utility>
#include <vector>

#include "toolkit/markup-elements/text/KTPMarkupInlineCollection.h"
#include "toolkit/markup-elements/text/KTPMarkupRun.h"
#include "toolkit/markup-elements/text/KTPMarkupTextBlock.h"
#include "toolkit/markup-elements/text/KTPMarkupTextBlockUnits.h"
#include "toolkit/markup/model/KTPMarkupString.h"
#include "toolkit/markup/model/KTPMarkupType.h"
#include "toolkit/markup/render/drawing/KTPMarkupDrawingContext.h"
#include "toolkit/markup/values/KTPMarkupNumber.h"

// What formatting knows of one leaf inline's content: its positions in
// order, the tests on them and the extent of a range, all by index. A plain
// run's text is read directly: its positions are pointers to its
// characters, its tests those of the characters, and with a back end that
// gives every prefix's width in one pass (GDI) a range measures as the
// difference of two of them, so a run costs one measurement however it is
// cut. Any other inline (an embedded element, a run of a derived class) is
// asked through the inline layout interface, its positions walked once.
class CInlineContent {
 public:
  // The prefix widths go to the end of extents, which the text block keeps
  // between formattings (a long text's array is not given back to the
  // system and asked for again each time).
  CInlineContent(CKTPMarkupDrawingContext* pDC, CKTPMarkupInline* pInline, std::vector<int>& extents)
      : m_pInline(pInline), m_extents(extents) {
    if (!LoadText(pDC)) LoadPositions();
  }

  CKTPMarkupInline* GetInline() const { return m_pInline; }
  // Positions, the last one (a run's terminating NUL) included.
  int Count() const { return m_bText ? (m_nChars > 0 ? m_nChars + 1 : 0) : static_cast<int>(m_positions.size()); }
  KTPMARKUPTEXTPOSITION At(int nIndex) const {
    if (nIndex < 0 || nIndex >= Count()) return ktpMarkupNoPosition;
    return m_bText ? m_nBase + static_cast<KTPMARKUPTEXTPOSITION>(nIndex) * static_cast<KTPMARKUPTEXTPOSITION>(sizeof(WCHAR))
                   : m_positions[static_cast<size_t>(nIndex)];
  }
  BOOL IsCarriageReturn(int nIndex) const {
    return m_bText ? CharAt(nIndex) == L'\r' : m_pInline->IsCarriageReturnPosition(At(nIndex));
  }
  BOOL IsLineBreak(int nIndex) const {
    return m_bText ? CharAt(nIndex) == L'\n' : m_pInline->IsLineBreakPosition(At(nIndex));
  }
  BOOL IsWordBreak(int nIndex) const {
    if (!m_bText) return m_pInline->IsWordBreakPosition(At(nIndex));
    const WCHAR ch = CharAt(nIndex);
    return ch == L' ' || ch == L'\t' || ch == L'\n';
  }
  BOOL IsWhiteSpace(int nIndex) const {
    if (!m_bText) return m_pInline->IsWhiteSpacePosition(At(nIndex));
    const WCHAR ch = CharAt(nIndex);
    return ch == L' ' || ch == L'\t';
  }
  Gdiplus::SizeF Measure(CKTPMarkupDrawingContext* pDC, int nStart, int nEnd) const {
    if (m_bText) {
      // An empty piece has the font's height too.
      const int nWidth = nEnd > nStart ? Prefix(nEnd) - Prefix(nStart) : 0;
      return Gdiplus::SizeF(static_cast<float>(nWidth), m_fHeight);
    }
    Gdiplus::SizeF size(0.0f, 0.0f);
    m_pInline->Measure(pDC, At(nStart), At(nEnd), &size);
    return size;
  }

 private:
  BOOL LoadText(CKTPMarkupDrawingContext* pDC) {
    const CKTPMarkupType* pType = m_pInline->GetType();
    if (pType != CKTPMarkupRun::GetClassType() && pType != CKTPMarkupLineBreak::GetClassType()) return FALSE;
    auto* pRun = static_cast<CKTPMarkupRun*>(m_pInline);
    auto* pText = static_cast<CKTPMarkupString*>(
        KTPMarkupDynamicCast(CKTPMarkupString::GetClassType(), pRun->GetValue(CKTPMarkupRun::m_pTextProperty)));
    if (pText == nullptr || pText->GetLength() <= 0 || pRun->GetFont() == nullptr) return FALSE;
    if (pRun->GetFirstPosition() != reinterpret_cast<KTPMARKUPTEXTPOSITION>(pText->GetBuffer())) return FALSE;
    const int nChars = pText->GetLength();
    m_nOffset = m_extents.size();
    m_extents.resize(m_nOffset + static_cast<size_t>(nChars));
    pDC->SetFont(pRun->GetFont());
    // In pieces: widths add up, and the system's work for a piece stays
    // small however long the text is.
    constexpr int kPiece = 4096;
    int nTotal = 0;
    int nHeight = 0;
    for (int nDone = 0; nDone < nChars; nDone += kPiece) {
      const int nLength = std::min(kPiece, nChars - nDone);
      int* pExtents = m_extents.data() + m_nOffset + static_cast<size_t>(nDone);
      SIZE size = {};
      if (!pDC->GetPrefixExtents(pText->GetBuffer() + nDone, nLength, pExtents, &size)) {
        m_extents.resize(m_nOffset);
        return FALSE;
      }
      for (int i = 0; i < nLength; ++i) pExtents[i] = KTPMarkupSaturateInt(static_cast<LONGLONG>(pExtents[i]) + nTotal);
      nTotal = pExtents[nLength - 1];
      nHeight = std::max<int>(nHeight, size.cy);
    }
    m_bText = TRUE;
    m_lpszText = pText->GetBuffer();
    m_nChars = nChars;
    m_nBase = reinterpret_cast<KTPMARKUPTEXTPOSITION>(m_lpszText);
    m_fHeight = static_cast<float>(nHeight);
    return TRUE;
  }

  void LoadPositions() {
    for (KTPMARKUPTEXTPOSITION nPosition = m_pInline->GetFirstPosition(); nPosition != ktpMarkupNoPosition;) {
      m_positions.push_back(nPosition);
      const KTPMARKUPTEXTPOSITION nPrevious = nPosition;
      m_pInline->GetNextPosition(nPosition);
      // Content whose positions stand still would never end.
      if (nPosition == nPrevious) break;
    }
  }

  WCHAR CharAt(int nIndex) const { return nIndex >= 0 && nIndex < m_nChars ? m_lpszText[nIndex] : L'\0'; }
  int Prefix(int nIndex) const { return nIndex > 0 ? m_extents[m_nOffset + static_cast<size_t>(nIndex - 1)] : 0; }

  CKTPMarkupInline* m_pInline;
  BOOL m_bText = FALSE;
  LPCWSTR m_lpszText = nullptr;
  int m_nChars = 0;
  KTPMARKUPTEXTPOSITION m_nBase = 0;
  std::vector<int>& m_extents;
  size_t m_nOffset = 0;
  float m_fHeight = 0;
  std::vector<KTPMARKUPTEXTPOSITION> m_positions;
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
  // The content of each leaf inline formatted so far; a segment names its
  // inline's by number (nTable), the text block's own runs by -1.
  std::vector<std::unique_ptr<CInlineContent>> contents;
  BOOL bSpacePrepared = FALSE;
  BOOL bEllipsisPrepared = FALSE;

  const CInlineContent* ContentOf(const CLineSegment& segment) const {
    return segment.nTable >= 0 ? contents[static_cast<size_t>(segment.nTable)].get() : nullptr;
  }
  // The extent of [start, end) of the segment's inline, by index.
  Gdiplus::SizeF MeasureIndexes(const CLineSegment& segment, int nStart, int nEnd) const {
    return ContentOf(segment)->Measure(pDC, nStart, nEnd);
  }
  // Width and height only.
  void Remeasure(CLineSegment& segment) const {
    Gdiplus::SizeF size(0.0f, 0.0f);
    if (const CInlineContent* pContent = ContentOf(segment))
      size = pContent->Measure(pDC, segment.nStartIndex, segment.nEndIndex);
    else if (segment.pInline)
      segment.pInline->Measure(pDC, segment.nStart, segment.nEnd, &size);
    segment.cx = size.Width;
    segment.cy = size.Height;
    segment.bWidthPending = FALSE;
  }
  // Extent, baseline offset and font metrics.
  void Measure(CLineSegment& segment) const {
    Remeasure(segment);
    if (segment.pInline == nullptr) return;
    segment.nDescent = segment.pInline->GetBaselineOffset();
    if (const int* pMetrics = segment.pInline->GetFontMetrics()) {
      segment.nAscent = pMetrics[0];
      segment.nMetricDescent = pMetrics[1];
    }
  }
  // Moves the segment's start or end to a position by index.
  void SetStart(CLineSegment& segment, int nIndex) const {
    segment.nStartIndex = nIndex;
    segment.nStart = ContentOf(segment)->At(nIndex);
  }
  void SetEnd(CLineSegment& segment, int nIndex) const {
    segment.nEndIndex = nIndex;
    segment.nEnd = ContentOf(segment)->At(nIndex);
  }
};

namespace {

using CLineSegment = CKTPMarkupTextBlock::CLineSegment;

// The largest k in [0, kHigh] for which fits(k) holds, where fits holds up
// to some k and fails beyond it (fits(0) is taken to hold, untried):
// doubling from 1, then halving the interval. Each step measures a prefix,
// so a fit of k characters costs O(log k) measurements.
template <class Fits>
int LongestFit(int kHigh, Fits fits) {
  int nGood = 0;
  int nBad = kHigh + 1;
  int nStep = 1;
  while (nGood + nStep < nBad) {
    const int k = std::min(nGood + nStep, kHigh);
    if (!fits(k)) {
      nBad = k;
      break;
    }
    nGood = k;
    if (k == kHigh) break;
    nStep *= 2;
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
  m_extents.clear();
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
  m_szFormatted = SIZE{KTPMarkupTextTrunc(state.fMaxLineWidth), KTPMarkupTextTrunc(state.fPenY)};
}

void CKTPMarkupTextBlock::FormatInline(CFormatState& state, CKTPMarkupInline* pInline) {
  pInline->PrepareMeasure(state.pDC);
  const int nTable = static_cast<int>(state.contents.size());
  state.contents.push_back(std::make_unique<CInlineContent>(state.pDC, pInline, m_extents));
  const CInlineContent& content = *state.contents.back();
  const int nCount = content.Count();
  if (nCount == 0) return;  // no content: nothing of it joins a line

  state.current = CLineSegment(pInline, content.At(0));
  state.current.nTable = nTable;
  state.bHasCurrent = TRUE;
  int nIndex = 0;
  while (nIndex < nCount) {
    state.SetEnd(state.current, nIndex);
    // A carriage return before a break stays outside the segment: the
    // break tests look at the character after it.
    if (content.IsCarriageReturn(nIndex)) ++nIndex;
    const BOOL bAtPosition = nIndex < nCount;
    if (bAtPosition && state.nWrapping != ktpMarkupNoWrap && content.IsWordBreak(nIndex)) {
      // The next segment starts at the break character: a word carries the
      // blank in front of it.
      state.Measure(state.current);
      FlushPendingSegments(state);
    }
    if (bAtPosition && content.IsLineBreak(nIndex)) {
      state.Measure(state.current);
      FlushPendingSegments(state);
      if (state.line.nSegments == 0) {
        // An empty line still has the height of the text block's font.
        AddEmptySegment(state);
        FlushPendingSegments(state);
      }
      FinishLine(state);
      ++nIndex;
      // The line feed itself belongs to no segment.
      state.SetStart(state.current, nIndex);
      state.SetEnd(state.current, nIndex);
      state.current.bLineStart = TRUE;
    } else {
      ++nIndex;
    }
  }
  // The inline's tail waits in the queue for the next break.
  if (!state.current.IsEmpty() || state.current.bLineStart) {
    state.Measure(state.current);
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
  state.Measure(segment);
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
    if (KTPMarkupTextTrunc(state.fPenX + fQueued) > state.nWidth) {
      state.line.bWrapped = TRUE;
      FinishLine(state);
    }
  }
  while (!state.pending.empty()) {
    CLineSegment segment = std::move(state.pending.front());
    state.pending.pop_front();
    if (state.fPenX == 0 && state.fPenY > 0 && segment.pInline) {
      // Blanks at the start of any line but the first go.
      const CInlineContent* pContent = state.ContentOf(segment);
      auto isBlank = [&] {
        return pContent ? pContent->IsWhiteSpace(segment.nStartIndex)
                        : segment.pInline->IsWhiteSpacePosition(segment.nStart);
      };
      if (isBlank()) {
        while (segment.nStart != segment.nEnd && isBlank()) {
          if (pContent)
            state.SetStart(segment, segment.nStartIndex + 1);
          else
            segment.pInline->GetNextPosition(segment.nStart);
        }
        if (segment.IsEmpty()) continue;
        state.Remeasure(segment);
      }
    }
    if (state.nWrapping == ktpMarkupWrap && !segment.IsEmpty() && segment.nTable >= 0 &&
        (segment.bWidthPending || KTPMarkupTextTrunc(segment.cx + state.fPenX) > state.nWidth)) {
      if (BreakBetweenCharacters(state, segment)) continue;
    }
    PlaceSegment(state, segment);
  }
}

void CKTPMarkupTextBlock::PlaceSegment(CFormatState& state, CLineSegment& segment) {
  if (segment.bWidthPending) state.Remeasure(segment);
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
  state.Remeasure(last);
  state.fPenX += last.cx;
}

BOOL CKTPMarkupTextBlock::BreakBetweenCharacters(CFormatState& state, CLineSegment& segment) {
  const int nFirst = segment.nStartIndex;
  const int nChars = segment.nEndIndex - nFirst;
  // A segment measured whole is known not to fit; the rest of a broken word
  // may fit whole, which the search finds out.
  const BOOL bKnown = !segment.bWidthPending;
  Gdiplus::SizeF sizeFit(0.0f, 0.0f);
  Gdiplus::SizeF sizeFirst(0.0f, 0.0f);
  auto fits = [&](int k) {
    const Gdiplus::SizeF size = state.MeasureIndexes(segment, nFirst, nFirst + k);
    if (k == 1) sizeFirst = size;
    if (KTPMarkupTextTrunc(size.Width + state.fPenX) > state.nWidth) return false;
    // Fitting lengths are tried in growing order: the last is the piece's.
    sizeFit = size;
    return true;
  };
  int nFit = LongestFit(bKnown ? nChars - 1 : nChars, fits);
  if (!bKnown && nFit == nChars) {
    segment.cx = sizeFit.Width;
    segment.cy = sizeFit.Height;
    segment.bWidthPending = FALSE;
    return FALSE;
  }
  // At least one character stays on the line, even when it does not fit.
  if (nFit == 0) {
    nFit = 1;
    sizeFit = nChars > 1 || !bKnown ? sizeFirst : Gdiplus::SizeF(segment.cx, segment.cy);
  }
  CLineSegment rest(segment.pInline, segment.nStart);
  rest.nTable = segment.nTable;
  state.SetStart(rest, nFirst + nFit);
  rest.nEnd = segment.nEnd;
  rest.nEndIndex = segment.nEndIndex;
  rest.nDescent = segment.nDescent;
  rest.nAscent = segment.nAscent;
  rest.nMetricDescent = segment.nMetricDescent;
  rest.bWidthPending = TRUE;

  state.SetEnd(segment, nFirst + nFit);
  segment.cx = sizeFit.Width;
  segment.cy = sizeFit.Height;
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
  if (!rest.IsEmpty()) state.pending.push_front(std::move(rest));
  return TRUE;
}

// ---- lines --------------------------------------------------------------------------------

void CKTPMarkupTextBlock::FinishLine(CFormatState& state) {
  if (state.line.nSegments == 0) return;
  SettleLastSegment(state);
  if (state.nTrimming != ktpMarkupTrimmingNone && KTPMarkupTextTrunc(state.fPenX) > state.nWidth) TrimLine(state);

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
  state.Measure(ellipsis);
  const LONGLONG nAvail = static_cast<LONGLONG>(state.nWidth) - KTPMarkupTextTrunc(ellipsis.cx);
  auto fitsAt = [&](double dWidth) { return KTPMarkupTextTrunc(dWidth) <= nAvail; };

  const size_t nFirst = static_cast<size_t>(state.line.nFirstSegment);
  const size_t nEnd = nFirst + static_cast<size_t>(state.line.nSegments);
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
    int nWordCut = cut.nStartIndex;
    int nLastFit = cut.nStartIndex;
    const CInlineContent* pContent = state.ContentOf(cut);
    if (pContent && fitsAt(fAcc)) {
      const int nStart = cut.nStartIndex;
      // The whole segment does not fit, so the longest fitting prefix is
      // shorter than it.
      nLastFit = nStart + LongestFit(cut.nEndIndex - nStart - 1, [&](int k) {
                   return fitsAt(fAcc + state.MeasureIndexes(cut, nStart, nStart + k).Width);
                 });
      if (bWords) {
        // The last break that fits; the break character itself is left out.
        for (int k = nLastFit; k >= nStart; --k) {
          if (pContent->IsWordBreak(k)) {
            nWordCut = k;
            bWordCut = TRUE;
            break;
          }
        }
      }
    }
    if (pContent) {
      state.SetEnd(cut, bWords && bWordCut ? nWordCut : nLastFit);
    } else {
      cut.nEnd = cut.nStart;
    }
    state.Measure(cut);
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
