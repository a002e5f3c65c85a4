// The ribbon's tab row: focus, keys, selection with the ribbon's veto, and
// the popup of a minimised ribbon.
#include <gtest/gtest.h>

#include <windows.h>

#include "toolkit/commandbars/controls/KTPControls.h"
#include "toolkit/ribbon/popups/KTPRibbonPopupBars.h"
#include "toolkit/ribbon/tabs/KTPRibbonGroups.h"
#include "toolkit/ribbon/tests/RibbonPaintTestKit.h"
#include "toolkit/ribbon/tests/RibbonPopupTestKit.h"
#include "toolkit/tabs/paint/KTPTabPaintManager.h"

using ribbon_popup_test::RibbonHost;

namespace {

int SelectedIndex(RibbonHost& host) { return host.Row()->GetCurSel(); }

}  // namespace

// Focusing the row of a ribbon without a selected tab selects the first
// visible, enabled tab; with none such nothing is selected.
TEST(RibbonTabRowFocus, SelectsTheFirstFocusableTab) {
  for (BOOL bAnyFocusable : {TRUE, FALSE}) {
    SCOPED_TRACE(bAnyFocusable ? "a focusable tab" : "none");
    RibbonHost host;
    CKTPRibbonControlTab* pRow = host.Row();
    pRow->SetSelectedItem(nullptr);
    pRow->GetTab(0)->SetVisible(FALSE);
    pRow->GetTab(1)->SetEnabled(FALSE);
    if (!bAnyFocusable) pRow->GetTab(2)->SetVisible(FALSE);
    pRow->SetFocused(TRUE);
    EXPECT_TRUE(pRow->IsFocused());
    EXPECT_EQ(pRow->GetSelectedItem(), bAnyFocusable ? pRow->GetTab(2) : nullptr);
  }
}

