// The controls collection: adding with the owner's actions, indexes kept
// through insertions and removals, walking, changing kinds, copying with the
// snapshot, and the references it holds.
#include <gtest/gtest.h>

#include <iterator>
#include <vector>

#include "toolkit/commandbars/bars/base/KTPCommandBar.h"
#include "toolkit/commandbars/bars/owner/KTPCommandBars.h"
#include "toolkit/commandbars/bars/popup/KTPPopupBar.h"
#include "toolkit/commandbars/controls/KTPControlAction.h"
#include "toolkit/commandbars/controls/KTPControlButton.h"
#include "toolkit/commandbars/controls/KTPControlPopup.h"
#include "toolkit/commandbars/controls/KTPControls.h"
#include "toolkit/commandbars/startup/KTPCommandBarsClasses.h"

namespace {

// Every control's index is its position and it points back at the collection.
void ExpectIndexesConsistent(CKTPControls& controls) {
  // Each control stores its own index, so an insertion or removal in the middle has to renumber
  // every control behind it. The tests that reorder a list end with this check.
  for (int i = 0; i < controls.GetCount(); ++i) {
    EXPECT_EQ(controls.GetAt(i)->GetIndex(), i);
    EXPECT_EQ(controls.GetAt(i)->GetControls(), &controls);
  }
}

// The collection links a new control to an action of its owner by id. An action that exists is
// taken as it is, and one is made only for ids that count as ordinary commands, so 9150 gives
// opposite results in its two rows.
TEST(CommandBarCollection, AddingWithAnOwnerThatKeepsActions) {
  struct Row {
    int nId;
    BOOL bActionBefore;  // the owner has an action for the id already
    BOOL bLinked;
  };
  const Row rows[] = {
      {150, FALSE, TRUE},    // an ordinary command gets an action
      {9150, FALSE, FALSE},  // the toolkit's own controls get none
      {35001, FALSE, FALSE},  // nor the window-list markers
      {9150, TRUE, TRUE},    // but an existing action is used
      {0, FALSE, FALSE},
      {0x0FFFFFFF, FALSE, FALSE},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.nId);
    // A new owner for each row keeps actions from carrying over. With a shared one, the action
    // made for the second 9150 row could answer for ids tested after it.
    CKTPCommandBars owner;
    owner.EnableActions();
    // The action has to exist before Add runs, because the link is looked for while the control is
    // being added.
    CKTPControlAction* pExisting = row.bActionBefore ? owner.CreateAction(row.nId) : nullptr;
    CKTPControls controls;
    controls.SetCommandBars(&owner);
    // This form of Add takes a control that is already made. The -1 appends it and the last
    // argument marks it temporary.
    CKTPControl* pControl = controls.Add(new CKTPControlButton, row.nId, L"param", -1, TRUE);
    ASSERT_NE(pControl, nullptr);
    EXPECT_EQ(pControl->GetID(), row.nId);
    EXPECT_EQ(pControl->GetParameter(), CString(L"param"));
    EXPECT_TRUE(pControl->IsTemporary());
    if (row.bLinked) {
      ASSERT_NE(pControl->GetAction(), nullptr);
      EXPECT_EQ(pControl->GetAction()->GetID(), row.nId);
      if (pExisting) {
        EXPECT_EQ(pControl->GetAction(), pExisting);
      }
    } else {
      EXPECT_EQ(pControl->GetAction(), nullptr);
      // The control being unlinked is not enough: the owner must not have made an action for the
      // id on the way either.
      EXPECT_EQ(owner.FindAction(row.nId), nullptr);
    }
    controls.RemoveAll();
  }
}

