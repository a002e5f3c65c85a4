// The navigate buttons' glyphs as drawn: every arrow has ink in both
// states, and a disabled arrow reads lighter than the enabled one in the
// same colour. The drawings, enlarged, are left in the scratch folder.
#include <gtest/gtest.h>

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

TEST(TabManagerGlyphs, ArrowsAt32Pixels) {
  // Symbols 116 to 123 (arrows, then their disabled forms) side by side.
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
    int nInk = 0;
    for (int y = 0; y < n; y++)
      for (int x = i * n; x < i * n + n; x++) nInk += 255 - static_cast<int>(image.rgb(x, y) & 0xFF);
    EXPECT_GT(nInk, 0) << "symbol " << 116 + i;
  }
  testkit::writePng(Enlarge(image, 4), testkit::makeScratchDir(L"tab_glyphs") + L"\\arrows_32.png");
  ::SelectObject(hDC, hOld);
  ::DeleteObject(hBitmap);
  ::DeleteDC(hDC);
}

}  // namespace
