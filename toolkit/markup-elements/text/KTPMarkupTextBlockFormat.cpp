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
// - a plain run's text is read directly, and where the back end can (GDI)
//   its prefixes are measured in one pass together with those of the runs
//   around it in the same font.
#include <algorithm>
#include <climits>
#include <utility>
#include <vector>

#include "toolkit/markup-elements/text/KTPMarkupInlineCollection.h"
#include "toolkit/markup-elements/text/KTPMarkupLongestFit.h"
#include "toolkit/markup-elements/text/KTPMarkupRun.h"
#include "toolkit/markup-elements/text/KTPMarkupTextBlock.h"
#include "toolkit/markup-elements/text/KTPMarkupTextBlockUnits.h"
#include "toolkit/markup/model/KTPMarkupString.h"
#include "toolkit/markup/model/KTPMarkupType.h"
#include "toolkit/markup/render/drawing/KTPMarkupDrawingContext.h"
#include "toolkit/markup/values/KTPMarkupNumber.h"

// What formatting knows of one leaf inline's content: its positions in
// order, the tests on them and the extent of a range, all by index. A plain
// run's text is read directly, on every back end: its positions are
// pointers to its characters and its tests those of the characters (a
// million-character word costs no table of a million positions, nor a call
// per position). With a back end that gives every prefix's width in one
// pass (GDI) a range of a plain run measures as the difference of two of
// them (KTPMarkupLoadPrefixWidths), so a run costs no measurement of its
// own however it is cut; without one it is measured through the run. Any
// other inline (an embedded element, a run of a derived class) is asked
// through the inline layout interface, its positions walked once.
class CInlineContent {
 public:
  // After the inline's PrepareMeasure.
  explicit CInlineContent(CKTPMarkupInline* pInline) : m_pInline(pInline) {
    if (!ReadText()) LoadPositions();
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
    if (m_pExtents) {
      // An empty piece has the font's height too.
      const LONGLONG nWidth = nEnd > nStart ? Prefix(nEnd) - Prefix(nStart) : 0;
      return Gdiplus::SizeF(static_cast<float>(KTPMarkupSaturateInt(nWidth)), m_fHeight);
    }
    Gdiplus::SizeF size(0.0f, 0.0f);
    m_pInline->Measure(pDC, At(nStart), At(nEnd), &size);
    return size;
  }

  // ---- for KTPMarkupLoadPrefixWidths ----
  // The font of a plain run's text, NULL for any other content.
  CKTPMarkupFont* GetTextFont() const { return m_bText ? m_pFont : nullptr; }
  LPCWSTR GetText() const { return m_lpszText; }
  int GetTextLength() const { return m_nChars; }
  // The text's prefix widths are (*pExtents)[nOffset + i] - nBefore.
  void SetPrefixWidths(const std::vector<LONGLONG>* pExtents, size_t nOffset, LONGLONG nBefore, float fHeight) {
    m_pExtents = pExtents;
    m_nOffset = nOffset;
    m_nBefore = nBefore;
    m_fHeight = fHeight;
  }

