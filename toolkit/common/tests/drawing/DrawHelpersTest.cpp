// Colour arithmetic, the gradient fall-back without the system binding, the
// bounded fitted-height search and mnemonic stripping.
#include <gtest/gtest.h>

#include <vector>

#include "toolkit/common/drawing/KTPColorManager.h"
#include "toolkit/common/system/KTPDpi.h"
#include "toolkit/common/drawing/KTPDrawHelpers.h"
#include "toolkit/common/drawing/KTPFontFamilyScope.h"

namespace {

// A 32-bit top-down bitmap selected into a memory DC.
class CPixelSurface {
 public:
  CPixelSurface(int nWidth, int nHeight) : m_nWidth(nWidth) {
    BITMAPINFO bmi{};
    // The negative height puts the first row at the start of the memory. With 32 bits per pixel
    // the rows have no padding, so pixel x, y is at y * width + x.
    bmi.bmiHeader = {sizeof(BITMAPINFOHEADER), nWidth, -nHeight, 1, 32, BI_RGB};
    m_hDC = ::CreateCompatibleDC(nullptr);
    m_hBitmap = ::CreateDIBSection(m_hDC, &bmi, DIB_RGB_COLORS, reinterpret_cast<void**>(&m_pBits), nullptr, 0);
    m_hOld = ::SelectObject(m_hDC, m_hBitmap);
    m_dc.Attach(m_hDC);
  }
  ~CPixelSurface() {
    // The handle is detached first because this class deletes it itself, after the bitmap has been
    // taken out of it.
    m_dc.Detach();
    ::SelectObject(m_hDC, m_hOld);
    ::DeleteObject(m_hBitmap);
    ::DeleteDC(m_hDC);
  }
  CDC* DC() { return &m_dc; }
  // Reads the memory directly, so GdiFlush must come first: GDI may still hold drawing calls in
  // its batch. The stored value has red in the high colour byte while COLORREF has it in the low
  // one, hence the shifts.
  COLORREF Pixel(int x, int y) {
    ::GdiFlush();
    const DWORD v = m_pBits[y * m_nWidth + x];
    return RGB((v >> 16) & 0xFF, (v >> 8) & 0xFF, v & 0xFF);
  }

 private:
  int m_nWidth;
  HDC m_hDC;
  HBITMAP m_hBitmap;
  HGDIOBJ m_hOld;
  DWORD* m_pBits = nullptr;
  CDC m_dc;
};

// Takes the gradient binding away for one test, as on a system without it.
class CNoGradientBinding {
 public:
  // The binding is a field of the one shared helper object, so its absence affects all gradient
  // drawing in the process until the destructor puts the pointer back.
  CNoGradientBinding() : m_pfn(KTPDrawHelpers()->m_pfnGradientFill) { KTPDrawHelpers()->m_pfnGradientFill = nullptr; }
  ~CNoGradientBinding() { KTPDrawHelpers()->m_pfnGradientFill = m_pfn; }

 private:
  KTPGradientFillFn m_pfn;
};

}  // namespace

TEST(DrawHelpers, BindsTheBlendingFunctions) {
  CKTPDrawHelpers* p = KTPDrawHelpers();
  ASSERT_NE(p->m_hMsImg32, nullptr);
  EXPECT_NE(p->m_pfnAlphaBlend, nullptr);
  EXPECT_NE(p->m_pfnTransparentBlt, nullptr);
  EXPECT_NE(p->m_pfnGradientFill, nullptr);
}

TEST(DrawHelpers, BlendColorsTruncatesAndClamps) {
  struct Case {
    COLORREF a, b;
    double alpha;
    COLORREF expected;
  } cases[] = {
      {RGB(255, 0, 0), RGB(0, 0, 255), 0.5, RGB(127, 0, 127)},
      {RGB(10, 20, 30), RGB(200, 100, 0), 1.0, RGB(10, 20, 30)},
      {RGB(10, 20, 30), RGB(200, 100, 0), 0.0, RGB(200, 100, 0)},
      {RGB(255, 255, 255), RGB(0, 0, 0), 1.5, RGB(255, 255, 255)},
  };
  for (const Case& c : cases) EXPECT_EQ(CKTPDrawHelpers::BlendColors(c.a, c.b, c.alpha), c.expected) << c.alpha;
}

