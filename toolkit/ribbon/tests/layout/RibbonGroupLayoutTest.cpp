// The group layout's arithmetic over stand-in controls: the columns, the
// order in which controls shrink, captions giving way, centring and
// spreading, joined rows with forced breaks, and the search over a tab's
// groups with and without its memory of refusals.
#include <gtest/gtest.h>

#include <random>
#include <vector>

#include "toolkit/ribbon/tests/layout/RibbonLayoutFakes.h"

using ribbon_layout_test::FakeControl;
using ribbon_layout_test::FakeGroup;
using ribbon_layout_test::FakeGroups;

namespace {

// Groups 94 high with 18 of caption: columns of 67; three rows of small
// buttons 22 high, two of buttons 30 high.
KTPRibbonLayoutMetrics TestMetrics(int nButtonHeight = 22) {
  KTPRibbonLayoutMetrics metrics;
  metrics.nGroupsHeight = 94;
  metrics.nCaptionHeight = 18;
  metrics.nRowHeight = 22;
  metrics.nButtonHeight = nButtonHeight;
  return metrics;
}

FakeGroup MakeGroup(int nControls, int nButtonHeight = 22) {
  FakeGroup group;
  group.m_metrics = TestMetrics(nButtonHeight);
  group.m_arrControls.resize(nControls);
  return group;
}

std::vector<int> Sizes(const FakeGroup& group) {
  std::vector<int> sizes;
  for (const KTPRibbonLayoutRecord& record : group.m_arrRecords) sizes.push_back(record.nSize);
  return sizes;
}

constexpr int L = ktpRibbonSizeBig;
constexpr int S = ktpRibbonSizeSmall;
constexpr int I = ktpRibbonSizeIconOnly;

}  // namespace

TEST(RibbonGroupLayout, ColumnsStackSmallControlsAndStartOneForEachLargeOne) {
  FakeGroup group = MakeGroup(5);
  group.m_arrControls[1].nStyle = S;
  group.m_arrControls[2].nStyle = S;
  group.m_arrControls[3].nStyle = S;
  group.m_arrControls[4].bBeginGroup = TRUE;
  group.Begin(30);
  const int nWidth = group.CalcDynamicSize();
  // Large 42 at x 2; three small 60 wide stacked at x 44; a large one after
  // a begin-group gap of 6.
  const std::vector<CRect> expected = {{2, 0, 44, 66}, {44, 0, 104, 22}, {44, 22, 104, 44},
                                       {44, 44, 104, 66}, {110, 0, 152, 66}};
  for (size_t i = 0; i < expected.size(); i++) EXPECT_EQ(group.m_arrRecords[i].rc, expected[i]) << i;
  EXPECT_EQ(group.m_nControlsWidth, 154);
  EXPECT_EQ(nWidth, 154);
}

TEST(RibbonGroupLayout, ReductionOrderWithinAGroup) {
  struct Case {
    const char* name;
    int nControls;
    int nButtonHeight;  // 22: three rows; 30: two rows
    std::vector<int> levels;  // the levels asked in turn, each expected to act
    std::vector<int> sizes;   // the sizes after them
  };
  const Case cases[] = {
      {"two rows: level 0 makes the last pair small", 5, 30, {0}, {L, L, L, S, S}},
      {"two rows: then the pair before it", 5, 30, {0, 0}, {L, S, S, S, S}},
      {"three rows: level 0 makes the last three small", 5, 22, {0}, {L, L, S, S, S}},
      {"three rows: level 1 takes a run with one large member", 5, 22, {0, 1}, {L, S, S, S, S}},
      // The last three no longer share a column: the run of one column is 1..3.
      {"three rows: level 2 drops the captions of a column of three", 5, 22, {0, 1, 2}, {L, I, I, I, S}},
  };
  for (const Case& c : cases) {
    FakeGroup group = MakeGroup(c.nControls, c.nButtonHeight);
    group.Begin(20);
    group.CalcDynamicSize();
    for (int nLevel : c.levels) {
      EXPECT_TRUE(group.ReduceSize(nLevel, 100)) << c.name << " level " << nLevel;
      group.CalcDynamicSize();
    }
    EXPECT_EQ(Sizes(group), c.sizes) << c.name;
  }
}

