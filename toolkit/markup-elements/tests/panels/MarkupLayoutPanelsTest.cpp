// The stack, dock and wrap panels and the canvas: one table of layouts per
// panel (with sizes near the int range's end, which must saturate and never
// wrap to negative positions), their properties from markup, their script
// members, and the re-layout a child's attached property starts.
#include <gtest/gtest.h>

#include <climits>
#include <functional>
#include <string>
#include <vector>

#include "toolkit/markup-elements/panels/KTPMarkupCanvas.h"
#include "toolkit/markup-elements/panels/KTPMarkupDockPanel.h"
#include "toolkit/markup-elements/panels/KTPMarkupPanelLayout.h"
#include "toolkit/markup-elements/panels/KTPMarkupStackPanel.h"
#include "toolkit/markup-elements/panels/KTPMarkupWrapPanel.h"
#include "toolkit/markup-elements/tests/ElementsTestFixture.h"
#include "toolkit/markup-elements/tests/ElementsTestText.h"
#include "toolkit/markup-elements/tests/panels/PanelLayoutTable.h"
#include "toolkit/markup/graphics/KTPMarkupBrush.h"
#include "toolkit/markup/model/KTPMarkupBuilder.h"
#include "toolkit/markup/model/KTPMarkupType.h"
#include "toolkit/markup/parser/KTPMarkupParser.h"
#include "toolkit/markup/render/drawing/KTPMarkupDrawingContext.h"
#include "toolkit/markup/tests/testkit/MarkupInputFixture.h"
#include "toolkit/markup/tests/testkit/MarkupLayoutFixture.h"
#include "toolkit/markup/values/KTPMarkupEnum.h"
#include "toolkit/markup/values/KTPMarkupInt.h"

namespace {

using namespace elements_test;
using namespace panel_layout_test;
using markup_input_test::Dispatch;
using markup_input_test::I4;

// Coordinates at the end of the int range: a saturated edge in the tables reads kMax exactly, so a
// sum that wrapped round to a negative number cannot pass for it.
constexpr int kMax = INT_MAX;
// Fifteen below INT_MAX: one such length still fits, and even kHuge + 10 does, but kHuge + kHuge
// overflows an int. Rows can therefore show an exact edge at kHuge next to a saturated one at
// kMax.
constexpr int kHuge = 0x7FFFFFF0;

// Captures the side by value, because the callable runs on the child long after this function has
// returned. The number is passed on unchecked, which lets a row ask for a side such as 7.
Attach Dock(int nDock) {
  return [nDock](CKTPMarkupUIElement* p) { CKTPMarkupDockPanel::SetDock(p, nDock); };
}

class MarkupLayoutPanels : public ::testing::Test {
 protected:
  // Runs once, ahead of the first test of the suite; the tests then create elements by class type
  // or by markup name.
  static void SetUpTestSuite() {
    RegisterTestClasses();
    RegisterFixedSizeElement();
  }
  // A new context for each test, released in TearDown, so no test works with objects created in
  // another test's context.
  void SetUp() override { m_pContext = new CKTPMarkupContext(); }
  void TearDown() override { m_pContext->Release(); }

  CFixedSizeElement* NewFixed(SIZE sz) { return panel_layout_test::NewFixed(m_pContext, sz); }
  // The result belongs to the caller, and the tests end by calling Release on it.
  template <class T>
  T* New() {
    // The cast is unchecked: it relies on T::GetClassType() naming T itself. A class that merely
    // inherited its base's GetClassType() would get a base object back under the wrong type.
    return static_cast<T*>(m_pContext->CreateMarkupObject(T::GetClassType()));
  }

  // All rows must suit the one panel type given here, because their setup lambdas cast the panel
  // to that class without a check.
  void Run(CKTPMarkupType* pPanelType, const std::vector<LayoutRow>& rows) {
    RunLayoutRows(m_pContext, pPanelType, rows);
  }

