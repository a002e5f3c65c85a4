// The scroll engine's geometry: the layout a rectangle and the scroll
// information give, what lies under a point, the position a thumb place
// stands for, and a cell of an image strip. Pure arithmetic: a host with
// fixed metrics, no window.
#include <gtest/gtest.h>

#include <climits>

#include "toolkit/commandbars/paint/KTPPaintManager.h"
#include "toolkit/commandbars/scroll/KTPScrollBarCtrl.h"
#include "toolkit/commandbars/scroll/KTPScrollBarPaintManager.h"
#include "toolkit/commandbars/scroll/KTPScrollBase.h"

namespace {

// A host answering from plain fields; its painter's metrics are set by hand.
class Host : public CKTPScrollBase {
 public:
  // The metrics are pinned to 17 so the expected numbers do not depend on the machine's own
  // scroll-bar sizes. A fixed thumb length of 0 leaves the length to be worked out from the page.
  Host() {
    painter.m_cxHScroll = painter.m_cyVScroll = 17;
    painter.m_nFixedThumbLength = 0;
  }
  CWnd* GetOwnerWindow() override { return nullptr; }
  BOOL IsScrollEnabled() override { return TRUE; }
  CKTPScrollBarPaintManager* GetScrollPainter() override { return &painter; }
  void GetScrollRect(CRect& rc) override { rc = rcBar; }
  // Fills in just the four values a layout needs; the caller's cbSize, fMask and nTrackPos stay as
  // they were.
  void QueryScrollInfo(SCROLLINFO* pInfo) override {
    pInfo->nMin = si.nMin;
    pInfo->nMax = si.nMax;
    pInfo->nPage = si.nPage;
    pInfo->nPos = si.nPos;
  }
  void InvalidateScroll() override {}
  void ExecuteScroll(int, int) override {}

  // Rectangle and values must be stored before UpdateLayout(), which pulls them back through
  // GetScrollRect() and QueryScrollInfo(). The direction is not a parameter: it is whatever
  // m_layout.vertical holds at the call, and tests that leave it alone rely on the base starting
  // out vertical.
  void Lay(const CRect& rc, int nMin, int nMax, UINT nPage, int nPos) {
    rcBar = rc;
    si = SCROLLINFO{sizeof(SCROLLINFO), SIF_ALL, nMin, nMax, nPage, nPos, 0};
    UpdateLayout();
  }

  CKTPScrollBarPaintManager painter;
  CRect rcBar;
  SCROLLINFO si{};
};

// With 17-pixel arrows the track runs from 17 to 183, 166 pixels; a page of 10 in 0..99 makes the
// thumb 166 * 10 / 100 = 16.6, rounded to 17, and leaves 149 pixels of travel.
const CRect kTall(0, 0, 17, 200);

}  // namespace

