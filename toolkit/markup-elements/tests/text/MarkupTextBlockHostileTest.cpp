// Hostile text for the text block, generated here: brace expressions nested
// up to 10,000 deep in Text, spans nested past what the parser takes, a
// million-character word without blanks, 10,000 line feeds (in Text and as
// elements), a 1,000-character FontFamily, and scripts inserting and
// removing inlines in random orders. Each case runs in a child process of
// this program with a time limit; every text that gives a tree is measured
// at hostile widths (0, 1, narrow, unbounded) with every wrapping and
// trimming, and drawn. No crash, no hang. The child writes one summary
// line to a file.
//
// Every case runs on both back ends. The full sizes run on GDI; on GDI+ the
// million-character word and the line feeds run smaller, because Wine's
// GDI+ measures and draws text slowly (a GdipMeasureString costs some tens
// of microseconds, and a million-character word at a width of one pixel
// is a million lines, each measured), not because formatting grows faster
// than the text there.
#include <gtest/gtest.h>

#include "tests/testkit/WaitMargins.h"
#include "toolkit/markup/tests/testkit/HostileChild.h"
#include "toolkit/markup/tests/testkit/MarkupRenderFixture.h"

#include <windows.h>

#include <cstdio>
#include <cstring>
#include <functional>
#include <random>
#include <regex>
#include <string>
#include <vector>

#include "toolkit/common/core/KTPMarkup.h"
#include "toolkit/markup-elements/text/KTPMarkupInlineCollection.h"
#include "toolkit/markup-elements/text/KTPMarkupRun.h"
#include "toolkit/markup-elements/text/KTPMarkupSpan.h"
#include "toolkit/markup-elements/text/KTPMarkupTextBlock.h"
#include "toolkit/markup/context/KTPMarkupContext.h"
#include "toolkit/markup/model/KTPMarkupString.h"
#include "toolkit/markup/tests/testkit/MarkupInputFixture.h"
#include "toolkit/markup/values/KTPMarkupEnum.h"

namespace {

// A child's backstop: the slowest case took 12.4 s on a busy machine
// (three checkouts testing side by side on eight cores). Below the
// program's own time-out, so that a hang is named by its case.
constexpr DWORD kTimeLimitMs = 90000;
const wchar_t kCaseVariable[] = L"KTP_TEXTBLOCK_HOSTILE_CASE";
const wchar_t kSummaryVariable[] = L"KTP_TEXTBLOCK_HOSTILE_SUMMARY";

std::string Narrow(const std::wstring& text) {
  std::string narrow;
  for (wchar_t ch : text) narrow += ch >= 32 && ch < 128 ? static_cast<char>(ch) : '?';
  return narrow;
}

std::wstring Repeat(const std::wstring& piece, int nTimes) {
  std::wstring text;
  text.reserve(piece.size() * static_cast<size_t>(nTimes));
  for (int i = 0; i < nTimes; ++i) text += piece;
  return text;
}

// ---- The child side ----

struct Outcomes {
  BOOL bGdiPlus = FALSE;
  int trees = 0;
  int refused = 0;
  int odd = 0;  // a text block whose size or lines make no sense: never allowed
  long long lines = 0;
  markup_render_test::Surface surface{200, 200};

  // Parses the text; a tree is measured and drawn as it is, and, when it
  // is a text block, with every wrapping and trimming.
  void Text(const std::wstring& text) {
    CKTPMarkupContext* pContext = KTPMarkupCreateContext(nullptr, TRUE);
    pContext->EnableGdiPlus(bGdiPlus);
    CKTPMarkupUIElement* pElement = KTPMarkupParseText(pContext, text.c_str());
    if (pElement) {
      ++trees;
      Exercise(pElement);
      if (pElement->IsKindOfType(CKTPMarkupTextBlock::GetClassType())) {
        auto* pTextBlock = static_cast<CKTPMarkupTextBlock*>(pElement);
        const std::pair<int, int> modes[] = {{ktpMarkupWrap, 0},
                                             {ktpMarkupWrapWithOverflow, 0},
                                             {ktpMarkupNoWrap, ktpMarkupCharacterEllipsis},
                                             {ktpMarkupNoWrap, ktpMarkupWordEllipsis}};
        for (const auto& mode : modes) {
          pTextBlock->SetValue(CKTPMarkupTextBlock::m_pTextWrappingProperty, CKTPMarkupEnum::CreateValue(mode.first));
          pTextBlock->SetValue(CKTPMarkupTextBlock::m_pTextTrimmingProperty, CKTPMarkupEnum::CreateValue(mode.second));
          Exercise(pElement);
        }
      }
    } else {
      ++refused;
    }
    KTPMarkupReleaseElement(pElement);
    KTPMarkupReleaseContext(pContext, TRUE);
  }