// The keys while the row has the focus, as a table: the key, the ribbon's
// state, whether it was handled and the tab selected after it.
TEST(RibbonTabRowKeys, ArrowsReturnAndSpace) {
  struct Case {
    const char* name;
    UINT nKey;
    int nStart;
    BOOL bFocused;
    BOOL bRtl;
    BOOL bHandled;
    int nAfter;
  };
  const Case cases[] = {
      {"right moves on", VK_RIGHT, 0, TRUE, FALSE, TRUE, 1},
      {"left on the first is the ribbon's", VK_LEFT, 0, TRUE, FALSE, FALSE, 0},
      {"right on the last is the ribbon's", VK_RIGHT, 2, TRUE, FALSE, FALSE, 2},
      {"left moves back", VK_LEFT, 2, TRUE, FALSE, TRUE, 1},
      {"right to left: left moves on", VK_LEFT, 0, TRUE, TRUE, TRUE, 1},
      {"right to left: right on the first", VK_RIGHT, 0, TRUE, TRUE, FALSE, 0},
      {"space on an open ribbon", VK_SPACE, 1, TRUE, FALSE, FALSE, 1},
      {"return on an open ribbon is consumed", VK_RETURN, 1, TRUE, FALSE, TRUE, 1},
      {"another key", 'A', 1, TRUE, FALSE, FALSE, 1},
      {"not focused", VK_RIGHT, 0, FALSE, FALSE, FALSE, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    RibbonHost host(CRect(40, 40, 640, 400), c.bRtl ? WS_EX_LAYOUTRTL : 0);
    CKTPRibbonControlTab* pRow = host.Row();
    pRow->SetSelectedItem(pRow->GetTab(c.nStart));
    pRow->m_bFocused = c.bFocused;
    EXPECT_EQ(pRow->OnHookKeyDown(c.nKey, 0), c.bHandled);
    EXPECT_EQ(SelectedIndex(host), c.nAfter);
    EXPECT_FALSE(pRow->m_bPopup);
  }
}

// Down goes from the row to the first control after it that the keyboard
// may reach, selected by keyboard.
TEST(RibbonTabRowKeys, DownSelectsTheNextControlByKeyboard) {
  RibbonHost host;
  CKTPRibbonControlTab* pRow = host.Row();
  pRow->m_bFocused = TRUE;
  ASSERT_TRUE(pRow->OnHookKeyDown(VK_DOWN, 0));
  CKTPControls* pControls = host.Ribbon()->GetControls();
  const long nExpected = pControls->GetNext(pRow->GetIndex(), 1);
  ASSERT_GE(nExpected, 0);
  EXPECT_EQ(host.Ribbon()->GetSelectedIndex(), nExpected);
  EXPECT_EQ(host.Ribbon()->m_nSelectionReason, 2);
}

// A selection the ribbon vetoes leaves the tab, the group controls shown
// and the redraw lock as they were; re-selecting the selected tab tells
// the ribbon nothing.
TEST(RibbonTabRowSelection, VetoAndReselectChangeNothing) {
  RibbonHost host;
  CKTPRibbonControlTab* pRow = host.Row();
  auto* pRibbon = host.Ribbon();
  CKTPControl* pHomeButton = pRow->GetTab(0)->GetGroups()->GetAt(0)->GetAt(0);
  CKTPControl* pViewButton = pRow->GetTab(2)->GetGroups()->GetAt(0)->GetAt(0);
  ASSERT_TRUE(pHomeButton->IsVisible());
  ASSERT_FALSE(pViewButton->IsVisible());

  pRibbon->m_bVeto = TRUE;
  pRow->SetSelectedItem(pRow->GetTab(2));
  EXPECT_EQ(pRibbon->m_nChanging, 1);
  EXPECT_EQ(pRibbon->m_nChanged, 0);
  EXPECT_EQ(SelectedIndex(host), 0);
  EXPECT_TRUE(pHomeButton->IsVisible());
  EXPECT_FALSE(pViewButton->IsVisible());
  EXPECT_EQ(pRibbon->m_nLockRedraw, 0);

  pRibbon->m_bVeto = FALSE;
  pRow->SetSelectedItem(pRow->GetTab(0));
  EXPECT_EQ(pRibbon->m_nChanging, 1);
  EXPECT_EQ(pRibbon->m_nChanged, 0);

  pRow->SetSelectedItem(pRow->GetTab(2));
  EXPECT_EQ(pRibbon->m_nChanged, 1);
  EXPECT_EQ(SelectedIndex(host), 2);
  EXPECT_FALSE(pHomeButton->IsVisible());
  EXPECT_TRUE(pViewButton->IsVisible());
  EXPECT_EQ(pRibbon->m_nLockRedraw, 0);
}

// Kind 0 takes the focus away; keyboard kinds give it.
TEST(RibbonTabRowSelection, KeyboardSelectionFocusesAndDeselectionUnfocuses) {
  RibbonHost host;
  CKTPRibbonControlTab* pRow = host.Row();
  EXPECT_TRUE(pRow->OnSetSelected(2));
  EXPECT_TRUE(pRow->IsFocused());
  EXPECT_FALSE(pRow->OnSetSelected(2));
  EXPECT_TRUE(pRow->OnSetSelected(0));
  EXPECT_FALSE(pRow->IsFocused());
}

// The popup opens only on a minimised ribbon with a selected tab; it shows
// a copy of that tab under the row, and closes with the row's popup.
TEST(RibbonTabRowPopup, OpensACopyOfTheTabOnlyWhenMinimised) {
  RibbonHost host;
  CKTPRibbonControlTab* pRow = host.Row();
  auto* pRibbon = host.Ribbon();
  EXPECT_FALSE(pRow->OnSetPopup(TRUE));
  EXPECT_FALSE(pRow->m_bPopup);
  EXPECT_EQ(pRow->m_pCommandBar, nullptr);

  pRibbon->SetRibbonMinimized(TRUE);
  pRow->SetSelectedItem(pRow->GetTab(1));
  ASSERT_EQ(pRow->GetSelectedTab(), pRow->GetTab(1));
  pRow->ShowPopupBar(FALSE);
  auto* pPopup = DYNAMIC_DOWNCAST(CKTPRibbonTabPopupToolBar, pRow->m_pCommandBar);
  ASSERT_NE(pPopup, nullptr);
  EXPECT_TRUE(pRow->m_bPopup);
  EXPECT_TRUE(pRow->IsPopupBarTracking());
  EXPECT_TRUE(pPopup->GetSafeHwnd() && ::IsWindowVisible(pPopup->GetSafeHwnd()));
  EXPECT_FALSE(pPopup->IsCustomizable());
  EXPECT_TRUE(pPopup->GetFlags() & 0x200000);
  EXPECT_EQ(CKTPRibbonScrollableBar::FromCommandBar(pPopup), static_cast<CKTPRibbonScrollableBar*>(pPopup));
  EXPECT_EQ(KTPRibbonBarOfBar(pPopup), pRibbon);

  // The copy is the popup's own: its groups and controls are new objects.
  CKTPRibbonTab* pCopy = pPopup->GetTab();
  ASSERT_NE(pCopy, nullptr);
  EXPECT_NE(pCopy, pRow->GetTab(1));
  EXPECT_EQ(pCopy->GetCaption(), CString(L"Insert"));
  EXPECT_EQ(pCopy->GetParentBar(), pPopup);
  ASSERT_EQ(pCopy->GetGroups()->GetCount(), 1);
  CKTPRibbonGroup* pGroupCopy = pCopy->GetGroups()->GetAt(0);
  EXPECT_NE(pGroupCopy, pRow->GetTab(1)->GetGroups()->GetAt(0));
  ASSERT_EQ(pGroupCopy->GetCount(), 2);
  EXPECT_EQ(pGroupCopy->GetAt(0)->GetParent(), pPopup);

  // The popup opens under the row, overlapping its last line.
  CRect rcPopup;
  pPopup->GetWindowRect(&rcPopup);
  CRect rcRibbon;
  pRibbon->GetWindowRect(&rcRibbon);
  EXPECT_EQ(rcPopup.left, rcRibbon.left);
  EXPECT_EQ(rcPopup.Height(), pRibbon->GetGroupsHeight());

  pRow->OnSetPopup(FALSE);
  EXPECT_FALSE(pRow->m_bPopup);
  EXPECT_FALSE(pPopup->GetSafeHwnd());
}

// Return opens the popup of a minimised ribbon; Space too.
TEST(RibbonTabRowPopup, ReturnAndSpaceOpenItOnAMinimisedRibbon) {
  for (UINT nKey : {UINT(VK_RETURN), UINT(VK_SPACE)}) {
    RibbonHost host;
    CKTPRibbonControlTab* pRow = host.Row();
    host.Ribbon()->SetRibbonMinimized(TRUE);
    pRow->SetSelectedItem(pRow->GetTab(0));
    pRow->m_bFocused = TRUE;
    EXPECT_TRUE(pRow->OnHookKeyDown(nKey, 0));
    EXPECT_TRUE(pRow->m_bPopup);
    EXPECT_NE(DYNAMIC_DOWNCAST(CKTPRibbonTabPopupToolBar, pRow->m_pCommandBar), nullptr);
  }
}

TEST(RibbonTabRowPopup, ExcludeRectOverlapsTheRowsLastLine) {
  RibbonHost host;
  CRect rc(10, 20, 110, 45);
  host.Row()->AdjustExcludeRect(rc, FALSE);
  EXPECT_EQ(rc, CRect(10, 20, 110, 44));
}

// What accessibility clients hear of the row and its tabs (child id = tab
// index + 1).
TEST(RibbonTabRowAccessible, TabsAreThePageTabsOfTheRow) {
  RibbonHost host;
  CKTPRibbonControlTab* pRow = host.Row();
  pRow->GetTab(0)->SetCaption(L"&Home");
  pRow->GetTab(1)->SetCaption(L"Save && Close");
  pRow->GetTab(2)->SetVisible(FALSE);
  auto child = [](long n) {
    VARIANT v;
    ::VariantInit(&v);
    v.vt = VT_I4;
    v.lVal = n;
    return v;
  };
  long nCount = -1;
  EXPECT_EQ(pRow->GetAccessibleChildCount(&nCount), S_OK);
  EXPECT_EQ(nCount, 3);

  struct Case {
    long nChild;
    const wchar_t* name;
    long nRole;
    long nState;
  };
  const long kTab = STATE_SYSTEM_FOCUSABLE | STATE_SYSTEM_SELECTABLE;
  const Case cases[] = {
      {1, L"Home", ROLE_SYSTEM_PAGETAB, kTab | STATE_SYSTEM_SELECTED | STATE_SYSTEM_FOCUSED},
      {2, L"Save & Close", ROLE_SYSTEM_PAGETAB, kTab},
      {3, L"View", ROLE_SYSTEM_PAGETAB, kTab | STATE_SYSTEM_INVISIBLE},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.nChild);
    BSTR bstr = nullptr;
    ASSERT_EQ(pRow->GetAccessibleName(child(c.nChild), &bstr), S_OK);
    EXPECT_STREQ(bstr, c.name);
    ::SysFreeString(bstr);
    ASSERT_EQ(pRow->GetAccessibleDefaultAction(child(c.nChild), &bstr), S_OK);
    EXPECT_STREQ(bstr, L"Switch");
    ::SysFreeString(bstr);
    VARIANT v;
    ASSERT_EQ(pRow->GetAccessibleRole(child(c.nChild), &v), S_OK);
    EXPECT_EQ(v.lVal, c.nRole);
    ASSERT_EQ(pRow->GetAccessibleState(child(c.nChild), &v), S_OK);
    EXPECT_EQ(v.lVal, c.nState);
  }
  VARIANT v;
  ASSERT_EQ(pRow->GetAccessibleRole(child(0), &v), S_OK);
  EXPECT_EQ(v.lVal, ROLE_SYSTEM_PAGETABLIST);
  BSTR bstr = nullptr;
  EXPECT_EQ(pRow->GetAccessibleName(child(4), &bstr), E_INVALIDARG);
  EXPECT_EQ(pRow->GetAccessibleName(child(-2), &bstr), E_INVALIDARG);
  EXPECT_EQ(pRow->GetAccessibleState(child(4), &v), E_INVALIDARG);
  EXPECT_EQ(pRow->GetAccessibleName(child(1), nullptr), E_INVALIDARG);
  EXPECT_EQ(pRow->AccessibleSelect(SELFLAG_TAKESELECTION, child(9)), E_INVALIDARG);

  // Where the second tab is, and what a point on it hits.
  pRow->SetRect(CRect(0, 30, 500, 53));
  pRow->GetTab(1)->SetRect(CRect(60, 30, 120, 53));
  CPoint ptOrigin(0, 0);
  host.Ribbon()->ClientToScreen(&ptOrigin);
  long x = 0, y = 0, cx = 0, cy = 0;
  ASSERT_EQ(pRow->AccessibleLocation(&x, &y, &cx, &cy, child(2)), S_OK);
  EXPECT_EQ(CRect(x, y, x + cx, y + cy), CRect(60, 30, 120, 53) + ptOrigin);
  ASSERT_EQ(pRow->AccessibleHitTest(ptOrigin.x + 70, ptOrigin.y + 40, &v), S_OK);
  EXPECT_EQ(v.vt, VT_I4);
  EXPECT_EQ(v.lVal, 2);
  EXPECT_EQ(pRow->AccessibleHitTest(ptOrigin.x + 70, ptOrigin.y + 90, &v), S_FALSE);

  // The default action switches to the tab.
  EXPECT_EQ(pRow->AccessibleDoDefaultAction(child(2)), S_OK);
  EXPECT_EQ(pRow->GetCurSel(), 1);
}

