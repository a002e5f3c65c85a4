// The gallery control: its layout (rows, wrapping, full-row items, labels
// shown and hidden), hit tests while scrolled, the keyboard's row, column
// and page navigation, EnsureVisible bringing a group's label along, the
// order of the live-preview notifications while the mouse hovers, presses
// and drags, and the collapse into a popup button.
//
// Every gallery here is laid out at 96 DPI with the collection's 20 x 20
// items and 20-pixel labels.
#include <gtest/gtest.h>

#include <windows.h>

#include "toolkit/commandbars/controls/KTPControlPopup.h"
#include "CommandBarGalleryKit.h"

using gallery_test::GalleryHost;
using gallery_test::kGalleryId;

namespace {

// The control spans (10, 5)-(110, 65): an item area of 100 x 60 without
// borders or scroll bar, five items to a row.
const CRect kGalleryRect(10, 5, 110, 65);

// A label, six items (the fifth reaches the right edge exactly, the sixth
// wraps), a full-row item 30 high, a short item 25 x 10 beside a 20 x 20
// one, a second label and one more item.
void FillGrouped(GalleryHost& host) {
  host.pItems->AddLabel(L"First");
  host.AddItems(6);
  host.pItems->AddItem(L"Wide", 100)->SetSize(CSize(0, 30));
  host.pItems->AddItem(L"Short", 101)->SetSize(CSize(25, 10));
  host.pItems->AddItem(L"Next", 102);
  host.pItems->AddLabel(L"Second");
  host.pItems->AddItem(L"Last", 103);
}

void Place(GalleryHost& host, BOOL bShowLabels = TRUE) {
  host.pGallery->ShowScrollBar(FALSE);
  host.pGallery->ShowLabels(bShowLabels);
  host.pGallery->SetRect(kGalleryRect);
  host.pGallery->Reposition();
}

struct Expected {
  int nIndex;
  CRect rc;
  int bBeginRow;
};

void ExpectPositions(const CKTPControlGallery* pGallery, std::initializer_list<Expected> expected) {
  for (const Expected& e : expected) {
    SCOPED_TRACE(testing::Message() << "position " << e.nIndex);
    ASSERT_LT(e.nIndex, pGallery->GetPositionCount());
    const auto& pos = pGallery->GetPosition(e.nIndex);
    EXPECT_EQ(CRect(pos.rcItem), e.rc);
    EXPECT_EQ(pos.bBeginRow, e.bBeginRow);
  }
}

}  // namespace

TEST(Gallery, LaysOutRowsLabelsAndFullRowItems) {
  GalleryHost host;
  FillGrouped(host);
  Place(host);
  ASSERT_EQ(host.pGallery->GetPositionCount(), 12);
  ExpectPositions(host.pGallery,
                  {
                      {0, CRect(10, 5, 110, 25), 1},     // label across the area
                      {1, CRect(10, 26, 30, 46), 1},     // a row starts 1 pixel below a label
                      {5, CRect(90, 26, 110, 46), 0},    // exactly reaching the edge stays
                      {6, CRect(10, 46, 30, 66), 1},     // passing it wraps
                      {7, CRect(10, 66, 110, 96), 1},    // width 0: the whole row
                      {8, CRect(10, 96, 35, 106), 1},    // a short item keeps its height
                      {9, CRect(35, 96, 55, 116), 0},    // ...the row takes the tallest
                      {10, CRect(10, 116, 110, 136), 1},  // below the row's full height
                      {11, CRect(10, 137, 30, 157), 1},
                  });
  EXPECT_EQ(host.pGallery->GetTotalHeight(), 152);
  EXPECT_EQ(host.pGallery->GetMaxScrollPos(), 92);
}

