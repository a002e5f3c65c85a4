// The popup animations against a destination that records every frame and
// wait, the menu expansion, and the per-pixel passes.
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "CommandBarAnimationTestKit.h"
#include "toolkit/commandbars/tests/testkit/CommandBarTestBar.h"
#include "toolkit/commandbars/tests/testkit/CommandBarsTestTheme.h"
#include "toolkit/commandbars/controls/KTPControl.h"
#include "toolkit/commandbars/controls/KTPControls.h"
#include "toolkit/commandbars/paint/KTPPixelPasses.h"

using animation_test::CPicture;
using animation_test::CRecordingClock;
using animation_test::MixColor;

namespace {

// The test look with the protected blend in reach.
class CBlendingTheme : public CCommandBarsTestTheme {
 public:
  using CKTPPaintManager::AlphaBlendU;
};

// Drops the reference that new left with the caller through InternalRelease rather than delete, so
// the unique_ptr below gives up its theme in the way reference-counted objects expect.
struct ThemeRelease {
  void operator()(CKTPPaintManager* p) const { p->InternalRelease(); }
};
using Theme = std::unique_ptr<CBlendingTheme, ThemeRelease>;

// Stores both numbers unchecked, so a case can hand the animation zero or negative steps and
// durations.
Theme MakeTheme(int nSteps, int nDuration) {
  Theme pTheme(new CBlendingTheme());
  pTheme->m_nAnimationSteps = nSteps;
  pTheme->m_nAnimationTime = nDuration;
  return pTheme;
}

// The sizes keep PopupAt inside one byte per channel: the largest values are 39 * 5 = 195 and 29 *
// 7 = 203. A larger picture could wrap and repeat colours.
constexpr int kWidth = 40;
constexpr int kHeight = 30;
// Its blue is 30 while popup pixels have blue 100, so an untouched pixel can't pass for a copied
// one.
constexpr COLORREF kUnder = RGB(10, 20, 30);

// Every pixel of the popup differs from every other.
COLORREF PopupAt(int x, int y) { return RGB(x * 5, y * 7, 100); }

void PaintPopup(CPicture& picture) {
  for (int y = 0; y < picture.Height(); ++y)
    for (int x = 0; x < picture.Width(); ++x) ::SetPixel(picture.DC()->m_hDC, x, y, PopupAt(x, y));
}

enum { kSlide = 2, kUnroll = 3, kFade = 4 };

// Frame i of n: the part drawn and the destination's top-left pixel.
CRect ExpectedRect(int nType, int i, int n) {
  // Without steps a single frame shows the whole popup; returning here also keeps the divisions
  // below from dividing by zero.
  if (n < 1) return CRect(0, 0, kWidth, kHeight);
  // Both sides grow from the top-left corner and round down: frame 3 of 10 is 12 by 9, frame 1 of
  // 4 is 10 by 7.
  if (nType == kSlide) return CRect(0, 0, kWidth * i / n, kHeight * i / n);
  if (nType == kUnroll) return CRect(0, 0, kWidth, i * kHeight / n);
  return CRect(0, 0, kWidth, kHeight);
}

// Slide and unroll bring the popup's far end in first, so the destination's corner shows a popup
// pixel that moves back towards (0, 0) and reaches it at i == n. Slide frame 3 of 10 shows popup
// pixel (28, 21); unroll frame 3 of 10 shows (0, 21).
COLORREF ExpectedCorner(int nType, int i, int n) {
  if (n < 1) return PopupAt(0, 0);
  if (nType == kSlide) return PopupAt(kWidth - kWidth * i / n, kHeight - kHeight * i / n);
  if (nType == kUnroll) return PopupAt(0, kHeight - i * kHeight / n);
  // The weight rounds down as well: frame 3 of 10 blends with 255 * 3 / 10 = 76.
  return MixColor(kUnder, PopupAt(0, 0), 255 * i / n);
}

}  // namespace