// Escape in a tab popup opened by the mouse closes every popup and the
// ribbon stops tracking; opened by keyboard it goes back one level, to the
// ribbon still tracking.
TEST(RibbonTabRowPopup, EscapeClosesAllWhenOpenedByMouseOneLevelByKeyboard) {
  for (BOOL bKeyboard : {FALSE, TRUE}) {
    SCOPED_TRACE(bKeyboard ? "keyboard" : "mouse");
    RibbonHost host;
    CKTPRibbonControlTab* pRow = host.Row();
    auto* pRibbon = host.Ribbon();
    pRibbon->SetRibbonMinimized(TRUE);
    pRow->SetSelectedItem(pRow->GetTab(0));
    pRow->ShowPopupBar(bKeyboard);
    pRibbon->m_nSelectionReason = bKeyboard ? 2 : 1;
    auto* pPopup = DYNAMIC_DOWNCAST(CKTPRibbonTabPopupToolBar, pRow->m_pCommandBar);
    ASSERT_NE(pPopup, nullptr);
    ASSERT_TRUE(pPopup->m_bTracking);
    ASSERT_TRUE(pRibbon->m_bTracking);
    pPopup->InternalAddRef();
    EXPECT_TRUE(pPopup->ProcessNavigationKey(4));
    EXPECT_FALSE(pPopup->m_bTracking);
    EXPECT_FALSE(pRow->m_bPopup);
    EXPECT_EQ(pRibbon->m_bTracking != 0, bKeyboard != 0);
    pPopup->InternalRelease();
  }
}