// Hue is in the low byte, saturation in the next and lightness in the third, each with 239 as its
// top. Pure blue has hue 2/3 * 239 = 159 and lightness 0.5 * 239 = 119.5, rounded to 120. Grey and
// black have no hue of their own and carry 239, while red has 0.
TEST(DrawHelpers, HslConversions) {
  struct Case {
    COLORREF rgb;
    DWORD hsl;
  } cases[] = {
      {RGB(255, 0, 0), 0u | (239u << 8) | (120u << 16)},
      {RGB(0, 0, 255), 159u | (239u << 8) | (120u << 16)},
      {RGB(128, 128, 128), 239u | (0u << 8) | (120u << 16)},
      {RGB(0, 0, 0), 239u},
  };
  for (const Case& c : cases) EXPECT_EQ(CKTPDrawHelpers::RGBtoHSL(c.rgb), c.hsl) << std::hex << c.rgb;
  // Back again within the packed scale's rounding.
  for (COLORREF clr : {RGB(255, 0, 0), RGB(0, 0, 255), RGB(30, 160, 90), RGB(128, 128, 128)}) {
    // The packed scale has 240 steps against 256 in a channel, so a round trip cannot be exact;
    // the checks allow 6 either way.
    const COLORREF back = CKTPDrawHelpers::HSLtoRGB(CKTPDrawHelpers::RGBtoHSL(clr));
    EXPECT_NEAR(GetRValue(back), GetRValue(clr), 6) << std::hex << clr;
    EXPECT_NEAR(GetGValue(back), GetGValue(clr), 6) << std::hex << clr;
    EXPECT_NEAR(GetBValue(back), GetBValue(clr), 6) << std::hex << clr;
  }
}

// A single ampersand is dropped and a pair becomes one. L"&&&x" shows the reading from the left:
// the first two give one ampersand, and the third is the mark before x. Both overloads, CString
// and plain buffer, must agree.
TEST(DrawHelpers, StripMnemonics) {
  const struct {
    const wchar_t* in;
    const wchar_t* out;
  } cases[] = {{L"&File", L"File"}, {L"Save && Exit", L"Save & Exit"}, {L"End&", L"End"}, {L"&&&x", L"&x"}, {L"", L""}};
  // A stuck extent in a huge target stops after a bounded number of fonts.
  int nFonts = 0;
  auto counted = [&nFonts](int h, SIZE* p) {
    ++nFonts;
    *p = SIZE{std::min(h, 10), std::min(h, 10)};
    return TRUE;
  };
  EXPECT_GT(CKTPDrawHelpers::SearchFittedHeight(5, SIZE{1000000, 1000000}, counted), 0);
  EXPECT_LE(nFonts, CKTPDrawHelpers::kMaxFittedHeightSteps);
  for (const auto& c : cases) {
    CString text(c.in);
    CKTPDrawHelpers::StripMnemonics(text);
    EXPECT_STREQ(text, c.out);
    // The plain overload edits in place, so it gets a writable copy; the + 1 takes the terminator
    // along.
    std::vector<wchar_t> buffer(c.in, c.in + ::lstrlenW(c.in) + 1);
    CKTPDrawHelpers::StripMnemonics(buffer.data());
    EXPECT_STREQ(buffer.data(), c.out);
  }
  // Null and -1 must be turned away without being read. Common controls use -1 as a text pointer
  // that means the text comes by callback.
  CKTPDrawHelpers::StripMnemonics(static_cast<wchar_t*>(nullptr));
  CKTPDrawHelpers::StripMnemonics(reinterpret_cast<wchar_t*>(-1));
}

