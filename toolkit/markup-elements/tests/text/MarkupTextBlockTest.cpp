// The text block: its lines for the edge cases of wrapping, trimming and
// blanks (each piece's box checked against the drawing context's own
// measurement of the same characters in the same font), justification,
// baselines, the formatting cache, the number of characters formatting
// measures, the same lines as a plain reading of the rules on random text,
// the leaf walk after scripts edit the inlines, hit testing, "Text" and the
// automation members, and what it draws.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <deque>
#include <functional>
#include <random>
#include <string>
#include <tuple>
#include <vector>

#include "toolkit/common/core/KTPMarkup.h"
#include "toolkit/common/tooltips/KTPToolTipContext.h"
#include "toolkit/common/tooltips/KTPToolTipStyles.h"
#include "toolkit/markup-elements/tests/ElementsTestFixture.h"
#include "toolkit/markup-elements/tests/text/TextBlockTestFixture.h"
#include "toolkit/markup-elements/text/KTPMarkupInlineCollection.h"
#include "toolkit/markup-elements/text/KTPMarkupInlineUIContainer.h"
#include "toolkit/markup-elements/text/KTPMarkupRun.h"
#include "toolkit/markup-elements/text/KTPMarkupSpan.h"
#include "toolkit/markup-elements/text/KTPMarkupTextBlock.h"
#include "toolkit/markup/graphics/KTPMarkupBrush.h"
#include "toolkit/markup/graphics/KTPMarkupFont.h"
#include "toolkit/markup/model/KTPMarkupString.h"
#include "toolkit/markup/render/gdi/KTPMarkupDeviceContext.h"
#include "toolkit/markup/render/drawing/KTPMarkupDrawingContext.h"
#include "toolkit/markup/render/gdiplus/KTPMarkupGdiPlusDeviceContext.h"
#include "toolkit/markup/tests/testkit/MarkupInputFixture.h"
#include "toolkit/markup/values/KTPMarkupEnum.h"
#include "toolkit/markup/values/KTPMarkupThickness.h"

using namespace textblock_test;
using markup_input_test::Bstr;
using markup_input_test::Dispatch;
using markup_input_test::I4;
using markup_input_test::Invoke;

