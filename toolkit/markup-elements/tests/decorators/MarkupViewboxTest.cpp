// The viewbox (scale, offset and clip per stretch mode, its drawing per back
// end), the page (its content and hit testing) and the window container
// moving, showing and hiding a real child window, with what scripts may
// attach to it.
#include <gtest/gtest.h>

#include <thread>

#include "toolkit/markup-elements/decorators/KTPMarkupPage.h"
#include "toolkit/markup-elements/decorators/KTPMarkupViewbox.h"
#include "toolkit/markup-elements/tests/ElementsTestFixture.h"
#include "toolkit/markup-elements/windows/KTPMarkupWindowContainer.h"
#include "toolkit/markup/graphics/KTPMarkupBrush.h"
#include "toolkit/markup/render/drawing/KTPMarkupDrawingContext.h"
#include "toolkit/markup/render/gdiplus/KTPMarkupGdiPlusDeviceContext.h"
#include "toolkit/markup/tests/testkit/MarkupInputFixture.h"
#include "toolkit/markup/tests/testkit/MarkupRenderFixture.h"
#include "toolkit/markup/values/KTPMarkupEnum.h"
#include "toolkit/markup/values/KTPMarkupInt.h"

using namespace elements_test;
using markup_render_test::Backend;
using markup_render_test::Surface;

namespace {

constexpr COLORREF kRedFill = RGB(255, 0, 0);

// Gives each test its own context, made in SetUp and released in TearDown, while the element
// classes are registered once for the suite. A test releases its root element itself, before
// TearDown lets the context go.
class MarkupViewbox : public ::testing::Test {
 protected:
  static void SetUpTestSuite() { RegisterTestClasses(); }
  void SetUp() override { m_pContext = new CKTPMarkupContext(); }
  void TearDown() override { m_pContext->Release(); }

  template <class T>
  T* New() {
    // The cast is unchecked: T's GetClassType must name T itself. The caller owns the element and
    // releases it.
    return static_cast<T*>(m_pContext->CreateMarkupObject(T::GetClassType()));
  }
  // A viewbox with a 50 x 50 box in it.
  CKTPMarkupViewbox* NewViewbox(int nStretch, CKTPMarkupBorder** ppChild = nullptr) {
    auto* pViewbox = New<CKTPMarkupViewbox>();
    // A negative mode leaves the property unset, so that the viewbox's own default is what gets
    // tested.
    if (nStretch >= 0) pViewbox->SetValue(CKTPMarkupViewbox::m_pStretchProperty, CKTPMarkupEnum::CreateValue(nStretch));
    CKTPMarkupBorder* pChild = NewBox(m_pContext, 50, 50);
    pChild->SetValue(CKTPMarkupBorder::m_pBackgroundProperty, NewBrush(kRedFill));
    // EXPECT rather than ASSERT, since gtest's ASSERT macros return void and this function returns
    // a pointer.
    EXPECT_TRUE(pViewbox->SetChild(pChild));
    if (ppChild) *ppChild = pChild;
    return pViewbox;
  }