TEST(RibbonGroupLayout, WhatNeverShrinks) {
  struct Case {
    const char* name;
    int nControls;
    int nButtonHeight;
    int nLevel;
    BOOL bActs;
  };
  const Case cases[] = {
      {"a lone control is never reduced to its popup button", 1, 22, 3, FALSE},
      {"two controls are", 2, 22, 3, TRUE},
      {"a run ending at the second record is never taken", 2, 30, 0, FALSE},
      {"nor at level 1", 2, 30, 1, FALSE},
      {"a run ending at the third record is", 3, 30, 0, TRUE},
      {"three rows need three members", 2, 22, 0, FALSE},
  };
  for (const Case& c : cases) {
    FakeGroup group = MakeGroup(c.nControls, c.nButtonHeight);
    group.Begin(20);
    group.CalcDynamicSize();
    EXPECT_EQ(group.ReduceSize(c.nLevel, 50), c.bActs) << c.name;
  }
}

TEST(RibbonGroupLayout, SmallControlsKeepCaptionsWhenTheGroupHasNoMoreThanRows) {
  // Three small controls in a group of three, three rows: level 2 leaves
  // them; a fourth control lets the last three go icon-only.
  for (int nControls : {3, 4}) {
    FakeGroup group = MakeGroup(nControls);
    for (FakeControl& control : group.m_arrControls) control.small = CSize(60, 22);
    group.Begin(20);
    for (KTPRibbonLayoutRecord& record : group.m_arrRecords) record.nSize = S;
    group.CalcDynamicSize();
    EXPECT_EQ(group.ReduceSize(2, 50), nControls > 3) << nControls;
  }
}

TEST(RibbonGroupLayout, ReduceLimitStopsEachLevel) {
  for (int nLimit = 0; nLimit <= 4; nLimit++) {
    for (int nLevel = 0; nLevel <= 3; nLevel++) {
      FakeGroup group = MakeGroup(6);
      group.m_arrControls[5].bGallery = TRUE;
      group.m_arrControls[5].nWidth = 200;
      group.m_nAllowReduce = nLimit;
      group.Begin(20);
      if (nLevel == 2)
        for (int i = 0; i < 5; i++) group.m_arrRecords[i].nSize = S;
      if (nLevel == 2) group.m_arrRecords[5].nSize = S;
      group.CalcDynamicSize();
      EXPECT_EQ(group.ReduceSize(nLevel, 50), nLimit > nLevel) << "limit " << nLimit << " level " << nLevel;
    }
  }
}

TEST(RibbonGroupLayout, GalleryCollapsesAtLevelTwo) {
  FakeGroup group = MakeGroup(2);
  group.m_arrControls[1].bGallery = TRUE;
  group.m_arrControls[1].nWidth = 300;
  group.Begin(20);
  group.m_arrRecords[1].nSize = S;
  EXPECT_EQ(group.CalcDynamicSize(), 2 + 42 + 300 + 2);
  EXPECT_FALSE(group.ReduceSize(0, 100));  // galleries never join a run
  EXPECT_TRUE(group.ReduceSize(2, 100));
  EXPECT_EQ(group.m_arrRecords[1].nSize, L);
  EXPECT_EQ(group.CalcDynamicSize(), 2 + 42 + 42 + 2);
  EXPECT_FALSE(group.ReduceSize(2, 100));
}