TEST(ScrollBaseLayout, EdgeCases) {
  struct Row {
    const char* name;
    BOOL bVertical;
    CRect rc;
    int nMin, nMax;
    UINT nPage;
    int nPos;
    // 0 means the thumb length follows the page; any other value here replaces it.
    int nFixedThumb;
    // expected
    int position, pageSize, firstArrowEnd, secondArrowStart, thumbLength, freeTrack, thumbStart;
  };
  // The thumb starts at firstArrowEnd + freeTrack * (position - nMin) / (the last reachable
  // position - nMin), rounded. For 0..99 with a page of 10 that last position is 90, so position
  // 90 gives 17 + 149 = 166, while 99 gives 17 + 163.9, rounded to 181: a position past 90 is not
  // pulled back to it. With a fixed thumb of 11 the travel is 155, and position 45 gives 17 +
  // 77.5, rounded to 95. On the short bars freeTrack goes negative and the thumb stays at the end
  // of the first arrow.
  const Row rows[] = {
      {"first position", TRUE, kTall, 0, 99, 10, 0, 0, 0, 10, 17, 183, 17, 149, 17},
      {"last position", TRUE, kTall, 0, 99, 10, 90, 0, 90, 10, 17, 183, 17, 149, 166},
      {"position above the range is clamped to nMax", TRUE, kTall, 0, 99, 10, 200, 0, 99, 10, 17, 183, 17, 149, 181},
      {"position below the range is clamped to nMin", TRUE, kTall, 0, 99, 10, -5, 0, 0, 10, 17, 183, 17, 149, 17},
      {"even short bar: half each, no track", TRUE, CRect(0, 0, 17, 20), 0, 99, 10, 0, 0, 0, 10, 10, 10, 8, -8, 10},
      {"odd short bar: a track of one pixel", TRUE, CRect(0, 0, 17, 21), 0, 99, 10, 0, 0, 0, 10, 10, 11, 8, -7, 10},
      {"no page: the thumb keeps the arrow length", TRUE, kTall, 0, 99, 0, 0, 0, 0, 0, 17, 183, 17, 149, 17},
      {"tiny page: never under half the arrow", TRUE, kTall, 0, 999, 1, 0, 0, 0, 1, 17, 183, 8, 158, 17},
      {"range within one page: thumb one before the track", TRUE, kTall, 0, 9, 10, 0, 0, 0, 10, 17, 183, 166, 0, 16},
      {"fixed thumb length wins", TRUE, kTall, 0, 99, 10, 45, 11, 45, 10, 17, 183, 11, 155, 95},
      {"horizontal bar lies along x", FALSE, CRect(10, 5, 210, 22), 0, 99, 10, 0, 0, 0, 10, 27, 193, 17, 149, 27},
      {"a page beyond an int counts as none", TRUE, kTall, 0, 99, 0x80000000u, 0, 0, 0, 0, 17, 183, 17, 149, 17},
      {"the whole int range does not overflow", TRUE, kTall, INT_MIN, INT_MAX, 0, 0, 0, 0, 0, 17, 183, 17, 149, 92},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    Host host;
    // Set before Lay(), since the layout reads it to choose the axis it measures along.
    host.m_layout.vertical = row.bVertical;
    host.painter.m_nFixedThumbLength = row.nFixedThumb;
    host.Lay(row.rc, row.nMin, row.nMax, row.nPage, row.nPos);
    const KTPScrollBarLayout& l = host.GetLayout();
    EXPECT_EQ(l.position, row.position);
    EXPECT_EQ(l.pageSize, row.pageSize);
    EXPECT_EQ(l.firstArrowEnd, row.firstArrowEnd);
    EXPECT_EQ(l.secondArrowStart, row.secondArrowStart);
    EXPECT_EQ(l.thumbLength, row.thumbLength);
    EXPECT_EQ(l.freeTrack, row.freeTrack);
    EXPECT_EQ(l.thumbStart, row.thumbStart);
    // Holds even where the thumb does not fit: on the 20-pixel bar it ends at 18, beyond the
    // second arrow's start at 10.
    EXPECT_EQ(l.thumbEnd, row.thumbStart + row.thumbLength);
    EXPECT_EQ(l.trackStart, row.firstArrowEnd);
    EXPECT_EQ(CRect(l.barRect), row.rc);
    EXPECT_EQ(l.popupStart, 0);
  }
}

TEST(ScrollBaseLayout, HitTestTable) {
  Host host;
  // 149 * 50 / 90 = 82.8 rounds to 83, and 17 + 83 = 100. The rows below are built round this
  // place, so the test stops if it is not met.
  host.Lay(kTall, 0, 99, 10, 50);  // thumb 100..117
  ASSERT_EQ(host.GetLayout().thumbStart, 100);
  struct Row {
    POINT pt;
    int nPopupStart;
    BOOL bSizeBox;
    int nHit;
  };
  // Each part owns its first pixel and not its end: 116 is still thumb, 117 is the page after it.
  // The popup differs, as its start pixel 150 still belongs to the track. Past that it wins over
  // the second arrow, and a start of 0 or -1 means there is no popup.
  const Row rows[] = {
      {{5, 5}, 0, FALSE, ScrollHitFirstArrow},    {{5, 16}, 0, FALSE, ScrollHitFirstArrow},
      {{5, 17}, 0, FALSE, ScrollHitPageBefore},   {{5, 99}, 0, FALSE, ScrollHitPageBefore},
      {{5, 100}, 0, FALSE, ScrollHitThumb},       {{5, 116}, 0, FALSE, ScrollHitThumb},
      {{5, 117}, 0, FALSE, ScrollHitPageAfter},   {{5, 183}, 0, FALSE, ScrollHitSecondArrow},
      {{5, 199}, 0, FALSE, ScrollHitSecondArrow}, {{5, 200}, 0, FALSE, ScrollHitNone},
      {{17, 5}, 0, FALSE, ScrollHitNone},         {{-1, -1}, 0, FALSE, ScrollHitNone},
      {{5, 5}, 0, TRUE, ScrollHitNone},           {{5, 100}, 0, TRUE, ScrollHitNone},
      {{5, 160}, 150, FALSE, ScrollHitPopup},     {{5, 150}, 150, FALSE, ScrollHitPageAfter},
      {{5, 190}, 150, FALSE, ScrollHitPopup},     {{5, 5}, 150, FALSE, ScrollHitFirstArrow},
      {{5, 160}, -1, FALSE, ScrollHitPageAfter},
  };
  for (const Row& row : rows) {
    // Both fields are written into the finished layout for every row, so no row inherits a popup
    // or size box from the one before.
    host.m_layout.popupStart = row.nPopupStart;
    host.m_layout.sizeBox = row.bSizeBox;
    EXPECT_EQ(host.HitTest(row.pt), row.nHit)
        << row.pt.x << "," << row.pt.y << " popup " << row.nPopupStart << " size box " << row.bSizeBox;
  }
}

