// Actions: the sorted actions list and its binary search, prompts from the
// string table, linking and unlinking controls, and one change reaching
// every linked control in every bar.
#include <gtest/gtest.h>

#include <vector>

#include "toolkit/commandbars/bars/owner/KTPCommandBars.h"
#include "toolkit/commandbars/controls/KTPControl.h"
#include "toolkit/commandbars/controls/KTPControlAction.h"
#include "toolkit/commandbars/controls/KTPControls.h"
#include "toolkit/commandbars/tests/testkit/CommandBarControlTestBars.h"

using cbcontrol_test::CCountingControl;
using cbcontrol_test::CRecordingBar;

namespace {

// Reads the list by index, so the result shows the stored order and any repeated id.
std::vector<int> IdsOf(const CKTPControlActions& actions) {
  std::vector<int> ids;
  for (int i = 0; i < actions.GetCount(); i++) ids.push_back(actions.GetAt(i)->GetID());
  return ids;
}

TEST(CommandBarAction, ListStaysSortedAndIsSearchedByHalves) {
  CKTPControlActions actions(nullptr);
  // The ids go in as 30, 10, 20, so the ascending order checked below has to come from where Add
  // inserts them, not from the order of the calls.
  CKTPControlAction* p30 = actions.Add(30);
  CKTPControlAction* p10 = actions.Add(10);
  CKTPControlAction* p20 = actions.Add(20);
  EXPECT_EQ(IdsOf(actions), (std::vector<int>{10, 20, 30}));
  EXPECT_EQ(actions.FindAction(20), actions.GetAt(1));
  EXPECT_EQ(actions.FindAction(20), p20);
  EXPECT_EQ(actions.FindAction(10), p10);
  EXPECT_EQ(actions.FindAction(30), p30);
  // Asking again answers the same action.
  EXPECT_EQ(actions.Add(30), p30);
  EXPECT_EQ(actions.GetCount(), 3);
  // Misses on each side of the stored ids: 0 and -1 below the first, 15 between 10 and 20, 31 and
  // 0x0FFFFFFF above the last.
  for (int nId : {0, 15, 31, 0x0FFFFFFF, -1}) EXPECT_EQ(actions.FindAction(nId), nullptr) << nId;
  // An id outside the range is never looked up: each call makes another.
  CKTPControlAction* pZero1 = actions.Add(0);
  CKTPControlAction* pZero2 = actions.Add(0);
  EXPECT_NE(pZero1, pZero2);
  EXPECT_EQ(IdsOf(actions), (std::vector<int>{0, 0, 10, 20, 30}));
  // Equal ids keep the order they were added in, the newer one going after the older.
  EXPECT_EQ(actions.GetAt(0), pZero1);
  // Two actions with id 0 are in the list, yet the search still answers null: such an action is
  // reachable only by index or by the pointer Add returned.
  EXPECT_EQ(actions.FindAction(0), nullptr);
}

TEST(CommandBarAction, EveryIdOfALongListIsFoundAndNoOther) {
  // Odd ids added in a scrambled order; the even ones between are absent.
  CKTPControlActions actions(nullptr);
  constexpr int kCount = 101;
  // 37 and 101 have no common factor, so i * 37 % 101 takes each value from 0 to 100 once and the
  // ids are the odd numbers 1 to 201. The first calls add 1, 75, 149 and then 21 (111 % 101 = 10,
  // doubled plus one).
  for (int i = 0; i < kCount; i++) actions.Add(((i * 37) % kCount) * 2 + 1);
  ASSERT_EQ(actions.GetCount(), kCount);
  // Strictly less, so a repeated id would fail here as well as a misplaced one.
  for (int i = 1; i < kCount; i++) EXPECT_LT(actions.GetAt(i - 1)->GetID(), actions.GetAt(i)->GetID());
  // Runs to 203, one odd id past the last stored one, 201. The second half of the condition below
  // sends 203 to the branch that expects null.
  for (int nId = 0; nId <= kCount * 2 + 1; nId++) {
    CKTPControlAction* pFound = actions.FindAction(nId);
    if (nId % 2 && nId < kCount * 2) {
      ASSERT_NE(pFound, nullptr) << nId;
      EXPECT_EQ(pFound->GetID(), nId);
    } else {
      EXPECT_EQ(pFound, nullptr) << nId;
    }
  }
}

TEST(CommandBarAction, NewActionTakesItsPromptFromTheStringTable) {
  // Expected texts by id: 40201 fills only description and tooltip, 40202 fills the caption and
  // keyboard tip too, 40101 has the same text as description and tooltip, and 40199 leaves the
  // action with empty texts.
  const struct {
    int nId;
    const wchar_t* description;
    const wchar_t* tooltip;
    const wchar_t* caption;
    const wchar_t* keyboardTip;
  } cases[] = {
      {40201, L"Cuts the selection", L"Cut", L"", L""},
      {40202, L"Copies the selection", L"Copy", L"&Copy", L"C"},
      {40101, L"Open a document", L"Open a document", L"", L""},
      {40199, L"", L"", L"", L""},
  };
  for (const auto& c : cases) {
    CKTPControlActions actions(nullptr);
    CKTPControlAction* pAction = actions.Add(c.nId);
    ASSERT_NE(pAction, nullptr);
    EXPECT_EQ(pAction->GetDescription(), CString(c.description)) << c.nId;
    EXPECT_EQ(pAction->GetTooltip(), CString(c.tooltip)) << c.nId;
    EXPECT_EQ(pAction->GetCaption(), CString(c.caption)) << c.nId;
    EXPECT_EQ(pAction->GetKeyboardTip(), CString(c.keyboardTip)) << c.nId;
  }
}

TEST(CommandBarAction, PromptKeepsACaptionAndTipAlreadySet) {
  // A prompt is split at line feeds into description, tooltip, caption and keyboard tip. With no
  // line feed the whole text serves as both description and tooltip. A null or empty prompt
  // changes nothing, so the old texts stay.
  const struct {
    const wchar_t* prompt;
    const wchar_t* description;
    const wchar_t* tooltip;
    const wchar_t* caption;
    const wchar_t* keyboardTip;
  } cases[] = {
      {L"Whole text", L"Whole text", L"Whole text", L"Mine", L"M"},
      {L"Desc\nTip", L"Desc", L"Tip", L"Mine", L"M"},
      {L"Desc\nTip\nCap\nK", L"Desc", L"Tip", L"Mine", L"M"},
      {L"", L"old desc", L"old tip", L"Mine", L"M"},
      {nullptr, L"old desc", L"old tip", L"Mine", L"M"},
  };
  for (const auto& c : cases) {
    CKTPControlActions actions(nullptr);
    CKTPControlAction* pAction = actions.Add(9);
    // These must be set before SetPrompt: parts three and four of a prompt ("Cap" and "K") are
    // dropped because the action already has a caption and a tip.
    pAction->SetCaption(L"Mine");
    pAction->SetKeyboardTip(L"M");
    pAction->SetDescription(L"old desc");
    pAction->SetTooltip(L"old tip");
    pAction->SetPrompt(c.prompt);
    EXPECT_EQ(pAction->GetDescription(), CString(c.description)) << (c.prompt ? c.prompt : L"null");
    EXPECT_EQ(pAction->GetTooltip(), CString(c.tooltip)) << (c.prompt ? c.prompt : L"null");
    EXPECT_EQ(pAction->GetCaption(), CString(c.caption)) << (c.prompt ? c.prompt : L"null");
    EXPECT_EQ(pAction->GetKeyboardTip(), CString(c.keyboardTip)) << (c.prompt ? c.prompt : L"null");
  }
}

TEST(CommandBarAction, OneCaptionChangeReachesEveryLinkedControlInThreeBars) {
  CKTPControlActions actions(nullptr);
  CKTPControlAction* pAction = actions.Add(40201);
  // Locals are destroyed in reverse order, so the controls go before their parent bars, and both
  // before the actions list.
  CRecordingBar bars[3];
  CCountingControl controls[3];
  for (int i = 0; i < 3; i++) {
    controls[i].SetParent(&bars[i]);
    controls[i].SetAction(pAction);
  }
  ASSERT_EQ(pAction->GetControlCount(), 3);

  // The caption ends at the tab: "Ctrl+X" does not become part of it, in the action or in the
  // controls.
  pAction->SetCaption(L"Cu&t Out\tCtrl+X");
  EXPECT_EQ(pAction->GetCaption(), CString(L"Cu&t Out"));
  for (int i = 0; i < 3; i++) {
    EXPECT_EQ(controls[i].GetCaption(), CString(L"Cu&t Out")) << i;
    EXPECT_EQ(controls[i].m_changing, std::vector<int>{ktpActionCaption}) << i;
    EXPECT_EQ(controls[i].m_changed, std::vector<int>{ktpActionCaption}) << i;
    EXPECT_EQ(controls[i].m_nCaptionChanged, 1) << i;
    // A new caption can change a control's width, so each parent bar is asked for a delayed
    // layout.
    EXPECT_NE(bars[i].GetIdleFlags() & KTP_IDLE_DELAYLAYOUT, 0u) << i;
    // Cleared so that the zero check after the repeated caption can't be met by a flag left from
    // this change.
    bars[i].m_dwIdleFlags = 0;
  }

  // The same caption again tells nobody.
  pAction->SetCaption(L"Cu&t Out");
  for (int i = 0; i < 3; i++) {
    EXPECT_EQ(controls[i].m_changed.size(), 1u) << i;
    EXPECT_EQ(bars[i].GetIdleFlags(), 0u) << i;
  }

  // Enabling goes to every control as property 0.
  pAction->SetEnabled(FALSE);
  for (int i = 0; i < 3; i++) {
    EXPECT_EQ(controls[i].m_nEnabledChanged, 1) << i;
    EXPECT_FALSE(controls[i].GetEnabled()) << i;
  }
}

// No action is added by hand here: adding a control with an id to an owned bar links it to the
// owner's action for that id, and three controls with one id share one action.
TEST(CommandBarAction, OwnersActionReachesTheControlsAddedToItsBars) {
  CKTPCommandBars owner;
  owner.EnableActions();
  CRecordingBar bars[3];
  CKTPControl* controls[3] = {};
  for (int i = 0; i < 3; i++) {
    bars[i].SetCommandBars(&owner);
    controls[i] = bars[i].GetControls()->Add(ktpControlButton, 40202);
    ASSERT_NE(controls[i], nullptr);
  }
  CKTPControlAction* pAction = owner.FindAction(40202);
  ASSERT_NE(pAction, nullptr);
  EXPECT_EQ(pAction->GetControlCount(), 3);
  EXPECT_EQ(owner.GetActions()->GetCount(), 1);

  pAction->SetCaption(L"Dupli&cate");
  for (int i = 0; i < 3; i++) {
    EXPECT_EQ(controls[i]->GetCaption(), CString(L"Dupli&cate")) << i;
    EXPECT_NE(bars[i].GetIdleFlags() & KTP_IDLE_DELAYLAYOUT, 0u) << i;
  }
  pAction->SetVisible(FALSE);
  // The controls have no visibility set on them directly; hiding the action is enough to hide
  // them.
  for (int i = 0; i < 3; i++) EXPECT_FALSE(controls[i]->IsVisible()) << i;
  // A control leaving its bar leaves the action.
  bars[1].GetControls()->Remove(controls[1]);
  EXPECT_EQ(pAction->GetControlCount(), 2);
}

TEST(CommandBarAction, LinkingEmptiesOwnTextsAndUnlinkingEnablesAndUnchecks) {
  CKTPControlActions actions(nullptr);
  CKTPControlAction* pAction = actions.Add(40202);
  CKTPControl control;
  // The fields are written directly to give the control a state of its own, which linking must
  // then replace.
  control.m_nId = 5;
  control.m_strCaption = L"Own";
  control.m_strTooltipText = L"Own tip";
  control.m_strShortcutText = L"F4";
  control.m_bEnabled = FALSE;
  control.m_bChecked = 1;

  control.SetAction(pAction);
  EXPECT_EQ(control.GetAction(), pAction);
  EXPECT_EQ(control.GetID(), 40202);
  EXPECT_TRUE(control.m_strCaption.IsEmpty());
  EXPECT_TRUE(control.m_strTooltipText.IsEmpty());
  EXPECT_TRUE(control.m_strShortcutText.IsEmpty());
  // -1 means the control has no value of its own, so its getters answer from the action.
  EXPECT_EQ(control.m_bEnabled, -1);
  EXPECT_EQ(control.m_bChecked, -1);
  EXPECT_EQ(control.GetCaption(), CString(L"&Copy"));
  // Linking again changes nothing.
  EXPECT_EQ(pAction->AddControl(&control), 0);
  EXPECT_EQ(pAction->GetControlCount(), 1);

  control.SetAction(nullptr);
  EXPECT_EQ(control.GetAction(), nullptr);
  EXPECT_EQ(pAction->GetControlCount(), 0);
  // The texts emptied by linking are not brought back: "Own" is lost for good.
  EXPECT_TRUE(control.m_strCaption.IsEmpty());
  // The state before linking, disabled and checked, is not restored either; the control comes back
  // with plain defaults.
  EXPECT_EQ(control.m_bEnabled, TRUE);
  EXPECT_EQ(control.m_bChecked, FALSE);
  // Unlinking a control that is not linked leaves it alone.
  control.m_bEnabled = FALSE;
  pAction->RemoveControl(&control);
  // Had the call reset the control as a real unlink does, this would read TRUE.
  EXPECT_EQ(control.m_bEnabled, FALSE);
}

TEST(CommandBarAction, MovingToAnotherActionLeavesTheFirst) {
  CKTPControlActions actions(nullptr);
  CKTPControlAction* pFirst = actions.Add(1);
  CKTPControlAction* pSecond = actions.Add(2);
  CKTPControl control;
  control.SetAction(pFirst);
  // Called on the second action without unlinking first, so AddControl itself has to take the
  // control off the first action's list.
  pSecond->AddControl(&control);
  EXPECT_EQ(pFirst->GetControlCount(), 0);
  EXPECT_EQ(pSecond->GetControlCount(), 1);
  EXPECT_EQ(control.GetAction(), pSecond);
  EXPECT_EQ(control.GetID(), 2);
}

TEST(CommandBarAction, CustomiseModeReportsEveryActionEnabled) {
  CKTPCommandBars commandBars;
  // The list gets its owner here because the customise mode is read from it; the other lists built
  // directly in these tests have none.
  CKTPControlActions actions(&commandBars);
  CKTPControlAction* pAction = actions.Add(77);
  CKTPControl control;
  control.SetAction(pAction);
  pAction->SetEnabled(FALSE);
  EXPECT_FALSE(pAction->GetEnabled());
  EXPECT_FALSE(control.GetEnabled());
  commandBars.SetCustomizeMode(TRUE);
  EXPECT_TRUE(pAction->GetEnabled());
  EXPECT_TRUE(control.GetEnabled());
  commandBars.SetCustomizeMode(FALSE);
  // The mode only masks the stored state: the FALSE set earlier shows again once the mode ends.
  EXPECT_FALSE(control.GetEnabled());
}

TEST(CommandBarAction, LinksAreCutWhicheverGoesFirst) {
  // The actions go first: the control no longer reads its action.
  {
    CKTPControl control;
    {
      CKTPControlActions actions(nullptr);
      CKTPControlAction* pAction = actions.Add(40201);
      control.SetAction(pAction);
    }
    // The list has deleted its action by now, so a link left in place would be a dangling pointer.
    EXPECT_EQ(control.GetAction(), nullptr);
    // Linking emptied the control's own caption, so with the action gone there is no text left to
    // answer.
    EXPECT_TRUE(control.GetCaption().IsEmpty());
    EXPECT_TRUE(control.IsVisible());
  }
  // The control goes first: the action forgets it.
  CKTPControlActions actions(nullptr);
  CKTPControlAction* pAction = actions.Add(40201);
  {
    CKTPControl control;
    control.SetAction(pAction);
    EXPECT_EQ(pAction->GetControlCount(), 1);
  }
  EXPECT_EQ(pAction->GetControlCount(), 0);
  // With a stale entry in the action's list, this change would be sent to a destroyed control.
  pAction->SetCaption(L"Still fine");
}

}  // namespace
