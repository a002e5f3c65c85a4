// Ribbon tabs and their groups collections, the context headers, and the
// bar's two control collections (what is saved, kept, and where a
// quick-access control lands).
#include <gtest/gtest.h>

#include "RibbonModelKit.h"
#include "toolkit/commandbars/bars/owner/KTPCommandBars.h"

using namespace ribbon_test;

namespace {

// The groups' order, index and parent links are checked through a run of insertions and then a
// removal, since an index left stale by either would point at the wrong group.
TEST(RibbonTabs, GroupIndexesFollowTheirPositionsAfterEveryInsertion) {
  Held<CKTPRibbonBar> bar(MakeRibbon());
  CKTPRibbonTab* pHome = bar->GetTab(0);
  CKTPRibbonGroups* pGroups = pHome->GetGroups();
  // The tab starts with groups 10 and 11. Putting 12 at 1 gives 10, 12, 11; putting 13 at 0 gives
  // 13, 10, 12, 11; position 99 lies past the end, so 14 is appended.
  pHome->AddGroup(L"Paragraph", 12, 1);
  pHome->AddGroup(L"Styles", 13, 0);
  pHome->AddGroup(L"Editing", 14, 99);
  const int expected[] = {13, 10, 12, 11, 14};
  ASSERT_EQ(pGroups->GetCount(), 5);
  for (int i = 0; i < pGroups->GetCount(); ++i) {
    EXPECT_EQ(pGroups->GetAt(i)->GetID(), expected[i]);
    EXPECT_EQ(pGroups->GetAt(i)->GetIndex(), i);
    EXPECT_EQ(pGroups->GetAt(i)->GetParentTab(), pHome);
    EXPECT_EQ(pGroups->GetAt(i)->GetRibbonBar(), bar.get());
  }
  // A tab looks only among its own groups, so 20, which belongs to the second tab, is not found
  // here, while the bar's search goes on to the other tabs and finds it.
  EXPECT_EQ(pHome->FindGroup(12), pGroups->GetAt(2));
  EXPECT_EQ(pHome->FindGroup(20), nullptr);
  EXPECT_EQ(bar->FindGroup(20), bar->GetTab(1)->GetGroups()->GetAt(0));

  // Group 10 leaves position 1, so 12 moves down from 2 and its stored index must follow.
  pGroups->Remove(pGroups->GetAt(1));
  EXPECT_EQ(pGroups->GetAt(1)->GetID(), 12);
  EXPECT_EQ(pGroups->GetAt(1)->GetIndex(), 1);
}

TEST(RibbonTabs, HitTestFindsOnlyVisibleGroups) {
  Held<CKTPRibbonBar> bar(MakeRibbon());
  CKTPRibbonGroups* pGroups = bar->GetTab(0)->GetGroups();
  // The rectangles are set by hand, so no layout has to run before the hit test.
  pGroups->GetAt(0)->SetRect(CRect(0, 0, 100, 90));
  pGroups->GetAt(1)->SetRect(CRect(100, 0, 180, 90));
  EXPECT_EQ(pGroups->HitTest(CPoint(120, 10)), pGroups->GetAt(1));
  EXPECT_EQ(pGroups->HitTest(CPoint(300, 10)), nullptr);
  // The rectangle stays as it was, so the miss that follows can only come from the visibility
  // flag.
  pGroups->GetAt(1)->m_bVisible = FALSE;
  EXPECT_EQ(pGroups->HitTest(CPoint(120, 10)), nullptr);
  // Groups of a tab that is not selected are not hit either.
  bar->GetControlTab()->SetSelectedItem(bar->GetTab(1));
  // The first group is still visible and still covers this point, so only its tab's loss of the
  // selection explains the miss.
  EXPECT_EQ(pGroups->HitTest(CPoint(10, 10)), nullptr);
}

TEST(RibbonTabs, HidingTheSelectedTabSelectsTheFirstVisibleOne) {
  Held<CKTPRibbonBar> bar(MakeRibbon());
  CKTPRibbonTab* pView = bar->AddTab(L"View", 3);
  bar->GetControlTab()->SetSelectedItem(pView);
  // With the first tab hidden, the first visible one is the second, so the last check can tell
  // "first visible" from "first".
  bar->GetTab(0)->SetVisible(FALSE);
  EXPECT_EQ(bar->GetSelectedTab(), pView);  // not the selected one: selection stays
  pView->SetVisible(FALSE);
  EXPECT_EQ(bar->GetSelectedTab(), bar->GetTab(1));
}

TEST(RibbonTabs, CaptionIsUpperCasedOnlyWhenTheOwnerAsks) {
  Held<CKTPRibbonBar> bar(MakeRibbon());
  Held<CKTPCommandBars> owner(new CKTPCommandBars());
  bar->SetCommandBars(owner.get());
  CKTPRibbonTab* pHome = bar->GetTab(0);
  EXPECT_EQ(pHome->GetCaption(), CString(L"Home"));
  // The option is switched on after the tab got its caption, so the upper case must be applied
  // when the caption is read.
  owner->GetCommandBarsOptions()->bUpperCaseRibbonTabs = TRUE;
  EXPECT_EQ(pHome->GetCaption(), CString(L"HOME"));
  // The owner is declared after the bar and therefore goes first; detaching it here keeps the bar
  // from pointing at an owner that is gone.
  bar->SetCommandBars(nullptr);
}

TEST(RibbonTabs, ContextColorStaysWithinTheColourTables) {
  CKTPRibbonTab* pTab = new CKTPRibbonTab();
  // Each pair is the colour set and the colour read back: 7 is kept, while 8, a negative value and
  // the largest int fall back to 0.
  const int cases[][2] = {{0, 0}, {1, 1}, {7, 7}, {8, 0}, {-1, 0}, {0x7FFFFFFF, 0}};
  for (const auto& c : cases) {
    pTab->SetContextColor(c[0]);
    EXPECT_EQ(pTab->GetContextColor(), c[1]) << c[0];
  }
  // This tab was never given to a bar, so the test releases it itself.
  pTab->InternalRelease();
}

TEST(RibbonTabs, ContextHeaderTakesItsTabsColourAndCaptionAndIsHitByRectangle) {
  Held<CKTPRibbonBar> bar(MakeRibbon());
  CKTPRibbonTab* pDesign = bar->AddTab(L"Design", 4);
  // Colour and caption are set before the header is made, because the header takes both from its
  // tab.
  pDesign->SetContextColor(ktpRibbonTabContextColorGreen);
  pDesign->SetContextCaption(L"Table Tools");
  CKTPRibbonTabContextHeaders& headers = bar->GetContextHeaders();
  auto* pHeader = new CKTPRibbonTabContextHeader(pDesign);
  headers.Add(pHeader);
  EXPECT_EQ(pDesign->GetContextHeader(), pHeader);
  EXPECT_EQ(pHeader->m_pFirstTab, pDesign);
  EXPECT_EQ(pHeader->m_pLastTab, pDesign);
  EXPECT_EQ(pHeader->m_nColor, ktpRibbonTabContextColorGreen);
  EXPECT_EQ(pHeader->m_strCaption, CString(L"Table Tools"));
  // No layout has placed the header, so the test gives it a rectangle to hit.
  pHeader->m_rcHeader = CRect(200, 0, 300, 20);
  EXPECT_EQ(headers.HitTest(CPoint(250, 5)), pHeader);
  EXPECT_EQ(headers.HitTest(CPoint(150, 5)), nullptr);
  headers.RemoveAll();
  EXPECT_EQ(headers.GetCount(), 0);
  // The tab is told to forget the header, which has just left the collection.
  pDesign->SetContextHeader(nullptr);
}

TEST(RibbonTabs, TabCopyTakesItsFieldsAndCopiesOfItsGroups) {
  Held<CKTPRibbonBar> bar(MakeRibbon());
  CKTPRibbonTab* pSource = bar->GetTab(0);
  pSource->SetContextColor(5);
  pSource->SetContextCaption(L"Picture");
  pSource->SetTooltip(L"Home tip");
  // The target starts with an empty caption, ID 0 and no groups, so the values checked below can
  // only come from the copy.
  CKTPRibbonTab* pCopy = bar->AddTab(L"", 0);
  pCopy->Copy(pSource);
  EXPECT_EQ(pCopy->GetCaptionText(), CString(L"Home"));
  EXPECT_EQ(pCopy->GetID(), 1);
  EXPECT_EQ(pCopy->GetContextColor(), 5);
  EXPECT_EQ(pCopy->GetContextCaption(), CString(L"Picture"));
  EXPECT_EQ(pCopy->GetTooltip(), CString(L"Home tip"));
  EXPECT_EQ(bar->GetSelectedTab(), pCopy);  // the source was selected
  ASSERT_EQ(pCopy->GetGroups()->GetCount(), 2);
  EXPECT_EQ(pCopy->GetGroups()->GetAt(0)->GetCount(), 3);
  // The copied group holds controls of its own; sharing them would put one control in two groups.
  EXPECT_NE(pCopy->GetGroups()->GetAt(0)->GetAt(0), pSource->GetGroups()->GetAt(0)->GetAt(0));
  EXPECT_EQ(pCopy->GetGroups()->GetAt(1)->GetIndex(), 1);
}

TEST(RibbonTabs, LayoutOfATabWithoutGroupsHidesBothScrollButtonsAndKeepsTheOffset) {
  Held<CKTPRibbonBar> bar(MakeRibbon());
  CKTPRibbonTab* pEmpty = bar->AddTab(L"Empty", 9);
  bar->GetControlTab()->SetSelectedItem(pEmpty);
  // Both buttons are shown first, so finding them hidden afterwards proves that the layout did it.
  bar->ShowScrollButtons(TRUE, TRUE);
  bar->SetGroupsScrollPos(40);
  // The bar's offset (40) and the collection's (12) differ on purpose: if the layout wrote one
  // over the other or reset either, a check below would fail.
  pEmpty->GetGroups()->m_nGroupsScrollPos = 12;
  pEmpty->GetGroups()->CalcLayout(nullptr, 600, 0, CRect(0, 0, 0, 0));
  EXPECT_FALSE(bar->GetScrollButtonLeft()->IsVisible());
  EXPECT_FALSE(bar->GetScrollButtonRight()->IsVisible());
  EXPECT_EQ(pEmpty->GetGroups()->GetGroupsScrollPos(), 12);
  EXPECT_EQ(bar->GetGroupsScrollPos(), 40);
}

// ---- the bar's collections -------------------------------------------------

TEST(RibbonControls, OnlyOrdinaryControlsAreSaved) {
  Held<CKTPRibbonBar> bar(MakeRibbon());
  CKTPControls* pControls = bar->GetControls();
  CKTPControl* pPlain = pControls->Add(ktpControlButton, 600);
  CKTPControl* pTemporary = pControls->Add(ktpControlButton, 601, nullptr, -1, TRUE);
  CKTPControl* pQuick = bar->GetQuickAccessControls()->Add(ktpControlButton, 602);
  struct Case {
    const char* what;
    CKTPControl* pControl;
    BOOL bSaved;
  };
  // The bar's collection is asked about controls that live elsewhere too, such as those of a
  // group, so the answer depends on the control and not on its being in this collection.
  const Case cases[] = {
      {"ordinary", pPlain, TRUE},
      {"temporary", pTemporary, FALSE},
      {"in a group", bar->FindGroup(10)->GetAt(0), FALSE},
      {"option button", bar->FindGroup(10)->GetControlGroupOption(), FALSE},
      {"quick access", pQuick, FALSE},
      {"tab row", bar->GetControlTab(), FALSE},
      {"scroll left", bar->GetScrollButtonLeft(), FALSE},
      {"scroll right", bar->GetScrollButtonRight(), FALSE},
  };
  for (const Case& c : cases) EXPECT_EQ(pControls->IsPersistent(c.pControl), c.bSaved) << c.what;

  // A copy of the collection takes the saved ones only.
  Held<CKTPRibbonControls> copy(new CKTPRibbonControls());
  // The same rule filters the copy: 601 is temporary and 602 is on the quick-access toolbar, which
  // leaves 600.
  copy->Copy(pControls);
  EXPECT_EQ(ControlIds(copy.get()), std::vector<int>({600}));
  copy->RemoveAll();
}

TEST(RibbonControls, QuickAccessControlsJoinTheBarAfterTheSystemButton) {
  Held<CKTPRibbonBar> bar(MakeRibbon());
  CKTPRibbonQuickAccessControls* pQuick = bar->GetQuickAccessControls();
  CKTPControl* pSave = pQuick->Add(ktpControlButton, 700);
  CKTPControl* pUndo = pQuick->Add(ktpControlButton, 701);
  // 700 and 701 were appended in turn; inserting 702 at 0 makes the order 702, 700, 701.
  CKTPControl* pFirst = pQuick->Add(ktpControlButton, 702, nullptr, 0);
  // Without a system button: the quick-access order at the bar's start.
  EXPECT_EQ(ControlIds(bar->GetControls())[0], 702);
  EXPECT_EQ(ControlIds(bar->GetControls())[1], 700);
  EXPECT_EQ(ControlIds(bar->GetControls())[2], 701);
  for (CKTPControl* pControl : {pSave, pUndo, pFirst}) {
    EXPECT_TRUE(pControl->IsQuickAccess());
    EXPECT_TRUE(bar->IsQuickAccessControl(pControl));
    // The bar's collection remains the one a quick-access control belongs to, although the
    // toolbar's collection lists it as well.
    EXPECT_EQ(pControl->GetControls(), bar->GetControls());
  }

  // With a system button first, position 0 lands at 1.
  CKTPControl* pSystem = bar->GetControls()->Add(ktpControlButton, 800, nullptr, 0);
  bar->m_pControlSystemButton = pSystem;
  pQuick->Add(ktpControlButton, 703, nullptr, 0);
  EXPECT_EQ(bar->GetControls()->GetAt(0), pSystem);
  EXPECT_EQ(bar->GetControls()->GetAt(1)->GetID(), 703);

  // Removing from either collection takes it out of both; a control not on
  // the toolbar is ignored.
  pQuick->Remove(pUndo);
  EXPECT_EQ(bar->GetControls()->FindControl(701), nullptr);
  bar->GetControls()->Remove(pSave);
  EXPECT_EQ(pQuick->FindControl(700), nullptr);
  pQuick->Remove(bar->FindGroup(10)->GetAt(0));
  EXPECT_EQ(bar->FindGroup(10)->GetCount(), 3);
  // Four were added (700 to 703); 701 and 700 were removed, and the group's control changed
  // nothing, so 702 and 703 remain.
  EXPECT_EQ(pQuick->GetCount(), 2);

  // The system button leaving the bar is forgotten.
  bar->GetControls()->Remove(pSystem);
  EXPECT_EQ(bar->GetSystemButton(), nullptr);
}

TEST(RibbonControls, FindDuplicateMatchesIdKindAndClassOfShownControls) {
  Held<CKTPRibbonBar> bar(MakeRibbon());
  CKTPRibbonQuickAccessControls* pQuick = bar->GetQuickAccessControls();
  // All three controls share ID 700, so the ID alone cannot decide: the check box differs in kind,
  // and only the two buttons match.
  CKTPControl* pSave = pQuick->Add(ktpControlButton, 700);
  CKTPControl* pCheck = bar->GetControls()->Add(ktpControlCheckBox, 700);
  CKTPControl* pOther = bar->GetControls()->Add(ktpControlButton, 700);
  EXPECT_EQ(pQuick->FindDuplicate(pOther), pSave);
  EXPECT_EQ(pQuick->FindDuplicate(pCheck), nullptr);
  // Hidden for lack of room still counts; hidden otherwise does not.
  pSave->SetHideFlags(ktpHideWrap);
  EXPECT_EQ(pQuick->FindDuplicate(pOther), pSave);
  pSave->SetHideFlags(ktpHideGeneric);
  EXPECT_EQ(pQuick->FindDuplicate(pOther), nullptr);
}

}  // namespace
