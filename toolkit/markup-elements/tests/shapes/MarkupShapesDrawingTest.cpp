// Shapes drawn through the drawing context into a memory DC, one table:
// fills, strokes, rounded corners, stretching, what draws nothing. Each row
// runs on the GDI back end and on the GDI+ one; the GDI+ rows skip
// themselves while the drawing context has no GDI+ back end to give.
// Samples keep clear of edges, where the back ends round differently.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "toolkit/markup-elements/tests/ShapesTestFixture.h"
#include "toolkit/markup/render/drawing/KTPMarkupDrawingContext.h"
#include "toolkit/markup/tests/testkit/MarkupLayoutFixture.h"

using shapes_test::Load;
using shapes_test::Narrow;

namespace {

// White is also the untouched canvas, so a sample expecting it says that the shape painted nothing
// there.
constexpr COLORREF kWhite = RGB(255, 255, 255);
constexpr COLORREF kRed = RGB(255, 0, 0);
constexpr COLORREF kBlue = RGB(0, 0, 255);

// One pixel to look at, in canvas coordinates, which are the shape's own because it is laid out at
// the origin. The colour is compared with Near's tolerance.
struct Sample {
  int x, y;
  COLORREF clr;
};

// One shape and what it must paint. The name becomes part of the test's name, so it must be unique
// in the table and hold only letters, digits and underscores, as GoogleTest demands.
struct ShapeRow {
  const char* name;
  const wchar_t* markup;
  // The canvas is 20 pixels larger each way, so a 40x30 row may sample up to (59, 49) to catch
  // paint outside the shape.
  SIZE size;  // laid out at (0, 0) in this size
  std::vector<Sample> samples;
  // Rows that set this list no samples: the test counts painted pixels over the whole canvas
  // instead.
  bool bNothing;  // the canvas stays white
  // Where the back ends differ by design: GDI's pens end and join round,
  // GDI+'s as the stroke asks.
  std::vector<Sample> gdiSamples = {};
  // Read in addition to the shared samples, not in their place; the empty default lets rows on
  // which both back ends agree leave it out.
  std::vector<Sample> gdiPlusSamples = {};
};

// Samples follow from the geometry. The stretched line, for example, runs from (0, 50) to (100, 0)
// in its 100x50 area, so it passes through (10, 45), (50, 25) and (90, 5), while (10, 10) stays
// white. Cases keep pointers into this table, which therefore has to live as long as the tests do.
const ShapeRow kRows[] = {
    {"ARectangleWithFillOnlyFillsItsWholeArea",
     L"<Rectangle Fill='#FF0000'/>",
     {40, 30},
     {{0, 0, kRed}, {39, 29, kRed}, {0, 29, kRed}, {40, 15, kWhite}, {20, 30, kWhite}},
     false},
    {"ARectanglesStrokeLiesInsideAndTheFillInsideIt",
     L"<Rectangle Fill='#0000FF' Stroke='#FF0000' StrokeThickness='3'/>",
     {40, 30},
     {{0, 15, kRed},
      {2, 15, kRed},
      {4, 15, kBlue},
      {39, 15, kRed},
      {37, 15, kRed},
      {35, 15, kBlue},
      {20, 0, kRed},
      {20, 2, kRed},
      {20, 4, kBlue},
      {20, 29, kRed},
      {20, 27, kRed},
      {20, 25, kBlue},
      {40, 15, kWhite}},
     false},
    {"BothRadiiRoundTheCorners",
     L"<Rectangle Fill='#FF0000' RadiusX='10' RadiusY='10'/>",
     {40, 30},
     {{0, 0, kWhite}, {39, 0, kWhite}, {0, 29, kWhite}, {39, 29, kWhite}, {20, 15, kRed}, {20, 1, kRed}, {1, 15, kRed}},
     false},
    {"ARadiusXAloneLeavesTheCornersSquare",
     L"<Rectangle Fill='#FF0000' RadiusX='10'/>",
     {40, 30},
     {{0, 0, kRed}, {39, 29, kRed}},
     false},
    {"AnEllipseFillsInsideAndStrokesItsEdge",
     L"<Ellipse Fill='#0000FF' Stroke='#FF0000' StrokeThickness='4'/>",
     {40, 30},
     {{20, 15, kBlue}, {20, 1, kRed}, {1, 15, kRed}, {2, 2, kWhite}, {37, 27, kWhite}},
     false},
    {"ALineDrawsWithItsStroke",
     L"<Line X1='0' Y1='15' X2='40' Y2='15' Stroke='#FF0000' StrokeThickness='3'/>",
     {40, 30},
     {{20, 15, kRed}, {5, 15, kRed}, {20, 20, kWhite}, {20, 10, kWhite}},
     false},
    {"ALineWithAStrokeOfNoWidthDrawsNothing",
     L"<Line X2='40' Y2='30' Stroke='#FF0000' StrokeThickness='0'/>",
     {40, 30},
     {},
     true},
    {"ALineWithAllEndsAtZeroDrawsNothing", L"<Line Stroke='#FF0000' StrokeThickness='5'/>", {40, 30}, {}, true},
    {"AStretchedLineRunsCornerToCornerInItsDirection",
     L"<Line X1='10' Y1='40' X2='30' Y2='20' Stretch='Fill' Stroke='#FF0000' StrokeThickness='3'/>",
     {100, 50},
     {{50, 25, kRed}, {10, 45, kRed}, {90, 5, kRed}, {50, 10, kWhite}, {10, 10, kWhite}},
     false},
    {"APolylinesFillIsPaintedOverItsStroke",
     L"<Polyline Points='5,5 35,5 35,25' Fill='#0000FF' Stroke='#FF0000' StrokeThickness='6'/>",
     {40, 30},
     {{25, 7, kBlue}, {30, 10, kBlue}, {25, 3, kRed}, {37, 15, kRed}, {15, 20, kWhite}},
     false},
    {"AStretchedPolylineIsStrokedAndFilledTheSameWay",
     L"<Polyline Points='5,5 35,5 35,25' Fill='#0000FF' Stroke='#FF0000' StrokeThickness='6' Stretch='Fill'/>",
     {80, 60},
     {{60, 2, kBlue}, {60, 20, kBlue}, {20, 40, kWhite}, {78, 40, kBlue}},
     false},
    {"APolygonOnOneLineStretchesOnlyAlongIt",
     L"<Polygon Points='0,5 10,5 20,5' Stroke='#FF0000' StrokeThickness='3' Stretch='Fill'/>",
     {40, 30},
     {{30, 5, kRed}, {10, 5, kRed}, {30, 15, kWhite}, {10, 25, kWhite}},
     false},
    {"UniformStretchesEachAxisOnItsOwnAsFillDoes",
     L"<Polygon Points='0,0 10,0 10,10 0,10' Fill='#0000FF' Stretch='Uniform'/>",
     {100, 50},
     {{95, 45, kBlue}, {5, 45, kBlue}, {95, 5, kBlue}, {50, 25, kBlue}, {100, 25, kWhite}},
     false},
    {"APathWithoutFillOrStrokeDrawsNothing", L"<Path Data='M 0 0 L 30 0 L 30 20 Z'/>", {40, 30}, {}, true},
    {"APathFillsItsFigures",
     L"<Path Data='M 0 0 L 30 0 L 30 20 Z' Fill='#0000FF'/>",
     {40, 30},
     {{25, 5, kBlue}, {28, 15, kBlue}, {5, 15, kWhite}, {35, 5, kWhite}},
     false},
    {"AStretchedPathFillsTheRenderArea",
     L"<Path Data='M 0 0 L 30 0 L 30 20 Z' Fill='#0000FF' Stretch='Fill'/>",
     {60, 40},
     {{50, 10, kBlue}, {56, 35, kBlue}, {10, 30, kWhite}},
     false},
    {"APlainShapeDrawsNothing", L"<Shape Fill='#FF0000' Stroke='#FF0000'/>", {40, 30}, {}, true},
    // Numbers at the end of the int range draw what they stand for.
    {"AFrameAsThickAsTheIntRangeCoversItsRectangle",
     L"<Rectangle Fill='#0000FF' Stroke='#FF0000' StrokeThickness='2147483647' RadiusX='2147483647' "
     L"RadiusY='2147483647'/>",
     {40, 30},
     {{0, 0, kRed}, {20, 15, kRed}, {39, 29, kRed}, {40, 15, kWhite}, {20, 30, kWhite}},
     false},
    // A segment's flat ends cut its stroke across, however wide the pen:
    // only the band across the segment is painted.
    {"APenAsWideAsTheIntRangeStrokesItsSegmentAsAWiderPenWould",
     L"<Polyline Points='0,0 10,10' Stroke='#FF0000' StrokeThickness='2147483647' StrokeLineJoin='Miter'/>",
     {60, 50},
     {{5, 5, kRed}, {18, 1, kRed}, {1, 18, kRed}},
     false,
     {{40, 40, kRed}, {59, 49, kRed}},
     {{40, 40, kWhite}, {59, 49, kWhite}, {30, 5, kWhite}}},
};

// A row paired with a back end. It is cheap to copy because it only points at the row.
struct ShapeCase {
  const ShapeRow* pRow;
  bool bGdiPlus;
};

// Puts each row in twice, GDI first and then GDI+, so a new row in the table is tested on both
// without further work.
std::vector<ShapeCase> AllCases() {
  std::vector<ShapeCase> cases;
  for (const ShapeRow& row : kRows) {
    cases.push_back({&row, false});
    cases.push_back({&row, true});
  }
  return cases;
}

// GoogleTest finds this by argument lookup, so it has to stay in ShapeCase's namespace; without it
// a failure would show the case as raw bytes.
void PrintTo(const ShapeCase& c, std::ostream* os) { *os << c.pRow->name << (c.bGdiPlus ? " (GDI+)" : " (GDI)"); }

// Allows each channel to be off by 8, so a red of 247 still counts as 255 but 246 does not. The
// channels are widened to int before the subtraction, so a negative difference reaches abs intact.
bool Near(COLORREF a, COLORREF b) {
  return std::abs(GetRValue(a) - GetRValue(b)) <= 8 && std::abs(GetGValue(a) - GetGValue(b)) <= 8 &&
         std::abs(GetBValue(a) - GetBValue(b)) <= 8;
}

class MarkupShapesDrawing : public ::testing::TestWithParam<ShapeCase> {};

// Loads the row's markup, lays it out, renders it into a memory canvas and then reads pixels back.
// The nested scopes end the drawing context before the pixels are read, and the loaded tree before
// the context is released at the end.
TEST_P(MarkupShapesDrawing, Draws) {
  const ShapeCase& c = GetParam();
  // At 96 DPI a markup unit is one pixel, so the table's coordinates can be used as they are.
  CKTPMarkupContext* pContext = shapes_test::NewContext(96, c.bGdiPlus ? TRUE : FALSE);
  {
    Load load(pContext, c.pRow->markup);
    ASSERT_NE(load.Root(), nullptr) << Narrow(load.Error());
    const SIZE sz = c.pRow->size;
    CTestCanvas canvas(sz.cx + 20, sz.cy + 20);
    // Laid out in the row's size, not the canvas's, so that the 20 pixel margin lies outside the
    // shape.
    markup_layout_test::Layout(load.Root(), pContext, sz.cx, sz.cy);
    {
      CKTPMarkupDrawingContext dc(pContext, canvas.GetDC());
      // Compares the exact runtime class: a class derived from the plain device context counts as
      // another back end too.
      const bool bGdiPlusBackEnd = dc.GetDeviceContext()->GetRuntimeClass() != RUNTIME_CLASS(CKTPMarkupDeviceContext);
      // Without this check a GDI+ case could pass on pixels that GDI had drawn.
      if (c.bGdiPlus && !bGdiPlusBackEnd) {
        pContext->Release();
        FAIL() << "GDI+ was asked for, but the drawing context drew with GDI";
      }
      load.Root()->Render(&dc);
    }
    canvas.SaveForViewing((std::string("Shape_") + c.pRow->name + (c.bGdiPlus ? "_GdiPlus" : "_Gdi")).c_str());
    // The first list holds for both back ends, the second only for the one under test.
    for (const auto* pSamples : {&c.pRow->samples, c.bGdiPlus ? &c.pRow->gdiPlusSamples : &c.pRow->gdiSamples}) {
      for (const Sample& s : *pSamples) {
        const COLORREF clr = canvas.Pixel(s.x, s.y);
        // The position is written before std::hex and so stays decimal. A COLORREF has red in its
        // low byte, so pure red prints as 0xff and pure blue as 0xff0000.
        EXPECT_TRUE(Near(clr, s.clr)) << "(" << s.x << ", " << s.y << "): 0x" << std::hex << clr << ", wanted 0x"
                                      << s.clr;
      }
    }
    if (c.pRow->bNothing) {
      // Counts over the margin as well, 60x50 pixels for a 40x30 row, and compares exactly rather
      // than with Near: even a faint tint fails.
      int nPainted = 0;
      for (int y = 0; y < sz.cy + 20; ++y)
        for (int x = 0; x < sz.cx + 20; ++x) nPainted += canvas.Pixel(x, y) != kWhite;
      EXPECT_EQ(nPainted, 0);
    }
  }
  pContext->Release();
}

// The back end's suffix keeps a row's two cases apart, since GoogleTest refuses duplicate names.
// PrintTo's text would not do here because of its spaces and parentheses.
INSTANTIATE_TEST_SUITE_P(Rows, MarkupShapesDrawing, ::testing::ValuesIn(AllCases()),
                         [](const ::testing::TestParamInfo<ShapeCase>& info) {
                           return std::string(info.param.pRow->name) + (info.param.bGdiPlus ? "_GdiPlus" : "_Gdi");
                         });

}  // namespace