// With the button kind the id can pick a special class, and a temporary control is not given it:
// 35003 makes a recent file list when permanent but a plain button when temporary. The two null
// rows must add nothing.
TEST(CommandBarCollection, KindsMakeTheirClassesAndUnbuiltKindsNone) {
  struct Row {
    int controlType;
    int nId;
    BOOL bTemporary;
    const char* className;  // null: no control
  };
  const Row rows[] = {
      {ktpControlButton, 10, FALSE, "CKTPControlButton"},
      {ktpControlButton, 35000, FALSE, "CKTPControlWindowList"},
      {ktpControlButton, 35002, FALSE, "CKTPControlWorkspaceActions"},
      {ktpControlButton, 0xE800, FALSE, "CKTPControlToolbars"},
      {ktpControlButton, 35003, FALSE, "CKTPControlRecentFileList"},
      {ktpControlButton, 35003, TRUE, "CKTPControlButton"},
      {ktpControlPopup, 0, FALSE, "CKTPControlPopup"},
      {ktpControlSplitButtonPopup, 0, FALSE, "CKTPControlPopup"},
      {ktpControlEdit, 11, FALSE, "CKTPControlEdit"},
      {ktpControlComboBox, 11, FALSE, "CKTPControlComboBox"},
      {ktpControlCheckBox, 11, FALSE, "CKTPControlCheckBox"},
      {ktpControlRadioButton, 11, FALSE, "CKTPControlRadioButton"},
      {ktpControlCustom, 11, FALSE, "CKTPControlCustom"},
      {0, 11, FALSE, nullptr},
      {12, 11, FALSE, nullptr},
  };
  // One collection serves all rows, so the index check at the end also covers the refused kinds: a
  // null entry or a gap left by them would show there.
  CKTPControls controls;
  for (const Row& row : rows) {
    SCOPED_TRACE(row.className ? row.className : "none");
    CKTPControl* pControl = controls.Add(row.controlType, row.nId, nullptr, -1, row.bTemporary);
    if (!row.className) {
      EXPECT_EQ(pControl, nullptr);
      continue;
    }
    ASSERT_NE(pControl, nullptr);
    EXPECT_STREQ(pControl->GetRuntimeClass()->m_lpszClassName, row.className);
    // The type stays the one asked for even where classes differ or are shared. A window list
    // still reports a button, and a split button popup reports its own type although its class is
    // CKTPControlPopup.
    EXPECT_EQ(pControl->GetType(), row.controlType);
    // (A combo box is a popup too, whose list comes with the combo's list.)
    auto* pPopup = DYNAMIC_DOWNCAST(CKTPControlPopup, pControl);
    if (pPopup && row.controlType != ktpControlComboBox) {
      // A popup without a menu id gets a fresh popup bar it holds.
      auto* pBar = DYNAMIC_DOWNCAST(CKTPPopupBar, pPopup->GetCommandBar());
      ASSERT_NE(pBar, nullptr);
      EXPECT_EQ(pBar->GetControlPopup(), pPopup);
      EXPECT_EQ(pBar->GetParentCommandBar(), nullptr);
    }
  }
  ExpectIndexesConsistent(controls);
}

// The list goes from 100..105 to 200, 100, 101, 201, 102..105, 202, 203 after the four insertions.
// Removing position 1 takes out 100, and removing the last takes out 203.
TEST(CommandBarCollection, IndexesFollowInsertionsAndRemovalsAnywhere) {
  CKTPCommandBar* pBar = new CKTPCommandBar;
  CKTPControls& controls = *pBar->GetControls();
  for (int i = 0; i < 6; ++i) controls.Add(ktpControlButton, 100 + i);
  controls.Add(ktpControlButton, 200, nullptr, 0);     // at the front
  controls.Add(ktpControlButton, 201, nullptr, 3);     // in the middle
  controls.Add(ktpControlButton, 202, nullptr, 99);    // past the end: appended
  controls.Add(ktpControlButton, 203, nullptr, -5);    // before the start: appended
  controls.Remove(controls.GetAt(1));
  controls.Remove(controls.GetAt(controls.GetCount() - 1));
  // The source is looked up before the insertion, when it stands at position 2 itself. The clone
  // takes that position and pushes the source to 3, which is why 201 appears twice in a row below.
  CKTPControl* pClone = controls.AddClone(controls.FindControl(201), 2);
  ASSERT_NE(pClone, nullptr);
  EXPECT_EQ(pClone->GetID(), 201);

  const int expected[] = {200, 101, 201, 201, 102, 103, 104, 105, 202};
  ASSERT_EQ(controls.GetCount(), static_cast<int>(std::size(expected)));
  for (int i = 0; i < controls.GetCount(); ++i) {
    EXPECT_EQ(controls.GetAt(i)->GetID(), expected[i]) << i;
    EXPECT_EQ(controls.GetAt(i)->GetParent(), pBar) << i;
  }
  ExpectIndexesConsistent(controls);
  // The bar is reference counted, so the test gives up its reference instead of deleting it. The
  // controls belong to the bar and must not be used after this.
  pBar->InternalRelease();
}