  CKTPMarkupContext* m_pContext = nullptr;
};

// ---- viewbox --------------------------------------------------------------------------------

TEST_F(MarkupViewbox, EachStretchModeScalesAndCentresTheChild) {
  // The 50 x 50 child in 200 x 100 could grow 4 times across and 2 times down. Uniform takes the
  // smaller factor: 100 x 100, left at (200 - 100) / 2 = 50. UniformToFill takes the larger: 200 x
  // 200, top at (100 - 200) / 2 = -50, so it sticks out and must be clipped. Fill uses both
  // factors and needs no offset. None keeps 50 x 50 at (75, 25).
  const struct {
    const char* name;
    int nStretch;  // -1: unset
    float sx, sy, x, y;
    BOOL bClip;
  } rows[] = {
      {"Uniform", 2, 2, 2, 50, 0, FALSE},        {"UniformIsTheDefault", -1, 2, 2, 50, 0, FALSE},
      {"UniformToFill", 3, 4, 4, 0, -50, TRUE}, {"Fill", 1, 4, 2, 0, 0, FALSE},
      {"None", 0, 1, 1, 75, 25, FALSE},
  };
  for (const auto& row : rows) {
    // The opposite of the expected value goes in first, so the check below passes only if the
    // arrange really wrote the property.
    CKTPMarkupViewbox* pViewbox = NewViewbox(row.nStretch);
    // Written in markup, overwritten by every arrange.
    pViewbox->SetValue(CKTPMarkupUIElement::m_pClipToBoundsProperty, CKTPMarkupBool::CreateValue(!row.bClip));
    Layout(pViewbox, m_pContext, 200, 100);
    EXPECT_FLOAT_EQ(pViewbox->GetScaleX(), row.sx) << row.name;
    EXPECT_FLOAT_EQ(pViewbox->GetScaleY(), row.sy) << row.name;
    EXPECT_FLOAT_EQ(pViewbox->GetOffsetX(), row.x) << row.name;
    EXPECT_FLOAT_EQ(pViewbox->GetOffsetY(), row.y) << row.name;
    EXPECT_EQ(pViewbox->GetClipToBounds(), row.bClip) << row.name;
    // The child keeps its natural size.
    EXPECT_EQ(pViewbox->GetChild()->GetRenderSize().cx, 50) << row.name;
    // The viewbox takes the whole width it was given, even where the scaled child covers only 100
    // of it.
    EXPECT_EQ(pViewbox->GetRenderSize().cx, 200) << row.name;
    pViewbox->Release();
  }
}

// Checks the size calculation alone, without elements or a context. For a 10 x 40 child in 200 x
// 100 the factors are 20 and 2.5: Uniform gives 25 x 100, UniformToFill 200 x 800. Fractions are
// cut off: 3 x 7 in 10 x 100 gives a height of 7 * 10 / 3 = 23. With None, an explicit size of 40
// x 60 clips because 40 is less than 50, but in 40 x 0 the zero side counts as not set and nothing
// is clipped.
TEST(MarkupViewboxTargetSize, TheModesArithmetic) {
  const SIZE kNone = {};
  const struct {
    const char* name;
    int nStretch, cx, cy, fw, fh;
    SIZE szExplicit;
    SIZE expected;
    BOOL bClip;
  } rows[] = {
      {"UniformTallChildInAWideBox", 2, 10, 40, 200, 100, kNone, {25, 100}, FALSE},
      {"UniformWideChildInATallBox", 2, 40, 10, 100, 200, kNone, {100, 25}, FALSE},
      {"UniformSquareInASquare", 2, 3, 3, 100, 100, kNone, {100, 100}, FALSE},
      {"UniformTruncates", 2, 3, 7, 10, 100, kNone, {10, 23}, FALSE},
      {"UniformToFillTallChildInAWideBox", 3, 10, 40, 200, 100, kNone, {200, 800}, TRUE},
      {"UniformToFillWideChildInASquare", 3, 40, 10, 100, 100, kNone, {400, 100}, TRUE},
      {"NoneClipsWhenTheOwnSizeIsSmaller", 0, 50, 50, 200, 100, {40, 60}, {50, 50}, TRUE},
      {"NoneDoesNotClipWithoutBothSides", 0, 50, 50, 200, 100, {40, 0}, {50, 50}, FALSE},
      {"HugeSizesSaturate", 2, 1, 0x7FFFFFFF, 0x7FFFFFFF, 0x7FFFFFFF, kNone, {1, 0x7FFFFFFF}, FALSE},
      {"AnUnknownModeGivesNothing", 9, 50, 50, 200, 100, kNone, {0, 0}, FALSE},
  };
  for (const auto& row : rows) {
    // Neither TRUE nor FALSE, so a call that leaves the flag unwritten fails the comparison below.
    BOOL bClip = -1;
    const SIZE sz = KTPMarkupViewboxTargetSize(row.nStretch, row.cx, row.cy, row.fw, row.fh, row.szExplicit, &bClip);
    EXPECT_EQ(sz.cx, row.expected.cx) << row.name;
    EXPECT_EQ(sz.cy, row.expected.cy) << row.name;
    EXPECT_EQ(bClip, row.bClip) << row.name;
  }
}

// A child of size zero has no scale that would fill the area, so the viewbox skips arranging it
// but still takes its own full size.
TEST_F(MarkupViewbox, AChildThatMeasuresToNothingIsNotArranged) {
  auto* pViewbox = New<CKTPMarkupViewbox>();
  CKTPMarkupBorder* pChild = NewBorder(m_pContext);
  ASSERT_TRUE(pViewbox->SetChild(pChild));
  Layout(pViewbox, m_pContext, 200, 100);
  EXPECT_TRUE(pChild->IsNeverArranged());
  EXPECT_EQ(pViewbox->GetRenderSize().cx, 200);
  pViewbox->Release();
}

TEST_F(MarkupViewbox, GdiDrawsTheChildUnscaledAtTheOriginAndGdiPlusScalesIt) {
  for (Backend backend : {Backend::Gdi, Backend::GdiPlus}) {
    // The back end belongs to the context, so each round makes its own instead of using the
    // fixture's; New() is bound to the fixture's context and can't serve here.
    CKTPMarkupContext* pContext = markup_render_test::MakeContext(backend);
    Surface surface(200, 100);
    auto* pViewbox = static_cast<CKTPMarkupViewbox*>(pContext->CreateMarkupObject(CKTPMarkupViewbox::GetClassType()));
    CKTPMarkupBorder* pChild = NewBox(pContext, 50, 50);
    pChild->SetValue(CKTPMarkupBorder::m_pBackgroundProperty, NewBrush(kRedFill));
    ASSERT_TRUE(pViewbox->SetChild(pChild));
    {
      // The inner block ends the drawing context before the surface is read and before the markup
      // context it was built on is released.
      CKTPMarkupDrawingContext dc(pContext, surface.Get());
      // The toolkit starts GDI+: each back end draws its own half.
      EXPECT_EQ(dc.GetDeviceContext()->GetRuntimeClass(), backend == Backend::GdiPlus
                                                              ? RUNTIME_CLASS(CKTPMarkupGdiPlusDeviceContext)
                                                              : RUNTIME_CLASS(CKTPMarkupDeviceContext));
      pViewbox->Measure(&dc, 200, 100);
      pViewbox->Arrange(RECT{0, 0, 200, 100});
      pViewbox->Render(&dc);
    }
    surface.SaveForViewing(backend == Backend::Gdi ? "viewbox_gdi" : "viewbox_gdiplus");
    const DWORD red = markup_render_test::Rgb(255, 0, 0);
    const DWORD white = 0xFFFFFF;
    if (backend == Backend::Gdi) {
      // Unscaled at the origin the child covers (0, 0) to (50, 50), so x = 60 is already outside
      // it.
      EXPECT_EQ(surface.Pixel(25, 25), red);
      EXPECT_EQ(surface.Pixel(60, 25), white);
    } else {
      // Uniform: 100 x 100 at (50, 0).
      EXPECT_EQ(surface.Pixel(25, 25), white);
      EXPECT_EQ(surface.Pixel(60, 25), red);
      // Red here proves the scaling and not just the offset: an unscaled child at (50, 0) would
      // end at (100, 50). The scaled one ends at x = 150, which leaves 160 white.
      EXPECT_EQ(surface.Pixel(140, 90), red);
      EXPECT_EQ(surface.Pixel(160, 50), white);
    }
    pViewbox->Release();
    pContext->Release();
  }
}

// ---- page ---------------------------------------------------------------------------------------

TEST_F(MarkupViewbox, APageIsTransparentToHitTestingAndLaysItsContentOverItsArea) {
  auto* pPage = New<CKTPMarkupPage>();
  CKTPMarkupBorder* pChild = NewBox(m_pContext, 30, 20);
  pChild->SetValue(CKTPMarkupBorder::m_pBackgroundProperty, NewBrush(kRedFill));
  ASSERT_TRUE(pPage->SetChild(pChild));
  Layout(pPage, m_pContext, 100, 80);
  // The page asks only for its content's size, but when arranged it hands the content its whole
  // area: the final rectangle is the slot of 100 x 80, not the place where the 30 x 20 box is
  // drawn.
  EXPECT_EQ(pPage->GetDesiredSize().cx, 30);
  EXPECT_EQ(pPage->GetDesiredSize().cy, 20);
  EXPECT_EQ(pChild->GetFinalRect().right, 100);
  EXPECT_EQ(pChild->GetFinalRect().bottom, 80);
  // The box is centred in the page: (35, 30) to (65, 50).
  EXPECT_EQ(pPage->InputHitTest(50, 40), pChild);
  // This point lies in the page and in the child's slot but outside the box, and the page doesn't
  // report itself as hit.
  EXPECT_EQ(pPage->InputHitTest(5, 5), nullptr);
  pPage->Release();
}

TEST_F(MarkupViewbox, APagesContentTakesOnlyAnElement) {
  auto* pPage = New<CKTPMarkupPage>();
  CKTPMarkupBorder* pChild = NewBorder(m_pContext);
  IDispatch* pPageDispatch = pPage->GetIDispatch(FALSE);
  using markup_input_test::Dispatch;
  using markup_input_test::Invoke;
  // Member 500 is the page's content for scripts; the put must have the same effect as SetChild,
  // with the child's parent set too.
  EXPECT_EQ(Invoke(pPageDispatch, 500, DISPATCH_PROPERTYPUT, {Dispatch(pChild->GetIDispatch(FALSE))}, nullptr), S_OK);
  EXPECT_EQ(pPage->GetChild(), pChild);
  EXPECT_EQ(pChild->GetParent(), pPage);
  VARIANT result;
  EXPECT_EQ(Invoke(pPageDispatch, 500, DISPATCH_PROPERTYGET, {}, &result), S_OK);
  // The get hands out a reference of its own, which VariantClear gives back.
  EXPECT_EQ(result.vt, VT_DISPATCH);
  ::VariantClear(&result);

  // A brush is no element: the page is left empty.
  CKTPMarkupBrush* pBrush = NewBrush(kRedFill);
  // The put of a wrong type still reports S_OK: it acts like clearing the content, and the old
  // child loses its parent. Putting the page into itself, further down, is reported as an error
  // instead.
  EXPECT_EQ(Invoke(pPageDispatch, 500, DISPATCH_PROPERTYPUT, {Dispatch(pBrush->GetIDispatch(FALSE))}, nullptr), S_OK);
  EXPECT_EQ(pPage->GetChild(), nullptr);
  EXPECT_EQ(pChild->GetParent(), nullptr);
  // The page itself would make a ring.
  EXPECT_NE(Invoke(pPageDispatch, 500, DISPATCH_PROPERTYPUT, {Dispatch(pPageDispatch)}, nullptr), S_OK);
  EXPECT_EQ(pPage->GetChild(), nullptr);
  pBrush->Release();
  // The child was put through IDispatch and is detached by now, so the test still holds the
  // reference from NewBorder. Tests that hand a child to SetChild release only the root.
  pChild->Release();
  pPage->Release();
}

// ---- window container -----------------------------------------------------------------------------

class MarkupWindowContainer : public MarkupViewbox {
 protected:
  void SetUp() override {
    // The base comes first, as it makes the context that is given the host window below.
    MarkupViewbox::SetUp();
    // Created without WS_VISIBLE and never shown, so the tests put nothing on the screen.
    m_hwndHost = ::CreateWindowExW(0, L"STATIC", L"host", WS_POPUP, 0, 0, 200, 200, nullptr, nullptr, nullptr, nullptr);
    m_hwndChild = ::CreateWindowExW(0, L"STATIC", L"", WS_CHILD, 0, 0, 30, 20, m_hwndHost, nullptr, nullptr, nullptr);
    // A failure here makes gtest skip the test's body; TearDown still runs.
    ASSERT_NE(m_hwndChild, nullptr);
    m_pContext->SetHostWindow(m_hwndHost);
    m_pContext->EnableGdiPlus(FALSE);
  }
  // Destroying the host destroys its child window with it, so m_hwndChild needs no call of its
  // own.
  void TearDown() override {
    ::DestroyWindow(m_hwndHost);
    MarkupViewbox::TearDown();
  }