TEST(Gallery, HiddenLabelsTakeNoRoomAndStartNoRow) {
  GalleryHost host;
  FillGrouped(host);
  Place(host, FALSE);
  EXPECT_TRUE(::IsRectEmpty(&host.pGallery->GetPosition(0).rcItem));
  EXPECT_TRUE(::IsRectEmpty(&host.pGallery->GetPosition(10).rcItem));
  ExpectPositions(host.pGallery, {
                                     {1, CRect(10, 5, 30, 25), 1},
                                     {6, CRect(10, 25, 30, 45), 1},
                                     {9, CRect(35, 75, 55, 95), 0},
                                     {11, CRect(55, 75, 75, 95), 0},  // the label between did not break the row
                                 });
  EXPECT_EQ(host.pGallery->GetTotalHeight(), 90);
  // A hidden label is never hit and the column walk passes over it.
  EXPECT_EQ(host.pGallery->HitTestItem(CPoint(10, 5)), 1);
}

TEST(Gallery, EmptyOrUnattachedGalleryHasNothingToWalk) {
  GalleryHost host;
  Place(host);
  EXPECT_EQ(host.pGallery->GetTotalHeight(), 0);
  EXPECT_LT(host.pGallery->GetMaxScrollPos(), 0);
  host.pGallery->ScrollTo(50);
  EXPECT_EQ(host.pGallery->GetScrollPos(), 0);
  for (int nDirection : {-1, 1}) {
    EXPECT_EQ(host.pGallery->GetNextItem(-1, nDirection), -1);
    EXPECT_EQ(host.pGallery->GetNextInRow(0, nDirection), -1);
    EXPECT_EQ(host.pGallery->GetNextInColumn(-1, nDirection), -1);
    EXPECT_EQ(host.pGallery->GetNextInPage(-1, nDirection), -1);
  }
  EXPECT_EQ(host.pGallery->HitTestItem(CPoint(20, 20)), -1);
  EXPECT_EQ(host.pGallery->FindItem(-1, L"Item", FALSE), -1);
}

TEST(Gallery, HitTestsFollowTheScrollPosition) {
  GalleryHost host;
  FillGrouped(host);
  Place(host);
  host.pItems->GetItem(3)->SetEnabled(FALSE);
  const struct {
    int nScroll;
    CPoint pt;
    int nExpected;
  } cases[] = {
      {0, CPoint(15, 30), 1},    {0, CPoint(55, 30), -1},   // disabled item
      {0, CPoint(40, 10), -1},   // label
      {50, CPoint(40, 20), 7},   {50, CPoint(15, 50), 8},   {50, CPoint(40, 50), 9},
      {50, CPoint(60, 50), -1},  // beside the short row's items
      {50, CPoint(15, 60), -1},  // under the short item, inside its row
      {92, CPoint(15, 50), 11},  {92, CPoint(50, 30), -1},  // second label
      {1000, CPoint(15, 50), 11},  // clamped to the largest position
      {-7, CPoint(15, 30), 1},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << "scroll " << c.nScroll << " at " << c.pt.x << "," << c.pt.y);
    host.pGallery->ScrollTo(c.nScroll);
    CRect rcHit;
    EXPECT_EQ(host.pGallery->HitTestItem(c.pt, &rcHit), c.nExpected);
    if (c.nExpected >= 0) {
      CRect rcExpected(host.pGallery->GetPosition(c.nExpected).rcItem);
      rcExpected.OffsetRect(0, -host.pGallery->GetScrollPos());
      EXPECT_EQ(rcHit, rcExpected);
    }
  }
  host.pGallery->SetEnabled(FALSE);
  EXPECT_EQ(host.pGallery->HitTestItem(CPoint(15, 30)), -1);
}