// A control is kept alive by references, and Remove both drops the collection's one and clears the
// control's pointers back to the collection and the parent.
TEST(CommandBarCollection, RemovalReleasesTheCollectionsReferenceAndDetaches) {
  CKTPControls controls;
  CKTPControl* pControl = controls.Add(ktpControlButton, 5);
  CKTPControls other;
  // Not a member of the other collection: nothing happens there.
  other.Remove(pControl);
  EXPECT_EQ(pControl->GetControls(), &controls);

  // Without this, Remove would drop the last reference and the checks after it would read a
  // destroyed control.
  pControl->InternalAddRef();  // the test's own reference keeps it alive
  controls.Remove(pControl);
  EXPECT_EQ(controls.GetCount(), 0);
  EXPECT_EQ(pControl->GetControls(), nullptr);
  EXPECT_EQ(pControl->GetParent(), nullptr);
  // A result of zero shows that the collection gave back exactly its own reference: one more left
  // behind would return 1.
  EXPECT_EQ(pControl->InternalRelease(), 0u);
}

// Five controls; each case sets hide flags, flags and temporary states.
TEST(CommandBarCollection, GetNextWalksAndWrapsOnce) {
  struct Row {
    const char* name;
    // An empty {} in a row sets all five entries to zero, so every control is shown, has no flags
    // and is permanent.
    DWORD hide[5];
    DWORD flags[5];
    BOOL temporary[5];
    // The walk looks at the start last, after all the others. From 2 going forwards it tries 3, 4,
    // 0, 1 and then 2 again. A start of -1 stands before the first control going forwards and
    // after the last going backwards.
    long nStart;
    int nDirection;
    BOOL bSkipNoFocus, bSkipTemporary, bKeyboard;
    // This is a position in the list, or -1 when no control qualifies.
    long nExpected;
  };
  constexpr DWORD H = ktpHideGeneric;
  const Row rows[] = {
      {"all hidden", {H, H, H, H, H}, {}, {}, -1, +1, TRUE, FALSE, TRUE, -1},
      {"all hidden backwards", {H, H, H, H, H}, {}, {}, -1, -1, TRUE, FALSE, TRUE, -1},
      {"only the start visible", {H, H, 0, H, H}, {}, {}, 2, +1, TRUE, FALSE, TRUE, 2},
      {"from before the first", {H, H, 0, H, H}, {}, {}, -1, +1, TRUE, FALSE, TRUE, 2},
      {"from after the last", {H, H, 0, H, H}, {}, {}, -1, -1, TRUE, FALSE, TRUE, 2},
      {"wraps forwards", {0, H, H, H, 0}, {}, {}, 4, +1, TRUE, FALSE, TRUE, 0},
      {"wraps backwards", {0, H, H, H, 0}, {}, {}, 0, -1, TRUE, FALSE, TRUE, 4},
      {"from -1 no wrap", {0, 0, 0, 0, 0}, {}, {}, -1, +1, TRUE, FALSE, TRUE, 0},
      {"skips no-focus", {}, {0, ktpFlagSkipFocus, 0, 0, 0}, {}, 0, +1, TRUE, FALSE, TRUE, 2},
      {"no-focus taken", {}, {0, ktpFlagSkipFocus, 0, 0, 0}, {}, 0, +1, FALSE, FALSE, TRUE, 1},
      {"skips temporary", {}, {}, {FALSE, TRUE, FALSE, FALSE, FALSE}, 0, +1, TRUE, TRUE, TRUE, 2},
      {"temporary taken", {}, {}, {FALSE, TRUE, FALSE, FALSE, FALSE}, 0, +1, TRUE, FALSE, TRUE, 1},
      {"keyboard skips collapsed", {0, ktpHideExpand, 0, 0, 0}, {}, {}, 0, +1, TRUE, FALSE, TRUE, 2},
      {"mouse takes collapsed", {0, ktpHideExpand, 0, 0, 0}, {}, {}, 0, +1, TRUE, FALSE, FALSE, 1},
      {"scroll-hidden counts as shown", {0, ktpHideScroll, 0, 0, 0}, {}, {}, 0, +1, TRUE, FALSE, TRUE, 1},
      {"wrap-hidden does not", {0, ktpHideWrap, 0, 0, 0}, {}, {}, 0, +1, TRUE, FALSE, TRUE, 2},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    CKTPControls controls;
    for (int i = 0; i < 5; ++i) {
      CKTPControl* pControl = controls.Add(ktpControlButton, 10 + i);
      pControl->SetHideFlags(row.hide[i]);
      pControl->SetFlags(row.flags[i]);
      pControl->SetTemporary(row.temporary[i]);
    }
    EXPECT_EQ(controls.GetNext(row.nStart, row.nDirection, row.bSkipNoFocus, row.bSkipTemporary, row.bKeyboard),
              row.nExpected);
  }
  CKTPControls empty;
  // An empty list must give -1 at once, since there is no position to wrap to.
  EXPECT_EQ(empty.GetNext(-1, +1), -1);
}

