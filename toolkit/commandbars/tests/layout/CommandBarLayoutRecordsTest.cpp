// The layout arithmetic on records built in code: no window, control or
// paint manager. Buttons are 23 x 22 unless a case says otherwise;
// separators 6 x 6; large buttons 44 x 66, icon-and-caption 51 x 22, icon
// only 23 x 22, and a large-button column starts 67 high.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "toolkit/commandbars/controls/KTPControl.h"
#include "toolkit/commandbars/controls/KTPControls.h"
#include "toolkit/commandbars/layout/KTPControlLayout.h"
#include "CommandBarLayoutPrint.h"

namespace {

constexpr int kButtonWidth = 23;
constexpr int kButtonHeight = 22;

// One record per letter: 'b' button, 'g' button beginning a group,
// 'w' button with the forced-row flag, 'h' invisible button,
// 'L' large-button candidate (has a large icon), 'G' one beginning a group.
KTPCONTROLLAYOUTRECORD Record(char kind) {
  KTPCONTROLLAYOUTRECORD rec;
  rec.szControl = CSize(kButtonWidth, kButtonHeight);
  rec.bBeginGroup = kind == 'g' || kind == 'G';
  rec.dwFlags = kind == 'w' ? ktpFlagWrapRow : 0;
  rec.bVisible = kind != 'h';
  rec.bLargeIcon = kind == 'L' || kind == 'G';
  return rec;
}

CKTPControlLayout Layout(const char* pszKinds) {
  CKTPControlLayout layout;
  for (const char* p = pszKinds; *p; ++p) layout.m_arrRecords.push_back(Record(*p));
  layout.m_szSeparator = CSize(6, 6);
  return layout;
}

std::string RowStarts(const CKTPControlLayout& layout) {
  std::string s;
  for (const KTPCONTROLLAYOUTRECORD& rec : layout.m_arrRecords) s += rec.bHide ? 'x' : (rec.bWrap ? '|' : '.');
  return s;
}

// The large-button looks: sizes by style.
class CStyleSizes : public CKTPControlLayout::CMeasure {
 public:
  void Restyle(KTPCONTROLLAYOUTRECORD& rec) override {
    ++m_nMeasured;
    switch (rec.nStyle) {
      case ktpButtonIconAndCaptionBelow:
        rec.szControl = CSize(44, 66);
        break;
      case ktpButtonIconAndCaption:
        rec.szControl = CSize(51, 22);
        break;
      default:
        rec.szControl = CSize(23, 22);
        break;
    }
    rec.nMeasuredStyle = rec.nStyle;
  }
  int m_nMeasured = 0;
};

std::string Styles(const CKTPControlLayout& layout) {
  std::string s;
  for (const KTPCONTROLLAYOUTRECORD& rec : layout.m_arrRecords) s += static_cast<char>('0' + rec.nStyle);
  return s;
}

}  // namespace

// Where rows start, and what the wrap reports, for one row length.
TEST(CommandBarLayoutRecords, WrapRows_BreaksAtGroupStartsHidesOrForcesRows) {
  struct Case {
    const char* name;
    const char* kinds;
    int maximum;
    DWORD mode;
    const char* rows;  // '|' starts a row, 'x' hidden
    int count;
    BOOL stretched;
  };
  const Case cases[] = {
      // 6 x 23 + one separator = 144.
      {"fits", "bbbgbb", 144, 0, "......", 1, FALSE},
      {"one pixel short: back to the group start", "bbbgbb", 143, 0, "...|..", 2, TRUE},
      {"no group start: breaks at the control", "bbbbbb", 137, 0, ".....|", 2, TRUE},
      // The second break finds only the group start that already starts
      // the row: it stays at the control.
      {"group start already a row start is not passed", "bgbbbbgbb", 3 * 23 + 6, 0, ".|..|.|..", 4, TRUE},
      {"first visible control never breaks", "gbb", 10, 0, ".||", 3, TRUE},
      {"invisible controls are skipped", "bhbgb", 2 * 23 + 6, 0, "...|.", 2, TRUE},
      {"forced row, even first", "wbbwb", 1000, 0, "|..|.", 3, FALSE},
      {"hide instead of wrap", "bbbgbb", 143, KTP_LM_HIDEWRAP, ".....x", 1, TRUE},
      {"hide up to the next forced row", "bbbbwbb", 70, KTP_LM_HIDEWRAP, "...x|..", 2, TRUE},
      {"a row per group is no forced stretch", "bbgbgb", 1000, KTP_LM_GROUPWRAP, "..|.|.", 3, FALSE},
      // The group would not fit beside the row before it; on a row of its
      // own it does (the second pass of a popup tool bar's layout).
      {"a group past the length gets its row, no stretch", "bbgb", 50, KTP_LM_GROUPWRAP, "..|.", 2, FALSE},
      {"a row too long within its group still stretches", "bbbgb", 50, KTP_LM_GROUPWRAP, "..||.", 3, TRUE},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    CKTPControlLayout layout = Layout(c.kinds);
    DWORD dwMode = c.mode;
    EXPECT_EQ(c.count, layout.WrapRows(c.maximum, dwMode));
    EXPECT_EQ(c.rows, RowStarts(layout));
    EXPECT_EQ(c.stretched, (dwMode & LM_STRETCH) != 0);
  }
}

