// Layout of UI and framework elements, one table: visibility, the
// incremental passes, invalidation up the tree, opacity, the size limits,
// margins and alignment, which change invalidates what, loading.
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "toolkit/markup/model/KTPMarkupType.h"
#include "toolkit/markup/tests/testkit/MarkupInputFixture.h"
#include "toolkit/markup/tests/testkit/MarkupLayoutFixture.h"
#include "toolkit/markup/values/KTPMarkupDouble.h"
#include "toolkit/markup/values/KTPMarkupEnum.h"
#include "toolkit/markup/values/KTPMarkupInt.h"
#include "toolkit/markup/values/KTPMarkupThickness.h"

using namespace markup_layout_test;

namespace {

// What every row gets: a recording context, elements made in it (released
// with the fixture) and a canvas to draw into.
class LayoutWorld {
 public:
  LayoutWorld() : m_pContext(NewContext()), m_canvas(200, 200) {}
  ~LayoutWorld() {
    // Objects go first, while the world's own reference still holds the context. Children are not
    // in this list: they go with their parents.
    for (CKTPMarkupObject* pObject : m_objects) pObject->Release();
    m_pContext->Release();
  }
  LayoutWorld(const LayoutWorld&) = delete;
  LayoutWorld& operator=(const LayoutWorld&) = delete;

  CTestLayoutElement* New(int cx = 0, int cy = 0) {
    CTestLayoutElement* p = NewElement(m_pContext, cx, cy);
    m_objects.push_back(p);
    return p;
  }
  // A child owned by its parent (no reference of the world's).
  CTestLayoutElement* NewChild(CTestLayoutElement* pParent, int cx = 0, int cy = 0) {
    // AddChild takes over the reference. Adding the child to m_objects as well would release it
    // twice.
    CTestLayoutElement* p = NewElement(m_pContext, cx, cy);
    EXPECT_TRUE(pParent->AddChild(p));
    return p;
  }
  // The qualified name is needed because this member hides the namespace's function of the same
  // name.
  void Layout(CKTPMarkupUIElement* p, int cx, int cy) { markup_layout_test::Layout(p, m_pContext, cx, cy); }
  void Measure(CKTPMarkupUIElement* p, int cx, int cy) {
    // Measuring gets a drawing context without a device context; Render below passes the canvas's.
    CKTPMarkupDrawingContext dc(m_pContext);
    p->Measure(&dc, cx, cy);
  }
  void Render(CKTPMarkupVisual* p) {
    CKTPMarkupDrawingContext dc(m_pContext, m_canvas.GetDC());
    p->Render(&dc);
  }
  CTestRepaintContext* Context() const { return m_pContext; }
  const CTestCanvas& Canvas() const { return m_canvas; }

