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
#include "toolkit/markup/tests/testkit/MarkupHostWindow.h"

namespace {

constexpr int kNested = 10;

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

  markup_test::CMarkupHostWindow m_host;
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