TEST(PopupAnimation, FramesWaitsAndPicturesFollowStepsAndDuration) {
  struct Case {
    const char* name;
    int nType, nSteps, nDuration;
    int nFrames;
    std::vector<DWORD> sleeps;
    BOOL bEndsFinished;  // the destination holds the whole popup afterwards
  };
  // Parentheses matter: this is ten waits of 10 ms, whereas braces would make a list of two
  // values. The {100} in the table is one wait of 100 ms.
  const std::vector<DWORD> tenOf10(10, 10);
  const std::vector<DWORD> nineOf10(9, 10);
  // The wait is the duration divided by the steps in whole milliseconds, so 5 / 10 gives 0 and -40
  // / 4 gives -10, and neither records a wait. A fade of n steps draws n - 1 frames, but with no
  // steps it draws the finished popup itself.
  const Case cases[] = {
      {"slide, 10 steps in 100 ms", kSlide, 10, 100, 10, tenOf10, TRUE},
      {"unroll, 10 steps in 100 ms", kUnroll, 10, 100, 10, tenOf10, TRUE},
      {"fade, 10 steps: the last is the caller's", kFade, 10, 100, 9, nineOf10, FALSE},
      {"slide, one step", kSlide, 1, 100, 1, {100}, TRUE},
      {"unroll, one step", kUnroll, 1, 100, 1, {100}, TRUE},
      {"fade, one step: no frame", kFade, 1, 100, 0, {}, FALSE},
      {"slide, no steps: finished at once", kSlide, 0, 100, 1, {}, TRUE},
      {"unroll, no steps", kUnroll, 0, 100, 1, {}, TRUE},
      {"fade, no steps", kFade, 0, 100, 1, {}, TRUE},
      {"fade, negative steps", kFade, -3, 100, 1, {}, TRUE},
      {"slide, 5 ms over 10 steps: no wait", kSlide, 10, 5, 10, {}, TRUE},
      {"unroll, 5 ms over 10 steps", kUnroll, 10, 5, 10, {}, TRUE},
      {"fade, 5 ms over 10 steps", kFade, 10, 5, 9, {}, FALSE},
      {"slide, negative duration", kSlide, 4, -40, 4, {}, TRUE},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Theme pTheme = MakeTheme(c.nSteps, c.nDuration);
    CPicture popup(kWidth, kHeight);
    PaintPopup(popup);
    CPicture screen(kWidth, kHeight);
    // The fade blends with what the destination already holds, so this colour has to be there
    // before the animation starts.
    screen.DC()->FillSolidRect(0, 0, kWidth, kHeight, kUnder);
    CRecordingClock clock;
    // Declared after the clock and so destroyed before it, which keeps the scope from outliving
    // the clock whose address it takes.
    CKTPAnimationClockScope scope(&clock);

    EXPECT_EQ(pTheme->Animate(screen.DC(), popup.DC(), CRect(0, 0, kWidth, kHeight), c.nType), 0);

    // Stops the test on a wrong count, because the loop below indexes the frames up to c.nFrames.
    ASSERT_EQ(static_cast<int>(clock.m_frames.size()), c.nFrames);
    for (int i = 1; i <= c.nFrames; ++i) {
      SCOPED_TRACE(i);
      const CRecordingClock::Frame& frame = clock.m_frames[i - 1];
      EXPECT_EQ(frame.nFrame, i);
      EXPECT_EQ(frame.rc, ExpectedRect(c.nType, i, c.nSteps));
      EXPECT_EQ(frame.clrProbe, ExpectedCorner(c.nType, i, c.nSteps));
    }
    EXPECT_EQ(clock.m_sleeps, c.sleeps);
    // Slide and unroll reach this pixel only in their last frame, so it tells a finished popup
    // from a partial one. A fade of 10 steps stops at weight 255 * 9 / 10 = 229.
    const COLORREF clrFarCorner = screen.At(kWidth - 1, kHeight - 1);
    EXPECT_EQ(clrFarCorner, c.bEndsFinished ? PopupAt(kWidth - 1, kHeight - 1)
                            : c.nFrames == 0 ? kUnder
                                             : MixColor(kUnder, PopupAt(kWidth - 1, kHeight - 1), 255 * c.nFrames / c.nSteps));
  }
}

TEST(PopupAnimation, OtherKindsDrawNothingAndSaySo) {
  // With these settings a known kind would record frames and waits, so the empty lists below show
  // that the kind itself was refused.
  Theme pTheme = MakeTheme(10, 100);
  CPicture popup(8, 8);
  PaintPopup(popup);
  CPicture screen(8, 8);
  screen.DC()->FillSolidRect(0, 0, 8, 8, kUnder);
  CRecordingClock clock;
  CKTPAnimationClockScope scope(&clock);
  for (int nType : {0, 1, 5, -1}) {
    SCOPED_TRACE(nType);
    EXPECT_NE(pTheme->Animate(screen.DC(), popup.DC(), CRect(0, 0, 8, 8), nType), 0);
  }
  EXPECT_TRUE(clock.m_frames.empty());
  EXPECT_TRUE(clock.m_sleeps.empty());
  EXPECT_EQ(screen.At(7, 7), kUnder);
}