TEST(Gallery, NavigatesRowsColumnsAndPages) {
  GalleryHost host;
  host.AddItems(30);  // six rows of five
  Place(host);
  auto* g = host.pGallery;
  const struct {
    const char* name;
    int (CKTPControlGallery::*pfn)(int, int) const;
    int nIndex, nDirection, nExpected;
  } cases[] = {
      {"row: next", &CKTPControlGallery::GetNextInRow, 2, 1, 3},
      {"row: end wraps to its start", &CKTPControlGallery::GetNextInRow, 4, 1, 0},
      {"row: start wraps to its end", &CKTPControlGallery::GetNextInRow, 5, -1, 9},
      {"row: previous", &CKTPControlGallery::GetNextInRow, 7, -1, 6},
      {"row: none selected", &CKTPControlGallery::GetNextInRow, -1, 1, -1},
      {"column: down", &CKTPControlGallery::GetNextInColumn, 1, 1, 6},
      {"column: up", &CKTPControlGallery::GetNextInColumn, 6, -1, 1},
      {"column: past the bottom", &CKTPControlGallery::GetNextInColumn, 27, 1, -1},
      {"column: none selected goes to the first", &CKTPControlGallery::GetNextInColumn, -1, 1, 0},
      {"page down from the top", &CKTPControlGallery::GetNextInPage, 0, 1, 14},
      {"page down again", &CKTPControlGallery::GetNextInPage, 14, 1, 24},
      {"page up", &CKTPControlGallery::GetNextInPage, 24, -1, 10},
      {"page down at the end stays", &CKTPControlGallery::GetNextInPage, 29, 1, 29},
      {"item: wraps forward", &CKTPControlGallery::GetNextItem, 29, 1, 0},
      {"item: wraps backward", &CKTPControlGallery::GetNextItem, 0, -1, 29},
      {"item: from none backward is the last", &CKTPControlGallery::GetNextItem, -1, -1, 29},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ((g->*c.pfn)(c.nIndex, c.nDirection), c.nExpected);
  }
}

TEST(Gallery, ItemWalkSkipsLabels) {
  GalleryHost host;
  FillGrouped(host);
  Place(host);
  EXPECT_EQ(host.pGallery->GetNextItem(-1, 1), 1);
  EXPECT_EQ(host.pGallery->GetNextItem(9, 1), 11);
  EXPECT_EQ(host.pGallery->GetNextItem(11, 1), 1);
  EXPECT_EQ(host.pGallery->GetNextItem(1, -1), 11);
  EXPECT_EQ(host.pGallery->GetNextInColumn(6, -1), 1);
}

TEST(Gallery, KeysMoveTheSelectionAndSayWhetherTheyWereTaken) {
  GalleryHost host;
  host.AddItems(30);
  Place(host);
  auto* g = host.pGallery;
  host.bar.SetSelected(g->GetIndex(), TRUE);  // keyboard selection: the first item
  ASSERT_TRUE(g->IsFocused());
  EXPECT_EQ(g->GetSelectedItem(), 0);
  const struct {
    const char* name;
    UINT nKey;
    int nBefore;
    BOOL bTaken;
    int nAfter;
  } cases[] = {
      {"right", VK_RIGHT, 0, TRUE, 1},
      {"down", VK_DOWN, 1, TRUE, 6},
      {"page down", VK_NEXT, 6, TRUE, 19},
      {"end", VK_END, 6, TRUE, 29},
      {"home", VK_HOME, 17, TRUE, 0},
      {"tab", VK_TAB, 3, TRUE, 4},
      {"tab from the last is the bar's", VK_TAB, 29, FALSE, 29},
      {"up from the top row wraps in a lone gallery", VK_UP, 2, TRUE, 29},
      {"down past the bottom wraps to the first", VK_DOWN, 27, TRUE, 0},
      {"other keys are not taken", 'A', 5, FALSE, 5},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    g->SetSelectedItem(c.nBefore);
    EXPECT_EQ(g->OnHookKeyDown(c.nKey, 0), c.bTaken);
    EXPECT_EQ(g->GetSelectedItem(), c.nAfter);
  }
  // With another control below, Down at the bottom goes to the bar.
  host.bar.GetControls()->Add(ktpControlButton, 77);
  g->SetSelectedItem(27);
  EXPECT_FALSE(g->OnHookKeyDown(VK_DOWN, 0));
  EXPECT_EQ(g->GetSelectedItem(), 27);
  // A selection made by keys scrolls into view.
  g->SetSelectedItem(29);
  EXPECT_EQ(g->GetScrollPos(), g->GetMaxScrollPos());
}

