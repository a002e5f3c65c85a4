// A ribbon group: its controls as a run in the bar's controls, the
// visibility rule of hide flag 0x80, its option and popup buttons, removing,
// copying and leaving the bar.
#include <gtest/gtest.h>

#include "RibbonModelKit.h"

using namespace ribbon_test;

namespace {

// The bar's own pieces come first: the two group-scroll buttons (id 0), the
// quick-access customise (9603) and overflow (9611) buttons, the tab row
// (9604).
const std::vector<int> kOwnPieces = {0, 0, 9603, 9611, 9604};

std::vector<int> WithOwnPieces(std::vector<int> ids) {
  std::vector<int> all = kOwnPieces;
  all.insert(all.end(), ids.begin(), ids.end());
  return all;
}

TEST(RibbonGroup, ControlsFormOneRunBeforeTheirGroupsOptionAndPopupButtons) {
  Held<CKTPRibbonBar> bar(MakeRibbon());
  // Each group: its controls, its option button (the group's id), its popup
  // button (id 0).
  EXPECT_EQ(ControlIds(bar->GetControls()),
            WithOwnPieces({101, 102, 103, 10, 0, 111, 112, 11, 0, 201, 20, 0}));

  CKTPRibbonGroup* pClipboard = bar->FindGroup(10);
  ASSERT_NE(pClipboard, nullptr);
  // An index inside the group, at its end, and out of range (appends).
  pClipboard->Add(ktpControlButton, 104, 1);
  pClipboard->Add(ktpControlButton, 105, 4);
  pClipboard->Add(ktpControlButton, 106, 99);
  bar->FindGroup(20)->Add(ktpControlButton, 202, 0);
  EXPECT_EQ(ControlIds(bar->GetControls()),
            WithOwnPieces({101, 104, 102, 103, 105, 106, 10, 0, 111, 112, 11, 0, 202, 201, 20, 0}));

  for (int i = 0; i < pClipboard->GetCount(); ++i) {
    EXPECT_EQ(pClipboard->IndexOf(pClipboard->GetAt(i)), i);
    EXPECT_EQ(pClipboard->GetAt(i)->GetRibbonGroup(), pClipboard);
  }
  EXPECT_EQ(pClipboard->IndexOf(bar->FindGroup(11)->GetAt(0)), -1);
  EXPECT_EQ(pClipboard->IndexOf(nullptr), -1);
}

// The group's icon is the one its popup button shows when the group folds
// (the button, of id 0, once showed no icon at all).
TEST(RibbonGroup, TheGroupsIconStandsOnItsPopupButton) {
  Held<CKTPRibbonBar> bar(MakeRibbon());
  CKTPRibbonGroup* pClipboard = bar->FindGroup(10);
  ASSERT_NE(pClipboard, nullptr);
  pClipboard->SetIconId(4242);
  EXPECT_EQ(pClipboard->GetIconId(), 4242);
  EXPECT_EQ(pClipboard->GetControlGroupPopup()->GetIconId(), 4242);
}

TEST(RibbonGroup, ControlsShowOnlyWhileTheirVisibleGroupsTabIsSelected) {
  Held<CKTPRibbonBar> bar(MakeRibbon());
  CKTPRibbonGroup* pClipboard = bar->FindGroup(10);
  CKTPRibbonGroup* pTables = bar->FindGroup(20);
  auto hidden = [](CKTPRibbonGroup* pGroup) {
    std::vector<bool> flags;
    for (int i = 0; i < pGroup->GetCount(); ++i)
      flags.push_back((pGroup->GetAt(i)->GetHideFlags() & ktpHideRibbonTab) != 0);
    flags.push_back((pGroup->GetControlGroupOption()->GetHideFlags() & ktpHideRibbonTab) != 0);
    flags.push_back((pGroup->GetControlGroupPopup()->GetHideFlags() & ktpHideRibbonTab) != 0);
    return flags;
  };
  EXPECT_EQ(hidden(pClipboard), std::vector<bool>(5, false));
  EXPECT_EQ(hidden(pTables), std::vector<bool>(3, true));
  EXPECT_TRUE(pClipboard->IsVisible());
  EXPECT_FALSE(pTables->IsVisible());

  bar->GetControlTab()->SetSelectedItem(bar->GetTab(1));
  EXPECT_EQ(hidden(pClipboard), std::vector<bool>(5, true));
  EXPECT_EQ(hidden(pTables), std::vector<bool>(3, false));

  // A hidden group hides its controls on the selected tab too.
  pTables->SetVisible(FALSE);
  EXPECT_EQ(hidden(pTables), std::vector<bool>(3, true));
  EXPECT_FALSE(pTables->IsVisible());
  bar->RebuildControls(bar->GetSelectedTab());
  EXPECT_EQ(hidden(pTables), std::vector<bool>(3, true));

  // A minimised ribbon hides every group control.
  pTables->SetVisible(TRUE);
  bar->m_bMinimized = TRUE;
  bar->RebuildControls(bar->GetSelectedTab());
  EXPECT_EQ(hidden(pTables), std::vector<bool>(3, true));
  // Controls outside groups never keep the flag.
  EXPECT_EQ(bar->GetControlTab()->GetHideFlags() & ktpHideRibbonTab, 0u);
}

TEST(RibbonGroup, RemovingAControlTakesItOutOfTheGroupAndTheBar) {
  Held<CKTPRibbonBar> bar(MakeRibbon());
  CKTPRibbonGroup* pClipboard = bar->FindGroup(10);
  CKTPControl* pSecond = pClipboard->GetAt(1);
  pSecond->InternalAddRef();
  pClipboard->Remove(pSecond);
  EXPECT_EQ(pSecond->GetRibbonGroup(), nullptr);
  EXPECT_EQ(pSecond->GetControls(), nullptr);
  pSecond->InternalRelease();
  EXPECT_EQ(ControlIds(bar->GetControls()), WithOwnPieces({101, 103, 10, 0, 111, 112, 11, 0, 201, 20, 0}));

  // Through the bar: the control leaves its group too.
  CKTPControl* pFirst = pClipboard->GetAt(0);
  bar->GetControls()->Remove(pFirst);
  EXPECT_EQ(pClipboard->GetCount(), 1);
  EXPECT_EQ(pClipboard->GetAt(0)->GetID(), 103);

  // A control of another group, or none, changes nothing.
  pClipboard->Remove(bar->FindGroup(11)->GetAt(0));
  pClipboard->Remove(nullptr);
  EXPECT_EQ(bar->FindGroup(11)->GetCount(), 2);

  pClipboard->RemoveAll();
  EXPECT_EQ(ControlIds(bar->GetControls()), WithOwnPieces({10, 0, 111, 112, 11, 0, 201, 20, 0}));
}

TEST(RibbonGroup, TheBarsRemoveAllKeepsTheRibbonsOwnPiecesAndTheGroupsButtons) {
  Held<CKTPRibbonBar> bar(MakeRibbon());
  bar->GetControls()->Add(ktpControlButton, 500);
  bar->GetControls()->RemoveAll();
  EXPECT_EQ(ControlIds(bar->GetControls()), WithOwnPieces({10, 0, 11, 0, 20, 0}));
  for (int nId : {10, 11, 20}) EXPECT_EQ(bar->FindGroup(nId)->GetCount(), 0);
}

TEST(RibbonGroup, LeavingTheTabTakesControlsAndButtonsOutOfTheBar) {
  Held<CKTPRibbonBar> bar(MakeRibbon());
  bar->GetControlTab()->DeleteItem(0);
  EXPECT_EQ(ControlIds(bar->GetControls()), WithOwnPieces({201, 20, 0}));
  EXPECT_EQ(bar->FindGroup(10), nullptr);
  bar->GetControlTab()->DeleteAllItems();
  EXPECT_EQ(ControlIds(bar->GetControls()), kOwnPieces);
}

TEST(RibbonGroup, OptionButtonShowsOnlyWhenAskedForAndTheGroupIsNotReduced) {
  Held<CKTPRibbonBar> bar(MakeRibbon());
  CKTPRibbonGroup* pGroup = bar->FindGroup(10);
  CKTPControl* pOption = pGroup->GetControlGroupOption();
  CKTPControl* pPopup = pGroup->GetControlGroupPopup();
  const CRect rc(100, 50, 260, 142);

  struct Case {
    BOOL bShowOption;
    BOOL bReduced;
    DWORD dwOptionHide;  // of hide flags 1 and 2
    DWORD dwPopupHide;
  };
  const Case cases[] = {
      {FALSE, FALSE, ktpHideGeneric, ktpHideWrap},
      {FALSE, TRUE, ktpHideGeneric, 0},
      {TRUE, FALSE, 0, ktpHideWrap},
      {TRUE, TRUE, ktpHideWrap, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "show " << c.bShowOption << " reduced " << c.bReduced);
    pOption->SetHideFlags(0);
    pGroup->ShowOptionButton(c.bShowOption);
    pGroup->SetReduced(c.bReduced);
    pGroup->SetRect(rc);
    EXPECT_EQ(pOption->GetHideFlags() & (ktpHideGeneric | ktpHideWrap), c.dwOptionHide);
    EXPECT_EQ(pPopup->GetHideFlags() & ktpHideWrap, c.dwPopupHide);
    EXPECT_EQ(pGroup->IsOptionButtonVisible(), c.bShowOption && !c.bReduced);
    if (c.bReduced) EXPECT_EQ(pPopup->GetRect(), rc);
  }

  // The option button sits in the caption strip's right corner: with C the
  // caption height, (w, h) its size, R and B the rectangle's right and
  // bottom less 2, it is (R + C/2 - w/2 - C, B + C/2 - h/2 - C, R, B).
  pGroup->ShowOptionButton(TRUE);
  pGroup->SetReduced(FALSE);
  pGroup->SetRect(rc);
  const int C = bar->GetGroupCaptionHeight();
  const CSize sz = bar->GetGroupOptionButtonSize();
  const int R = rc.right - 2, B = rc.bottom - 2;  // at 96 DPI
  EXPECT_EQ(pOption->GetRect(), CRect(R + C / 2 - sz.cx / 2 - C, B + C / 2 - sz.cy / 2 - C, R, B));
  EXPECT_EQ(pGroup->GetCaptionRect(), CRect(rc.left, rc.bottom - C, rc.right, rc.bottom));
}

TEST(RibbonGroup, PopupButtonTakesTheCaptionWhenTheGroupJoinsAndKeepsIt) {
  Held<CKTPRibbonBar> bar(MakeRibbon());
  CKTPRibbonGroup* pGroup = bar->FindGroup(11);
  EXPECT_EQ(pGroup->GetControlGroupPopup()->GetCaption(), CString(L"Font"));
  EXPECT_EQ(pGroup->GetControlGroupOption()->GetID(), 11);
  pGroup->SetCaption(L"Characters");
  EXPECT_EQ(pGroup->GetControlGroupPopup()->GetCaption(), CString(L"Font"));
  // The popup button is hidden with its group.
  EXPECT_TRUE(pGroup->GetControlGroupPopup()->IsVisible(0xFFFFFFFF));
  pGroup->m_bVisible = FALSE;
  EXPECT_FALSE(pGroup->GetControlGroupPopup()->IsVisible(0xFFFFFFFF));
}

TEST(RibbonGroup, CopyIntoAnotherRibbonBindsThePopupToTheGroupWithItsIdThere) {
  Held<CKTPRibbonBar> source(MakeRibbon());
  Held<CKTPRibbonBar> target(new CKTPRibbonBar());
  target->GetControlTab()->Copy(source->GetControlTab());

  ASSERT_EQ(target->GetTabCount(), 2);
  EXPECT_EQ(target->GetTab(0)->GetCaptionText(), CString(L"Home"));
  EXPECT_EQ(target->GetSelectedTab(), target->GetTab(0));
  CKTPRibbonGroup* pFont = target->FindGroup(11);
  ASSERT_NE(pFont, nullptr);
  EXPECT_NE(pFont, source->FindGroup(11));
  EXPECT_EQ(pFont->GetRibbonBar(), target.get());
  EXPECT_EQ(pFont->GetCount(), 2);
  EXPECT_EQ(pFont->GetAt(1)->GetID(), 112);
  EXPECT_EQ(pFont->GetAt(1)->GetControls(), target->GetControls());
  EXPECT_EQ(ControlIds(target->GetControls()),
            WithOwnPieces({101, 102, 103, 10, 0, 111, 112, 11, 0, 201, 20, 0}));

  // The popup button copied from the source's: bound to the target's group.
  auto* pSourcePopup = source->FindGroup(11)->GetControlGroupPopup();
  pSourcePopup->SetID(11);
  auto* pPopup = pFont->GetControlGroupPopup();
  pPopup->SetGroup(nullptr);
  pPopup->Copy(pSourcePopup);
  EXPECT_EQ(pPopup->GetGroup(), pFont);
  // A group's own button stays its group's, whatever it copies.
  auto* pOtherPopup = source->FindGroup(10)->GetControlGroupPopup();
  pOtherPopup->Copy(pSourcePopup);
  EXPECT_EQ(pOtherPopup->GetGroup(), source->FindGroup(10));

}

TEST(RibbonGroup, CaptionWidthIsTheTextAndTheOptionButtonsSquare) {
  Held<CKTPRibbonBar> bar(MakeRibbon());
  CKTPRibbonGroup* pGroup = bar->FindGroup(11);
  CDC dc;
  ASSERT_TRUE(dc.CreateCompatibleDC(nullptr));
  const int nText = pGroup->GetCaptionWidth(&dc);
  EXPECT_GT(nText, 0);
  pGroup->ShowOptionButton(TRUE);
  EXPECT_EQ(pGroup->GetCaptionWidth(&dc), nText + bar->GetGroupCaptionHeight());
  pGroup->SetCaption(L"");
  EXPECT_EQ(pGroup->GetCaptionWidth(&dc), bar->GetGroupCaptionHeight());
}

TEST(RibbonGroup, RedrawRequestIsHandledByTheGroupAndTheTab) {
  Held<CKTPRibbonBar> bar(MakeRibbon());
  EXPECT_TRUE(bar->FindGroup(10)->OnCmdMsg(1, -2, nullptr, nullptr));
  EXPECT_TRUE(bar->GetTab(0)->OnCmdMsg(1, -2, nullptr, nullptr));
  EXPECT_FALSE(bar->FindGroup(10)->OnCmdMsg(2, -2, nullptr, nullptr));
}

// Popup buttons keep id 0 (without actions): however a customizable ribbon
// is copied, cloned or loaded, each group's button opens its own group.
TEST(RibbonGroup, CopiesClonesAndLoadsOfARibbonBindEachPopupButtonToItsOwnGroup) {
  Held<CKTPRibbonBar> source(MakeRibbon());
  source->m_bCustomizable = TRUE;
  Held<CKTPRibbonBar> copy(new CKTPRibbonBar());
  copy->Copy(source.get());
  Held<CKTPCommandBar> clone(source->Clone());
  Held<CKTPRibbonBar> loaded(new CKTPRibbonBar());
  const Bytes bytes = Save([&](CKTPPropExchange* pPX) { source->DoPropExchange(pPX); });
  Load(bytes, [&](CKTPPropExchange* pPX) { loaded->DoPropExchange(pPX); });

  const struct {
    const char* name;
    CKTPRibbonBar* pBar;
  } ribbons[] = {{"copy", copy.get()}, {"clone", static_cast<CKTPRibbonBar*>(clone.get())}, {"load", loaded.get()}};
  for (const auto& ribbon : ribbons) {
    SCOPED_TRACE(ribbon.name);
    for (int nId : {10, 11, 20}) {
      CKTPRibbonGroup* pGroup = ribbon.pBar->FindGroup(nId);
      ASSERT_NE(pGroup, nullptr);
      EXPECT_EQ(pGroup->GetControlGroupPopup()->GetGroup(), pGroup) << nId;
    }
  }
}

// A quick-access copy of a group's popup button holds no pointer to the
// group: whichever way the group goes, the copy finds none, and a group of
// that id made later is found again.
TEST(RibbonGroup, AQuickAccessCopyOfAGroupsPopupButtonFindsNoGroupOnceItHasGone) {
  const Bytes otherRow = [] {
    Held<CKTPRibbonBar> other(new CKTPRibbonBar());
    other->AddTab(L"Only", 1)->AddGroup(L"Other", 30);
    return Save([&](CKTPPropExchange* pPX) { other->GetControlTab()->DoPropExchange(pPX); });
  }();
  const struct {
    const char* name;
    void (*remove)(CKTPRibbonBar* pBar, const Bytes& row);
  } ways[] = {
      {"groups' Remove",
       [](CKTPRibbonBar* pBar, const Bytes&) { pBar->GetTab(0)->GetGroups()->Remove(pBar->FindGroup(11)); }},
      {"groups' RemoveAll", [](CKTPRibbonBar* pBar, const Bytes&) { pBar->GetTab(0)->GetGroups()->RemoveAll(); }},
      {"tab row's DeleteAllItems", [](CKTPRibbonBar* pBar, const Bytes&) { pBar->GetControlTab()->DeleteAllItems(); }},
      {"tab row loaded", [](CKTPRibbonBar* pBar, const Bytes& row) {
         Load(row, [&](CKTPPropExchange* pPX) { pBar->GetControlTab()->DoPropExchange(pPX); });
       }},
  };
  for (const auto& way : ways) {
    SCOPED_TRACE(way.name);
    Held<CKTPRibbonBar> bar(MakeRibbon());
    CKTPRibbonGroup* pFont = bar->FindGroup(11);
    // As an action gives it: the group's id.
    pFont->GetControlGroupPopup()->SetID(11);
    auto* pCopy = DYNAMIC_DOWNCAST(CKTPRibbonGroupControlPopup,
                                   bar->GetQuickAccessControls()->AddClone(pFont->GetControlGroupPopup(), -1, TRUE));
    ASSERT_NE(pCopy, nullptr);
    EXPECT_EQ(pCopy->GetGroup(), pFont);
    way.remove(bar.get(), otherRow);
    ASSERT_EQ(bar->FindGroup(11), nullptr);
    ASSERT_EQ(pCopy->GetGroup(), nullptr);
    EXPECT_TRUE(pCopy->IsVisible());
    // The next save reads nothing of the group that went.
    EXPECT_FALSE(Save([&](CKTPPropExchange* pPX) { bar->GetQuickAccessControls()->DoPropExchange(pPX); }).empty());
    if (bar->GetTabCount() > 0) {
      CKTPRibbonGroup* pAgain = bar->GetTab(0)->AddGroup(L"Font again", 11);
      EXPECT_EQ(pCopy->GetGroup(), pAgain);
    }
  }
}

}  // namespace
