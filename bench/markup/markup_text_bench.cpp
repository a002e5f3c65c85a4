// The text block's formatting through the GDI back end:
// - a 10,000-character paragraph wrapped at 400 pixels, measured and
//   arranged, against one GetTextExtentExPointW of the same text in the
//   same font (the system's own fit of every prefix: at most 3);
// - 100,000 characters against 10,000 for one over-long word wrapped, a
//   paragraph on one line, and that line cut with either ellipsis (near 10:
//   linear in the text, at most 12).
#include "bench/harness/bench.h"
#include "bench/harness/BenchToolkit.h"

#include <windows.h>

#include <string>
#include <vector>

#include "toolkit/common/core/KTPApplication.h"
#include "toolkit/markup-elements/text/KTPMarkupInlineCollection.h"
#include "toolkit/markup-elements/text/KTPMarkupRun.h"
#include "toolkit/markup-elements/text/KTPMarkupTextBlock.h"
#include "toolkit/markup/context/KTPMarkupContext.h"
#include "toolkit/markup/graphics/KTPMarkupFont.h"
#include "toolkit/markup/model/KTPMarkupString.h"
#include "toolkit/markup/render/drawing/KTPMarkupDrawingContext.h"
#include "toolkit/markup/values/KTPMarkupEnum.h"

namespace {

std::wstring Paragraph(size_t nChars) {
  static const wchar_t* const words[] = {L"lorem", L"ipsum", L"dolor", L"sit", L"amet,", L"consectetur",
                                         L"adipiscing", L"elit", L"sed", L"do", L"eiusmod", L"tempor"};
  std::wstring text;
  for (size_t i = 0; text.size() < nChars; ++i) {
    text += words[i % std::size(words)];
    text += L' ';
  }
  text.resize(nChars);
  return text;
}

// A text block holding one run of the text, in a context that draws
// through GDI (or GDI+ where asked) with a fixed font.
struct CBenchText {
  CKTPMarkupContext* pContext = new CKTPMarkupContext();
  CKTPMarkupTextBlock* pTextBlock = nullptr;
  int nWidth;

  CBenchText(const std::wstring& text, int nWrapping, int nTrimming, int nWidthIn, BOOL bGdiPlus = FALSE)
      : nWidth(nWidthIn) {
    pContext->EnableGdiPlus(bGdiPlus);
    LOGFONTW lf = {};
    lf.lfHeight = -13;
    lf.lfWeight = FW_NORMAL;
    wcscpy_s(lf.lfFaceName, L"Tahoma");
    pContext->SetDefaultFont(lf);
    pTextBlock =
        static_cast<CKTPMarkupTextBlock*>(pContext->CreateMarkupObject(CKTPMarkupTextBlock::GetClassType()));
    auto* pRun = static_cast<CKTPMarkupRun*>(pContext->CreateMarkupObject(CKTPMarkupRun::GetClassType()));
    pRun->SetText(CKTPMarkupString::CreateValue(text.c_str(), static_cast<int>(text.size())));
    pTextBlock->GetInlines()->Add(pRun);
    pTextBlock->SetValue(CKTPMarkupTextBlock::m_pTextWrappingProperty, CKTPMarkupEnum::CreateValue(nWrapping));
    pTextBlock->SetValue(CKTPMarkupTextBlock::m_pTextTrimmingProperty, CKTPMarkupEnum::CreateValue(nTrimming));
  }
  ~CBenchText() {
    pTextBlock->Release();
    pContext->Release();
  }
  CBenchText(const CBenchText&) = delete;
  CBenchText& operator=(const CBenchText&) = delete;

  // Formats anew each time: the width moves by a pixel, so the lines made
  // for the last width do not stand.
  void LayOut(CKTPMarkupDrawingContext& dc) {
    nWidth ^= 1;
    pTextBlock->Measure(&dc, nWidth, 0x7FFFFFFF);
    const SIZE sz = pTextBlock->GetDesiredSize();
    pTextBlock->Arrange(RECT{0, 0, nWidth, sz.cy});
  }
};

// One kind of text at 100,000 characters against 10,000.
bench::Result Growth(const std::wstring& large, const std::wstring& small, int nWrapping, int nTrimming,
                     const char* lpszNote, BOOL bGdiPlus = FALSE) {
  bench::StartToolkit();
  CBenchText textLarge(large, nWrapping, nTrimming, 400, bGdiPlus);
  CBenchText textSmall(small, nWrapping, nTrimming, 400, bGdiPlus);
  CKTPMarkupDrawingContext dcLarge(textLarge.pContext);
  CKTPMarkupDrawingContext dcSmall(textSmall.pContext);
  bench::Result result = bench::compare(
      static_cast<double>(large.size()), [&] { textLarge.LayOut(dcLarge); }, [&] { textSmall.LayOut(dcSmall); }, 7);
  result.note = lpszNote;
  return result;
}

}  // namespace

