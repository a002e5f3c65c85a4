/*
 * Supports tests of text block line formatting by working out the expected lines independently and
 * by reading back the lines a real text block made. The formatter walks the text once, cuts it
 * into pieces, passes them through a queue and collects them into the current line, which is then
 * closed and stored as offsets. Lines read from a text block are turned into the same offset form,
 * so the two results compare directly. The fixture gives a test its own context, builds and lays
 * out text blocks in it, and checks piece boxes against fresh measurements.
 */
#include "toolkit/markup-elements/tests/text/TextBlockTestFixture.h"

#include <algorithm>
#include <deque>
#include <ostream>

#include "toolkit/common/core/KTPMarkup.h"
#include "toolkit/markup-elements/text/KTPMarkupInlineCollection.h"
#include "toolkit/markup-elements/text/KTPMarkupInlineUIContainer.h"
#include "toolkit/markup/graphics/KTPMarkupFont.h"
#include "toolkit/markup/model/KTPMarkupString.h"
#include "toolkit/markup/model/KTPMarkupType.h"
#include "toolkit/markup/render/drawing/KTPMarkupDrawingContext.h"

IMPLEMENT_MARKUPCLASS(L"TestCountingRun", CCountingRun, CKTPMarkupRun)

void CCountingRun::RegisterProperties() {}

// The count goes up before the base class does the work, so the run still formats as a plain run
// would.
void CCountingRun::PrepareMeasure(CKTPMarkupDrawingContext* pDC) {
  ++m_nPrepares;
  CKTPMarkupRun::PrepareMeasure(pDC);
}

void CCountingRun::Measure(CKTPMarkupDrawingContext* pDC, KTPMARKUPTEXTPOSITION nStart, KTPMARKUPTEXTPOSITION nEnd,
                           Gdiplus::SizeF* pSize) {
  ++m_nMeasures;
  // Positions are addresses into the text, so their difference is in bytes: a span of 10 bytes
  // counts as 5 characters. An empty or missing span still counts as a measurement but adds no
  // characters.
  if (nStart != ktpMarkupNoPosition && nEnd != ktpMarkupNoPosition && nEnd > nStart)
    m_nMeasuredChars += (nEnd - nStart) / static_cast<KTPMARKUPTEXTPOSITION>(sizeof(WCHAR));
  CKTPMarkupRun::Measure(pDC, nStart, nEnd, pSize);
}

namespace textblock_test {

namespace {

// The characters between two positions of a run.
std::wstring RunText(KTPMARKUPTEXTPOSITION nStart, KTPMARKUPTEXTPOSITION nEnd) {
  // A missing, empty or reversed span yields an empty string, so the subtraction below can't go
  // negative before the cast to size_t.
  if (nStart == ktpMarkupNoPosition || nEnd == ktpMarkupNoPosition || nEnd <= nStart) return std::wstring();
  return std::wstring(reinterpret_cast<LPCWSTR>(nStart),
                      static_cast<size_t>((nEnd - nStart) / static_cast<KTPMARKUPTEXTPOSITION>(sizeof(WCHAR))));
}

// ---- the rules read plainly ------------------------------------------------------------------
// One run of text in one font: positions are the offsets 0..n, n standing
// at the terminating NUL; -1 is no position. Every measurement is of the
// characters themselves, from a piece's start, whenever the rules measure.

class CPlainFormatter {
 public:
  // Trimming is kept only without wrapping and justification only with it; the other combinations
  // are switched off here, so later code needn't test for them. The text is held by reference and
  // must outlive the formatter.
  CPlainFormatter(CKTPMarkupDrawingContext& dc, CKTPMarkupRun* pRun, const std::wstring& text, int nWidth,
                  int nWrapping, int nTrimming, BOOL bJustify)
      : m_dc(dc), m_pRun(pRun), m_text(text), m_n(static_cast<int>(text.size())), m_nWidth(nWidth),
        m_nWrapping(nWrapping), m_nTrimming(nWrapping == ktpMarkupNoWrap ? nTrimming : ktpMarkupTrimmingNone),
        m_bJustify(nWrapping != ktpMarkupNoWrap && bJustify) {}

