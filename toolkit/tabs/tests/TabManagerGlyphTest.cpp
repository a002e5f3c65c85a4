// The navigate buttons' glyphs as drawn: every arrow has ink in both
// states, a disabled arrow reads lighter than the enabled one in the same
// colour, and each arrow has its triangle's shape and place. The drawings, enlarged, are left in the scratch folder.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "tests/testkit/testkit.h"
#include "toolkit/common/images/KTPPrimitiveDrawer.h"
#include "toolkit/tabs/tests/TabManagerHost.h"

using tabs_test::TestTabHost;

namespace {

// A white square of side n with one button's glyph drawn in black.
testkit::Image DrawGlyph(CKTPTabManagerNavigateButton* pButton, int n, BOOL bEnabled, DWORD dwLayout = 0) {
  BITMAPINFO bmi = {};
  bmi.bmiHeader = {sizeof(BITMAPINFOHEADER), n, -n, 1, 32, BI_RGB};
  void* pBits = nullptr;
  HDC hDC = ::CreateCompatibleDC(nullptr);
  HBITMAP hBitmap = ::CreateDIBSection(hDC, &bmi, DIB_RGB_COLORS, &pBits, nullptr, 0);
  HGDIOBJ hOld = ::SelectObject(hDC, hBitmap);
  const RECT rc = {0, 0, n, n};
  ::FillRect(hDC, &rc, static_cast<HBRUSH>(::GetStockObject(WHITE_BRUSH)));
  // The glyph box is 16 scaled: a larger button still gets a 16 box, so
  // the 32-pixel drawing goes through a stretched box of its own.
  ::SetLayout(hDC, dwLayout);
  pButton->DrawEntry(CDC::FromHandle(hDC), CRect(0, 0, n, n), RGB(0, 0, 0), bEnabled);
  ::SetLayout(hDC, 0);
  ::GdiFlush();
  testkit::Image image;
  image.width = image.height = n;
  const auto* p = static_cast<const std::uint32_t*>(pBits);
  image.pixels.assign(p, p + n * n);
  ::SelectObject(hDC, hOld);
  ::DeleteObject(hBitmap);
  ::DeleteDC(hDC);
  return image;
}

// Darkness summed over the pixels (0 for white).
int Ink(const testkit::Image& image) {
  int nInk = 0;
  for (std::uint32_t px : image.pixels) nInk += 255 - static_cast<int>(px & 0xFF);
  return nInk;
}

// The image enlarged nScale times, for a person to look at.
testkit::Image Enlarge(const testkit::Image& image, int nScale) {
  testkit::Image big;
  big.width = image.width * nScale;
  big.height = image.height * nScale;
  big.pixels.resize(static_cast<size_t>(big.width) * big.height);
  for (int y = 0; y < big.height; y++)
    for (int x = 0; x < big.width; x++)
      big.pixels[static_cast<size_t>(y) * big.width + x] = image.pixels[static_cast<size_t>(y / nScale) * image.width + x / nScale] | 0xFF000000u;
  return big;
}

TEST(TabManagerGlyphs, DisabledArrowsReadLighter) {
  const std::wstring strDir = testkit::makeScratchDir(L"tab_glyphs");
  for (int nPosition : {ktpTabPositionTop, ktpTabPositionLeft}) {
    TestTabHost host;
    host.m_pPaintManager->SetPosition(nPosition);
    for (int nId : {ktpTabNavigateButtonLeft, ktpTabNavigateButtonRight}) {
      CKTPTabManagerNavigateButton* pButton = host.FindNavigateButton(nId);
      const testkit::Image enabled = DrawGlyph(pButton, 16, TRUE);
      const testkit::Image disabled = DrawGlyph(pButton, 16, FALSE);
      EXPECT_GT(Ink(disabled), 0) << "position " << nPosition << " button " << nId;
      EXPECT_LT(Ink(disabled), Ink(enabled) * 3 / 4) << "position " << nPosition << " button " << nId;
      wchar_t name[64];
      swprintf(name, 64, L"\\arrow_%d_%d.png", nPosition, nId);
      testkit::Image both;
      both.width = 32;
      both.height = 16;
      for (int y = 0; y < 16; y++) {
        for (int x = 0; x < 16; x++) both.pixels.push_back(enabled.rgb(x, y));
        for (int x = 0; x < 16; x++) both.pixels.push_back(disabled.rgb(x, y));
      }
      testkit::writePng(Enlarge(both, 8), strDir + name);
    }
  }
}

// A right-to-left window shows the row mirrored, arrows included: each
// arrow's glyph is the mirror image of its left-to-right one, so that the
// arrows at the row's end point outward on either layout.
TEST(TabManagerGlyphs, ArrowsAreMirroredRightToLeft) {
  TestTabHost host;
  for (DWORD dwLayout : {static_cast<DWORD>(LAYOUT_RTL)}) {
    for (int nId : {ktpTabNavigateButtonLeft, ktpTabNavigateButtonRight}) {
      SCOPED_TRACE(::testing::Message() << "layout " << dwLayout << " button " << nId);
      CKTPTabManagerNavigateButton* pButton = host.FindNavigateButton(nId);
      const testkit::Image ltr = DrawGlyph(pButton, 16, TRUE);
      const testkit::Image rtl = DrawGlyph(pButton, 16, TRUE, dwLayout);
      int nDifferent = 0;
      for (int y = 0; y < 16; y++)
        for (int x = 0; x < 16; x++) nDifferent += (ltr.rgb(x, y) & 0xFFFFFF) != (rtl.rgb(15 - x, y) & 0xFFFFFF);
      EXPECT_EQ(nDifferent, 0);
    }
  }
}

// The arrows as their symbols draw them on a 16 x 16 grid: a triangle, at
// full strength or, disabled, at 0.4 of it.
struct ArrowGlyph {
  int nSymbol;
  double pts[3][2];
  double dStrength;
};
constexpr ArrowGlyph kArrowGlyphs[] = {
    {116, {{10, 4}, {6, 8}, {10, 12}}, 1.0},  {117, {{6, 4}, {10, 8}, {6, 12}}, 1.0},
    {118, {{10, 4}, {6, 8}, {10, 12}}, 0.4},  {119, {{6, 4}, {10, 8}, {6, 12}}, 0.4},
    {120, {{4, 10}, {8, 6}, {12, 10}}, 1.0},  {121, {{4, 6}, {8, 10}, {12, 6}}, 1.0},
    {122, {{4, 10}, {8, 6}, {12, 10}}, 0.4},  {123, {{4, 6}, {8, 10}, {12, 6}}, 0.4},
};

// How far the point lies inside the triangle (negative: outside), in the
// units of the coordinates: the least distance to its three edges.
double DepthInside(const ArrowGlyph& glyph, double x, double y, double dScale) {
  double pts[3][2];
  for (int i = 0; i < 3; i++) {
    pts[i][0] = glyph.pts[i][0] * dScale;
    pts[i][1] = glyph.pts[i][1] * dScale;
  }
  const double dArea = (pts[1][0] - pts[0][0]) * (pts[2][1] - pts[0][1]) -
                       (pts[1][1] - pts[0][1]) * (pts[2][0] - pts[0][0]);
  double dDepth = 1e9;
  for (int i = 0; i < 3; i++) {
    const double* a = pts[i];
    const double* b = pts[(i + 1) % 3];
    const double dx = b[0] - a[0], dy = b[1] - a[1];
    double d = (dx * (y - a[1]) - dy * (x - a[0])) / std::sqrt(dx * dx + dy * dy);
    if (dArea < 0) d = -d;
    dDepth = std::min(dDepth, d);
  }
  return dDepth;
}

TEST(TabManagerGlyphs, ArrowsAt32Pixels) {
  // Symbols 116 to 123 (arrows, then their disabled forms) side by side,
  // each stretched to 32 pixels: a pixel well inside its triangle carries
  // the glyph's strength of ink, one well outside none; the pixels the
  // edges cross are left to the drawer's smoothing.
  constexpr int n = 32;
  constexpr int nCount = 8;
  BITMAPINFO bmi = {};
  bmi.bmiHeader = {sizeof(BITMAPINFOHEADER), n * nCount, -n, 1, 32, BI_RGB};
  void* pBits = nullptr;
  HDC hDC = ::CreateCompatibleDC(nullptr);
  HBITMAP hBitmap = ::CreateDIBSection(hDC, &bmi, DIB_RGB_COLORS, &pBits, nullptr, 0);
  HGDIOBJ hOld = ::SelectObject(hDC, hBitmap);
  const RECT rcAll = {0, 0, n * nCount, n};
  ::FillRect(hDC, &rcAll, static_cast<HBRUSH>(::GetStockObject(WHITE_BRUSH)));
  for (int i = 0; i < nCount; i++)
    KTPPrimitiveDrawer()->DrawSymbol(CDC::FromHandle(hDC), 116 + i, CRect(i * n, 0, i * n + n, n), RGB(0, 0, 0));
  ::GdiFlush();
  testkit::Image image;
  image.width = n * nCount;
  image.height = n;
  const auto* p = static_cast<const std::uint32_t*>(pBits);
  image.pixels.assign(p, p + n * n * nCount);
  for (int i = 0; i < nCount; i++) {
    const ArrowGlyph& glyph = kArrowGlyphs[i];
    SCOPED_TRACE(::testing::Message() << "symbol " << glyph.nSymbol);
    ASSERT_EQ(glyph.nSymbol, 116 + i);
    const int nExpected = static_cast<int>(glyph.dStrength * 255 + 0.5);
    int nInside = 0, nOutside = 0, nWrong = 0;
    for (int y = 0; y < n; y++) {
      for (int x = 0; x < n; x++) {
        const double dDepth = DepthInside(glyph, x + 0.5, y + 0.5, n / 16.0);
        const int nInk = 255 - static_cast<int>(image.rgb(i * n + x, y) & 0xFF);
        if (dDepth > 1.0) {
          nInside++;
          if (std::abs(nInk - nExpected) > 30) nWrong++;
        } else if (dDepth < -1.0) {
          nOutside++;
          if (nInk > 10) nWrong++;
        }
      }
    }
    EXPECT_GT(nInside, 20);
    EXPECT_GT(nOutside, n * n / 2);
    EXPECT_EQ(nWrong, 0);
  }
  testkit::writePng(Enlarge(image, 4), testkit::makeScratchDir(L"tab_glyphs") + L"\\arrows_32.png");
  ::SelectObject(hDC, hOld);
  ::DeleteObject(hBitmap);
  ::DeleteDC(hDC);
}

}  // namespace
