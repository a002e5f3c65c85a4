// The progress control and painter (range, copy, click, persisted values;
// the fill kept inside the bar for any position and range) and the slider
// painter's ticks, read back by pixel.
#include <gtest/gtest.h>

#include <climits>
#include <vector>

#include "toolkit/commandbars/controls/small/KTPControlProgress.h"
#include "toolkit/commandbars/paint/KTPProgressPaintManager.h"
#include "toolkit/commandbars/paint/KTPSliderThemeOffice2007System.h"
#include "toolkit/commandbars/scroll/KTPScrollBase.h"
#include "toolkit/commandbars/tests/testkit/CommandBarControlTestBars.h"
#include "CommandBarSmallKit.h"
#include "toolkit/commandbars/tests/testkit/CommandBarsCanvas.h"
#include "toolkit/common/drawing/KTPColorManager.h"

using small_test::CRecordingSite;
using small_test::DpiScope;
using small_test::kPaper;

namespace {

// A progress bar that is not a control: the painter serves any.
class CPlainProgress : public CKTPProgressBase {
 public:
  CRect m_rc;
  void GetProgressRect(CRect& rc) override { rc = m_rc; }
  void RedrawProgress() override {}
  CKTPProgressPaintManager* GetProgressPaintManager() override { return nullptr; }
};

struct Colours {
  COLORREF face = KTPGetColor(COLOR_BTNFACE);
  COLORREF frame = KTPGetColor(COLOR_BTNSHADOW);
  COLORREF fill = KTPGetColor(COLOR_HIGHLIGHT);
};

// The highlight pixels of row y.
int FilledInRow(commandbars_test::Canvas& canvas, int y, COLORREF clrFill) {
  int n = 0;
  for (int x = 0; x < canvas.Width(); ++x) n += canvas.At(x, y) == clrFill;
  return n;
}

}  // namespace

TEST(CommandBarSmallProgress, NewControlHasItsDefaults) {
  DpiScope dpi(96);
  CKTPControlProgress progress;
  int nLower = -1, nUpper = -1;
  progress.GetRange(nLower, nUpper);
  EXPECT_EQ(nLower, 0);
  EXPECT_EQ(nUpper, 100);
  EXPECT_EQ(progress.GetPos(), 0);
  EXPECT_EQ(progress.GetWidth(), 100);
  // Without a height of its own the control is as high as the painter's bar.
  CKTPProgressPaintManager painter(nullptr);
  EXPECT_EQ(painter.m_cyProgress, 16);
  EXPECT_EQ(progress.GetSize(nullptr).cy, progress.GetProgressPaintManager()
                                              ? progress.GetProgressPaintManager()->m_cyProgress
                                              : 16);
  progress.SetHeight(9);
  EXPECT_EQ(progress.GetSize(nullptr), CSize(100, 9));
}

TEST(CommandBarSmallProgress, WidthFollowsTheDpi) {
  DpiScope dpi(144);
  CKTPControlProgress progress;
  EXPECT_EQ(progress.GetWidth(), 150);
  CKTPProgressPaintManager painter(nullptr);
  EXPECT_EQ(painter.m_cyProgress, 24);
}

TEST(CommandBarSmallProgress, CopyTakesTheRangeAndClampsThePosition) {
  const struct {
    int nMin, nMax, nPos;
    int nExpectedPos;
  } cases[] = {
      {0, 100, 37, 37}, {0, 100, 250, 100}, {0, 100, -7, 0}, {10, 20, 5, 10}, {-50, -10, 0, -10},
  };
  for (const auto& c : cases) {
    CKTPControlProgress source;
    source.m_nMin = c.nMin;
    source.m_nMax = c.nMax;
    source.m_nPos = c.nPos;
    CKTPControlProgress copy;
    copy.Copy(&source);
    EXPECT_EQ(copy.m_nMin, c.nMin);
    EXPECT_EQ(copy.m_nMax, c.nMax);
    EXPECT_EQ(copy.GetPos(), c.nExpectedPos) << c.nPos;
    CKTPControl* pClone = source.Clone();
    ASSERT_NE(pClone, nullptr);
    EXPECT_EQ(pClone->GetRuntimeClass(), RUNTIME_CLASS(CKTPControlProgress));
    EXPECT_EQ(static_cast<CKTPControlProgress*>(pClone)->GetPos(), c.nExpectedPos);
    pClone->InternalRelease();
  }
}

TEST(CommandBarSmallProgress, ClickNeitherExecutesNorMoves) {
  CRecordingSite site;
  ASSERT_TRUE(site.CreateHidden());
  cbcontrol_test::CRecordingBar bar;
  bar.SetNotifyWindow(&site);
  CKTPControlProgress progress;
  progress.m_nId = 77;
  progress.SetParent(&bar);
  progress.SetPos(40);
  progress.OnClick(FALSE, CPoint(5, 5));
  progress.OnClick(TRUE);
  progress.OnLButtonUp(CPoint(5, 5));
  EXPECT_TRUE(site.m_log.empty());
  EXPECT_EQ(progress.GetPos(), 40);
  progress.SetParent(nullptr);
}

