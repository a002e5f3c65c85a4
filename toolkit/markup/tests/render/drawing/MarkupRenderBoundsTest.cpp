// Drawing with the largest numbers the drawing context is handed (rectangles,
// frames and pens as wide as the int range, origins moved past it), on each
// back end: what reaches the system, recorded there (testkit's
// MarkupSystemRecorder.h), stays within the range the system's own
// arithmetic takes, and what can show is drawn where it belongs.
#include <gtest/gtest.h>

#include <windows.h>

#include <climits>
#include <functional>
#include <string>
#include <vector>

#include "toolkit/markup/render/drawing/KTPMarkupDrawingContext.h"
#include "toolkit/markup/render/gdi/KTPMarkupStrokeStyle.h"
#include "toolkit/markup/render/gdiplus/KTPMarkupGdiPlusDeviceContext.h"
#include "toolkit/markup/render/system/KTPMarkupGdiPlusApi.h"
#include "toolkit/markup/tests/testkit/MarkupRenderFixture.h"
#include "toolkit/markup/tests/testkit/MarkupSystemRecorder.h"
#include "toolkit/markup/values/KTPMarkupThickness.h"

using namespace markup_render_test;

namespace {

constexpr int kWide = INT_MAX;

class MarkupRenderBounds : public ::testing::TestWithParam<Backend> {
 protected:
  void SetUp() override {
    m_pContext = MakeContext(GetParam());
    m_pBlue = new CKTPMarkupSolidColorBrush(RGB(0, 0, 255));
    m_pRed = new CKTPMarkupSolidColorBrush(RGB(255, 0, 0));
  }
  void TearDown() override {
    m_pRed->Release();
    m_pBlue->Release();
    m_pContext->Release();
  }
  CKTPMarkupStrokeStyle Stroke(int nThickness) const {
    CKTPMarkupStrokeStyle stroke;
    stroke.nThickness = nThickness;
    stroke.pBrush = m_pBlue;
    stroke.nStartLineCap = 2;  // round
    stroke.nEndLineCap = 3;    // triangle
    return stroke;
  }
  // Draws on hDC through a drawing context of the back end asked for.
  void DrawOn(HDC hDC, const std::function<void(CKTPMarkupDrawingContext&)>& draw) {
    CKTPMarkupDrawingContext dc(m_pContext, hDC);
    const BOOL bGdi = dc.GetDeviceContext()->GetRuntimeClass() == RUNTIME_CLASS(CKTPMarkupDeviceContext);
    ASSERT_EQ(GetParam() == Backend::Gdi, bGdi != FALSE);
    draw(dc);
  }

  // A picture of cx by cy red pixels stretched onto the rectangle, on the
  // GDI+ back end (GDI draws only icons).
  static void DrawRedPicture(CKTPMarkupDrawingContext& dc, const RECT& rc, int cx, int cy) {
    auto* pBackEnd = DYNAMIC_DOWNCAST(CKTPMarkupGdiPlusDeviceContext, dc.GetDeviceContext());
    const KTPMarkupGdiPlusFunctions* pFunctions = KTPMarkupGetGdiPlus();
    if (!pBackEnd || !pFunctions) return;
    Gdiplus::GpBitmap* pBitmap = nullptr;
    if (pFunctions->GdipCreateBitmapFromScan0(cx, cy, 0, PixelFormat32bppARGB, nullptr, &pBitmap) != Gdiplus::Ok) return;
    Gdiplus::BitmapData locked = {};
    const Gdiplus::Rect whole(0, 0, cx, cy);
    if (pFunctions->GdipBitmapLockBits(pBitmap, &whole, Gdiplus::ImageLockModeWrite, PixelFormat32bppARGB, &locked) ==
        Gdiplus::Ok) {
      for (int y = 0; y < cy; ++y)
        for (int x = 0; x < cx; ++x)
          reinterpret_cast<DWORD*>(static_cast<BYTE*>(locked.Scan0) + y * locked.Stride)[x] = 0xFFFF0000;
      pFunctions->GdipBitmapUnlockBits(pBitmap, &locked);
    }
    pBackEnd->DrawImageWithAttributes(pBitmap, rc, cx, cy, nullptr);
    pBackEnd->Flush();
    pFunctions->GdipDisposeImage(pBitmap);
  }