TEST(RibbonGroupLayout, CaptionShrinksDownToTheControlsOnly) {
  struct Case {
    int nControlsWidth;
    int nCaptionWidth;
    int nLevel;
    int nExcess;
    BOOL bActs;
    int nCaptionAfter;
  };
  const Case cases[] = {
      {40, 100, 2, 30, TRUE, 70},   // by the excess
      {40, 100, 2, 90, TRUE, 40},   // never below the controls
      {40, 100, 0, 30, FALSE, 100}, // only level 2 acts
      {40, 100, 3, 30, FALSE, 100},
      {16, 100, 2, 30, FALSE, 100}, // controls of 16 or less keep it
      {17, 100, 2, 30, TRUE, 70},
  };
  for (const Case& c : cases) {
    FakeGroup group = MakeGroup(3);
    group.Begin(c.nCaptionWidth);
    group.m_nControlsWidth = c.nControlsWidth;
    EXPECT_EQ(group.ReduceSize(c.nLevel, c.nExcess), c.bActs) << c.nControlsWidth << "/" << c.nLevel;
    EXPECT_EQ(group.m_nCaptionWidth, c.nCaptionAfter);
  }
}

TEST(RibbonGroupLayout, ZeroButtonHeightCountsAsUnset) {
  // A persisted button size of (5, 0): the rows come from the row height.
  for (int nHeight : {0, -3}) {
    FakeGroup group = MakeGroup(5, nHeight);
    EXPECT_EQ(group.m_metrics.SmallRows(), (94 - 18 - 2) / 22);
    group.Begin(20);
    group.CalcDynamicSize();
    EXPECT_TRUE(group.ReduceSize(0, 50));
    EXPECT_EQ(Sizes(group), (std::vector<int>{L, L, S, S, S}));
  }
}

TEST(RibbonGroupLayout, CentredUnderAWideCaptionAndColumnsSpread) {
  FakeGroup group = MakeGroup(3);
  group.m_bControlsCentering = TRUE;
  for (FakeControl& control : group.m_arrControls) control.nStyle = S;
  group.Begin(120);
  const int nWidth = group.CalcDynamicSize();
  ASSERT_EQ(group.m_nControlsWidth, 64);
  ASSERT_EQ(nWidth, 120);
  const CRect rcGroup = group.RepositionControls(nWidth, 100, 10);
  EXPECT_EQ(rcGroup, CRect(100, 10, 225, 10 + 87));
  // The controls' band is 94 - 7 = 87 high, 69 of it above the caption.
  const int nOffset = 2 + (120 - 64) / 2;
  EXPECT_EQ(group.m_arrRecords[0].rc.left, 100 + nOffset + 2);
  EXPECT_EQ(group.m_arrRecords[0].rcRow, CRect(100, 10, 220, 10 + 69));

  // Three controls 14 high in a column of 69 - 3 = 66: 24 spread over
  // four gaps of 6.
  FakeGroup thin = MakeGroup(3);
  thin.m_bControlsCentering = TRUE;
  for (FakeControl& control : thin.m_arrControls) {
    control.nStyle = S;
    control.small = CSize(60, 14);
  }
  thin.Begin(20);
  thin.RepositionControls(thin.CalcDynamicSize(), 0, 0);
  const int nTop = 2;
  EXPECT_EQ(thin.m_arrRecords[0].rc.top, nTop + 6);
  EXPECT_EQ(thin.m_arrRecords[1].rc.top, nTop + 14 + 12);
  EXPECT_EQ(thin.m_arrRecords[2].rc.top, nTop + 28 + 18);
  // The gap under the last equals the others (within the remainder).
  EXPECT_EQ(nTop + 66 - thin.m_arrRecords[2].rc.bottom, 6);
}

TEST(RibbonGroupLayout, WithoutCentringNothingSpreads) {
  FakeGroup group = MakeGroup(3);
  for (FakeControl& control : group.m_arrControls) {
    control.nStyle = S;
    control.small = CSize(60, 14);
  }
  group.Begin(120);
  group.RepositionControls(group.CalcDynamicSize(), 0, 0);
  EXPECT_EQ(group.m_arrRecords[0].rc, CRect(4, 2, 64, 16));
  EXPECT_EQ(group.m_arrRecords[2].rc.top, 2 + 28);
}