// Four touching squares, 10 wide, stand side by side from x = 0 to 40. Two are hidden for
// different reasons, because the flag passed to the visible functions decides whether wrap-hidden
// controls still count.
TEST(CommandBarCollection, VisibleCountsAndHitTest) {
  CKTPControls controls;
  for (int i = 0; i < 4; ++i) {
    CKTPControl* pControl = controls.Add(ktpControlButton, 10 + i);
    pControl->SetRect(CRect(i * 10, 0, i * 10 + 10, 10));
  }
  controls.GetAt(1)->SetHideFlags(ktpHideWrap);
  controls.GetAt(2)->SetHideFlags(ktpHideGeneric);
  // With FALSE only the generically hidden control 2 drops out, leaving 0, 1 and 3. With TRUE the
  // wrap-hidden control 1 goes too, leaving 0 and 3.
  EXPECT_EQ(controls.GetVisibleCount(FALSE), 3);
  EXPECT_EQ(controls.GetVisibleCount(TRUE), 2);
  EXPECT_EQ(controls.GetVisibleAt(1, FALSE), controls.GetAt(1));
  // The argument counts visible controls, not positions: without 1 and 2, the second visible
  // control is the one at position 3.
  EXPECT_EQ(controls.GetVisibleAt(1, TRUE), controls.GetAt(3));
  EXPECT_EQ(controls.GetVisibleAt(3, FALSE), nullptr);
  EXPECT_EQ(controls.HitTest(CPoint(35, 5)), controls.GetAt(3));
  EXPECT_EQ(controls.HitTest(CPoint(25, 5)), nullptr);  // hidden
  EXPECT_EQ(controls.HitTest(CPoint(45, 5)), nullptr);
}