  CKTPMarkupContext* m_pContext = nullptr;
};

// ---- layouts ---------------------------------------------------------------------------------

TEST_F(MarkupLayoutPanels, AStackPanelStacksItsChildrenAndNeverShrinksThem) {
  // Row setups receive the base panel type; the downcast holds because Run is given the stack
  // panel's class type below.
  const auto horizontal = [](CKTPMarkupPanel* p) {
    static_cast<CKTPMarkupStackPanel*>(p)->SetOrientation(ktpMarkupHorizontal);
  };
  // Along the stacking direction sizes add up, and across it the larger of panel and child counts:
  // in the first row the 40 wide child is stretched to 100 while the 150 wide one keeps 150, and
  // the desired size is max(40, 150) by 10 + 20. In the saturating height row the second child
  // starts at kHuge and ends at kMax, and the third, having no room left, starts and ends at kMax
  // with a height of 0.
  Run(CKTPMarkupStackPanel::GetClassType(),
      {
          {"vertical when unset; a wide child keeps its width",
           {},
           {100, 100},
           {100, 100},
           {{{40, 10}, {}, {0, 0, 100, 10}}, {{150, 20}, {}, {0, 10, 150, 30}}},
           {150, 30}},
          {"horizontal",
           horizontal,
           {100, 20},
           {100, 20},
           {{{40, 10}, {}, {0, 0, 40, 20}}, {{30, 50}, {}, {40, 0, 70, 50}}},
           {70, 50}},
          {"a Collapsed child takes no room",
           {},
           {100, 100},
           {100, 100},
           {{{10, 10}, {}, {0, 0, 100, 10}}, {{10, 10}, kCollapsed, kUnchecked}, {{10, 10}, {}, {0, 10, 100, 20}}},
           {10, 20}},
          {"heights near the range's end saturate",
           {},
           {100, kMax},
           {100, 100},
           {{{10, kHuge}, {}, {0, 0, 100, kHuge}},
            {{10, kHuge}, {}, {0, kHuge, 100, kMax}},
            {{10, 10}, {}, {0, kMax, 100, kMax}}},
           {10, kMax}},
          {"widths near the range's end saturate",
           horizontal,
           {kMax, 100},
           {100, 100},
           {{{kHuge, 10}, {}, {0, 0, kHuge, 100}}, {{kHuge, 10}, {}, {kHuge, 0, kMax, 100}}},
           {kMax, 10}},
      });
}

TEST_F(MarkupLayoutPanels, ADockPanelDocksEachChildToASideOfWhatIsLeft) {
  // Needed wherever a row is about the docking of its last child, since by default that child
  // fills the remaining space whatever its Dock says.
  const auto noFill = [](CKTPMarkupPanel* p) { static_cast<CKTPMarkupDockPanel*>(p)->SetLastChildFill(FALSE); };
  // Each docked child cuts a strip off the remaining rectangle. With top 10 and bottom 20 in a
  // height of 100, the fill child gets 10 to 80, and the desired height is 10 + 20 + 30 = 60 with
  // the widest child's 50. In the row of three 60 wide children the remainder starts at 120, past
  // the panel's 100, so the fill child's width stops at 0 instead of going negative. For huge
  // children docked right, 100 - kHuge is negative and the left edge is held at 0.
  Run(CKTPMarkupDockPanel::GetClassType(),
      {
          {"a single child docked Right fills the panel",
           {},
           {100, 50},
           {100, 50},
           {{{30, 20}, Dock(ktpMarkupDockRight), {0, 0, 100, 50}}},
           {30, 20}},
          {"without LastChildFill it stays at the right",
           noFill,
           {100, 50},
           {100, 50},
           {{{30, 20}, Dock(ktpMarkupDockRight), {70, 0, 100, 50}}},
           {30, 20}},
          {"docked widths are not clipped; the fill child gets what is left, here nothing",
           {},
           {100, 40},
           {100, 40},
           {{{60, 20}, {}, {0, 0, 60, 40}}, {{60, 20}, {}, {60, 0, 120, 40}}, {{60, 20}, {}, {120, 0, 120, 40}}},
           {180, 20}},
          {"top, bottom and the fill child between",
           {},
           {100, 100},
           {100, 100},
           {{{40, 10}, Dock(ktpMarkupDockTop), {0, 0, 100, 10}},
            {{50, 20}, Dock(ktpMarkupDockBottom), {0, 80, 100, 100}},
            {{30, 30}, {}, {0, 10, 100, 80}}},
           {50, 60}},
          // The fill index is the last one, Collapsed or not: the child
          // before it docks as usual instead of filling.
          {"a Collapsed last child stays the fill child",
           {},
           {100, 50},
           {100, 50},
           {{{30, 10}, Dock(ktpMarkupDockTop), {0, 0, 100, 10}},
            {{20, 20}, Dock(ktpMarkupDockRight), {80, 10, 100, 50}},
            {{50, 50}, kCollapsed, kUnchecked}},
           {30, 30}},
          {"a Dock outside the four sides takes no space and adds nothing",
           noFill,
           {100, 60},
           {100, 60},
           {{{20, 10}, {}, {0, 0, 20, 60}},
            {{50, 50}, Dock(7), {20, 0, 100, 60}},
            {{30, 10}, Dock(ktpMarkupDockTop), {20, 0, 100, 10}}},
           {50, 10}},
          {"widths near the range's end saturate on both sides",
           noFill,
           {100, 100},
           {100, 100},
           {{{kHuge, 10}, {}, {0, 0, kHuge, 100}},
            {{kHuge, 10}, {}, {kHuge, 0, kMax, 100}},
            {{kHuge, 10}, Dock(ktpMarkupDockRight), {0, 0, kHuge, 100}},
            {{kHuge, 10}, Dock(ktpMarkupDockRight), {0, 0, kHuge, 100}}},
           {kMax, 10}},
          {"heights near the range's end saturate",
           noFill,
           {100, 100},
           {100, 100},
           {{{10, kHuge}, Dock(ktpMarkupDockTop), {0, 0, 100, kHuge}},
            {{10, kHuge}, Dock(ktpMarkupDockTop), {0, kHuge, 100, kMax}},
            {{10, kHuge}, Dock(ktpMarkupDockBottom), {0, 0, 100, kHuge}}},
           {10, kMax}},
      });
}

TEST_F(MarkupLayoutPanels, AWrapPanelFlowsItsChildrenIntoLines) {
  // Sets the item size through the property itself, as an int object; a panel without this setup
  // leaves the property unset, and its children keep their own sizes.
  const auto itemWidth = [](CKTPMarkupPanel* p) {
    p->SetValue(CKTPMarkupWrapPanel::m_pItemWidthProperty, new CKTPMarkupInt(50));
  };
  const auto itemHeight = [](CKTPMarkupPanel* p) {
    p->SetValue(CKTPMarkupWrapPanel::m_pItemHeightProperty, new CKTPMarkupInt(5));
  };
  // Turns the flow round: children run down a column, and a full column starts the next one to its
  // right.
  const auto vertical = [](CKTPMarkupPanel* p) {
    static_cast<CKTPMarkupWrapPanel*>(p)->SetOrientation(ktpMarkupVertical);
  };
  // A child moves to a new line when it would pass the panel's length: 40 + 40 = 80 fits in 100, a
  // third 40 makes 120 and wraps. An exact fit stays, as with ItemWidth, where 50 + 50 = 100
  // shares a line. The desired size is the longest line by the sum of the thicknesses, 80 by 20 +
  // 15 in the first row. In the last row two kHuge lengths must wrap at a limit of kMax, although
  // a sum saturated to kMax would equal that limit and seem to fit.
  Run(CKTPMarkupWrapPanel::GetClassType(),
      {
          {"horizontal when unset; each line as thick as its thickest child",
           {},
           {100, 100},
           {100, 100},
           {{{40, 10}, {}, {0, 0, 40, 20}}, {{40, 20}, {}, {40, 0, 80, 20}}, {{40, 15}, {}, {0, 20, 40, 35}}},
           {80, 35}},
          {"ItemWidth replaces every child's width",
           itemWidth,
           {100, 100},
           {100, 100},
           {{{40, 10}, {}, {0, 0, 50, 20}}, {{40, 20}, {}, {50, 0, 100, 20}}, {{40, 15}, {}, {0, 20, 50, 35}}},
           {100, 35}},
          {"ItemHeight makes every line that thick",
           itemHeight,
           {100, 100},
           {100, 100},
           {{{40, 10}, {}, {0, 0, 40, 5}}, {{40, 20}, {}, {40, 0, 80, 5}}},
           {80, 5}},
          {"a first child longer than the panel is a line of its own",
           {},
           {100, 100},
           {100, 100},
           {{{150, 10}, {}, {0, 0, 150, 10}}, {{40, 10}, {}, {0, 10, 40, 20}}},
           {150, 20}},
          {"vertical",
           vertical,
           {100, 100},
           {100, 100},
           {{{10, 40}, {}, {0, 0, 20, 40}}, {{20, 40}, {}, {0, 40, 20, 80}}, {{15, 40}, {}, {20, 0, 35, 40}}},
           {35, 80}},
          {"line thicknesses near the range's end saturate",
           {},
           {100, kMax},
           {100, 100},
           {{{60, kHuge}, {}, {0, 0, 60, kHuge}},
            {{60, kHuge}, {}, {0, kHuge, 60, kMax}},
            {{60, kHuge}, {}, {0, kMax, 60, kMax}}},
           {60, kMax}},
          {"line lengths near the range's end still wrap",
           {},
           {kMax, 100},
           {kMax, 100},
           {{{kHuge, 10}, {}, {0, 0, kHuge, 10}}, {{kHuge, 10}, {}, {0, 10, kHuge, 20}}},
           {kHuge, 20}},
      });
}

TEST_F(MarkupLayoutPanels, ACanvasPlacesChildrenByTheirOffsets) {
  // Joins two attached values into one callable, since a row has a single slot per child. Both are
  // copied into the result, which outlives the arguments.
  const auto both = [](Attach first, Attach second) {
    return [first, second](CKTPMarkupUIElement* p) {
      first(p);
      second(p);
    };
  };
  const auto left = [](int n) { return Attach([n](CKTPMarkupUIElement* p) { CKTPMarkupCanvas::SetLeft(p, n); }); };
  const auto right = [](int n) { return Attach([n](CKTPMarkupUIElement* p) { CKTPMarkupCanvas::SetRight(p, n); }); };
  const auto top = [](int n) { return Attach([n](CKTPMarkupUIElement* p) { CKTPMarkupCanvas::SetTop(p, n); }); };
  const auto bottom = [](int n) {
    return Attach([n](CKTPMarkupUIElement* p) { CKTPMarkupCanvas::SetBottom(p, n); });
  };
  // A child keeps its own size, and an offset from the far edge is turned into a position: Right
  // 10 in a width of 200 puts a 30 wide child at 200 - 10 - 30 = 160, and Bottom 10 in a height of
  // 100 puts a 20 high one at 70. The desired size is the largest child width and height alone. In
  // the last row Right INT_MIN pushes the position up to kMax, where both edges meet, while Left
  // INT_MIN leaves room for the far edge, so INT_MIN + 30 is exact.
  Run(CKTPMarkupCanvas::GetClassType(),
      {
          {"Right counts from the right edge; Left wins over it",
           {},
           {200, 100},
           {200, 100},
           {{{30, 20}, right(10), {160, 0, 190, 20}},
            {{30, 20}, both(left(5), right(10)), {5, 0, 35, 20}},
            {{30, 20}, {}, {0, 0, 30, 20}}},
           {30, 20}},
          {"Bottom counts from the bottom edge; Top wins over it",
           {},
           {200, 100},
           {200, 100},
           {{{30, 20}, bottom(10), {0, 70, 30, 90}}, {{30, 20}, both(top(5), bottom(10)), {0, 5, 30, 25}}},
           {30, 20}},
          {"offsets do not enter the desired size",
           {},
           {1000, 1000},
           {1000, 1000},
           {{{30, 20}, left(500), {500, 0, 530, 20}}, {{10, 40}, top(-5), {0, -5, 10, 35}}},
           {30, 40}},
          {"offsets near the range's ends saturate",
           {},
           {200, 100},
           {200, 100},
           {{{100, 20}, left(kHuge), {kHuge, 0, kMax, 20}},
            {{30, 20}, right(INT_MIN), {kMax, 0, kMax, 20}},
            {{30, 20}, bottom(INT_MIN), {0, kMax, 30, kMax}},
            {{30, 20}, both(left(INT_MIN), top(INT_MIN)), {INT_MIN, INT_MIN, INT_MIN + 30, INT_MIN + 20}}},
           {100, 20}},
      });
}

// ---- markup ----------------------------------------------------------------------------------

// The root of a markup text loaded in the context, or NULL with the error.
CKTPMarkupUIElement* LoadMarkup(CKTPMarkupContext* pContext, const std::wstring& text, std::wstring* pError) {
  CKTPMarkupParser parser;
  // The text is handed over as a begin and end pointer, the end being the terminating null, which
  // is not part of the range.
  parser.LoadFromText(text.c_str(), text.c_str() + text.size());
  CKTPMarkupBuilder builder(pContext);
  // The error is copied out below before the builder goes out of scope, and it is written on
  // success too, so a caller can reuse one string for several loads. A root that is returned is
  // the caller's to release.
  CKTPMarkupUIElement* pRoot = builder.Parse(&parser);
  *pError = static_cast<LPCWSTR>(builder.GetErrorMessage());
  return pRoot;
}

TEST_F(MarkupLayoutPanels, MarkupSetsThePanelsPropertiesAndTheAttachedOnesOnChildren) {
  std::wstring error;
  CKTPMarkupUIElement* pRoot = LoadMarkup(m_pContext,
                                          L"<StackPanel Orientation='horizontal'>"
                                          L"<WrapPanel ItemWidth='50' ItemHeight='0' Orientation='Vertical'/>"
                                          L"<DockPanel LastChildFill='false'><Border DockPanel.Dock='bottom'/>"
                                          L"<Border DockPanel.Dock='Right'/><Border/></DockPanel>"
                                          L"<Canvas><Border Canvas.Left='5' Canvas.Bottom='-7'/></Canvas>"
                                          L"</StackPanel>",
                                          &error);
  ASSERT_NE(pRoot, nullptr) << Narrow(error);
  // The root's type is checked at run time before it is used as a stack panel; the children below
  // are cast by their position in the markup, so reordering the text means changing the indexes
  // too.
  auto* pStack = static_cast<CKTPMarkupStackPanel*>(KTPMarkupDynamicCast(CKTPMarkupStackPanel::GetClassType(), pRoot));
  ASSERT_NE(pStack, nullptr);
  EXPECT_EQ(pStack->GetOrientation(), ktpMarkupHorizontal);
  auto* pWrap = static_cast<CKTPMarkupWrapPanel*>(pStack->GetChildren()->GetItem(0));
  auto* pDock = static_cast<CKTPMarkupDockPanel*>(pStack->GetChildren()->GetItem(1));
  auto* pCanvas = static_cast<CKTPMarkupCanvas*>(pStack->GetChildren()->GetItem(2));
  EXPECT_EQ(pWrap->GetOrientation(), ktpMarkupVertical);
  // Read as the stored object rather than a number, because a null pointer is what tells an unset
  // ItemHeight from one set to 0.
  auto* pItemHeight = static_cast<CKTPMarkupInt*>(pWrap->GetValue(CKTPMarkupWrapPanel::m_pItemHeightProperty));
  ASSERT_NE(pItemHeight, nullptr) << "0 is a value, not unset";
  EXPECT_EQ(pItemHeight->GetValue(), 0);
  EXPECT_FALSE(pDock->GetLastChildFill());
  EXPECT_EQ(CKTPMarkupDockPanel::GetDock(pDock->GetChildren()->GetItem(0)), ktpMarkupDockBottom);
  EXPECT_EQ(CKTPMarkupDockPanel::GetDock(pDock->GetChildren()->GetItem(1)), ktpMarkupDockRight);
  // The third Border carries no Dock, so this is the default side.
  EXPECT_EQ(CKTPMarkupDockPanel::GetDock(pDock->GetChildren()->GetItem(2)), ktpMarkupDockLeft);
  CKTPMarkupObject* pPlaced = pCanvas->GetChildren()->GetItem(0);
  // The second argument is what comes back when the offset is unset. 99 differs from both offsets
  // in the markup, so a value that was not stored cannot look like one that was.
  EXPECT_EQ(CKTPMarkupCanvas::GetLeft(pPlaced, 99), 5);
  EXPECT_EQ(CKTPMarkupCanvas::GetBottom(pPlaced, 99), -7);
  EXPECT_EQ(CKTPMarkupCanvas::GetTop(pPlaced, 99), 99) << "unset";
  pRoot->Release();

  // The defaults, on panels no markup touched.
  CKTPMarkupStackPanel* pPlainStack = New<CKTPMarkupStackPanel>();
  CKTPMarkupWrapPanel* pPlainWrap = New<CKTPMarkupWrapPanel>();
  CKTPMarkupDockPanel* pPlainDock = New<CKTPMarkupDockPanel>();
  // The two Orientation defaults are opposite: a stack panel runs vertically and a wrap panel
  // horizontally.
  EXPECT_EQ(pPlainStack->GetOrientation(), ktpMarkupVertical);
  EXPECT_EQ(pPlainWrap->GetOrientation(), ktpMarkupHorizontal);
  EXPECT_TRUE(pPlainDock->GetLastChildFill());
  pPlainStack->Release();
  pPlainWrap->Release();
  pPlainDock->Release();

  // Words the properties do not know fail the load (no blanks around a side).
  for (const wchar_t* lpszText : {L"<DockPanel><Border DockPanel.Dock='Middle'/></DockPanel>",
                                  L"<DockPanel><Border DockPanel.Dock=' Left'/></DockPanel>",
                                  L"<StackPanel Orientation='Diagonal'/>"}) {
    SCOPED_TRACE(Narrow(lpszText));
    EXPECT_EQ(LoadMarkup(m_pContext, lpszText, &error), nullptr);
    // rfind with position 0 can match at the very start only, which makes this a "starts with"
    // test; the rest of the message is left open.
    EXPECT_EQ(error.rfind(L"Cannot convert", 0), 0u) << Narrow(error);
  }
}

// ---- scripts ---------------------------------------------------------------------------------

// A member call through IDispatch; the scode of its error, S_OK when none.
SCODE CallPanelMember(CKTPMarkupObject* pObject, DISPID dispid, WORD wFlags, std::vector<VARIANT> args,
                      VARIANT* pResult) {
  ::VariantInit(pResult);
  // Zeroed so that the clean-up below finds null strings when the call fills nothing in.
  EXCEPINFO info = {};
  const HRESULT hr =
      markup_input_test::Invoke(pObject->GetIDispatch(FALSE), dispid, wFlags, std::move(args), pResult, &info);
  // An error raised as an exception carries its real code in the scode, while other failures come
  // back as the HRESULT itself. Folding both into one value lets a row state just the code it
  // expects.
  const SCODE sc = hr == DISP_E_EXCEPTION ? info.scode : hr;
  markup_input_test::ClearExcepInfo(info);
  return sc;
}

TEST_F(MarkupLayoutPanels, ScriptsReadAndWriteTheOrientationAndTheAttachedValues) {
  CKTPMarkupStackPanel* pStack = New<CKTPMarkupStackPanel>();
  CKTPMarkupWrapPanel* pWrap = New<CKTPMarkupWrapPanel>();
  CKTPMarkupDockPanel* pDock = New<CKTPMarkupDockPanel>();
  CKTPMarkupCanvas* pCanvas = New<CKTPMarkupCanvas>();
  // This box is never added to a panel: attached values are kept on the element, so the panels'
  // script members can set and read them on it all the same.
  CKTPMarkupBorder* pChild = NewBox(m_pContext, 10, 10);
  // The dispatch pointers are not released here, so they are used only while the box and the brush
  // are alive; both are released after the table has run.
  IDispatch* pElement = pChild->GetIDispatch(FALSE);
  CKTPMarkupBrush* pBrush = NewBrush(RGB(1, 2, 3));
  IDispatch* pNotElement = pBrush->GetIDispatch(FALSE);
  // Marks a row whose result is not looked at. LONG_MIN is used because no row expects it as an
  // answer.
  constexpr LONG kNoAnswer = LONG_MIN;
  constexpr WORD kGet = DISPATCH_PROPERTYGET, kPut = DISPATCH_PROPERTYPUT, kCall = DISPATCH_METHOD;

  // The rows run in order on the same objects and depend on it: the "unset" rows must precede
  // those that write, and each read-back follows its write. A dispid has a meaning per class: 600
  // is the orientation of the stack and wrap panels, LastChildFill on the dock panel and SetLeft
  // on the canvas. An unset offset reads as 0 from a script, and SetDock keeps even 7 as given.
  const struct {
    const char* name;
    CKTPMarkupObject* pTarget;
    DISPID dispid;
    WORD wFlags;
    std::vector<VARIANT> args;
    SCODE sc;
    LONG nResult;
  } rows[] = {
      {"a stack panel's orientation unset", pStack, 600, kGet, {}, S_OK, ktpMarkupVertical},
      {"a wrap panel's orientation unset", pWrap, 600, kGet, {}, S_OK, ktpMarkupHorizontal},
      {"LastChildFill unset", pDock, 600, kGet, {}, S_OK, VARIANT_TRUE},
      {"Dock unset", pDock, 601, kCall, {Dispatch(pElement)}, S_OK, ktpMarkupDockLeft},
      {"Left unset", pCanvas, 604, kCall, {Dispatch(pElement)}, S_OK, 0},
      {"set the stack panel's orientation", pStack, 600, kPut, {I4(ktpMarkupHorizontal)}, S_OK, kNoAnswer},
      {"set LastChildFill", pDock, 600, kPut, {markup_input_test::Bool(FALSE)}, S_OK, kNoAnswer},
      {"SetDock beyond the sides", pDock, 602, kCall, {Dispatch(pElement), I4(7)}, S_OK, kNoAnswer},
      {"GetDock reads it back", pDock, 601, kCall, {Dispatch(pElement)}, S_OK, 7},
      {"SetRight", pCanvas, 602, kCall, {Dispatch(pElement), I4(-3)}, S_OK, kNoAnswer},
      {"GetRight", pCanvas, 606, kCall, {Dispatch(pElement)}, S_OK, -3},
      {"SetBottom", pCanvas, 603, kCall, {Dispatch(pElement), I4(4)}, S_OK, kNoAnswer},
      {"GetBottom", pCanvas, 607, kCall, {Dispatch(pElement)}, S_OK, 4},
      {"GetTop still unset", pCanvas, 605, kCall, {Dispatch(pElement)}, S_OK, 0},
      {"GetDock of a brush", pDock, 601, kCall, {Dispatch(pNotElement)}, E_INVALIDARG, kNoAnswer},
      {"SetDock of nothing", pDock, 602, kCall, {Dispatch(nullptr), I4(1)}, E_INVALIDARG, kNoAnswer},
      {"SetLeft of a brush", pCanvas, 600, kCall, {Dispatch(pNotElement), I4(1)}, E_INVALIDARG, kNoAnswer},
      {"GetLeft of nothing", pCanvas, 604, kCall, {Dispatch(nullptr)}, E_INVALIDARG, kNoAnswer},
  };
  for (const auto& row : rows) {
    VARIANT result;
    // The argument list is copied from the row, since the helper takes it by value and moves it
    // on.
    EXPECT_EQ(CallPanelMember(row.pTarget, row.dispid, row.wFlags, row.args, &result), row.sc) << row.name;
    if (row.nResult != kNoAnswer) {
      // The type is checked first because the next line picks the union member by it. A BOOL is
      // compared as its raw value, so VARIANT_TRUE in a row stands for -1, not 1.
      EXPECT_TRUE(result.vt == VT_I4 || result.vt == VT_BOOL) << row.name;
      EXPECT_EQ(result.vt == VT_BOOL ? result.boolVal : result.lVal, row.nResult) << row.name;
    }
    ::VariantClear(&result);
  }
  EXPECT_EQ(pStack->GetOrientation(), ktpMarkupHorizontal);
  EXPECT_FALSE(pDock->GetLastChildFill());
  // Read with a fallback of 99, since a stored 0 would look the same as the script's answer for an
  // unset offset.
  EXPECT_EQ(CKTPMarkupCanvas::GetLeft(pChild, 99), 99) << "the refused calls stored nothing";

  pBrush->Release();
  pChild->Release();
  pCanvas->Release();
  pDock->Release();
  pWrap->Release();
  pStack->Release();
}

// ---- re-layout -------------------------------------------------------------------------------

TEST_F(MarkupLayoutPanels, AChildsAttachedValueLaysItsPanelOutAgain) {
  // "Dock" carries no layout flag: its change reaches the dock panel
  // through its own callback.
  CKTPMarkupDockPanel* pDock = New<CKTPMarkupDockPanel>();
  // Without this the only child would fill the panel on any side, and the change of Dock below
  // would not show in its rectangle.
  pDock->SetLastChildFill(FALSE);
  CFixedSizeElement* pDocked = NewFixed({30, 20});
  // The test never releases the child itself and uses the pointer only while the panel is alive.
  ASSERT_TRUE(pDock->GetChildren()->Add(pDocked));
  Layout(pDock, m_pContext, 100, 50);
  // RECT and SIZE have no comparison operator, so they are compared as text, which also makes a
  // failure readable. Docked left by default, the child is 30 wide and takes the full height of
  // 50.
  EXPECT_EQ(Text(pDocked->GetFinalRect()), Text(RECT{0, 0, 30, 50}));
  // No second Layout call follows: the setter alone must have moved the child by the time the next
  // line reads its rectangle. Docked at the bottom it takes the full width, from 50 - 20 = 30 down
  // to 50.
  CKTPMarkupDockPanel::SetDock(pDocked, ktpMarkupDockBottom);
  EXPECT_EQ(Text(pDocked->GetFinalRect()), Text(RECT{0, 30, 100, 50}));

  // The canvas offsets do through their flags.
  CKTPMarkupCanvas* pCanvas = New<CKTPMarkupCanvas>();
  // (A framework element: the flags take effect there.)
  CKTPMarkupBorder* pPlaced = NewBox(m_pContext, 30, 20);
  ASSERT_TRUE(pCanvas->GetChildren()->Add(pPlaced));
  Layout(pCanvas, m_pContext, 200, 100);
  // Before this the child has no offset; now its left edge must be 200 - 10 - 30 = 160, again
  // without another Layout call.
  CKTPMarkupCanvas::SetRight(pPlaced, 10);
  EXPECT_EQ(Text(pPlaced->GetFinalRect()), Text(RECT{160, 0, 190, 20}));

  // And a panel's own orientation through its flag.
  CKTPMarkupStackPanel* pStack = New<CKTPMarkupStackPanel>();
  ASSERT_TRUE(pStack->GetChildren()->Add(NewFixed({30, 20})));
  ASSERT_TRUE(pStack->GetChildren()->Add(NewFixed({30, 20})));
  Layout(pStack, m_pContext, 200, 100);
  // Vertical: the common width of 30 by 20 + 20.
  EXPECT_EQ(Text(pStack->GetDesiredSize()), Text(SIZE{30, 40}));
  pStack->SetOrientation(ktpMarkupHorizontal);
  // The desired size is checked here, so the change has to measure the panel again and not just
  // move its children: 30 + 30 by the common height of 20.
  EXPECT_EQ(Text(pStack->GetDesiredSize()), Text(SIZE{60, 20}));

  pStack->Release();
  pCanvas->Release();
  pDock->Release();
}

// ---- drawing ---------------------------------------------------------------------------------

// The four panels together from markup, drawn through the GDI back end:
// a horizontal stack docked at the top, a wrap panel of fixed items docked
// left, and a canvas filling the rest with a box placed from its right and
// bottom edges. Saved to be looked at; the samples avoid every edge.
TEST_F(MarkupLayoutPanels, TheFourPanelsDrawTheirChildrenWhereTheyPlacedThem) {
  // Set before the markup is loaded and drawn, so that the whole test runs on the GDI back end.
  m_pContext->EnableGdiPlus(FALSE);
  std::wstring error;
  // The auto pointer holds the root's reference, so the root is released even when the assertion
  // below ends the test early.
  CKTPMarkupAutoPtr<CKTPMarkupUIElement> pRoot(LoadMarkup(
      m_pContext,
      L"<DockPanel>"
      L"<StackPanel DockPanel.Dock='Top' Orientation='Horizontal' Height='20'>"
      L"<Border Width='20' Background='Red'/><Border Width='30' Background='Blue'/></StackPanel>"
      L"<WrapPanel DockPanel.Dock='Left' Width='50' ItemWidth='20' ItemHeight='20'>"
      L"<Border Background='Green'/><Border Background='Yellow'/><Border Background='Navy'/></WrapPanel>"
      L"<Canvas Background='Silver'>"
      L"<Border Canvas.Right='10' Canvas.Bottom='10' Width='20' Height='20' Background='Purple'/></Canvas>"
      L"</DockPanel>",
      &error));
  ASSERT_NE(pRoot.Get(), nullptr) << Narrow(error);
  CTestCanvas canvas(200, 120);
  // Layout has to come before Render, which draws the children at the rectangles it gave them.
  Layout(pRoot, m_pContext, 200, 120);
  {
    // The inner block ends the drawing context before the bitmap is saved and its pixels are read.
    CKTPMarkupDrawingContext dc(m_pContext, canvas.GetDC());
    pRoot->Render(&dc);
  }
  canvas.SaveForViewing("LayoutPanels_Gdi");
  // The stack's boxes span x 0 to 20 and 20 to 50 in the top 20 rows. The wrap panel is 50 wide,
  // so two 20 wide items fit and the third would reach 60: it starts a second line at y 40. The
  // canvas covers x 50 to 200 and y 20 to 120, which puts the purple box at 200 - 10 - 20 = 170
  // and 120 - 10 - 20 = 90. The white samples lie where the stack and wrap panels, having no
  // background, leave the bitmap untouched.
  const struct {
    int x, y;
    COLORREF clr;
  } samples[] = {
      {10, 10, RGB(255, 0, 0)},      {35, 10, RGB(0, 0, 255)},    {100, 10, RGB(255, 255, 255)},
      {10, 30, RGB(0, 128, 0)},      {30, 30, RGB(255, 255, 0)},  {45, 30, RGB(255, 255, 255)},
      {10, 50, RGB(0, 0, 128)},      {30, 50, RGB(255, 255, 255)}, {100, 60, RGB(192, 192, 192)},
      {180, 100, RGB(128, 0, 128)},  {195, 115, RGB(192, 192, 192)},
  };
  // The coordinates are written before std::hex and so stay decimal. A COLORREF holds red in its
  // lowest byte, so the printed number reads blue, green, red.
  for (const auto& s : samples)
    EXPECT_EQ(canvas.Pixel(s.x, s.y), s.clr) << "(" << s.x << ", " << s.y << "): 0x" << std::hex
                                             << canvas.Pixel(s.x, s.y);
}

}  // namespace