  // Good for one call per object, since the pen, the queue and the finished lines carry over. The
  // loop also visits offset n, so that the last piece ends at n before Next gives -1.
  PlainLines Run() {
    if (m_n == 0) return m_lines;  // a run without text has no positions: nothing at all
    Piece current{0, 0};
    int pos = 0;
    while (pos != -1) {
      // The end is set before a carriage return is stepped over, which keeps it out of the piece
      // when a line feed follows: "ab\r\ncd" gives [0,2) and [4,6).
      current.e = pos;
      if (pos < m_n && m_text[static_cast<size_t>(pos)] == L'\r') pos = Next(pos);
      // A piece ends before the blank, so the blank leads the next piece: "ab cd" is cut into
      // [0,2) and [2,5). Without wrapping there are no cuts at blanks.
      if (m_nWrapping != ktpMarkupNoWrap && IsWordBreak(pos)) {
        Measure(current);
        Flush(current);
      }
      if (pos >= 0 && pos < m_n && m_text[static_cast<size_t>(pos)] == L'\n') {
        Measure(current);
        Flush(current);
        // A line feed with nothing before it on the line gets the block's own space as content,
        // since Finish stores no empty line. On later lines Flush drops that space again, and no
        // line results.
        if (m_line.empty()) {
          m_queue.push_back(Piece{-1, -1, 0, false, true});
          Flush(current);
        }
        Finish();
        pos = Next(pos);
        // The ls mark lets an empty piece through Flush, so a blank line is kept: "a\n" gives
        // [0,1) and then [2,2).
        current = Piece{pos, pos, 0, true};
      } else {
        pos = Next(pos);
      }
    }
    // The rest of the text is queued here, including an empty piece that follows a final line
    // feed.
    if (!(current.s == current.e && !current.ls)) {
      Measure(current);
      m_queue.push_back(current);
    }
    Piece none{0, 0};
    none.gone = true;
    Flush(none);
    Finish();
    return m_lines;
  }

 private:
  struct Piece {
    int s, e;
    float w = 0;
    bool ls = false;
    bool own = false;  // the text block's own space or ellipsis
    bool gone = false;
  };

  int Next(int pos) const { return pos >= 0 && pos < m_n ? pos + 1 : -1; }
  bool IsWordBreak(int pos) const {
    if (pos < 0 || pos >= m_n) return false;
    const wchar_t ch = m_text[static_cast<size_t>(pos)];
    return ch == L' ' || ch == L'\t' || ch == L'\n';
  }
  bool IsWhiteSpace(int pos) const {
    if (pos < 0 || pos >= m_n) return false;
    const wchar_t ch = m_text[static_cast<size_t>(pos)];
    return ch == L' ' || ch == L'\t';
  }
  float Width(int s, int e) {
    if (s >= e) return 0;
    m_dc.SetFont(m_pRun->GetFont());
    Gdiplus::SizeF size;
    m_dc.MeasureString(m_text.c_str() + s, e - s, &size);
    return size.Width;
  }
  // The block's own pieces have no characters to measure and count as zero wide, the ellipsis
  // included.
  void Measure(Piece& piece) { piece.w = piece.own ? 0 : Width(piece.s, piece.e); }

