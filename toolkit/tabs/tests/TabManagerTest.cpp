// The tab manager's state: adding and numbering tabs, colours, selection,
// focus order, keys, scrolling, the navigate buttons' visibility and
// placement, and tooltips.
#include <gtest/gtest.h>

#include "toolkit/tabs/appearances/KTPTabPaintManagerTheme.h"
#include "toolkit/tabs/tests/TabManagerHost.h"

using tabs_test::TestTabHost;

namespace {

// Runs tables of cases against a small tab host and checks the state the manager is left in. Most
// cases build a fresh host, set modes and flags, add tabs, call one method and compare. The button
// tests hand a header rectangle to Reposition, which cuts the room a button takes out of that
// rectangle, so the order of those calls decides the placement. The last test uses LaidOutHost
// instead, where the paint manager runs the layout on a memory DC.
TEST(TabManager, AddItemInsertsAndRenumbers) {
  struct Case {
    // -1 appends. With {-1, -1, 1} the third tab goes in at 1 and pushes "b" to 2, which gives
    // "acb".
    std::vector<int> indexes;  // AddItem's index for the tabs "a", "b", ...
    const wchar_t* order;
  };
  const Case cases[] = {
      {{-1, -1, -1}, L"abc"},
      {{0, 0, 0}, L"cba"},
      {{-1, -1, 1}, L"acb"},
      {{-1, 7, -5}, L"abc"},  // out of range appends
  };
  for (const Case& c : cases) {
    TestTabHost host;
    wchar_t ch = L'a';
    // The letter follows the order of creation, so the final string shows where each tab ended up.
    for (int nIndex : c.indexes) host.AddItem(nIndex)->SetCaption(CString(ch++));
    EXPECT_EQ(host.Order(), CString(c.order));
    // Inserting in front must renumber the tabs behind it: with {0, 0, 0} the first tab made ends
    // at index 2.
    for (int i = 0; i < host.GetItemCount(); i++) EXPECT_EQ(host.GetItem(i)->GetIndex(), i) << c.order;
  }
}

TEST(TabManager, ColourTokensCycleAcrossManagersSharingAPaintManager) {
  TestTabHost first, second;
  // The second host comes with a paint manager of its own, which would leak once the pointer is
  // overwritten.
  delete second.m_pPaintManager;
  second.m_pPaintManager = first.m_pPaintManager;  // shared
  first.AddTabs(5);
  // Five tabs and then four share one sequence of eight tokens. Tab 3 of the second host is the
  // ninth made and gets the first token again; tab 2 is the eighth and gets the last.
  second.AddTabs(4);
  // The ninth tab made with this paint manager starts the sequence again.
  EXPECT_EQ(second.GetItem(3)->GetColorValue(), kKTPTabColorTokenFirst);
  EXPECT_EQ(second.GetItem(3)->GetColor(), RGB(138, 168, 228));
  EXPECT_EQ(second.GetItem(2)->GetColor(), RGB(216, 171, 192));  // token 7
  // A colour set on the tab itself wins over the one its token stands for.
  second.GetItem(0)->SetColor(RGB(1, 2, 3));
  EXPECT_EQ(second.GetItem(0)->GetColor(), RGB(1, 2, 3));
  // Drop the shared pointer before the hosts are destroyed, so that the paint manager is left to
  // the first host alone.
  second.m_pPaintManager = nullptr;
  second.DeleteAllItems();
}

TEST(TabManager, SetCurSelClamps) {
  const struct {
    // With three tabs, 5 is pulled down to 2 and -3 up to 0. Without tabs there is nothing to
    // select and the result is -1.
    int nItems, nIndex, nSelected;
  } cases[] = {{3, 5, 2}, {3, -3, 0}, {3, 1, 1}, {0, 2, -1}};
  for (const auto& c : cases) {
    TestTabHost host;
    host.AddTabs(c.nItems);
    host.SetCurSel(c.nIndex);
    EXPECT_EQ(host.GetCurSel(), c.nSelected) << c.nItems << " items, index " << c.nIndex;
  }
}

TEST(TabManager, FindNextFocusableSkipsHiddenAndDisabledTabs) {
  TestTabHost host;
  host.AddTabs(5);
  host.GetItem(1)->SetVisible(FALSE);
  host.GetItem(2)->SetEnabled(FALSE);
  const struct {
    // The search starts one step past nIndex, so -1 and 5 are valid starts just outside the five
    // tabs. From 0 forward it passes 1 (hidden) and 2 (disabled) and finds 3. It does not wrap:
    // forward from 4 finds none.
    int nIndex, nDirection, nFound;  // -1: none
  } cases[] = {{0, +1, 3}, {4, -1, 3}, {3, -1, 0}, {-1, +1, 0}, {5, -1, 4}, {4, +1, -1}, {0, -1, -1}};
  for (const auto& c : cases) {
    CKTPTabManagerItem* pItem = host.FindNextFocusable(c.nIndex, c.nDirection);
    EXPECT_EQ(pItem != nullptr ? pItem->GetIndex() : -1, c.nFound) << c.nIndex << " " << c.nDirection;
  }
}

TEST(TabManager, ScrollOffsetNeverRises) {
  TestTabHost host;
  host.AddTabs(3);
  const struct {
    int nStart;
    // BOOL is an int, so the field can carry -99 as a third value that picks the other method.
    BOOL bForward;  // OnScrollButton; -99: SetScrollOffset(nValue)
    int nValue;
    int nOffset;
    // An offset that stays the same causes no new layout: 7 is cut to 0, and from 0 that is no
    // change. Zero is the upper limit; -30 is kept as given, even with three tabs.
    BOOL bRepositioned;
  } cases[] = {
      {-10, FALSE, 0, 0, TRUE}, {0, FALSE, 0, 0, FALSE}, {0, TRUE, 0, -20, TRUE},
      {-40, -99, 5, 0, TRUE},   {0, -99, 7, 0, FALSE},   {0, -99, -30, -30, TRUE},
  };
  for (const auto& c : cases) {
    host.SetScrollOffset(c.nStart);
    // Counted after the start offset is set, since setting it may already lay out the tabs.
    const int nBefore = host.m_nRepositions;
    if (c.bForward == -99)
      host.SetScrollOffset(c.nValue);
    else
      host.OnScrollButton(c.bForward);
    EXPECT_EQ(host.GetScrollOffset(), c.nOffset) << c.nStart;
    EXPECT_EQ(host.m_nRepositions > nBefore, c.bRepositioned != FALSE) << c.nStart;
  }
}

TEST(TabManager, KeysMoveTheSelection) {
  const struct {
    int nPosition;
    DWORD dwExStyle;
    int nSelected;  // before
    UINT nKey;
    // An arrow key counts as handled even when the selection cannot move, as at the last tab or
    // across the row's direction. VK_SPACE is left to the caller.
    BOOL bHandled;
    int nAfter;
  } cases[] = {
      {ktpTabPositionTop, 0, 1, VK_RIGHT, TRUE, 2},
      {ktpTabPositionTop, 0, 1, VK_LEFT, TRUE, 0},
      {ktpTabPositionBottom, 0, 3, VK_RIGHT, TRUE, 3},  // already the last
      {ktpTabPositionTop, 0, 0, VK_LEFT, TRUE, 0},      // already the first
      {ktpTabPositionTop, WS_EX_LAYOUTRTL, 1, VK_LEFT, TRUE, 2},
      {ktpTabPositionTop, WS_EX_LAYOUTRTL, 1, VK_RIGHT, TRUE, 0},
      {ktpTabPositionLeft, 0, 1, VK_RIGHT, TRUE, 1},  // no sideways keys on a vertical row
      {ktpTabPositionRight, 0, 1, VK_DOWN, TRUE, 2},
      {ktpTabPositionLeft, 0, 1, VK_UP, TRUE, 0},
      {ktpTabPositionTop, 0, 1, VK_DOWN, TRUE, 1},
      {ktpTabPositionTop, 0, 1, VK_END, TRUE, 3},
      {ktpTabPositionLeft, 0, 2, VK_HOME, TRUE, 0},
      {ktpTabPositionTop, 0, 1, VK_SPACE, FALSE, 1},
      {ktpTabPositionTop, 0, -1, VK_RIGHT, TRUE, -1},  // nothing selected
  };
  for (const auto& c : cases) {
    // The extended style carries the right-to-left flag, which swaps the two sideways keys:
    // VK_LEFT then moves from 1 to 2.
    TestTabHost host(c.dwExStyle);
    host.m_pPaintManager->SetPosition(c.nPosition);
    host.AddTabs(4);
    host.SetCurSel(c.nSelected);
    // SetCurSel(-1) would clamp to tab 0, so the state with no selection has to be set through
    // SetSelectedItem.
    if (c.nSelected < 0) host.SetSelectedItem(nullptr);
    EXPECT_EQ(host.PerformKeyDown(host.m_hWnd, c.nKey), c.bHandled) << c.nKey;
    EXPECT_EQ(host.GetCurSel(), c.nAfter) << "position " << c.nPosition << " key " << c.nKey;
  }
}

TEST(TabManager, KeysWithNothingFocusableOrNoTabs) {
  TestTabHost host;
  // Without tabs even VK_HOME is reported as not handled; with tabs that cannot take the focus it
  // is handled but does nothing.
  EXPECT_FALSE(host.PerformKeyDown(host.m_hWnd, VK_HOME));
  host.AddTabs(2);
  // Selected while still visible and enabled. Hiding the tab afterwards leaves the selection on
  // it.
  host.SetCurSel(1);
  host.GetItem(0)->SetEnabled(FALSE);
  host.GetItem(1)->SetVisible(FALSE);
  // Taken after the setup, so an equal count at the end shows that none of the three keys clicked
  // a tab.
  const int nClicks = host.m_nClicks;
  for (UINT nKey : {VK_HOME, VK_END, VK_LEFT}) {
    EXPECT_TRUE(host.PerformKeyDown(host.m_hWnd, nKey));
    EXPECT_EQ(host.GetCurSel(), 1);
  }
  EXPECT_EQ(host.m_nClicks, nClicks);
}

// ---- navigate buttons -----------------------------------------------------------

TEST(TabManager, CloseButtonsFollowTheirVisibilityMode) {
  const struct {
    int nCloseMode;      // the tab close mode when the tabs are added
    BOOL bClosable;      // of the selected tab
    int nHeaderMode;     // of the header close button
    // In automatic mode the button shows on the selected tab, provided it is closable. In always
    // mode a tab that is not closable still loses its own button, while the header's close button
    // stays: {1, 0, 1} and TRUE.
    int nTabButtons[3];  // per-tab buttons visible on tabs 0..2 (tab 1 selected), -1: none made
    BOOL bHeaderVisible;
  } cases[] = {
      {ktpTabNavigateButtonNone, TRUE, ktpTabNavigateButtonNone, {-1, -1, -1}, FALSE},
      {ktpTabNavigateButtonAutomatic, TRUE, ktpTabNavigateButtonAutomatic, {0, 1, 0}, TRUE},
      {ktpTabNavigateButtonAutomatic, FALSE, ktpTabNavigateButtonAutomatic, {0, 0, 0}, FALSE},
      {ktpTabNavigateButtonAlways, TRUE, ktpTabNavigateButtonAlways, {1, 1, 1}, TRUE},
      {ktpTabNavigateButtonAlways, FALSE, ktpTabNavigateButtonAlways, {1, 0, 1}, TRUE},
  };
  for (const auto& c : cases) {
    TestTabHost host;
    // Must come before AddTabs, because a tab gets its close button when it is added.
    host.SetTabCloseMode(c.nCloseMode);
    host.AddTabs(3);
    host.SetCurSel(1);
    host.GetItem(1)->SetClosable(c.bClosable);
    CKTPTabManagerNavigateButton* pClose = host.FindNavigateButton(ktpTabNavigateButtonClose);
    // The header button has its own mode, independent of the one given to SetTabCloseMode.
    pClose->SetFlags(c.nHeaderMode);
    EXPECT_EQ(host.IsNavigateButtonVisible(pClose), c.bHeaderVisible) << c.nCloseMode;
    for (int i = 0; i < 3; i++) {
      CKTPTabManagerNavigateButtons& buttons = host.GetItem(i)->GetNavigateButtons();
      if (c.nTabButtons[i] < 0) {
        EXPECT_EQ(buttons.GetSize(), 0);
        // No button was made, so indexing the list below would be out of range.
        continue;
      }
      ASSERT_EQ(buttons.GetSize(), 1);
      EXPECT_EQ(buttons[0]->GetID(), ktpTabNavigateButtonClose);
      EXPECT_EQ(buttons[0]->GetItem(), host.GetItem(i));
      EXPECT_EQ(buttons[0]->GetTooltip(), CString(L"Close"));
      EXPECT_EQ(host.IsNavigateButtonVisible(buttons[0]), c.nTabButtons[i]) << "mode " << c.nCloseMode << " tab " << i;
      // Placed on the tab, the hidden one takes no room.
      CRect rcTab = host.GetItem(i)->GetRect();
      // Reposition shrinks the rectangle passed to it. rcTab is a copy, so the tab's own rectangle
      // stays as it was, and the old right edge is kept here for comparison.
      const int nRight = rcTab.right;
      buttons[0]->Reposition(rcTab);
      EXPECT_EQ(rcTab.right, c.nTabButtons[i] ? nRight - host.m_pPaintManager->m_szTabCloseButton.cx : nRight);
    }
  }
  // The mode applies to tabs added afterwards only.
  TestTabHost host;
  // The first tab is added under the default mode and keeps its empty button list after the mode
  // changes.
  host.AddTabs(1);
  host.SetTabCloseMode(ktpTabNavigateButtonAlways);
  host.AddTabs(1);
  EXPECT_EQ(host.GetItem(0)->GetNavigateButtons().GetSize(), 0);
  EXPECT_EQ(host.GetItem(1)->GetNavigateButtons().GetSize(), 1);
}

TEST(TabManager, ArrowsEnableAndPlaceThemselves) {
  // Header 200 long; the arrows' rule reads the appearance's header margin.
  const struct {
    int nLayout, nFlags, nTabs, nOffset;
    // Enabled and shown are separate results. A negative offset enables the left arrow and tabs
    // beyond the end enable the right one, even where the mode or layout hides them. Automatic
    // arrows need a row that overflows or is scrolled; size-to-fit shows them in always mode
    // alone, and multi-row hides them even then.
    BOOL bLeftEnabled, bLeftShown, bRightEnabled, bRightShown;
  } cases[] = {
      {ktpTabLayoutAutoSize, ktpTabNavigateButtonAutomatic, 2, 0, FALSE, FALSE, FALSE, FALSE},  // fits
      {ktpTabLayoutAutoSize, ktpTabNavigateButtonAutomatic, 6, 0, FALSE, TRUE, TRUE, TRUE},     // overflows
      {ktpTabLayoutAutoSize, ktpTabNavigateButtonAutomatic, 2, -20, TRUE, TRUE, FALSE, TRUE},  // scrolled
      {ktpTabLayoutAutoSize, ktpTabNavigateButtonAlways, 2, 0, FALSE, TRUE, FALSE, TRUE},
      {ktpTabLayoutAutoSize, ktpTabNavigateButtonNone, 6, 0, FALSE, FALSE, TRUE, FALSE},
      {ktpTabLayoutSizeToFit, ktpTabNavigateButtonAutomatic, 6, 0, FALSE, FALSE, TRUE, FALSE},
      {ktpTabLayoutSizeToFit, ktpTabNavigateButtonAlways, 6, 0, FALSE, TRUE, TRUE, TRUE},
      {ktpTabLayoutMultiRow, ktpTabNavigateButtonAlways, 6, -20, TRUE, FALSE, TRUE, FALSE},
  };
  for (const auto& c : cases) {
    TestTabHost host;
    host.m_pPaintManager->SetLayout(c.nLayout);
    host.AddTabs(c.nTabs);
    host.SetScrollOffset(c.nOffset);
    CKTPTabManagerNavigateButton* pLeft = host.FindNavigateButton(ktpTabNavigateButtonLeft);
    CKTPTabManagerNavigateButton* pRight = host.FindNavigateButton(ktpTabNavigateButtonRight);
    pLeft->SetFlags(c.nFlags);
    pRight->SetFlags(c.nFlags);
    // As the paint manager does: from the last button to the first.
    CRect rcHeader(0, 0, 200, 20);
    // The right arrow takes the end of the header first and the left arrow the end of what
    // remains. Swapping the calls would swap the arrows.
    pRight->Reposition(rcHeader);
    pLeft->Reposition(rcHeader);
    const CSize sz = host.m_pPaintManager->m_szNavigateButton;
    const int nShown = (c.bLeftShown ? 1 : 0) + (c.bRightShown ? 1 : 0);
    EXPECT_EQ(rcHeader.right, 200 - nShown * sz.cx) << "layout " << c.nLayout << " mode " << c.nFlags;
    EXPECT_EQ(pLeft->IsEnabled(), c.bLeftEnabled) << "layout " << c.nLayout << " mode " << c.nFlags;
    EXPECT_EQ(pLeft->IsVisible(), c.bLeftShown) << "layout " << c.nLayout << " mode " << c.nFlags;
    EXPECT_EQ(pRight->IsEnabled(), c.bRightEnabled) << "layout " << c.nLayout << " mode " << c.nFlags;
    EXPECT_EQ(pRight->IsVisible(), c.bRightShown) << "layout " << c.nLayout << " mode " << c.nFlags;
    if (c.bLeftShown && c.bRightShown) {
      // Left arrow, right arrow from left to right, centred on the header.
      EXPECT_EQ(pLeft->GetRect().right, pRight->GetRect().left);
      EXPECT_EQ(pRight->GetRect().right, 200);
      // The header's middle is 10. The bottom edge is found first and the height taken off it,
      // which matters for odd sizes: a height of 15 gives bottom 17 and top 2, where 10 - 15 / 2
      // would give 3.
      EXPECT_EQ(pRight->GetRect().top, 10 + sz.cy / 2 - sz.cy);
    }
    EXPECT_EQ(pLeft->GetTooltip(), CString(L"Scroll Left"));
    EXPECT_EQ(pRight->GetTooltip(), CString(L"Scroll Right"));
  }
}

TEST(TabManager, ArrowsOfAVerticalRow) {
  TestTabHost host;
  host.m_pPaintManager->SetPosition(ktpTabPositionLeft);
  host.AddTabs(6);
  CKTPTabManagerNavigateButton* pLeft = host.FindNavigateButton(ktpTabNavigateButtonLeft);
  CKTPTabManagerNavigateButton* pRight = host.FindNavigateButton(ktpTabNavigateButtonRight);
  // The same rule turned by a quarter: the row runs down the 200 side and the arrows take their
  // room from the bottom.
  CRect rcHeader(0, 0, 20, 200);
  pRight->Reposition(rcHeader);
  pLeft->Reposition(rcHeader);
  const CSize sz = host.m_pPaintManager->m_szNavigateButton;
  EXPECT_EQ(rcHeader.bottom, 200 - 2 * sz.cy);
  // Across the row the left edge is found first here and the width added to it, so a width of 15
  // would span 3 to 18.
  EXPECT_EQ(pRight->GetRect(), CRect(10 - sz.cx / 2, 200 - sz.cy, 10 - sz.cx / 2 + sz.cx, 200));
  EXPECT_EQ(pLeft->GetTooltip(), CString(L"Scroll Up"));
  EXPECT_EQ(pRight->GetTooltip(), CString(L"Scroll Down"));
  // Arrows take room from a row shared out only when always shown.
  int nWidth = 100;
  pLeft->AdjustWidth(nWidth);
  EXPECT_EQ(nWidth, 100);
  pLeft->SetFlags(ktpTabNavigateButtonAlways);
  // On a vertical row the "width" is the length along it, so the arrow's height is taken off.
  pLeft->AdjustWidth(nWidth);
  EXPECT_EQ(nWidth, 100 - sz.cy);
}

TEST(TabManager, HitTestsSkipDisabledTabsAndButtons) {
  TestTabHost host;
  host.SetTabCloseMode(ktpTabNavigateButtonAlways);
  host.AddTabs(3);
  host.GetItem(1)->SetEnabled(FALSE);
  EXPECT_EQ(host.HitTest(host.TabCentre(0)), host.GetItem(0));
  EXPECT_EQ(host.HitTest(host.TabCentre(1)), nullptr);
  EXPECT_EQ(host.HitTest(CPoint(10, 50)), nullptr);  // below the header
  EXPECT_EQ(host.HitTest(CPoint(-1, -1)), nullptr);
  CKTPTabManagerNavigateButton* pTabClose = host.GetItem(2)->GetNavigateButtons()[0];
  // Placed by hand as a 12 wide strip at the tab's right end, so the hit point is known without a
  // layout.
  pTabClose->SetRect(host.GetItem(2)->GetRect().right - 12, 4, host.GetItem(2)->GetRect().right, 16);
  // Starts at -1 so that the 0 expected below must have been written by the hit test.
  int nIndex = -1;
  EXPECT_EQ(host.HitTestNavigateButton(pTabClose->GetRect().CenterPoint(), FALSE, &nIndex), pTabClose);
  EXPECT_EQ(nIndex, 0);
  // With TRUE a button that belongs to a tab is not found.
  EXPECT_EQ(host.HitTestNavigateButton(pTabClose->GetRect().CenterPoint(), TRUE), nullptr);
  pTabClose->SetEnabled(FALSE);
  EXPECT_EQ(host.HitTestNavigateButton(pTabClose->GetRect().CenterPoint(), FALSE), nullptr);
}

TEST(TabManager, ToolTipsFollowTheMode) {
  const struct {
    int nMode;
    BOOL bShortened;
    const wchar_t* tip;
    BOOL bLocked;
    // 1 matches the index of the tab being probed; -1 means no tooltip. An empty text or a locked
    // mouse gives -1 even in always mode.
    INT_PTR nResult;
  } cases[] = {
      {ktpTabToolTipShortenedOnly, TRUE, L"tip", FALSE, 1},
      {ktpTabToolTipShortenedOnly, FALSE, L"tip", FALSE, -1},
      {ktpTabToolTipAlways, FALSE, L"tip", FALSE, 1},
      {ktpTabToolTipNever, TRUE, L"tip", FALSE, -1},
      {ktpTabToolTipAlways, TRUE, L"", FALSE, -1},
      {ktpTabToolTipAlways, TRUE, L"tip", TRUE, -1},
  };
  for (const auto& c : cases) {
    TestTabHost host;
    host.AddTabs(3);
    host.m_pPaintManager->m_nToolTipMode = c.nMode;
    host.m_bMouseLocked = c.bLocked;
    CKTPTabManagerItem* pItem = host.GetItem(1);
    pItem->SetTooltip(c.tip);
    // One more than the button's length is the smallest excess that counts as shortened; an equal
    // length still fits.
    pItem->SetContentLength(c.bShortened ? pItem->GetButtonLength() + 1 : pItem->GetButtonLength());
    TOOLINFOW ti = {};
    ti.cbSize = sizeof(ti);
    EXPECT_EQ(host.PerformToolHitTest(host.m_hWnd, host.TabCentre(1), &ti), c.nResult) << c.nMode;
    // The structure is read only after a hit. Its text is then a heap copy that the caller has to
    // free.
    if (c.nResult >= 0) {
      EXPECT_EQ(ti.hwnd, host.m_hWnd);
      EXPECT_EQ(CRect(ti.rect), pItem->GetRect());
      EXPECT_STREQ(ti.lpszText, L"tip");
      ::free(ti.lpszText);
    }
  }
}

TEST(TabManager, ButtonToolTipsCarryTheButtonsIndex) {
  TestTabHost host;
  host.AddTabs(8);
  CRect rcHeader(0, 0, 400, 20);
  // One rectangle is passed from the last button to the first, so each is placed in what the
  // previous ones left.
  for (int i = host.GetNavigateButtons().GetSize() - 1; i >= 0; i--) host.GetNavigateButtons()[i]->Reposition(rcHeader);
  CKTPTabManagerNavigateButton* pRight = host.FindNavigateButton(ktpTabNavigateButtonRight);
  ASSERT_TRUE(pRight->IsVisible());
  TOOLINFOW ti = {};
  ti.cbSize = sizeof(ti);
  EXPECT_EQ(host.PerformToolHitTest(host.m_hWnd, pRight->GetRect().CenterPoint(), &ti), 1);
  EXPECT_STREQ(ti.lpszText, L"Scroll Right");
  ::free(ti.lpszText);
  // The lock silences button tooltips too. The text in ti has been freed by now and must not be
  // read again.
  host.m_bMouseLocked = TRUE;
  EXPECT_EQ(host.PerformToolHitTest(host.m_hWnd, pRight->GetRect().CenterPoint(), &ti), -1);
}

}  // namespace

