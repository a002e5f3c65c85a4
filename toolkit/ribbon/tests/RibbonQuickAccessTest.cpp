// The quick-access toolbar: what its menus offer for each kind of control
// (refusing duplicates, controls flagged not customisable and temporary
// ones), adding and removing through the menus' commands (a gallery or a
// popup shows as an icon), the customise item without customising, the
// minimise item without tabs, the overflow popup (the ribbon's own, sized
// as the ribbon), the command list's items, and the numbered tips.
#include <gtest/gtest.h>

#include "toolkit/commandbars/bars/tracking/KTPCommandBarKeyboardTip.h"
#include "toolkit/commandbars/bars/popup/KTPPopupBar.h"
#include "toolkit/commandbars/controls/KTPControlPopup.h"
#include "toolkit/commandbars/controls/gallery/KTPControlGallery.h"
#include "toolkit/common/resources/KTPResourceManager.h"
#include "toolkit/ribbon/bar/KTPRibbonBarQuickAccess.h"
#include "toolkit/common/system/KTPDpi.h"
#include "toolkit/ribbon/group/KTPRibbonGroup.h"
#include "toolkit/ribbon/popups/KTPRibbonPopupBars.h"
#include "toolkit/ribbon/tests/RibbonBarTestKit.h"

using ribbon_bar_test::RibbonBarFixture;