  // Queues the piece and restarts current at its end, then moves the queue into the line. Callers
  // must measure the piece first, because the wrapping decision relies on its stored width.
  void Flush(Piece& current) {
    if (!current.gone && (current.s != current.e || current.ls)) {
      m_queue.push_back(current);
      current = Piece{current.e, current.e};
    }
    if (m_nWrapping != ktpMarkupNoWrap && m_penX > 0) {
      float fQueued = 0;
      for (const Piece& piece : m_queue) fQueued += piece.w;
      // Widths are truncated before comparing, so 100.9 still fits in 100. If the queued pieces
      // don't fit after what is on the line, the line closes first and they start the next one.
      if (static_cast<int>(m_penX + fQueued) > m_nWidth) {
        m_bWrapped = true;
        Finish();
      }
    }
    while (!m_queue.empty()) {
      Piece piece = m_queue.front();
      m_queue.pop_front();
      // The text block's own space is a blank too.
      const bool bBlank = piece.own || IsWhiteSpace(piece.s);
      // Leading blanks go from lines after the first, whether a wrap or a line feed began them.
      // With "ab cd" wrapped after "ab", [2,5) shrinks to [3,5) and is measured again; a piece of
      // blanks alone vanishes.
      if (m_penX == 0 && m_penY > 0 && bBlank) {
        if (piece.own) continue;
        while (piece.s != piece.e && IsWhiteSpace(piece.s)) ++piece.s;
        if (piece.s == piece.e) continue;
        Measure(piece);
      }
      if (m_nWrapping == ktpMarkupWrap && static_cast<int>(piece.w + m_penX) > m_nWidth && piece.s != piece.e &&
          !piece.own) {
        const int e = piece.e;
        int p = piece.s + 1;
        // At least one character is taken even if it is too wide, or the loop would make no
        // progress. With characters 4 wide and a width of 10, "abcdef" becomes [0,2), [2,4) and
        // [4,6).
        piece.e = p;
        while (p != e) {
          if (static_cast<int>(Width(piece.s, p) + m_penX) > m_nWidth) break;
          piece.e = p;
          p = Next(p);
        }
        Measure(piece);
        Place(piece);
        m_bWrapped = true;
        Finish();
        Piece rest{piece.e, e};
        Measure(rest);
        // Nothing is left after a word's last character: no blank line.
        if (rest.s != rest.e) m_queue.push_front(rest);
        continue;
      }
      // Adjacent pieces join unless justification needs the words apart: a fitting "ab cd" is one
      // piece [0,5), but [0,2) and [2,5) when justified. The joined text is measured afresh, as
      // its width need not equal the sum of the parts.
      if (!m_bJustify && !m_line.empty() && !m_line.back().own && !piece.own && m_line.back().e == piece.s &&
          !piece.ls) {
        Piece& last = m_line.back();
        last.e = piece.e;
        m_penX -= last.w;
        Measure(last);
        m_penX += last.w;
        continue;
      }
      Place(piece);
    }
  }

  void Place(Piece piece) {
    m_line.push_back(piece);
    m_penX += piece.w;
  }

  // Closes the line and resets the pen and the wrapped flag, so m_bWrapped must be set just before
  // the call. With an empty line nothing is reset, and no line is counted.
  void Finish() {
    if (m_line.empty()) return;
    if (m_nTrimming != ktpMarkupTrimmingNone && static_cast<int>(m_penX) > m_nWidth) Trim();
    PlainLine line;
    for (const Piece& piece : m_line)
      line.pieces.push_back(piece.own ? PlainPiece{-1, -1} : PlainPiece{piece.s, piece.e});
    line.bWrapped = m_bWrapped;
    m_lines.push_back(line);
    m_line.clear();
    m_penX = 0;
    // Counts finished lines, not pixels; it is tested only for being above zero.
    m_penY += 1;
    m_bWrapped = false;
  }