TEST(RibbonGroupLayout, ForcedBreaksFixTheJoinedRows) {
  struct Case {
    const char* name;
    std::vector<int> forced;  // indices with a forced break
    int nMode;                // grouped-row mode
    std::vector<int> starts;  // rows start at these
  };
  const Case cases[] = {
      // Runs of 48 between the begin-group points; half the single row is 77.
      {"no break: two rows break where the half is reached", {}, 2, {2}},
      {"a forced break decides", {5}, 2, {5}},
      {"two forced breaks give three rows even in mode 2", {2, 4}, 2, {2, 4}},
      {"mode 3 without forced breaks searches three rows", {}, 3, {2, 4}},
      {"mode 3 with a forced break does not", {1}, 3, {1}},
  };
  for (const Case& c : cases) {
    FakeGroup group = MakeGroup(6);
    group.m_metrics.nGroupsHeight = 120;  // room for three rows of 22
    group.m_bControlsGrouping = TRUE;
    for (size_t i = 0; i < group.m_arrControls.size(); i++) {
      FakeControl& control = group.m_arrControls[i];
      control.nStyle = I;
      control.icon = CSize(24, 22);
      control.bBeginGroup = i % 2 == 0 && i > 0;
    }
    for (int i : c.forced) group.m_arrControls[i].bForcedBreak = TRUE;
    group.Begin(20);
    group.m_nGroupedRows = c.nMode;
    group.CalcDynamicSize();
    std::vector<int> starts;
    for (size_t i = 0; i < group.m_arrRecords.size(); i++)
      if (group.m_arrRecords[i].bRowStart) starts.push_back(static_cast<int>(i));
    EXPECT_EQ(starts, c.starts) << c.name;
  }
}

TEST(RibbonGroupLayout, ControlsGroupingGoesToThreeRowsAtLevelOne) {
  FakeGroup group = MakeGroup(6);
  group.m_bControlsGrouping = TRUE;
  group.Begin(20);
  group.CalcDynamicSize();
  EXPECT_FALSE(group.ReduceSize(0, 50));
  EXPECT_TRUE(group.ReduceSize(1, 50));
  EXPECT_EQ(group.m_nGroupedRows, 3);
  EXPECT_FALSE(group.ReduceSize(1, 50));
  EXPECT_FALSE(group.ReduceSize(2, 50));
}

TEST(RibbonGroupLayout, ReducedGroupIsItsPopupButton) {
  FakeGroup group = MakeGroup(4);
  group.m_nPopupWidth = 70;
  group.Begin(20);
  group.CalcDynamicSize();
  ASSERT_TRUE(group.ReduceSize(3, 50));
  EXPECT_EQ(group.CalcDynamicSize(), 65);
  for (const KTPRibbonLayoutRecord& record : group.m_arrRecords) EXPECT_TRUE(record.bHidden);
  EXPECT_FALSE(group.ReduceSize(3, 50));
}

TEST(RibbonGroupLayout, MeasuresOnlyWhatAReductionChanged) {
  FakeGroup group = MakeGroup(8, 30);
  group.Begin(20);
  EXPECT_EQ(group.m_nMeasured, 8);
  group.CalcDynamicSize();
  EXPECT_EQ(group.m_nMeasured, 8);
  ASSERT_TRUE(group.ReduceSize(0, 50));
  group.CalcDynamicSize();
  EXPECT_EQ(group.m_nMeasured, 10);
}

