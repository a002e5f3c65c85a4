// The backstage view's rules without windows: the menu column's layout at
// 96 DPI, the scroll position kept when the view's height changes, the
// keyboard-tip assignment table and the matching of typed keys.
#include <gtest/gtest.h>

#include <vector>

#include "toolkit/common/system/KTPDpi.h"
#include "toolkit/ribbon/backstage/KTPRibbonBackstageLogic.h"
#include "toolkit/ribbon/backstage/KTPRibbonBackstagePaintManager.h"

using namespace ktp_backstage;

namespace {

MenuMetrics PainterMetrics() {
  CKTPRibbonBackstageViewThemeResource painter;
  return {painter.GetCommandHeight(), painter.GetCommandSpacing(), painter.GetTabHeight(), painter.GetTabSpacing(),
          painter.GetMenuItemMargin(), painter.GetSeparatorHeight(), KTPDpiHelper()->ScaleY(7)};
}

// Letters and digits are their own keys; nothing else has one.
UINT TestKey(wchar_t ch) {
  if (ch >= L'a' && ch <= L'z') return ch - L'a' + L'A';
  if ((ch >= L'A' && ch <= L'Z') || (ch >= L'0' && ch <= L'9')) return ch;
  return 0;
}

}  // namespace

TEST(RibbonBackstageLayout, At96DpiCommandsAndTabsStackFromSevenWithTheirGaps) {
  ASSERT_EQ(KTPDpiHelper()->ScaleY(100), 100) << "the layout figures are 96-DPI ones";
  std::vector<MenuItem> items = {
      {itemCommand, TRUE, {}}, {itemCommand, TRUE, {}},   {itemSeparator, TRUE, CRect(1, 2, 3, 4)},
      {itemTab, TRUE, {}},     {itemCommand, FALSE, {}},  {itemTab, TRUE, {}},
  };
  const int nContent = LayoutMenu(items, PainterMetrics(), 150, 0);
  EXPECT_EQ(items[0].rc, CRect(6, 7, 144, 33));    // command: 26 high, inset 6 on both sides
  EXPECT_EQ(items[1].rc, CRect(6, 35, 144, 61));   // 2 between commands
  EXPECT_EQ(items[2].rc, CRect(1, 2, 3, 4));       // a separator of height 0: no room, old rectangle
  EXPECT_EQ(items[3].rc, CRect(0, 63, 150, 100));  // tab: 37 high, full width
  EXPECT_EQ(items[4].rc, CRect(0, 0, 0, 0));       // hidden: not placed
  EXPECT_EQ(items[5].rc, CRect(0, 101, 150, 138)); // 1 between tabs
  EXPECT_EQ(nContent, 138);                        // no gap after the last item

  // Scrolled by 20, everything moves up by 20; the content height stays.
  EXPECT_EQ(LayoutMenu(items, PainterMetrics(), 150, 20), 138);
  EXPECT_EQ(items[0].rc.top, -13);
  EXPECT_EQ(items[5].rc.top, 81);
}

TEST(RibbonBackstageLayout, ScrollPositionReanchorsWhenTheViewChangesHeight) {
  struct Row {
    int nScroll, nOldPage, nPage, nContent, nExpected;
  } rows[] = {
      {0, 300, 200, 500, 0},      // at the top: stays at the top
      {300, 200, 150, 500, 350},  // at the bottom, shrinking: the bottom stays in view
      {100, 200, 150, 500, 150},  // in the middle: the bottom edge keeps its content
      {300, 200, 400, 500, 100},  // growing: clamped to the content
      {300, 200, 600, 500, 0},    // everything fits: back to 0
      {10, 200, 450, 500, 0},     // re-anchoring would go above the top
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(testing::Message() << row.nScroll << " " << row.nOldPage << "->" << row.nPage);
    EXPECT_EQ(ReanchorScroll(row.nScroll, row.nOldPage, row.nPage, row.nContent), row.nExpected);
  }
}