  // Keeps the pieces that fit beside the ellipsis, cuts the first one that doesn't, drops those
  // after it and appends the ellipsis. Suppose characters are 8 wide, "..." is 15 and the width is
  // 50, leaving 35: "ab cd ef" is cut to [0,4) by character and to [0,2) by word.
  void Trim() {
    Gdiplus::SizeF size;
    m_dc.SetFont(m_pRun->GetFont());
    m_dc.MeasureString(L"...", 3, &size);
    const int nAvail = m_nWidth - static_cast<int>(size.Width);
    float fAcc = 0;
    for (size_t i = 0; i < m_line.size(); ++i) {
      Piece& cut = m_line[i];
      if (static_cast<int>(fAcc + cut.w) <= nAvail) {
        fAcc += cut.w;
        continue;
      }
      // With text already kept before this piece, a word cut may empty it entirely. Otherwise a
      // word break must be found within the room, or the cut falls back to the last character that
      // fits.
      bool bCandidate = fAcc != 0;
      int nCandidate = cut.s;
      int nLastFit = cut.s;
      if (!cut.own) {
        for (int p = cut.s; p != -1; p = Next(p)) {
          if (static_cast<int>(fAcc + Width(cut.s, p)) > nAvail) break;
          nLastFit = p;
          if (m_nTrimming == ktpMarkupWordEllipsis && IsWordBreak(p)) {
            nCandidate = p;
            bCandidate = true;
          }
        }
      }
      cut.e = m_nTrimming == ktpMarkupWordEllipsis && bCandidate ? nCandidate : nLastFit;
      Measure(cut);
      m_line.resize(i + 1);
      break;
    }
    m_line.push_back(Piece{-1, -1, 0, false, true});
  }