 private:
  BOOL ReadText() {
    const CKTPMarkupType* pType = m_pInline->GetType();
    if (pType != CKTPMarkupRun::GetClassType() && pType != CKTPMarkupLineBreak::GetClassType()) return FALSE;
    auto* pRun = static_cast<CKTPMarkupRun*>(m_pInline);
    auto* pText = static_cast<CKTPMarkupString*>(
        KTPMarkupDynamicCast(CKTPMarkupString::GetClassType(), pRun->GetValue(CKTPMarkupRun::m_pTextProperty)));
    if (pText == nullptr || pText->GetLength() <= 0) return FALSE;
    if (pRun->GetFirstPosition() != reinterpret_cast<KTPMARKUPTEXTPOSITION>(pText->GetBuffer())) return FALSE;
    m_bText = TRUE;
    m_lpszText = pText->GetBuffer();
    m_nChars = pText->GetLength();
    m_nBase = reinterpret_cast<KTPMARKUPTEXTPOSITION>(m_lpszText);
    m_pFont = pRun->GetFont();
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
  LONGLONG Prefix(int nIndex) const {
    return nIndex > 0 ? (*m_pExtents)[m_nOffset + static_cast<size_t>(nIndex - 1)] - m_nBefore : 0;
  }

  CKTPMarkupInline* m_pInline;
  BOOL m_bText = FALSE;
  LPCWSTR m_lpszText = nullptr;
  int m_nChars = 0;
  KTPMARKUPTEXTPOSITION m_nBase = 0;
  CKTPMarkupFont* m_pFont = nullptr;
  const std::vector<LONGLONG>* m_pExtents = nullptr;
  size_t m_nOffset = 0;
  LONGLONG m_nBefore = 0;
  float m_fHeight = 0;
  std::vector<KTPMARKUPTEXTPOSITION> m_positions;
};

namespace {

// Gives the plain runs among the contents their prefix widths, where the
// back end can: consecutive runs in one font are measured together, their
// texts end to end in pieces of a few thousand characters (widths add up,
// and the system's work for a piece stays small), so a text of 100,000
// short runs costs tens of calls rather than one per run, and each
// run's widths are differences of the pieces' running total. The totals go
// to extents, which the text block keeps between formattings (a long
// text's array is not given back to the system and asked for again each
// time).
void KTPMarkupLoadPrefixWidths(CKTPMarkupDrawingContext* pDC, std::vector<CInlineContent>& contents,
                               std::vector<LONGLONG>& extents) {
  constexpr int kPiece = 4096;
  WCHAR szPiece[kPiece];
  int anPiece[kPiece];
  extents.clear();
  for (size_t nGroup = 0; nGroup < contents.size();) {
    CKTPMarkupFont* pFont = contents[nGroup].GetTextFont();
    size_t nEnd = nGroup + 1;
    if (pFont == nullptr) {
      nGroup = nEnd;
      continue;
    }
    while (nEnd < contents.size() && contents[nEnd].GetTextFont() == pFont) ++nEnd;
    pDC->SetFont(pFont);
    const size_t nFirstExtent = extents.size();
    LONGLONG nTotal = 0;
    int nHeight = 0;
    int nFilled = 0;
    BOOL bMeasured = TRUE;
    auto flush = [&] {
      SIZE size = {};
      if (nFilled == 0) return;
      if (!pDC->GetPrefixExtents(szPiece, nFilled, anPiece, &size)) {
        bMeasured = FALSE;
        return;
      }
      for (int i = 0; i < nFilled; ++i) extents.push_back(nTotal + anPiece[i]);
      nTotal += anPiece[nFilled - 1];
      nHeight = std::max<int>(nHeight, size.cy);
      nFilled = 0;
    };
    for (size_t i = nGroup; i < nEnd && bMeasured; ++i) {
      const LPCWSTR lpszText = contents[i].GetText();
      const int nChars = contents[i].GetTextLength();
      for (int nDone = 0; nDone < nChars && bMeasured;) {
        const int nCopy = std::min(kPiece - nFilled, nChars - nDone);
        std::copy(lpszText + nDone, lpszText + nDone + nCopy, szPiece + nFilled);
        nFilled += nCopy;
        nDone += nCopy;
        if (nFilled == kPiece) flush();
      }
    }
    if (bMeasured) flush();
    if (!bMeasured) {
      // The back end measures its own way: every run is asked.
      extents.resize(nFirstExtent);
      return;
    }
    size_t nOffset = nFirstExtent;
    for (size_t i = nGroup; i < nEnd; ++i) {
      contents[i].SetPrefixWidths(&extents, nOffset, nOffset > nFirstExtent ? extents[nOffset - 1] : 0,
                                  static_cast<float>(nHeight));
      nOffset += static_cast<size_t>(contents[i].GetTextLength());
    }
    nGroup = nEnd;
  }
}

}  // namespace

// The segments measured but not yet placed, first to last: a vector and
// the index of its head, so that a queue through which every word of a long
// text passes takes no memory from the heap per word.
class CSegmentQueue {
 public:
  using CLineSegment = CKTPMarkupTextBlock::CLineSegment;
  BOOL IsEmpty() const { return m_nHead == m_segments.size(); }
  void Clear() {
    m_segments.clear();
    m_nHead = 0;
  }
  CLineSegment& Front() { return m_segments[m_nHead]; }
  void PushBack(CLineSegment&& segment) { m_segments.push_back(std::move(segment)); }
  CLineSegment PopFront() {
    CLineSegment segment = std::move(m_segments[m_nHead++]);
    if (IsEmpty()) Clear();
    return segment;
  }
  void PushFront(CLineSegment&& segment) {
    if (m_nHead > 0)
      m_segments[--m_nHead] = std::move(segment);
    else
      m_segments.insert(m_segments.begin(), std::move(segment));
  }
  float SumOfWidths() const {
    float fSum = 0;
    for (size_t i = m_nHead; i < m_segments.size(); ++i) fSum += m_segments[i].cx;
    return fSum;
  }