KESTRO_BENCH_FIGURE(markup_text_block_paragraph) {
  bench::StartToolkit();
  const std::wstring text = Paragraph(10000);
  CBenchText bench(text, ktpMarkupWrap, ktpMarkupTrimmingNone, 400);
  CKTPMarkupDrawingContext dc(bench.pContext);

  // The same font on a DC of its own for the system's fit.
  CKTPMarkupAutoPtr<CKTPMarkupFont> pFont(bench.pContext->GetFont(bench.pContext->GetDefaultFont()));
  HDC hDC = ::CreateCompatibleDC(nullptr);
  CKTPMarkupDrawingContext dcFont(bench.pContext, hDC);
  dcFont.SetFont(pFont);
  std::vector<int> extents(text.size());
  bench::Result result = bench::compare(
      static_cast<double>(text.size()), [&] { bench.LayOut(dc); },
      [&] {
        SIZE size = {};
        ::GetTextExtentExPointW(hDC, text.c_str(), static_cast<int>(text.size()), 0, nullptr, extents.data(), &size);
        bench::keep(&size);
      },
      15);
  dcFont.SetFont(nullptr);
  ::DeleteDC(hDC);
  result.note = "a 10,000-character paragraph wrapped at 400 pixels vs GetTextExtentExPointW of it (at most 3)";
  return result;
}

KESTRO_BENCH_FIGURE(markup_text_block_long_word_growth) {
  return Growth(std::wstring(100000, L'x'), std::wstring(10000, L'x'), ktpMarkupWrap, ktpMarkupTrimmingNone,
                "one word of 100,000 characters wrapped vs 10,000 (near 10, at most 12)");
}

KESTRO_BENCH_FIGURE(markup_text_block_no_wrap_growth) {
  return Growth(Paragraph(100000), Paragraph(10000), ktpMarkupNoWrap, ktpMarkupTrimmingNone,
                "a 100,000-character paragraph on one line vs 10,000 (near 10, at most 12)");
}

KESTRO_BENCH_FIGURE(markup_text_block_character_ellipsis_growth) {
  return Growth(Paragraph(100000), Paragraph(10000), ktpMarkupNoWrap, ktpMarkupCharacterEllipsis,
                "a 100,000-character line cut with a character ellipsis vs 10,000 (near 10, at most 12)");
}

KESTRO_BENCH_FIGURE(markup_text_block_word_ellipsis_growth) {
  return Growth(Paragraph(100000), Paragraph(10000), ktpMarkupNoWrap, ktpMarkupWordEllipsis,
                "a 100,000-character line cut at a word with an ellipsis vs 10,000 (near 10, at most 12)");
}

// The same growth where the back end measures each piece itself (GDI+):
// no measurement may depend on more text than its line holds.
KESTRO_BENCH_FIGURE(markup_text_block_long_word_growth_gdiplus) {
  return Growth(std::wstring(100000, L'x'), std::wstring(10000, L'x'), ktpMarkupWrap, ktpMarkupTrimmingNone,
                "GDI+: one word of 100,000 characters wrapped vs 10,000 (near 10, at most 12)", TRUE);
}

KESTRO_BENCH_FIGURE(markup_text_block_no_wrap_growth_gdiplus) {
  return Growth(Paragraph(100000), Paragraph(10000), ktpMarkupNoWrap, ktpMarkupTrimmingNone,
                "GDI+: a 100,000-character paragraph on one line vs 10,000 (near 10, at most 12)", TRUE);
}

KESTRO_BENCH_FIGURE(markup_text_block_character_ellipsis_growth_gdiplus) {
  return Growth(Paragraph(100000), Paragraph(10000), ktpMarkupNoWrap, ktpMarkupCharacterEllipsis,
                "GDI+: a 100,000-character line cut with a character ellipsis vs 10,000 (near 10, at most 12)", TRUE);
}

KESTRO_BENCH_FIGURE(markup_text_block_word_growth_gdiplus) {
  return Growth(Paragraph(100000), Paragraph(10000), ktpMarkupWrap, ktpMarkupTrimmingNone,
                "GDI+: a 100,000-character paragraph wrapped at 400 pixels vs 10,000 (near 10, at most 12)", TRUE);
}
