// Symbols drawn in colours: resource text is data, never a format; one image
// per symbol and colour; unknown symbols draw nothing; the toolkit's own
// glyphs come with every program.
#include <gtest/gtest.h>

#include <map>

#include "toolkit/common/images/KTPPrimitiveDrawer.h"

namespace {

// A drawer whose resources are given by the test.
class CTestDrawer : public CKTPPrimitiveDrawer {
 public:
  std::map<UINT, CString> texts;
  int nLoads = 0;

 protected:
  BOOL LoadResourceText(UINT nId, CString& strText) override {
    ++nLoads;
    auto it = texts.find(nId);
    if (it == texts.end()) return FALSE;
    strText = it->second;
    return TRUE;
  }
};

const wchar_t kSquare[] =
    L"<svg xmlns='http://www.w3.org/2000/svg' width='8' height='8'>"
    L"<rect width='8' height='8' fill='rgb(%d,%d,%d)'/></svg>";

COLORREF PixelAt(HDC hDC, int x, int y) { return ::GetPixel(hDC, x, y); }

}  // namespace

TEST(PrimitiveDrawer, FormatsOnlyTheIntegerPlaceholders) {
  const COLORREF clr = RGB(1, 22, 255);
  const struct {
    const wchar_t* text;
    int repeat;
    const wchar_t* expected;
  } cases[] = {
      {L"rgb(%d,%d,%d)", 1, L"rgb(1,22,255)"}, {L"%d %d %d|%d %d %d|%d %d %d", 3, L"1 22 255|1 22 255|1 22 255"},
      {L"%s%n%x%p %d", 1, L"%s%n%x%p 1"},      {L"100%% %d%", 1, L"100% 1%"},
      {L"%d %d %d %d", 1, L"1 22 255 %d"},     {L"%ls %08d %.999999d", 1, L"%ls %08d %.999999d"},
  };
  for (const auto& c : cases)
    EXPECT_STREQ(CKTPPrimitiveDrawer::FormatSymbolText(c.text, clr, c.repeat), c.expected) << c.expected;
}

TEST(PrimitiveDrawer, ResourceIdentifiers) {
  const struct {
    int symbol;
    UINT id;
  } cases[] = {{65, 9907}, {69, 9910}, {115, 9910}, {114, 9911}, {123, 9919}, {70, 0}, {0, 0}, {124, 0}};
  for (const auto& c : cases) EXPECT_EQ(CKTPPrimitiveDrawer::GetResourceId(c.symbol), c.id) << c.symbol;
}

TEST(PrimitiveDrawer, DrawsAndKeepsOneImagePerColour) {
  CTestDrawer drawer;
  drawer.texts[9907] = kSquare;
  // Directives other than %d in a resource stay text: the document still parses.
  drawer.texts[9908] = CString(kSquare) + L"<!-- %s%n%s%n -->";
  HDC hScreen = ::GetDC(nullptr);
  HDC hDC = ::CreateCompatibleDC(hScreen);
  HBITMAP hBitmap = ::CreateCompatibleBitmap(hScreen, 8, 8);
  ::ReleaseDC(nullptr, hScreen);
  HGDIOBJ hOld = ::SelectObject(hDC, hBitmap);
  CDC dc;
  dc.Attach(hDC);

  dc.FillSolidRect(CRect(0, 0, 8, 8), RGB(0, 0, 0));
  drawer.DrawSymbol(&dc, 65, CRect(0, 0, 8, 8), RGB(255, 0, 0));
  EXPECT_EQ(PixelAt(hDC, 4, 4), RGB(255, 0, 0));
  dc.SetTextColor(RGB(255, 0, 0));
  drawer.DrawSymbol(&dc, 65, CRect(0, 0, 8, 8), static_cast<COLORREF>(-1));
  EXPECT_EQ(drawer.GetImageCount(65), 1);

  dc.FillSolidRect(CRect(0, 0, 8, 8), RGB(0, 0, 0));
  drawer.DrawSymbol(&dc, 66, CRect(0, 0, 8, 8), RGB(0, 0, 255));
  EXPECT_EQ(PixelAt(hDC, 4, 4), RGB(0, 0, 255));

  for (int i = 0; i < 100; ++i) drawer.DrawSymbol(&dc, 65, CRect(0, 0, 8, 8), RGB(i, 1, 2));
  EXPECT_EQ(drawer.GetImageCount(65), 101);

  // Unknown symbols and missing resources draw nothing and are not kept.
  dc.FillSolidRect(CRect(0, 0, 8, 8), RGB(0, 0, 0));
  const int nLoads = drawer.nLoads;
  drawer.DrawSymbol(&dc, 70, CRect(0, 0, 8, 8), RGB(255, 255, 255));
  drawer.DrawSymbol(&dc, 70, CRect(0, 0, 8, 8), RGB(255, 255, 255));
  EXPECT_EQ(PixelAt(hDC, 4, 4), RGB(0, 0, 0));
  EXPECT_EQ(drawer.GetSymbolCount(), 2);
  EXPECT_EQ(drawer.nLoads, nLoads + 2);

  dc.Detach();
  ::SelectObject(hDC, hOld);
  ::DeleteObject(hBitmap);
  ::DeleteDC(hDC);
}

