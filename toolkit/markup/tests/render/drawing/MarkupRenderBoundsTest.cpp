// Drawing with the largest numbers the drawing context is handed (rectangles,
// frames and pens as wide as the int range, origins moved past it), on each
// back end: what reaches the system, recorded there (testkit's
// MarkupSystemRecorder.h), stays within the range the system's own
// arithmetic takes, and what can show is drawn where it belongs.
#include <gtest/gtest.h>

#include <windows.h>

#include <algorithm>
#include <climits>
#include <cstring>
#include <functional>
#include <string>
#include <vector>

#include "toolkit/common/images/KTPImageManagerIcon.h"
#include "toolkit/markup/render/drawing/KTPMarkupDrawingContext.h"
#include "toolkit/markup/render/gdi/KTPMarkupStrokeStyle.h"
#include "toolkit/markup/render/gdiplus/KTPMarkupGdiPlusDeviceContext.h"
#include "toolkit/markup/render/system/KTPMarkupGdiPlusApi.h"
#include "toolkit/markup/tests/testkit/MarkupRenderFixture.h"
#include "toolkit/markup/tests/testkit/MarkupVectorIcon.h"
#include "toolkit/markup/tests/testkit/MarkupSystemRecorder.h"
#include "toolkit/markup/values/KTPMarkupThickness.h"

using namespace markup_render_test;

