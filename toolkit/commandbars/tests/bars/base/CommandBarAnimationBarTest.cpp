// A bar's cached painting and its cross-fades, on a real child window whose
// pixels are read back after each frame.
#include <gtest/gtest.h>

#include "CommandBarAnimationTestKit.h"
#include "toolkit/commandbars/tests/testkit/CommandBarTestBar.h"
#include "toolkit/commandbars/paint/KTPPaintManager.h"

using animation_test::CPicture;
using animation_test::CRecordingClock;
using animation_test::MixColor;
using commandbar_test::CRecordingSite;
using commandbar_test::CTestBar;
using commandbar_test::Held;

namespace {

constexpr COLORREF kBack = RGB(40, 40, 40);
constexpr COLORREF kCold = RGB(200, 40, 0);
constexpr COLORREF kHot = RGB(0, 120, 250);
const CRect kButton(10, 5, 30, 25);

// A bar that paints a plain background and one "button" in the colour the
// test chooses, and counts its paints.
class CPaintedBar : public CTestBar {
 public:
  COLORREF m_clrButton = kCold;
  int m_nDraws = 0;
  void DrawCommandBar(CDC* pDC, CRect) override {
    ++m_nDraws;
    CRect rcClient;
    GetClientRect(&rcClient);
    pDC->FillSolidRect(&rcClient, kBack);
    pDC->FillSolidRect(&kButton, m_clrButton);
  }
  CKTPCommandBarAnimation* Animation() { return m_pAnimation; }
};

// A shown site with the bar as its child, and the clock that keeps the
// bar's timer calls.
class BarAnimation : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(m_site.CreateSite(WS_POPUP | WS_VISIBLE));
    m_pBar.reset(new CPaintedBar());
    ASSERT_TRUE(m_pBar->CreateChild(&m_site, 0, CRect(0, 0, 60, 30)));
  }
  void TearDown() override {
    if (m_pBar && m_pBar->GetSafeHwnd()) m_pBar->DestroyWindow();
    m_site.DestroyWindow();
    KTPPaintManager()->m_bEnableAnimation = FALSE;
  }
  // Paints what is invalid now, through WM_PAINT.
  void Paint() { m_pBar->UpdateWindow(); }
  COLORREF WindowAt(CPoint pt) {
    HDC hDC = ::GetDC(m_pBar->GetSafeHwnd());
    CPicture copy(1, 1);
    ::BitBlt(copy.DC()->m_hDC, 0, 0, 1, 1, hDC, pt.x, pt.y, SRCCOPY);
    ::ReleaseDC(m_pBar->GetSafeHwnd(), hDC);
    return copy.At(0, 0);
  }
  // The animation switched on and the first picture cached.
  void StartCached() {
    m_pBar->Animation()->SetAnimationEnabled(TRUE);
    m_pBar->Redraw(nullptr, TRUE);
    Paint();
    ASSERT_TRUE(m_pBar->Animation()->HasCache());
  }
  void Tick() { m_pBar->SendMessage(WM_TIMER, CKTPCommandBarAnimation::kTimerId, 0); }

  CRecordingClock m_clock;
  CKTPAnimationClockScope m_scope{&m_clock};
  CRecordingSite m_site;
  Held<CPaintedBar> m_pBar;
};

}  // namespace

TEST_F(BarAnimation, ARealChangeFadesInFiveBlendsAndThenShowsTheNewPicture) {
  StartCached();
  const CPoint ptButton(kButton.left + 3, kButton.top + 3);
  EXPECT_EQ(WindowAt(ptButton), kCold);

  m_pBar->m_clrButton = kHot;
  m_pBar->Redraw(&kButton, TRUE);
  EXPECT_EQ(m_clock.m_nTimersSet, 1);
  EXPECT_EQ(m_pBar->Animation()->GetTimer(), CKTPCommandBarAnimation::kTimerId);

  const int blends[] = {42, 85, 127, 170, 212};
  for (int i = 0; i < 5; ++i) {
    SCOPED_TRACE(blends[i]);
    EXPECT_EQ(WindowAt(ptButton), MixColor(kCold, kHot, blends[i]));
    EXPECT_EQ(WindowAt(CPoint(2, 2)), kBack);  // outside the rectangle nothing changes
    EXPECT_EQ(m_pBar->Animation()->GetAnimationCount(), 1);
    Tick();
  }
  EXPECT_EQ(WindowAt(ptButton), kHot);
  EXPECT_EQ(m_pBar->Animation()->GetAnimationCount(), 0);
  EXPECT_EQ(m_pBar->Animation()->GetTimer(), 0u);
  EXPECT_EQ(m_clock.m_nTimersKilled, 1);
  // Six frames in all, each of the rectangle.
  ASSERT_EQ(m_clock.m_frames.size(), 6u);
  for (const CRecordingClock::Frame& frame : m_clock.m_frames) EXPECT_EQ(frame.rc, kButton);

  // The cache holds the new picture: a repaint without changes copies it.
  const int nDraws = m_pBar->m_nDraws;
  m_pBar->InvalidateRect(nullptr, FALSE);
  Paint();
  EXPECT_EQ(m_pBar->m_nDraws, nDraws);
  EXPECT_EQ(WindowAt(ptButton), kHot);
}