TEST(DrawHelpers, GradientFallbackWithoutTheBinding) {
  // Declared first, so the binding is away for all the fills below and comes back when the test
  // ends, even after a failed check.
  CNoGradientBinding noBinding;
  CPixelSurface surface(4, 4);
  const CRect rc(0, 0, 4, 4);
  CKTPDrawHelpers::GradientFill(surface.DC(), rc, RGB(0, 0, 0), RGB(255, 255, 255), TRUE);
  // Columns blended with 1, 0.75, 0.5 and 0.25 of the start colour.
  const BYTE expected[] = {0, 63, 127, 191};
  // The end colour's share is x / 4, so the columns are 0, 63.75, 127.5 and 191.25, cut to whole
  // numbers. The last column stops short of the full end colour.
  for (int x = 0; x < 4; ++x)
    for (int y = 0; y < 4; ++y)
      EXPECT_EQ(surface.Pixel(x, y), RGB(expected[x], expected[x], expected[x])) << x << "," << y;

  CKTPDrawHelpers::GradientFill(surface.DC(), rc, RGB(0, 0, 0), RGB(255, 255, 255), FALSE);
  for (int y = 0; y < 4; ++y) EXPECT_EQ(surface.Pixel(2, y), RGB(expected[y], expected[y], expected[y])) << y;

  // Clipped to the right half: the visible part matches the full gradient.
  surface.DC()->FillSolidRect(rc, RGB(1, 2, 3));
  // The colours are the other way round here, so column 2 is white at half strength, about 127. A
  // gradient squeezed into the clip would start at 255 there instead. The untouched pixel at 0, 0
  // shows that nothing is painted outside the clip.
  const CRect rcClip(2, 0, 4, 4);
  CKTPDrawHelpers::GradientFill(surface.DC(), rc, RGB(255, 255, 255), RGB(0, 0, 0), TRUE, &rcClip);
  EXPECT_EQ(surface.Pixel(0, 0), RGB(1, 2, 3));
  EXPECT_NEAR(GetRValue(surface.Pixel(2, 0)), 127, 1);

  // Equal colours are a solid fill; so is the paint-manager gradient with
  // equal ends, which also splits around its factor.
  CKTPDrawHelpers::GradientFill(surface.DC(), rc, RGB(9, 8, 7), RGB(9, 8, 7), TRUE);
  EXPECT_EQ(surface.Pixel(3, 3), RGB(9, 8, 7));
  CKTPPaintManagerColorGradient gradient;
  gradient.SetStandardValue(RGB(255, 255, 255), RGB(0, 0, 0), 0.25f);
  CKTPDrawHelpers::GradientFill(surface.DC(), rc, gradient, TRUE);
  EXPECT_EQ(surface.Pixel(0, 0), RGB(255, 255, 255));
  // With the factor 0.25 column 2, the middle, has 255 * 0.25 = 63, where an even gradient would
  // have 127.
  EXPECT_EQ(surface.Pixel(2, 0), CKTPDrawHelpers::BlendColors(RGB(255, 255, 255), RGB(0, 0, 0), 0.25));
}

// The search is given a measuring function instead of a DC, so fonts that behave badly can be
// played through. A measure takes a height, fills in the extent and returns FALSE when there is no
// font.
TEST(DrawHelpers, FittedHeightSearchIsBounded) {
  const SIZE target{100, 40};
  // Width of a font of height h is 2h, height h.
  auto proportional = [](int h, SIZE* p) {
    *p = SIZE{2 * h, h};
    return TRUE;
  };
  // An extent that stops growing at 10 x 10 whatever the height.
  auto stuck = [](int h, SIZE* p) {
    *p = SIZE{std::min(h, 10), std::min(h, 10)};
    return TRUE;
  };
  // An extent that never shrinks below the target.
  auto huge = [](int, SIZE* p) {
    *p = SIZE{1000, 1000};
    return TRUE;
  };
  auto broken = [](int, SIZE*) { return FALSE; };
  // Growing ends one below the height that reaches the target: 40 measures 80 x 40, so the answer
  // is 39. Starting at 40 or coming down from above accepts 40 itself. The stuck extent always
  // fits, so only the target's own height stops it, and 0 means that no height was found.
  const struct {
    const char* name;
    int start;
    std::function<BOOL(int, SIZE*)> measure;
    int expected;
  } cases[] = {
      {"grows to fit", 10, proportional, 39},
      {"shrinks to fit", 60, proportional, 40},
      {"exact", 40, proportional, 40},
      {"stuck extent stops at the target height", 5, stuck, 40},
      {"never fits", 30, huge, 0},
      {"no font", 30, broken, 0},
      {"a start far above the target", 1000000, proportional, 40},
  };
  // A stuck extent in a huge target stops after a bounded number of fonts.
  int nFonts = 0;
  auto counted = [&nFonts](int h, SIZE* p) {
    ++nFonts;
    *p = SIZE{std::min(h, 10), std::min(h, 10)};
    return TRUE;
  };
  EXPECT_GT(CKTPDrawHelpers::SearchFittedHeight(5, SIZE{1000000, 1000000}, counted), 0);
  // The target is a million units high, so growing one unit at a time would measure far too many
  // fonts; the count proves that the step limit holds.
  EXPECT_LE(nFonts, CKTPDrawHelpers::kMaxFittedHeightSteps);
  for (const auto& c : cases)
    EXPECT_EQ(CKTPDrawHelpers::SearchFittedHeight(c.start, target, c.measure), c.expected) << c.name;
}