 private:
  CTestRepaintContext* m_pContext;
  CTestCanvas m_canvas;
  // Holds one reference for each object made by New, given back in the destructor.
  std::vector<CKTPMarkupObject*> m_objects;
};

// The new value is handed to SetValue and not released here; the same goes for the helpers below.
void SetInt(CKTPMarkupObject* p, CKTPMarkupDependencyProperty* pProperty, int n) {
  p->SetValue(pProperty, new CKTPMarkupInt(n));
}
void SetEnum(CKTPMarkupObject* p, CKTPMarkupDependencyProperty* pProperty, int n) {
  p->SetValue(pProperty, CKTPMarkupEnum::CreateValue(n));
}
void SetMargin(CKTPMarkupObject* p, int l, int t, int r, int b) {
  p->SetValue(CKTPMarkupFrameworkElement::m_pMarginProperty, new CKTPMarkupThickness(l, t, r, b));
}

// The name becomes part of the test's name, so it must be unique in the table and consist of
// letters, digits and underscores.
struct LayoutRow {
  const char* name;
  std::function<void(LayoutWorld&)> check;
};

const LayoutRow kRows[] = {
    {"CollapsedMeasuresToNothingKeepsItsRenderSizeDrawsNothingAndIsNeverHit",
     [](LayoutWorld& w) {
       CTestLayoutElement* e = w.New(40, 20);
       // Laid out at 40 x 20 while visible, so that the later check can tell the kept render size
       // from the 50 x 50 offered after collapsing.
       w.Layout(e, 40, 20);
       SetEnum(e, CKTPMarkupUIElement::m_pVisibilityProperty, ktpMarkupCollapsed);
       e->ResetCounts();
       w.Measure(e, 50, 50);
       e->Arrange(RECT{0, 0, 50, 50});
       EXPECT_EQ(e->GetDesiredSize().cx, 0);
       EXPECT_EQ(e->GetDesiredSize().cy, 0);
       EXPECT_EQ(e->m_nMeasureOverride, 0);
       EXPECT_EQ(e->m_nArrangeOverride, 0);
       EXPECT_EQ(e->GetRenderSize().cx, 40) << "the render size stays what it was";
       w.Render(e);
       EXPECT_EQ(e->m_nRender, 0);
       // The point lies inside the old 40 x 20, so it is the visibility that rejects it and not
       // the geometry.
       EXPECT_EQ(e->InputHitTest(5, 5), nullptr);
     }},
    {"HiddenIsLaidOutButNeitherDrawnNorHit",
     [](LayoutWorld& w) {
       CTestLayoutElement* e = w.New(40, 20);
       SetEnum(e, CKTPMarkupUIElement::m_pVisibilityProperty, ktpMarkupHidden);
       w.Layout(e, 60, 30);
       EXPECT_EQ(e->m_nMeasureOverride, 1);
       EXPECT_EQ(e->m_nArrangeOverride, 1);
       EXPECT_EQ(e->GetRenderSize().cx, 60);
       w.Render(e);
       EXPECT_EQ(e->m_nRender, 0);
       // The hidden element is still visited by the render pass, but through a separate path that
       // does not call its normal drawing.
       EXPECT_EQ(e->m_nRenderHidden, 1);
       EXPECT_EQ(e->InputHitTest(5, 5), nullptr);
     }},
    {"AnEqualRectangleArrangesOnceUnlessAMeasureRanBetween",
     [](LayoutWorld& w) {
       CTestLayoutElement* e = w.New(40, 20);
       const RECT rc = {0, 0, 100, 100};
       w.Measure(e, 100, 100);
       e->Arrange(rc);
       e->Arrange(rc);
       EXPECT_EQ(e->m_nArrangeOverride, 1);
       // Writing the field invalidates nothing by itself. The new available size of 90 makes the
       // measure run, and that in turn makes the unchanged rectangle arrange again.
       e->m_szContent = SIZE{50, 20};
       w.Measure(e, 90, 90);
       EXPECT_EQ(e->GetDesiredSize().cx, 50);
       e->Arrange(rc);
       EXPECT_EQ(e->m_nArrangeOverride, 2);
     }},
    {"ArrangeMeasuresANeverMeasuredElementWithTheRectanglesSize",
     [](LayoutWorld& w) {
       CTestLayoutElement* e = w.New(30, 10);
       e->Arrange(RECT{5, 5, 75, 55});
       EXPECT_EQ(e->m_nMeasureOverride, 1);
       // The available size is the rectangle's extent and not its right and bottom edges: 75 - 5 =
       // 70 and 55 - 5 = 50.
       EXPECT_EQ(e->m_szLastAvailable.cx, 70);
       EXPECT_EQ(e->m_szLastAvailable.cy, 50);
       EXPECT_EQ(e->GetDesiredSize().cx, 30);
       EXPECT_EQ(e->m_nArrangeOverride, 1);
     }},
    {"AChangeStopsAtTheFirstAncestorWhoseSizeStays",
     [](LayoutWorld& w) {
       CTestLayoutElement* root = w.New();
       CTestLayoutElement* mid = w.NewChild(root);
       // The fixed size of 50 x 40 is what stops the change: the leaf may grow from 10 to 20
       // without altering what mid asks of the root.
       SetInt(mid, CKTPMarkupFrameworkElement::m_pWidthProperty, 50);
       SetInt(mid, CKTPMarkupFrameworkElement::m_pHeightProperty, 40);
       CTestLayoutElement* leaf = w.NewChild(mid, 10, 10);
       w.Layout(root, 200, 200);
       // Clears the counts of the first layout, so that those read below come from the leaf's
       // change alone.
       root->ResetCounts();
       mid->ResetCounts();
       w.Context()->Reset();
       SetInt(leaf, CKTPMarkupFrameworkElement::m_pWidthProperty, 20);
       EXPECT_EQ(mid->m_nMeasureOverride, 1) << "the parent measures again";
       EXPECT_EQ(mid->m_nArrangeOverride, 1) << "and arranges in its old rectangle";
       EXPECT_EQ(root->m_nMeasureOverride, 0) << "its size stayed: nothing above it moves";
       EXPECT_EQ(root->m_nArrangeOverride, 0);
       EXPECT_EQ(leaf->GetRenderSize().cx, 20);
       EXPECT_EQ(w.Context()->m_nInvalidateAll, 0);
       ASSERT_EQ(w.Context()->m_invalidated.size(), 1u);
       EXPECT_EQ(w.Context()->m_invalidated[0], mid) << "only the parent repaints";
     }},
    {"ASizeChangeAtTheRootRepaintsTheWholeHost",
     [](LayoutWorld& w) {
       CTestLayoutElement* root = w.New(10, 10);
       w.Layout(root, 200, 200);
       w.Context()->Reset();
       SetInt(root, CKTPMarkupFrameworkElement::m_pWidthProperty, 30);
       // No ancestor can absorb the change from 10 to 30, so the whole host is repainted. The
       // element is not measured on the spot; it stays dirty until the next layout.
       EXPECT_EQ(w.Context()->m_nInvalidateAll, 1);
       EXPECT_TRUE(w.Context()->m_invalidated.empty());
       EXPECT_TRUE(root->IsMeasureDirty()) << "measured anew by the next layout";
     }},
    {"OpacityIsClampedToZeroToOneAndDrawsSo",
     [](LayoutWorld& w) {
       CTestLayoutElement* e = w.New(10, 10);
       w.Layout(e, 10, 10);
       EXPECT_EQ(e->GetOpacity(), 1.0);
       const struct { double dSet, dRead; } cases[] = {{1.5, 1.0}, {-0.2, 0.0}, {0.25, 0.25}};
       for (const auto& c : cases) {
         e->SetValue(CKTPMarkupUIElement::m_pOpacityProperty, new CKTPMarkupDouble(c.dSet));
         EXPECT_EQ(e->GetOpacity(), c.dRead) << c.dSet;
         // Drawing has to use the clamped value too, not just the getter.
         w.Render(e);
         EXPECT_EQ(e->m_dRenderOpacity, c.dRead) << c.dSet;
       }
       // A script's write is stored clamped.
       IDispatch* pDispatch = e->GetIDispatch(FALSE);
       VARIANT result;
       ::VariantInit(&result);
       ASSERT_EQ(markup_input_test::Invoke(pDispatch, 305, DISPATCH_PROPERTYPUT, {markup_input_test::I4(3)}, &result),
                 S_OK);
       // Reads the stored object itself, because GetOpacity clamps and would return 1.0 even if 3
       // had been stored.
       auto* pStored = static_cast<CKTPMarkupDouble*>(e->GetValue(CKTPMarkupUIElement::m_pOpacityProperty));
       EXPECT_EQ(pStored->GetValue(), 1.0);
     }},
    {"AMinimumLargerThanTheMaximumWins",
     [](LayoutWorld& w) {
       CTestLayoutElement* e = w.New(10, 10);
       SetInt(e, CKTPMarkupFrameworkElement::m_pMinWidthProperty, 80);
       SetInt(e, CKTPMarkupFrameworkElement::m_pMaxWidthProperty, 40);
       w.Measure(e, 200, 200);
       // The maximum is raised to the minimum: 80 against 40 gives the range 80 to 80, and the
       // content of 10 is widened to it.
       EXPECT_EQ(e->GetMinMax().minWidth, 80);
       EXPECT_EQ(e->GetMinMax().maxWidth, 80);
       EXPECT_EQ(e->GetDesiredSize().cx, 80);
     }},
    {"AWidthAboveTheMaximumIsClippedToIt",
     [](LayoutWorld& w) {
       CTestLayoutElement* e = w.New(100, 10);
       SetInt(e, CKTPMarkupFrameworkElement::m_pWidthProperty, 100);
       SetInt(e, CKTPMarkupFrameworkElement::m_pMaxWidthProperty, 50);
       SetMargin(e, 5, 0, 5, 0);
       w.Layout(e, 200, 100);
       // The width of 100 is cut to 50, and the margins add 5 + 5, which makes 60. The clip leaves
       // the margins out and is 50 wide.
       EXPECT_EQ(e->GetDesiredSize().cx, 60);
       EXPECT_TRUE(e->NeedsClipBounds());
       RECT rc;
       ASSERT_TRUE(e->GetLayoutClip(&rc));
       EXPECT_EQ(rc.right - rc.left, 50);
     }},
    {"AutoIsNoWidthAtAll",
     [](LayoutWorld& w) {
       CTestLayoutElement* e = w.New(30, 10);
       // The largest int means "auto": it must count neither as a width to ask for nor as a limit,
       // so the content's 30 decides.
       SetInt(e, CKTPMarkupFrameworkElement::m_pWidthProperty, 0x7FFFFFFF);
       w.Measure(e, 200, 200);
       EXPECT_EQ(e->GetDesiredSize().cx, 30);
       EXPECT_EQ(e->GetMinMax().maxWidth, 0x7FFFFFFF);
     }},
    {"MarginsComeOffTheAvailableSizeUnlessItIsUnbounded",
     [](LayoutWorld& w) {
       CTestLayoutElement* e = w.New(30, 10);
       SetMargin(e, 8, 0, 8, 0);
       w.Measure(e, 10, 100);
       // 10 - 16 would be -6, so the available width stops at 0. The content still wants 30, which
       // is why the element needs a clip.
       EXPECT_EQ(e->m_szLastAvailable.cx, 0);
       EXPECT_EQ(e->GetDesiredSize().cx, 10) << "clamped to what was available";
       EXPECT_TRUE(e->NeedsClipBounds());
       w.Measure(e, 0x7FFFFFFF, 100);
       // The unbounded size is passed on as it is. Taking 16 off would turn it into an ordinary,
       // very large limit.
       EXPECT_EQ(e->m_szLastAvailable.cx, 0x7FFFFFFF);
     }},
    {"AlignmentPlacesTheContentInItsSlotHalvingTowardZero",
     [](LayoutWorld& w) {
       const struct {
         int nAlign, cxContent, nLeft, nRight, xExpected;
       } cases[] = {
           {ktpMarkupAlignRight, 30, 5, 10, 60},   // 5 + (85 - 30)
           {ktpMarkupAlignCenter, 31, 0, 0, 34},   // 69 / 2
           {ktpMarkupAlignCenter, 103, 0, 0, -1},  // -3 / 2 truncates to -1, not -2
           {ktpMarkupAlignStretch, 120, 0, 0, 0},  // wider than the slot: left
       };
       for (const auto& c : cases) {
         CTestLayoutElement* e = w.New(c.cxContent, 10);
         SetEnum(e, CKTPMarkupFrameworkElement::m_pHorizontalAlignmentProperty, c.nAlign);
         SetMargin(e, c.nLeft, 0, c.nRight, 0);
         // The desired size is clamped to 100 here, but alignment goes by the content's real
         // width. That is how content of 103 comes to stick out by 3.
         w.Measure(e, 100, 10);
         e->Arrange(RECT{0, 0, 100, 10});
         EXPECT_EQ(e->GetVisualOffset().x, c.xExpected) << c.nAlign << " " << c.cxContent;
       }
     }},
    {"HostileMarginsSaturateInsteadOfWrapping",
     [](LayoutWorld& w) {
       CTestLayoutElement* e = w.New(30, 10);
       // Two such margins add up to more than an int can hold; a plain 32-bit sum would wrap to
       // -32 and enlarge the available size instead of using it up.
       SetMargin(e, 0x7FFFFFF0, 0x7FFFFFF0, 0x7FFFFFF0, 0x7FFFFFF0);
       w.Layout(e, 100, 100);
       EXPECT_GE(e->GetDesiredSize().cx, 0);
       EXPECT_LE(e->GetDesiredSize().cx, 100);
       EXPECT_GT(e->GetVisualOffset().x, 0) << "the offset saturates, it does not wrap negative";
       // The result of GetLayoutClip is ignored on purpose: rc starts empty, so the checks also
       // hold when no clip is returned.
       RECT rc = {};
       e->GetLayoutClip(&rc);
       EXPECT_GE(rc.right, rc.left);
       EXPECT_GE(rc.bottom, rc.top);
     }},
    {"MeasureAndArrangeFlagsTogetherInvalidateTheMeasureOnly",
     [](LayoutWorld& w) {
       CTestLayoutElement* e = w.New(30, 10);
       w.Layout(e, 100, 100);
       e->ResetCounts();
       // This property carries both flags. An arrange follows a measure anyway, so asking for it
       // separately would be a second, needless pass.
       SetInt(e, CTestLayoutElement::m_pWeightProperty, 3);
       EXPECT_EQ(e->m_nInvalidateMeasure, 1);
       EXPECT_EQ(e->m_nInvalidateArrange, 0);
       SetEnum(e, CKTPMarkupFrameworkElement::m_pHorizontalAlignmentProperty, ktpMarkupAlignLeft);
       EXPECT_EQ(e->m_nInvalidateMeasure, 1);
       EXPECT_EQ(e->m_nInvalidateArrange, 1) << "the arrange flag alone arranges";
     }},
    {"NothingIsInvalidatedWhileLoading",
     [](LayoutWorld& w) {
       CTestLayoutElement* e = w.New(30, 10);
       w.Layout(e, 100, 100);
       e->ResetCounts();
       w.Context()->Reset();
       e->SetLoading(TRUE);
       // One change for each kind of invalidation: measure, arrange and repaint.
       SetInt(e, CKTPMarkupFrameworkElement::m_pWidthProperty, 70);
       SetEnum(e, CKTPMarkupFrameworkElement::m_pHorizontalAlignmentProperty, ktpMarkupAlignLeft);
       e->SetValue(CKTPMarkupUIElement::m_pOpacityProperty, new CKTPMarkupDouble(0.5));
       EXPECT_EQ(e->m_nInvalidateMeasure + e->m_nInvalidateArrange, 0);
       EXPECT_TRUE(w.Context()->m_invalidated.empty());
       e->SetLoading(FALSE);
       // With loading over, the next change counts as usual and invalidates exactly once.
       SetInt(e, CKTPMarkupFrameworkElement::m_pWidthProperty, 80);
       EXPECT_EQ(e->m_nInvalidateMeasure, 1);
     }},
    {"TheTopmostChildIsHit",
     [](LayoutWorld& w) {
       CTestLayoutElement* root = w.New();
       root->m_bOverlay = TRUE;
       CTestLayoutElement* under = w.NewChild(root, 40, 40);
       CTestLayoutElement* over = w.NewChild(root, 40, 40);
       SetEnum(under, CKTPMarkupFrameworkElement::m_pHorizontalAlignmentProperty, ktpMarkupAlignLeft);
       SetEnum(over, CKTPMarkupFrameworkElement::m_pHorizontalAlignmentProperty, ktpMarkupAlignRight);
       // In a root 60 wide, the left child covers 0 to 40 and the right one 20 to 60. The point at
       // 30 is in both, the one at 5 in the first alone.
       w.Layout(root, 60, 40);
       EXPECT_EQ(root->InputHitTest(30, 10), over) << "both cover it: the later one is on top";
       EXPECT_EQ(root->InputHitTest(5, 10), under);
     }},
    {"AnElementMovedByItsOwnArrangeIsHitAndRepaintedWhereItWent",
     [](LayoutWorld& w) {
       // A real window is needed because the check reads its update region. The message loop below
       // clears what showing it has queued.
       HWND hWnd = ::CreateWindowExW(WS_EX_TOOLWINDOW, L"STATIC", L"", WS_POPUP | WS_VISIBLE, 0, 0, 200, 200, nullptr,
                                     nullptr, nullptr, nullptr);
       ASSERT_NE(hWnd, nullptr);
       MSG msg;
       while (::PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE)) ::DispatchMessageW(&msg);
       w.Context()->SetHostWindow(hWnd);
       // A root 20 x 20 centred in the host, at (90, 90), and a child that
       // fills its width.
       CTestLayoutElement* root = w.New();
       root->m_bOverlay = TRUE;
       SetInt(root, CKTPMarkupFrameworkElement::m_pWidthProperty, 20);
       SetInt(root, CKTPMarkupFrameworkElement::m_pHeightProperty, 20);
       CTestLayoutElement* child = w.NewChild(root, 20, 10);
       SetEnum(child, CKTPMarkupFrameworkElement::m_pVerticalAlignmentProperty, ktpMarkupAlignTop);
       w.Layout(root, 200, 200);
       // Drawing once matters: the repaint after the move must cover the area the child was last
       // drawn in.
       w.Render(root);
       ASSERT_EQ(root->GetVisualOffset().x, 90);
       ASSERT_EQ(child->GetVisualOffset().x, 0);
       ::ValidateRect(hWnd, nullptr);
       // A margin moves the child 40 to the left, its size unchanged: only
       // the child is arranged again, out of what the root's bounds covered
       // and off the area it was drawn in.
       SetMargin(child, -40, 0, 40, 0);
       // Still the count from the first layout: the two margins cancel out (-40 + 40 = 0), so the
       // child's desired size stays and the root is not arranged again.
       EXPECT_EQ(root->m_nArrangeOverride, 1);
       EXPECT_EQ(child->GetVisualOffset().x, -40);
       // The child now spans 90 - 40 = 50 to 70, outside the root's own 90 to 110. The hit
       // succeeds only if the root's bounds were widened after the child moved, because a hit test
       // skips whatever lies outside them.
       EXPECT_EQ(root->InputHitTest(55, 95), child);
       RECT rcUpdate = {};
       ASSERT_TRUE(::GetUpdateRect(hWnd, &rcUpdate, FALSE));
       EXPECT_LE(rcUpdate.left, 50) << "where it is";
       // The old place ends at 90 + 20 = 110, so the region must reach from the new left edge to
       // the old right one, or a stale image of the child would remain.
       EXPECT_GE(rcUpdate.right, 110) << "and where it was drawn";
       ::DestroyWindow(hWnd);
     }},
};

// googletest finds this by argument-dependent lookup, so it must stay in the namespace of
// LayoutRow. Without it, a failing row would be printed as raw bytes.
void PrintTo(const LayoutRow& row, std::ostream* os) { *os << row.name; }

class MarkupLayout : public ::testing::TestWithParam<LayoutRow> {
 protected:
  // Runs once before the first row, since a world creates elements of the test classes as soon as
  // a check starts.
  static void SetUpTestSuite() { markup_layout_test::RegisterTestClasses(); }
};

TEST_P(MarkupLayout, Behaves) {
  // A new world for each row, so no counts or properties carry over. An ASSERT in a row returns
  // from its lambda only, and the world is still torn down here.
  LayoutWorld world;
  GetParam().check(world);
}

INSTANTIATE_TEST_SUITE_P(Elements, MarkupLayout, ::testing::ValuesIn(kRows),
                         [](const ::testing::TestParamInfo<LayoutRow>& info) { return std::string(info.param.name); });

}  // namespace
