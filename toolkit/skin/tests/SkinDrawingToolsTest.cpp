// The skinned drawing tools: edges in the skin's colours, border strips, and
// bitmap resources whose headers claim more than they hold.
#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "toolkit/common/tests/ResourceModuleFixture.h"
#include "toolkit/skin/images/KTPSkinDrawingTools.h"
#include "toolkit/skin/manager/KTPSkinManagerMetrics.h"
#include "toolkit/skin/tests/SkinTestCanvas.h"

namespace {

using skintest::Canvas;
using skintest::kBackground;

// Metrics whose every colour is its own.
class TestMetrics : public CKTPSkinManagerMetrics {
 public:
  // The 31 theme entries differ only in red, i * 8, which stays at or below 240 and so does not
  // wrap. Their green is 100 while the edge colours have green 0, so an expected value cannot
  // match the wrong source. The border sizes of 1 make each edge one pixel wide.
  TestMetrics() : CKTPSkinManagerMetrics(nullptr) {
    for (int i = 0; i < 31; ++i) m_clrTheme[i] = RGB(i * 8, 100, 7);
    m_clrEdgeLight = RGB(10, 0, 0);
    m_clrEdgeHighLight = RGB(20, 0, 0);
    m_clrEdgeShadow = RGB(30, 0, 0);
    m_clrEdgeDkShadow = RGB(40, 0, 0);
    m_cxBorder = 1;
    m_cyBorder = 1;
  }
};

// Repeats the formula of m_clrTheme above, so the two must change together: COLOR_BTNFACE, which
// is 15, gives RGB(120, 100, 7).
COLORREF Sys(int index) { return RGB(index * 8, 100, 7); }

TEST(SkinDrawingTools, EdgesTakeTheSkinColoursOfEachPass) {
  TestMetrics metrics;
  const COLORREF light = RGB(10, 0, 0), highLight = RGB(20, 0, 0), shadow = RGB(30, 0, 0), dkShadow = RGB(40, 0, 0);
  const struct {
    const char* name;
    UINT edge, flags;
    BOOL result;
    // outer left/top, outer right/bottom, inner left/top, inner right/bottom, middle
    COLORREF outerLT, outerRB, innerLT, innerRB, middle;
  } cases[] = {
      {"raised", EDGE_RAISED, BF_RECT | BF_MIDDLE, TRUE, Sys(COLOR_3DLIGHT), dkShadow, highLight, shadow,
       Sys(COLOR_BTNFACE)},
      {"sunken", EDGE_SUNKEN, BF_RECT, TRUE, shadow, highLight, dkShadow, Sys(COLOR_3DLIGHT), kBackground},
      {"etched", EDGE_ETCHED, BF_RECT, TRUE, shadow, highLight, highLight, shadow, kBackground},
      {"soft raised", EDGE_RAISED, BF_RECT | BF_SOFT, TRUE, highLight, dkShadow, Sys(COLOR_3DLIGHT), shadow,
       kBackground},
      {"flat", EDGE_SUNKEN, BF_RECT | BF_FLAT | BF_MIDDLE, TRUE, Sys(COLOR_WINDOWFRAME), Sys(COLOR_WINDOWFRAME),
       Sys(COLOR_WINDOW), Sys(COLOR_WINDOW), Sys(COLOR_WINDOW)},
      {"mono", EDGE_SUNKEN, BF_RECT | BF_MONO, TRUE, shadow, shadow, Sys(COLOR_BTNFACE), Sys(COLOR_BTNFACE),
       kBackground},
      {"raised and sunken at once", BDR_RAISEDOUTER | BDR_SUNKENOUTER, BF_RECT, FALSE, kBackground, kBackground,
       kBackground, kBackground, kBackground},
  };
  for (const auto& c : cases) {
    Canvas canvas(10, 10);
    RECT rc{0, 0, 10, 10};
    // BF_ADJUST is added to every case, so a successful call has to shrink rc by the outer and the
    // inner edge, one pixel each, from {0, 0, 10, 10} to {2, 2, 8, 8}. The refused case must
    // return with rc as it was.
    EXPECT_EQ(c.result, KTPSkinDrawEdge(canvas.DC()->m_hDC, &rc, c.edge, c.flags | BF_ADJUST, &metrics)) << c.name;
    EXPECT_EQ(c.outerLT, canvas.At(0, 5)) << c.name;
    EXPECT_EQ(c.outerLT, canvas.At(5, 0)) << c.name;
    EXPECT_EQ(c.outerRB, canvas.At(9, 5)) << c.name;
    EXPECT_EQ(c.outerRB, canvas.At(5, 9)) << c.name;
    EXPECT_EQ(c.innerLT, canvas.At(1, 5)) << c.name;
    EXPECT_EQ(c.innerRB, canvas.At(8, 5)) << c.name;
    EXPECT_EQ(c.middle, canvas.At(5, 5)) << c.name;
    const RECT expected = c.result ? RECT{2, 2, 8, 8} : RECT{0, 0, 10, 10};
    EXPECT_TRUE(::EqualRect(&expected, &rc)) << c.name;
  }
}

TEST(SkinDrawingTools, DiagonalEdgeIsAStaircaseOfBorderBlocks) {
  TestMetrics metrics;
  Canvas canvas(8, 8);
  RECT rc{0, 0, 8, 8};
  EXPECT_TRUE(KTPSkinDrawEdge(canvas.DC()->m_hDC, &rc, BDR_SUNKENOUTER, BF_DIAGONAL_ENDTOPRIGHT | BF_ADJUST, &metrics));
  // Up to the right: (0, 7), (1, 6) ... (7, 0) in the left/top colour.
  for (int i = 0; i < 8; ++i) EXPECT_EQ(RGB(30, 0, 0), canvas.At(i, 7 - i)) << i;
  EXPECT_EQ(kBackground, canvas.At(0, 0));
  RECT middle{0, 0, 8, 8};
  // Adding BF_MIDDLE to the same diagonal has to make the call report failure. It gets a rectangle
  // of its own because BF_ADJUST let the first call change rc.
  EXPECT_FALSE(
      KTPSkinDrawEdge(canvas.DC()->m_hDC, &middle, BDR_SUNKENOUTER, BF_DIAGONAL_ENDTOPRIGHT | BF_MIDDLE, &metrics));
}

TEST(SkinDrawingTools, BordersAreFourStripsInsideTheRectangle) {
  Canvas canvas(10, 10);
  const RECT rc{1, 1, 9, 9};
  ::SetBkColor(canvas.DC()->m_hDC, RGB(70, 80, 90));
  // The strips are 2 wide at the sides and 1 high at top and bottom. In a rectangle from 1 to 9,
  // whose right and bottom are exclusive, that is columns 1, 2, 7 and 8 and rows 1 and 8.
  KTPSkinDrawBorder(canvas.DC()->m_hDC, &rc, 2, 1, RGB(9, 9, 9));
  EXPECT_EQ(RGB(9, 9, 9), canvas.At(1, 5));
  EXPECT_EQ(RGB(9, 9, 9), canvas.At(2, 5));
  EXPECT_EQ(kBackground, canvas.At(3, 5));
  EXPECT_EQ(RGB(9, 9, 9), canvas.At(5, 1));
  EXPECT_EQ(kBackground, canvas.At(5, 2));
  EXPECT_EQ(RGB(9, 9, 9), canvas.At(7, 8));
  EXPECT_EQ(kBackground, canvas.At(0, 0));
  EXPECT_EQ(kBackground, canvas.At(9, 9));
  // The DC's background colour is kept.
  EXPECT_EQ(RGB(70, 80, 90), ::GetBkColor(canvas.DC()->m_hDC));
}

// A bitmap resource: the 40-byte header, then what follows.
std::vector<uint8_t> BitmapResource(LONG width, LONG height, WORD bitCount, DWORD clrUsed, size_t trailing) {
  BITMAPINFOHEADER header{};
  header.biSize = sizeof(header);
  header.biWidth = width;
  header.biHeight = height;
  header.biPlanes = 1;
  header.biBitCount = bitCount;
  header.biCompression = BI_RGB;
  // Zero stands for the full table of the bit depth, so an 8-bit bitmap then needs 256 entries of
  // 4 bytes.
  header.biClrUsed = clrUsed;
  // The filler serves as colour table and pixels alike. In the 32-bit cases it makes each alpha
  // byte 0x7F, neither clear nor opaque.
  std::vector<uint8_t> out(sizeof(header) + trailing, 0x7F);
  std::memcpy(out.data(), &header, sizeof(header));
  return out;
}

// Rows are rounded up to four bytes: 3 pixels of 24 bits take 9 bytes, stored as 12, so two rows
// need 24 and 18 is too few. A width of 0x40000000 at 4 bytes a pixel and 4 rows comes to 2 to the
// 34th, which is 0 in 32-bit arithmetic. LONG_MIN has no positive counterpart in a LONG, so a
// top-down height of that value cannot simply be negated.
TEST(SkinDrawingTools, BitmapResourcesMustHoldWhatTheirHeadersClaim) {
  const struct {
    const char* name;
    std::vector<uint8_t> data;
    bool loads;
    BOOL alpha;
  } cases[] = {
      {"32-bit, 2 x 2, complete", BitmapResource(2, 2, 32, 0, 16), true, TRUE},
      {"32-bit, top-down, complete", BitmapResource(2, -2, 32, 0, 16), true, TRUE},
      {"32-bit, one pixel short", BitmapResource(2, 2, 32, 0, 15), false, FALSE},
      {"32-bit, a size that wraps in 32 bits", BitmapResource(0x40000000, 4, 32, 0, 16), false, FALSE},
      {"32-bit, the tallest top-down height", BitmapResource(1, LONG_MIN, 32, 0, 16), false, FALSE},
      {"24-bit, rows padded to four bytes", BitmapResource(3, 2, 24, 0, 24), true, FALSE},
      {"24-bit, without the padding", BitmapResource(3, 2, 24, 0, 18), false, FALSE},
      {"8-bit with its colour table", BitmapResource(4, 2, 8, 0, 256 * 4 + 8), true, FALSE},
      {"8-bit, colour table cut short", BitmapResource(4, 2, 8, 0, 255 * 4), false, FALSE},
      {"8-bit claiming 300 colours", BitmapResource(4, 2, 8, 300, 300 * 4 + 8), false, FALSE},
      {"1-bit with two colours", BitmapResource(8, 2, 1, 2, 2 * 4 + 8), true, FALSE},
      {"no width", BitmapResource(0, 2, 32, 0, 16), false, FALSE},
      {"header only", BitmapResource(2, 2, 32, 0, 0), false, FALSE},
  };
  for (const auto& c : cases) {
    resfixture::Module module({{RT_BITMAP, L"SKIN_BMP", c.data}});
    ASSERT_TRUE(module.Get()) << c.name;
    // Starts as neither TRUE nor FALSE, so the comparison below also proves that the flag is
    // written when loading fails.
    BOOL alpha = 7;
    HBITMAP bitmap = KTPSkinLoadBitmapResource(module.Get(), L"SKIN_BMP", &alpha);
    EXPECT_EQ(c.loads, bitmap != nullptr) << c.name;
    EXPECT_EQ(c.alpha, alpha) << c.name;
    if (bitmap) {
      BITMAP bm{};
      ASSERT_EQ(static_cast<int>(sizeof(bm)), ::GetObjectW(bitmap, sizeof(bm), &bm));
      // Byte 4 is the low byte of biWidth in the stored header, which is enough because the widths
      // that load are 2, 3, 4 and 8.
      EXPECT_EQ(c.data[4], bm.bmWidth) << c.name;
      ::DeleteObject(bitmap);
    }
  }
  // Set to TRUE beforehand to show that a null module clears it.
  BOOL alpha = TRUE;
  EXPECT_EQ(nullptr, KTPSkinLoadBitmapResource(nullptr, L"SKIN_BMP", &alpha));
  EXPECT_FALSE(alpha);
}

TEST(SkinDrawingTools, PngResourcesComeFirstAndReportAlpha) {
  const auto png = skintest::MakePng(3, 2, [](uint32_t x, uint32_t) {
    return skintest::Rgba{200, 0, 0, static_cast<uint8_t>(x * 100)};
  });
  // Both resources share one name, and the 24-bit bitmap is complete: 15 bytes a row padded to 16,
  // times 5 rows, is 80. The width of 3 rather than 5 therefore shows which of two usable
  // resources was chosen.
  resfixture::Module module({{L"PNG", L"SKIN_PNG", png}, {RT_BITMAP, L"SKIN_PNG", BitmapResource(5, 5, 24, 0, 80)}});
  ASSERT_TRUE(module.Get());
  BOOL alpha = FALSE;
  HBITMAP bitmap = KTPSkinLoadBitmapResource(module.Get(), L"SKIN_PNG", &alpha);
  ASSERT_NE(nullptr, bitmap);
  BITMAP bm{};
  ::GetObjectW(bitmap, sizeof(bm), &bm);
  EXPECT_EQ(3, bm.bmWidth);
  EXPECT_TRUE(alpha);
  ::DeleteObject(bitmap);
}

TEST(SkinDrawingTools, IconSizeComesFromTheMask) {
  const BYTE andMask[16 * 16 / 8] = {};
  const BYTE xorMask[16 * 16 / 8] = {};
  // A one-bit icon has no colour bitmap; Windows describes it by a single mask with the AND and
  // XOR halves stacked, 16 x 32 here. The height has to be halved to arrive at 16.
  HICON icon = ::CreateIcon(nullptr, 16, 16, 1, 1, andMask, xorMask);
  ASSERT_NE(nullptr, icon);
  int cx = 0, cy = 0;
  KTPSkinGetIconSize(icon, &cx, &cy);
  EXPECT_EQ(16, cx);
  EXPECT_EQ(16, cy);
  ::DestroyIcon(icon);
  KTPSkinGetIconSize(nullptr, &cx, &cy);
  EXPECT_EQ(32, cx);
  EXPECT_EQ(32, cy);
}

}  // namespace

