// The software alpha blend and colour-keyed copy give what the system calls
// give, on random images, into left-to-right and right-to-left DCs.
#include <gtest/gtest.h>

#include <cstdlib>
#include <random>

#include "toolkit/common/drawing/KTPDrawHelpers.h"
#include "toolkit/common/drawing/KTPSoftwareBlit.h"

namespace {

// A 32-bit top-down DIB in its own memory DC.
class CSurface {
 public:
  CSurface(int cx, int cy) : m_cx(cx), m_cy(cy) {
    BITMAPINFO bmi{};
    // The negative height makes the DIB top-down, and 32-bit rows need no padding, so pixel (x, y)
    // is m_pBits[y * cx + x].
    bmi.bmiHeader = {sizeof(BITMAPINFOHEADER), cx, -cy, 1, 32, BI_RGB};
    m_hDC = ::CreateCompatibleDC(nullptr);
    m_hBitmap = ::CreateDIBSection(m_hDC, &bmi, DIB_RGB_COLORS, reinterpret_cast<void**>(&m_pBits), nullptr, 0);
    m_hOld = ::SelectObject(m_hDC, m_hBitmap);
  }
  // The old bitmap is selected back first, because GDI does not delete a bitmap still selected
  // into a DC.
  ~CSurface() {
    ::SelectObject(m_hDC, m_hOld);
    ::DeleteObject(m_hBitmap);
    ::DeleteDC(m_hDC);
  }
  HDC DC() const { return m_hDC; }
  // GDI may batch drawing calls, so they are flushed before the pixels are read or written
  // directly. The pointer is valid only while the surface lives.
  DWORD* Bits() {
    ::GdiFlush();
    return m_pBits;
  }
  int Count() const { return m_cx * m_cy; }

 private:
  int m_cx, m_cy;
  HDC m_hDC;
  HBITMAP m_hBitmap;
  HGDIOBJ m_hOld;
  DWORD* m_pBits = nullptr;
};

// Premultiplied random pixels: every channel at most the alpha.
void FillPremultiplied(CSurface& s, std::mt19937& rng) {
  DWORD* p = s.Bits();
  for (int i = 0; i < s.Count(); ++i) {
    const DWORD a = rng() % 256;
    // The blend expects colour already multiplied by alpha: with a = 100 each channel is drawn
    // from 0 to 100, and with a = 0 the pixel is all zero.
    const DWORD r = a ? rng() % (a + 1) : 0, g = a ? rng() % (a + 1) : 0, b = a ? rng() % (a + 1) : 0;
    p[i] = (a << 24) | (r << 16) | (g << 8) | b;
  }
}

// The random pixels keep an alpha byte of 0. A keyEvery of 0 plants no key pixels and, tested
// first, keeps the modulo from dividing by zero.
void FillOpaque(CSurface& s, std::mt19937& rng, DWORD keyEvery, DWORD key) {
  DWORD* p = s.Bits();
  for (int i = 0; i < s.Count(); ++i) p[i] = (keyEvery && rng() % keyEvery == 0) ? key : (rng() & 0xFFFFFF);
}

// The largest channel difference between two surfaces, alpha ignored.
int MaxDifference(CSurface& a, CSurface& b) {
  int nMax = 0;
  // Only the size of the first surface bounds the loop, so both must have the same dimensions.
  const DWORD *pa = a.Bits(), *pb = b.Bits();
  for (int i = 0; i < a.Count(); ++i)
    for (int shift : {0, 8, 16})
      nMax = std::max(nMax, std::abs(int((pa[i] >> shift) & 0xFF) - int((pb[i] >> shift) & 0xFF)));
  return nMax;
}

void CopySurface(CSurface& to, CSurface& from) { std::copy(from.Bits(), from.Bits() + from.Count(), to.Bits()); }

}  // namespace