// The long form of FindControl takes a kind, an id, whether only visible controls count, and
// whether to search inside popups. A kind of 0 and an id of -1 each match anything.
TEST(CommandBarCollection, FindControlSearchesIntoPopups) {
  CKTPControls controls;
  controls.Add(ktpControlButton, 1);
  auto* pPopup = DYNAMIC_DOWNCAST(CKTPControlPopup, controls.Add(ktpControlPopup, 0));
  ASSERT_NE(pPopup, nullptr);
  CKTPControls* pInner = pPopup->GetCommandBar()->GetControls();
  CKTPControl* pDeep = pInner->Add(ktpControlButton, 42);
  pDeep->SetVisible(FALSE);
  // A popup whose bar holds the popup itself again: the search still ends.
  auto* pLoop = DYNAMIC_DOWNCAST(CKTPControlPopup, pInner->Add(ktpControlPopup, 0));
  // This replaces the bar that Add gave the inner popup, and closes the loop.
  pLoop->SetCommandBar(pPopup->GetCommandBar());

  EXPECT_EQ(controls.FindControl(42), nullptr);
  EXPECT_EQ(controls.FindControl(0, 42, FALSE, TRUE), pDeep);
  EXPECT_EQ(controls.FindControl(0, 42, TRUE, TRUE), nullptr);
  EXPECT_EQ(controls.FindControl(ktpControlButton, -1, FALSE, FALSE), controls.GetAt(0));
  EXPECT_EQ(controls.FindControl(-1), controls.GetAt(0));
  // An id that is nowhere forces the search through the whole structure, loop included, so this is
  // the call that would not return if bars were visited again without end.
  EXPECT_EQ(controls.FindControl(0, 77, FALSE, TRUE), nullptr);
  // The inner popup sits in the bar it opens, so the loop is opened again before the collection
  // goes.
  pLoop->SetCommandBar(nullptr);
}

// A popup and a split button popup share a class, so that change happens in place and the pointer
// stays valid. A button turned into a popup needs a new object, and pointers to the old one go
// stale unless a reference is held.
TEST(CommandBarCollection, SetControlTypeKeepsPopupsAndReplacesOthers) {
  CKTPControls controls;
  controls.Add(ktpControlButton, 1);
  CKTPControl* pPopup = controls.Add(ktpControlPopup, 0);
  CKTPControl* pButton = controls.Add(ktpControlButton, 3);
  pButton->SetCaption(L"Three");
  pButton->SetBeginGroup(TRUE);

  EXPECT_EQ(controls.SetControlType(1, ktpControlSplitButtonPopup), pPopup);
  EXPECT_EQ(pPopup->GetType(), ktpControlSplitButtonPopup);

  // The replacement drops the collection's reference to the old button, which is still examined
  // below.
  pButton->InternalAddRef();
  CKTPControl* pNew = controls.SetControlType(2, ktpControlPopup);
  ASSERT_NE(pNew, nullptr);
  EXPECT_NE(pNew, pButton);
  EXPECT_NE(DYNAMIC_DOWNCAST(CKTPControlPopup, pNew), nullptr);
  EXPECT_EQ(controls.GetCount(), 3);
  EXPECT_EQ(controls.GetAt(2), pNew);
  EXPECT_EQ(pNew->GetType(), ktpControlPopup);
  // Id, caption and group start are carried over to the new object, which also takes the old
  // position.
  EXPECT_EQ(pNew->GetID(), 3);
  EXPECT_EQ(pNew->GetCaption(), CString(L"Three"));
  EXPECT_TRUE(pNew->GetBeginGroup());
  EXPECT_EQ(pButton->GetControls(), nullptr);
  pButton->InternalRelease();
  // A kind without a class (none is numbered 12) leaves the control in place.
  EXPECT_EQ(controls.SetControlType(0, 12), nullptr);
  EXPECT_EQ(controls.GetCount(), 3);
  ExpectIndexesConsistent(controls);
}