TEST(ScrollBaseLayout, PositionFromThumbPlace) {
  Host host;
  host.Lay(kTall, 0, 99, 10, 0);  // track from 17, 149 pixels of travel
  // Without a page the last reachable position is nMax itself, 99 rather than 90, over the same
  // 149 pixels of travel.
  Host noPage;
  noPage.Lay(kTall, 0, 99, 0, 0);
  // The inverse of the layout: pixel 91 is 74 into the travel, and 74 * 90 / 149 = 44.7 rounds to
  // 45. Pixels outside the travel are clamped to its ends.
  const struct {
    const Host* pHost;
    int nPixel;
    int nPos;
  } rows[] = {
      {&host, -100, 0}, {&host, 16, 0},  {&host, 17, 0},     {&host, 91, 45},
      {&host, 165, 89}, {&host, 166, 90}, {&host, 1000, 90}, {&noPage, 166, 99},
  };
  for (const auto& row : rows)
    EXPECT_EQ(KTPScrollBarPosFromThumb(&row.pHost->GetLayout(), row.nPixel), row.nPos) << row.nPixel;
  // A null layout is accepted and answers 0.
  EXPECT_EQ(KTPScrollBarPosFromThumb(nullptr, 20), 0);
}

TEST(ScrollBaseLayout, StripFrameCells) {
  const RECT rcFirst{2, 4, 18, 20};
  // Cells are 16 high, stacked downwards and counted from 1: index 4 lies three cells down, at 4 +
  // 3 * 16 = 52. Index 0 is not clamped and gives the cell above the first.
  const struct {
    int nIndex;
    RECT rc;
  } rows[] = {{1, {2, 4, 18, 20}}, {2, {2, 20, 18, 36}}, {4, {2, 52, 18, 68}}, {0, {2, -12, 18, 4}}};
  for (const auto& row : rows) EXPECT_EQ(CRect(KTPStripFrameRect(rcFirst, row.nIndex)), CRect(row.rc)) << row.nIndex;
  // A huge index saturates instead of wrapping round.
  EXPECT_EQ(KTPStripFrameRect(rcFirst, INT_MAX).bottom, INT_MAX);
}

// The control's classes resolve by name at start-up; the control is made
// by name with its own Windows-look painter.
TEST(ScrollBarClasses, ResolveByName) {
  // The last two can be looked up but not created: their CreateObject() returns null.
  const struct {
    const char* name;
    const char* base;
    bool creatable;
  } rows[] = {{"CKTPScrollBarCtrl", "CScrollBar", true},
              {"CKTPCommandBarScrollBarCtrl", "CKTPScrollBarCtrl", true},
              {"CKTPScrollBarPaintManager", "CObject", false},
              {"CKTPSliderPaintManager", "CKTPScrollBarPaintManager", false}};
  for (const auto& row : rows) {
    SCOPED_TRACE(row.name);
    CRuntimeClass* pClass = CRuntimeClass::FromName(row.name);
    ASSERT_NE(pClass, nullptr);
    ASSERT_NE(pClass->GetBaseClass(), nullptr);
    EXPECT_STREQ(pClass->GetBaseClass()->m_lpszClassName, row.base);
    CObject* pObject = pClass->CreateObject();
    EXPECT_EQ(pObject != nullptr, row.creatable);
    // For the classes that cannot be created pObject is null, the cast gives null too, and the
    // painter checks are skipped.
    if (auto* pBar = dynamic_cast<CKTPScrollBarCtrl*>(pObject)) {
      EXPECT_NE(dynamic_cast<CKTPScrollBarThemeWindowsUx*>(pBar->GetScrollPainter()), nullptr);
      EXPECT_FALSE(pBar->GetLayout().vertical) << "horizontal until its style says otherwise";
      // The command bars' variant draws with the current look's painter.
      if (dynamic_cast<CKTPCommandBarScrollBarCtrl*>(pBar))
        EXPECT_EQ(pBar->GetScrollPainter(), KTPPaintManager()->GetScrollBarPaintManager());
      else
        EXPECT_EQ(pBar->GetScrollPainter(), pBar->m_pPainter);
    }
    // Deleting null does nothing, so this also serves the rows that create no object. The bars
    // never had a window made for them, so there is none to destroy first.
    delete pObject;
  }
}