TEST(RibbonGroupLayout, GalleryGrowsByWholeItems) {
  struct Case {
    int nExtra;
    int nItems;
    BOOL bActs;
    int nWidthAfter;
  };
  const Case cases[] = {
      {50, 20, TRUE, 100 + 40},  // two items of 20 in 50
      {15, 20, FALSE, 100},      // less than one item
      {500, 20, TRUE, 2 + 400 + 14},  // up to every item
      {50, 4, FALSE, 100},       // already wider than all items
  };
  for (const Case& c : cases) {
    FakeGroup group = MakeGroup(2);
    FakeControl& gallery = group.m_arrControls[1];
    gallery.bGallery = TRUE;
    gallery.nItemWidth = 20;
    gallery.nItemCount = c.nItems;
    gallery.nWidth = 100;
    group.Begin(20);
    group.m_arrRecords[1].nSize = S;
    group.CalcDynamicSize();
    EXPECT_EQ(group.ExtendSize(c.nExtra), c.bActs) << c.nExtra << "/" << c.nItems;
    EXPECT_EQ(gallery.nWidth, c.nWidthAfter);
    if (c.bActs) {
      EXPECT_EQ(group.CalcDynamicSize(), 2 + 42 + c.nWidthAfter + 2);
    }
  }
}

namespace {

FakeGroups MakeTab(int nGroups, int nControls) {
  FakeGroups tab;
  for (int i = 0; i < nGroups; i++) {
    tab.m_arrGroups.push_back(MakeGroup(nControls));
    tab.m_arrCaptionWidths.push_back(30);
    tab.m_arrVisible.push_back(TRUE);
  }
  return tab;
}

}  // namespace

TEST(RibbonGroupsLayout, LastGroupShrinksFirstAndLevelsGoInOrder) {
  FakeGroups tab = MakeTab(3, 3);  // each 2 + 3 x 42 + 2 = 130; sum 404
  // One step is enough: the last group's last three go small.
  std::vector<int> widths = tab.Layout(390);
  EXPECT_EQ(widths, (std::vector<int>{130, 130, 64}));
  // More: each group at level 0 before any goes further.
  widths = tab.Layout(250);
  EXPECT_EQ(widths, (std::vector<int>{64, 64, 64}));
  // No more fits at level 0 or 1; level 2 drops no captions in groups of
  // three; level 3 reduces the last group first.
  widths = tab.Layout(198);
  EXPECT_EQ(widths, (std::vector<int>{64, 64, 55}));
  EXPECT_TRUE(tab.m_arrGroups[2].m_bReduced);
  EXPECT_FALSE(tab.m_arrGroups[1].m_bReduced);
}

TEST(RibbonGroupsLayout, OneGroupWidensIntoFreeRoom) {
  FakeGroups tab = MakeTab(2, 2);
  FakeControl& gallery = tab.m_arrGroups[0].m_arrControls[1];
  gallery.bGallery = TRUE;
  gallery.nStyle = S;
  gallery.nItemWidth = 10;
  gallery.nItemCount = 30;
  gallery.nWidth = 100;
  std::vector<int> widths = tab.Layout(400);
  // 400 - 146 - 7 - 88 = 159 free: fifteen items of 10.
  EXPECT_EQ(widths[0], 2 + 42 + 250 + 2);
  EXPECT_EQ(widths[1], 88);
}