// The source holds 1, a temporary 2, a popup and, added after the snapshot, 4. A copy therefore
// has three controls, and its snapshot must describe the earlier state rather than the copied
// list.
TEST(CommandBarCollection, CopySkipsTemporaryControlsAndCopiesTheSnapshot) {
  CKTPControls source;
  source.Add(ktpControlButton, 1)->SetCaption(L"One");
  source.Add(ktpControlButton, 2, nullptr, -1, TRUE);
  auto* pPopup = DYNAMIC_DOWNCAST(CKTPControlPopup, source.Add(ktpControlPopup, 0));
  pPopup->GetCommandBar()->GetControls()->Add(ktpControlButton, 30);
  source.CreateOriginalControls();
  source.Add(ktpControlButton, 4);  // after the snapshot: the list changed
  EXPECT_TRUE(source.IsChanged());

  for (BOOL bRecursive : {FALSE, TRUE}) {
    SCOPED_TRACE(bRecursive ? "recursive" : "plain");
    CKTPControls copy;
    copy.Add(ktpControlButton, 99);  // replaced by the copy
    copy.Copy(&source, bRecursive);
    ASSERT_EQ(copy.GetCount(), 3);
    EXPECT_EQ(copy.GetAt(0)->GetID(), 1);
    EXPECT_EQ(copy.GetAt(0)->GetCaption(), CString(L"One"));
    EXPECT_STREQ(copy.GetAt(1)->GetRuntimeClass()->m_lpszClassName, "CKTPControlPopup");
    EXPECT_EQ(copy.GetAt(2)->GetID(), 4);
    EXPECT_TRUE(copy.IsEqual(&source));
    // A plain copy shares the popup bar; a recursive one has its own.
    CKTPCommandBar* pCopiedBar = copy.GetAt(1)->GetCommandBar();
    ASSERT_NE(pCopiedBar, nullptr);
    // The same pointer means a shared bar, so a change to the popup's contents through a plain
    // copy would show in the source as well.
    EXPECT_EQ(pCopiedBar == pPopup->GetCommandBar(), !bRecursive);
    EXPECT_EQ(pCopiedBar->GetControls()->GetCount(), 1);

    CKTPOriginalControls* pSnapshot = copy.GetOriginalControls();
    ASSERT_NE(pSnapshot, nullptr);
    EXPECT_NE(pSnapshot, source.GetOriginalControls());
    EXPECT_TRUE(pSnapshot->IsEqual(source.GetOriginalControls()));
    // The two are button 1 and the popup: 2 is temporary and 4 came after the snapshot.
    EXPECT_EQ(pSnapshot->GetCount(), 2);
    // The copy differs from its snapshot by control 4, just as the source does, so the changed
    // state survives copying.
    EXPECT_TRUE(copy.IsChanged());
  }

  // Copying a list without a snapshot drops the one the target had.
  CKTPControls plain;
  plain.Add(ktpControlButton, 7);
  CKTPControls target;
  target.CreateOriginalControls();
  target.Copy(&plain);
  EXPECT_EQ(target.GetOriginalControls(), nullptr);
  // A list without a snapshot counts as changed, as there is nothing to compare it with. Taking a
  // new one below resets that.
  EXPECT_TRUE(target.IsChanged());
  target.CreateOriginalControls();
  EXPECT_FALSE(target.IsChanged());
}

