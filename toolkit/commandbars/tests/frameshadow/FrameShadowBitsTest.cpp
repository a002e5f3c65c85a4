// The pixels of a frame shadow: corner extents, the fading edges and
// corners sampled at pixel centres, the frame's area left clear (or not),
// blends, and the picture a host composes itself.
#include <gtest/gtest.h>

#include <windows.h>

#include <cmath>
#include <vector>

#include "toolkit/commandbars/frameshadow/KTPFrameShadowBits.h"

namespace {

CKTPFrameShadowLook Look(COLORREF clr, int nSize, int nCorner) {
  CKTPFrameShadowLook look;
  look.clrShadow = clr;
  look.nSize = nSize;
  look.nCorner = nCorner;
  return look;
}

TEST(FrameShadowBits, CornerExtentIsSizePlusCornerBoundedByHalfTheFrame) {
  const struct {
    int cx, cy, nSize, nCorner;
    int cw, ch;
  } cases[] = {
      {410, 310, 5, 3, 8, 8},  // a 400 x 300 frame
      {14, 310, 5, 3, 7, 8},   // a frame 4 wide: size + half its width
      {410, 12, 5, 3, 8, 6},   // a frame 2 high
      {410, 310, 5, 0, 5, 5},  // no corner extent
      {30, 30, 5, 8, 13, 13},  // the rounded corners of the newest frames
  };
  for (const auto& c : cases) {
    const CKTPFrameShadowRamps ramps(c.cx, c.cy, Look(0, c.nSize, c.nCorner));
    EXPECT_EQ(ramps.GetCornerWidth(), c.cw) << c.cx << "x" << c.cy;
    EXPECT_EQ(ramps.GetCornerHeight(), c.ch) << c.cx << "x" << c.cy;
  }
}

TEST(FrameShadowBits, EdgesFadeOutwardsFromTheFrameSide) {
  const CKTPFrameShadowRamps ramps(410, 310, Look(0, 5, 3));
  // cw = 8: the gradient runs from 8.1 (opaque) to -0.1 (clear); a pixel is
  // sampled at its centre.
  auto expected = [](int i) {
    const double t = (8.1 - (i + 0.5)) / 8.2;
    return static_cast<int>(255.0 * (1.0 - t) + 0.5);
  };
  for (int i = 0; i < 8; ++i) {
    EXPECT_EQ(ramps.OpacityAt(i, 150), expected(i)) << "left " << i;
    EXPECT_EQ(ramps.OpacityAt(409 - i, 150), expected(i)) << "right " << i;
    EXPECT_EQ(ramps.OpacityAt(200, i), expected(i)) << "top " << i;
    EXPECT_EQ(ramps.OpacityAt(200, 309 - i), expected(i)) << "bottom " << i;
  }
  EXPECT_EQ(ramps.OpacityAt(4, 150), 143);  // the last pixel outside the frame
  EXPECT_EQ(ramps.OpacityAt(0, 150), 19);
  EXPECT_EQ(ramps.OpacityAt(200, 150), 255);  // the centre, under the frame
}

TEST(FrameShadowBits, CornersFadeFromTheInnerCornerToTheEllipseRim) {
  const CKTPFrameShadowRamps ramps(410, 310, Look(0, 5, 3));
  // The inner-most pixel of the top-left corner lies 0.5 / 8 from the
  // ellipse's centre on both axes.
  EXPECT_EQ(ramps.OpacityAt(7, 7), static_cast<int>(255.0 * (1.0 - std::sqrt(2.0) * 0.5 / 8.0) + 0.5));
  // The outer corner lies outside the ellipse: clear.
  EXPECT_EQ(ramps.OpacityAt(0, 0), 0);
  EXPECT_EQ(ramps.OpacityAt(1, 1), 0);
  // The four corners mirror each other.
  for (int y = 0; y < 8; ++y) {
    for (int x = 0; x < 8; ++x) {
      const BYTE a = ramps.OpacityAt(x, y);
      EXPECT_EQ(ramps.OpacityAt(409 - x, y), a);
      EXPECT_EQ(ramps.OpacityAt(x, 309 - y), a);
      EXPECT_EQ(ramps.OpacityAt(409 - x, 309 - y), a);
    }
  }
}

TEST(FrameShadowBits, PixelsArePremultipliedAndTheFrameAreaStaysClear) {
  const int cx = 410, cy = 310;
  std::vector<DWORD> bits(static_cast<size_t>(cx) * cy, 0xDEADBEEF);
  const CKTPFrameShadowLook look = Look(RGB(200, 100, 50), 5, 3);
  const RECT rcFrame{5, 5, 405, 305};
  KTPFillFrameShadowBits(bits.data(), cx, cy, look, &rcFrame);
  const CKTPFrameShadowRamps ramps(cx, cy, look);
  for (int y = 0; y < cy; ++y) {
    for (int x = 0; x < cx; ++x) {
      const DWORD v = bits[static_cast<size_t>(y) * cx + x];
      const bool bUnder = x >= 5 && x < 405 && y >= 5 && y < 305;
      const DWORD a = bUnder ? 0 : ramps.OpacityAt(x, y);
      const DWORD expected = (a << 24) | (((200 * a + 127) / 255) << 16) | (((100 * a + 127) / 255) << 8) |
                             ((50 * a + 127) / 255);
      ASSERT_EQ(v, expected) << x << "," << y;
    }
  }
}

TEST(FrameShadowBits, HostPictureMatchesTheShadowAroundTheFrame) {
  const RECT rcFrame{100, 50, 500, 350};
  POINT ptOrigin{};
  HBITMAP hBitmap = KTPRenderFrameShadowBitmap(rcFrame, RGB(0, 0, 0), 5, 3, 0, 0, TRUE, 255, &ptOrigin);
  ASSERT_NE(hBitmap, nullptr);
  DIBSECTION dib{};
  ASSERT_EQ(::GetObjectW(hBitmap, sizeof(dib), &dib), static_cast<int>(sizeof(dib)));
  EXPECT_EQ(dib.dsBm.bmWidth, 410);
  EXPECT_EQ(dib.dsBm.bmHeight, 310);
  EXPECT_EQ(dib.dsBm.bmBitsPixel, 32);
  EXPECT_EQ(ptOrigin.x, 95);
  EXPECT_EQ(ptOrigin.y, 45);
  const DWORD* pBits = static_cast<const DWORD*>(dib.dsBm.bmBits);
  EXPECT_EQ(pBits[150 * 410 + 4] >> 24, 143u);
  EXPECT_EQ(pBits[150 * 410 + 200], 0u);

  // Under rounded corners the frame's area is painted too, and a constant
  // opacity scales every channel as the screen shows it.
  HBITMAP hRounded = KTPRenderFrameShadowBitmap(rcFrame, RGB(0, 0, 0), 5, 8, 0, 0, FALSE, 128, &ptOrigin);
  ASSERT_NE(hRounded, nullptr);
  ASSERT_EQ(::GetObjectW(hRounded, sizeof(dib), &dib), static_cast<int>(sizeof(dib)));
  const DWORD* pRounded = static_cast<const DWORD*>(dib.dsBm.bmBits);
  EXPECT_EQ(pRounded[150 * 410 + 200], 0x80000000u);
  EXPECT_EQ(pRounded[150 * 410 + 4] >> 24, static_cast<DWORD>(
      (CKTPFrameShadowRamps(410, 310, Look(0, 5, 8)).OpacityAt(4, 150) * 128 + 127) / 255));
  ::DeleteObject(hRounded);
  ::DeleteObject(hBitmap);
}

}  // namespace
