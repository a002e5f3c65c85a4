// The GDI+ recorder of testkit's MarkupSystemRecorder.h, given calls made
// straight to GDI+ through the table in force: a call past the device's
// range is reported, naming what it drew, and one within it is counted and
// not reported; only calls that draw count as drawings. A bounds test that
// reads no finding from a recorder that missed a call would pass whatever
// reached GDI+, and one that counted its own world transform as a drawing
// would pass when nothing was drawn.
#include <gtest/gtest.h>

#include <windows.h>

#include <gdiplus.h>

#include <functional>
#include <limits>
#include <string>

#include "toolkit/markup/render/system/KTPMarkupGdiPlusApi.h"
#include "toolkit/markup/tests/testkit/MarkupSystemRecorder.h"

using namespace markup_render_test;

namespace gdiplus_recorder_test {

constexpr Gdiplus::REAL kFar = 3e8f;  // past the 2^27 device pixels GDI takes

// What a row does with GDI+ on a Graphics of the recorder's DC.
struct Calls {
  const KTPMarkupGdiPlusFunctions& api;
  Gdiplus::GpGraphics* pGraphics;
  Gdiplus::GpBrush* pBrush;
  Gdiplus::GpPen* pPen;
};

struct RecorderRow {
  const char* name;
  std::function<void(const Calls&)> call;
  const char* finding;  // a part of the line reported, or NULL for none
  bool bDraws;          // counted as a drawing
};

void SetTransform(const Calls& c, Gdiplus::REAL fScale, Gdiplus::REAL dx) {
  Gdiplus::GpMatrix* pMatrix = nullptr;
  c.api.GdipCreateMatrix2(fScale, 0, 0, fScale, dx, 0, &pMatrix);
  c.api.GdipSetWorldTransform(c.pGraphics, pMatrix);
  c.api.GdipDeleteMatrix(pMatrix);
}

TEST(MarkupGdiPlusRecorder, ReportsEachCallPastTheDevicesRange) {
  const RecorderRow rows[] = {
      {"a rectangle within the range",
       [](const Calls& c) { c.api.GdipFillRectangleI(c.pGraphics, c.pBrush, 10, 10, 20, 20); }, nullptr, true},
      {"a rectangle in ints", [](const Calls& c) { c.api.GdipFillRectangleI(c.pGraphics, c.pBrush, 10, 10, 300000000, 20); },
       "rectangle at", true},
      {"a rectangle in floats", [](const Calls& c) { c.api.GdipFillRectangle(c.pGraphics, c.pBrush, kFar, 0, 10, 10); },
       "rectangle at", true},
      {"a world transform translated there",
       [](const Calls& c) {
         SetTransform(c, 1, 0);
         c.api.GdipTranslateWorldTransform(c.pGraphics, kFar, 0, Gdiplus::MatrixOrderPrepend);
       },
       "world transform moved to", false},
      {"a world transform set there",
       [](const Calls& c) { SetTransform(c, 1, kFar); }, "world transform moved to", false},
      {"a clip in floats",
       [](const Calls& c) { c.api.GdipSetClipRect(c.pGraphics, -kFar, 0, 10, 10, Gdiplus::CombineModeIntersect); },
       "clip at", false},
      {"a picture",
       [](const Calls& c) {
         Gdiplus::GpBitmap* pBitmap = nullptr;
         c.api.GdipCreateBitmapFromScan0(2, 2, 0, PixelFormat32bppARGB, nullptr, &pBitmap);
         c.api.GdipDrawImageRect(c.pGraphics, pBitmap, 0, kFar, 10, 10);
         c.api.GdipDisposeImage(pBitmap);
       },
       "picture at", true},
      {"a pen the world transform widens",
       [](const Calls& c) {
         SetTransform(c, 1e7f, 0);
         c.api.GdipDrawLineI(c.pGraphics, c.pPen, 0, 0, 0, 0);
       },
       "a pen 2e+07 wide", true},
      {"a dash that is no number",
       [](const Calls& c) {
         const Gdiplus::REAL dashes[] = {std::numeric_limits<Gdiplus::REAL>::infinity(), 1};
         c.api.GdipSetPenDashArray(c.pPen, dashes, 2);
       },
       "a dash inf long", false},
  };
  for (const RecorderRow& row : rows) {
    SCOPED_TRACE(row.name);
    const SystemRecord record = RecordGdiPlus(100, 100, [&](HDC hDC) {
      const KTPMarkupGdiPlusFunctions* pApi = KTPMarkupGetGdiPlus();
      ASSERT_NE(pApi, nullptr);
      Gdiplus::GpGraphics* pGraphics = nullptr;
      ASSERT_EQ(Gdiplus::Ok, pApi->GdipCreateFromHDC(hDC, &pGraphics));
      Gdiplus::GpSolidFill* pBrush = nullptr;
      pApi->GdipCreateSolidFill(0xFF0000FF, &pBrush);
      Gdiplus::GpPen* pPen = nullptr;
      pApi->GdipCreatePen1(0xFF0000FF, 2, Gdiplus::UnitWorld, &pPen);
      row.call(Calls{*pApi, pGraphics, pBrush, pPen});
      pApi->GdipDeletePen(pPen);
      pApi->GdipDeleteBrush(pBrush);
      pApi->GdipDeleteGraphics(pGraphics);
    });
    if (record.nCalls < 0) GTEST_SKIP() << "GDI+ does not run";
    EXPECT_GT(record.nCalls, 0) << "the call was not recorded";
    EXPECT_EQ(row.bDraws, record.nDrawings > 0) << record.nDrawings << " drawings";
    if (!row.finding) {
      for (const std::string& line : record.outOfRange) ADD_FAILURE() << line;
      continue;
    }
    if (record.outOfRange.size() != 1) {
      ADD_FAILURE() << (record.outOfRange.empty() ? "nothing reported" : "also " + record.outOfRange[1]);
      continue;
    }
    EXPECT_NE(std::string::npos, record.outOfRange[0].find(row.finding)) << record.outOfRange[0];
  }
}

}  // namespace gdiplus_recorder_test
