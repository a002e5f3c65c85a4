// Which element a point hits in trees whose elements are hit away from
// where layout put them, one table: render transforms on an element and on
// its parent, a child moved by one out of its parent's bounds but not out
// of its parent's clip, a transform that squashes an element to a line, a
// Viewbox's scale, negative margins, clips, hidden and transparent
// elements, overlapping siblings. However a hit test passes over the
// children away from its point, none of these may be passed over where it
// is hit. Each row runs on both back ends (GDI draws no transforms), once
// more with 40 children of no size around the elements that matter (a
// panel with many children to pass over), and again after the tree was
// arranged anew; and a child moved after the first test is hit where it
// went.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "toolkit/markup-elements/panels/KTPMarkupCanvas.h"
#include "toolkit/markup-elements/tests/ShapesTestFixture.h"
#include "toolkit/markup/render/drawing/KTPMarkupDrawingContext.h"
#include "toolkit/markup/tests/testkit/MarkupLayoutFixture.h"

using shapes_test::Load;
using shapes_test::Narrow;

namespace {

struct Probe {
  int x, y;
  // The Name of the element hit on GDI and on GDI+; "" for none.
  const char* gdi;
  const char* gdiPlus;
};

struct HitRow {
  const char* name;
  // Inside a white canvas of 100 x 100 named "root". "{fill}" marks where
  // the many-children runs put their children of no size.
  std::wstring markup;
  std::vector<Probe> probes;
};

// An element (its start tag's inside) holding a render transform, then the
// content given.
std::wstring Transformed(const std::wstring& tag, const std::wstring& attributes, const std::wstring& transform,
                         const std::wstring& content = L"") {
  return L"<" + tag + L" " + attributes + L"><" + tag + L".RenderTransform><RenderTransform>" + transform +
         L"</RenderTransform></" + tag + L".RenderTransform>" + content + L"</" + tag + L">";
}

const std::vector<HitRow>& Rows() {
  static const std::vector<HitRow> rows = {
      {"AChildIsHitWhereItsTransformMovesIt",
       Transformed(L"Border", L"Name='box' Canvas.Left='10' Canvas.Top='10' Width='20' Height='20' Background='Blue'",
                   L"<TranslateTransform X='50' Y='50'/>"),
       {{70, 70, "root", "box"}, {15, 15, "box", "root"}}},
      // The grid's cell is narrower than the border and higher: the border
      // clips to the cell, past its own bounds above and below, and a point
      // there reaches its transformed child.
      {"AChildMovedOutOfItsParentsBoundsIsHitWithinTheParentsClip",
       L"<Grid Width='40' Height='100'>{fill}<Border Name='mid' Width='60' Height='20'>" +
           Transformed(L"Border",
                       L"Name='box' Width='10' Height='10' HorizontalAlignment='Left' VerticalAlignment='Top' "
                       L"Background='Blue'",
                       L"<TranslateTransform X='0' Y='30'/>") +
           L"</Border>{fill}</Grid>",
       {{5, 75, "root", "box"}, {5, 45, "box", "root"}, {50, 75, "root", "root"}}},
      {"ChildrenOfAScaledCanvasAreHitWhereTheScalePutsThem",
       Transformed(L"Canvas", L"Name='scaled' Width='50' Height='50'", L"<ScaleTransform ScaleX='2' ScaleY='2'/>",
                   L"{fill}<Border Name='box' Canvas.Left='20' Canvas.Top='20' Width='10' Height='10' "
                   L"Background='Blue'/>{fill}"),
       {{50, 50, "root", "box"}, {25, 25, "box", "root"}}},
      // ScaleY is 0: the box is the line y = 40, and a point on that line
      // past its ends hits it too.
      {"AnElementSquashedToALineIsHitAlongIt",
       Transformed(L"Border", L"Name='box' Canvas.Left='10' Canvas.Top='40' Width='40' Height='20' Background='Blue'",
                   L"<ScaleTransform ScaleX='2'/>"),
       {{40, 40, "box", "box"}, {30, 50, "box", "root"}, {95, 40, "root", "box"}}},
      {"AViewboxsContentIsHitWhereItIsScaledTo",
       L"<Viewbox Name='viewbox' Width='100' Height='100'><Canvas Name='inner' Width='10' Height='10'>{fill}<Border Name='box' Canvas.Left='5' "
       L"Canvas.Top='5' Width='5' Height='5' Background='Blue'/>{fill}</Canvas></Viewbox>",
       {{75, 75, "viewbox", "box"}, {7, 7, "box", "viewbox"}}},
      {"ANegativeMarginIsHitPastTheSlot",
       L"<Border Canvas.Left='40' Canvas.Top='40' Width='20' Height='20'><Border Name='box' Margin='-30' "
       L"Background='Blue'/></Border>",
       {{15, 15, "box", "box"}, {85, 85, "box", "box"}, {95, 95, "root", "root"}}},
      {"AClipTurnsAwayWhatLiesPastIt",
       L"<Border Canvas.Left='40' Canvas.Top='40' Width='20' Height='20' ClipToBounds='True'><Border Name='box' "
       L"Margin='-30' Background='Blue'/></Border>",
       {{15, 15, "root", "root"}, {45, 45, "box", "box"}}},
      {"ATransformedChildOfAClippedElementIsHitOnlyInsideTheClip",
       L"<Border Canvas.Left='40' Canvas.Top='40' Width='20' Height='20' ClipToBounds='True'>" +
           Transformed(L"Border", L"Name='box' Background='Blue'", L"<TranslateTransform X='10' Y='10'/>") +
           L"</Border>",
       {{55, 55, "box", "box"}, {65, 65, "root", "root"}, {45, 45, "box", "root"}}},
      {"HiddenAndTransparentElementsLetTheOneBelowBeHit",
       L"<Border Name='under' Canvas.Left='10' Canvas.Top='10' Width='40' Height='40' Background='Blue'/>{fill}"
       L"<Border Name='hidden' Canvas.Left='10' Canvas.Top='10' Width='40' Height='40' Background='Red' "
       L"Visibility='Hidden'/><Border Canvas.Left='10' Canvas.Top='10' Width='60' Height='60'/>",
       {{20, 20, "under", "under"}, {60, 60, "root", "root"}}},
      {"TheTopmostOfOverlappingSiblingsIsHit",
       L"<Border Name='under' Canvas.Left='10' Canvas.Top='10' Width='30' Height='30' Background='Blue'/>{fill}"
       L"<Border Name='over' Canvas.Left='25' Canvas.Top='25' Width='30' Height='30' Background='Red'/>",
       {{30, 30, "over", "over"}, {15, 15, "under", "under"}, {50, 50, "over", "over"}, {45, 15, "root", "root"}}},
  };
  return rows;
}

std::wstring Replaced(std::wstring text, const std::wstring& what, const std::wstring& with) {
  for (size_t n = text.find(what); n != std::wstring::npos; n = text.find(what, n + with.size()))
    text.replace(n, what.size(), with);
  return text;
}

// The row's document, with or without 40 children of no size at each mark.
std::wstring Document(const HitRow& row, bool bManyChildren) {
  std::wstring fill;
  if (bManyChildren)
    for (int i = 0; i < 40; ++i) fill += L"<Border/>";
  return Replaced(
      L"<Canvas Name='root' Width='100' Height='100' Background='White'>{fill}" + row.markup + L"{fill}</Canvas>",
      L"{fill}", fill);
}

std::string NameOf(CKTPMarkupInputElement* pHit) {
  if (pHit == nullptr) return "";
  const LPCWSTR lpszName = pHit->GetName();
  return lpszName ? Narrow(lpszName) : "(unnamed)";
}

// A tree loaded, laid out at 100 x 100 and drawn once, as a host does
// before the mouse reaches it (the transforms' matrices come with the
// drawing).
class CDrawnTree {
 public:
  CDrawnTree(CKTPMarkupContext* pContext, const std::wstring& markup, BOOL bGdiPlus)
      : m_load(pContext, markup), m_canvas(110, 110) {
    if (m_load.Root() == nullptr) return;
    markup_layout_test::Layout(m_load.Root(), pContext, 100, 100);
    CKTPMarkupDrawingContext dc(pContext, m_canvas.GetDC());
    m_bBackEndAsked =
        (dc.GetDeviceContext()->GetRuntimeClass() != RUNTIME_CLASS(CKTPMarkupDeviceContext)) == (bGdiPlus != FALSE);
    m_load.Root()->Render(&dc);
  }
  CKTPMarkupUIElement* Root() const { return m_load.Root(); }
  const std::wstring& Error() const { return m_load.Error(); }
  bool IsOnTheBackEndAsked() const { return m_bBackEndAsked; }