namespace {

TEST(SkinDrawingTools, FrameControlsDrawsPushButtonsAndLeavesTheRestToTheSystem) {
  TestMetrics metrics;
  // Only a plain push button is drawn: every refused row expects FALSE, an untouched canvas and an
  // unchanged rectangle. Pushing changes the outer left colour from the light theme colour to the
  // edge shadow, RGB(30, 0, 0). The rectangle shrinks by two pixels a side only in the row with
  // DFCS_ADJUSTRECT.
  const struct {
    const char* name;
    UINT type, state;
    BOOL result;
    COLORREF outer, middle;
    RECT adjusted;
  } cases[] = {
      {"push button", DFC_BUTTON, DFCS_BUTTONPUSH, TRUE, Sys(COLOR_3DLIGHT), Sys(COLOR_BTNFACE), {0, 0, 10, 10}},
      {"pushed, adjusted",
       DFC_BUTTON,
       DFCS_BUTTONPUSH | DFCS_PUSHED | DFCS_ADJUSTRECT,
       TRUE,
       RGB(30, 0, 0),
       Sys(COLOR_BTNFACE),
       {2, 2, 8, 8}},
      {"push button that is also checked",
       DFC_BUTTON,
       DFCS_BUTTONPUSH | DFCS_CHECKED,
       FALSE,
       kBackground,
       kBackground,
       {0, 0, 10, 10}},
      {"check box", DFC_BUTTON, DFCS_BUTTONCHECK, FALSE, kBackground, kBackground, {0, 0, 10, 10}},
      {"caption", DFC_CAPTION, DFCS_CAPTIONCLOSE, FALSE, kBackground, kBackground, {0, 0, 10, 10}},
      {"menu", DFC_MENU, DFCS_MENUARROW, FALSE, kBackground, kBackground, {0, 0, 10, 10}},
      {"scroll arrow without a skin", DFC_SCROLL, DFCS_SCROLLUP, FALSE, kBackground, kBackground, {0, 0, 10, 10}},
  };
  for (const auto& c : cases) {
    Canvas canvas(10, 10);
    RECT rc{0, 0, 10, 10};
    EXPECT_EQ(c.result, KTPSkinDrawFrameControl(canvas.DC()->m_hDC, &rc, c.type, c.state, &metrics)) << c.name;
    EXPECT_EQ(c.outer, canvas.At(0, 5)) << c.name;
    EXPECT_EQ(c.middle, canvas.At(5, 5)) << c.name;
    EXPECT_TRUE(::EqualRect(&c.adjusted, &rc)) << c.name;
  }
}

}  // namespace
