// Shapes without pixels: what each asks for in layout, what a render hands
// the drawing context (stroke description, rectangle geometry, line end
// points), hit tests, the cap, join and smoothing keywords, content, and
// the members scripts see. Shapes are loaded from markup as a skin writes
// them.
#include <gtest/gtest.h>

#include <climits>
#include <string>
#include <vector>

#include "toolkit/markup-elements/shapes/KTPMarkupEllipse.h"
#include "toolkit/markup-elements/shapes/KTPMarkupLine.h"
#include "toolkit/markup-elements/shapes/KTPMarkupPath.h"
#include "toolkit/markup-elements/shapes/KTPMarkupPolygon.h"
#include "toolkit/markup-elements/shapes/KTPMarkupPolyline.h"
#include "toolkit/markup-elements/shapes/KTPMarkupRectangle.h"
#include "toolkit/markup-elements/tests/ElementsTestFixture.h"
#include "toolkit/markup-elements/tests/ShapesTestFixture.h"
#include "toolkit/markup/graphics/KTPMarkupBrush.h"
#include "toolkit/markup/graphics/KTPMarkupPoint.h"
#include "toolkit/markup/model/KTPMarkupBuilderException.h"
#include "toolkit/markup/model/KTPMarkupString.h"
#include "toolkit/markup/render/drawing/KTPMarkupDrawingContext.h"
#include "toolkit/markup/render/paths/KTPMarkupPathData.h"
#include "toolkit/markup/render/gdi/KTPMarkupStrokeStyle.h"
#include "toolkit/markup/tests/testkit/MarkupInputFixture.h"
#include "toolkit/markup/tests/testkit/ScriptHost.h"
#include "toolkit/markup/values/KTPMarkupEnum.h"

using shapes_test::Load;
using shapes_test::Narrow;
using shapes_test::NewContext;

namespace {

// The largest int, passed as the available room to mean no limit. A stretched shape cannot fill
// that, so on such an axis it asks for its geometry's own extent.
constexpr int kUnbounded = 0x7FFFFFFF;

// Gives each test a context of its own. Tests that need a particular DPI use plain TEST and create
// their context themselves.
class MarkupShapes : public ::testing::Test {
 protected:
  void SetUp() override { m_pContext = NewContext(); }
  // Runs after the test body has ended, so the Load objects declared there are already gone when
  // the context is released.
  void TearDown() override { m_pContext->Release(); }