TEST(CommandBarSmallProgress, RangeAndPositionSurviveTheArchive) {
  CKTPControlProgress source;
  source.m_nMin = -20;
  source.m_nMax = 480;
  source.m_nPos = 333;
  const std::vector<BYTE> bytes = small_test::StoreControl(&source);
  CKTPControlProgress loaded;
  small_test::LoadControl(&loaded, bytes);
  EXPECT_EQ(loaded.m_nMin, -20);
  EXPECT_EQ(loaded.m_nMax, 480);
  EXPECT_EQ(loaded.GetPos(), 333);
  EXPECT_EQ(small_test::StoreControl(&loaded), bytes);
}

TEST(CommandBarSmallProgress, FillStaysInsideTheBar) {
  const struct {
    int nInner, nLower, nUpper, nPos;
    int nFill;
  } cases[] = {
      {96, 0, 100, 0, 0},
      {96, 0, 100, 37, 35},
      {96, 0, 100, 100, 96},
      {96, 0, 100, 250, 96},   // past the upper end: the whole inside, no more
      {96, 0, 100, -40, 0},    // below the lower end: nothing
      {96, 5, 5, 5, 0},        // an empty range fills nothing
      {96, 100, 0, 50, 0},     // nor does a reversed one
      {96, INT_MIN, INT_MAX, 0, 48},  // a range spanning the whole int
      {96, INT_MIN, INT_MAX, INT_MAX, 96},
      {0, 0, 100, 50, 0},
      {-3, 0, 100, 50, 0},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(KTPProgressFillWidth(c.nInner, c.nLower, c.nUpper, c.nPos), c.nFill)
        << c.nInner << " " << c.nLower << ".." << c.nUpper << " at " << c.nPos;
  }
}

TEST(CommandBarSmallProgress, PaintsFaceFrameAndFillAtEachPosition) {
  const Colours clr;
  CKTPProgressPaintManager painter(nullptr);
  const struct {
    int nPos;
    int nFilled;  // of the 96 inner pixels
  } cases[] = {{0, 0}, {37, 35}, {100, 96}, {250, 96}, {-30, 0}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.nPos);
    commandbars_test::Canvas canvas(120, 24, kPaper);
    CPlainProgress progress;
    progress.m_rc = CRect(4, 4, 104, 20);  // 100 wide: 96 inside
    progress.m_nPos = c.nPos;
    painter.DrawProgress(canvas.DC(), &progress);
    // Nothing outside the bar.
    EXPECT_EQ(canvas.InkBox(), progress.m_rc);
    // The frame on the outer ring, the face between frame and fill.
    EXPECT_EQ(canvas.At(4, 4), clr.frame);
    EXPECT_EQ(canvas.At(103, 19), clr.frame);
    EXPECT_EQ(canvas.At(5, 12), clr.face);
    EXPECT_EQ(FilledInRow(canvas, 12, clr.fill), c.nFilled);
    if (c.nFilled > 0) {
      EXPECT_EQ(canvas.At(6, 6), clr.fill);
    }
    EXPECT_EQ(canvas.At(102, 12), clr.face);  // the face ring right of the inside
  }
}

TEST(CommandBarSmallProgress, NarrowBarShowsOnlyFaceAndFrame) {
  const Colours clr;
  CKTPProgressPaintManager painter(nullptr);
  for (int cx : {1, 4, 5}) {  // 4 and 5 wide leave 0 and 1 pixel inside
    SCOPED_TRACE(cx);
    commandbars_test::Canvas canvas(20, 20, kPaper);
    CPlainProgress progress;
    progress.m_rc = CRect(2, 2, 2 + cx, 18);
    progress.m_nPos = 100;
    painter.DrawProgress(canvas.DC(), &progress);
    for (COLORREF c : canvas.Pixels(progress.m_rc)) EXPECT_TRUE(c == clr.face || c == clr.frame);
    EXPECT_EQ(canvas.Ink(CRect(0, 0, 20, 20)), canvas.Ink(progress.m_rc));
  }
}

// --- The slider painter. ---