TEST(PopupAnimation, MenuExpansionGrowsTheHiddenGroupsOnly) {
  using commandbar_test::CRecordingSite;
  using commandbar_test::CTestBar;
  using commandbar_test::Held;
  // Four rows of 20 pixels; the middle two show only in an expanded menu.
  constexpr int kRow = 20;
  // Four different colours let one probed pixel tell which row was drawn there.
  const COLORREF rowColors[] = {RGB(255, 0, 0), RGB(0, 255, 0), RGB(0, 0, 255), RGB(255, 255, 0)};
  CRecordingSite site;
  ASSERT_TRUE(site.CreateSite());
  Held<CTestBar> pBar(new CTestBar());
  ASSERT_TRUE(pBar->CreateChild(&site, 0, CRect(0, 0, 50, 4 * kRow)));
  std::vector<CKTPControl*> rows;
  for (int i = 0; i < 4; ++i) {
    CKTPControl* pControl = pBar->GetControls()->Add(ktpControlButton, 100 + i);
    // The rectangles match the rows painted into the menu picture below, so a control's band and
    // its colour agree.
    pControl->SetRect(CRect(0, i * kRow, 50, (i + 1) * kRow));
    rows.push_back(pControl);
  }
  CPicture menu(50, 4 * kRow);
  for (int i = 0; i < 4; ++i) menu.DC()->FillSolidRect(0, i * kRow, 50, kRow, rowColors[i]);

  struct Case {
    const char* name;
    BOOL bHiddenMiddle;
    BOOL bDown;
    int y;                      // the probed row of the destination
    COLORREF expected[4];       // at steps 1 to 4 (f = 0.25, 0.5, 0.75, 1)
  };
  // Down, y = 45: the last row starts at 20 + 40 f, which is 30, 40, 50 and 60, so it covers the
  // probe for two steps and the middle band does afterwards. Up, y = 35: the middle band starts at
  // 60 - 40 f, which is 50, 40, 30 and 20, so the top row covers the probe until step 3.
  const Case cases[] = {
      // Down: the top row stays; the middle band is 40 f high; the last row follows it.
      {"down", TRUE, TRUE, 45, {rowColors[3], rowColors[3], rowColors[2], rowColors[2]}},
      // Up: the last row stays at the bottom; the middle band grows upwards above it.
      {"up", TRUE, FALSE, 35, {rowColors[0], rowColors[0], rowColors[1], rowColors[1]}},
      // Nothing hidden: every step is the whole picture, unscaled.
      {"nothing hidden", FALSE, TRUE, 45, {rowColors[2], rowColors[2], rowColors[2], rowColors[2]}},
  };
  Theme pTheme = MakeTheme(4, 40);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Set in both directions for each case, since the cases share one bar and the last one needs
    // the rows shown again.
    rows[1]->SetRarelyUsed(c.bHiddenMiddle);
    rows[2]->SetRarelyUsed(c.bHiddenMiddle);
    CPicture screen(50, 4 * kRow);
    CRecordingClock clock;
    // Has to be set before the animation runs, because the colour is recorded with each frame.
    clock.m_ptProbe = CPoint(25, c.y);
    CKTPAnimationClockScope scope(&clock);
    pTheme->AnimateMenuExpand(pBar.get(), screen.DC(), menu.DC(), c.bDown);
    ASSERT_EQ(clock.m_frames.size(), 4u);
    for (int i = 0; i < 4; ++i) EXPECT_EQ(clock.m_frames[i].clrProbe, c.expected[i]) << "step " << i + 1;
    // 40 ms over 4 steps gives four waits of 10 ms, also when nothing is hidden and the picture
    // doesn't change.
    EXPECT_EQ(clock.m_sleeps, std::vector<DWORD>(4, 10));
    // The bands never leave a gap: the far edge is always drawn.
    EXPECT_EQ(screen.At(25, c.bDown ? 0 : 4 * kRow - 1), rowColors[c.bDown ? 0 : 3]);
  }
  pBar->DestroyWindow();
  site.DestroyWindow();
}

