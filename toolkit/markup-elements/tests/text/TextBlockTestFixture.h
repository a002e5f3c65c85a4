#pragma once
// What the text block tests share: a context with a fixed default font, a
// run that counts what formatting asks of it, the lines of a text block as
// the characters of each piece, the check of each piece's box against the
// drawing context's own measurement, and the rules of line formatting read
// plainly (every piece measured from its start each time), for comparing
// lines on random text.

#include <gtest/gtest.h>

#include <windows.h>

#include <string>
#include <vector>

#include "toolkit/markup-elements/text/KTPMarkupRun.h"
#include "toolkit/markup-elements/text/KTPMarkupTextBlock.h"
#include "toolkit/markup/context/KTPMarkupContext.h"
#include "toolkit/markup/tests/testkit/MarkupLayoutFixture.h"

// A run that counts its formattings (PrepareMeasure), its measurements and
// the characters they covered.
class CCountingRun : public CKTPMarkupRun {
  DECLARE_MARKUPCLASS(CCountingRun)

 public:
  void PrepareMeasure(CKTPMarkupDrawingContext* pDC) override;
  void Measure(CKTPMarkupDrawingContext* pDC, KTPMARKUPTEXTPOSITION nStart, KTPMARKUPTEXTPOSITION nEnd,
               Gdiplus::SizeF* pSize) override;

  int m_nPrepares = 0;
  int m_nMeasures = 0;
  long long m_nMeasuredChars = 0;
};

namespace textblock_test {

// One piece of a line as the plain reading sees it: the characters'
// offsets in the run's text (-1, -1 for the text block's own "..." or
// space) and whether the line was ended by wrapping.
struct PlainPiece {
  int nStart;
  int nEnd;
  bool operator==(const PlainPiece& other) const { return nStart == other.nStart && nEnd == other.nEnd; }
};
struct PlainLine {
  std::vector<PlainPiece> pieces;
  bool bWrapped;
  bool operator==(const PlainLine& other) const { return pieces == other.pieces && bWrapped == other.bWrapped; }
};
using PlainLines = std::vector<PlainLine>;
void PrintTo(const PlainLines& lines, std::ostream* os);

// The lines the rules give for a text block holding one run (pRun, whose
// text is text) in the drawing context pDC: each piece measured from its
// start whenever the rules measure it.
PlainLines FormatPlainly(CKTPMarkupDrawingContext& dc, CKTPMarkupRun* pRun, const std::wstring& text, int nWidth,
                         int nWrapping, int nTrimming, BOOL bJustify);
// The lines the text block made, as offsets into pRun's text.
PlainLines PlainLinesOf(const CKTPMarkupTextBlock* pTextBlock, CKTPMarkupRun* pRun);

std::string Narrow(const std::wstring& text);

// Pixels of exactly the colour in the rectangle.
int CountOf(const CTestCanvas& canvas, COLORREF clr, const RECT& rc);
// Rows in [yTop, yBottom] whose pixels x0..x1 are all of the colour.
int RowsWithBarOf(const CTestCanvas& canvas, COLORREF clr, int x0, int x1, int yTop, int yBottom);

class TextBlockTest : public ::testing::Test {
 protected:
  static void SetUpTestSuite();
  void SetUp() override;
  void TearDown() override;

  CKTPMarkupContext* Context() const { return m_pContext; }
  // The root of the markup, which must be a text block (one reference).
  CKTPMarkupTextBlock* Parse(LPCWSTR lpszMarkup);
  CKTPMarkupTextBlock* NewTextBlock();
  CKTPMarkupRun* NewRun(LPCWSTR lpszText);
  CCountingRun* NewCountingRun(LPCWSTR lpszText);
  // The text's width in the text block's own font.
  float BlockWidth(LPCWSTR lpszText);
  // Measured for the width (unbounded height) and arranged in what it
  // asked for, at least the width.
  void LayOut(CKTPMarkupTextBlock* pTextBlock, int nWidth);
  void DrawOn(CKTPMarkupTextBlock* pTextBlock, CTestCanvas& canvas, int cx, int cy);
  // The characters of each piece of each line; an embedded element is
  // "[]".
  std::vector<std::vector<std::wstring>> LinesOf(const CKTPMarkupTextBlock* pTextBlock);
  // Every piece's width and height are what the drawing context measures
  // for its characters in its run's font, each piece starts where the one
  // before it ended, and each line is as tall as its tallest piece.
  void ExpectMeasuredBoxes(const CKTPMarkupTextBlock* pTextBlock);

 private:
  CKTPMarkupContext* m_pContext = nullptr;
};

}  // namespace textblock_test
