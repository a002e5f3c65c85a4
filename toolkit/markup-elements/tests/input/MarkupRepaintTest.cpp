// What the mouse makes a shown window repaint: ten buttons nested in a
// window as a host shows them, the mouse's messages posted to the window
// and dispatched from its queue as the system hands on input, and the
// paints the system then sends counted, on the GDI and the GDI+ back end.
// A move that changes no element's state (the pointer stays over the same
// innermost element, no hover or pressed state changes) invalidates and
// paints nothing; a move or a button that changes a state repaints the
// buttons that changed, once, and a repaint draws the themed backgrounds
// straight on the window, with no surface of its own for any of them.
//
// The window stays above other windows, in the screen's bottom-right
// corner, where no other program's window covers it and then uncovers it,
// asking for a paint of its own (a window wholly outside the screen gets
// no paint at all).
#include <gtest/gtest.h>

#include <windows.h>

#include <string>
#include <vector>

#include "toolkit/common/core/KTPMarkup.h"
#include "toolkit/markup-elements/controls/KTPMarkupButton.h"
#include "toolkit/markup/context/KTPMarkupContext.h"
#include "toolkit/markup/context/KTPMarkupWork.h"
#include "toolkit/markup/elements/KTPMarkupUIElement.h"

namespace {

constexpr int kNested = 10;

// A top-level window showing a tree: its paint draws the tree through
// BeginPaint's DC, its mouse messages go to the tree.
class CRepaintHost {
 public:
  CRepaintHost() {
    static const ATOM atom = [] {
      WNDCLASSW wc = {};
      wc.lpfnWndProc = &CRepaintHost::WindowProc;
      wc.hInstance = ::GetModuleHandleW(nullptr);
      wc.hCursor = ::LoadCursorW(nullptr, IDC_ARROW);
      wc.lpszClassName = L"KTPMarkupRepaintHost";
      return ::RegisterClassW(&wc);
    }();
    if (!atom) return;
    m_hWnd = ::CreateWindowExW(WS_EX_TOOLWINDOW | WS_EX_TOPMOST | WS_EX_NOACTIVATE, L"KTPMarkupRepaintHost",
                               L"repaint", WS_POPUP, ::GetSystemMetrics(SM_CXSCREEN) - 210,
                               ::GetSystemMetrics(SM_CYSCREEN) - 160, 200, 150, nullptr, nullptr,
                               ::GetModuleHandleW(nullptr), this);
  }
  ~CRepaintHost() {
    if (m_hWnd) ::DestroyWindow(m_hWnd);
  }
  CRepaintHost(const CRepaintHost&) = delete;
  CRepaintHost& operator=(const CRepaintHost&) = delete;

  HWND Get() const { return m_hWnd; }
  int GetPaints() const { return m_nPaints; }
  void SetTree(CKTPMarkupUIElement* pRoot) { m_pRoot = pRoot; }

  // Runs the queue dry: the paints the system sends once nothing else is
  // waiting come last.
  void Pump() {
    MSG msg;
    for (int i = 0; i < 1000 && ::PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE); ++i) {
      ::TranslateMessage(&msg);
      ::DispatchMessageW(&msg);
    }
  }

  // Posts the mouse message and dispatches it alone; the area it left to
  // repaint, before any paint ran.
  RECT Post(UINT message, WPARAM wParam, POINT pt) {
    ::PostMessageW(m_hWnd, message, wParam, MAKELPARAM(pt.x, pt.y));
    MSG msg;
    if (::PeekMessageW(&msg, m_hWnd, message, message, PM_REMOVE)) {
      ::TranslateMessage(&msg);
      ::DispatchMessageW(&msg);
    }
    RECT rc = {};
    ::GetUpdateRect(m_hWnd, &rc, FALSE);
    return rc;
  }

 private:
  static LRESULT CALLBACK WindowProc(HWND hWnd, UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == WM_NCCREATE)
      ::SetWindowLongPtrW(hWnd, GWLP_USERDATA,
                          reinterpret_cast<LONG_PTR>(reinterpret_cast<CREATESTRUCTW*>(lParam)->lpCreateParams));
    auto* pThis = reinterpret_cast<CRepaintHost*>(::GetWindowLongPtrW(hWnd, GWLP_USERDATA));
    if (message == WM_PAINT && pThis && pThis->m_pRoot) {
      PAINTSTRUCT ps;
      HDC hDC = ::BeginPaint(hWnd, &ps);
      RECT rc = {};
      ::GetClientRect(hWnd, &rc);
      KTPMarkupRenderElement(pThis->m_pRoot, hDC, &rc);
      ::EndPaint(hWnd, &ps);
      ++pThis->m_nPaints;
      return 0;
    }
    if (message == WM_ERASEBKGND) return 1;
    if (pThis && pThis->m_pRoot && message >= WM_MOUSEFIRST && message <= WM_MOUSELAST) {
      LRESULT lResult = 0;
      if (KTPMarkupHandleWindowMessage(pThis->m_pRoot, message, wParam, lParam, &lResult)) return lResult;
    }
    return ::DefWindowProcW(hWnd, message, wParam, lParam);
  }

  HWND m_hWnd = nullptr;
  CKTPMarkupUIElement* m_pRoot = nullptr;
  int m_nPaints = 0;
};