TEST(Gallery, EnsureVisibleScrollsTheLeastAndBringsTheLabelAlong) {
  GalleryHost host;
  FillGrouped(host);
  Place(host);
  auto* g = host.pGallery;
  const struct {
    const char* name;
    int nFrom, nIndex, nExpected;
  } cases[] = {
      {"below: its bottom to the area's bottom", 0, 11, 92},
      {"above: with its label", 92, 1, 0},
      {"above: the label too far to come along", 92, 9, 91},
      {"visible already: nothing moves", 40, 7, 40},
      {"out of range: nothing moves", 40, 12, 40},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    g->ScrollTo(c.nFrom);
    g->EnsureVisible(c.nIndex);
    EXPECT_EQ(g->GetScrollPos(), c.nExpected);
  }
  EXPECT_EQ(g->ScrollToItem(7), 0);
  EXPECT_EQ(g->GetScrollPos(), 66);
  EXPECT_EQ(g->ScrollToItem(-1), -1);
  EXPECT_EQ(g->ScrollToItem(12), -1);
}

TEST(Gallery, HoveringSendsPreviewNotificationsInOrder) {
  GalleryHost host;
  host.AddItems(10);
  Place(host);
  auto* g = host.pGallery;
  host.bar.SetSelected(g->GetIndex());
  host.TakeCodes();
  const CPoint ptItem2(55, 10), ptItem3(75, 10);

  g->OnMouseMove(ptItem2);
  EXPECT_EQ(host.TakeCodes(), (std::vector<UINT>{0x1015}));
  g->OnMouseHover();  // the bar's hover timer
  EXPECT_EQ(host.TakeCodes(), (std::vector<UINT>{0x1010, 0x1013}));
  g->OnMouseMove(ptItem3);
  EXPECT_EQ(host.TakeCodes(), (std::vector<UINT>{0x1013, 0x1015}));
  g->OnMouseMove(CPoint(-1, -1));  // the mouse left
  EXPECT_EQ(host.TakeCodes(), (std::vector<UINT>{0x1013, 0x1011, 0x1015}));
  EXPECT_TRUE(g->IsSelectionHidden());
  EXPECT_FALSE(g->IsPreviewActive());

  g->OnMouseMove(ptItem3);
  g->OnMouseHover();
  EXPECT_EQ(host.TakeCodes(), (std::vector<UINT>{0x1015, 0x1010, 0x1013}));
  g->OnMouseHover();  // a preview runs already
  EXPECT_TRUE(host.TakeCodes().empty());

  // Pressing and moving more than 4 pixels within the item reports a drag
  // once; the release still applies the preview and runs the command.
  g->OnClick(FALSE, CPoint(72, 10));
  g->OnMouseMove(CPoint(77, 10));
  g->OnMouseMove(CPoint(78, 10));
  g->OnLButtonUp(CPoint(78, 10));
  EXPECT_EQ(host.TakeCodes(), (std::vector<UINT>{0x1014, 0x1012}));
  EXPECT_EQ(host.site.m_commands, (std::vector<int>{kGalleryId}));
  EXPECT_EQ(g->GetSelectedItem(), 3);

  // Moving onto another item while pressed drops the press: no command.
  g->OnClick(FALSE, CPoint(72, 10));
  g->OnMouseMove(ptItem2);
  g->OnLButtonUp(ptItem2);
  EXPECT_EQ(host.site.m_commands.size(), 1u);
}

TEST(Gallery, KeyboardSelectionStartsAndChangesThePreview) {
  GalleryHost host;
  host.AddItems(10);
  Place(host);
  auto* g = host.pGallery;
  host.TakeCodes();
  g->SetSelectedItem(4);
  EXPECT_EQ(host.TakeCodes(), (std::vector<UINT>{0x1010, 0x1013, 0x1015}));
  g->SetSelectedItem(5);
  EXPECT_EQ(host.TakeCodes(), (std::vector<UINT>{0x1013, 0x1015}));
  g->SetSelectedItem(-1);
  EXPECT_EQ(host.TakeCodes(), (std::vector<UINT>{0x1013, 0x1011, 0x1015}));
  // Items changing cancel a running preview and reset the selection.
  g->SetSelectedItem(2);
  host.TakeCodes();
  host.pItems->AddItem(L"New", 99);
  EXPECT_EQ(host.TakeCodes(), (std::vector<UINT>{0x1011}));
  EXPECT_EQ(g->GetSelectedItem(), -1);
  EXPECT_EQ(g->GetScrollPos(), 0);
}