  // Where the child window is in the host's client area.
  RECT ChildRect() const {
    // GetWindowRect answers in screen coordinates; mapping both corners as two points turns them
    // into the host's client coordinates.
    RECT rc = {};
    ::GetWindowRect(m_hwndChild, &rc);
    ::MapWindowPoints(nullptr, m_hwndHost, reinterpret_cast<POINT*>(&rc), 2);
    return rc;
  }

  void Render(CKTPMarkupUIElement* pRoot, const RECT* pClip = nullptr, BOOL bDeferred = FALSE) {
    Surface surface(200, 200);
    // The clip has to be on the device context before the drawing context is built on it.
    if (pClip) ::IntersectClipRect(surface.Get(), pClip->left, pClip->top, pClip->right, pClip->bottom);
    CKTPMarkupDrawingContext dc(m_pContext, surface.Get());
    // The window moves are only collected while rendering and take effect in EndDeferWindowPos.
    // The handle is read back from the drawing context there, because each DeferWindowPos call may
    // return a different one.
    if (bDeferred) dc.SetDeferWindowPos(::BeginDeferWindowPos(1));
    Layout(pRoot, m_pContext, 200, 200);
    pRoot->Render(&dc);
    if (bDeferred) {
      EXPECT_TRUE(::EndDeferWindowPos(dc.GetDeferWindowPos()));
    }
  }

