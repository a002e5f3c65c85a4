// The scroll viewer: one line scrolled (alternately down and up) in a viewer
// 400 x 300 over a text block of 10,000 lines, and the host's repaint of
// what the scroll invalidated (its window's update region as the clip),
// against drawing a text block of only the lines the viewport shows, through
// the GDI back end into the same memory DC (at most 1.5: a scroll costs
// about what the lines on screen cost to draw, not what the content holds).
#include "bench/harness/bench.h"

#include <windows.h>

#include <functional>
#include <string>

#include "toolkit/common/core/KTPApplication.h"
#include "toolkit/markup-elements/scrolling/KTPMarkupScrollViewer.h"
#include "toolkit/markup-elements/text/KTPMarkupInlineCollection.h"
#include "toolkit/markup-elements/text/KTPMarkupRun.h"
#include "toolkit/markup-elements/text/KTPMarkupTextBlock.h"
#include "toolkit/markup/context/KTPMarkupContext.h"
#include "toolkit/markup/model/KTPMarkupString.h"
#include "toolkit/markup/render/drawing/KTPMarkupDrawingContext.h"

namespace {

constexpr int kWidth = 400;
constexpr int kHeight = 300;

// A text block of the lines "Line N of the content", separated by line breaks.
CKTPMarkupTextBlock* NewLines(CKTPMarkupContext* pContext, int nLines) {
  auto* pTextBlock =
      static_cast<CKTPMarkupTextBlock*>(pContext->CreateMarkupObject(CKTPMarkupTextBlock::GetClassType()));
  for (int i = 0; i < nLines; ++i) {
    if (i > 0) pTextBlock->GetInlines()->Add(pContext->CreateMarkupObject(CKTPMarkupLineBreak::GetClassType()));
    const std::wstring text = L"Line " + std::to_wstring(i + 1) + L" of the content, scrolled through";
    auto* pRun = static_cast<CKTPMarkupRun*>(pContext->CreateMarkupObject(CKTPMarkupRun::GetClassType()));
    pRun->SetText(CKTPMarkupString::CreateValue(text.c_str(), static_cast<int>(text.size())));
    pTextBlock->GetInlines()->Add(pRun);
  }
  return pTextBlock;
}

}  // namespace

KESTRO_BENCH_FIGURE(markup_scroll_viewer_line) {
  static const BOOL bStarted = KTPInitializeApplication(0);
  (void)bStarted;
  CKTPMarkupContext* pContext = new CKTPMarkupContext();
  pContext->EnableGdiPlus(FALSE);
  LOGFONTW lf = {};
  lf.lfHeight = -13;
  lf.lfWeight = FW_NORMAL;
  wcscpy_s(lf.lfFaceName, L"Tahoma");
  pContext->SetDefaultFont(lf);

  HDC hDC = ::CreateCompatibleDC(nullptr);
  BITMAPINFO bmi = {};
  bmi.bmiHeader = {sizeof(BITMAPINFOHEADER), kWidth, -kHeight, 1, 32, BI_RGB};
  void* pBits = nullptr;
  HBITMAP hBitmap = ::CreateDIBSection(hDC, &bmi, DIB_RGB_COLORS, &pBits, nullptr, 0);
  HGDIOBJ hOld = ::SelectObject(hDC, hBitmap);
  const RECT rcAll = {0, 0, kWidth, kHeight};
  // A host window that is never shown: its update region is what a paint
  // after the scroll would draw.
  const HWND hWndHost = ::CreateWindowExW(0, L"STATIC", L"", WS_POPUP, 0, 0, kWidth, kHeight, nullptr, nullptr,
                                          nullptr, nullptr);
  pContext->SetHostWindow(hWndHost);
  HRGN hUpdate = ::CreateRectRgn(0, 0, 0, 0);

  // The viewer over every line, scrolled into the middle.
  auto* pViewer =
      static_cast<CKTPMarkupScrollViewer*>(pContext->CreateMarkupObject(CKTPMarkupScrollViewer::GetClassType()));
  CKTPMarkupTextBlock* pLines = NewLines(pContext, 10000);  // held by the viewer
  pViewer->SetContent(pLines);
  CKTPMarkupDrawingContext dc(pContext, hDC);
  pViewer->Measure(&dc, kWidth, kHeight);
  pViewer->Arrange(rcAll);
  pViewer->SetScrollOffset(1, pLines->GetDesiredSize().cy / 2);
  ::ValidateRect(hWndHost, nullptr);

  // Only the lines the viewport shows (and one more, as a scrolled viewport does).
  const int nLineHeight = pLines->GetDesiredSize().cy / 10000;
  CKTPMarkupTextBlock* pVisible = NewLines(pContext, kHeight / nLineHeight + 1);
  pVisible->Measure(&dc, kWidth, kHeight);
  pVisible->Arrange(rcAll);

  // Ink in the viewport after one scroll and after the baseline's drawing:
  // both must have drawn their lines, or the figure compares nothing.
  const auto ink = [&] {
    int n = 0;
    for (int i = 0; i < kWidth * kHeight; ++i)
      if ((static_cast<const DWORD*>(pBits)[i] & 0xFFFFFF) != 0xFFFFFF) ++n;
    return n;
  };
  bool bDown = true;
  const std::function<void()> scroll = [&] {
    pViewer->Scroll(1, bDown ? SB_LINEDOWN : SB_LINEUP, 0);
    bDown = !bDown;
    ::GetUpdateRgn(hWndHost, hUpdate, FALSE);
    ::ValidateRect(hWndHost, nullptr);
    ::SelectClipRgn(hDC, hUpdate);
    ::FillRect(hDC, &rcAll, static_cast<HBRUSH>(::GetStockObject(WHITE_BRUSH)));
    {
      CKTPMarkupDrawingContext dcPaint(pContext, hDC);
      pViewer->Render(&dcPaint);
    }
    ::SelectClipRgn(hDC, nullptr);
    ::GdiFlush();
  };
  const std::function<void()> visible = [&] {
    ::FillRect(hDC, &rcAll, static_cast<HBRUSH>(::GetStockObject(WHITE_BRUSH)));
    CKTPMarkupDrawingContext dcPaint(pContext, hDC);
    pVisible->Render(&dcPaint);
    ::GdiFlush();
  };
  scroll();
  const int nScrolledInk = ink();
  visible();
  const int nVisibleInk = ink();
  bench::Result result = bench::compare(1, scroll, visible, 31);
  result.note = "one line scrolled in a viewer over 10,000 lines and the invalidated part drawn vs the visible lines "
                "drawn (at most 1.5)";
  // Both sides must have drawn their lines, or the ratio compares nothing.
  if (nScrolledInk * 2 < nVisibleInk || nVisibleInk == 0) result.note += " - NOT COMPARABLE: too little drawn";
  pVisible->Release();
  pViewer->Release();
  ::DeleteObject(hUpdate);
  pContext->SetHostWindow(nullptr);
  ::DestroyWindow(hWndHost);
  ::SelectObject(hDC, hOld);
  ::DeleteObject(hBitmap);
  ::DeleteDC(hDC);
  pContext->Release();
  return result;
}