 private:
  Load m_load;
  CTestCanvas m_canvas;
  bool m_bBackEndAsked = false;
};

struct HitCase {
  const HitRow* pRow;
  bool bGdiPlus;
  bool bManyChildren;
};

void PrintTo(const HitCase& c, std::ostream* os) {
  *os << c.pRow->name << (c.bGdiPlus ? " (GDI+" : " (GDI") << (c.bManyChildren ? ", many children)" : ")");
}

std::vector<HitCase> AllCases() {
  std::vector<HitCase> cases;
  for (const HitRow& row : Rows())
    for (const bool bGdiPlus : {false, true})
      for (const bool bMany : {false, true}) cases.push_back({&row, bGdiPlus, bMany});
  return cases;
}

class MarkupHitTest : public ::testing::TestWithParam<HitCase> {};

TEST_P(MarkupHitTest, ThePointHitsTheElementDrawnThere) {
  const HitCase& c = GetParam();
  CKTPMarkupContext* pContext = shapes_test::NewContext(96, c.bGdiPlus);
  {
    CDrawnTree tree(pContext, Document(*c.pRow, c.bManyChildren), c.bGdiPlus);
    ASSERT_NE(tree.Root(), nullptr) << Narrow(tree.Error());
    ASSERT_TRUE(tree.IsOnTheBackEndAsked());
    auto probeAll = [&](const char* lpszWhen) {
      for (const Probe& probe : c.pRow->probes)
        EXPECT_EQ(NameOf(tree.Root()->InputHitTest(probe.x, probe.y)), c.bGdiPlus ? probe.gdiPlus : probe.gdi)
            << "at " << probe.x << "," << probe.y << ", " << lpszWhen;
    };
    probeAll("drawn once");
    // Bounds made again after the drawing, with the matrices there, as
    // when a resize lays the tree out anew.
    tree.Root()->InvalidateArrange();
    probeAll("arranged again after the drawing");
  }
  pContext->Release();
}

INSTANTIATE_TEST_SUITE_P(Rows, MarkupHitTest, ::testing::ValuesIn(AllCases()),
                         [](const ::testing::TestParamInfo<HitCase>& info) {
                           return std::string(info.param.pRow->name) + (info.param.bGdiPlus ? "_GdiPlus" : "_Gdi") +
                                  (info.param.bManyChildren ? "_ManyChildren" : "");
                         });

// A child moved through its canvas's attached offset after the first hit
// test is hit where it went, and no longer where it was.
TEST(MarkupHitTestChanges, AChildMovedAfterTheFirstHitTestIsHitWhereItWent) {
  for (const bool bManyChildren : {false, true}) {
    SCOPED_TRACE(bManyChildren ? "many children" : "few children");
    CKTPMarkupContext* pContext = shapes_test::NewContext(96, FALSE);
    {
      const HitRow row = {"",
                          L"<Border Name='box' Canvas.Left='10' Canvas.Top='10' Width='20' Height='20' "
                          L"Background='Blue'/>",
                          {}};
      CDrawnTree tree(pContext, Document(row, bManyChildren), FALSE);
      ASSERT_NE(tree.Root(), nullptr) << Narrow(tree.Error());
      CKTPMarkupObject* pBox = tree.Root()->FindName(L"box");
      ASSERT_NE(pBox, nullptr);
      EXPECT_EQ(NameOf(tree.Root()->InputHitTest(15, 15)), "box");
      CKTPMarkupCanvas::SetLeft(pBox, 60);
      EXPECT_EQ(NameOf(tree.Root()->InputHitTest(65, 15)), "box");
      EXPECT_EQ(NameOf(tree.Root()->InputHitTest(15, 15)), "root");
    }
    pContext->Release();
  }
}

}  // namespace