TEST(Gallery, FindsByPrefixOrWholeCaptionFromAfterTheStart) {
  GalleryHost host;
  for (LPCWSTR lpsz : {L"Red", L"Green", L"Blue", L"red dark", L"Black"}) host.pItems->AddItem(lpsz);
  Place(host);
  auto* g = host.pGallery;
  EXPECT_EQ(g->FindItem(-1, L"re", FALSE), 0);
  EXPECT_EQ(g->FindItem(0, L"re", FALSE), 3);
  EXPECT_EQ(g->FindItem(3, L"re", FALSE), 0);  // wraps
  EXPECT_EQ(g->FindItem(-1, L"RED", TRUE), 0);
  EXPECT_EQ(g->FindItem(0, L"red", TRUE), 0);  // once round, back to itself
  EXPECT_EQ(g->FindItem(-1, L"Bl", FALSE), 2);
  EXPECT_EQ(g->FindItem(-1, L"Blackest", FALSE), -1);
  EXPECT_EQ(g->FindItem(-1, L"", FALSE), -1);
  EXPECT_EQ(g->FindItem(-1, nullptr, FALSE), -1);
  EXPECT_EQ(g->FindItem(100, L"Green", TRUE), 1);
}

TEST(Gallery, CollapsesIntoAPopupButton) {
  GalleryHost host;
  host.AddItems(10);
  host.AttachPopup();
  Place(host);
  auto* g = host.pGallery;
  g->SetResizable(ktpGalleryResizeWidth | ktpGalleryResizeHeight);
  CClientDC dc(&host.bar);
  const CSize szGrid = g->GetSize(&dc);

  // A plain popup control of the same kind and caption, to compare with.
  auto* pButton = static_cast<CKTPControlPopup*>(host.bar.GetControls()->Add(new CKTPControlPopup, 0));
  pButton->SetType(ktpControlGallery);
  pButton->SetCaption(L"Styles");
  g->SetCaption(L"Styles");

  const struct {
    const char* name;
    int nStyle, nContainerStyle;
  } cases[] = {{"icon style", ktpButtonIcon, ktpButtonAutomatic}, {"large in a group", ktpButtonAutomatic, ktpButtonIconAndCaptionBelow}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    g->SetStyle(c.nStyle);
    g->SetContainerStyle(c.nContainerStyle);
    pButton->SetStyle(c.nStyle);
    pButton->SetContainerStyle(c.nContainerStyle);
    ASSERT_TRUE(g->IsShowAsButton());
    EXPECT_EQ(g->GetSize(&dc), pButton->GetSize(&dc));
    EXPECT_NE(g->GetSize(&dc), szGrid);
    EXPECT_EQ(g->GetWidth(), 120);  // kept for when it grows back
    EXPECT_EQ(g->HitTestItem(CPoint(15, 10)), -1);
    EXPECT_EQ(g->IsCustomizeResizeAllow(), 0);
    EXPECT_EQ(g->OnToolHitTest(CPoint(15, 10), nullptr), -1);
    host.bar.SetSelected(g->GetIndex(), TRUE);
    EXPECT_FALSE(g->IsFocused());
    EXPECT_FALSE(g->OnHookKeyDown(VK_RIGHT, 0));
    host.bar.SetSelected(-1);
    // It draws as a control of the look, not through the gallery painter.
    host.look->ResetCounters();
    g->Draw(&dc);
    EXPECT_EQ(host.look->m_nControlsDrawn, 1);
  }
  g->SetStyle(ktpButtonAutomatic);
  g->SetContainerStyle(ktpButtonAutomatic);
  EXPECT_FALSE(g->IsShowAsButton());
  EXPECT_EQ(g->GetSize(&dc), szGrid);
  EXPECT_EQ(g->IsCustomizeResizeAllow(), ktpGalleryResizeWidth | ktpGalleryResizeHeight);
}