namespace {

// Exercises the quick-access toolbar of a ribbon that the base fixture builds, through the same
// menus and commands a user reaches. A test adds controls to a tab group or to the toolbar, then
// asks the ribbon for a context menu, an overflow popup or keyboard tips and reads the items back
// by id. Menus show their state as it was when they were created, so a setting is changed first
// and a new menu is made after it. Each popup a test receives is released with InternalRelease
// once its items have been read.
class RibbonQuickAccess : public RibbonBarFixture {
 protected:
  // A control of the bar outside the quick-access toolbar: in a group of
  // the selected tab, where a user finds it.
  CKTPControl* AddBarControl(CKTPControl* pControl, int nId, LPCWSTR lpszCaption = L"Bold") {
    pControl->SetCaption(lpszCaption);
    // The group is made on the first call and reused, so all controls of one test share it. Tab 0
    // must still exist at that point.
    if (!m_pGroup) m_pGroup = m_pRibbon->GetTab(0)->AddGroup(L"Font", 77);
    return m_pGroup->Add(pControl, nId);
  }
  // Null until the first AddBarControl. Google Test builds a new fixture for each test, so no
  // group carries over.
  CKTPRibbonGroup* m_pGroup = nullptr;
  // Visible and enabled are kept apart because a duplicate shows the add item greyed, while a
  // fixed control hides it.
  struct MenuState {
    bool bAddVisible, bAddEnabled, bRemoveVisible;
  };
  // Reads both items into plain bools and releases the popup before returning, so no caller holds
  // a pointer into a menu. If the popup or an item is missing, the failure is recorded and the
  // result is all false.
  MenuState MenuFor(CKTPControl* pControl) {
    CKTPPopupBar* pPopup = m_pRibbon->CreateContextMenu(pControl);
    EXPECT_NE(pPopup, nullptr);
    MenuState state{};
    if (!pPopup) return state;
    CKTPControl* pAdd = pPopup->GetControls()->FindControl(ktpRibbonIdAddToQuickAccess);
    CKTPControl* pRemove = pPopup->GetControls()->FindControl(ktpRibbonIdRemoveFromQuickAccess);
    EXPECT_NE(pAdd, nullptr);
    EXPECT_NE(pRemove, nullptr);
    // Both items are expected in the menu even when they are not offered, so the answer lies in
    // their visibility and not in their presence.
    if (pAdd && pRemove) state = {pAdd->IsVisible() != FALSE, pAdd->GetEnabled() != FALSE, pRemove->IsVisible() != FALSE};
    pPopup->InternalRelease();
    return state;
  }
  // Runs a menu command on the control the way the menu's item does.
  void RunMenuCommand(CKTPControl* pControl, int nId) { ribbon_bar_test::RunRibbonMenuCommand(&m_site, m_pRibbon, pControl, nId); }
};

TEST_F(RibbonQuickAccess, MenuOffersAddAndRemoveByKindOfControl) {
  CKTPControl* pPlain = AddBarControl(new CKTPControlButton(), 700);
  CKTPControl* pFixed = AddBarControl(new CKTPControlButton(), 701);
  pFixed->SetFlags(pFixed->GetFlags() | ktpFlagNoMovable);
  CKTPControl* pTemporary = AddBarControl(new CKTPControlButton(), 702);
  pTemporary->SetTemporary(TRUE);
  CKTPControl* pOnToolbar = AddQuickAccessButton(703);
  // A different object from the toolbar's button but with the same id, 703, which is what makes it
  // a duplicate.
  CKTPControl* pAlreadyThere = AddBarControl(new CKTPControlButton(), 703);

  struct Row {
    const char* name;
    CKTPControl* pControl;
    MenuState expected;
  } const rows[] = {
      {"plain", pPlain, {true, true, false}},
      {"not customisable", pFixed, {false, true, false}},
      {"temporary", pTemporary, {false, true, false}},
      {"on the toolbar", pOnToolbar, {false, false, true}},
      {"duplicate", pAlreadyThere, {true, false, false}},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    const MenuState state = MenuFor(row.pControl);
    EXPECT_EQ(state.bAddVisible, row.expected.bAddVisible);
    // The enabled state is compared only for a visible add item, so the value given in the rows
    // that hide it has no effect.
    if (row.expected.bAddVisible) {
      EXPECT_EQ(state.bAddEnabled, row.expected.bAddEnabled);
    }
    EXPECT_EQ(state.bRemoveVisible, row.expected.bRemoveVisible);
  }
  // Duplicates allowed: the second copy may be added.
  m_pRibbon->m_bAllowQuickAccessDuplicates = TRUE;
  // The same control now gets an enabled add item, because MenuFor builds a new menu after the
  // flag changed.
  EXPECT_TRUE(MenuFor(pAlreadyThere).bAddEnabled);
  EXPECT_GT(m_site.m_nContextMenus, 0);
}

TEST_F(RibbonQuickAccess, AddingCopiesTheControlAndRefusesASecondCopy) {
  CKTPControl* pPlain = AddBarControl(new CKTPControlButton(), 710);
  // Set on the source so that the check on the copy below means something: the copy must not start
  // a group.
  pPlain->SetBeginGroup(TRUE);
  CKTPControl* pGallery = AddBarControl(new CKTPControlGallery(), 711, L"Styles");
  CKTPControl* pPopup = AddBarControl(new CKTPControlPopup(), 712, L"Colours");
  RunMenuCommand(pPlain, ktpRibbonIdAddToQuickAccess);
  RunMenuCommand(pGallery, ktpRibbonIdAddToQuickAccess);
  RunMenuCommand(pPopup, ktpRibbonIdAddToQuickAccess);
  RunMenuCommand(pPlain, ktpRibbonIdAddToQuickAccess);  // refused: already there

  CKTPRibbonQuickAccessControls* pQuick = m_pRibbon->GetQuickAccessControls();
  // Four commands ran but the last one was refused, which leaves three. The loop below indexes the
  // toolbar, so a wrong count has to end the test here.
  ASSERT_EQ(pQuick->GetCount(), 3);
  struct Row {
    int nId;
    int nStyle;
  } const rows[] = {{710, ktpButtonAutomatic}, {711, ktpButtonIcon}, {712, ktpButtonIcon}};
  for (int i = 0; i < 3; ++i) {
    SCOPED_TRACE(i);
    CKTPControl* pCopy = pQuick->GetAt(i);
    EXPECT_EQ(pCopy->GetID(), rows[i].nId);
    EXPECT_EQ(pCopy->GetStyle(), rows[i].nStyle);
    EXPECT_FALSE(pCopy->GetBeginGroup());
    EXPECT_TRUE(m_pRibbon->IsQuickAccessControl(pCopy));
  }
  // Membership goes by object and not by id: the copy and its source both have id 710, yet only
  // the copy belongs to the toolbar.
  EXPECT_FALSE(m_pRibbon->IsQuickAccessControl(pPlain));

  // Index 1 is the gallery, 711. With it gone, the popup 712 moves from index 2 to index 1.
  RunMenuCommand(pQuick->GetAt(1), ktpRibbonIdRemoveFromQuickAccess);
  ASSERT_EQ(pQuick->GetCount(), 2);
  EXPECT_EQ(pQuick->GetAt(1)->GetID(), 712);
}

TEST_F(RibbonQuickAccess, CustomiseItemWithoutQuickAccessCustomisation) {
  CKTPControl* pPlain = AddBarControl(new CKTPControlButton(), 720);
  m_pRibbon->m_bAllowQuickAccessCustomization = FALSE;
  // With toolbar customisation off, the customise item follows the command bars' own setting, so
  // both values are tried.
  for (BOOL bBarsCustomizable : {TRUE, FALSE}) {
    SCOPED_TRACE(bBarsCustomizable);
    m_owner->SetCustomizable(bBarsCustomizable);
    CKTPPopupBar* pPopup = m_pRibbon->CreateContextMenu(pPlain);
    ASSERT_NE(pPopup, nullptr);
    CKTPControls* pItems = pPopup->GetControls();
    CKTPControl* pCustomize = pItems->FindControl(ktpRibbonIdCustomizeCommands);
    ASSERT_NE(pCustomize, nullptr);
    EXPECT_EQ(pCustomize->IsVisible() != FALSE, bBarsCustomizable != FALSE);
    if (bBarsCustomizable) {
      EXPECT_EQ(pCustomize->GetCaption(), CString(L"&Customize..."));
    }
    // A plain button would normally be offered the add item; here both items stay hidden whichever
    // way the command bars are set.
    EXPECT_FALSE(pItems->FindControl(ktpRibbonIdAddToQuickAccess)->IsVisible());
    EXPECT_FALSE(pItems->FindControl(ktpRibbonIdRemoveFromQuickAccess)->IsVisible());
    pPopup->InternalRelease();
  }
}

TEST_F(RibbonQuickAccess, MinimiseItemOfARibbonWithoutTabsIsShownDisabled) {
  // The tabs go before the menu is created, since the state of the minimise item is settled by
  // then.
  m_pRibbon->GetControlTab()->DeleteAllItems();
  CKTPPopupBar* pPopup = m_pRibbon->CreateContextMenu(m_pRibbon->GetCustomizeQuickAccessButton());
  ASSERT_NE(pPopup, nullptr);
  CKTPControl* pMinimize = pPopup->GetControls()->FindControl(ktpRibbonIdMinimize);
  ASSERT_NE(pMinimize, nullptr);
  EXPECT_TRUE(pMinimize->IsVisible());
  EXPECT_FALSE(pMinimize->GetEnabled());
  // Below or above: one of the two position items, as the toolbar stands.
  EXPECT_TRUE(pPopup->GetControls()->FindControl(ktpRibbonIdQuickAccessBelow)->IsVisible());
  EXPECT_FALSE(pPopup->GetControls()->FindControl(ktpRibbonIdQuickAccessCustomize)->IsVisible());
  pPopup->InternalRelease();
}

TEST_F(RibbonQuickAccess, PositionCommandsMoveTheToolbar) {
  // SendMessage returns only after the command has been handled, so the position can be checked on
  // the next line.
  m_pRibbon->SendMessage(WM_COMMAND, ktpRibbonIdQuickAccessBelow);
  EXPECT_TRUE(m_pRibbon->IsQuickAccessBelowRibbon());
  m_pRibbon->SendMessage(WM_COMMAND, ktpRibbonIdQuickAccessAbove);
  EXPECT_FALSE(m_pRibbon->IsQuickAccessBelowRibbon());
}

TEST_F(RibbonQuickAccess, OverflowPopupHoldsWhatDidNotFitInOrderThenTheCustomiseButton) {
  for (int i = 0; i < 6; ++i) AddQuickAccessButton(800 + i);
  CKTPRibbonQuickAccessControls* pQuick = m_pRibbon->GetQuickAccessControls();
  // The flag is set by hand in place of a layout that runs out of room. Indexes 2, 4 and 5 are the
  // ids 802, 804 and 805.
  for (int i : {2, 4, 5}) pQuick->GetAt(i)->SetHideFlags(ktpHideWrap);
  CKTPPopupBar* pPopup = m_pRibbon->CreateMoreQuickAccessPopup();
  ASSERT_NE(pPopup, nullptr);
  CKTPControls* pItems = pPopup->GetControls();
  // Three controls that did not fit, plus the customise button at the end.
  ASSERT_EQ(pItems->GetCount(), 4);
  EXPECT_EQ(pItems->GetAt(0)->GetID(), 802);
  EXPECT_EQ(pItems->GetAt(1)->GetID(), 804);
  EXPECT_EQ(pItems->GetAt(2)->GetID(), 805);
  EXPECT_EQ(pItems->GetAt(3)->GetID(), ktpRibbonIdCustomizeQuickAccess);
  // The wrap flag that picked these controls must not be set on the popup's items, or they would
  // be hidden there as well.
  for (int i = 0; i < 4; ++i) EXPECT_EQ(pItems->GetAt(i)->GetHideFlags() & ktpHideWrap, 0u);
  // The ribbon's own popup: its sizes are the ribbon's, the ribbon's
  // painter frames it.
  auto* pMore = DYNAMIC_DOWNCAST(CKTPRibbonBarMorePopupToolBar, pPopup);
  ASSERT_NE(pMore, nullptr);
  EXPECT_EQ(pMore->GetRibbonBar(), m_pRibbon);
  EXPECT_EQ(pMore->GetCommandBars(), m_owner.get());
  EXPECT_EQ(pMore->GetButtonSize(), m_pRibbon->GetButtonSize());
  EXPECT_EQ(pMore->GetIconSize(), m_pRibbon->GetIconSize());
  EXPECT_EQ(pMore->m_nMRUWidth, KTPDpiHelper()->ScaleX(300));
  pPopup->InternalRelease();
}

TEST_F(RibbonQuickAccess, TipsNumberTheFirstEighteenControls) {
  for (int i = 0; i < 20; ++i) AddQuickAccessButton(900 + i);
  m_owner->ShowKeyboardTips(m_pRibbon, 1);
  // Indexed by id minus 900. A control without a tip leaves its string empty, which is what the
  // last two entries expect.
  std::vector<CString> texts(20);
  auto& tips = m_owner->GetKeyboardTips();
  for (INT_PTR i = 0; i < tips.GetSize(); ++i) {
    auto* pControl = DYNAMIC_DOWNCAST(CKTPControl, tips[i]->GetOwner());
    // Tips of other owners, such as tabs, are passed over: the cast gives null for an owner that
    // is not a control, and the id range drops the rest.
    if (pControl && pControl->GetID() >= 900 && pControl->GetID() < 920) texts[pControl->GetID() - 900] = tips[i]->GetTipText();
  }
  // Nine single digits, then nine with a leading zero: id 908 gets 9, id 909 gets 01 and id 917
  // gets 09. No tip is the beginning of another, so the typed keys are never ambiguous.
  const LPCWSTR expected[] = {L"1",  L"2",  L"3",  L"4",  L"5",  L"6",  L"7", L"8", L"9", L"01",
                              L"02", L"03", L"04", L"05", L"06", L"07", L"08", L"09", L"",  L""};
  for (int i = 0; i < 20; ++i) EXPECT_EQ(texts[i], CString(expected[i])) << i;
  m_owner->HideKeyboardTips();
}

}  // namespace