TEST(DrawHelpers, DrawFontText) {
  CPixelSurface surface(60, 30);
  CRect rcTiny(0, 0, 1, 1);
  // No text fits into one pixel, so the answer is 0 instead of a font height.
  EXPECT_EQ(CKTPDrawHelpers::DrawFontText(surface.DC(), L"Arial", 0, L"Hello, world", -1, rcTiny, 0), 0);
  surface.DC()->FillSolidRect(CRect(0, 0, 60, 30), RGB(255, 255, 255));
  CRect rc(0, 0, 60, 30);
  EXPECT_GT(CKTPDrawHelpers::DrawFontText(surface.DC(), L"Arial", 0, L"Hi", -1, rc, 0, RGB(0, 0, 0)), 0);
  int nInked = 0;
  // Counts the pixels that are no longer white. The return value alone would not show that
  // something was drawn.
  for (int y = 0; y < 30; ++y)
    for (int x = 0; x < 60; ++x) nInked += surface.Pixel(x, y) != RGB(255, 255, 255);
  EXPECT_GT(nInked, 10);
}

TEST(DrawHelpers, ExcludeCornersTopOnlyLeavesTheBottomPainted) {
  CKTPDpi* pDpi = KTPDpiHelper();
  // One corner unit is a single pixel up to 96 dpi and is scaled above that. The surface is three
  // units each way, which leaves a middle unit between the corners at any scaling.
  const int cx = pDpi->GetDPIX() > 96 ? pDpi->ScaleX(1) : 1, cy = pDpi->GetDPIY() > 96 ? pDpi->ScaleY(1) : 1;
  const int w = 3 * cx, h = 3 * cy;
  for (BOOL bTopOnly : {FALSE, TRUE}) {
    CPixelSurface surface(w, h);
    // Black goes down before the clip is set and white after it, so whatever is still black was
    // excluded.
    surface.DC()->FillSolidRect(CRect(0, 0, w, h), RGB(0, 0, 0));
    // The saved state lets RestoreDC remove the clip again, so it does not outlive the check on
    // this DC.
    const int nSaved = surface.DC()->SaveDC();
    CKTPDrawHelpers::ExcludeCorners(surface.DC(), CRect(0, 0, w, h), bTopOnly);
    surface.DC()->FillSolidRect(CRect(0, 0, w, h), RGB(255, 255, 255));
    surface.DC()->RestoreDC(nSaved);
    EXPECT_EQ(surface.Pixel(0, 0), RGB(0, 0, 0));
    EXPECT_EQ(surface.Pixel(w - 1, cy - 1), RGB(0, 0, 0));
    EXPECT_EQ(surface.Pixel(cx, 0), RGB(255, 255, 255));
    const COLORREF bottom = bTopOnly ? RGB(255, 255, 255) : RGB(0, 0, 0);
    EXPECT_EQ(surface.Pixel(0, h - 1), bottom) << bTopOnly;
    EXPECT_EQ(surface.Pixel(w - 1, h - 1), bottom) << bTopOnly;
  }
}