  CKTPMarkupDrawingContext& m_dc;
  CKTPMarkupRun* m_pRun;
  const std::wstring& m_text;
  const int m_n;
  const int m_nWidth;
  const int m_nWrapping;
  const int m_nTrimming;
  const BOOL m_bJustify;
  float m_penX = 0;
  float m_penY = 0;
  bool m_bWrapped = false;
  std::vector<Piece> m_line;
  std::deque<Piece> m_queue;
  PlainLines m_lines;
};

}  // namespace

PlainLines FormatPlainly(CKTPMarkupDrawingContext& dc, CKTPMarkupRun* pRun, const std::wstring& text, int nWidth,
                         int nWrapping, int nTrimming, BOOL bJustify) {
  return CPlainFormatter(dc, pRun, text, nWidth, nWrapping, nTrimming, bJustify).Run();
}

// Segments hold addresses into the run's text, so the run must still hold the text it was laid out
// with. Two bytes make a character: an address 6 bytes past the start is offset 3.
PlainLines PlainLinesOf(const CKTPMarkupTextBlock* pTextBlock, CKTPMarkupRun* pRun) {
  PlainLines lines;
  const auto nText = reinterpret_cast<KTPMARKUPTEXTPOSITION>(pRun->GetText());
  for (const auto& line : pTextBlock->GetLines()) {
    PlainLine plain{{}, line.bWrapped != FALSE};
    for (int i = 0; i < line.nSegments; ++i) {
      const auto& segment = pTextBlock->GetSegments()[static_cast<size_t>(line.nFirstSegment + i)];
      if (segment.pInline != pRun) {
        plain.pieces.push_back(PlainPiece{-1, -1});
        continue;
      }
      plain.pieces.push_back(PlainPiece{static_cast<int>((segment.nStart - nText) / 2),
                                        static_cast<int>((segment.nEnd - nText) / 2)});
    }
    lines.push_back(plain);
  }
  return lines;
}

// GoogleTest finds this through the namespace of the vector's element type and uses it to show
// lines when a comparison fails.
void PrintTo(const PlainLines& lines, std::ostream* os) {
  for (const PlainLine& line : lines) {
    *os << (line.bWrapped ? "\n  wrapped:" : "\n  line:");
    for (const PlainPiece& piece : line.pieces) *os << " [" << piece.nStart << "," << piece.nEnd << ")";
  }
}

std::string Narrow(const std::wstring& text) {
  std::string narrow;
  // Other characters are cut to their low byte, so the result suits messages, not comparisons.
  for (wchar_t ch : text) narrow += ch == L'\n' ? std::string("\\n") : ch == L'\r' ? std::string("\\r") : ch == L'\t' ? std::string("\\t") : std::string(1, static_cast<char>(ch));
  return narrow;
}

// The right and bottom edges are excluded, as is usual for a RECT.
int CountOf(const CTestCanvas& canvas, COLORREF clr, const RECT& rc) {
  int n = 0;
  for (int y = rc.top; y < rc.bottom; ++y)
    for (int x = rc.left; x < rc.right; ++x) n += canvas.Pixel(x, y) == clr;
  return n;
}

int RowsWithBarOf(const CTestCanvas& canvas, COLORREF clr, int x0, int x1, int yTop, int yBottom) {
  int n = 0;
  for (int y = yTop; y <= yBottom; ++y) {
    // Both ends of the bar are included; with x0 beyond x1 no row counts, rather than all of them.
    bool bAll = x0 <= x1;
    for (int x = x0; x <= x1 && bAll; ++x) bAll = canvas.Pixel(x, y) == clr;
    n += bAll;
  }
  return n;
}

// ---- the fixture --------------------------------------------------------------------------------

void TextBlockTest::SetUpTestSuite() { CCountingRun::RegisterMarkupClass(); }

// A new context for the test, released in TearDown. The negative height asks for a character
// height of 13 rather than a cell height, and the fixed face and size keep widths independent of
// the context's own default.
void TextBlockTest::SetUp() {
  m_pContext = new CKTPMarkupContext();
  LOGFONTW lf = {};
  lf.lfHeight = -13;
  lf.lfWeight = FW_NORMAL;
  lf.lfCharSet = DEFAULT_CHARSET;
  wcscpy_s(lf.lfFaceName, L"Tahoma");
  m_pContext->SetDefaultFont(lf);
  m_pContext->SetDefaultTextColor(RGB(0, 0, 0));
}

void TextBlockTest::TearDown() { m_pContext->Release(); }

// A root of another kind is released. That case and a failed parse both record a non-fatal failure
// and return null, so callers must check before using the result.
CKTPMarkupTextBlock* TextBlockTest::Parse(LPCWSTR lpszMarkup) {
  CKTPMarkupUIElement* pElement = KTPMarkupParseText(m_pContext, lpszMarkup);
  if (pElement && pElement->IsKindOfType(CKTPMarkupTextBlock::GetClassType()))
    return static_cast<CKTPMarkupTextBlock*>(pElement);
  if (pElement) pElement->Release();
  ADD_FAILURE() << "no text block from " << Narrow(lpszMarkup);
  return nullptr;
}

CKTPMarkupTextBlock* TextBlockTest::NewTextBlock() {
  return static_cast<CKTPMarkupTextBlock*>(m_pContext->CreateMarkupObject(CKTPMarkupTextBlock::GetClassType()));
}

CKTPMarkupRun* TextBlockTest::NewRun(LPCWSTR lpszText) {
  auto* pRun = static_cast<CKTPMarkupRun*>(m_pContext->CreateMarkupObject(CKTPMarkupRun::GetClassType()));
  pRun->SetText(CKTPMarkupString::CreateValue(lpszText));
  return pRun;
}

// Relies on SetUpTestSuite having registered the class with the markup system before an object is
// created by its type.
CCountingRun* TextBlockTest::NewCountingRun(LPCWSTR lpszText) {
  auto* pRun = static_cast<CCountingRun*>(m_pContext->CreateMarkupObject(CCountingRun::GetClassType()));
  pRun->SetText(CKTPMarkupString::CreateValue(lpszText));
  return pRun;
}

float TextBlockTest::BlockWidth(LPCWSTR lpszText) {
  // Declared before the drawing context so that the font outlives it. Empty text skips the
  // measurement and gives 0.
  CKTPMarkupAutoPtr<CKTPMarkupFont> pFont(m_pContext->GetFont(m_pContext->GetDefaultFont()));
  CKTPMarkupDrawingContext dc(m_pContext);
  dc.SetFont(pFont);
  Gdiplus::SizeF size(0, 0);
  if (*lpszText) dc.MeasureString(lpszText, static_cast<int>(wcslen(lpszText)), &size);
  return size.Width;
}

// Measure has to come first, since the arranged rectangle is built from the desired size it leaves
// behind. Content wider than nWidth gets its full width.
void TextBlockTest::LayOut(CKTPMarkupTextBlock* pTextBlock, int nWidth) {
  CKTPMarkupDrawingContext dc(m_pContext);
  pTextBlock->Measure(&dc, nWidth, 0x7FFFFFFF);
  const SIZE sz = pTextBlock->GetDesiredSize();
  pTextBlock->Arrange(RECT{0, 0, std::max<int>(nWidth, sz.cx), sz.cy});
}

// Measures on the canvas's own device context, the one it then renders to, so the layout and the
// drawing share it.
void TextBlockTest::DrawOn(CKTPMarkupTextBlock* pTextBlock, CTestCanvas& canvas, int cx, int cy) {
  CKTPMarkupDrawingContext dc(m_pContext, canvas.GetDC());
  pTextBlock->Measure(&dc, cx, cy);
  pTextBlock->Arrange(RECT{0, 0, cx, cy});
  pTextBlock->Render(&dc);
}

// Segments lie in one flat array, and a line names its slice by first index and count. A segment
// whose inline is null or not a run also shows as "[]".
std::vector<std::vector<std::wstring>> TextBlockTest::LinesOf(const CKTPMarkupTextBlock* pTextBlock) {
  std::vector<std::vector<std::wstring>> lines;
  for (const auto& line : pTextBlock->GetLines()) {
    std::vector<std::wstring> pieces;
    for (int i = 0; i < line.nSegments; ++i) {
      const auto& segment = pTextBlock->GetSegments()[static_cast<size_t>(line.nFirstSegment + i)];
      if (segment.pInline && segment.pInline->IsKindOfType(CKTPMarkupRun::GetClassType()))
        pieces.push_back(RunText(segment.nStart, segment.nEnd));
      else
        pieces.push_back(L"[]");
    }
    lines.push_back(pieces);
  }
  return lines;
}

// Needs a text block already laid out, and embedded containers must have a child. A segment that
// is neither a run nor a container is expected to have zero width and height.
void TextBlockTest::ExpectMeasuredBoxes(const CKTPMarkupTextBlock* pTextBlock) {
  CKTPMarkupDrawingContext dc(m_pContext);
  int nLine = 0;
  for (const auto& line : pTextBlock->GetLines()) {
    float fX = 0;
    float fTallest = 0;
    for (int i = 0; i < line.nSegments; ++i) {
      const auto& segment = pTextBlock->GetSegments()[static_cast<size_t>(line.nFirstSegment + i)];
      Gdiplus::SizeF size(0, 0);
      if (segment.pInline && segment.pInline->IsKindOfType(CKTPMarkupRun::GetClassType())) {
        const std::wstring text = RunText(segment.nStart, segment.nEnd);
        dc.SetFont(static_cast<CKTPMarkupRun*>(segment.pInline)->GetFont());
        // An empty piece still has a height, so a space is measured for it and the width is then
        // set back to zero.
        dc.MeasureString(text.empty() ? L" " : text.c_str(), text.empty() ? 1 : static_cast<int>(text.size()), &size);
        if (text.empty()) size.Width = 0;
      } else if (segment.pInline && segment.pInline->IsKindOfType(CKTPMarkupInlineUIContainer::GetClassType())) {
        const SIZE sz = static_cast<CKTPMarkupInlineUIContainer*>(segment.pInline)->GetChild()->GetDesiredSize();
        size = Gdiplus::SizeF(static_cast<float>(sz.cx), static_cast<float>(sz.cy));
      }
      EXPECT_FLOAT_EQ(segment.cx, size.Width) << "line " << nLine << " piece " << i;
      EXPECT_FLOAT_EQ(segment.cy, size.Height) << "line " << nLine << " piece " << i;
      // A tolerance is used here because the expected start is a running sum of floats, where
      // rounding can build up.
      EXPECT_NEAR(segment.x, fX, 0.01) << "line " << nLine << " piece " << i;
      EXPECT_EQ(segment.nLine, nLine);
      fX += segment.cx;
      fTallest = std::max(fTallest, segment.cy);
    }
    EXPECT_FLOAT_EQ(line.cy, fTallest) << "line " << nLine;
    ++nLine;
  }
}

}  // namespace textblock_test