namespace {

// The ribbon's string shares its block of sixteen (9152 to 9167) with the
// command bars' list texts: one program carries both.
TEST(RibbonQuickAccessResources, TheCustomiseCaptionAndTheCommandBarsTextsOfItsBlockAllLoad) {
  CString strText;
  EXPECT_TRUE(KTPResourceManager()->LoadString(&strText, ktpRibbonIdStringCustomizeBars));
  EXPECT_EQ(strText, CString(L"&Customize..."));
  // Windows stores strings in blocks numbered id / 16 + 1: 9155 / 16 is 572, so block 573, the
  // same as for 9152 to 9167. These lookups would fail if the block held the ribbon's string
  // alone.
  for (UINT nId : {9155u, 9156u, 9157u, 9158u}) {
    SCOPED_TRACE(nId);
    EXPECT_TRUE(KTPResourceManager()->LoadString(&strText, nId));
    EXPECT_FALSE(strText.IsEmpty());
  }
  CMenu menu;
  EXPECT_TRUE(KTPResourceManager()->LoadMenu(&menu, ktpRibbonIdMenuCustomize));
  CMenu context;
  EXPECT_TRUE(KTPResourceManager()->LoadMenu(&context, ktpRibbonIdMenuContext));
}

}  // namespace

namespace {

class RibbonCustomizeDrop : public RibbonBarFixture {};

TEST_F(RibbonCustomizeDrop, ADropBesideAGroupControlCopiesIntoTheGroupAndNeverOntoQuickAccess) {
  m_pRibbon->m_bCustomizable = TRUE;
  CKTPRibbonGroup* pGroup = m_pRibbon->GetTab(0)->AddGroup(L"Clipboard", 320);
  pGroup->Add(ktpControlButton, 420);
  pGroup->Add(ktpControlButton, 421);
  CKTPControl* pQuick = AddQuickAccessButton(430);
  // The drop points below are taken from the controls' rectangles, which need a layout first.
  m_pRibbon->OnRecalcLayout();
  CKTPControl* pFirst = pGroup->GetAt(0);
  ASSERT_FALSE(pFirst->GetRect().IsRectEmpty());

  CRect rcMarker;
  int nIndex = -1;
  BOOL bAfter = FALSE;
  if (!pQuick->GetRect().IsRectEmpty()) {
    m_pRibbon->FindDropIndex(pFirst, pQuick->GetRect().CenterPoint(), rcMarker, nIndex, bAfter);
    // An empty marker means that a point over the toolbar offers no place to drop.
    EXPECT_TRUE(rcMarker.IsRectEmpty());
  }

  auto* pDragged = new CKTPControlButton();
  pDragged->SetID(777);
  DWORD dwEffect = 0;
  const CPoint ptDrop = pFirst->GetRect().CenterPoint();
  m_pRibbon->OnCustomizeDrop(pDragged, dwEffect, ptDrop, CPoint(0, 0));
  EXPECT_EQ(pGroup->GetCount(), 3);
  bool bInGroup = false;
  // Only the presence of id 777 is checked, not on which side of the first button it landed.
  for (int i = 0; i < pGroup->GetCount(); ++i) bInGroup = bInGroup || pGroup->GetAt(i)->GetID() == 777;
  EXPECT_TRUE(bInGroup);
  ASSERT_NE(m_owner->GetDragControl(), nullptr);
  EXPECT_EQ(m_owner->GetDragControl()->GetRibbonGroup(), pGroup);
  // The drop did not take over the reference from new, so the test gives it up itself.
  pDragged->InternalRelease();
}

}  // namespace