TEST_F(BarAnimation, AnUnchangedPictureStartsNoTimer) {
  StartCached();
  m_pBar->Redraw(&kButton, TRUE);
  EXPECT_EQ(m_clock.m_nTimersSet, 0);
  EXPECT_EQ(m_pBar->Animation()->GetAnimationCount(), 0);
  EXPECT_TRUE(m_clock.m_frames.empty());
}

TEST_F(BarAnimation, PlainRedrawsEndOrSkipARunningFade) {
  struct Case {
    const char* name;
    CRect rcPlain;
    int nAnimationsLeft;
  };
  const Case cases[] = {
      {"covering the whole fade ends it", CRect(0, 0, 60, 30), 0},
      {"covering exactly the fade ends it", kButton, 0},
      {"covering its left half: the frames skip that half", CRect(0, 0, 20, 30), 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    m_pBar->m_clrButton = kCold;
    StartCached();
    m_pBar->m_clrButton = kHot;
    m_pBar->Redraw(&kButton, TRUE);
    ASSERT_EQ(m_pBar->Animation()->GetAnimationCount(), 1);

    m_pBar->Redraw(&c.rcPlain, FALSE);

    EXPECT_EQ(m_pBar->Animation()->GetAnimationCount(), c.nAnimationsLeft);
    EXPECT_EQ(m_pBar->Animation()->GetTimer() != 0, c.nAnimationsLeft > 0);
    EXPECT_EQ(WindowAt(CPoint(12, 10)), kHot);  // painted over: the new picture at once
    if (c.nAnimationsLeft > 0) {
      Tick();
      EXPECT_EQ(WindowAt(CPoint(12, 10)), kHot);  // excluded from the frame
      EXPECT_EQ(WindowAt(CPoint(25, 10)), MixColor(kCold, kHot, 85));
    }
    m_pBar->Animation()->Reset();
    EXPECT_EQ(m_pBar->Animation()->GetTimer(), 0u);
  }
}

TEST_F(BarAnimation, AResizeDropsTheCacheAndTheNextPaintRendersEverything) {
  StartCached();
  m_pBar->m_clrButton = kHot;
  m_pBar->Redraw(&kButton, TRUE);
  ASSERT_EQ(m_pBar->Animation()->GetAnimationCount(), 1);
  // The button changes again without a redraw of its own: only a full
  // re-render shows it, since growing invalidates only the new strip.
  m_pBar->m_clrButton = RGB(0, 200, 0);
  m_pBar->SetWindowPos(nullptr, 0, 0, 80, 30, SWP_NOZORDER | SWP_NOMOVE);
  Paint();
  EXPECT_EQ(m_pBar->Animation()->GetAnimationCount(), 0);
  EXPECT_EQ(m_pBar->Animation()->GetTimer(), 0u);
  EXPECT_TRUE(m_pBar->Animation()->HasCache());
  EXPECT_EQ(WindowAt(CPoint(12, 10)), RGB(0, 200, 0));
  EXPECT_EQ(WindowAt(CPoint(75, 10)), kBack);
}

TEST_F(BarAnimation, OnlyASwitchKeepsACache) {
  struct Case {
    const char* name;
    BOOL bBarSwitch, bBuffer, bPaintManagerSwitch;
    BOOL bCache;
  };
  const Case cases[] = {
      {"no switch: painted through a buffer", FALSE, FALSE, FALSE, FALSE},
      {"the bar's switch", TRUE, FALSE, FALSE, TRUE},
      {"the buffer switch", FALSE, TRUE, FALSE, TRUE},
      {"the paint manager's switch", FALSE, FALSE, TRUE, TRUE},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    m_pBar->Animation()->SetAnimationEnabled(c.bBarSwitch);
    m_pBar->Animation()->SetBufferEnabled(c.bBuffer);
    KTPPaintManager()->m_bEnableAnimation = c.bPaintManagerSwitch;
    m_pBar->m_clrButton = c.bCache ? kHot : kCold;
    m_pBar->Redraw(nullptr, TRUE);
    Paint();
    EXPECT_EQ(m_pBar->Animation()->HasCache(), c.bCache);
    EXPECT_EQ(WindowAt(CPoint(12, 10)), m_pBar->m_clrButton);
    EXPECT_EQ(WindowAt(CPoint(2, 2)), kBack);
  }
  // The window going away drops the cache.
  m_pBar->DestroyWindow();
  EXPECT_FALSE(m_pBar->Animation()->HasCache());
}