// Popups whose bar holds popups opening that bar again (a loop, twice
// over): comparing two such lists and copying one deeply end, and the deep
// copy shares the bar where the loop closes.
TEST(CommandBarCollection, PopupsOpeningTheirOwnBarAgainCompareAndCopyToAnEnd) {
  CKTPControls a, b;
  std::vector<CKTPControlPopup*> loops;
  for (CKTPControls* pList : {&a, &b}) {
    auto* pPopup = DYNAMIC_DOWNCAST(CKTPControlPopup, pList->Add(ktpControlPopup, 7));
    ASSERT_NE(pPopup, nullptr);
    CKTPCommandBar* pBar = pPopup->GetCommandBar();
    ASSERT_NE(pBar, nullptr);
    // Two inner popups open the same bar, so a walk that followed both at every level would double
    // its work each time, besides never ending.
    for (int i = 0; i < 2; ++i) {
      auto* pInner = DYNAMIC_DOWNCAST(CKTPControlPopup, pBar->GetControls()->Add(ktpControlPopup, 8 + i));
      ASSERT_NE(pInner, nullptr);
      pInner->SetCommandBar(pBar);
      loops.push_back(pInner);
    }
  }
  // Both directions are compared, because each list takes its turn at leading the walk.
  EXPECT_TRUE(a.IsEqual(&b));
  EXPECT_TRUE(b.IsEqual(&a));

  CKTPControls copy;
  copy.Copy(&a, TRUE);
  ASSERT_EQ(copy.GetCount(), 1);
  CKTPCommandBar* pSourceBar = a.GetAt(0)->GetCommandBar();
  CKTPCommandBar* pCopiedBar = copy.GetAt(0)->GetCommandBar();
  ASSERT_NE(pCopiedBar, nullptr);
  EXPECT_NE(pCopiedBar, pSourceBar);
  ASSERT_EQ(pCopiedBar->GetControls()->GetCount(), 2);
  // Only the outer bar was duplicated. The inner popups of the copy lead back to the source's bar,
  // so changes to that bar are seen through the copy too.
  for (int i = 0; i < 2; ++i) EXPECT_EQ(pCopiedBar->GetControls()->GetAt(i)->GetCommandBar(), pSourceBar);
  EXPECT_TRUE(copy.IsEqual(&a));

  // The loops hold their own bars: undone, so that everything goes.
  for (CKTPControlPopup* pLoop : loops) pLoop->SetCommandBar(nullptr);
}

// The temporary controls stand at different places, 2 in the middle of a and 4 at the end of b, so
// comparing position by position would set 2 against 3. Passing over them leaves 1 and 3 on both
// sides.
TEST(CommandBarCollection, EqualityPassesOverTemporaryControls) {
  CKTPControls a, b;
  a.Add(ktpControlButton, 1);
  a.Add(ktpControlButton, 2, nullptr, -1, TRUE);
  a.Add(ktpControlButton, 3);
  b.Add(ktpControlButton, 1);
  b.Add(ktpControlButton, 3);
  b.Add(ktpControlButton, 4, nullptr, -1, TRUE);
  EXPECT_TRUE(a.IsEqual(&b));
  EXPECT_TRUE(b.IsEqual(&a));
  // A permanent control at the end of one list only must be noticed from either side, also when
  // the shorter list leads the comparison.
  b.Add(ktpControlButton, 5);
  EXPECT_FALSE(a.IsEqual(&b));
  EXPECT_FALSE(b.IsEqual(&a));
  EXPECT_FALSE(a.IsEqual(nullptr));
  // The duplicate comes with a reference that the caller has to release. It holds 1 and 3, as the
  // temporary 2 is left out.
  CKTPControls* pDuplicate = a.Duplicate();
  ASSERT_NE(pDuplicate, nullptr);
  EXPECT_EQ(pDuplicate->GetCount(), 2);
  EXPECT_TRUE(pDuplicate->IsEqual(&a));
  pDuplicate->InternalRelease();
}

// Registered while static objects were made, before any test ran.
TEST(CommandBarsStartup, TheTwoMessagesAreRegistered) {
  struct Row {
    UINT nMessage;
    const wchar_t* name;
  };
  const Row rows[] = {
      {KTPCommandBarsRedrawMessage(), L"CKTPCommandBars::m_nRedrawMsg"},
      {KTPUpdateMDIChildThemeMessage(), L"KTP_WM_UPDATE_MDI_CHILD_THEME"},
  };
  for (const Row& row : rows) {
    // RegisterWindowMessage gives values from 0xC000 to 0xFFFF and returns 0 on failure, so this
    // bound also catches a registration that failed or has not happened.
    EXPECT_GE(row.nMessage, 0xC000u);
    // Windows returns the same number for the same string throughout a session, so registering the
    // name again shows which string was used. Changing the string would break the match with any
    // other code that registers it.
    EXPECT_EQ(row.nMessage, RegisterWindowMessageW(row.name));
  }
  EXPECT_NE(rows[0].nMessage, rows[1].nMessage);
}

}  // namespace
