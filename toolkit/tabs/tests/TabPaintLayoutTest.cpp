// The layouts of a tab row: tab rectangles, arrows and client area for each
// layout and position, from exact tab lengths.
#include <gtest/gtest.h>

#include <ostream>
#include <vector>

#include "toolkit/common/system/KTPDpi.h"
#include "toolkit/tabs/tests/TabPaintTestHost.h"

using tabs_test::CTestTabManager;

namespace {

struct ArrowState {
  bool visible;
  bool enabled;
};

struct LayoutCase {
  const char* name;
  int layout;
  int position;
  CRect control;
  std::vector<int> lengths;
  int selected;  // -1: none
  int offset;    // scroll offset asked for after the tabs are in
  std::vector<CRect> expectedTabs;
  ArrowState left, right;
  CRect expectedClient;
  int expectedOffset = 0;
  int clientFrame = 2;
  BOOL showTabs = TRUE;
  BOOL keepRowOrder = FALSE;
  CRect headerMargin = CRect(0, 0, 0, 0);
};

// Failures name the case rather than dump its bytes.
void PrintTo(const LayoutCase& c, std::ostream* os) { *os << c.name; }

const ArrowState kHidden{false, false};

std::vector<LayoutCase> Cases() {
  return {
      {"AutoSizeFits", ktpTabLayoutAutoSize, ktpTabPositionTop, CRect(0, 0, 200, 100), {50, 50}, -1, 0,
       {CRect(0, 0, 50, 20), CRect(50, 0, 100, 20)}, kHidden, {false, true}, CRect(0, 19, 200, 100)},
      {"AutoSizeOverflowShowsArrows", ktpTabLayoutAutoSize, ktpTabPositionTop, CRect(0, 0, 200, 100), {80, 80, 80},
       -1, 0, {CRect(0, 0, 80, 20), CRect(80, 0, 160, 20), CRect(160, 0, 240, 20)}, {true, false}, {true, true},
       CRect(0, 19, 200, 100)},
      {"ClientFrameTakesTwoPixels", ktpTabLayoutAutoSize, ktpTabPositionTop, CRect(0, 0, 200, 100), {50}, -1, 0,
       {CRect(0, 0, 50, 20)}, kHidden, {false, true}, CRect(2, 21, 198, 98), 0, 0},
      {"LeftRow", ktpTabLayoutAutoSize, ktpTabPositionLeft, CRect(0, 0, 100, 200), {50, 50}, -1, 0,
       {CRect(0, 0, 20, 50), CRect(0, 50, 20, 100)}, kHidden, {false, true}, CRect(19, 0, 100, 200)},
      {"BottomRow", ktpTabLayoutAutoSize, ktpTabPositionBottom, CRect(0, 0, 200, 100), {50, 50}, -1, 0,
       {CRect(0, 80, 50, 100), CRect(50, 80, 100, 100)}, kHidden, {false, true}, CRect(0, 0, 200, 81)},
      {"RightRow", ktpTabLayoutAutoSize, ktpTabPositionRight, CRect(0, 0, 100, 200), {50, 50}, -1, 0,
       {CRect(80, 0, 100, 50), CRect(80, 50, 100, 100)}, kHidden, {false, true}, CRect(0, 0, 81, 200)},
      // 30 keeps its length; 2 x 50 >= 90, so 50 and 100 share 90.
      {"SizeToFitSharesTheRest", ktpTabLayoutSizeToFit, ktpTabPositionTop, CRect(0, 0, 120, 100), {30, 50, 100}, -1,
       0, {CRect(0, 0, 30, 20), CRect(30, 0, 75, 20), CRect(75, 0, 120, 20)}, kHidden, kHidden,
       CRect(0, 19, 120, 100)},
      // A header narrower than its margins leaves the tabs no room at all,
      // never a negative length.
      {"SizeToFitNarrowerThanMargins", ktpTabLayoutSizeToFit, ktpTabPositionTop, CRect(0, 0, 3, 100), {30, 50}, -1,
       0, {CRect(2, 2, 2, 22), CRect(2, 2, 2, 22)}, kHidden, kHidden, CRect(0, 21, 3, 100), 0, 2, TRUE, FALSE,
       CRect(2, 2, 4, 0)},
      // Two rows of two, stretched to 100; the selected tab's row (the
      // second) is brought next to the client.
      {"MultiRowSelectedRowNextToClient", ktpTabLayoutMultiRow, ktpTabPositionTop, CRect(0, 0, 200, 100),
       {60, 60, 60, 60}, 2, 0,
       {CRect(0, 0, 100, 20), CRect(100, 0, 200, 20), CRect(0, 18, 100, 38), CRect(100, 18, 200, 38)}, kHidden,
       kHidden, CRect(0, 37, 200, 100)},
      {"MultiRowKeepsRowOrder", ktpTabLayoutMultiRow, ktpTabPositionTop, CRect(0, 0, 200, 100), {60, 60, 60, 60}, 2,
       0, {CRect(0, 18, 100, 38), CRect(100, 18, 200, 38), CRect(0, 0, 100, 20), CRect(100, 0, 200, 20)}, kHidden,
       kHidden, CRect(0, 37, 200, 100), 0, 2, TRUE, TRUE},
      {"MultiRowBottom", ktpTabLayoutMultiRow, ktpTabPositionBottom, CRect(0, 0, 200, 100), {60, 60, 60, 60}, 0, 0,
       {CRect(0, 62, 100, 82), CRect(100, 62, 200, 82), CRect(0, 80, 100, 100), CRect(100, 80, 200, 100)}, kHidden,
       kHidden, CRect(0, 0, 200, 63)},
      // The tabs stand on the client side of a header as thick as the
      // longest tab, one row height apart.
      {"RotatedTop", ktpTabLayoutRotated, ktpTabPositionTop, CRect(0, 0, 200, 100), {40, 60}, -1, 0,
       {CRect(0, 20, 20, 60), CRect(20, 0, 40, 60)}, kHidden, {false, true}, CRect(0, 59, 200, 100)},
      {"ShowTabsOff", ktpTabLayoutAutoSize, ktpTabPositionTop, CRect(0, 0, 200, 100), {50, 50}, -1, 0,
       {CRect(0, 0, 0, 0), CRect(0, 0, 0, 0)}, kHidden, kHidden, CRect(0, 0, 200, 100), 0, 2, FALSE},
      // Scrolled further than needed: pulled back so that the row ends at
      // the header's end (before the two 14-pixel arrows and the pixel
      // they cost)...
      {"ScrollOffsetPulledBack", ktpTabLayoutAutoSize, ktpTabPositionTop, CRect(0, 0, 200, 100), {100, 100}, -1, -40,
       {CRect(-29, 0, 71, 20), CRect(71, 0, 171, 20)}, {true, true}, {true, false}, CRect(0, 19, 200, 100), -29},
      // ...but never above 0.
      {"ScrollOffsetNeverAboveZero", ktpTabLayoutAutoSize, ktpTabPositionTop, CRect(0, 0, 200, 100), {50, 50}, -1,
       -40, {CRect(0, 0, 50, 20), CRect(50, 0, 100, 20)}, kHidden, {false, true}, CRect(0, 19, 200, 100), 0},
  };
}

class TabPaintLayout : public ::testing::TestWithParam<LayoutCase> {};

TEST_P(TabPaintLayout, TabsArrowsAndClient) {
  const LayoutCase& c = GetParam();
  CKTPTabPaintManager pm;
  tabs_test::CTestAppearance* pAppearance = tabs_test::InstallTestAppearance(pm);
  pAppearance->m_rcHeaderMargin = c.headerMargin;
  pm.SetLayout(c.layout);
  pm.SetPosition(c.position);
  pm.m_nClientFrame = c.clientFrame;
  pm.m_bShowTabs = c.showTabs;
  pm.m_bKeepRowOrder = c.keepRowOrder;

  CTestTabManager host(&pm, c.control);
  for (int nLength : c.lengths) host.Add(nLength);
  if (c.selected >= 0) host.SetSelectedItem(host.GetItem(c.selected));
  if (c.offset != 0) host.SetScrollOffset(c.offset);
  host.Reposition();

  ASSERT_EQ(static_cast<int>(c.expectedTabs.size()), host.GetItemCount());
  for (int i = 0; i < host.GetItemCount(); i++) EXPECT_EQ(c.expectedTabs[i], host.GetItem(i)->GetRect()) << "tab " << i;
  const CKTPTabManagerNavigateButton* pLeft = host.FindNavigateButton(ktpTabNavigateButtonLeft);
  const CKTPTabManagerNavigateButton* pRight = host.FindNavigateButton(ktpTabNavigateButtonRight);
  ASSERT_TRUE(pLeft && pRight);
  EXPECT_EQ(c.left.visible, !!pLeft->IsVisible());
  EXPECT_EQ(c.right.visible, !!pRight->IsVisible());
  if (c.left.visible) {
    EXPECT_EQ(c.left.enabled, !!pLeft->IsEnabled());
  }
  if (c.right.visible) {
    EXPECT_EQ(c.right.enabled, !!pRight->IsEnabled());
  }
  EXPECT_EQ(c.expectedClient, host.m_rcResult);
  EXPECT_EQ(c.expectedClient, host.GetClientRect());
  EXPECT_EQ(c.expectedOffset, host.GetScrollOffset());
}

INSTANTIATE_TEST_SUITE_P(Layouts, TabPaintLayout, ::testing::ValuesIn(Cases()),
                         [](const ::testing::TestParamInfo<LayoutCase>& info) { return info.param.name; });

// The fixed layout: the fixed width plus the button margins, then the
// minimum and maximum tab widths.
TEST(TabPaintLayoutFixed, FixedWidthClampedByMinimumAndMaximum) {
  struct Case {
    int minimum, maximum, expected;
  } cases[] = {{0, 0, 74}, {80, 0, 80}, {0, 60, 60}};
  for (const Case& c : cases) {
    CKTPTabPaintManager pm;
    tabs_test::InstallTestAppearance(pm);
    pm.SetLayout(ktpTabLayoutFixed);
    pm.m_nFixedTabWidth = 70;
    pm.m_rcButtonMargin.SetRect(2, 0, 2, 0);
    pm.m_nMinTabWidth = c.minimum;
    pm.m_nMaxTabWidth = c.maximum;
    CTestTabManager host(&pm, CRect(0, 0, 400, 100));
    host.Add(0, L"One");
    host.Add(0, L"A much longer caption");
    host.Reposition();
    for (int i = 0; i < 2; i++) EXPECT_EQ(c.expected, host.GetItem(i)->GetRect().Width()) << c.minimum << "/" << c.maximum;
  }
}

// The compressed layout: other tabs keep room for their icon only, the
// selected tab for the widest caption of the row.
TEST(TabPaintLayoutCompressed, SelectedTabAsLongAsTheWidestCaption) {
  CKTPTabPaintManager pm;
  tabs_test::InstallTestAppearance(pm);
  pm.SetLayout(ktpTabLayoutCompressed);
  CTestTabManager host(&pm, CRect(0, 0, 600, 100));
  const wchar_t* captions[] = {L"Ab", L"A far longer caption", L"Mid caption"};
  for (const wchar_t* caption : captions) host.Add(0, caption);
  host.SetSelectedItem(host.GetItem(2));
  host.Reposition();

  CDC& dc = host.DC();
  HGDIOBJ hOld = ::SelectObject(dc.GetSafeHdc(), pm.GetFont()->m_hObject);
  int nWidest = 0;
  for (const wchar_t* caption : captions) {
    CRect rc(0, 0, 0, 0);
    dc.DrawText(caption, -1, rc, DT_CALCRECT | DT_SINGLELINE | DT_NOPREFIX | DT_NOCLIP);
    nWidest = std::max(nWidest, static_cast<int>(rc.Width()));
  }
  ::SelectObject(dc.GetSafeHdc(), hOld);

  const int nIconOnly = pm.m_szIcon.cx + KTPDpiHelper()->ScaleX(8);
  EXPECT_EQ(nIconOnly, host.GetItem(0)->GetRect().Width());
  EXPECT_EQ(nIconOnly, host.GetItem(1)->GetRect().Width());
  EXPECT_EQ(pm.m_rcTextMargin.left + pm.m_rcTextMargin.right + nWidest, host.GetItem(2)->GetRect().Width());
}

// Selecting a tab beyond the header's end scrolls it into view.
TEST(TabPaintLayoutScroll, SelectingAHiddenTabScrollsItIntoView) {
  CKTPTabPaintManager pm;
  tabs_test::InstallTestAppearance(pm);
  CTestTabManager host(&pm, CRect(0, 0, 200, 100));
  for (int i = 0; i < 5; i++) host.Add(80);
  host.SetSelectedItem(host.GetItem(4));
  const CRect rcHeader = host.GetHeaderRect();
  const CRect rcItem = host.GetItem(4)->GetRect();
  EXPECT_LT(host.GetScrollOffset(), 0);
  EXPECT_LE(rcItem.right, rcHeader.right);
  EXPECT_GE(rcItem.left, rcHeader.left);
}

}  // namespace
