// The markup context's routing of a WM_MOUSEMOVE over a stack panel of 1,000
// bordered children without tooltips against the root's hit test alone at
// the same point (at most 1.5: the routing adds the hovered chain's
// MouseMove and its look for a tooltip, not another walk of the tree).
//
// Mouse moves over 250 nested themed buttons shown in a window, posted to
// its queue and dispatched with the paints they cause, each move taking the
// pointer two buttons deeper or back out (so two buttons turn hot or cool
// and are repainted with what shows of the buttons around and inside them):
// - on GDI+ against the same moves over the same tree on GDI (at most 1.5:
//   the themed backgrounds are drawn straight on the window's DC, as on
//   GDI; each on a surface of its own copied and blended back, a move cost
//   five times GDI's);
// - on GDI against the same moves over one button the window's size, in
//   and out (at most 6: a move repaints the sixteen buttons that show, not
//   the 250 of the tree, and most of a repaint is the same for one button).
#include "bench/harness/bench.h"
#include "bench/harness/BenchToolkit.h"
#include "toolkit/markup/tests/testkit/MarkupHostWindow.h"

#include <windows.h>

#include <string>

#include "toolkit/common/core/KTPApplication.h"
#include "toolkit/common/core/KTPMarkup.h"
#include "toolkit/markup-elements/decorators/KTPMarkupBorder.h"
#include "toolkit/markup-elements/panels/KTPMarkupStackPanel.h"
#include "toolkit/markup-elements/panels/KTPMarkupUIElementCollection.h"
#include "toolkit/markup/context/KTPMarkupContext.h"
#include "toolkit/markup/graphics/KTPMarkupBrush.h"
#include "toolkit/markup/render/drawing/KTPMarkupDrawingContext.h"
#include "toolkit/markup/values/KTPMarkupInt.h"

KESTRO_BENCH_FIGURE(markup_routing_mouse_move) {
  bench::StartToolkit();
  constexpr int kChildren = 1000;
  // A hidden host: the routing needs a window to track and capture for.
  HWND hWnd = ::CreateWindowExW(WS_EX_TOOLWINDOW, L"STATIC", L"", WS_POPUP, 0, 0, 200, 200, nullptr, nullptr,
                                ::GetModuleHandleW(nullptr), nullptr);
  auto* pContext = new CKTPMarkupContext();
  pContext->SetHostWindow(hWnd);
  auto* pStack =
      static_cast<CKTPMarkupStackPanel*>(pContext->CreateMarkupObject(CKTPMarkupStackPanel::GetClassType()));
  for (int i = 0; i < kChildren; ++i) {
    auto* pChild = static_cast<CKTPMarkupBorder*>(pContext->CreateMarkupObject(CKTPMarkupBorder::GetClassType()));
    pChild->SetValue(CKTPMarkupFrameworkElement::m_pHeightProperty, new CKTPMarkupInt(4));
    pChild->SetValue(CKTPMarkupBorder::m_pBackgroundProperty, new CKTPMarkupSolidColorBrush(0xFF, RGB(0, 0, 255)));
    pStack->GetChildren()->Add(pChild);
  }
  {
    CKTPMarkupDrawingContext dc(pContext);
    pStack->Measure(&dc, 200, 0x7FFFFFFF);
    pStack->Arrange(RECT{0, 0, 200, 4 * kChildren});
  }
  // Over the first child, which the hit test reaches last (children are
  // tried from the top of the drawing order down); the point moves within
  // it, so the hover stays and every message is a plain move.
  int x = 10;
  LRESULT lResult = 0;
  pContext->OnWndMsg(pStack, WM_MOUSEMOVE, 0, MAKELPARAM(x, 1), &lResult);
  constexpr int kMoves = 200;
  bench::Result result = bench::compare(
      kMoves,
      [&] {
        for (int i = 0; i < kMoves; ++i) {
          x = x == 10 ? 11 : 10;
          pContext->OnWndMsg(pStack, WM_MOUSEMOVE, 0, MAKELPARAM(x, 1), &lResult);
        }
      },
      [&] {
        for (int i = 0; i < kMoves; ++i) {
          x = x == 10 ? 11 : 10;
          CKTPMarkupInputElement* pHit = pStack->InputHitTest(x, 1);
          bench::keep(pHit);
        }
      },
      25);
  pStack->Release();
  pContext->Release();
  ::DestroyWindow(hWnd);
  result.note = "routing a WM_MOUSEMOVE over 1,000 elements vs the root's hit test alone (at most 1.5)";
  return result;
}