namespace {

// A horizontal or vertical slider over a rectangle, with an optional tick list.
class CTestSlider : public CKTPScrollBase, public IKTPSliderTicks {
 public:
  explicit CTestSlider(CKTPScrollBarPaintManager* pPainter) : m_pPainter(pPainter) { m_layout.vertical = FALSE; }
  CWnd* GetOwnerWindow() override { return nullptr; }
  BOOL IsScrollEnabled() override { return m_bEnabled; }
  CKTPScrollBarPaintManager* GetScrollPainter() override { return m_pPainter; }
  void GetScrollRect(CRect& rc) override { rc = m_rc; }
  void QueryScrollInfo(SCROLLINFO* pInfo) override {
    pInfo->nMin = 0;
    pInfo->nMax = 100;
    pInfo->nPage = 0;
    pInfo->nPos = m_nPos;
    pInfo->nTrackPos = m_nPos;
  }
  void InvalidateScroll() override {}
  void ExecuteScroll(int, int) override {}
  int GetTickCount() const override { return static_cast<int>(m_ticks.size()); }
  double GetTick(int nIndex) const override { return m_ticks[nIndex]; }

  CKTPScrollBarPaintManager* m_pPainter;
  CRect m_rc;
  BOOL m_bEnabled = TRUE;
  int m_nPos = 50;
  std::vector<double> m_ticks;
};

// The x of every tick's upper shadow stroke (4 pixels high, ending one
// pixel above the groove) along row y.
std::vector<int> TickColumns(commandbars_test::Canvas& canvas, int y, COLORREF clrShadow, int xFrom, int xTo) {
  std::vector<int> xs;
  for (int x = xFrom; x < xTo; ++x)
    if (canvas.At(x, y) == clrShadow) xs.push_back(x);
  return xs;
}

}  // namespace

TEST(CommandBarSmallSlider, TickListDecidesWhereTicksStand) {
  DpiScope dpi(96);
  CKTPSliderThemeOffice2007System painter(nullptr);
  painter.RefreshMetrics();
  const COLORREF clrShadow = KTPGetColor(COLOR_BTNSHADOW);
  const struct {
    const char* name;
    std::vector<double> ticks;
    std::vector<int> columns;
  } cases[] = {
      // Track 16..216 (200 wide): one tick at its middle, x0 = 16 + 100 - 1.
      {"no ticks", {}, {115}},
      // Narrowed to 22..210 (188 wide): 0, 50, 100 at 22, 116, 210, each - 1.
      {"three ticks", {0, 50, 100}, {21, 115, 209}},
      // Values outside the range are skipped.
      {"outside", {-10, 25, 140}, {68}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    commandbars_test::Canvas canvas(240, 20, kPaper);
    CTestSlider slider(&painter);
    slider.m_rc = CRect(0, 0, 232, 16);
    slider.m_ticks = c.ticks;
    slider.m_bEnabled = FALSE;  // no thumb over the ticks
    slider.UpdateLayout();
    ASSERT_EQ(slider.GetLayout().firstArrowEnd, 16);
    ASSERT_EQ(slider.GetLayout().secondArrowStart, 216);
    painter.DrawScrollBar(canvas.DC(), &slider);
    // The middle is 8: the ticks' upper stroke spans rows 4..7 (row 7 is
    // also the groove's shadow row, so read row 5).
    EXPECT_EQ(TickColumns(canvas, 5, clrShadow, 16, 216), c.columns);
  }
}

TEST(CommandBarSmallSlider, VerticalOrEmptyTrackDrawsNothing) {
  CKTPSliderThemeOffice2007System painter(nullptr);
  painter.RefreshMetrics();
  commandbars_test::Canvas canvas(60, 60, kPaper);
  CTestSlider slider(&painter);
  slider.m_rc = CRect(0, 0, 30, 16);  // two buttons, no track
  slider.UpdateLayout();
  painter.DrawScrollBar(canvas.DC(), &slider);
  EXPECT_EQ(canvas.Ink(), 0);
  slider.m_rc = CRect(0, 0, 200, 16);
  slider.UpdateLayout();
  slider.GetLayout().vertical = TRUE;
  painter.DrawScrollBar(canvas.DC(), &slider);
  EXPECT_EQ(canvas.Ink(), 0);
}

TEST(CommandBarSmallSlider, ThumbShownOnlyWhenEnabled) {
  CKTPSliderThemeOffice2007System painter(nullptr);
  painter.RefreshMetrics();
  const COLORREF clrShadow = KTPGetColor(COLOR_BTNSHADOW);
  auto inkAboveTicks = [&](BOOL bEnabled) {
    commandbars_test::Canvas canvas(240, 20, kPaper);
    CTestSlider slider(&painter);
    slider.m_rc = CRect(0, 0, 232, 16);
    slider.m_nPos = 20;
    slider.m_bEnabled = bEnabled;
    slider.UpdateLayout();
    painter.DrawScrollBar(canvas.DC(), &slider);
    // Row 2 lies above every tick: only the thumb reaches it.
    return static_cast<int>(TickColumns(canvas, 2, clrShadow, 16, 216).size());
  };
  EXPECT_EQ(inkAboveTicks(FALSE), 0);
  EXPECT_GT(inkAboveTicks(TRUE), 0);
}