TEST(Gallery, InlineScrollButtonsScrollByRowsAndOpenThePopup) {
  GalleryHost host;
  host.AddItems(30);
  host.AttachPopup();
  auto* g = host.pGallery;
  g->SetRect(CRect(10, 5, 126, 65));
  g->Reposition();
  CRect rcScroll;
  g->GetScrollRect(rcScroll);
  ASSERT_FALSE(rcScroll.IsRectEmpty());
  // Three buttons stacked on the right edge: up, down, the popup below.
  const int x = rcScroll.CenterPoint().x;
  EXPECT_EQ(g->HitTest(CPoint(x, rcScroll.top + 2)), ScrollHitFirstArrow);
  EXPECT_EQ(g->HitTest(CPoint(x, rcScroll.top + 25)), ScrollHitSecondArrow);
  EXPECT_EQ(g->HitTest(CPoint(x, rcScroll.bottom - 2)), ScrollHitPopup);
  EXPECT_FALSE(g->IsScrollButtonEnabled(ScrollHitFirstArrow));
  EXPECT_TRUE(g->IsScrollButtonEnabled(ScrollHitSecondArrow));
  // Page and thumb commands jump; a line down is animated by whole pixels
  // until it lands on the next row.
  g->ExecuteScroll(SB_PAGEDOWN, 0);
  EXPECT_EQ(g->GetScrollPos(), 60);
  g->ExecuteScroll(SB_THUMBTRACK, 0);
  EXPECT_EQ(g->GetScrollPos(), 0);
  g->ExecuteScroll(SB_LINEDOWN, 0);
  for (int i = 0; i < 100 && g->m_bAnimating; ++i) g->OnAnimationTick();
  EXPECT_FALSE(g->m_bAnimating);
  EXPECT_EQ(g->GetScrollPos(), 20);
  EXPECT_TRUE(g->IsScrollButtonEnabled(ScrollHitFirstArrow));
  g->ExecuteScroll(SB_BOTTOM, 0);
  EXPECT_EQ(g->GetScrollPos(), g->GetMaxScrollPos());
  EXPECT_FALSE(g->IsScrollButtonEnabled(ScrollHitSecondArrow));
}

// A popup bar holding a gallery shows the resize gripper the gallery allows:
// the corner with a resizable width, the strip for the height alone, none
// without items or when the gallery does not resize.
TEST(Gallery, PopupBarGripperFollowsTheGallery) {
  GalleryHost host;
  CKTPPopupBar* pPopup = CKTPPopupBar::CreatePopupBar(host.owner.get());
  auto* pGallery = static_cast<CKTPControlGallery*>(pPopup->GetControls()->Add(ktpControlGallery, kGalleryId));
  const struct {
    const char* name;
    int nResizable, nItems, nKind;
  } cases[] = {
      {"none", 0, 5, 0},
      {"height alone: the strip", ktpGalleryResizeHeight, 5, 2},
      {"width and height: the corner", ktpGalleryResizeWidth | ktpGalleryResizeHeight, 5, 1},
      {"width: the corner", ktpGalleryResizeWidth, 5, 1},
      {"no items: none", ktpGalleryResizeWidth | ktpGalleryResizeHeight, 0, 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    host.pItems->RemoveAll();
    host.AddItems(c.nItems);
    pGallery->SetResizable(c.nResizable);
    EXPECT_EQ(pGallery->IsCustomizeResizeAllow(), c.nItems ? c.nResizable : 0);
    pPopup->CalcDynamicLayout(0, 0);
    EXPECT_EQ(pPopup->GetResizeKind(), c.nKind);
  }
  pPopup->InternalRelease();
}