// The window spans 10 to 110 across and starts at 20 down. Screen x 30 is 20 from the left edge,
// but in a mirrored window it counts from the right: 110 - 30 = 80. In both cases y is 25 - 20 =
// 5. A left scroll bar alone does not make a window right-to-left.
TEST(DrawHelpers, RightToLeftWindowHelpers) {
  const struct {
    DWORD exStyle;
    BOOL rtl, scrollLeft;
    UINT left;
    LONG x;
  } cases[] = {
      {0, FALSE, FALSE, VK_LEFT, 30 - 10},
      {WS_EX_LEFTSCROLLBAR, FALSE, TRUE, VK_LEFT, 30 - 10},
      {WS_EX_LAYOUTRTL, TRUE, TRUE, VK_RIGHT, 10 + 100 - 30},
  };
  for (const auto& c : cases) {
    CWnd wnd;
    ASSERT_TRUE(wnd.CreateEx(c.exStyle, L"STATIC", L"", WS_POPUP, CRect(10, 20, 110, 70), nullptr, 0));
    EXPECT_EQ(CKTPDrawHelpers::IsWindowRTL(&wnd), c.rtl) << c.exStyle;
    EXPECT_EQ(CKTPDrawHelpers::IsVScrollOnTheLeft(&wnd), c.scrollLeft) << c.exStyle;
    UINT nKey = VK_LEFT, nOther = VK_UP;
    // Only the horizontal key is swapped in a mirrored window; VK_UP must pass through unchanged.
    CKTPDrawHelpers::KeyToLayout(&wnd, nKey);
    CKTPDrawHelpers::KeyToLayout(&wnd, nOther);
    EXPECT_EQ(nKey, c.left) << c.exStyle;
    EXPECT_EQ(nOther, UINT(VK_UP));
    CPoint pt(30, 25);
    CKTPDrawHelpers::ScreenToWindow(&wnd, &pt);
    EXPECT_EQ(pt, CPoint(c.x, 5)) << c.exStyle;
    wnd.DestroyWindow();
  }
  UINT nKey = VK_LEFT;
  // Without a window there is no layout to ask, so the key stays as it is.
  CKTPDrawHelpers::KeyToLayout(nullptr, nKey);
  EXPECT_EQ(nKey, UINT(VK_LEFT));
}

// Inside a family scope (nested or not) a face is found as the enumeration
// of every family finds it, whatever its case; outside it the enumeration
// runs again.
TEST(DrawHelpers, FontFamilyScopeAnswersAsTheEnumerationDoes) {
  const LPCWSTR faces[] = {L"Tahoma", L"tahoma", L"Arial", L"Segoe UI", L"No Such Face Here", L"", nullptr};
  std::vector<BOOL> outside;
  // The answers are collected before a scope is open and serve as the reference for those given
  // inside one. The empty and null names are included, so a scope must treat them as the
  // enumeration does.
  for (LPCWSTR face : faces) outside.push_back(CKTPDrawHelpers::FontExists(face));
  EXPECT_TRUE(outside[0]) << "Wine's fonts carry Tahoma";
  EXPECT_EQ(outside[1], outside[0]);
  EXPECT_FALSE(outside[4]);
  BOOL bUnused = FALSE;
  // The return value says whether an open scope could answer at all; whether the face exists comes
  // back through the pointer.
  EXPECT_FALSE(CKTPFontFamilyScope::Answer(L"Tahoma", &bUnused)) << "no scope open";
  {
    CKTPFontFamilyScope scope;
    for (size_t i = 0; i < std::size(faces); ++i) EXPECT_EQ(CKTPDrawHelpers::FontExists(faces[i]), outside[i]) << i;
    // The inner scope opens while the outer one is alive and closes before it, at the end of the
    // same block. The last check therefore also covers the unwinding of nested scopes.
    CKTPFontFamilyScope inner;
    for (size_t i = 0; i < std::size(faces); ++i) EXPECT_EQ(CKTPDrawHelpers::FontExists(faces[i]), outside[i]) << i;
    BOOL bExists = FALSE;
    EXPECT_TRUE(CKTPFontFamilyScope::Answer(L"TAHOMA", &bExists));
    EXPECT_TRUE(bExists);
  }
  EXPECT_FALSE(CKTPFontFamilyScope::Answer(L"Tahoma", &bUnused)) << "the scope closed";
}