  CKTPMarkupContext* m_pContext = nullptr;
};

// ---- layout -------------------------------------------------------------------------------

struct MeasureRow {
  const wchar_t* markup;
  // Scales the numbers in the markup but not the available size: a line to (10, 20) asks for 15x30
  // at 144 DPI.
  int nDpi;
  // Caps what a shape asks for, and is what a stretched shape takes on each axis where it is
  // bounded.
  SIZE available;
  SIZE desired;
};

// Measures without arranging and compares the desired size. Half a stroke is rounded up, so 5
// gives 3 and 4 gives 2. Half of 2147483647 is far more than the 100 available, so 100 comes out.
// A path from -2000000000 to 2000000000 is wider than an int can say and ends at kUnbounded
// instead of wrapping. Stretching is decided for each axis: with 80 by unbounded, the polygon
// takes 80 across and its own 10 down.
TEST(MarkupShapesMeasure, EachShapeAsksForItsGeometrysRoom) {
  const MeasureRow rows[] = {
      // A vertical line with a stroke gets half the stroke across itself.
      {L"<Line X2='0' Y2='50' Stroke='Black' StrokeThickness='5'/>", 96, {100, 100}, {3, 50}},
      {L"<Line X2='0' Y2='50' StrokeThickness='5'/>", 96, {100, 100}, {0, 50}},
      {L"<Line X1='10' Y1='40' X2='30' Y2='20' Stroke='Black'/>", 96, {100, 100}, {30, 40}},
      {L"<Line X1='10' Y1='40' X2='30' Y2='20' Stretch='Fill'/>", 96, {100, 50}, {100, 50}},
      {L"<Line X1='10' Y1='40' X2='30' Y2='20' Stretch='Fill'/>", 96, {kUnbounded, kUnbounded}, {30, 40}},
      {L"<Line X2='10' Y2='20'/>", 144, {100, 100}, {15, 30}},
      // A stroke at the top of the int range is halved without wrapping.
      {L"<Line Y2='50' Stroke='Black' StrokeThickness='2147483647'/>", 96, {100, 100}, {100, 50}},
      // From the origin to the far edge, or the full extent where the
      // geometry reaches into negative coordinates; the stroke not added.
      {L"<Path Data='M 10 10 L 20 30' Stroke='Black' StrokeThickness='9'/>", 96, {100, 100}, {20, 30}},
      {L"<Path Data='M -10 -5 L 20 10'/>", 96, {100, 100}, {30, 15}},
      {L"<Path/>", 96, {100, 100}, {0, 0}},
      {L"<Path Data='M 0 0 L 10 10' Stretch='Uniform'/>", 96, {100, 50}, {100, 50}},
      {L"<Path Data='M -2000000000 0 L 2000000000 10'/>", 96, {kUnbounded, kUnbounded}, {kUnbounded, 10}},
      {L"<Polygon Points='0,0 10,0 10,10'/>", 96, {100, 100}, {10, 10}},
      {L"<Polygon Points='-4,-4 10,0 10,10'/>", 96, {100, 100}, {14, 14}},
      {L"<Polygon Points='0,0 10,0 10,10' Stretch='UniformToFill'/>", 96, {80, kUnbounded}, {80, 10}},
      // A flat polyline with a stroke gets half the stroke across itself.
      {L"<Polyline Points='0,0 20,0' Stroke='Black' StrokeThickness='4'/>", 96, {100, 100}, {20, 2}},
      {L"<Polyline Points='0,0 20,0'/>", 96, {100, 100}, {20, 0}},
      {L"<Polyline Points='0,0 20,0' Stroke='Black' Stretch='Fill'/>", 96, {100, 40}, {100, 40}},
      {L"<Polyline/>", 96, {100, 100}, {0, 0}},
      {L"<Ellipse Stroke='Black'/>", 96, {100, 100}, {0, 0}},
      {L"<Ellipse Stretch='Fill'/>", 96, {80, kUnbounded}, {80, 0}},
      {L"<Rectangle Stretch='Uniform' Fill='Red'/>", 96, {40, 30}, {40, 30}},
      {L"<Rectangle Width='12' Height='7'/>", 96, {40, 30}, {12, 7}},
  };
  for (const MeasureRow& row : rows) {
    SCOPED_TRACE(Narrow(row.markup));
    // The DPI belongs to the context, so each row needs a new one.
    CKTPMarkupContext* pContext = NewContext(row.nDpi);
    {
      Load load(pContext, row.markup);
      ASSERT_NE(load.Root(), nullptr) << Narrow(load.Error());
      // Made without a DC, since measuring shapes paints nothing.
      CKTPMarkupDrawingContext dc(pContext);
      load.Root()->Measure(&dc, row.available.cx, row.available.cy);
      EXPECT_EQ(load.Root()->GetDesiredSize().cx, row.desired.cx);
      EXPECT_EQ(load.Root()->GetDesiredSize().cy, row.desired.cy);
    }
    pContext->Release();
  }
}

// ---- what a render hands over ---------------------------------------------------------------

TEST_F(MarkupShapes, TheStrokeDescriptionHasAWidthOnlyWithAStrokeBrush) {
  // The cap and join numbers are those the keyword test below pins down: caps run Flat 0, Square
  // 1, Round 2, Triangle 3, and joins Miter 0, Bevel 1, Round 2. Unset ones read 0. The first row
  // shows the rule in the test's name: a thickness of 5 without a brush is handed over as 0.
  const struct {
    const wchar_t* markup;
    int nThickness;
    bool bBrush, bDashes;
    int nStartCap, nEndCap, nJoin;
  } rows[] = {
      {L"<Line StrokeThickness='5'/>", 0, false, false, 0, 0, 0},
      {L"<Line Stroke='Red'/>", 1, true, false, 0, 0, 0},
      {L"<Line Stroke='Red' StrokeThickness='0'/>", 0, true, false, 0, 0, 0},
      {L"<Line Stroke='Red' StrokeThickness='7' StrokeDashArray='2 1' StrokeStartLineCap='round' "
       L"StrokeEndLineCap='TRIANGLE' StrokeLineJoin='Bevel'/>",
       7, true, true, 2, 3, 1},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(Narrow(row.markup));
    Load load(m_pContext, row.markup);
    auto* pLine = load.RootAs<CKTPMarkupLine>();
    ASSERT_NE(pLine, nullptr) << Narrow(load.Error());
    CKTPMarkupStrokeStyle stroke;
    // A value no row expects, so the comparison fails if GetStrokeStyle leaves the thickness
    // unwritten, in particular when there is no brush.
    stroke.nThickness = -99;
    pLine->GetStrokeStyle(&stroke);
    EXPECT_EQ(stroke.nThickness, row.nThickness);
    // A missing brush or dash array is handed over as null, which is what tells the two cases
    // apart.
    EXPECT_EQ(stroke.pBrush != nullptr, row.bBrush);
    EXPECT_EQ(stroke.pDashArray != nullptr, row.bDashes);
    EXPECT_EQ(stroke.nStartLineCap, row.nStartCap);
    EXPECT_EQ(stroke.nEndLineCap, row.nEndCap);
    EXPECT_EQ(stroke.nLineJoin, row.nJoin);
  }
}

// Lays each rectangle out and checks the geometry computed for rendering. The fill is inset by
// half the stroke, rounded down: a stroke of 3 on 30x20 gives (1, 1, 29, 19), so the fill reaches
// under the frame and leaves no gap. With a width of 20 and a stroke of 4, RadiusX 50 is cut to
// (20 - 4) / 2 = 8, while RadiusY 5 is below its limit of 18 and stays. One radius alone rounds
// nothing.
TEST_F(MarkupShapes, ARectanglesFillFrameAndCornersFollowItsStrokeAndRadii) {
  using Radii = CKTPMarkupCornerRadii;
  const struct {
    const wchar_t* markup;
    // False when there is nothing to paint: no fill and no stroke brush, or an empty area. The
    // row's remaining fields are then not compared.
    bool bDraws;
    int nThickness;
    bool bFill;
    // Compared only when bFill is set, so rows without a fill leave it empty.
    RECT rcFill;
    bool bRounded;
    double dAlongTop, dAlongLeft;  // every horizontal and every vertical extent
  } rows[] = {
      {L"<Rectangle Width='30' Height='20' Fill='Red'/>", true, 0, true, {0, 0, 30, 20}, false, 0, 0},
      {L"<Rectangle Width='30' Height='20' Fill='Red' RadiusX='10'/>", true, 0, true, {0, 0, 30, 20}, false, 0, 0},
      {L"<Rectangle Width='30' Height='20' Fill='Red' RadiusX='4' RadiusY='3'/>", true, 0, true, {0, 0, 30, 20},
       true, 4, 3},
      // Each radius is limited to half its side less the stroke.
      {L"<Rectangle Width='20' Height='40' Stroke='Red' StrokeThickness='4' RadiusX='50' RadiusY='5'/>", true, 4,
       false, {}, true, 8, 5},
      {L"<Rectangle Width='30' Height='20' Stroke='Red' StrokeThickness='3' Fill='Blue'/>", true, 3, true,
       {1, 1, 29, 19}, false, 0, 0},
      {L"<Rectangle Width='30' Height='20' Stroke='Red'/>", true, 1, false, {}, false, 0, 0},
      // A negative stroke is none: the fill stays inside the element.
      {L"<Rectangle Width='30' Height='20' Stroke='Red' StrokeThickness='-6' Fill='Blue'/>", true, 0, true,
       {0, 0, 30, 20}, false, 0, 0},
      // A stroke wider than the rectangle leaves no fill.
      {L"<Rectangle Width='30' Height='20' Stroke='Red' StrokeThickness='2147483647' Fill='Blue'/>", true,
       INT_MAX, false, {}, false, 0, 0},
      {L"<Rectangle Width='30' Height='20' StrokeThickness='3'/>", false, 0, false, {}, false, 0, 0},
      {L"<Rectangle Width='0' Height='20' Fill='Red'/>", false, 0, false, {}, false, 0, 0},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(Narrow(row.markup));
    Load load(m_pContext, row.markup);
    auto* pRectangle = load.RootAs<CKTPMarkupRectangle>();
    ASSERT_NE(pRectangle, nullptr) << Narrow(load.Error());
    // The geometry is derived from the arranged size, so layout has to come first.
    elements_test::Layout(pRectangle, m_pContext, 100, 100);
    CKTPMarkupRectangle::RenderGeometry geometry;
    ASSERT_EQ(pRectangle->GetRenderGeometry(&geometry), row.bDraws ? TRUE : FALSE);
    if (!row.bDraws) continue;
    const SIZE sz = pRectangle->GetRenderSize();
    // The frame is expected to be the whole render area whatever the stroke's width; the thickness
    // is handed over separately, even when it is INT_MAX.
    const RECT rcArea = {0, 0, sz.cx, sz.cy};
    EXPECT_TRUE(::EqualRect(&geometry.rcFrame, &rcArea));
    EXPECT_EQ(geometry.nThickness, row.nThickness);
    EXPECT_EQ(geometry.bFill != FALSE, row.bFill);
    if (row.bFill) {
      EXPECT_EQ(geometry.rcFill.left, row.rcFill.left);
      EXPECT_EQ(geometry.rcFill.top, row.rcFill.top);
      EXPECT_EQ(geometry.rcFill.right, row.rcFill.right);
      EXPECT_EQ(geometry.rcFill.bottom, row.rcFill.bottom);
    }
    EXPECT_EQ(geometry.bRounded != FALSE, row.bRounded);
    if (!row.bRounded) continue;
    // Each corner has two extents, one along its horizontal edge and one along its vertical edge.
    // A rectangle has a single RadiusX, so the four horizontal ones must be equal.
    for (int i : {Radii::topLeftAlongTop, Radii::topRightAlongTop, Radii::bottomRightAlongBottom,
                  Radii::bottomLeftAlongBottom})
      EXPECT_DOUBLE_EQ(geometry.radii.dRadii[i], row.dAlongTop) << i;
    // The four vertical extents all come from RadiusY.
    for (int i : {Radii::topLeftAlongLeft, Radii::topRightAlongRight, Radii::bottomRightAlongRight,
                  Radii::bottomLeftAlongLeft})
      EXPECT_DOUBLE_EQ(geometry.radii.dRadii[i], row.dAlongLeft) << i;
  }
}

// Stretching keeps only the line's direction. From (10, 40) to (30, 20) the line rises to the
// right, so in 100x50 it runs from (0, 50) to (100, 0), with Uniform as with Fill. An axis on
// which both ends agree has no direction to stretch: the vertical line is centred at 100 / 2 = 50
// and spans the full height of 51. Without Stretch the points come back as written.
TEST_F(MarkupShapes, AStretchedLineSpansItsAreaCornerToCornerInItsDirection) {
  const struct {
    const wchar_t* markup;
    int x1, y1, x2, y2;
  } rows[] = {
      {L"<Line Width='100' Height='50' X1='10' Y1='40' X2='30' Y2='20' Stretch='Fill'/>", 0, 50, 100, 0},
      {L"<Line Width='100' Height='50' X1='10' Y1='40' X2='30' Y2='20' Stretch='Uniform'/>", 0, 50, 100, 0},
      {L"<Line Width='100' Height='50' X1='10' Y1='40' X2='30' Y2='20'/>", 10, 40, 30, 20},
      {L"<Line Width='100' Height='51' X1='5' Y1='0' X2='5' Y2='10' Stretch='Fill'/>", 50, 0, 50, 51},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(Narrow(row.markup));
    Load load(m_pContext, row.markup);
    auto* pLine = load.RootAs<CKTPMarkupLine>();
    ASSERT_NE(pLine, nullptr) << Narrow(load.Error());
    elements_test::Layout(pLine, m_pContext, 200, 200);
    // No row expects -1, so a coordinate that GetLinePoints did not write shows up.
    int x1 = -1, y1 = -1, x2 = -1, y2 = -1;
    pLine->GetLinePoints(&x1, &y1, &x2, &y2);
    EXPECT_EQ(x1, row.x1);
    EXPECT_EQ(y1, row.y1);
    EXPECT_EQ(x2, row.x2);
    EXPECT_EQ(y2, row.y2);
  }
}

// ---- hit tests ------------------------------------------------------------------------------

TEST_F(MarkupShapes, LinesAndEllipsesAreHitOnlyOnTheirShape) {
  // Half the stroke counts, its edge included: a thickness of 4 is hit at distance 2 and missed at
  // 3. A line without a brush or without a positive thickness is never hit, whereas the ellipses
  // here are hit with neither fill nor stroke. For 40x20 the half-axes are 20 and 10: (0, 10) lies
  // exactly on the edge and hits, while (2, 2) gives 0.81 + 0.64 = 1.45, more than 1, and misses.
  const struct {
    const wchar_t* markup;
    POINT pt;
    bool bHit;
  } rows[] = {
      {L"<Line X2='100' Stroke='Black' StrokeThickness='4'/>", {50, 2}, true},
      {L"<Line X2='100' Stroke='Black' StrokeThickness='4'/>", {50, 3}, false},
      {L"<Line X2='100' Stroke='Black' StrokeThickness='4'/>", {103, 0}, false},
      {L"<Line X2='100' StrokeThickness='4'/>", {50, 0}, false},
      {L"<Line X2='100' Stroke='Black' StrokeThickness='0'/>", {50, 0}, false},
      {L"<Line X2='100' Stroke='Black' StrokeThickness='-4'/>", {50, 0}, false},
      {L"<Line X1='10' X2='10' Y2='50' Stroke='Black' StrokeThickness='6'/>", {13, 25}, true},
      {L"<Line X1='10' X2='10' Y2='50' Stroke='Black' StrokeThickness='6'/>", {14, 25}, false},
      // Diagonal: half the stroke measured vertically is 2 / cos 45.
      {L"<Line X2='40' Y2='40' Stroke='Black' StrokeThickness='4'/>", {20, 22}, true},
      {L"<Line X2='40' Y2='40' Stroke='Black' StrokeThickness='4'/>", {20, 23}, false},
      {L"<Line X2='40' Y2='40' Stroke='Black' StrokeThickness='4' Width='80' Height='20' Stretch='Fill'/>",
       {40, 10},
       true},
      {L"<Line X2='40' Y2='40' Stroke='Black' StrokeThickness='4' Width='80' Height='20' Stretch='Fill'/>",
       {40, 30},
       false},
      {L"<Ellipse Width='40' Height='20'/>", {20, 10}, true},
      {L"<Ellipse Width='40' Height='20'/>", {0, 10}, true},
      {L"<Ellipse Width='40' Height='20'/>", {2, 2}, false},
      {L"<Ellipse Width='40' Height='20'/>", {39, 19}, false},
      // Too thin for a half-axis: hit wherever the element is.
      {L"<Ellipse Width='0' Height='20'/>", {0, 5}, true},
      {L"<Ellipse Width='1' Height='20'/>", {0, 19}, true},
  };
  for (const auto& row : rows) {
    // Several rows share their markup, so the point is needed to tell which one failed.
    SCOPED_TRACE(Narrow(row.markup) + " at " + std::to_string(row.pt.x) + "," + std::to_string(row.pt.y));
    Load load(m_pContext, row.markup);
    // Fetched as the common base class, because the table mixes lines and ellipses.
    auto* pShape = load.RootAs<CKTPMarkupShape>();
    ASSERT_NE(pShape, nullptr) << Narrow(load.Error());
    // Must come before the hit test: a stretched line is tested where layout put it. In 80x20 the
    // diagonal passes through (40, 10), so (40, 30) misses.
    elements_test::Layout(pShape, m_pContext, 200, 200);
    CKTPMarkupInputElement* pHit = pShape->HitTestCore(row.pt.x, row.pt.y);
    EXPECT_EQ(pHit == pShape, row.bHit);
    // The line above would take some other element for a miss; this one makes sure that a miss is
    // null.
    EXPECT_TRUE(pHit == nullptr || pHit == pShape);
  }
}

// ---- keywords and content -------------------------------------------------------------------

TEST_F(MarkupShapes, CapJoinAndSmoothingKeywordsIgnoreCaseAndRefuseEverythingElse) {
  using Converter = CKTPMarkupObject* (*)(CKTPMarkupBuilder*, CKTPMarkupObject*, CKTPMarkupDependencyProperty*);
  // Keywords must match as a whole, apart from case: Flatt and Rounded are refused although they
  // begin with a valid word. A number is no keyword either, so 4 is refused even though AntiAlias
  // converts to 4, and a join's name does not pass as a cap.
  const struct {
    // The three converters share one signature, which lets a single table drive them all.
    Converter convert;
    const wchar_t* text;
    int nValue;  // -1: not converted
  } rows[] = {
      {&KTPMarkupConvertLineCap, L"Flat", 0},      {&KTPMarkupConvertLineCap, L"square", 1},
      {&KTPMarkupConvertLineCap, L"Round", 2},     {&KTPMarkupConvertLineCap, L"TRIANGLE", 3},
      {&KTPMarkupConvertLineCap, L"Flatt", -1},    {&KTPMarkupConvertLineCap, L"Miter", -1},
      {&KTPMarkupConvertLineCap, L"", -1},         {&KTPMarkupConvertLineJoin, L"Miter", 0},
      {&KTPMarkupConvertLineJoin, L"BEVEL", 1},    {&KTPMarkupConvertLineJoin, L"round", 2},
      {&KTPMarkupConvertLineJoin, L"Rounded", -1}, {&KTPMarkupConvertLineJoin, L"Flat", -1},
      {&KTPMarkupConvertLineJoin, L"Mitre", -1},   {&KTPMarkupConvertSmoothingMode, L"Default", 0},
      {&KTPMarkupConvertSmoothingMode, L"none", 1},      {&KTPMarkupConvertSmoothingMode, L"HighSpeed", 2},
      {&KTPMarkupConvertSmoothingMode, L"highquality", 3}, {&KTPMarkupConvertSmoothingMode, L"AntiAlias", 4},
      {&KTPMarkupConvertSmoothingMode, L"Anti Alias", -1}, {&KTPMarkupConvertSmoothingMode, L"4", -1},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(Narrow(row.text));
    CKTPMarkupAutoPtr<CKTPMarkupString> pText(CKTPMarkupString::CreateValue(row.text));
    // Builder and property are null: the result has to follow from the text alone.
    CKTPMarkupAutoPtr<CKTPMarkupObject> pResult(row.convert(nullptr, pText, nullptr));
    if (row.nValue < 0) {
      EXPECT_EQ(pResult.Get(), nullptr);
      // A refused keyword yields null, so there is no enum to look into.
      continue;
    }
    auto* pEnum = static_cast<CKTPMarkupEnum*>(KTPMarkupDynamicCast(CKTPMarkupEnum::GetClassType(), pResult));
    ASSERT_NE(pEnum, nullptr);
    EXPECT_EQ(pEnum->GetValue(), row.nValue);
  }
  // Any other value type converts to nothing.
  CKTPMarkupAutoPtr<CKTPMarkupObject> pEnum(CKTPMarkupEnum::CreateValue(2));
  // 2 is the number Round converts to, yet an enum object is refused: the converters take text
  // only.
  EXPECT_EQ(KTPMarkupConvertLineJoin(nullptr, pEnum, nullptr), nullptr);
  EXPECT_EQ(KTPMarkupConvertLineCap(nullptr, nullptr, nullptr), nullptr);
  // In markup an unknown keyword is a load error.
  Load load(m_pContext, L"<Line StrokeLineJoin='Rounded'/>");
  // The whole load fails rather than falling back to the default join, and the error names the
  // property at fault.
  EXPECT_EQ(load.Root(), nullptr);
  EXPECT_NE(load.Error().find(L"StrokeLineJoin"), std::wstring::npos) << Narrow(load.Error());
}

// Checks the content first through markup and then by calling SetContentObject directly, where the
// same data objects can be followed by pointer and by reference count.
TEST_F(MarkupShapes, APathTakesDataAsContentAndRefusesEverythingElse) {
  Load load(m_pContext, L"<Path Stroke='Black'><Data/></Path>");
  auto* pLoaded = load.RootAs<CKTPMarkupPath>();
  ASSERT_NE(pLoaded, nullptr) << Narrow(load.Error());
  ASSERT_NE(pLoaded->GetData(), nullptr);
  // An empty Data element still gives the path a data object, one with no points, rather than
  // leaving it null.
  EXPECT_EQ(pLoaded->GetData()->GetCount(), 0);

  auto* pPath = static_cast<CKTPMarkupPath*>(m_pContext->CreateMarkupObject(CKTPMarkupPath::GetClassType()));
  const MARKUP_POINTF points[] = {{0, 0}, {5, 5}};
  const BYTE types[] = {0, 1};
  // The last argument is how many points to take, so the two objects differ: the first has both
  // points, the second only one.
  auto* pFirst = new CKTPMarkupPathData(points, types, 2);
  auto* pSecond = new CKTPMarkupPathData(points, types, 1);
  pPath->SetContentObject(nullptr, pFirst);
  EXPECT_EQ(pPath->GetData(), pFirst);
  // New content replaces the old instead of being added to it.
  pPath->SetContentObject(nullptr, pSecond);
  EXPECT_EQ(pPath->GetData(), pSecond);
  // One reference is the test's, from new, and the other the path's. The test must therefore still
  // release its own, as it does for both objects below.
  EXPECT_EQ(elements_test::RefsOf(pSecond), 2u) << "the path holds a reference of its own";
  pFirst->Release();
  pSecond->Release();
  // A border stands for content of the wrong type.
  CKTPMarkupBorder* pBorder = elements_test::NewBorder(m_pContext);
  CString strError;
  // strError stays empty if nothing is thrown, so the comparison after the catch also fails when
  // the border is accepted.
  try {
    pPath->SetContentObject(nullptr, pBorder);
  } catch (CKTPMarkupBuilderException* e) {
    e->GetErrorMessage(strError);
    // MFC exceptions are caught by pointer and have to be freed with Delete once the message has
    // been read.
    e->Delete();
  }
  EXPECT_STREQ(strError, L"Cannot add content to an object of type 'CKTPMarkupPath'");
  pBorder->Release();
  pPath->Release();
}

// ---- scripts ---------------------------------------------------------------------------------

SCODE Call(CKTPMarkupObject* pObject, DISPID dispid, WORD wFlags, std::vector<VARIANT> args,
           VARIANT* pResult = nullptr) {
  VARIANT result;
  ::VariantInit(&result);
  // Zeroed so that it can be cleared below even if the call fills nothing in.
  EXCEPINFO info = {};
  const HRESULT hr = markup_input_test::Invoke(pObject->GetIDispatch(FALSE), dispid, wFlags, std::move(args), &result,
                                               &info);
  // A member may report failure through EXCEPINFO, in which case Invoke itself returns only
  // DISP_E_EXCEPTION. The code inside is taken out, so callers can compare with E_INVALIDARG
  // directly.
  const SCODE sc = hr == DISP_E_EXCEPTION ? info.scode : hr;
  // Has to follow the line above, which still reads the code from info.
  markup_input_test::ClearExcepInfo(info);
  // With pResult the value moves to the caller, who then has to clear it; otherwise it is cleared
  // here. Doing both would free the caller's string.
  if (pResult)
    *pResult = result;
  else
    ::VariantClear(&result);
  return sc;
}

// Reads a property that must be a string. Any failure or other type gives a marker text, which
// cannot be mistaken for an empty value.
std::wstring GetText(CKTPMarkupObject* pObject, DISPID dispid) {
  VARIANT result;
  if (Call(pObject, dispid, DISPATCH_PROPERTYGET, {}, &result) != S_OK || result.vt != VT_BSTR) return L"(failed)";
  // A null BSTR stands for an empty string in COM. The text is copied before the variant that owns
  // it is cleared.
  std::wstring text = result.bstrVal ? result.bstrVal : L"";
  ::VariantClear(&result);
  return text;
}

// Reads a property that must be a VT_I4. LONG_MIN marks a failure, a value no test here expects;
// an integer variant owns nothing, so it needs no clearing.
LONG GetLong(CKTPMarkupObject* pObject, DISPID dispid) {
  VARIANT result;
  if (Call(pObject, dispid, DISPATCH_PROPERTYGET, {}, &result) != S_OK || result.vt != VT_I4) return LONG_MIN;
  return result.lVal;
}

// Follows the points through both ways of setting them, on a context at 144 DPI so that any
// scaling shows.
TEST(MarkupShapesAutomation, PolygonPointsReadAndWriteAsText) {
  CKTPMarkupContext* pContext = NewContext(144);
  auto* pPolygon = static_cast<CKTPMarkupPolygon*>(pContext->CreateMarkupObject(CKTPMarkupPolygon::GetClassType()));
  // Id 600 is the polygon's points here, while on a line the same id is one of the end
  // coordinates: ids from 600 on belong to the class. Unset points read as empty text, not as a
  // failure.
  EXPECT_EQ(GetText(pPolygon, 600), L"");
  CKTPMarkupPointArray points;
  points.Add(Gdiplus::PointF(0, 0));
  points.Add(Gdiplus::PointF(10.5f, 0));
  pPolygon->SetValue(CKTPMarkupPolygon::m_pPointsProperty, new CKTPMarkupPointCollection(points));
  // Points set from code are taken as they are, without the DPI's factor, and keep their
  // fractions.
  EXPECT_EQ(GetText(pPolygon, 600), L"0 0, 10.5 0");
  // Written text is scaled as markup is (144 DPI: by 1.5).
  VARIANT text = markup_input_test::Bstr(L"1,2 3,4");
  EXPECT_EQ(Call(pPolygon, 600, DISPATCH_PROPERTYPUT, {text}), S_OK);
  ::VariantClear(&text);
  // Reading does not undo the scaling: 1,2 3,4 was written, and 1.5 3, 4.5 6 comes back.
  EXPECT_EQ(GetText(pPolygon, 600), L"1.5 3, 4.5 6");
  // Text the reader refuses changes nothing.
  VARIANT bad = markup_input_test::Bstr(L"1,2 3");
  // Three numbers leave the second point without its y.
  EXPECT_EQ(Call(pPolygon, 600, DISPATCH_PROPERTYPUT, {bad}), E_INVALIDARG);
  ::VariantClear(&bad);
  EXPECT_EQ(GetText(pPolygon, 600), L"1.5 3, 4.5 6");
  pPolygon->Release();
  pContext->Release();
}

// Reads the defaults by id, writes through a real script engine, and checks the results with the
// C++ getters, so that ids, script names and members are held against one another.
TEST(MarkupShapesAutomation, ScriptsReadAndWriteTheNumbersAndBrushesByTheirIds) {
  // Declared first so that it is destroyed last: the script engine needs COM for as long as it
  // lives.
  markup_test::ComApartment apartment;
  CKTPMarkupContext* pContext = NewContext();
  auto* pLine = static_cast<CKTPMarkupLine*>(pContext->CreateMarkupObject(CKTPMarkupLine::GetClassType()));
  auto* pRectangle =
      static_cast<CKTPMarkupRectangle*>(pContext->CreateMarkupObject(CKTPMarkupRectangle::GetClassType()));
  EXPECT_EQ(GetLong(pLine, 502), 1) << "StrokeThickness reads 1 when unset";
  EXPECT_EQ(GetLong(pLine, 505), 0) << "StrokeLineJoin reads Miter when unset";
  // The four end coordinates of the line; each reads 0 when unset.
  for (DISPID id : {600, 601, 602, 603}) EXPECT_EQ(GetLong(pLine, id), 0);
  {
    // Site and engine live in this inner scope, so they are gone before the objects they expose
    // are released.
    markup_test::ScriptSite site;
    site.Add(L"line", pLine->GetIDispatch(FALSE));
    site.Add(L"rect", pRectangle->GetIDispatch(FALSE));
    markup_test::ScriptEngine engine;
    ASSERT_TRUE(engine.Start(&site));
    // The four coordinates differ, so two swapped names would show. The line has no stroke at this
    // point, so the last statement also shows that a null brush can be assigned.
    ASSERT_EQ(engine.Run(L"line.X1 = 1; line.X2 = 2; line.Y1 = 3; line.Y2 = 4; line.StrokeThickness = 9;"
                         L"line.StrokeStartLineCap = 2; line.StrokeEndLineCap = 3; line.StrokeLineJoin = 1;"
                         L"rect.RadiusX = 6; rect.RadiusY = 7; rect.Fill = line.Stroke;"),
              S_OK)
        << Narrow(site.lastError);
    // The commas make the script join the values as text instead of adding 6 and 7.
    EXPECT_EQ(engine.Eval(L"rect.RadiusX + ',' + rect.RadiusY + ',' + (rect.Fill == null)"), L"6,7,true");
  }
  int x1 = 0, y1 = 0, x2 = 0, y2 = 0;
  // The points come back as x1, y1, x2, y2, whereas the script set both x values first.
  pLine->GetLinePoints(&x1, &y1, &x2, &y2);
  EXPECT_EQ(x1, 1);
  EXPECT_EQ(x2, 2);
  EXPECT_EQ(y1, 3);
  EXPECT_EQ(y2, 4);
  EXPECT_EQ(pLine->GetStrokeThickness(), 9);
  EXPECT_EQ(pLine->GetStrokeStartLineCap(), 2);
  EXPECT_EQ(pLine->GetStrokeEndLineCap(), 3);
  EXPECT_EQ(pLine->GetStrokeLineJoin(), 1);

  // A brush is shared as the same object; anything that is no markup
  // object is refused.
  CKTPMarkupBrush* pBrush = elements_test::NewBrush(RGB(1, 2, 3));
  EXPECT_EQ(Call(pLine, 501, DISPATCH_PROPERTYPUT, {markup_input_test::Dispatch(pBrush->GetIDispatch(FALSE))}), S_OK);
  // Compares pointers, not colours: the line must hold this very brush and not a copy.
  EXPECT_EQ(pLine->GetStroke(), pBrush);
  CTestFunction stranger;
  // The stranger is a valid IDispatch, so the refusal can only be about its not being a markup
  // object.
  EXPECT_EQ(Call(pLine, 500, DISPATCH_PROPERTYPUT, {markup_input_test::Dispatch(&stranger)}), E_INVALIDARG);
  // The refused write must leave Fill as it was, unset.
  EXPECT_EQ(pLine->GetFill(), nullptr);
  pBrush->Release();
  pRectangle->Release();
  pLine->Release();
  pContext->Release();
}

}  // namespace
