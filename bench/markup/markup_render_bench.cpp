// The markup drawing code: a gradient over a 4,000-pixel square clipped to
// a 100 x 100 surface against the same gradient over a 100 x 100 square on
// it (near 1: only what shows is computed), and the path language reading
// one text of 100,000 commands against ten texts of 10,000 (near 1: linear).
#include "bench/harness/bench.h"
#include "bench/harness/BenchToolkit.h"

#include <windows.h>

#include <string>

#include "toolkit/common/core/KTPApplication.h"
#include "toolkit/markup/context/KTPMarkupContext.h"
#include "toolkit/markup/graphics/KTPMarkupGradientBrush.h"
#include "toolkit/markup/graphics/KTPMarkupPoint.h"
#include "toolkit/markup/model/KTPMarkupType.h"
#include "toolkit/markup/render/drawing/KTPMarkupDrawingContext.h"
#include "toolkit/markup/render/paths/KTPMarkupPathDataBuilder.h"
#include "toolkit/markup/values/KTPMarkupColor.h"
#include "toolkit/markup/values/KTPMarkupDouble.h"

namespace {

// A diagonal gradient (every pixel computed) of three stops.
CKTPMarkupLinearGradientBrush* MakeGradient(CKTPMarkupContext* pContext) {
  // The caller takes over the returned brush and must release it; the clipped-gradient figure does
  // so before it releases the context.
  auto* pBrush = static_cast<CKTPMarkupLinearGradientBrush*>(
      CKTPMarkupLinearGradientBrush::GetClassType()->CreateObject(pContext));
  pBrush->SetValue(CKTPMarkupLinearGradientBrush::m_pStartPointProperty, new CKTPMarkupPoint(0.0, 0.0));
  // The end differs from the start in both x and y, so the colour changes along rows as well as
  // down columns.
  pBrush->SetValue(CKTPMarkupLinearGradientBrush::m_pEndPointProperty, new CKTPMarkupPoint(1.0, 0.7));
  const struct {
    COLORREF clr;
    double dOffset;
  } stops[] = {{RGB(255, 0, 0), 0.0}, {RGB(0, 255, 0), 0.5}, {RGB(0, 0, 255), 1.0}};
  for (const auto& stop : stops) {
    auto* pStop = new CKTPMarkupGradientStop();
    pStop->SetValue(CKTPMarkupGradientStop::m_pColorProperty, new CKTPMarkupColor(stop.clr));
    pStop->SetValue(CKTPMarkupGradientStop::m_pOffsetProperty, new CKTPMarkupDouble(stop.dOffset));
    pBrush->GetGradientStops()->Add(pStop);
  }
  return pBrush;
}

// Builds an opening move followed by nCommands commands, taken in turn from the twelve below. Both
// sizes used here leave a remainder of 4 (100,000 = 12 x 8,333 + 4 and 10,000 = 12 x 833 + 4), so
// each text ends on "h -2" and the mix of commands is nearly the same.
std::wstring PathText(int nCommands) {
  static const wchar_t* const kCommands[] = {L"L 10 10",
                                             L"l 1,-1",
                                             L"H 20",
                                             L"h -2",
                                             L"V 5",
                                             L"v 3",
                                             L"C 1 2 3 4 5 6",
                                             L"S 7 8 9 10",
                                             L"Q 1,2 3 4",
                                             L"T 5 5",
                                             L"A 5 5 30 0 1 20 20",
                                             L"Z"};
  // The move gives the first command a current point to draw from; it comes on top of nCommands.
  std::wstring text = L"M 0 0";
  for (int i = 0; i < nCommands; ++i) {
    text += L' ';
    text += kCommands[i % (sizeof(kCommands) / sizeof(kCommands[0]))];
  }
  return text;
}

}  // namespace

KESTRO_BENCH_FIGURE(markup_gradient_clipped) {
  bench::StartToolkit();
  constexpr int kFills = 50;
  auto* pContext = new CKTPMarkupContext();
  pContext->EnableGdiPlus(FALSE);
  CKTPMarkupLinearGradientBrush* pBrush = MakeGradient(pContext);
  HDC hScreen = ::GetDC(nullptr);
  HDC hDC = ::CreateCompatibleDC(hScreen);
  // Made from the screen's DC because a new memory DC holds a monochrome bitmap, and a bitmap
  // compatible with that would be monochrome too.
  HBITMAP hBitmap = ::CreateCompatibleBitmap(hScreen, 100, 100);
  ::ReleaseDC(nullptr, hScreen);
  HGDIOBJ hOld = ::SelectObject(hDC, hBitmap);

  // The large square sits so that the surface shows a part of its middle.
  auto fill = [&](const RECT& rc) {
    // Built once per call, so its cost is spread over 50 fills and weighs equally on both sides.
    CKTPMarkupDrawingContext dc(pContext, hDC);
    for (int i = 0; i < kFills; ++i) dc.GetDeviceContext()->FillRectangle(rc, pBrush);
  };
  bench::Result result = bench::compare(
      100.0 * 100.0 * kFills,
      [&] {
        // The surface shows 1950 to 2050 of the square's 4,000 pixels on each axis. Computing the
        // whole square would mean 16,000,000 pixels a fill instead of 10,000, 1,600 times the
        // work.
        fill(RECT{-1950, -1950, 2050, 2050});
      },
      [&] {
        fill(RECT{0, 0, 100, 100});
      });

  ::SelectObject(hDC, hOld);
  ::DeleteObject(hBitmap);
  ::DeleteDC(hDC);
  pBrush->Release();
  pContext->Release();
  result.note = "gradient over 4,000 x 4,000 clipped to 100 x 100 vs over 100 x 100 (near 1: work area only)";
  return result;
}

KESTRO_BENCH_FIGURE(markup_path_text_growth) {
  bench::StartToolkit();
  // Both texts are built before the comparison, so only parsing is timed.
  const std::wstring large = PathText(100000);
  const std::wstring small = PathText(10000);
  auto parse = [](const std::wstring& text) {
    // A new builder for each parse, so no run starts with the points of the one before.
    CKTPMarkupPathDataBuilder builder;
    builder.Parse(nullptr, text.c_str(), static_cast<int>(text.size()));
    bench::keep(builder.GetPoints());
  };
  // Both sides read about 100,000 commands. A parser whose time grew with the square of the length
  // would show about 10 here: 100,000 squared against ten times 10,000 squared.
  bench::Result result = bench::compare(
      100000.0, [&] { parse(large); },
      [&] {
        for (int i = 0; i < 10; ++i) parse(small);
      });
  result.note = "one path text of 100,000 commands vs ten of 10,000 (near 1: linear)";
  return result;
}