class MarkupRepaint : public ::testing::TestWithParam<BOOL> {
 protected:
  void SetUp() override {
    ASSERT_NE(m_host.Get(), nullptr);
    m_pContext = KTPMarkupCreateContext(m_host.Get(), TRUE);
    ASSERT_NE(m_pContext, nullptr);
    m_pContext->EnableGdiPlus(GetParam());
    std::wstring text;
    for (int i = 0; i < kNested; ++i) text += L"<Button>";
    text += L"x";
    for (int i = 0; i < kNested; ++i) text += L"</Button>";
    m_pRoot = KTPMarkupParseText(m_pContext, text.c_str());
    ASSERT_NE(m_pRoot, nullptr);
    for (CKTPMarkupUIElement* p = m_pRoot; p && p->IsKindOfType(CKTPMarkupButtonBase::GetClassType());
         p = static_cast<CKTPMarkupButtonBase*>(p)->GetContentElement())
      m_buttons.push_back(static_cast<CKTPMarkupButtonBase*>(p));
    ASSERT_EQ(m_buttons.size(), static_cast<size_t>(kNested));
    m_host.SetTree(m_pRoot);
    ::ShowWindow(m_host.Get(), SW_SHOWNOACTIVATE);
    ::UpdateWindow(m_host.Get());
    m_host.Pump();
    ASSERT_GT(m_host.GetPaints(), 0) << "the shown window paints the tree";
  }
  void TearDown() override {
    m_host.SetTree(nullptr);
    if (m_pRoot) KTPMarkupReleaseElement(m_pRoot);
    if (m_pContext) KTPMarkupReleaseContext(m_pContext, TRUE);
  }

  // A point inside the button's area, nearer its top-left corner than any
  // button nested in it comes.
  POINT Inside(size_t nButton, int nStep) const {
    const RECT rc = m_pContext->GetClientBoundingRect(m_buttons[nButton]);
    return POINT{rc.left + 1 + nStep, rc.top + 1};
  }

  CRepaintHost m_host;
  CKTPMarkupContext* m_pContext = nullptr;
  CKTPMarkupUIElement* m_pRoot = nullptr;
  std::vector<CKTPMarkupButtonBase*> m_buttons;
};

TEST_P(MarkupRepaint, AMoveThatChangesNoStateDrawsNothingAndAChangeIsRepaintedOnce) {
  const size_t nInner = kNested - 1;
  // Each button nested in the last lies wholly inside it.
  const RECT rcInner = m_pContext->GetClientBoundingRect(m_buttons[nInner]);
  ASSERT_FALSE(::IsRectEmpty(&rcInner)) << "the innermost button shows";
  const struct Step {
    const char* name;
    UINT message;
    WPARAM wParam;
    POINT pt;
    // The button whose area the repaint must cover, or -1 for none: no
    // invalidation and no paint.
    int nChanged;
  } steps[] = {
      {"into the innermost button: it and all around it turn hot", WM_MOUSEMOVE, 0, Inside(nInner, 0), 0},
      {"within it", WM_MOUSEMOVE, 0, Inside(nInner, 1), -1},
      {"within it again", WM_MOUSEMOVE, 0, Inside(nInner, 2), -1},
      {"out to the second button: those inside it cool", WM_MOUSEMOVE, 0, Inside(1, 0), 2},
      {"within the second button", WM_MOUSEMOVE, 0, Inside(1, 1), -1},
      {"pressed there", WM_LBUTTONDOWN, MK_LBUTTON, Inside(1, 1), 1},
      {"moved within it while pressed", WM_MOUSEMOVE, MK_LBUTTON, Inside(1, 2), -1},
      {"released", WM_LBUTTONUP, 0, Inside(1, 2), 1},
      {"within it after the click", WM_MOUSEMOVE, 0, Inside(1, 3), -1},
  };
  for (const Step& step : steps) {
    SCOPED_TRACE(step.name);
    const KTPMARKUPWORK before = m_pContext->GetWork();
    const int nPaintsBefore = m_host.GetPaints();
    const RECT rcUpdate = m_host.Post(step.message, step.wParam, step.pt);
    const LONGLONG nInvalidations = m_pContext->GetWork().nInvalidations - before.nInvalidations;
    m_host.Pump();
    const int nPaints = m_host.GetPaints() - nPaintsBefore;
    if (step.nChanged < 0) {
      EXPECT_EQ(nInvalidations, 0);
      EXPECT_TRUE(::IsRectEmpty(&rcUpdate));
      EXPECT_EQ(nPaints, 0);
    } else {
      EXPECT_GT(nInvalidations, 0);
      RECT rcCovered = {};
      const RECT rcChanged = m_pContext->GetClientBoundingRect(m_buttons[static_cast<size_t>(step.nChanged)]);
      ::UnionRect(&rcCovered, &rcUpdate, &rcChanged);
      EXPECT_TRUE(::EqualRect(&rcCovered, &rcUpdate)) << "the repaint covers the button that changed";
      EXPECT_EQ(nPaints, 1);
      // The paint draws the buttons that show, each once, and hands each
      // themed background the window's own DC.
      const KTPMARKUPWORK after = m_pContext->GetWork();
      EXPECT_LE(after.nDrawnElements - before.nDrawnElements, kNested + 1);
      EXPECT_EQ(after.nSurfacePixels - before.nSurfacePixels, 0);
    }
  }
}

INSTANTIATE_TEST_SUITE_P(BackEnds, MarkupRepaint, ::testing::Values(FALSE, TRUE),
                         [](const ::testing::TestParamInfo<BOOL>& info) {
                           return std::string(info.param ? "GdiPlus" : "Gdi");
                         });

}  // namespace