TEST(RibbonBackstageKeyTips, AssignmentTable) {
  struct Row {
    const char* what;
    std::vector<CString> own, captions, expected;
  } rows[] = {
      {"distinct first letters", {L"", L"", L""}, {L"Open", L"Save", L"Print"}, {L"O", L"S", L"P"}},
      {"accelerators win over first letters", {L"", L""}, {L"&Open", L"Sa&ve"}, {L"O", L"V"}},
      {"a clash: both become two-letter tips", {L"", L""}, {L"&Print", L"&Prepare"}, {L"PR", L"PE"}},
      {"a two-letter clash extends with the next caption letter",
       {L"", L"", L""}, {L"&Save", L"&Save As", L"&Send"}, {L"SA", L"SV", L"SE"}},
      {"explicit two-letter tips sharing a letter stay", {L"FX", L"FY"}, {L"Fax", L"Fly"}, {L"FX", L"FY"}},
      {"an explicit two-letter tip of its own letter is cut", {L"QZ", L""}, {L"Quit", L"Info"}, {L"Q", L"I"}},
      {"a tip longer than two in a clash is cut to two", {L"ABC", L"AD"}, {L"x", L"y"}, {L"AB", L"AD"}},
      {"no accelerator: the first free caption letter",
       {L"", L"", L""}, {L"&Open", L"Options", L"O p"}, {L"O", L"P", L"1"}},
      {"spaces and doubled ampersands are skipped", {L"N", L""}, {L"New", L" &&N&&e"}, {L"N", L"E"}},
      {"lower-case own tips are upper-cased", {L"h", L""}, {L"Help", L"Exit"}, {L"H", L"E"}},
      // An explicit two-letter tip is remembered, so an extended tip never repeats it.
      {"an extension never repeats an explicit tip", {L"FX", L""}, {L"Fax", L"&Fxa"}, {L"FX", L"FA"}},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.what);
    const std::vector<CString> tips = AssignKeyboardTips(row.own, row.captions, TestKey);
    ASSERT_EQ(tips.size(), row.expected.size());
    for (size_t i = 0; i < tips.size(); ++i) EXPECT_STREQ(tips[i], row.expected[i]) << "item " << i;
  }
}

TEST(RibbonBackstageKeyTips, DigitsOnceEveryCaptionLetterIsTakenAndNothingAfterNine) {
  std::vector<CString> own(12), captions(12, CString(L"A"));
  const std::vector<CString> tips = AssignKeyboardTips(own, captions, TestKey);
  EXPECT_STREQ(tips[0], L"A");
  for (int i = 1; i <= 9; ++i) EXPECT_STREQ(tips[i], CString(static_cast<wchar_t>(L'0' + i))) << i;
  EXPECT_STREQ(tips[10], L"");
  EXPECT_STREQ(tips[11], L"");
}

TEST(RibbonBackstageKeyTips, TwoKeystrokesRunATwoLetterTipOneKeystrokeAOneLetterTip) {
  const std::vector<TipTarget> targets = {
      {L"PR", TRUE, TRUE}, {L"PE", TRUE, FALSE}, {L"S", TRUE, TRUE}, {L"D", FALSE, TRUE}, {L"I", TRUE, FALSE}};
  wchar_t chFirst = 0;
  int nIndex = -1;
  EXPECT_EQ(MatchKeyboardTip(targets, 1, chFirst, 'P', &nIndex), tipTwoLetterStarted);
  EXPECT_EQ(chFirst, L'P');
  EXPECT_EQ(MatchKeyboardTip(targets, 2, chFirst, 'E', &nIndex), tipSelectTab);
  EXPECT_EQ(nIndex, 1);
  EXPECT_EQ(chFirst, 0);
  chFirst = L'P';
  EXPECT_EQ(MatchKeyboardTip(targets, 2, chFirst, 'R', &nIndex), tipExecute);
  EXPECT_EQ(nIndex, 0);
  chFirst = L'P';
  EXPECT_EQ(MatchKeyboardTip(targets, 2, chFirst, 'S', &nIndex), tipNoMatch) << "only second letters count now";
  chFirst = 0;
  EXPECT_EQ(MatchKeyboardTip(targets, 0, chFirst, 'S', &nIndex), tipExecute);
  EXPECT_EQ(MatchKeyboardTip(targets, 1, chFirst, 'D', &nIndex), tipNothing) << "disabled";
  EXPECT_EQ(MatchKeyboardTip(targets, 1, chFirst, 'I', &nIndex), tipSelectTab);
  EXPECT_EQ(MatchKeyboardTip(targets, 1, chFirst, 'Z', &nIndex), tipNoMatch);
  chFirst = L'P';
  EXPECT_EQ(MatchKeyboardTip(targets, 3, chFirst, 'P', &nIndex), tipNoMatch);
  EXPECT_EQ(chFirst, 0) << "outside states 0 to 2 the typed letter is forgotten";
}