namespace {

// A host laid out by the paint manager itself, on a memory DC.
class LaidOutHost : public TestTabHost {
 public:
  LaidOutHost() : m_hDC(::CreateCompatibleDC(nullptr)) {}
  // The tabs go while the DC still exists and a call to Reposition still reaches the override
  // below; in the base destructor it would resolve to the base class.
  ~LaidOutHost() override {
    DeleteAllItems();
    ::DeleteDC(m_hDC);
  }
  void Reposition() override {
    m_nRepositions++;
    // FromHandle just wraps the handle, so m_hDC remains this class's to delete.
    m_pPaintManager->RepositionTabControl(this, CDC::FromHandle(m_hDC), m_rcControlArea);
  }
  HDC m_hDC;
};

TEST(TabManager, ArrowsInTheRowTheLayoutMakes) {
  const struct {
    int nTabs;
    BOOL bStep;  // one step toward the end first
    // Both arrows share one bShown: in a row laid out for real they appear together, even when one
    // is disabled, as the left one is at the start of 40 tabs.
    BOOL bShown, bLeftEnabled, bRightEnabled;
  } cases[] = {
      {2, FALSE, FALSE, FALSE, FALSE},  // all fit: hidden
      {2, TRUE, FALSE, FALSE, FALSE},   // nothing to scroll: the step changes nothing
      {40, FALSE, TRUE, FALSE, TRUE},
      {40, TRUE, TRUE, TRUE, TRUE},
  };
  for (const auto& c : cases) {
    LaidOutHost host;
    host.AddTabs(c.nTabs);
    // The test never calls Reposition itself; the buttons' state comes from the layouts that
    // adding tabs and scrolling set off.
    if (c.bStep) host.OnScrollButton(TRUE);
    CKTPTabManagerNavigateButton* pLeft = host.FindNavigateButton(ktpTabNavigateButtonLeft);
    CKTPTabManagerNavigateButton* pRight = host.FindNavigateButton(ktpTabNavigateButtonRight);
    EXPECT_EQ(pLeft->IsVisible(), c.bShown) << c.nTabs << " " << c.bStep;
    EXPECT_EQ(pRight->IsVisible(), c.bShown) << c.nTabs << " " << c.bStep;
    EXPECT_EQ(pLeft->IsEnabled(), c.bLeftEnabled) << c.nTabs << " " << c.bStep;
    EXPECT_EQ(pRight->IsEnabled(), c.bRightEnabled) << c.nTabs << " " << c.bStep;
    EXPECT_FALSE(host.FindNavigateButton(ktpTabNavigateButtonClose)->IsVisible());
    if (!c.bShown) {
      // Also holds after the step: a row that fits ends at offset 0, although the same step on the
      // plain host above moves it to -20.
      EXPECT_EQ(host.GetScrollOffset(), 0);
    }
  }
}

}  // namespace