// Rectangles after placing: rows go down by the row spacing or, before a
// group, the separator; vertical layouts build columns leftwards from 0.
TEST(CommandBarLayoutRecords, PlaceRows_HorizontalAndVertical) {
  CKTPControlLayout layout = Layout("bbgbwb");
  layout.m_nControlSpacing = 1;
  layout.m_nRowSpacing = 3;
  // Rows made by hand: 0-1, 2-3 (after a group line), 4-5.
  layout.m_arrRecords[2].bWrap = TRUE;
  layout.m_arrRecords[4].bWrap = TRUE;
  EXPECT_EQ(CSize(47, 22 + 6 + 22 + 3 + 22), layout.PlaceRows(FALSE));
  EXPECT_EQ(CRect(0, 0, 23, 22), layout.m_arrRecords[0].rcControl);
  EXPECT_EQ(CRect(24, 0, 47, 22), layout.m_arrRecords[1].rcControl);
  EXPECT_EQ(CRect(0, 28, 23, 50), layout.m_arrRecords[2].rcControl);
  EXPECT_EQ(CRect(0, 53, 23, 75), layout.m_arrRecords[4].rcControl);

  for (KTPCONTROLLAYOUTRECORD& rec : layout.m_arrRecords) rec.szControl = CSize(22, 23);
  EXPECT_EQ(CSize(22 + 6 + 22 + 3 + 22, 47), layout.PlaceRows(TRUE));
  EXPECT_EQ(CRect(-22, 0, 0, 23), layout.m_arrRecords[0].rcControl);
  EXPECT_EQ(CRect(-22, 24, 0, 47), layout.m_arrRecords[1].rcControl);
  EXPECT_EQ(CRect(-50, 0, -28, 23), layout.m_arrRecords[2].rcControl);
  EXPECT_EQ(CRect(-75, 0, -53, 23), layout.m_arrRecords[4].rcControl);
}

// Floating bars: the narrowest shape with the rows the width gives, or the
// narrowest not taller than the height given.
TEST(CommandBarLayoutRecords, BalanceRows_FindsTheNarrowestShape) {
  struct Case {
    const char* name;
    int length;
    DWORD mode;
    CSize extent;
  };
  const Case cases[] = {
      {"width 120: two rows of five", 120, 0, CSize(115, 44)},
      {"width 100: three rows of four", 100, 0, CSize(92, 66)},
      {"width 300: one row", 300, 0, CSize(230, 22)},
      {"height 44: two rows", 44, LM_LENGTHY, CSize(115, 44)},
      {"height 50: still two rows", 50, LM_LENGTHY, CSize(115, 44)},
      {"height 10: one row", 10, LM_LENGTHY, CSize(230, 22)},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    CKTPControlLayout layout = Layout("bbbbbbbbbb");
    layout.BalanceRows(c.length, c.mode);
    EXPECT_EQ(c.extent, layout.PlaceRows(FALSE));
  }
}

// A popup tool bar with a row per group and no width of its own looks for
// a squarer shape; the answer never takes the whole length for group rows.
TEST(CommandBarLayoutRecords, Arrange_RowPerGroupSearchesSquarerShape) {
  struct Case {
    const char* name;
    const char* kinds;
    int mruWidth;
    CSize size;  // with borders of 2
  };
  const Case cases[] = {
      // 12 in one group: 12 rows are far too tall; 3 per row is the
      // squarest the bisection reaches (69 x 88).
      {"tall: searched", "bbbbbbbbbbbb", 0, CSize(73, 92)},
      {"a width of its own: kept", "bbbbbbbbbbbb", 0x7FFF, CSize(12 * 23 + 4, 26)},
      {"two groups, two rows", "bbbgb", 0x7FFF, CSize(73, 54)},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    CKTPControlLayout layout = Layout(c.kinds);
    DWORD dwMode = KTP_LM_GROUPWRAP | LM_COMMIT;
    EXPECT_EQ(c.size, layout.Arrange(0, dwMode, CRect(2, 2, 2, 2), 0, c.mruWidth, FALSE));
  }
}