  void Exercise(CKTPMarkupUIElement* pElement) {
    for (const int cx : {0x7FFFFFFF, 0, 1, 37, 400}) {
      const SIZE sz = KTPMarkupMeasureElement(pElement, cx, 0x7FFFFFFF);
      if (sz.cx < 0 || sz.cy < 0 || sz.cx > cx) ++odd;
      Check(pElement);
    }
    for (const RECT& rc : {RECT{0, 0, 200, 200}, RECT{-50, -7, 3, 150}, RECT{0, 0, 0x7FFF, 0x7FFF}})
      KTPMarkupRenderElement(pElement, surface.Get(), &rc);
  }

  // The lines of a text block hold their segments in order, top to bottom.
  void Check(CKTPMarkupUIElement* pElement) {
    if (!pElement->IsKindOfType(CKTPMarkupTextBlock::GetClassType())) return;
    const auto* pTextBlock = static_cast<CKTPMarkupTextBlock*>(pElement);
    int nNext = 0;
    float fTop = 0;
    for (const auto& line : pTextBlock->GetLines()) {
      if (line.nFirstSegment != nNext || line.nSegments <= 0 || line.cy < 0) ++odd;
      for (int i = 0; i < line.nSegments; ++i) {
        const auto& segment = pTextBlock->GetSegments()[static_cast<size_t>(line.nFirstSegment + i)];
        if (segment.y != fTop || segment.cx < 0) ++odd;
      }
      nNext += line.nSegments;
      fTop += line.cy;
    }
    if (static_cast<size_t>(nNext) != pTextBlock->GetSegments().size()) ++odd;
    lines += static_cast<long long>(pTextBlock->GetLines().size());
  }