 private:
  std::vector<CLineSegment> m_segments;
  size_t m_nHead = 0;
};

// How many pieces a formatting makes before it sizes the room for the rest
// by how far through the content it has come.
constexpr size_t kFormatEstimateFrom = 4096;

// What formatting needs room for, kept by the text block from one
// formatting to the next: a text of 100,000 runs takes megabytes of it, and
// memory given back to the system and asked for again costs a page fault
// per page each time.
struct CKTPMarkupTextBlock::CFormatBuffers {
  std::vector<CInlineContent> contents;
  CSegmentQueue pending;
  // The running prefix widths of the plain runs (KTPMarkupLoadPrefixWidths).
  std::vector<LONGLONG> extents;
};

void CKTPMarkupTextBlock::FreeFormatBuffers() {
  delete m_pFormatBuffers;
  m_pFormatBuffers = nullptr;
}

struct CKTPMarkupTextBlock::CFormatState {
  // Whatever a formatting cut short left in the buffers goes.
  explicit CFormatState(CFormatBuffers& buffers) : pending(buffers.pending), contents(buffers.contents) {
    pending.Clear();
    contents.clear();
  }

  CKTPMarkupDrawingContext* pDC = nullptr;
  int nWidth = 0;
  // The widths that decide as nWidth does: every decision formatting makes
  // on the width asks Exceeds, which narrows them to [nFitsFrom, nFitsBelow).
  LONGLONG nFitsFrom = LLONG_MIN;
  LONGLONG nFitsBelow = LLONG_MAX;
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
  CSegmentQueue& pending;
  // The content of each leaf inline; a segment names its inline's by
  // number (nTable), the text block's own runs by -1.
  std::vector<CInlineContent>& contents;
  BOOL bSpacePrepared = FALSE;
  BOOL bEllipsisPrepared = FALSE;
  // The positions of all contents together, and how far through them the
  // formatting has come (0 to 1), for MakeRoom.
  size_t nPositions = 0;
  double dProgress = 0;

  // Whether an extent passes the width.
  BOOL Exceeds(LONGLONG nExtent) {
    if (nExtent > nWidth) {
      nFitsBelow = std::min(nFitsBelow, nExtent);
      return TRUE;
    }
    nFitsFrom = std::max(nFitsFrom, nExtent);
    return FALSE;
  }