// Right-aligned controls of the last row stack leftwards from its end; the
// stretched ones share what is left, the remainder going to the later ones.
TEST(CommandBarLayoutRecords, AlignRightAndStretch_SharesFreeSpace) {
  struct Case {
    const char* name;
    std::vector<DWORD> flags;
    int width;  // the bar's, borders of 2 included
    std::vector<CRect> rects;
  };
  const DWORD R = ktpFlagRightAlign;
  const DWORD S = ktpFlagControlStretched;
  const Case cases[] = {
      {"two right-aligned stack leftwards", {0, R, R}, 200,
       {CRect(2, 2, 25, 24), CRect(152, 2, 175, 24), CRect(175, 2, 198, 24)}},
      {"10 free over three: 3, 3, 4", {S, S, S}, 83,
       {CRect(2, 2, 28, 24), CRect(28, 2, 54, 24), CRect(54, 2, 81, 24)}},
      {"the stretch ends at the right-aligned", {S, 0, R}, 100,
       {CRect(2, 2, 52, 24), CRect(52, 2, 75, 24), CRect(75, 2, 98, 24)}},
      {"right-aligned and stretched: moved, nothing left to share", {0, R | S}, 60,
       {CRect(2, 2, 25, 24), CRect(35, 2, 58, 24)}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    CKTPControlLayout layout = Layout(std::string(c.flags.size(), 'b').c_str());
    for (size_t i = 0; i < c.flags.size(); ++i) {
      layout.m_arrRecords[i].dwFlags = c.flags[i];
      layout.m_arrRecords[i].rcControl = CRect(CPoint(2 + 23 * static_cast<int>(i), 2), CSize(23, 22));
    }
    layout.AlignRightAndStretch(c.width, 26, CRect(2, 2, 2, 2), LM_HORZDOCK);
    for (size_t i = 0; i < c.rects.size(); ++i) {
      EXPECT_EQ(c.rects[i], layout.m_arrRecords[i].rcControl) << "record " << i;
    }
  }
}

// Large buttons shrink three at a time from the end: all large first, then
// mixed, then a stacked column of icon-and-caption to icons; with mode 0x80
// what still does not fit hides.
TEST(CommandBarLayoutRecords, LargeButtons_ReduceStepByStep) {
  struct Case {
    const char* name;
    const char* kinds;
    int available;
    DWORD mode;
    const char* styles;
    const char* hidden;
    CSize extent;
    BOOL stretched;
  };
  const Case cases[] = {
      {"fits as large buttons", "LLLL", 176, 0, "4444", "....", CSize(176, 67), FALSE},
      {"last three to icon and caption, stacked", "LLLL", 150, 0, "4333", "....", CSize(95, 67), TRUE},
      {"then the mixed three, then icons", "LLLL", 90, 0, "2223", "....", CSize(74, 67), TRUE},
      // 44 x 3 + 6 + 51: the three after the gap go first, the three before next.
      {"a group start may lead its three, not split them", "LLLGLL", 120, 0, "333333", "......",
       CSize(51 + 6 + 51, 67), TRUE},
      {"no three without a group inside: nothing to do", "LLGL", 80, 0, "4444", "....", CSize(182, 67), TRUE},
      {"no icons: icon and caption from the start", "bbbb", 200, 0, "3333", "....", CSize(102, 67), FALSE},
      {"hide what still does not fit", "LLLL", 40, KTP_LM_HIDEWRAP, "2222", "...x", CSize(23, 67), TRUE},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    CKTPControlLayout layout = Layout(c.kinds);
    CStyleSizes sizes;
    layout.m_pMeasure = &sizes;
    layout.m_nColumnHeight = 67;
    layout.m_nGroupGap = 6;
    for (KTPCONTROLLAYOUTRECORD& rec : layout.m_arrRecords) rec.nMeasuredStyle = -1;
    DWORD dwMode = c.mode;
    EXPECT_EQ(c.extent, layout.LayoutLargeButtons(c.available, dwMode));
    EXPECT_EQ(c.styles, Styles(layout));
    std::string hidden;
    for (const KTPCONTROLLAYOUTRECORD& rec : layout.m_arrRecords) hidden += rec.bHide ? 'x' : '.';
    EXPECT_EQ(c.hidden, hidden);
    EXPECT_EQ(c.stretched, (dwMode & LM_STRETCH) != 0);
  }
}

// Columns of large buttons run down a vertical bar and stack leftwards.
TEST(CommandBarLayoutRecords, LargeButtons_VerticalTurnsColumns) {
  CKTPControlLayout layout = Layout("Lbbb");
  CStyleSizes sizes;
  layout.m_pMeasure = &sizes;
  layout.m_nColumnHeight = 67;
  for (KTPCONTROLLAYOUTRECORD& rec : layout.m_arrRecords) {
    rec.nStyle = rec.bLargeIcon ? ktpButtonIconAndCaptionBelow : ktpButtonIconAndCaption;
    rec.nMeasuredStyle = -1;
  }
  // Along a vertical bar a size's height runs down and its width across:
  // the large one is 66 down and 44 across; the icon-and-caption ones 22
  // down and 51 across, too wide to stack in a 67 column.
  EXPECT_EQ(CSize(67, 66 + 3 * 22), layout.PlaceLargeButtons(TRUE));
  EXPECT_EQ(CRect(-44, 0, 0, 66), layout.m_arrRecords[0].rcControl);
  EXPECT_EQ(CRect(-51, 66, 0, 88), layout.m_arrRecords[1].rcControl);
  EXPECT_EQ(CRect(-51, 110, 0, 132), layout.m_arrRecords[3].rcControl);
}