  HWND m_hwndHost = nullptr;
  HWND m_hwndChild = nullptr;
};

// Takes one tree through several renders, so each step starts from the window state the step
// before it left.
TEST_F(MarkupWindowContainer, TheWindowFollowsTheElementAndHidesWithIt) {
  CTestStackPanel* pPanel = NewStackPanel(m_pContext);
  CKTPMarkupBorder* pAbove = NewBox(m_pContext, 10, 10);
  ASSERT_TRUE(pPanel->GetChildren()->Add(pAbove));
  auto* pContainer = New<CKTPMarkupWindowContainer>();
  pContainer->SetValue(CKTPMarkupFrameworkElement::m_pHorizontalAlignmentProperty, CKTPMarkupEnum::CreateValue(0));
  ASSERT_TRUE(pPanel->GetChildren()->Add(pContainer));
  pContainer->SetChildWindow(m_hwndChild);
  // Whatever the space, the window's size.
  const SIZE szSmall = pContainer->MeasureOverride(nullptr, 5, 5);
  EXPECT_EQ(szSmall.cx, 30);
  EXPECT_EQ(szSmall.cy, 20);

  Render(pPanel);
  EXPECT_TRUE(::IsWindowVisible(m_hwndChild) || !::IsWindowVisible(m_hwndHost));
  // IsWindowVisible is false for any child of a hidden host, so the child's own style bit is what
  // tells whether the container showed it.
  EXPECT_TRUE(::GetWindowLongW(m_hwndChild, GWL_STYLE) & WS_VISIBLE);
  RECT rc = ChildRect();
  EXPECT_EQ(rc.left, 0);
  // The box above is 10 high, so the 20 high window runs from 10 to 30. Once the box grows to 25,
  // it runs from 25 to 45.
  EXPECT_EQ(rc.top, 10);
  EXPECT_EQ(rc.right, 30);
  EXPECT_EQ(rc.bottom, 30);

  // The layout moves the element: the window follows, here through the
  // deferred positioning the host gave.
  pAbove->SetValue(CKTPMarkupFrameworkElement::m_pHeightProperty, new CKTPMarkupInt(25));
  Render(pPanel, nullptr, TRUE);
  rc = ChildRect();
  EXPECT_EQ(rc.top, 25);
  EXPECT_EQ(rc.bottom, 45);

  // Clipped away: hidden.
  const RECT rcTop = {0, 0, 200, 5};
  // The clip ends at y = 5 and the window starts at 25, so no part of it is left. The next render,
  // without a clip, must bring it back.
  Render(pPanel, &rcTop);
  EXPECT_FALSE(::GetWindowLongW(m_hwndChild, GWL_STYLE) & WS_VISIBLE);
  Render(pPanel);
  EXPECT_TRUE(::GetWindowLongW(m_hwndChild, GWL_STYLE) & WS_VISIBLE);

  // Collapsed: hidden.
  pContainer->SetValue(CKTPMarkupUIElement::m_pVisibilityProperty, CKTPMarkupEnum::CreateValue(2));
  Render(pPanel);
  EXPECT_FALSE(::GetWindowLongW(m_hwndChild, GWL_STYLE) & WS_VISIBLE);
  pPanel->Release();
}

TEST_F(MarkupWindowContainer, AScriptAttachesOnlyAWindowOfTheMarkupsThread) {
  // A window of another thread, alive while the calls are made.
  HWND hwndOther = nullptr;
  // Both events are manual-reset and start unset: hCreated says that the handle is written, hDone
  // lets the thread go on to destroy its window.
  HANDLE hCreated = ::CreateEventW(nullptr, TRUE, FALSE, nullptr);
  HANDLE hDone = ::CreateEventW(nullptr, TRUE, FALSE, nullptr);
  // A window belongs to the thread that made it and goes away when that thread ends, so the thread
  // waits here until the rows are done.
  std::thread other([&] {
    hwndOther = ::CreateWindowExW(0, L"STATIC", L"other", WS_POPUP, 0, 0, 10, 10, nullptr, nullptr, nullptr, nullptr);
    ::SetEvent(hCreated);
    ::WaitForSingleObject(hDone, INFINITE);
    ::DestroyWindow(hwndOther);
  });
  ::WaitForSingleObject(hCreated, INFINITE);
  ASSERT_NE(hwndOther, nullptr);

  auto* pContainer = New<CKTPMarkupWindowContainer>();
  IDispatch* pDispatch = pContainer->GetIDispatch(FALSE);
  const struct {
    const char* what;
    HWND hWnd;
    bool bAttached;
  } rows[] = {
      {"a child window of this thread", m_hwndChild, true},
      {"another thread's window", hwndOther, false},
      {"the host window", m_hwndHost, false},
      {"a number that is no window", reinterpret_cast<HWND>(static_cast<INT_PTR>(0x1234560)), false},
  };
  for (const auto& row : rows) {
    // Each row starts with a window attached, so a null afterwards shows that the refused put
    // detached it.
    pContainer->SetChildWindow(m_hwndChild);
    // Window handles have only 32 significant bits, so a script can pass them as a long. A refused
    // handle still reports S_OK; the refusal shows in the empty child window, the zero size and
    // the 0 read back.
    EXPECT_EQ(markup_input_test::Invoke(pDispatch, 500, DISPATCH_PROPERTYPUT,
                                        {markup_input_test::I4(::HandleToLong(row.hWnd))}, nullptr),
              S_OK)
        << row.what;
    EXPECT_EQ(pContainer->GetChildWindow(), row.bAttached ? row.hWnd : nullptr) << row.what;
    if (!row.bAttached) {
      EXPECT_EQ(pContainer->GetWindowSize().cx, 0) << row.what;
    }
    VARIANT result;
    EXPECT_EQ(markup_input_test::Invoke(pDispatch, 500, DISPATCH_PROPERTYGET, {}, &result), S_OK);
    EXPECT_EQ(result.lVal, row.bAttached ? ::HandleToLong(row.hWnd) : 0) << row.what;
  }
  ::SetEvent(hDone);
  // hDone has to be set before the join, or the thread would wait forever; the events are closed
  // only after it, as the thread uses both.
  other.join();
  ::CloseHandle(hCreated);
  ::CloseHandle(hDone);
  pContainer->Release();
}

}  // namespace