namespace {

using Lines = std::vector<std::vector<std::wstring>>;

// ---- the edge cases ------------------------------------------------------------------

struct EdgeRow {
  const char* name;
  LPCWSTR markup;
  // The available width: this text's width in the text block's font plus
  // a few pixels.
  LPCWSTR widthText;
  int extra;
  Lines lines;  // each piece's characters; "..." is the ellipsis, "" an empty piece
};

void PrintTo(const EdgeRow& row, std::ostream* os) { *os << row.name; }
void PrintTo(const std::tuple<EdgeRow, bool>& param, std::ostream* os) {
  *os << std::get<0>(param).name << (std::get<1>(param) ? " (GDI+)" : " (GDI)");
}

const EdgeRow kEdgeRows[] = {
    {"empty", L"<TextBlock/>", L"", 100, {{L""}}},
    {"empty-lines-keep-a-height", L"<TextBlock Text='a&#10;&#10;b'/>", L"", 100, {{L"a"}, {L""}, {L"b"}}},
    {"line-feed-at-the-end-opens-a-line", L"<TextBlock Text='a&#10;'/>", L"", 100, {{L"a"}, {L""}}},
    {"crlf-breaks-once", L"<TextBlock Text='ab&#13;&#10;cd'/>", L"", 100, {{L"ab"}, {L"cd"}}},
    {"wrap-breaks-a-long-word-between-characters", L"<TextBlock TextWrapping='Wrap' Text='xxxxxxxxxx'/>", L"xxx", 1,
     {{L"xxx"}, {L"xxx"}, {L"xxx"}, {L"x"}}},
    {"wrap-keeps-a-character-on-each-line-and-no-blank-line",
     L"<TextBlock TextWrapping='Wrap' Text='xxx'/>", L"", 1, {{L"x"}, {L"x"}, {L"x"}}},
    {"wrap-moves-whole-words", L"<TextBlock TextWrapping='Wrap' Text='aa bb cc dd'/>", L"aa bb", 2,
     {{L"aa bb"}, {L"cc dd"}}},
    {"overflow-keeps-the-long-word-whole",
     L"<TextBlock TextWrapping='WrapWithOverflow' Text='aa xxxxxxxxxx bb'/>", L"aa xx", 1,
     {{L"aa"}, {L"xxxxxxxxxx"}, {L"bb"}}},
    {"nowrap-breaks-only-at-line-feeds", L"<TextBlock Text='aa bb cc&#10;dd'/>", L"", 5, {{L"aa bb cc"}, {L"dd"}}},
    {"leading-blanks-stay-on-the-first-line-only",
     L"<TextBlock TextWrapping='Wrap' Text='  aa bb&#10;  cc'/>", L"  aa", 1, {{L"  aa"}, {L"bb"}, {L"cc"}}},
    {"leading-blanks-after-a-line-feed-go-without-wrapping", L"<TextBlock Text='  aa bb&#10;  cc'/>", L"", 200,
     {{L"  aa bb"}, {L"cc"}}},
    {"a-word-across-inlines-moves-as-one",
     L"<TextBlock TextWrapping='Wrap'>aaa <Bold>b</Bold>bbb</TextBlock>", L"aaa b", 1,
     {{L"aaa"}, {L"b", L"bbb"}}},
    {"trimming-does-nothing-while-wrapping",
     L"<TextBlock TextWrapping='Wrap' TextTrimming='CharacterEllipsis' Text='aa aa'/>", L"aa", 1,
     {{L"aa"}, {L"aa"}}},
    {"character-ellipsis-cuts-after-the-last-character-that-fits",
     L"<TextBlock TextTrimming='CharacterEllipsis' Text='xxxxxxxxxx'/>", L"xxxx...", 1, {{L"xxxx", L"..."}}},
    {"character-ellipsis-leaves-fitting-lines-alone",
     L"<TextBlock TextTrimming='CharacterEllipsis' Text='xx&#10;xxxxxxxxxx'/>", L"xxx...", 1,
     {{L"xx"}, {L"xxx", L"..."}}},
    {"word-ellipsis-cuts-at-the-last-blank-that-fits",
     L"<TextBlock TextTrimming='WordEllipsis' Text='aaa bbb ccc ddd'/>", L"aaa bbb c...", 1,
     {{L"aaa bbb", L"..."}}},
    {"word-ellipsis-cuts-between-pieces",
     L"<TextBlock TextTrimming='WordEllipsis'>aaa<Bold>bbbbbbbbb</Bold></TextBlock>", L"aaa...", 2,
     {{L"aaa", L"", L"..."}}},
    {"word-ellipsis-falls-back-to-characters-in-a-first-piece",
     L"<TextBlock TextTrimming='WordEllipsis' Text='xxxxxxxxxx'/>", L"xxxx...", 1, {{L"xxxx", L"..."}}},
    {"an-ellipsis-wider-than-the-line-leaves-an-empty-piece",
     L"<TextBlock TextTrimming='CharacterEllipsis' Text='xxxx'/>", L"", 2, {{L"", L"..."}}},
    {"justify-keeps-every-word-a-piece", L"<TextBlock TextWrapping='Wrap' TextAlignment='Justify' Text='aa bb cc'/>",
     L"aa bb", 2, {{L"aa", L" bb"}, {L"cc"}}},
};

// Each row on each back end: the toolkit starts GDI+, so the drawing context
// of a context that allows it draws with GDI+, and one that does not with
// GDI.
class TextBlockEdges : public TextBlockTest,
                       public ::testing::WithParamInterface<std::tuple<EdgeRow, bool>> {};

TEST_P(TextBlockEdges, FormatIntoTheseLinesWithMeasuredBoxes) {
  const EdgeRow& row = std::get<0>(GetParam());
  const bool bGdiPlus = std::get<1>(GetParam());
  Context()->EnableGdiPlus(bGdiPlus ? TRUE : FALSE);
  {
    CKTPMarkupDrawingContext dc(Context());
    ASSERT_EQ(dc.GetDeviceContext()->GetRuntimeClass(),
              bGdiPlus ? RUNTIME_CLASS(CKTPMarkupGdiPlusDeviceContext) : RUNTIME_CLASS(CKTPMarkupDeviceContext));
  }
  CKTPMarkupAutoPtr<CKTPMarkupTextBlock> pTextBlock(Parse(row.markup));
  ASSERT_NE(pTextBlock.Get(), nullptr);
  const int nWidth = static_cast<int>(BlockWidth(row.widthText)) + row.extra;
  LayOut(pTextBlock, nWidth);
  EXPECT_EQ(LinesOf(pTextBlock), row.lines);
  ExpectMeasuredBoxes(pTextBlock);
  float fWidest = 0;
  for (const CKTPMarkupTextBlock::CLine& line : pTextBlock->GetLines()) fWidest = std::max(fWidest, line.cx);
  EXPECT_EQ(pTextBlock->GetDesiredSize().cx, std::min(nWidth, static_cast<int>(fWidest)));
}

INSTANTIATE_TEST_SUITE_P(Rows, TextBlockEdges, ::testing::Combine(::testing::ValuesIn(kEdgeRows), ::testing::Bool()),
                         [](const ::testing::TestParamInfo<std::tuple<EdgeRow, bool>>& info) {
                           std::string name;
                           for (const char* p = std::get<0>(info.param).name; *p; ++p) name += *p == '-' ? '_' : *p;
                           return name + (std::get<1>(info.param) ? "_GdiPlus" : "_Gdi");
                         });

// ---- arranging -----------------------------------------------------------------------

TEST_F(TextBlockTest, JustifySpreadsTheSlackOverTheGapsOfWrappedLinesOnly) {
  // Four words on the first line, three gaps, two pixels to spread: a
  // pixel for each gap while any is left.
  CKTPMarkupAutoPtr<CKTPMarkupTextBlock> pTextBlock(
      Parse(L"<TextBlock TextWrapping='Wrap' TextAlignment='Justify' Padding='3,0,5,0' Text='a b c d e'/>"));
  const int nWidth = static_cast<int>(BlockWidth(L"a b c d")) + 2;
  LayOut(pTextBlock, nWidth + 8);
  ASSERT_EQ(LinesOf(pTextBlock), (Lines{{L"a", L" b", L" c", L" d"}, {L"e"}}));
  const auto& segments = pTextBlock->GetSegments();
  const float shifts[] = {0, 1, 2, 2};
  for (int i = 0; i < 4; ++i)
    EXPECT_FLOAT_EQ(segments[static_cast<size_t>(i)].fHorizontalOffset, 3 + shifts[i]) << i;
  EXPECT_FLOAT_EQ(segments[4].fHorizontalOffset, 3) << "the last line stays left";

  // A line ended by a line feed is no wrapped line.
  CKTPMarkupAutoPtr<CKTPMarkupTextBlock> pFed(
      Parse(L"<TextBlock TextWrapping='Wrap' TextAlignment='Justify' Text='a b&#10;c'/>"));
  LayOut(pFed, 400);
  for (const auto& segment : pFed->GetSegments()) EXPECT_FLOAT_EQ(segment.fHorizontalOffset, 0);
}

TEST_F(TextBlockTest, RightAndCenterAlignAgainstTheArrangedWidth) {
  const struct {
    LPCWSTR alignment;
    int nShift2;  // twice the shift, for the halving
  } rows[] = {{L"Left", 0}, {L"Right", 2}, {L"Center", 1}};
  for (const auto& row : rows) {
    CKTPMarkupAutoPtr<CKTPMarkupTextBlock> pTextBlock(
        Parse((std::wstring(L"<TextBlock TextAlignment='") + row.alignment + L"' Text='abc'/>").c_str()));
    const int nText = static_cast<int>(BlockWidth(L"abc"));
    CKTPMarkupDrawingContext dc(Context());
    pTextBlock->Measure(&dc, nText, 100);
    // Arranged 41 pixels wider than measured: the line keeps its break and
    // moves.
    pTextBlock->Arrange(RECT{0, 0, nText + 41, 50});
    EXPECT_FLOAT_EQ(pTextBlock->GetSegments()[0].fHorizontalOffset, static_cast<float>(41 * row.nShift2 / 2))
        << row.alignment;
  }
}

TEST_F(TextBlockTest, PiecesSitOnTheCommonBaselineOrWhereTheirAlignmentPutsThem) {
  CKTPMarkupAutoPtr<CKTPMarkupTextBlock> pTextBlock(Parse(
      L"<TextBlock>aa<Run FontSize='30'>BB</Run><Run BaselineAlignment='Subscript'>cc</Run>"
      L"<Run BaselineAlignment='Top'>dd</Run></TextBlock>"));
  LayOut(pTextBlock, 500);
  ASSERT_EQ(LinesOf(pTextBlock), (Lines{{L"aa", L"BB", L"cc", L"dd"}}));
  const auto& line = pTextBlock->GetLines()[0];
  const auto& segments = pTextBlock->GetSegments();
  auto baseline = [&](size_t i) {
    return segments[i].y + segments[i].fVerticalOffset + segments[i].cy - static_cast<float>(segments[i].nDescent);
  };
  // The line is as tall as the tallest ascent plus the deepest descent.
  const float fAscent = std::max(segments[0].cy - segments[0].nDescent, segments[1].cy - segments[1].nDescent);
  const float fDescent = static_cast<float>(std::max(segments[0].nDescent, segments[1].nDescent));
  EXPECT_FLOAT_EQ(line.cy, fAscent + fDescent);
  EXPECT_GT(segments[1].cy, segments[0].cy) << "the larger font";
  EXPECT_FLOAT_EQ(baseline(0), baseline(1));
  EXPECT_FLOAT_EQ(baseline(2), baseline(0) + line.fMaxDescent * 0.5f) << "subscript: half the deepest descent lower";
  EXPECT_FLOAT_EQ(segments[3].fVerticalOffset, 0) << "top: at the line's top";
}

// ---- the formatting cache and its cost ---------------------------------------------------

TEST_F(TextBlockTest, MeasuringAgainWithTheSameWidthFormatsOnceUntilInvalidated) {
  CKTPMarkupAutoPtr<CKTPMarkupTextBlock> pTextBlock(NewTextBlock());
  CKTPMarkupAutoPtr<CCountingRun> pRun(NewCountingRun(L"one two three four"));
  pRun->AddRef();
  ASSERT_TRUE(pTextBlock->GetInlines()->Add(pRun));
  pTextBlock->SetValue(CKTPMarkupTextBlock::m_pTextWrappingProperty, CKTPMarkupEnum::CreateValue(ktpMarkupWrap));
  {
    CKTPMarkupDrawingContext dc(Context());
    pTextBlock->MeasureOverride(&dc, 60, 100);
    EXPECT_NE(dc.GetFont(), nullptr) << "formatting selects the run's font";
  }
  EXPECT_EQ(pRun->m_nPrepares, 1);
  const int nMeasures = pRun->m_nMeasures;
  const auto lines = LinesOf(pTextBlock);
  {
    CKTPMarkupDrawingContext dc(Context());
    pTextBlock->MeasureOverride(&dc, 60, 100);
    EXPECT_EQ(dc.GetFont(), nullptr) << "the same width touches no drawing context";
  }
  EXPECT_EQ(pRun->m_nPrepares, 1);
  EXPECT_EQ(pRun->m_nMeasures, nMeasures);
  EXPECT_EQ(LinesOf(pTextBlock), lines);

  LayOut(pTextBlock, 60);
  const int nPrepares = pRun->m_nPrepares;
  pTextBlock->InvalidateMeasure();
  EXPECT_EQ(pRun->m_nPrepares, nPrepares + 1) << "an invalidated measure formats again";
  EXPECT_EQ(LinesOf(pTextBlock), lines);

  // A drawing context that asks for it gets a formatting every time.
  struct CRemeasuringDC : CKTPMarkupDrawingContext {
    using CKTPMarkupDrawingContext::CKTPMarkupDrawingContext;
    BOOL IsRemeasureRequired() const override { return TRUE; }
  } dc(Context());
  pTextBlock->MeasureOverride(&dc, 60, 100);
  pTextBlock->MeasureOverride(&dc, 60, 100);
  EXPECT_EQ(pRun->m_nPrepares, nPrepares + 3);
  EXPECT_EQ(pTextBlock->GetFormattedWidth(), -1);
}

// A text measured at another width is formatted again only when its lines
// could differ there: lines that neither wrap nor trim never do, and a text
// wrapped or trimmed at 0, 1 and 2 pixels (every character wider than that)
// or at 100,000 and 100,001 pixels keeps its lines. Every width gets the
// lines a fresh text block makes for it.
TEST_F(TextBlockTest, TextIsFormattedAgainOnlyForAWidthWhereItsLinesCouldDiffer) {
  const struct {
    const char* name;
    int nWrapping;
    int nTrimming;
    int nMostPrepares;  // for the eight widths below
  } rows[] = {
      {"no wrap, no trimming", ktpMarkupNoWrap, ktpMarkupTrimmingNone, 1},
      {"wrap", ktpMarkupWrap, ktpMarkupTrimmingNone, 5},
      {"no wrap, character ellipsis", ktpMarkupNoWrap, ktpMarkupCharacterEllipsis, 5},
      {"no wrap, word ellipsis", ktpMarkupNoWrap, ktpMarkupWordEllipsis, 5},
  };
  const int widths[] = {60, 0, 1, 2, 59, 61, 100000, 100001};
  for (const auto& row : rows) {
    SCOPED_TRACE(row.name);
    auto made = [&](CCountingRun* pRun) {
      CKTPMarkupTextBlock* pTextBlock = NewTextBlock();
      pRun->AddRef();
      EXPECT_TRUE(pTextBlock->GetInlines()->Add(pRun));
      pTextBlock->SetValue(CKTPMarkupTextBlock::m_pTextWrappingProperty, CKTPMarkupEnum::CreateValue(row.nWrapping));
      pTextBlock->SetValue(CKTPMarkupTextBlock::m_pTextTrimmingProperty, CKTPMarkupEnum::CreateValue(row.nTrimming));
      return pTextBlock;
    };
    CKTPMarkupAutoPtr<CCountingRun> pRun(NewCountingRun(L"one two three four"));
    CKTPMarkupAutoPtr<CKTPMarkupTextBlock> pTextBlock(made(pRun));
    for (int nWidth : widths) {
      CKTPMarkupDrawingContext dc(Context());
      const SIZE size = pTextBlock->MeasureOverride(&dc, nWidth, 100);
      CKTPMarkupAutoPtr<CCountingRun> pFreshRun(NewCountingRun(L"one two three four"));
      CKTPMarkupAutoPtr<CKTPMarkupTextBlock> pFresh(made(pFreshRun));
      const SIZE sizeFresh = pFresh->MeasureOverride(&dc, nWidth, 100);
      EXPECT_EQ(LinesOf(pTextBlock), LinesOf(pFresh)) << nWidth;
      EXPECT_EQ(size.cx, sizeFresh.cx) << nWidth;
      EXPECT_EQ(size.cy, sizeFresh.cy) << nWidth;
      EXPECT_EQ(pTextBlock->GetFormattedWidth(), nWidth);
    }
    EXPECT_LE(pRun->m_nPrepares, row.nMostPrepares);
    // A change of wrapping invalidates the measure, which formats again.
    const int nPrepares = pRun->m_nPrepares;
    LayOut(pTextBlock, 60);
    pTextBlock->SetValue(CKTPMarkupTextBlock::m_pTextWrappingProperty,
                         CKTPMarkupEnum::CreateValue(row.nWrapping == ktpMarkupNoWrap ? ktpMarkupWrap : ktpMarkupNoWrap));
    LayOut(pTextBlock, 60);
    EXPECT_GT(pRun->m_nPrepares, nPrepares);
  }
}

// A text with a line for every character (wrapped in a box narrower than
// one) holds its pieces and lines in about the room they need: growing them
// by doubling would touch memory twice their size, and the first touch of
// memory is most of what formatting such a text costs. Whatever the text
// looks like at its start, the room stays within a piece per character.
TEST_F(TextBlockTest, ALineForEveryCharacterTakesAboutTheRoomItsLinesNeed) {
  std::wstring blanksFirst;
  for (int i = 0; i < 20000; ++i) blanksFirst += L"W ";
  const struct {
    const char* name;
    std::wstring text;
    double dMostRoom;  // for the pieces and lines there are
  } rows[] = {
      {"one word", std::wstring(70000, L'W'), 1.25},
      // The first third has a line for every other character.
      {"a word after many short ones", blanksFirst + std::wstring(70000, L'W'), 2.0},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(row.name);
    CKTPMarkupAutoPtr<CKTPMarkupTextBlock> pTextBlock(NewTextBlock());
    pTextBlock->SetValue(CKTPMarkupTextBlock::m_pTextWrappingProperty, CKTPMarkupEnum::CreateValue(ktpMarkupWrap));
    CKTPMarkupAutoPtr<CKTPMarkupRun> pRun(NewRun(row.text.c_str()));
    pRun->AddRef();
    ASSERT_TRUE(pTextBlock->GetInlines()->Add(pRun));
    LayOut(pTextBlock, 1);
    const auto& segments = pTextBlock->GetSegments();
    const auto& lines = pTextBlock->GetLines();
    ASSERT_GE(lines.size(), 70000u);
    EXPECT_LE(static_cast<double>(segments.capacity()), row.dMostRoom * static_cast<double>(segments.size()));
    EXPECT_LE(static_cast<double>(lines.capacity()), row.dMostRoom * static_cast<double>(lines.size()));
    EXPECT_LE(segments.capacity(), row.text.size() + 8);
  }
}

// Formatting measures each character a bounded number of times, however
// the text is cut: no piece is measured again from its start per character
// or per word.
TEST_F(TextBlockTest, FormattingMeasuresEachCharacterABoundedNumberOfTimes) {
  std::wstring words;
  while (words.size() < 20000) words += L"lorem ipsum dolor ";
  const std::wstring word(20000, L'x');
  const struct {
    const char* name;
    const std::wstring* text;
    int nWrapping;
    int nTrimming;
    int nWidth;
  } rows[] = {
      {"a long word wrapped", &word, ktpMarkupWrap, ktpMarkupTrimmingNone, 150},
      // A line per character: the rest of the word, measured whole per
      // line, would cost the word's length on each of 20,000 lines.
      {"a long word a character a line", &word, ktpMarkupWrap, ktpMarkupTrimmingNone, 0},
      {"a long word overflowing", &word, ktpMarkupWrapWithOverflow, ktpMarkupTrimmingNone, 150},
      {"words wrapped", &words, ktpMarkupWrap, ktpMarkupTrimmingNone, 300},
      {"words wrapped wide", &words, ktpMarkupWrap, ktpMarkupTrimmingNone, 20000},
      {"words on one line", &words, ktpMarkupNoWrap, ktpMarkupTrimmingNone, 300},
      // Cut far into the line: a walk over the fitting prefixes would
      // measure thousands of characters per character.
      {"a long word cut", &word, ktpMarkupNoWrap, ktpMarkupCharacterEllipsis, 60000},
      {"words cut at a blank", &words, ktpMarkupNoWrap, ktpMarkupWordEllipsis, 60000},
  };
  for (const auto& row : rows) {
    CKTPMarkupAutoPtr<CKTPMarkupTextBlock> pTextBlock(NewTextBlock());
    CKTPMarkupAutoPtr<CCountingRun> pRun(NewCountingRun(row.text->c_str()));
    pRun->AddRef();
    ASSERT_TRUE(pTextBlock->GetInlines()->Add(pRun));
    pTextBlock->SetValue(CKTPMarkupTextBlock::m_pTextWrappingProperty, CKTPMarkupEnum::CreateValue(row.nWrapping));
    pTextBlock->SetValue(CKTPMarkupTextBlock::m_pTextTrimmingProperty, CKTPMarkupEnum::CreateValue(row.nTrimming));
    CKTPMarkupDrawingContext dc(Context());
    pTextBlock->MeasureOverride(&dc, row.nWidth, 100);
    // Doubling and halving over a line's prefixes costs about 4 log2 of the
    // line's length; a plain walk would cost the line's length per line.
    const double dChars = static_cast<double>(row.text->size());
    EXPECT_LT(static_cast<double>(pRun->m_nMeasuredChars), 64 * dChars) << row.name;
    std::printf("%s: %.1f characters measured per character, %d measurements\n", row.name,
                static_cast<double>(pRun->m_nMeasuredChars) / dChars, pRun->m_nMeasures);
    EXPECT_GT(pTextBlock->GetLines().size(), 0u) << row.name;
  }
}

// ---- the same lines as the rules read plainly ---------------------------------------------

TEST_F(TextBlockTest, RandomTextFormatsIntoTheSameLinesAsThePlainReadingOfTheRules) {
  // The plain reading measures a piece joined from several words whole; the
  // text block adds up their widths and measures the piece once. The two
  // agree where widths add up, as GDI's do.
  Context()->EnableGdiPlus(FALSE);
  std::mt19937 random(20261213);
  const wchar_t* const separators[] = {L" ", L" ", L" ", L"  ", L"\n", L"\t", L"\r\n", L"\n\n", L" \n "};
  const struct {
    int nWrapping, nTrimming;
    BOOL bJustify;
  } modes[] = {{ktpMarkupWrap, 0, FALSE},
               {ktpMarkupWrap, 0, TRUE},
               {ktpMarkupWrapWithOverflow, 0, FALSE},
               {ktpMarkupWrapWithOverflow, 0, TRUE},
               {ktpMarkupNoWrap, ktpMarkupTrimmingNone, FALSE},
               {ktpMarkupNoWrap, ktpMarkupCharacterEllipsis, FALSE},
               {ktpMarkupNoWrap, ktpMarkupWordEllipsis, FALSE}};
  int nCompared = 0, nWrapped = 0, nTrimmed = 0;
  for (int nCase = 0; nCase < 480; ++nCase) {
    std::wstring text;
    const int nWords = std::uniform_int_distribution<int>(1, 14)(random);
    for (int i = 0; i < nWords; ++i) {
      if (std::uniform_int_distribution<int>(0, 4)(random) == 0 || i > 0)
        text += separators[std::uniform_int_distribution<size_t>(0, std::size(separators) - 1)(random)];
      text += std::wstring(std::uniform_int_distribution<size_t>(1, 12)(random),
                           static_cast<wchar_t>(L'a' + std::uniform_int_distribution<int>(0, 6)(random)));
    }
    if (std::uniform_int_distribution<int>(0, 5)(random) == 0) text += L" ";
    const auto& mode = modes[static_cast<size_t>(nCase / 2) % std::size(modes)];
    const int nWidth = std::uniform_int_distribution<int>(0, 160)(random);

    CKTPMarkupAutoPtr<CKTPMarkupTextBlock> pTextBlock(NewTextBlock());
    // A plain run is read and measured directly; a run of a derived class
    // through the inline layout interface: both give the same lines.
    CKTPMarkupAutoPtr<CKTPMarkupRun> pRun(nCase % 2 ? NewCountingRun(text.c_str()) : NewRun(text.c_str()));
    pRun->AddRef();
    ASSERT_TRUE(pTextBlock->GetInlines()->Add(pRun));
    pTextBlock->SetValue(CKTPMarkupTextBlock::m_pTextWrappingProperty, CKTPMarkupEnum::CreateValue(mode.nWrapping));
    pTextBlock->SetValue(CKTPMarkupTextBlock::m_pTextTrimmingProperty, CKTPMarkupEnum::CreateValue(mode.nTrimming));
    if (mode.bJustify)
      pTextBlock->SetValue(CKTPMarkupTextBlock::m_pTextAlignmentProperty,
                           CKTPMarkupEnum::CreateValue(ktpMarkupTextAlignJustify));
    CKTPMarkupDrawingContext dc(Context());
    // The same text block measured again at widths near and far, as a
    // window being resized does: each gets its own lines, whether they were
    // made again or kept.
    const int nOther = std::uniform_int_distribution<int>(0, 160)(random);
    for (const int nMeasured : {nWidth, nWidth + 1, std::max(0, nWidth - 1), nOther}) {
      pTextBlock->MeasureOverride(&dc, nMeasured, 100);
      const PlainLines expected =
          FormatPlainly(dc, pRun, text, nMeasured, mode.nWrapping, mode.nTrimming, mode.bJustify);
      const PlainLines actual = PlainLinesOf(pTextBlock, pRun);
      ASSERT_EQ(actual, expected) << "case " << nCase << ", width " << nMeasured << " after " << nWidth
                                  << ", wrapping " << mode.nWrapping << ", trimming " << mode.nTrimming
                                  << ", justify " << mode.bJustify << ": \"" << Narrow(text) << "\"";
      ++nCompared;
      for (const PlainLine& line : actual) {
        nWrapped += line.bWrapped;
        nTrimmed += !line.pieces.empty() && line.pieces.back().nStart < 0 && mode.nTrimming != 0;
      }
    }
  }
  EXPECT_EQ(nCompared, 4 * 480);
  // The cases reach the breaking and the trimming.
  EXPECT_GT(nWrapped, 50);
  EXPECT_GT(nTrimmed, 10);
}

// The widths a plain run is measured with: one pass over every prefix,
// each piece the difference of two. They must be what the drawing context
// measures for the piece itself, in plain, bold and italic faces.
// The GDI back end gives every prefix's width of a text in one pass, and the
// text block measures its plain runs that way, several runs of one font and
// thousands of characters at a time. Every piece of runs in two fonts (runs
// of one font beside each other, texts longer than one pass) is as wide as
// the prefix widths of its own run's text say, at every width.
TEST_F(TextBlockTest, PrefixWidthsGiveEveryPieceItsMeasuredWidth) {
  Context()->EnableGdiPlus(FALSE);
  std::mt19937 random(5);
  auto words = [&](size_t nChars) {
    std::wstring text;
    while (text.size() < nChars) {
      text += std::wstring(std::uniform_int_distribution<size_t>(1, 12)(random), L'A' + (text.size() % 23));
      text += L"  W,iVf"[std::uniform_int_distribution<int>(0, 6)(random)];
    }
    return text;
  };
  std::wstring markup = L"<TextBlock TextWrapping='Wrap'>";
  for (const size_t nChars : {30, 5000, 7, 9000, 40}) {
    markup += L"<Run Text='" + words(nChars) + L"'/><Run Text='" + words(nChars / 3 + 1) + L"'/>";
    markup += L"<Bold><Run Text='" + words(nChars / 2 + 1) + L"'/></Bold>";
  }
  markup += L"</TextBlock>";
  CKTPMarkupAutoPtr<CKTPMarkupTextBlock> pTextBlock(Parse(markup.c_str()));
  ASSERT_TRUE(pTextBlock);
  for (const int nWidth : {90, 700, 0x7FFFFFFF}) {
    LayOut(pTextBlock, nWidth);
    CKTPMarkupDrawingContext dc(Context());
    const CKTPMarkupRun* pLast = nullptr;
    std::vector<int> extents;
    int nPieces = 0;
    for (const auto& segment : pTextBlock->GetSegments()) {
      auto* pRun = static_cast<CKTPMarkupRun*>(segment.pInline);
      if (pRun == nullptr || pRun->GetType() != CKTPMarkupRun::GetClassType() || pRun->GetFont() == nullptr) continue;
      const auto nText = reinterpret_cast<KTPMARKUPTEXTPOSITION>(pRun->GetText());
      if (pRun != pLast) {
        // The run's own text alone, in one pass.
        const int nLength = static_cast<int>(wcslen(pRun->GetText()));
        extents.assign(static_cast<size_t>(nLength), 0);
        SIZE size = {};
        dc.SetFont(pRun->GetFont());
        ASSERT_TRUE(dc.GetPrefixExtents(pRun->GetText(), nLength, extents.data(), &size));
        pLast = pRun;
      }
      const int nStart = static_cast<int>((segment.nStart - nText) / 2);
      const int nEnd = static_cast<int>((segment.nEnd - nText) / 2);
      const int nExpected = nEnd > nStart ? extents[static_cast<size_t>(nEnd - 1)] - (nStart ? extents[static_cast<size_t>(nStart - 1)] : 0) : 0;
      EXPECT_EQ(static_cast<float>(nExpected), segment.cx) << "width " << nWidth << " [" << nStart << ", " << nEnd << ")";
      ++nPieces;
    }
    EXPECT_GT(nPieces, 5) << "width " << nWidth;
  }
}

TEST_F(TextBlockTest, LongPlainRunsFormatAsRunsAskedThroughTheInlineInterface) {
  std::wstring text;
  std::mt19937 random(3);
  while (text.size() < 12000) {
    text += std::wstring(std::uniform_int_distribution<size_t>(1, 40)(random), L'a' + (text.size() % 7));
    text += std::uniform_int_distribution<int>(0, 30)(random) == 0 ? L"\n" : L" ";
  }
  const struct {
    int nWrapping, nTrimming, nWidth;
  } modes[] = {{ktpMarkupWrap, 0, 90},
               {ktpMarkupWrap, 0, 3000},
               {ktpMarkupWrapWithOverflow, 0, 200},
               {ktpMarkupNoWrap, ktpMarkupCharacterEllipsis, 700},
               {ktpMarkupNoWrap, ktpMarkupWordEllipsis, 700}};
  for (const auto& mode : modes) {
    CKTPMarkupAutoPtr<CKTPMarkupRun> pPlain(NewRun(text.c_str()));
    CKTPMarkupAutoPtr<CKTPMarkupRun> pAsked(NewCountingRun(text.c_str()));
    std::vector<PlainLines> lines;
    std::vector<std::vector<float>> widths;
    for (CKTPMarkupRun* pRun : {pPlain.Get(), pAsked.Get()}) {
      CKTPMarkupAutoPtr<CKTPMarkupTextBlock> pTextBlock(NewTextBlock());
      pRun->AddRef();
      ASSERT_TRUE(pTextBlock->GetInlines()->Add(pRun));
      pTextBlock->SetValue(CKTPMarkupTextBlock::m_pTextWrappingProperty, CKTPMarkupEnum::CreateValue(mode.nWrapping));
      pTextBlock->SetValue(CKTPMarkupTextBlock::m_pTextTrimmingProperty, CKTPMarkupEnum::CreateValue(mode.nTrimming));
      LayOut(pTextBlock, mode.nWidth);
      lines.push_back(PlainLinesOf(pTextBlock, pRun));
      widths.emplace_back();
      for (const auto& segment : pTextBlock->GetSegments()) widths.back().push_back(segment.cx);
    }
    EXPECT_GT(lines[0].size(), 0u);
    EXPECT_EQ(lines[0], lines[1]) << "wrapping " << mode.nWrapping << " width " << mode.nWidth;
    EXPECT_EQ(widths[0], widths[1]) << "wrapping " << mode.nWrapping << " width " << mode.nWidth;
  }
}

// ---- inlines edited by scripts ---------------------------------------------------------------

TEST_F(TextBlockTest, AfterScriptsInsertAndRemoveInlinesAMeasureVisitsEveryLeafOnce) {
  CKTPMarkupAutoPtr<CKTPMarkupTextBlock> pTextBlock(NewTextBlock());
  LayOut(pTextBlock, 10000);
  IDispatch* pInlines = pTextBlock->GetInlines()->GetIDispatch(FALSE);
  std::mt19937 random(7);
  std::vector<CKTPMarkupInline*> model;  // the leaves as the collection should hold them
  for (int nStep = 0; nStep < 300; ++nStep) {
    const bool bInsert = model.empty() || std::uniform_int_distribution<int>(0, 2)(random) != 0;
    if (bInsert) {
      CKTPMarkupInline* pItem = nullptr;
      CKTPMarkupInline* pLeaf = nullptr;
      const std::wstring text = L"r" + std::to_wstring(nStep);
      if (nStep % 5 == 0) {
        // A span holding one run: the walk goes down into it.
        auto* pSpan = static_cast<CKTPMarkupSpan*>(Context()->CreateMarkupObject(CKTPMarkupBold::GetClassType()));
        CKTPMarkupRun* pRun = NewRun(text.c_str());
        ASSERT_TRUE(pSpan->GetInlines()->Add(pRun));
        pItem = pSpan;
        pLeaf = pRun;
      } else {
        pItem = pLeaf = NewRun(text.c_str());
      }
      const int nIndex = nStep % 3 == 0 ? 0 : std::uniform_int_distribution<int>(0, static_cast<int>(model.size()))(random);
      EXPECT_EQ(Invoke(pInlines, 3, DISPATCH_METHOD, {I4(nIndex), Dispatch(pItem->GetIDispatch(FALSE))}, nullptr), S_OK);
      pItem->Release();
      model.insert(model.begin() + nIndex, pLeaf);
    } else {
      const int nIndex = std::uniform_int_distribution<int>(0, static_cast<int>(model.size()) - 1)(random);
      EXPECT_EQ(Invoke(pInlines, 5, DISPATCH_METHOD, {I4(nIndex)}, nullptr), S_OK);
      model.erase(model.begin() + nIndex);
    }
    // The script's change measured the text block again.
    std::vector<CKTPMarkupInline*> seen;
    for (const auto& segment : pTextBlock->GetSegments())
      if (segment.pInline && !segment.IsEmpty()) seen.push_back(segment.pInline);
    ASSERT_EQ(seen, model) << "step " << nStep;
  }
}

// ---- hit testing ------------------------------------------------------------------------------

TEST_F(TextBlockTest, HitTestsAnswerTheInlineUnderThePoint) {
  CKTPMarkupAutoPtr<CKTPMarkupTextBlock> pTextBlock(
      Parse(L"<TextBlock>aaa<Bold>bbb</Bold><Border Width='20' Height='12' Background='Red'/></TextBlock>"));
  LayOut(pTextBlock, 500);
  const auto& segments = pTextBlock->GetSegments();
  ASSERT_EQ(segments.size(), 3u);
  auto inside = [&](size_t i) {
    const auto& s = segments[i];
    return POINT{static_cast<int>(s.x + s.fHorizontalOffset + s.cx / 2), static_cast<int>(s.y + s.fVerticalOffset + s.cy / 2)};
  };
  const POINT ptRun = inside(0), ptBold = inside(1), ptBox = inside(2);
  EXPECT_EQ(pTextBlock->HitTestCore(ptRun.x, ptRun.y), segments[0].pInline);
  EXPECT_EQ(pTextBlock->HitTestCore(ptBold.x, ptBold.y), segments[1].pInline);
  auto* pContainer = static_cast<CKTPMarkupInlineUIContainer*>(segments[2].pInline);
  EXPECT_EQ(pTextBlock->HitTestCore(ptBox.x, ptBox.y), pContainer->GetChild()) << "the embedded element's own hit";
  EXPECT_EQ(pTextBlock->HitTestCore(499, 400), pTextBlock.Get()) << "nothing there";
  // The embedded element was arranged in its piece's box.
  const RECT& rc = pContainer->GetChild()->GetFinalRect();
  EXPECT_EQ(rc.left, static_cast<int>(segments[2].x));
  EXPECT_EQ(rc.right - rc.left, 20);
}

// ---- Text and automation ------------------------------------------------------------------------

TEST_F(TextBlockTest, TextReplacesTheInlinesAndScriptsReadItOnlyFromOneRun) {
  CKTPMarkupAutoPtr<CKTPMarkupTextBlock> pTextBlock(Parse(L"<TextBlock>aa<Bold>bb</Bold></TextBlock>"));
  IDispatch* pDispatch = pTextBlock->GetIDispatch(FALSE);
  VARIANT result;
  ::VariantInit(&result);
  ASSERT_EQ(Invoke(pDispatch, 512, DISPATCH_PROPERTYGET, {}, &result), S_OK);
  EXPECT_STREQ(result.bstrVal, L"") << "two inlines: no text";
  ::VariantClear(&result);

  VARIANT text = Bstr(L"new text");
  ASSERT_EQ(Invoke(pDispatch, 512, DISPATCH_PROPERTYPUT, {text}, nullptr), S_OK);
  ::VariantClear(&text);
  ASSERT_EQ(pTextBlock->GetInlines()->GetCount(), 1);
  ASSERT_EQ(Invoke(pDispatch, 512, DISPATCH_PROPERTYGET, {}, &result), S_OK);
  EXPECT_STREQ(result.bstrVal, L"new text");
  ::VariantClear(&result);
  LayOut(pTextBlock, 500);
  EXPECT_EQ(LinesOf(pTextBlock), (Lines{{L"new text"}}));

  // A number is text too; Inlines cannot be replaced.
  ASSERT_EQ(Invoke(pDispatch, 512, DISPATCH_PROPERTYPUT, {I4(42)}, nullptr), S_OK);
  EXPECT_STREQ(static_cast<CKTPMarkupRun*>(pTextBlock->GetInlines()->GetInline(0))->GetText(), L"42");
  EXPECT_NE(Invoke(pDispatch, 513, DISPATCH_PROPERTYPUT, {Dispatch(pDispatch)}, nullptr), S_OK);
}

TEST_F(TextBlockTest, ScriptsStoreTheKeywordTheyName) {
  CKTPMarkupAutoPtr<CKTPMarkupTextBlock> pTextBlock(NewTextBlock());
  IDispatch* pDispatch = pTextBlock->GetIDispatch(FALSE);
  const struct {
    DISPID dispid;
    LONG nPut;
    LONG nRead;
  } rows[] = {
      {500, 1, 1}, {500, 2, 2},  {500, 0, 0}, {500, -1, 2},  // a script's true keeps its old meaning
      {501, 1, 1}, {501, 7, 2},  {502, 1, 1}, {502, 3, 3},  {503, 1, 1}, {503, 2, 2}, {503, 9, 2},
  };
  for (const auto& row : rows) {
    ASSERT_EQ(Invoke(pDispatch, row.dispid, DISPATCH_PROPERTYPUT, {I4(row.nPut)}, nullptr), S_OK);
    VARIANT result;
    ::VariantInit(&result);
    ASSERT_EQ(Invoke(pDispatch, row.dispid, DISPATCH_PROPERTYGET, {}, &result), S_OK);
    EXPECT_EQ(result.lVal, row.nRead) << row.dispid << " <- " << row.nPut;
  }
}

// ---- drawing ---------------------------------------------------------------------------------------

TEST_F(TextBlockTest, DecorationsAreDrawnInTheColourOfWhoeverSetThem) {
  // An underline set on a span, drawn under a blue run inside it: in the
  // span's red. A strikethrough in the run's own colour.
  CKTPMarkupAutoPtr<CKTPMarkupTextBlock> pTextBlock(
      Parse(L"<TextBlock FontSize='24'><Underline Foreground='#FF0000'>xx<Run Foreground='#0000FF'>mmmm</Run>"
            L"</Underline><Run Foreground='#00A000' TextDecorations='Strikethrough'>mmmm</Run></TextBlock>"));
  CTestCanvas canvas(400, 80);
  DrawOn(pTextBlock, canvas, 400, 80);
  const auto& segments = pTextBlock->GetSegments();
  ASSERT_EQ(segments.size(), 3u);
  auto box = [&](size_t i) {
    const auto& s = segments[i];
    return RECT{static_cast<int>(s.x + s.fHorizontalOffset), static_cast<int>(s.y + s.fVerticalOffset),
                static_cast<int>(s.x + s.fHorizontalOffset + s.cx), static_cast<int>(s.y + s.fVerticalOffset + s.cy)};
  };
  // Under the blue run, below its baseline: a red bar across the piece.
  const RECT rcBlue = box(1);
  const int nBaseline = rcBlue.bottom - segments[1].nDescent;
  EXPECT_GE(RowsWithBarOf(canvas, RGB(255, 0, 0), rcBlue.left + 1, rcBlue.right - 1, nBaseline, rcBlue.bottom), 1)
      << "a red underline under the blue run";
  EXPECT_EQ(RowsWithBarOf(canvas, RGB(255, 0, 0), rcBlue.left + 1, rcBlue.right - 1, rcBlue.top, nBaseline - 1), 0)
      << "nothing red above the baseline";
  EXPECT_GT(CountOf(canvas, RGB(0, 0, 255), rcBlue), 10) << "the run's own blue text";
  // The green run: a bar across it between the baseline and the top.
  const RECT rcGreen = box(2);
  const int nGreenBaseline = rcGreen.bottom - segments[2].nDescent;
  EXPECT_GE(RowsWithBarOf(canvas, RGB(0, 0xA0, 0), rcGreen.left + 1, rcGreen.right - 1, rcGreen.top + 2,
                                 nGreenBaseline - 2),
            1)
      << "a strikethrough across the green run";
  canvas.SaveForViewing("decorations");
}

TEST_F(TextBlockTest, BackgroundsAndTheDefaultColourArePainted) {
  Context()->SetDefaultTextColor(RGB(0, 0x80, 0));
  CKTPMarkupAutoPtr<CKTPMarkupTextBlock> pTextBlock(
      Parse(L"<TextBlock Background='#FFFF00' FontSize='24'>mmm<Run Background='#00FFFF'>mmm</Run></TextBlock>"));
  CTestCanvas canvas(300, 60);
  DrawOn(pTextBlock, canvas, 300, 60);
  EXPECT_EQ(canvas.Pixel(290, 50), RGB(255, 255, 0)) << "the text block's background fills its area";
  const auto& segments = pTextBlock->GetSegments();
  ASSERT_EQ(segments.size(), 2u);
  const int x = static_cast<int>(segments[1].x) + 1, y = static_cast<int>(segments[1].y) + 1;
  EXPECT_EQ(canvas.Pixel(x, y), RGB(0, 255, 255)) << "the run's own background in its box";
  const RECT rcFirst = {0, 0, static_cast<int>(segments[0].cx), static_cast<int>(segments[0].cy)};
  EXPECT_GT(CountOf(canvas, RGB(0, 0x80, 0), rcFirst), 10) << "text without a foreground in the default colour";
  canvas.SaveForViewing("backgrounds");
}

// A line thousands of characters long is drawn only as far as the clip
// shows it (the system lays out every character it is given, however few
// it shows: a million-character word cost seconds a paint on GDI+), and
// what is shown is what drawing the whole line shows there, on both back
// ends.
TEST_F(TextBlockTest, ALongLineIsDrawnOnlyAsFarAsTheClipShowsItAndLooksTheSame) {
  // A drawing context that counts the characters it is asked to draw.
  struct CCountingDC : CKTPMarkupDrawingContext {
    using CKTPMarkupDrawingContext::CKTPMarkupDrawingContext;
    void DrawTextLine(LPCWSTR lpszText, int nLength, const RECT* pRect) override {
      m_nDrawn += nLength;
      CKTPMarkupDrawingContext::DrawTextLine(lpszText, nLength, pRect);
    }
    int m_nDrawn = 0;
  };
  std::wstring text;
  while (text.size() < 4000) text += L"Wrapped lines of words, each a little longer: Mmm Www Iii. ";
  for (const BOOL bGdiPlus : {FALSE, TRUE}) {
    SCOPED_TRACE(bGdiPlus ? "GDI+" : "GDI");
    Context()->EnableGdiPlus(bGdiPlus);
    CKTPMarkupAutoPtr<CKTPMarkupTextBlock> pTextBlock(NewTextBlock());
    CKTPMarkupAutoPtr<CKTPMarkupRun> pRun(NewRun(text.c_str()));
    pRun->AddRef();
    ASSERT_TRUE(pTextBlock->GetInlines()->Add(pRun));
    CTestCanvas shown(200, 30), whole(200, 30);
    int nDrawn = 0;
    {
      CCountingDC dc(Context(), shown.GetDC());
      pTextBlock->Measure(&dc, 0x7FFFFFFF, 30);
      pTextBlock->Arrange(RECT{0, 0, 200, 30});
      pTextBlock->Render(&dc);
      nDrawn = dc.m_nDrawn;
    }
    ASSERT_EQ(pTextBlock->GetSegments().size(), 1u) << "one piece";
    EXPECT_LT(nDrawn, 200) << "characters drawn for 200 pixels of a line of " << text.size();
    {
      // The whole line, as the run drew it before.
      CKTPMarkupDrawingContext dc(Context(), whole.GetDC());
      dc.SetFont(pRun->GetFont());
      CKTPMarkupAutoPtr<CKTPMarkupSolidColorBrush> pColour(
          new CKTPMarkupSolidColorBrush(Context()->GetDefaultTextColor()));
      dc.SetTextColor(pColour);
      const CKTPMarkupTextBlock::CLineSegment& segment = pTextBlock->GetSegments()[0];
      const RECT rc = {0, 0, static_cast<int>(segment.cx), static_cast<int>(segment.cy)};
      dc.DrawTextLine(text.c_str(), static_cast<int>(text.size()), &rc);
      dc.SetTextColor(nullptr);
      dc.SetFont(nullptr);
    }
    int nDifferent = 0, nInk = 0;
    for (int y = 0; y < 30; ++y) {
      for (int x = 0; x < 200; ++x) {
        nDifferent += shown.Pixel(x, y) != whole.Pixel(x, y);
        nInk += shown.Pixel(x, y) != RGB(255, 255, 255);
      }
    }
    EXPECT_EQ(nDifferent, 0);
    EXPECT_GT(nInk, 200) << "the text was drawn";
    shown.SaveForViewing(bGdiPlus ? "long-line-shown-gdiplus" : "long-line-shown-gdi");
  }
}

// ---- the markup tooltip look ------------------------------------------------------------------------

// The look that shows markup lays out and draws its text block: far
// narrower than the markup's own text, which it shows as written only when
// the markup does not parse.
TEST_F(TextBlockTest, TheMarkupTooltipLookShowsItsTextBlock) {
  CKTPToolTipContext* pContext = new CKTPToolTipContext;
  pContext->SetStyle(CKTPToolTipContext::ktpToolTipMarkup);
  {
    CKTPToolTipContext::CMarkupToolTip tip(pContext);
    KTPTOOLTIPTOOL markup, broken, plain;
    markup.strText = L"<TextBlock><Bold>Save</Bold> the document</TextBlock>";
    broken.strText = L"<TextBlock><Bold>Save</Bold> the document";
    plain.strText = L"Save the document";
    const CSize szBroken = tip.GetToolSize(&broken);
    const CSize szPlain = tip.GetToolSize(&plain);
    const CSize szMarkup = tip.GetToolSize(&markup);
    EXPECT_LT(szMarkup.cx, szBroken.cx - 60) << "the tags are not shown";
    EXPECT_GT(szMarkup.cx, szPlain.cx - 10) << "the text is";
    EXPECT_LT(szMarkup.cy, szPlain.cy * 2) << "on one line";

    CTestCanvas canvas(szMarkup.cx, szMarkup.cy);
    CDC* pDC = CDC::FromHandle(canvas.GetDC());
    tip.DrawContent(pDC, &markup, CRect(0, 0, szMarkup.cx, szMarkup.cy));
    int nInk = 0;
    for (int y = 0; y < szMarkup.cy; ++y)
      for (int x = 0; x < szMarkup.cx; ++x) nInk += canvas.Pixel(x, y) != RGB(255, 255, 255);
    EXPECT_GT(nInk, 40) << "the text is drawn";
    canvas.SaveForViewing("markup_tooltip");
  }
  pContext->InternalRelease();
}

}  // namespace