// The tab manager's questions: the focus shows only while the ribbon
// tracks; a locked mouse turns hot tracking off; in customise mode a
// clicked tab is picked up for dragging as it is selected.
TEST(RibbonTabRowQuestions, FocusMouseLockAndCustomiseClick) {
  RibbonHost host;
  CKTPRibbonControlTab* pRow = host.Row();
  auto* pRibbon = host.Ribbon();
  CKTPCommandBars* pCommandBars = pRibbon->GetCommandBars();

  pRow->m_bFocused = TRUE;
  EXPECT_FALSE(pRow->HasFocus());
  pRibbon->SetTrackingMode(TRUE, FALSE, TRUE);
  EXPECT_TRUE(pRow->HasFocus());
  pRow->m_bFocused = FALSE;
  EXPECT_FALSE(pRow->HasFocus());

  CKTPMouseManager* pMouse = pCommandBars->GetMouseManager();
  ASSERT_TRUE(pMouse->IsTrackedBar(pRibbon));
  EXPECT_FALSE(pRow->IsMouseLocked());
  pMouse->LockMouseMove(TRUE);
  EXPECT_TRUE(pRow->IsMouseLocked());
  pMouse->LockMouseMove(FALSE);
  EXPECT_FALSE(pRow->IsMouseLocked());
  pRibbon->SetTrackingMode(FALSE);

  pRow->OnItemClick(pRow->GetTab(1));
  EXPECT_EQ(pRow->GetCurSel(), 1);
  EXPECT_EQ(pCommandBars->GetDragControl(), nullptr);
  pRibbon->m_bCustomizable = TRUE;
  pCommandBars->SetCustomizeMode(TRUE);
  ASSERT_TRUE(pRibbon->IsCustomizeMode());
  pRow->OnItemClick(pRow->GetTab(2));
  EXPECT_EQ(pRow->GetCurSel(), 2);
  EXPECT_EQ(pCommandBars->GetDragControl(), static_cast<CKTPControl*>(pRow));
  pCommandBars->SetDragControl(nullptr);
  pCommandBars->SetCustomizeMode(FALSE);
}

// Without icons in the look's tab settings, or for a tab without an image,
// no icon is drawn; with no tab the answer is the look's setting.
TEST(RibbonTabRowQuestions, IconsFollowTheLooksSetting) {
  ribbon_paint_test::DefaultPainterScope painters;
  RibbonHost host;
  CKTPRibbonControlTab* pRow = host.Row();
  CKTPTabPaintManager* pTabs = pRow->GetPaintManager();
  ASSERT_NE(pTabs, nullptr);
  CSize sz(16, 16);
  for (BOOL bShow : {TRUE, FALSE}) {
    pTabs->m_bShowIcons = bShow;
    EXPECT_EQ(pRow->DrawIcon(nullptr, CPoint(0, 0), nullptr, FALSE, sz), bShow);
    EXPECT_FALSE(pRow->DrawIcon(nullptr, CPoint(0, 0), pRow->GetTab(0), FALSE, sz));
  }
}