TEST(RibbonGroupsLayout, RememberedRefusalsAndRunsGiveTheSameLayoutAsThePlainSearch) {
  std::mt19937 random(20261215);
  for (int nRibbon = 0; nRibbon < 300; nRibbon++) {
    const int nGroups = 1 + static_cast<int>(random() % 12);
    FakeGroups tab;
    for (int g = 0; g < nGroups; g++) {
      FakeGroup group = MakeGroup(1 + static_cast<int>(random() % 9), random() % 4 == 0 ? 30 : 22);
      group.m_bControlsGrouping = random() % 6 == 0;
      group.m_bControlsCentering = random() % 3 == 0;
      group.m_nAllowReduce = static_cast<int>(random() % 5);
      group.m_nPopupWidth = 40 + static_cast<int>(random() % 40);
      for (FakeControl& control : group.m_arrControls) {
        control.big = CSize(30 + static_cast<int>(random() % 40), 66);
        control.small = CSize(40 + static_cast<int>(random() % 80), 22);
        control.icon = CSize(22, 22);
        control.bBeginGroup = random() % 5 == 0;
        control.bForcedBreak = random() % 9 == 0;
        control.nStyle = random() % 8 == 0 ? S : 0;
        if (random() % 10 == 0) {
          control.bGallery = TRUE;
          control.nWidth = 80 + static_cast<int>(random() % 200);
        }
      }
      tab.m_arrGroups.push_back(group);
      tab.m_arrCaptionWidths.push_back(10 + static_cast<int>(random() % 150));
      tab.m_arrVisible.push_back(random() % 8 != 0);
    }
    const int nAvailable = 60 + static_cast<int>(random() % 1600);
    FakeGroups plain = tab;
    for (FakeGroup& group : plain.m_arrGroups) group.m_bIncremental = FALSE;
    KTPRibbonReduceStats statsPlain, statsRemembered;
    const std::vector<int> widthsPlain = plain.Layout(nAvailable, FALSE, &statsPlain);
    const std::vector<int> widthsRemembered = tab.Layout(nAvailable, TRUE, &statsRemembered);
    ASSERT_EQ(widthsPlain, widthsRemembered) << "ribbon " << nRibbon;
    EXPECT_EQ(statsPlain.nSteps, statsRemembered.nSteps) << "ribbon " << nRibbon;
    EXPECT_LE(statsRemembered.nReduceCalls, statsPlain.nReduceCalls);
    for (int g = 0; g < nGroups; g++) {
      const FakeGroup& a = plain.m_arrGroups[g];
      const FakeGroup& b = tab.m_arrGroups[g];
      ASSERT_EQ(a.m_bReduced, b.m_bReduced) << nRibbon << "/" << g;
      ASSERT_EQ(a.m_nCaptionWidth, b.m_nCaptionWidth) << nRibbon << "/" << g;
      ASSERT_EQ(a.m_nGroupedRows, b.m_nGroupedRows) << nRibbon << "/" << g;
      ASSERT_EQ(Sizes(a), Sizes(b)) << nRibbon << "/" << g;
      for (size_t r = 0; r < a.m_arrRecords.size(); r++) ASSERT_EQ(a.m_arrRecords[r].rc, b.m_arrRecords[r].rc);
    }
  }
}

TEST(RibbonGroupsLayout, SearchAsksEachGroupLinearlyOften) {
  // Forty groups that end up reduced: the plain search asks every group
  // again after each step; the remembering one asks each refusal once.
  FakeGroups plain = MakeTab(40, 6);
  for (FakeGroup& group : plain.m_arrGroups) group.m_bIncremental = FALSE;
  FakeGroups remembered = MakeTab(40, 6);
  KTPRibbonReduceStats statsPlain, statsRemembered;
  plain.Layout(300, FALSE, &statsPlain);
  remembered.Layout(300, TRUE, &statsRemembered);
  EXPECT_EQ(statsPlain.nSteps, statsRemembered.nSteps);
  // A group is asked again only at the levels it refused before its change.
  EXPECT_LE(statsRemembered.nReduceCalls, 4 * (statsRemembered.nSteps + 40));
  EXPECT_GT(statsPlain.nReduceCalls, 10 * statsRemembered.nReduceCalls);
}

TEST(RibbonGroupsLayout, ScrollOffsetIsClampedToTheOverflow) {
  struct Case {
    int nTotal;
    int nAvailable;
    int nRequested;
    int nOffset;
  };
  const Case cases[] = {
      {500, 600, 40, 0},     // fits: no scrolling
      {600, 600, 40, 0},
      {700, 600, 40, 40},
      {700, 600, 400, 100},  // at most the overflow
      {700, 600, -40, 0},    // never below 0
  };
  for (const Case& c : cases)
    EXPECT_EQ(KTPRibbonClampGroupsScroll(c.nTotal, c.nAvailable, c.nRequested), c.nOffset)
        << c.nTotal << "/" << c.nRequested;
  // -7 + (5 + width + gap) per visible group.
  EXPECT_EQ(KTPRibbonGroupsTotalWidth({100, 50, 80}, {TRUE, FALSE, TRUE}, -7, 5, 3), -7 + 108 + 88);
}