namespace {

constexpr int kWide = INT_MAX;

// The colour of pixel (x, y) of the test icon: opaque, and different for
// every pixel of it.
DWORD IconPixel(int x, int y) { return Rgb(static_cast<BYTE>(20 + 60 * x), static_cast<BYTE>(20 + 60 * y), 200); }

// An image-manager icon of cx by cy opaque pixels of IconPixel, from a
// 32-bit bitmap as the manager keeps them (bottom-up); one reference.
CKTPImageManagerIcon* MakePixelIcon(int cx, int cy) {
  BITMAPINFO info = {};
  info.bmiHeader = {sizeof(BITMAPINFOHEADER), cx, cy, 1, 32, BI_RGB, 0, 0, 0, 0, 0};
  void* pBits = nullptr;
  HBITMAP hBitmap = ::CreateDIBSection(nullptr, &info, DIB_RGB_COLORS, &pBits, nullptr, 0);
  for (int row = 0; row < cy; ++row)  // row 0 is the bottom one
    for (int x = 0; x < cx; ++x) static_cast<DWORD*>(pBits)[row * cx + x] = 0xFF000000u | IconPixel(x, cy - 1 - row);
  auto* pIcon = new CKTPImageManagerIcon(1, cx, cy, static_cast<CKTPImageManagerIconSet*>(nullptr));
  CKTPImageManagerIconHandle handle;
  handle.SetBitmap(hBitmap, FALSE);
  pIcon->SetIcon(handle);
  return pIcon;
}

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
  // GDI+ back end; GDI draws only icons: an icon of the test's pixels.
  static void DrawRedPicture(CKTPMarkupDrawingContext& dc, const RECT& rc, int cx, int cy) {
    auto* pBackEnd = DYNAMIC_DOWNCAST(CKTPMarkupGdiPlusDeviceContext, dc.GetDeviceContext());
    const KTPMarkupGdiPlusFunctions* pFunctions = KTPMarkupGetGdiPlus();
    if (!pBackEnd) {
      CKTPImageManagerIcon* pIcon = MakePixelIcon(cx, cy);
      dc.GetDeviceContext()->DrawIcon(pIcon, rc);
      pIcon->InternalRelease();
      return;
    }
    if (!pFunctions) return;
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
  int nDrawings = 0;
  for (const Step& step : steps) {
    SCOPED_TRACE(step.name);
    const auto draw = [&](HDC hDC) { DrawOn(hDC, step.draw); };
    const SystemRecord record = GetParam() == Backend::Gdi ? RecordGdi(200, 100, draw) : RecordGdiPlus(200, 100, draw);
    if (record.nCalls < 0) GTEST_SKIP() << "GDI+ does not run";
    nDrawings += record.nDrawings;
    for (const std::string& line : record.outOfRange) ADD_FAILURE() << line;
  }
  // A recorder that saw nothing checked nothing.
  EXPECT_GT(nDrawings, 0) << "the recorder saw no call";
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

// A gradient over a rectangle that spans more than the int range fills
// what shows with the colours of where it lies in the rectangle: red at its
// start, blue at its end, half-way between at its middle.
TEST(MarkupRenderBoundsGdi, AGradientPastTheIntRangeShowsTheColoursOfWhereItLies) {
  const double horizontal[] = {1.0, 0.0}, vertical[] = {0.0, 1.0}, start[] = {0.0, 0.0};
  const struct {
    const char* name;
    RECT rc;
    const double* pEnd;
  } cases[] = {
      {"across the int range", RECT{-kWide, 0, kWide, 40}, horizontal},
      {"from its far end", RECT{INT_MIN, 0, 80, 40}, horizontal},
      {"to its far end", RECT{0, 0, INT_MAX, 40}, horizontal},
      {"down the int range", RECT{0, INT_MIN, 80, INT_MAX}, vertical},
  };
  CKTPMarkupContext* pContext = MakeContext(Backend::Gdi);
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    Surface surface(80, 40);
    CKTPMarkupAutoPtr<CKTPMarkupLinearGradientBrush> pGradient(
        MakeGradient(pContext, {{0xFF0000FF, 0.0}, {0xFFFF0000, 1.0}}, start, c.pEnd));
    {
      CKTPMarkupDrawingContext dc(pContext, surface.Get());
      dc.FillRectangle(c.rc, pGradient);
    }
    const BOOL bHorizontal = c.pEnd == horizontal;
    for (const POINT& pt : {POINT{0, 0}, POINT{40, 20}, POINT{79, 39}}) {
      // A pixel takes the colour of its column's left edge and its row's
      // lower one.
      const double t = bHorizontal ? (pt.x - static_cast<double>(c.rc.left)) / (static_cast<double>(c.rc.right) - c.rc.left)
                                   : (pt.y + 1.0 - c.rc.top) / (static_cast<double>(c.rc.bottom) - c.rc.top);
      const DWORD dwPixel = surface.Pixel(pt.x, pt.y);
      EXPECT_NEAR(255.0 * (1.0 - t), static_cast<double>(dwPixel >> 16), 1.5) << pt.x << "," << pt.y;
      EXPECT_NEAR(255.0 * t, static_cast<double>(dwPixel & 0xFF), 1.5) << pt.x << "," << pt.y;
    }
  }
  pContext->Release();
}

// An icon stretched past the bounds' reach is cut to what shows, and
// shows there the pixels of the icon that the whole of it stretched shows:
// each of the test icon's 4 by 4 pixels stands for a square a quarter of
// the rectangle wide, and the surface shows the corner where four meet (or
// the one pixel that covers it all). Within the reach the icon is drawn
// whole.
TEST(MarkupRenderBoundsGdi, AnIconStretchedPastTheReachShowsThePixelsOfWhereItLies) {
  const struct {
    const char* name;
    RECT rc;
  } cases[] = {
      {"within the reach", RECT{0, 0, 80, 40}},
      {"pixels 100,000 wide", RECT{-199960, -199980, 200040, 200020}},
      {"across the int range", RECT{INT_MIN, INT_MIN, INT_MAX, INT_MAX}},
      {"from the far end", RECT{INT_MIN, INT_MIN, 40, 20}},
  };
  CKTPMarkupContext* pContext = MakeContext(Backend::Gdi);
  CKTPImageManagerIcon* pIcon = MakePixelIcon(4, 4);
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    Surface surface(80, 40);
    {
      CKTPMarkupDrawingContext dc(pContext, surface.Get());
      dc.GetDeviceContext()->DrawIcon(pIcon, c.rc);
    }
    surface.SaveForViewing((std::string("Gdi_icon_") + c.name).c_str());
    const double cx = static_cast<double>(c.rc.right) - c.rc.left, cy = static_cast<double>(c.rc.bottom) - c.rc.top;
    // Pixels away from where two of the icon's meet in the rectangle
    // within the reach (the system's stretch rounds there its own way).
    for (const POINT& pt : {POINT{5, 5}, POINT{35, 15}, POINT{45, 25}, POINT{75, 35}, POINT{45, 5}, POINT{5, 35}}) {
      const int x = std::min(3, static_cast<int>((pt.x + 0.5 - c.rc.left) * 4.0 / cx));
      const int y = std::min(3, static_cast<int>((pt.y + 0.5 - c.rc.top) * 4.0 / cy));
      const DWORD dwExpected = pt.x < c.rc.right && pt.y < c.rc.bottom ? IconPixel(x, y) : kWhite;
      EXPECT_EQ(dwExpected, surface.Pixel(pt.x, pt.y)) << pt.x << "," << pt.y;
    }
    const auto draw = [&](HDC hDC) {
      CKTPMarkupDrawingContext dc(pContext, hDC);
      dc.GetDeviceContext()->DrawIcon(pIcon, c.rc);
    };
    const SystemRecord record = RecordGdi(80, 40, draw);
    EXPECT_GT(record.nDrawings, 0) << "the recorder saw no call";
    for (const std::string& line : record.outOfRange) ADD_FAILURE() << line;
  }
  pIcon->InternalRelease();
  pContext->Release();
}