  std::string Summary() const {
    return "trees=" + std::to_string(trees) + " refused=" + std::to_string(refused) + " odd=" + std::to_string(odd) +
           " lines=" + std::to_string(lines);
  }
};

// Scripts insert and remove runs and spans in random orders; after each
// change the text block is measured (the collection asks for it) and drawn.
void EditInlines(Outcomes& o, unsigned nSeed, int nSteps) {
  using markup_input_test::Dispatch;
  using markup_input_test::I4;
  using markup_input_test::Invoke;
  CKTPMarkupContext* pContext = KTPMarkupCreateContext(nullptr, TRUE);
  pContext->EnableGdiPlus(o.bGdiPlus);
  CKTPMarkupUIElement* pElement = KTPMarkupParseText(pContext, L"<TextBlock TextWrapping='Wrap'>a <Bold>b</Bold></TextBlock>");
  if (pElement == nullptr) {
    ++o.refused;
    KTPMarkupReleaseContext(pContext, TRUE);
    return;
  }
  ++o.trees;
  auto* pTextBlock = static_cast<CKTPMarkupTextBlock*>(pElement);
  KTPMarkupMeasureElement(pElement, 120, 0x7FFFFFFF);
  std::mt19937 random(nSeed);
  // The collections scripts hold: a span removed from the tree leaves its
  // inner collection with the script, still callable.
  std::vector<IDispatch*> collections = {pTextBlock->GetInlines()->GetIDispatch(TRUE)};
  for (int nStep = 0; nStep < nSteps; ++nStep) {
    IDispatch* pCollection = collections[std::uniform_int_distribution<size_t>(0, collections.size() - 1)(random)];
    VARIANT count;
    ::VariantInit(&count);
    Invoke(pCollection, 1, DISPATCH_PROPERTYGET, {}, &count);
    const int nCount = count.vt == VT_I4 ? count.lVal : 0;
    const int nKind = std::uniform_int_distribution<int>(0, 9)(random);
    if (nKind < 6) {
      CKTPMarkupObject* pItem = nullptr;
      if (nKind == 0) {
        auto* pSpan = static_cast<CKTPMarkupSpan*>(pContext->CreateMarkupObject(CKTPMarkupSpan::GetClassType()));
        collections.push_back(pSpan->GetInlines()->GetIDispatch(TRUE));
        pItem = pSpan;
      } else {
        auto* pRun = static_cast<CKTPMarkupRun*>(pContext->CreateMarkupObject(CKTPMarkupRun::GetClassType()));
        pRun->SetText(CKTPMarkupString::CreateValue(nKind == 1 ? L"\n" : nKind == 2 ? L" x y " : L"word"));
        pItem = pRun;
      }
      const int nIndex = nStep % 2 ? 0 : std::uniform_int_distribution<int>(-1, nCount + 1)(random);
      // The collection takes a reference of its own; a refused item (a
      // ring, a second parent) goes with the one dropped here.
      Invoke(pCollection, 3, DISPATCH_METHOD, {I4(nIndex), Dispatch(pItem->GetIDispatch(FALSE))}, nullptr);
      pItem->Release();
    } else if (nKind < 9) {
      const int nIndex = std::uniform_int_distribution<int>(-1, nCount)(random);
      Invoke(pCollection, 5, DISPATCH_METHOD, {I4(nIndex)}, nullptr);
    } else {
      Invoke(pCollection, 4, DISPATCH_METHOD, {}, nullptr);
    }
    o.Check(pElement);
    KTPMarkupMeasureElement(pElement, nStep % 3 ? 120 : 7, 0x7FFFFFFF);
    const RECT rc = {0, 0, 200, 200};
    KTPMarkupRenderElement(pElement, o.surface.Get(), &rc);
  }
  for (IDispatch* pCollection : collections) pCollection->Release();
  KTPMarkupReleaseElement(pElement);
  KTPMarkupReleaseContext(pContext, TRUE);
}

using CaseBody = std::function<void(Outcomes&)>;

struct HostileCase {
  const char* name;
  CaseBody body;
  const char* expected;  // a regular expression the summary must match
};

const std::vector<HostileCase>& Cases() {
  static const std::vector<HostileCase> cases = {
      {"brace-nesting",
       [](Outcomes& o) {
         for (const int nDepth : {1, 10, 100, 1000, 10000}) {
           o.Text(L"<TextBlock Text='" + Repeat(L"{", nDepth) + Repeat(L"}", nDepth) + L"'/>");
           o.Text(L"<TextBlock Text='" + Repeat(L"{x:Static ", nDepth) + Repeat(L"}", nDepth) + L"'/>");
           o.Text(L"<TextBlock Text='{}" + Repeat(L"{", nDepth) + L"'/>");
           o.Text(L"<TextBlock FontFamily='" + Repeat(L"{StaticResource ", nDepth) + Repeat(L"}", nDepth) +
                  L"'>x</TextBlock>");
         }
         // Spans nested up to what the parser takes, and beyond.
         for (const int nDepth : {200, 10000}) {
           o.Text(L"<TextBlock>" + Repeat(L"<Span>", nDepth) + L"deep" + Repeat(L"</Span>", nDepth) + L"</TextBlock>");
         }
       },
       "trees=[1-9][0-9]* refused=[1-9][0-9]* odd=0 lines=[1-9][0-9]*"},
      {"million-character-word",
       [](Outcomes& o) {
         const std::wstring word(o.bGdiPlus ? 20000 : 1000000, L'x');
         o.Text(L"<TextBlock TextWrapping='Wrap' Text='" + word + L"'/>");
         o.Text(L"<TextBlock TextAlignment='Justify'>a <Bold>" + word + L"</Bold> b</TextBlock>");
       },
       "trees=2 refused=0 odd=0 lines=[1-9][0-9]*"},
      {"ten-thousand-line-feeds",
       [](Outcomes& o) {
         const int nLines = o.bGdiPlus ? 1000 : 10000;
         o.Text(L"<TextBlock Text='" + Repeat(L"&#10;", nLines) + L"'/>");
         o.Text(L"<TextBlock Text='" + Repeat(L"a&#13;&#10; ", nLines) + L"'/>");
         o.Text(L"<TextBlock TextAlignment='Center'>" + Repeat(L"<LineBreak/>", nLines) + L"</TextBlock>");
       },
       "trees=3 refused=0 odd=0 lines=[1-9][0-9]*"},
      {"long-font-family",
       [](Outcomes& o) {
         const std::wstring family(1000, L'F');
         o.Text(L"<TextBlock FontFamily='" + family + L"' Text='abc def'/>");
         o.Text(L"<TextBlock>a<Run FontFamily='Tahoma" + family + L"' FontSize='30'>b c</Run></TextBlock>");
         o.Text(L"<TextBlock FontFamily='" + std::wstring(100000, L'G') + L"' TextDecorations='Underline'>x</TextBlock>");
       },
       "trees=3 refused=0 odd=0 lines=[1-9][0-9]*"},
      {"inline-edits",
       [](Outcomes& o) {
         for (unsigned nSeed = 1; nSeed <= 4; ++nSeed) EditInlines(o, nSeed, 500);
       },
       "trees=4 refused=0 odd=0 lines=[1-9][0-9]*"},
  };
  return cases;
}

// ---- The parent side ----

// Where the drawing context cannot make a GDI+ back end, the GDI+ case runs
// on GDI again: it still must not crash or hang.
std::string CaseName(const HostileCase& c, BOOL bGdiPlus) { return std::string(c.name) + (bGdiPlus ? "/gdiplus" : "/gdi"); }

using ChildResult = markup_test::HostileChildResult;

ChildResult RunChild(const std::string& caseName) {
  const std::wstring name(caseName.begin(), caseName.end());
  return markup_test::RunHostileChild({L"MarkupTextBlockHostileChild.RunsTheCaseItIsGiven", L"ktp_textblock_",
                                       kCaseVariable, kSummaryVariable, name, {}, kTimeLimitMs});
}

}  // namespace