  const CInlineContent* ContentOf(const CLineSegment& segment) const {
    return segment.nTable >= 0 ? &contents[static_cast<size_t>(segment.nTable)] : nullptr;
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

}  // namespace

// ---- the walk -----------------------------------------------------------------------------

void CKTPMarkupTextBlock::ClearLines() {
  m_lines.clear();
  m_segments.clear();
}

void CKTPMarkupTextBlock::FormatText(CKTPMarkupDrawingContext* pDC, int nWidth) {
  if (m_pFormatBuffers == nullptr) m_pFormatBuffers = new CFormatBuffers;
  CFormatState state(*m_pFormatBuffers);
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
  // The lines are those of any width for which every decision on the width
  // comes out as it did: a text measured at several widths (a window
  // resized, a panel that measures twice) is formatted again only when its
  // lines could change (never, when it neither wraps nor trims).
  const BOOL bSameRules = state.nWrapping == m_nFormattedWrapping && state.nTrimming == m_nFormattedTrimming &&
                          state.bJustify == m_bFormattedJustify;
  if (m_nFormattedWidth >= 0 && !pDC->IsRemeasureRequired() &&
      (nWidth == m_nFormattedWidth || (bSameRules && nWidth >= m_nLinesFrom && nWidth < m_nLinesBelow))) {
    m_nFormattedWidth = nWidth;
    return;
  }

  m_nFormattedWidth = nWidth;
  m_nFormattedWrapping = state.nWrapping;
  m_nFormattedTrimming = state.nTrimming;
  m_bFormattedJustify = state.bJustify;
  ClearLines();
  CKTPMarkupInline* pFirst = nullptr;
  if (m_pInlines && m_pInlines->GetCount() > 0) {
    if (CKTPMarkupInline* pItem = m_pInlines->GetInline(0)) pFirst = pItem->GetFirstInline();
  }
  if (pFirst == nullptr) {
    m_pFormatBuffers->extents.clear();
    AddEmptySegment(state);
  } else {
    size_t nLeaves = 0;
    for (CKTPMarkupInline* pInline = pFirst; pInline; pInline = pInline->GetNextInline()) ++nLeaves;
    state.contents.reserve(nLeaves);
    for (CKTPMarkupInline* pInline = pFirst; pInline; pInline = pInline->GetNextInline()) {
      pInline->PrepareMeasure(pDC);
      state.contents.emplace_back(pInline);
    }
    for (const CInlineContent& content : state.contents) state.nPositions += static_cast<size_t>(content.Count());
    KTPMarkupLoadPrefixWidths(pDC, state.contents, m_pFormatBuffers->extents);
    for (size_t i = 0; i < state.contents.size(); ++i) FormatInline(state, static_cast<int>(i));
  }
  FlushPendingSegments(state);
  FinishLine(state);

  m_nLinesFrom = state.nFitsFrom;
  m_nLinesBelow = state.nFitsBelow;
  if (pDC->IsRemeasureRequired()) m_nFormattedWidth = -1;
  m_szFormatted = SIZE{KTPMarkupTextTrunc(state.fMaxLineWidth), KTPMarkupTextTrunc(state.fPenY)};
}

void CKTPMarkupTextBlock::FormatInline(CFormatState& state, int nTable) {
  const CInlineContent& content = state.contents[static_cast<size_t>(nTable)];
  CKTPMarkupInline* pInline = content.GetInline();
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
    state.pending.PushBack(std::move(state.current));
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
  state.pending.PushBack(std::move(segment));
}

// ---- placing ------------------------------------------------------------------------------

void CKTPMarkupTextBlock::FlushPendingSegments(CFormatState& state) {
  if (state.bHasCurrent && (!state.current.IsEmpty() || state.current.bLineStart)) {
    CLineSegment next(state.current.pInline, state.current.nEnd);
    next.nStartIndex = next.nEndIndex = state.current.nEndIndex;
    next.nTable = state.current.nTable;
    state.pending.PushBack(std::move(state.current));
    state.current = std::move(next);
  }
  if (state.nWrapping != ktpMarkupNoWrap && state.fPenX > 0) {
    // The whole queue (one word, maybe spread over several inlines) moves
    // to the next line together.
    const float fQueued = state.pending.SumOfWidths();
    if (state.Exceeds(KTPMarkupTextTrunc(state.fPenX + fQueued))) {
      state.line.bWrapped = TRUE;
      FinishLine(state);
    }
  }
  while (!state.pending.IsEmpty()) {
    CLineSegment segment = state.pending.PopFront();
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
        (segment.bWidthPending || state.Exceeds(KTPMarkupTextTrunc(segment.cx + state.fPenX)))) {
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
  MakeRoom(state, segment);
  m_segments.push_back(std::move(segment));
  ++state.line.nSegments;
}

void CKTPMarkupTextBlock::MakeRoom(CFormatState& state, const CLineSegment& next) {
  if (m_segments.size() < m_segments.capacity() && m_lines.size() < m_lines.capacity()) return;
  if (const CInlineContent* pContent = state.ContentOf(next)) {
    const double dInside = pContent->Count() > 0 ? static_cast<double>(next.nStartIndex) / pContent->Count() : 0.0;
    state.dProgress = (next.nTable + dInside) / static_cast<double>(state.contents.size());
  }
  // Both hold at most a piece per position, and a few of the text block's own.
  const size_t nMost = state.nPositions + state.contents.size() + 4;
  auto grow = [&](auto& items) {
    const size_t nSize = items.size();
    if (nSize < items.capacity()) return;
    size_t nRoom = std::max<size_t>(nSize * 2, 16);
    // Far enough in, the rest is taken to go as it went so far.
    if (nSize >= kFormatEstimateFrom && state.dProgress > 0)
      nRoom = std::max(nRoom, static_cast<size_t>(static_cast<double>(nSize) / state.dProgress * 1.125) + 16);
    // Should the bound ever be passed, the vector doubles as it would.
    items.reserve(nSize < nMost ? std::min(nRoom, nMost) : nSize * 2);
  };
  grow(m_segments);
  grow(m_lines);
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
    if (state.Exceeds(KTPMarkupTextTrunc(size.Width + state.fPenX))) return false;
    // Fitting lengths are tried in growing order: the last is the piece's.
    sizeFit = size;
    return true;
  };
  int nFit = KTPMarkupLongestFit(bKnown ? nChars - 1 : nChars, fits);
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
  MakeRoom(state, segment);
  m_segments.push_back(std::move(segment));
  ++state.line.nSegments;
  state.line.bWrapped = TRUE;
  FinishLine(state);
  // A word broken after its last character leaves nothing to carry over
  // (an empty piece would open a blank line).
  if (!rest.IsEmpty()) state.pending.PushFront(std::move(rest));
  return TRUE;
}

// ---- lines --------------------------------------------------------------------------------

void CKTPMarkupTextBlock::FinishLine(CFormatState& state) {
  if (state.line.nSegments == 0) return;
  SettleLastSegment(state);
  if (state.nTrimming != ktpMarkupTrimmingNone && state.Exceeds(KTPMarkupTextTrunc(state.fPenX))) TrimLine(state);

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
  const LONGLONG nEllipsis = KTPMarkupTextTrunc(ellipsis.cx);
  auto fitsAt = [&](double dWidth) { return !state.Exceeds(KTPMarkupTextTrunc(dWidth) + nEllipsis); };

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
      nLastFit = nStart + KTPMarkupLongestFit(cut.nEndIndex - nStart - 1, [&](int k) {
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
