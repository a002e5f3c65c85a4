// Path data: the path mini-language (every documented case in one table, at
// 96 and 144 DPI), arcs, the mended number and coordinate overflows, bounds
// and stretching, the geometry classes as content, and their registration.
#include <gtest/gtest.h>

#include <algorithm>
#include <cfloat>
#include <climits>
#include <cmath>
#include <string>
#include <vector>

#include "toolkit/markup/render/paths/KTPMarkupPathData.h"
#include "toolkit/markup/render/paths/KTPMarkupPathDataBuilder.h"
#include "toolkit/markup/render/paths/KTPMarkupPathGeometry.h"
#include "toolkit/markup/tests/testkit/MarkupValuesFixture.h"

using namespace markup_values_test;

namespace {

// nType holds the GDI+ point type byte: 0 starts a figure, 1 is the end of a line, 3 is a Bezier
// point, and the flag 0x80 closes the figure. A closing line is therefore 0x81.
struct PathPoint {
  float x;
  float y;
  int nType;
};

// The points of a parsed text, or the error position (-1: none).
struct ParseResult {
  std::vector<PathPoint> points;
  // Three kinds of value: -1 when the text parsed, a position when the syntax error was raised,
  // and -2 when some other error came up. No row of the table expects -2, so an error with
  // unexpected wording fails the comparison instead of passing as a syntax error.
  int nErrorPosition = -1;
  std::wstring error;
};

// Parses one text with a fresh builder, so nothing carries over between rows. On an error the
// points stay empty and only the position and the wording are filled in. The points are those the
// path builder made, already scaled for nDpi.
ParseResult ParseAt(const std::wstring& text, int nDpi) {
  TestBuilder builder(nDpi);
  ParseResult result;
  CKTPMarkupPathDataBuilder pathBuilder;
  // The length is passed explicitly because one row has a null character inside its text;
  // measuring up to the terminator would cut it to 11 characters and lose the error expected at
  // 12.
  result.error = LoadErrorOf([&] { pathBuilder.Parse(builder.Get(), text.data(), static_cast<int>(text.size())); });
  if (!result.error.empty()) {
    int nPosition = -1;
    if (swscanf(result.error.c_str(), L"Unexpected token encountered at position '%i'", &nPosition) == 1)
      result.nErrorPosition = nPosition;
    else
      result.nErrorPosition = -2;
    return result;
  }
  // The points are copied out because the path builder is local and ends with this function.
  for (int i = 0; i < pathBuilder.GetPointCount(); ++i)
    result.points.push_back(
        PathPoint{pathBuilder.GetPoints()[i].x, pathBuilder.GetPoints()[i].y, pathBuilder.GetTypes()[i]});
  return result;
}

// Makes a text printable for test messages. A character below 32 or from 128 up becomes '?', so
// tabs, line breaks and an embedded null show up in the trace without breaking it.
std::string Narrow(const std::wstring& text) {
  std::string narrow;
  for (wchar_t ch : text) narrow += ch >= 32 && ch < 128 ? static_cast<char>(ch) : '?';
  return narrow;
}

// This is 10 * 4/3 * (sqrt(2) - 1). An arc from (0, 0) over the top of a circle centred at (10, 0)
// thus has its first control at (0, -kT) and its second at (10 - kT, -10).
const float kT = 5.5228475f;  // the Bezier handle of a quarter circle of radius 10

// One text and what it must give. Quadratics are expected as cubics whose last two points
// coincide: "Q 1 2 3 4" gives (1, 2), (3, 4), (3, 4), all of type 3. A move that no segment
// follows adds no point, so "M 1 1" has an empty list although it parses.
struct PathRow {
  std::wstring text;
  std::vector<PathPoint> points;  // at 96 DPI
  int nErrorPosition;             // -1: parses
};

// Every case of the language's contract, with the mended overflows last.
const std::vector<PathRow>& PathRows() {
  // Error positions count the characters read. One that cannot begin a command is counted in ("M 0
  // 0 L 1 1 X" gives 13), while a missing or unusable number leaves the count before it ("M 0 0 L
  // 1" gives 9, "M 0 0 L 1.0e39 0" gives 8). An exponent needs a decimal point before it and takes
  // a minus but no plus: "2.5e-1" is 0.25, but "1.0e+5" reads as the two numbers 1 and 5.
  static const std::vector<PathRow> rows = {
      {L"M 10,10 L 20,10 20,20 Z", {{10, 10, 0}, {20, 10, 1}, {20, 20, 0x81}}, -1},
      {L"M 0 0 10 10 20 0", {{0, 0, 0}, {10, 10, 1}, {20, 0, 1}}, -1},
      {L"m 5 5 10 0", {{5, 5, 0}, {15, 5, 1}}, -1},
      {L"M 0 0 L 5 0 Z L 10 10", {{0, 0, 0}, {5, 0, 0x81}, {0, 0, 0}, {10, 10, 1}}, -1},
      {L"M 0 0 Z L 10 10", {{0, 0, 0}, {10, 10, 1}}, -1},
      {L"M 0 0 M 5 5 L 6 6", {{5, 5, 0}, {6, 6, 1}}, -1},
      {L"M 0 0 L 1 1 M 3 3", {{0, 0, 0}, {1, 1, 1}}, -1},
      {L"M 1 1", {}, -1},
      {L"", {}, -1},
      {L"  \t\r\n ", {}, -1},
      {L"F1 M 0 0 L 1 1", {{0, 0, 0}, {1, 1, 1}}, -1},
      {L"F 0 F1M 0 0 L 1 1", {{0, 0, 0}, {1, 1, 1}}, -1},
      {L"F2 M 0 0", {}, 1},
      {L"F", {}, 1},
      {L"F,1 M 0 0", {}, 1},
      {L"M 0 0 F1", {}, 7},
      {L"L 1 1", {}, 1},
      {L"X", {}, 1},
      {L"M 0 0 L 1 1 X", {}, 13},
      {L"M 0 0, L 1 1", {}, 7},
      {L"M 0,0 L 1,,1", {}, 10},
      {L"M 0 0 L 1 1,", {}, 12},
      {L"M 0 0 L 1", {}, 9},
      {L"M 0 0 Q 1,2,3,4", {}, 11},
      {L"M 0 0 Q,1 2 3 4", {{0, 0, 0}, {1, 2, 3}, {3, 4, 3}, {3, 4, 3}}, -1},
      {L"M 0 0 A 10 10 0 0 1 20 0 A 10 10 0 0 1 40 0",
       {{0, 0, 0},
        {0, -kT, 3},
        {10 - kT, -10, 3},
        {10, -10, 3},
        {10 + kT, -10, 3},
        {20, -kT, 3},
        {20, 0, 3},
        {20, -kT, 3},
        {30 - kT, -10, 3},
        {30, -10, 3},
        {30 + kT, -10, 3},
        {40, -kT, 3},
        {40, 0, 3}},
       -1},
      {L"M 0 0 A 10 10 0 0 1 20 0 10 10 0 0 1 40 0", {}, 26},
      {L"M 0 0 A 10 10 0 0 1 10 10", {{0, 0, 0}, {kT, 0, 3}, {10, 10 - kT, 3}, {10, 10, 3}}, -1},
      {L"M 0 0 A 0 10 0 0 1 20 0", {{0, 0, 0}, {20, 0, 1}}, -1},
      {L"M 0 0 L 5 5 A 10 10 0 0 1 5 5 l 1 0", {{0, 0, 0}, {5, 5, 1}, {6, 5, 1}}, -1},
      {L"M 0 0 C 1 1 2 2 3 3 S 5 5 6 6",
       {{0, 0, 0}, {1, 1, 3}, {2, 2, 3}, {3, 3, 3}, {4, 4, 3}, {5, 5, 3}, {6, 6, 3}},
       -1},
      {L"M 0 0 Q 1 1 2 2 S 5 5 6 6", {{0, 0, 0}, {1, 1, 3}, {2, 2, 3}, {2, 2, 3}, {2, 2, 3}, {5, 5, 3}, {6, 6, 3}}, -1},
      {L"M 0 0 Q 2 2 4 0 T 8 0", {{0, 0, 0}, {2, 2, 3}, {4, 0, 3}, {4, 0, 3}, {6, -2, 3}, {8, 0, 3}, {8, 0, 3}}, -1},
      {L"M 0 0 L 1.0E2 0", {{0, 0, 0}, {100, 0, 1}}, -1},
      {L"M 0 0 L 2.5e-1 0", {{0, 0, 0}, {0.25f, 0, 1}}, -1},
      {L"M 0 0 L 1.0e+5", {{0, 0, 0}, {1, 5, 1}}, -1},
      {L"M 0 0 L 1e5 0", {}, 9},
      {L"M 0 0 L - .", {{0, 0, 0}, {0, 0, 1}}, -1},
      {L"M -.5 +3. L 5 -0.5", {{-0.5f, 3, 0}, {5, -0.5f, 1}}, -1},
      {L"M 10 10 h 10", {{10, 10, 0}, {20, 10, 1}}, -1},
      {L"M 10 10 v -5 H 0 V 0", {{10, 10, 0}, {10, 5, 1}, {0, 5, 1}, {0, 0, 1}}, -1},
      // Numbers beyond the float range, and coordinates that leave it.
      {L"M 0 0 L 1111111111111111111111111111111111111111 0", {}, 8},
      {L"M 0 0 L 1.0e39 0", {}, 8},
      {L"M 0 0 L 1.0e99999999999999999999999999999999999999999 0", {}, 8},
      {L"M 0 0 L 0.0e99 0", {}, 8},
      {L"M 0 0 L 2.0e38 0 l 2.0e38 0", {}, 19},
      {L"M -1.0e37 0 A 1 100 45 0 1 1.0e37 0", {{-1.0e37f, 0, 0}, {1.0e37f, 0, 1}}, -1},
      {std::wstring(L"M 0 0 L 1 1\0", 12), {}, 12},
  };
  return rows;
}

// Checks one row at one resolution. The size assertion must come before the loop, which indexes
// both lists with the same i; it also stops here when a row that should parse gave an error and so
// no points.
void ExpectRow(const PathRow& row, int nDpi) {
  SCOPED_TRACE(Narrow(row.text) + " at " + std::to_string(nDpi) + " DPI");
  const ParseResult result = ParseAt(row.text, nDpi);
  EXPECT_EQ(row.nErrorPosition, result.nErrorPosition) << Narrow(result.error);
  // A row that expects an error has no points to compare.
  if (row.nErrorPosition >= 0) return;
  ASSERT_EQ(row.points.size(), result.points.size());
  // Only coordinates scale with the resolution, 10 becoming 15 at 144 DPI. Error positions count
  // characters and are compared unscaled above.
  const float fScale = nDpi / 96.0f;
  for (size_t i = 0; i < row.points.size(); ++i) {
    SCOPED_TRACE("point " + std::to_string(i));
    const float x = row.points[i].x * fScale;
    const float y = row.points[i].y * fScale;
    // The tolerance is 0.001 up to a magnitude of 1000 and one part in a million beyond. The row
    // that reaches 1.0e37 needs the relative part, since neighbouring floats there lie far more
    // than 0.001 apart.
    EXPECT_NEAR(x, result.points[i].x, std::max(1e-3, std::fabs(x) * 1e-6));
    EXPECT_NEAR(y, result.points[i].y, std::max(1e-3, std::fabs(y) * 1e-6));
    EXPECT_EQ(row.points[i].nType, result.points[i].nType);
  }
}

TEST(MarkupPathLanguage, ReadsEveryDocumentedCase_At96Dpi) {
  for (const PathRow& row : PathRows()) ExpectRow(row, 96);
}

// The overflow rows must fail at the same position here too. 2.0e38 scales to 3.0e38, still below
// FLT_MAX (about 3.4e38), so the first line passes and the relative one after it is what
// overflows.
TEST(MarkupPathLanguage, ReadsEveryDocumentedCase_At144Dpi) {
  for (const PathRow& row : PathRows()) ExpectRow(row, 144);
}

// Horizontal scale is 144 / 96 = 1.5 and vertical 192 / 96 = 2. The start (10, 10) becomes (15,
// 20), h 10 reaches x = 20 * 1.5 = 30 and v 10 reaches y = 20 * 2 = 40. Swapped axes would show,
// which the table's equal resolutions cannot reveal.
TEST(MarkupPathLanguage, ScalesOnEachAxisApart) {
  TestBuilder builder(144, 192);
  CKTPMarkupPathDataBuilder pathBuilder;
  const std::wstring text = L"M 10 10 h 10 v 10";
  pathBuilder.Parse(builder.Get(), text.c_str(), static_cast<int>(text.size()));
  ASSERT_EQ(3, pathBuilder.GetPointCount());
  EXPECT_FLOAT_EQ(15.0f, pathBuilder.GetPoints()[0].x);
  EXPECT_FLOAT_EQ(20.0f, pathBuilder.GetPoints()[0].y);
  EXPECT_FLOAT_EQ(30.0f, pathBuilder.GetPoints()[1].x);
  EXPECT_FLOAT_EQ(40.0f, pathBuilder.GetPoints()[2].y);
}

// One builder reads a second text from its start, with nothing of the first.
TEST(MarkupPathLanguage, ABuilderReadsEachTextFromItsStart) {
  TestBuilder builder(96, 96);
  CKTPMarkupPathDataBuilder pathBuilder;
  const std::wstring first = L"M 0 0 L 1 1 C 1 2 3 4 5 6";
  const std::wstring second = L"M 7 8 S 1 1 2 2";
  pathBuilder.Parse(builder.Get(), first.c_str(), static_cast<int>(first.size()));
  // One start, one line end and three points for the cubic.
  ASSERT_EQ(5, pathBuilder.GetPointCount());
  pathBuilder.Parse(builder.Get(), second.c_str(), static_cast<int>(second.size()));
  ASSERT_EQ(4, pathBuilder.GetPointCount());
  // Had the first text's last control point (3, 4) survived, the control after this point would be
  // its reflection about (7, 8), which is (11, 12).
  EXPECT_FLOAT_EQ(7.0f, pathBuilder.GetPoints()[0].x);
  // The smooth cubic's first control is the current point: no cubic before it here.
  EXPECT_FLOAT_EQ(7.0f, pathBuilder.GetPoints()[1].x);
  EXPECT_FLOAT_EQ(8.0f, pathBuilder.GetPoints()[1].y);
}

// A reflected control point may leave the float range although both points
// it comes from are in it: it stops at the range's edge.
TEST(MarkupPathLanguage, ReflectionBeyondTheFloatRangeStopsAtItsEdge) {
  // The reflection is twice the current point minus the last control: 2 * 2.0e38 + 2.0e38 =
  // 6.0e38, beyond FLT_MAX. It is point 4, after the start and the three points of the first
  // cubic.
  const ParseResult result = ParseAt(L"M 0 0 C 0 0 -2.0e38 0 2.0e38 0 S 1 1 2 2", 96);
  ASSERT_EQ(-1, result.nErrorPosition) << Narrow(result.error);
  ASSERT_EQ(7u, result.points.size());
  EXPECT_EQ(FLT_MAX, result.points[4].x);
  for (const PathPoint& pt : result.points) EXPECT_TRUE(std::isfinite(pt.x) && std::isfinite(pt.y));
}

// Radii that are not numbers a path can use make the arc its chord (an
// arc whose ellipse would leave the float range is a row of the table).
TEST(MarkupPathLanguage, ArcsWithoutAUsableEllipseBecomeTheirChord) {
  // Calls the builder directly, because the path language has no way to write NaN or infinity.
  // Negative zero is tried apart from zero because its sign bit differs although the two compare
  // equal.
  for (double rx : {std::nan(""), static_cast<double>(INFINITY), 0.0, -0.0}) {
    CKTPMarkupPathDataBuilder pathBuilder;
    pathBuilder.StartFigure(0.0f, 0.0f);
    pathBuilder.ArcTo(10.0f, 0.0f, 0.0f, rx, 5.0, FALSE, TRUE);
    // The start and a single line end; an arc drawn as a curve would add three points for each
    // segment.
    ASSERT_EQ(2, pathBuilder.GetPointCount()) << rx;
    EXPECT_EQ(ktpMarkupPathPointLine, pathBuilder.GetTypes()[1]);
    EXPECT_EQ(10.0f, pathBuilder.GetPoints()[1].x);
  }
}

// The point count tells the segments: one start plus three points each, so 7 means two segments, 4
// means one and 10 means three.
TEST(MarkupPathLanguage, AHalfCircleIsTwoSegmentsAndAQuarterOne) {
  EXPECT_EQ(7u, ParseAt(L"M 0 0 A 10 10 0 0 1 20 0", 96).points.size());
  EXPECT_EQ(4u, ParseAt(L"M 0 0 A 10 10 0 0 1 10 10", 96).points.size());
  // Large arc with the same sweep: three quarters of a circle, three segments.
  EXPECT_EQ(10u, ParseAt(L"M 0 0 A 10 10 0 1 0 10 10", 96).points.size());
  // Radii too small for the chord grow to fit it: still a half circle.
  const ParseResult small = ParseAt(L"M 0 0 A 1 1 0 0 1 20 0", 96);
  // A chord of 20 needs a radius of at least 10, so both radii grow from 1 to 10. Point 3 ends the
  // first of the two segments, at the top of the half circle, (10, -10).
  ASSERT_EQ(7u, small.points.size());
  EXPECT_NEAR(-10.0f, small.points[3].y, 1e-3);
}

// ---- path data ---------------------------------------------------------------------

CKTPMarkupPathData* MakePath(std::vector<MARKUP_POINTF> points) {
  // Every point is a line end except the first, which starts the figure. An empty list is allowed,
  // hence the check before types[0]. The caller owns the new path and puts it in an auto pointer.
  std::vector<BYTE> types(points.size(), ktpMarkupPathPointLine);
  if (!types.empty()) types[0] = ktpMarkupPathPointStart;
  return new CKTPMarkupPathData(points.data(), types.data(), static_cast<int>(points.size()));
}

TEST(MarkupPathData, BoundsEncloseThePointsOnWholePixels) {
  // Left and top round down, right and bottom round up: (0.5, 1.5) to (10.2, 3.0) gives 0, 1, 11,
  // 3. The negative row tells rounding down from cutting off the fraction, since -0.5 must give -1
  // on the left and 0 on the right. A single whole point gives a rectangle of no size.
  struct Row {
    std::vector<MARKUP_POINTF> points;
    RECT rcBounds;
  } rows[] = {
      {{{0.5f, 1.5f}, {10.2f, 3.0f}}, {0, 1, 11, 3}},
      {{{-0.5f, -0.5f}}, {-1, -1, 0, 0}},
      {{{5, 5}}, {5, 5, 5, 5}},
      {{}, {0, 0, 0, 0}},
      // Beyond the int range the bounds stop at its edges.
      {{{-3e9f, -3e9f}, {3e9f, 3e9f}}, {INT_MIN, INT_MIN, INT_MAX, INT_MAX}},
      {{{-FLT_MAX, 0}, {INFINITY, 1}}, {INT_MIN, 0, INT_MAX, 1}},
  };
  for (const Row& row : rows) {
    CKTPMarkupAutoPtr<CKTPMarkupPathData> pPath(MakePath(row.points));
    const RECT rc = pPath->GetBounds();
    EXPECT_EQ(row.rcBounds.left, rc.left);
    EXPECT_EQ(row.rcBounds.top, rc.top);
    EXPECT_EQ(row.rcBounds.right, rc.right);
    EXPECT_EQ(row.rcBounds.bottom, rc.bottom);
  }
}

// Each coordinate becomes (value - bounds edge) * size / bounds extent: (5, 5) in bounds of 10 x
// 10 stretched to 20 x 40 gives (10, 20). In the wide row the extent is 4e9, more than an int
// holds, and (0, 0) lands at 2e9 * 100 / 4e9 = 50.
TEST(MarkupPathData, StretchesFromItsBoundsOntoTheSize) {
  struct Row {
    std::vector<MARKUP_POINTF> points;
    int cx, cy;
    std::vector<MARKUP_POINTF> stretched;
  } rows[] = {
      {{{0, 0}, {5, 5}, {10, 10}}, 20, 40, {{0, 0}, {10, 20}, {20, 40}}},
      // Flat on one axis: the same points.
      {{{0, 5}, {10, 5}}, 100, 100, {{0, 5}, {10, 5}}},
      {{{3, 3}}, 100, 100, {{3, 3}}},
      // Bounds wider than the int range: computed in doubles, no overflow.
      {{{-2e9f, -2e9f}, {2e9f, 2e9f}, {0, 0}}, 100, 100, {{0, 0}, {100, 100}, {50, 50}}},
  };
  for (const Row& row : rows) {
    CKTPMarkupAutoPtr<CKTPMarkupPathData> pPath(MakePath(row.points));
    CKTPMarkupAutoPtr<CKTPMarkupPathData> pStretched(pPath->CreateStretched(row.cx, row.cy));
    // Must hold before the loop, which indexes the expected points by the path's own count.
    ASSERT_EQ(static_cast<int>(row.stretched.size()), pStretched->GetCount());
    for (int i = 0; i < pStretched->GetCount(); ++i) {
      EXPECT_NEAR(row.stretched[i].x, pStretched->GetPoints()[i].x, 1e-3);
      EXPECT_NEAR(row.stretched[i].y, pStretched->GetPoints()[i].y, 1e-3);
      // Stretching moves points but keeps their types, so figures start where they did.
      EXPECT_EQ(pPath->GetTypes()[i], pStretched->GetTypes()[i]);
    }
    EXPECT_EQ(0, pStretched->GetPixelOffsetMode());
  }
}

TEST(MarkupPathData, ConvertsTextOnlyAndReportsSyntaxErrors) {
  TestBuilder builder(96);
  // Serves only to call ConvertFrom; the parsed path comes back as a separate object.
  CKTPMarkupPathData converter;
  CKTPMarkupAutoPtr<CKTPMarkupString> pText(Text(L"M 0 0 L 10 10"));
  CKTPMarkupAutoPtr<CKTPMarkupObject> pPath(converter.ConvertFrom(builder.Get(), pText));
  ASSERT_NE(nullptr, pPath.Get());
  EXPECT_EQ(2, static_cast<CKTPMarkupPathData*>(pPath.Get())->GetCount());

  CKTPMarkupAutoPtr<CKTPMarkupPathGeometry> pGeometry(new CKTPMarkupPathGeometry());
  // A source of the wrong type, or none, gives a null result, unlike malformed text, which raises
  // a load error.
  EXPECT_EQ(nullptr, converter.ConvertFrom(builder.Get(), pGeometry));
  EXPECT_EQ(nullptr, converter.ConvertFrom(builder.Get(), nullptr));

  // All seven characters are read before the missing number is noticed, hence position 7.
  CKTPMarkupAutoPtr<CKTPMarkupString> pBad(Text(L"M 0 0 L"));
  EXPECT_EQ(L"Unexpected token encountered at position '7'",
            LoadErrorOf([&] { converter.ConvertFrom(builder.Get(), pBad); }));
}

// Content is kept by identity: the getter returns the very object that was set, and a second
// geometry replaces the first without an error.
TEST(MarkupPathData, TakesAPathGeometryAsContentAndRefusesTheRest) {
  TestBuilder builder(96);
  CKTPMarkupAutoPtr<CKTPMarkupPathData> pData(new CKTPMarkupPathData());
  CKTPMarkupAutoPtr<CKTPMarkupPathGeometry> pFirst(new CKTPMarkupPathGeometry());
  CKTPMarkupAutoPtr<CKTPMarkupPathGeometry> pSecond(new CKTPMarkupPathGeometry());
  EXPECT_EQ(L"", LoadErrorOf([&] { pData->SetContentObject(builder.Get(), pFirst); }));
  EXPECT_EQ(pFirst.Get(), pData->GetPathGeometry());
  EXPECT_EQ(L"", LoadErrorOf([&] { pData->SetContentObject(builder.Get(), pSecond); }));
  EXPECT_EQ(pSecond.Get(), pData->GetPathGeometry());

  // Figures belong one level down, in the geometry. The same object refused here is accepted by
  // pFirst below.
  CKTPMarkupAutoPtr<CKTPMarkupPathGeometryFigures> pFigures(new CKTPMarkupPathGeometryFigures());
  EXPECT_EQ(L"Cannot add content to an object of type 'CKTPMarkupPathData'",
            LoadErrorOf([&] { pData->SetContentObject(builder.Get(), pFigures); }));
  // Text is turned into a path by ConvertFrom, not by being set as content. The refusal must also
  // leave the path without points.
  CKTPMarkupAutoPtr<CKTPMarkupString> pText(Text(L"M 0 0 L 1 1"));
  EXPECT_FALSE(LoadErrorOf([&] { pData->SetContentObject(builder.Get(), pText); }).empty());
  EXPECT_EQ(0, pData->GetCount());

  // pFirst is no longer the path's content, but its own auto pointer still holds it.
  EXPECT_EQ(L"", LoadErrorOf([&] { pFirst->SetContentObject(builder.Get(), pFigures); }));
  EXPECT_EQ(pFigures.Get(), pFirst->GetFigures());
  CKTPMarkupAutoPtr<CKTPMarkupPathData> pOther(new CKTPMarkupPathData());
  EXPECT_FALSE(LoadErrorOf([&] { pFirst->SetContentObject(builder.Get(), pOther); }).empty());
}

// Nothing here registers the tags, so the lookup works only if registration has already happened
// before the test runs.
TEST(MarkupPathData, TagsAreRegisteredAtStartUp) {
  struct Row {
    LPCWSTR lpszTag;
    CKTPMarkupType* pType;
  } rows[] = {
      {L"Data", CKTPMarkupPathData::GetClassType()},
      {L"PathGeometry", CKTPMarkupPathGeometry::GetClassType()},
      {L"Figures", CKTPMarkupPathGeometryFigures::GetClassType()},
  };
  for (const Row& row : rows) {
    // Without this check, a null class type would match a failed lookup that also returned null.
    ASSERT_NE(nullptr, row.pType);
    EXPECT_EQ(row.pType, CKTPMarkupType::LookupTag(row.lpszTag)) << Narrow(row.lpszTag);
  }
}

}  // namespace