// The child: runs the case its parent named and writes what the texts gave.
TEST(MarkupTextBlockHostileChild, RunsTheCaseItIsGiven) {
  const std::string name = Narrow(markup_test::HostileEnvironment(kCaseVariable));
  if (name.empty()) GTEST_SKIP() << "runs only as a child of the hostile corpus";
  for (const HostileCase& c : Cases()) {
    for (const BOOL bGdiPlus : {FALSE, TRUE}) {
      if (name != CaseName(c, bGdiPlus)) continue;
      Outcomes outcomes;
      outcomes.bGdiPlus = bGdiPlus;
      c.body(outcomes);
      ASSERT_TRUE(markup_test::HostileWriteAll(markup_test::HostileEnvironment(kSummaryVariable), outcomes.Summary()));
      return;
    }
  }
  FAIL() << "no case " << name;
}

TEST(MarkupTextBlockHostile, EveryTextGivesATreeOrNoneAndEveryTextBlockFormatsAndDrawsInTime) {
  for (const HostileCase& c : Cases()) {
    for (const BOOL bGdiPlus : {FALSE, TRUE}) {
      const std::string name = CaseName(c, bGdiPlus);
      SCOPED_TRACE(name);
      const DWORD dwStart = ::GetTickCount();
      const ChildResult child = RunChild(name);
      ASSERT_TRUE(child.started) << "the child could not be started: error " << child.startError;
      EXPECT_FALSE(child.timedOut);
      EXPECT_EQ(0u, child.exitCode) << child.output.substr(0, 2000);
      EXPECT_TRUE(std::regex_match(child.summary, std::regex(c.expected))) << child.summary;
      const DWORD dwSpent = ::GetTickCount() - dwStart;
      testkit::noteWait("hostile child", dwSpent, kTimeLimitMs);
      std::printf("%s: %lu ms of %lu ms, %s\n", name.c_str(), dwSpent, kTimeLimitMs, child.summary.c_str());
    }
  }
}