// A vector icon stretched past the reach is drawn at its nominal size and
// cut as a picture of that size: its left half blue, here left of x = 40.
TEST(MarkupRenderBoundsGdi, AVectorIconStretchedPastTheReachShowsWhereItLies) {
  CKTPImageManagerIcon icon(5, nullptr, 16, 16);
  ASSERT_NO_FATAL_FAILURE(LoadLeftHalfBlueVectorIcon(icon));
  CKTPMarkupContext* pContext = MakeContext(Backend::Gdi);
  Surface surface(80, 40);
  {
    CKTPMarkupDrawingContext dc(pContext, surface.Get());
    dc.GetDeviceContext()->DrawIcon(&icon, RECT{-kWide + 80, -kWide, kWide, kWide});
  }
  pContext->Release();
  for (const POINT& pt : {POINT{5, 5}, POINT{35, 35}}) EXPECT_EQ(0x0000FFu, surface.Pixel(pt.x, pt.y)) << pt.x;
  for (const POINT& pt : {POINT{45, 5}, POINT{75, 35}}) EXPECT_EQ(kWhite, surface.Pixel(pt.x, pt.y)) << pt.x;
}

// The recorder itself: a call that hands GDI what passes its range is
// reported, of every kind the back end makes, and the same call in range
// is not.
TEST(MarkupRenderBoundsGdi, TheRecorderReportsEveryCallThatPassesTheRange) {
  constexpr int kFar = 1 << 30;
  const auto blit = [](HDC hDC, const std::function<void(HDC, HDC)>& draw) {
    Surface source(4, 4);
    draw(hDC, source.Get());
  };
  const BLENDFUNCTION blend = {AC_SRC_OVER, 0, 255, 0};
  const struct Case {
    const char* name;
    std::function<void(HDC, int)> draw;  // at the offset given
  } cases[] = {
      {"a line", [](HDC hDC, int n) { ::MoveToEx(hDC, n, 0, nullptr); ::LineTo(hDC, 10, 10); }},
      {"an ellipse", [](HDC hDC, int n) { ::Ellipse(hDC, 0, 0, 10 + n, 10); }},
      {"a polygon",
       [](HDC hDC, int n) {
         const POINT points[] = {{0, 0}, {10, n}, {20, 0}};
         ::Polygon(hDC, points, 3);
       }},
      {"text",
       [](HDC hDC, int n) {
         const RECT rc = {n, 0, n + 10, 10};
         ::ExtTextOutW(hDC, n, 0, ETO_OPAQUE, &rc, L"x", 1, nullptr);
       }},
      {"a pattern", [](HDC hDC, int n) { ::PatBlt(hDC, 0, n, 10, 10, BLACKNESS); }},
      {"a bitmap", [&](HDC hDC, int n) { blit(hDC, [&](HDC h, HDC s) { ::BitBlt(h, n, 0, 4, 4, s, 0, 0, SRCCOPY); }); }},
      {"a stretched bitmap",
       [&](HDC hDC, int n) { blit(hDC, [&](HDC h, HDC s) { ::StretchBlt(h, 0, 0, 4 + n, 4, s, 0, 0, 4, 4, SRCCOPY); }); }},
      {"an alpha bitmap",
       [&](HDC hDC, int n) {
         blit(hDC, [&](HDC h, HDC s) { ::GdiAlphaBlend(h, 0, 0, 4, 4 + n, s, 0, 0, 4, 4, blend); });
       }},
      {"a transparent bitmap",
       [&](HDC hDC, int n) {
         blit(hDC, [&](HDC h, HDC s) { ::GdiTransparentBlt(h, -n, 0, 4, 4, s, 0, 0, 4, 4, RGB(1, 2, 3)); });
       }},
      {"stretched pixels",
       [](HDC hDC, int n) {
         BITMAPINFO info = {};
         info.bmiHeader = {sizeof(BITMAPINFOHEADER), 2, 2, 1, 32, BI_RGB, 0, 0, 0, 0, 0};
         const DWORD pixels[4] = {0, 0, 0, 0};
         ::StretchDIBits(hDC, 0, 0, 2 + n, 2 + n, 0, 0, 2, 2, pixels, &info, DIB_RGB_COLORS, SRCCOPY);
       }},
      {"an origin",
       [](HDC hDC, int n) {
         ::SetViewportOrgEx(hDC, n, 0, nullptr);
         ::PatBlt(hDC, 0, 0, 10, 10, BLACKNESS);
         ::SetViewportOrgEx(hDC, 0, 0, nullptr);
       }},
      {"a pen",
       [](HDC hDC, int n) {
         HPEN hPen = ::CreatePen(PS_SOLID, 1 + n, RGB(0, 0, 0));
         HGDIOBJ hOld = ::SelectObject(hDC, hPen);
         ::MoveToEx(hDC, 0, 0, nullptr);
         ::LineTo(hDC, 10, 10);
         ::SelectObject(hDC, hOld);
         ::DeleteObject(hPen);
       }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const SystemRecord pastRange = RecordGdi(80, 40, [&](HDC hDC) { c.draw(hDC, kFar); });
    EXPECT_GT(pastRange.nDrawings, 0) << "the recorder saw no call";
    EXPECT_FALSE(pastRange.outOfRange.empty()) << "the recorder did not report the call past the range";
    const SystemRecord inRange = RecordGdi(80, 40, [&](HDC hDC) { c.draw(hDC, 20); });
    EXPECT_GT(inRange.nDrawings, 0) << "the recorder saw no call";
    for (const std::string& line : inRange.outOfRange) ADD_FAILURE() << "in range, reported: " << line;
  }
  // Nothing drawn: nothing seen.
  EXPECT_EQ(0, RecordGdi(80, 40, [](HDC) {}).nDrawings);
}

INSTANTIATE_TEST_SUITE_P(Gdi, MarkupRenderBounds, ::testing::Values(Backend::Gdi),
                         [](const ::testing::TestParamInfo<Backend>&) { return std::string("Gdi"); });
INSTANTIATE_TEST_SUITE_P(GdiPlus, MarkupRenderBounds, ::testing::Values(Backend::GdiPlus),
                         [](const ::testing::TestParamInfo<Backend>&) { return std::string("GdiPlus"); });

}  // namespace