  CKTPMarkupContext* m_pContext = nullptr;
  CKTPMarkupSolidColorBrush* m_pBlue = nullptr;
  CKTPMarkupSolidColorBrush* m_pRed = nullptr;
};

TEST_P(MarkupRenderBounds, DrawingPastTheIntRangeHandsTheSystemNothingPastItsRange) {
  const CKTPMarkupStrokeStyle wide = Stroke(kWide);
  const CKTPMarkupStrokeStyle thin = Stroke(3);
  const Gdiplus::PointF zigzag[] = {{0, 0}, {10, 10}, {20, 0}};
  // Shapes of an ordinary size at the origin, with a pen as given.
  const auto shapes = [&](CKTPMarkupDrawingContext& dc, const CKTPMarkupStrokeStyle& stroke) {
    dc.FillRectangle(RECT{0, 0, 50, 50}, m_pRed);
    dc.DrawLine(0, 0, 40, 30, &stroke);
    dc.Polyline(zigzag, 3, &stroke);
    dc.Polygon(zigzag, 3, &stroke, m_pRed);
    dc.DrawEllipse(RECT{0, 0, 40, 30}, &stroke, m_pRed);
    dc.DrawTextLine(L"text", 4, nullptr);
    const RECT rcText = {0, 0, 100, 20};
    dc.DrawTextLine(L"text", 4, &rcText);
  };
  const struct Step {
    const char* name;
    std::function<void(CKTPMarkupDrawingContext&)> draw;
  } steps[] = {
      {"a rectangle as large as the int range",
       [&](CKTPMarkupDrawingContext& dc) { dc.FillRectangle(RECT{-kWide, -kWide, kWide, kWide}, m_pBlue); }},
      {"a frame as thick as the int range",
       [&](CKTPMarkupDrawingContext& dc) {
         CKTPMarkupAutoPtr<CKTPMarkupThickness> pThickness(new CKTPMarkupThickness(kWide));
         dc.DrawFrame(RECT{0, 0, 50, 50}, m_pBlue, pThickness);
         dc.DrawFrame(RECT{-kWide, -kWide, kWide, kWide}, m_pBlue, pThickness);
       }},
      {"a pen as wide as the int range", [&](CKTPMarkupDrawingContext& dc) { shapes(dc, wide); }},
      {"a clip as large as the int range",
       [&](CKTPMarkupDrawingContext& dc) {
         dc.IntersectClipRect(RECT{-kWide, -kWide, kWide, kWide});
         shapes(dc, thin);
       }},
      {"text at the far ends of the int range",
       [&](CKTPMarkupDrawingContext& dc) {
         dc.SetTextColor(m_pBlue);
         for (const RECT& rc : {RECT{kWide - 100, kWide - 20, kWide, kWide}, RECT{-kWide, 10, -kWide + 100, 30},
                                RECT{10, -kWide, 110, -kWide + 20}})
           dc.DrawTextLine(L"far away", 8, &rc);
       }},
      {"a picture stretched past the int range",
       [&](CKTPMarkupDrawingContext& dc) { DrawRedPicture(dc, RECT{-kWide, -kWide, kWide, kWide}, 4, 4); }},
      {"origins moved past the int range",
       [&](CKTPMarkupDrawingContext& dc) {
         for (int i = 0; i < 3; ++i) {
           dc.OffsetViewport(POINT{kWide, kWide});
           dc.IntersectClipRect(RECT{0, 0, 50, 50});
           shapes(dc, thin);
         }
         for (int i = 0; i < 3; ++i) dc.OffsetViewport(POINT{-kWide, -kWide});
       }},
  };
  int nCalls = 0;
  for (const Step& step : steps) {
    SCOPED_TRACE(step.name);
    const auto draw = [&](HDC hDC) { DrawOn(hDC, step.draw); };
    const SystemRecord record = GetParam() == Backend::Gdi ? RecordGdi(200, 100, draw) : RecordGdiPlus(200, 100, draw);
    if (record.nCalls < 0) GTEST_SKIP() << "GDI+ does not run";
    nCalls += record.nCalls;
    for (const std::string& line : record.outOfRange) ADD_FAILURE() << line;
  }
  EXPECT_GT(nCalls, 0) << "nothing was recorded";
}

// The origin goes out twice the int range and comes back by one: what is
// drawn there at minus the int range lands at the DC's origin, and once the
// origin is back, drawing lands where it did before.
TEST_P(MarkupRenderBounds, OffsetsPastTheIntRangeAndBackDrawWhereTheyEnd) {
  Surface surface(80, 40);
  DrawOn(surface.Get(), [&](CKTPMarkupDrawingContext& dc) {
    dc.OffsetViewport(POINT{kWide, kWide});
    dc.OffsetViewport(POINT{kWide, kWide});
    dc.OffsetViewport(POINT{-kWide, -kWide});
    const RECT rcClip = dc.GetClipBox();
    EXPECT_EQ(-kWide, rcClip.left);
    EXPECT_EQ(-kWide + 40, rcClip.bottom);
    dc.FillRectangle(RECT{-kWide, -kWide, -kWide + 30, -kWide + 20}, m_pBlue);
    dc.OffsetViewport(POINT{-kWide, -kWide});
    EXPECT_EQ(0, dc.GetClipBox().left);
    dc.FillRectangle(RECT{40, 0, 60, 20}, m_pRed);
  });
  surface.SaveForViewing((std::string(BackendName(GetParam())) + "_offsets_there_and_back").c_str());
  const struct {
    int x, y;
    DWORD dwRgb;
  } samples[] = {{1, 1, 0x0000FF}, {28, 18, 0x0000FF}, {32, 10, kWhite}, {15, 22, kWhite},
                 {41, 1, 0xFF0000}, {58, 18, 0xFF0000}, {62, 10, kWhite}};
  for (const auto& sample : samples)
    EXPECT_EQ(sample.dwRgb, surface.Pixel(sample.x, sample.y)) << sample.x << "," << sample.y;
}

// A picture stretched past the int range shows its colour where it lies;
// of one that lies past the clip nothing shows.
TEST_P(MarkupRenderBounds, APictureStretchedPastTheIntRangeShowsWhereItLies) {
  if (GetParam() == Backend::Gdi) GTEST_SKIP() << "GDI draws only icons";
  Surface surface(80, 40);
  DrawOn(surface.Get(), [&](CKTPMarkupDrawingContext& dc) {
    DrawRedPicture(dc, RECT{-kWide, -kWide, kWide, kWide}, 4, 4);
    DrawRedPicture(dc, RECT{100, 0, kWide, kWide}, 4, 4);
  });
  surface.SaveForViewing("GdiPlus_picture_past_the_int_range");
  for (const POINT& pt : {POINT{1, 1}, POINT{40, 20}, POINT{78, 38}})
    EXPECT_EQ(0xFF0000u, surface.Pixel(pt.x, pt.y)) << pt.x << "," << pt.y;
}

INSTANTIATE_TEST_SUITE_P(Gdi, MarkupRenderBounds, ::testing::Values(Backend::Gdi),
                         [](const ::testing::TestParamInfo<Backend>&) { return std::string("Gdi"); });
INSTANTIATE_TEST_SUITE_P(GdiPlus, MarkupRenderBounds, ::testing::Values(Backend::GdiPlus),
                         [](const ::testing::TestParamInfo<Backend>&) { return std::string("GdiPlus"); });

}  // namespace