namespace {

TEST_F(RibbonQuickAccess, CommandListItemsAreCheckedForCommandsOnTheToolbarAndToggleThem) {
  CKTPControls* pList = m_pRibbon->GetQuickAccessControls()->CreateCommandList();
  const wchar_t* captions[] = {L"Save", L"Undo", L"Print"};
  for (int i = 0; i < 3; ++i) pList->Add(ktpControlButton, 960 + i)->SetCaption(captions[i]);
  AddQuickAccessButton(961, L"Undo");

  // Picks the command items by type, because the menu holds other items too, such as the list's
  // title.
  const auto commandItems = [&](CKTPPopupBar* pPopup) {
    std::vector<CKTPRibbonBar::CControlQuickAccessCommand*> items;
    for (int i = 0; i < pPopup->GetControls()->GetCount(); ++i)
      if (auto* p = dynamic_cast<CKTPRibbonBar::CControlQuickAccessCommand*>(pPopup->GetControls()->GetAt(i)))
        items.push_back(p);
    return items;
  };
  CKTPPopupBar* pPopup = m_pRibbon->CreateContextMenu(m_pRibbon->GetCustomizeQuickAccessButton());
  ASSERT_NE(pPopup, nullptr);
  auto items = commandItems(pPopup);
  ASSERT_EQ(items.size(), 3u);
  EXPECT_EQ(items[0]->GetCaption(), CString(L"Save"));
  EXPECT_EQ(items[0]->GetChecked(), 0);
  EXPECT_EQ(items[1]->GetChecked(), 1);
  EXPECT_EQ(items[2]->GetChecked(), 0);
  EXPECT_TRUE(pPopup->GetControls()->FindControl(ktpRibbonIdCommandListTitle)->IsVisible());
  // Run as any item runs first: a menu tracked for its answer gets it.
  int nAnswer = -1;
  // The answer starts at -1 so that the 0 written by a run item can be told from no answer; it is
  // reset before the second run.
  pPopup->SetReturnCmd(&nAnswer);
  items[0]->OnExecute();  // adds Save
  EXPECT_EQ(nAnswer, 0);
  nAnswer = -1;
  items[1]->OnExecute();  // takes Undo off
  EXPECT_EQ(nAnswer, 0);
  // Detaches the pointer to the local variable before the popup is released.
  pPopup->SetReturnCmd(nullptr);
  pPopup->InternalRelease();

  CKTPRibbonQuickAccessControls* pQuick = m_pRibbon->GetQuickAccessControls();
  // The toolbar began with 961; adding 960 and taking 961 off leaves one control.
  ASSERT_EQ(pQuick->GetCount(), 1);
  EXPECT_EQ(pQuick->GetAt(0)->GetID(), 960);

  // Without customising the toolbar, no command list.
  m_pRibbon->m_bAllowQuickAccessCustomization = FALSE;
  pPopup = m_pRibbon->CreateContextMenu(m_pRibbon->GetCustomizeQuickAccessButton());
  ASSERT_NE(pPopup, nullptr);
  EXPECT_TRUE(commandItems(pPopup).empty());
  EXPECT_FALSE(pPopup->GetControls()->FindControl(ktpRibbonIdCommandListTitle)->IsVisible());
  pPopup->InternalRelease();
}

}  // namespace