TEST(SoftwareBlit, MatchesTheSystemCalls) {
  CKTPDrawHelpers* pHelpers = KTPDrawHelpers();
  ASSERT_TRUE(pHelpers->m_pfnAlphaBlend && pHelpers->m_pfnTransparentBlt);
  const int cx = 37, cy = 23;
  // Both 29 x 17 rectangles lie inside the 37 x 23 surfaces, at different offsets. The comparison
  // covers whole surfaces, so a pixel written outside the destination shows up too.
  const RECT rcDest{3, 2, 3 + 29, 2 + 17};
  const RECT rcSrc{5, 4, 5 + 29, 4 + 17};
  // Red and blue are equal, so the key is 0x00FF00FF both as a COLORREF and as a DIB pixel,
  // although the two formats order those bytes differently.
  const COLORREF key = RGB(255, 0, 255);
  std::mt19937 rng(1234);
  const struct { DWORD dest, source; } layouts[] = {{0, 0}, {LAYOUT_RTL, 0}, {0, LAYOUT_RTL}, {LAYOUT_RTL, LAYOUT_RTL}};
  for (const auto& layout : layouts) {
    for (int round = 0; round < 3; ++round) {
      SCOPED_TRACE(testing::Message() << "layouts " << layout.dest << "/" << layout.source << " round " << round);
      CSurface src(cx, cy), system(cx, cy), software(cx, cy);
      FillPremultiplied(src, rng);
      FillOpaque(system, rng, 0, 0);
      // Both results start from the same background, so a difference can only come from the
      // drawing.
      CopySurface(software, system);
      CKTPDrawHelpers::SetContextRTL(system.DC(), layout.dest);
      CKTPDrawHelpers::SetContextRTL(software.DC(), layout.dest);
      CKTPDrawHelpers::SetContextRTL(src.DC(), layout.source);
      ASSERT_EQ(CKTPDrawHelpers::IsContextRTL(software.DC()), layout.dest != 0);

      // The system blend refuses a right-to-left source under this
      // platform layer; a left-to-right source holding the mirrored pixels
      // reads the same logical rectangle and stands in for it.
      CSurface mirrored(cx, cy);
      // Column x takes column cx - 1 - x: with cx = 37, column 5 gets column 31.
      for (int y = 0; y < cy; ++y)
        for (int x = 0; x < cx; ++x) mirrored.Bits()[y * cx + x] = src.Bits()[y * cx + (cx - 1 - x)];
      HDC hdcSystemSource = layout.source ? mirrored.DC() : src.DC();
      const BLENDFUNCTION blend{AC_SRC_OVER, 0, 255, AC_SRC_ALPHA};
      ASSERT_TRUE(pHelpers->m_pfnAlphaBlend(system.DC(), rcDest.left, rcDest.top, 29, 17, hdcSystemSource, rcSrc.left,
                                            rcSrc.top, 29, 17, blend));
      ASSERT_TRUE(KTPSoftwareAlphaBlend(software.DC(), rcDest, src.DC(), rcSrc));
      // One step per channel is allowed for differences in rounding.
      EXPECT_LE(MaxDifference(system, software), 1) << "alpha blend";

      // Colour-keyed: about one pixel in four carries the key.
      FillOpaque(src, rng, 4, 0x00FF00FF);
      FillOpaque(system, rng, 0, 0);
      CopySurface(software, system);
      // The source was refilled after its mirrored copy was made, so that copy is out of date and
      // src itself is used in both layouts.
      ASSERT_TRUE(pHelpers->m_pfnTransparentBlt(system.DC(), rcDest.left, rcDest.top, 29, 17, src.DC(), rcSrc.left,
                                                rcSrc.top, 29, 17, key));
      ASSERT_TRUE(KTPSoftwareTransparentBlt(software.DC(), rcDest, src.DC(), rcSrc, key));
      EXPECT_LE(MaxDifference(system, software), 1) << "transparent blit";
    }
  }
}

TEST(SoftwareBlit, BlackKeyAndRefusals) {
  std::mt19937 rng(99);
  CSurface src(8, 8), system(8, 8), software(8, 8);
  FillOpaque(src, rng, 3, 0);
  FillOpaque(system, rng, 0, 0);
  CopySurface(software, system);
  const RECT rc{0, 0, 8, 8};
  ASSERT_TRUE(KTPDrawHelpers()->m_pfnTransparentBlt(system.DC(), 0, 0, 8, 8, src.DC(), 0, 0, 8, 8, RGB(0, 0, 0)));
  ASSERT_TRUE(KTPSoftwareTransparentBlt(software.DC(), rc, src.DC(), rc, RGB(0, 0, 0)));
  EXPECT_LE(MaxDifference(system, software), 1);

  // Left equals right, so the rectangle has no width although it has height.
  const RECT empty{4, 4, 4, 8};
  EXPECT_FALSE(KTPSoftwareAlphaBlend(nullptr, rc, src.DC(), rc));
  EXPECT_FALSE(KTPSoftwareAlphaBlend(software.DC(), empty, src.DC(), rc));
  EXPECT_FALSE(KTPSoftwareTransparentBlt(software.DC(), rc, nullptr, rc, 0));
}