// The toolkit's own glyphs are in every program's resources: each draws in
// the colour asked for, inside its square, and the arrows point their way
// (the centre of a triangle's ink lies towards its base).
TEST(PrimitiveDrawer, ProcessDrawerDrawsTheToolkitsGlyphs) {
  enum Points { kNone, kLeft, kRight, kUp, kDown };
  const struct {
    int symbol;
    Points points;
  } cases[] = {{65, kNone},  {66, kNone},   {67, kNone}, {69, kNone},   {71, kNone},  {72, kNone},
               {74, kLeft},  {75, kRight},  {76, kUp},   {77, kDown},   {115, kNone}, {116, kLeft},
               {117, kRight}, {120, kUp},   {121, kDown}};
  constexpr int kSize = 32;
  BITMAPINFO info{};
  info.bmiHeader = {sizeof(BITMAPINFOHEADER), kSize, -kSize, 1, 32, BI_RGB};
  DWORD* pBits = nullptr;
  HDC hDC = ::CreateCompatibleDC(nullptr);
  HBITMAP hBitmap = ::CreateDIBSection(hDC, &info, DIB_RGB_COLORS, reinterpret_cast<void**>(&pBits), nullptr, 0);
  ASSERT_NE(nullptr, hBitmap);
  HGDIOBJ hOld = ::SelectObject(hDC, hBitmap);
  CDC dc;
  dc.Attach(hDC);
  const COLORREF clrInk = RGB(200, 30, 90);
  for (const auto& c : cases) {
    SCOPED_TRACE(c.symbol);
    dc.FillSolidRect(CRect(0, 0, kSize, kSize), RGB(255, 255, 255));
    // The glyph's square in the middle of the canvas.
    KTPPrimitiveDrawer()->DrawSymbol(&dc, c.symbol, CRect(8, 8, 24, 24), clrInk);
    ::GdiFlush();
    int nInk = 0, nFull = 0, nOutside = 0;
    double sumW = 0, sumX = 0, sumY = 0;
    for (int y = 0; y < kSize; ++y)
      for (int x = 0; x < kSize; ++x) {
        const DWORD v = pBits[y * kSize + x] & 0xFFFFFF;
        if (v == 0xFFFFFF) continue;
        if (x < 8 || x >= 24 || y < 8 || y >= 24) ++nOutside;
        if (v == ((GetRValue(clrInk) << 16) | (GetGValue(clrInk) << 8) | GetBValue(clrInk))) ++nFull;
        // Weighted by coverage: the green channel goes from 255 to the ink's 30.
        const double w = (255.0 - ((v >> 8) & 0xFF)) / (255.0 - GetGValue(clrInk));
        ++nInk;
        sumW += w;
        sumX += w * x;
        sumY += w * y;
      }
    EXPECT_GT(nFull, 0) << "no pixel in the ink's own colour";
    EXPECT_EQ(0, nOutside);
    ASSERT_GT(nInk, 0);
    const double dx = sumX / sumW - 15.5, dy = sumY / sumW - 15.5;
    switch (c.points) {
      case kLeft: EXPECT_GT(dx, 0.3); break;
      case kRight: EXPECT_LT(dx, -0.3); break;
      case kUp: EXPECT_GT(dy, 0.3); break;
      case kDown: EXPECT_LT(dy, -0.3); break;
      case kNone: break;
    }
  }
  dc.Detach();
  ::SelectObject(hDC, hOld);
  ::DeleteObject(hBitmap);
  ::DeleteDC(hDC);
}