TEST(PixelPasses, BlendThroughTheParallelLoopEqualsAPlainLoop) {
  struct Size {
    int cx, cy;
  };
  Theme pTheme = MakeTheme(10, 100);
  for (const Size size : {Size{1, 1}, Size{37, 1}, Size{400, 600}}) {
    const int nPixels = size.cx * size.cy;
    std::vector<BYTE> src1(nPixels * 4), src2(nPixels * 4), before(nPixels * 4);
    // A fixed seed gives the same bytes on each run; the unsigned arithmetic wraps by definition.
    uint32_t seed = 12345;
    auto next = [&seed] { return static_cast<BYTE>((seed = seed * 1103515245u + 12345u) >> 16); };
    for (int i = 0; i < nPixels * 4; ++i) {
      src1[i] = next();
      src2[i] = next();
      before[i] = next();
    }
    // The ends of the range matter because the blend shifts by 8, dividing by 256 and not 255: at
    // alpha 0 a source byte of 200 becomes 200 * 255 >> 8 = 199, so it isn't a plain copy.
    for (int nAlpha : {0, 85, 200, 255}) {
      SCOPED_TRACE(testing::Message() << size.cx << "x" << size.cy << " alpha " << nAlpha);
      // Starting from the old destination bytes makes the comparison also check that the fourth
      // byte of each pixel is left alone.
      std::vector<BYTE> expected = before;
      for (int i = 0; i < nPixels; ++i)
        for (int c = 0; c < 3; ++c)
          expected[4 * i + c] = static_cast<BYTE>((src1[4 * i + c] * (255 - nAlpha) + src2[4 * i + c] * nAlpha) >> 8);

      std::vector<BYTE> viaMember = before;
      pTheme->AlphaBlendU(viaMember.data(), src1.data(), size.cx, size.cy, src2.data(), static_cast<BYTE>(nAlpha));
      EXPECT_TRUE(viaMember == expected);
      // Cut into the smallest pieces the loop allows, so that even 37 pixels
      // are spread over the workers.
      std::vector<BYTE> finest = before;
      KTPBlendPixels(finest.data(), src1.data(), src2.data(), nPixels, static_cast<BYTE>(nAlpha), 1);
      EXPECT_TRUE(finest == expected);
    }
    // The opaque pass, cut as finely: only each fourth byte changes, to 0xFF.
    std::vector<BYTE> opaque = before;
    KTPMakePixelsOpaque(opaque.data(), nPixels, 1);
    // Turns before into the expected result in place, which is possible because the blends of this
    // size are done with it.
    for (int i = 0; i < nPixels * 4; ++i) before[i] = i % 4 == 3 ? 0xFF : before[i];
    EXPECT_TRUE(opaque == before);
  }
}

TEST(PixelPasses, CompositeAlphaSetsOnlyTheAlphaBytesInsideTheRectangle) {
  struct Case {
    int w, h;
    CRect rc;
  };
  for (const Case& c : {Case{23, 17, CRect(3, 2, 20, 15)}, Case{130, 90, CRect(1, 1, 129, 89)}}) {
    SCOPED_TRACE(c.w);
    CPicture picture(c.w, c.h);
    for (int y = 0; y < c.h; ++y)
      for (int x = 0; x < c.w; ++x) picture.Pixel(x, y) = (static_cast<uint32_t>((x * 31 + y) & 0x7F) << 24) | (x * 7919u + y * 104729u) % 0xFFFFFF;
    // Alpha was filled with at most 0x7F, so a pixel set to 0xFF always differs from its old
    // value.
    const std::vector<uint32_t> before = picture.Copy();

    CKTPPaintManager::FillCompositeAlpha(picture.DC(), c.rc);

    const std::vector<uint32_t> after = picture.Copy();
    // Counting gives one failure per picture instead of up to 130 * 90 = 11700 messages.
    int nWrong = 0;
    for (int y = 0; y < c.h; ++y)
      for (int x = 0; x < c.w; ++x) {
        const uint32_t was = before[y * c.w + x];
        // PtInRect leaves out the right and bottom edges: for the first case x runs from 3 to 19
        // and y from 2 to 14. The OR keeps the colour bits.
        const uint32_t expected = c.rc.PtInRect(CPoint(x, y)) ? (was | 0xFF000000u) : was;
        nWrong += after[y * c.w + x] != expected;
      }
    EXPECT_EQ(nWrong, 0);
  }
}