namespace {

// Nested buttons shown in a host window along the screen's bottom edge
// (nPlace windows from the right), where no other window covers them.
class CButtonsWindow {
 public:
  CButtonsWindow(int nNested, BOOL bGdiPlus, int nPlace) : m_window(nPlace) {
    if (!m_window.Get()) return;
    m_pContext = KTPMarkupCreateContext(m_window.Get(), TRUE);
    m_pContext->EnableGdiPlus(bGdiPlus);
    std::wstring text;
    for (int i = 0; i < nNested; ++i) text += L"<Button>";
    text += L"x";
    for (int i = 0; i < nNested; ++i) text += L"</Button>";
    m_pRoot = KTPMarkupParseText(m_pContext, text.c_str());
    m_window.SetTree(m_pRoot);
    ::ShowWindow(m_window.Get(), SW_SHOWNOACTIVATE);
    ::UpdateWindow(m_window.Get());
    bench::settleMessages();
  }
  ~CButtonsWindow() {
    m_window.SetTree(nullptr);
    KTPMarkupReleaseElement(m_pRoot);
    if (m_pContext) KTPMarkupReleaseContext(m_pContext, TRUE);
  }
  CButtonsWindow(const CButtonsWindow&) = delete;
  CButtonsWindow& operator=(const CButtonsWindow&) = delete;

  // A point at the top-left corner of the button nDepth levels in (0: the
  // outermost), inside it and outside every button nested in it.
  POINT Corner(int nDepth) const {
    // A button's one visual child is its content: the next button in.
    CKTPMarkupVisual* p = m_pRoot;
    for (int i = 0; i < nDepth && p; ++i) p = p->GetVisualChild(0);
    const RECT rc = p ? m_pContext->GetClientBoundingRect(p) : RECT{};
    return POINT{rc.left + 1, rc.top + 1};
  }

  // The moves, each posted and dispatched with what it caused.
  void Move(const POINT* pPoints, int nMoves) {
    for (int i = 0; i < nMoves; ++i) {
      ::PostMessageW(m_window.Get(), WM_MOUSEMOVE, 0, MAKELPARAM(pPoints[i % 2].x, pPoints[i % 2].y));
      MSG msg;
      while (::PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE)) ::DispatchMessageW(&msg);
    }
  }

 private:
  markup_test::CMarkupHostWindow m_window;
  CKTPMarkupContext* m_pContext = nullptr;
  CKTPMarkupUIElement* m_pRoot = nullptr;
};

constexpr int kNestedButtons = 250;
constexpr int kButtonMoves = 20;

}  // namespace

KESTRO_BENCH_FIGURE(markup_routing_nested_buttons_move_gdiplus) {
  bench::StartToolkit();
  CButtonsWindow gdiPlus(kNestedButtons, TRUE, 0), gdi(kNestedButtons, FALSE, 1);
  const POINT onGdiPlus[] = {gdiPlus.Corner(9), gdiPlus.Corner(7)};
  const POINT onGdi[] = {gdi.Corner(9), gdi.Corner(7)};
  bench::Result result = bench::compare(
      kButtonMoves, [&] { gdiPlus.Move(onGdiPlus, kButtonMoves); }, [&] { gdi.Move(onGdi, kButtonMoves); }, 7);
  result.note = "moves over 250 nested buttons, repainted, on GDI+ vs on GDI (at most 1.5)";
  return result;
}

KESTRO_BENCH_FIGURE(markup_routing_nested_buttons_move_gdi) {
  bench::StartToolkit();
  CButtonsWindow nested(kNestedButtons, FALSE, 0), single(1, FALSE, 1);
  const POINT inNested[] = {nested.Corner(9), nested.Corner(7)};
  // In and out of the one button: the point outside is off its area.
  const POINT inSingle[] = {single.Corner(0), POINT{-5, -5}};
  bench::Result result = bench::compare(
      kButtonMoves, [&] { nested.Move(inNested, kButtonMoves); }, [&] { single.Move(inSingle, kButtonMoves); }, 7);
  result.note = "moves over 250 nested buttons vs in and out of one button, repainted, on GDI (at most 6)";
  return result;
}
