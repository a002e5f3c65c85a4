// The control's texts, prompts, states, styles, copy and compare: what a
// bar and the paint manager read from it.
#include <gtest/gtest.h>

#include <functional>

#include "toolkit/commandbars/bars/owner/KTPCommandBars.h"
#include "toolkit/commandbars/controls/KTPControl.h"
#include "toolkit/commandbars/controls/KTPControlAction.h"
#include "toolkit/commandbars/tests/testkit/CommandBarControlTestBars.h"

using cbcontrol_test::CCountingControl;
using cbcontrol_test::CRecordingBar;

namespace {

// Only the first tab splits: "A\tB\tC" gives the shortcut "B\tC". Text without a tab leaves the
// old shortcut F9 in place, and null acts as an empty caption. The change callback follows the
// caption alone, so "\tCtrl+O" replaces the shortcut without calling it, as the caption was empty
// before and after.
TEST(CommandBarControl, CaptionSplitsTheShortcutAtTheFirstTab) {
  const struct {
    const wchar_t* text;
    const wchar_t* caption;
    const wchar_t* shortcut;  // ShortcutText was "F9" before
    int nCaptionChanged;
  } cases[] = {
      {L"&Open\tCtrl+O", L"&Open", L"Ctrl+O", 1},
      {L"\tCtrl+O", L"", L"Ctrl+O", 0},
      {L"Plain", L"Plain", L"F9", 1},
      {L"A\tB\tC", L"A", L"B\tC", 1},
      {nullptr, L"", L"F9", 0},
  };
  for (const auto& c : cases) {
    CCountingControl control;
    // Written straight to the member, so that the callback count below comes from SetCaption
    // alone.
    control.m_strShortcutText = L"F9";
    control.SetCaption(c.text);
    EXPECT_EQ(CString(control.m_strCaption), CString(c.caption)) << (c.text ? c.text : L"null");
    EXPECT_EQ(CString(control.GetShortcutText()), CString(c.shortcut)) << (c.text ? c.text : L"null");
    EXPECT_EQ(control.m_nCaptionChanged, c.nCaptionChanged) << (c.text ? c.text : L"null");
  }
}

TEST(CommandBarControl, CaptionFromAStringResource) {
  CKTPControl control;
  // The unsigned argument picks the overload that loads a string resource. The loaded text is
  // split like any other caption, which is why the shortcut is set as well.
  control.SetCaption(40105u);
  EXPECT_EQ(control.m_strCaption, CString(L"Re&fresh"));
  EXPECT_EQ(control.m_strShortcutText, CString(L"F5"));
  // A missing string leaves the caption alone.
  EXPECT_FALSE(control.SetCaptionFromResource(40199));
  EXPECT_EQ(control.m_strCaption, CString(L"Re&fresh"));
}

// SetID fills four texts from one string resource. Description, tooltip and keyboard tip are taken
// over, but the caption only while it is empty: 40103 turns an empty caption into "Save &All" and
// leaves "Mine" alone.
TEST(CommandBarControl, SetIdTakesTheTextsOfTheCommandPrompt) {
  const struct {
    int nId;
    const wchar_t* ownCaption;  // the caption before SetID
    const wchar_t* description;
    const wchar_t* tooltip;
    const wchar_t* caption;
    const wchar_t* keyboardTip;
  } cases[] = {
      // One line: tooltip, description and (empty before) caption.
      {40101, L"", L"Open a document", L"Open a document", L"Open a document", L""},
      {40102, L"", L"Opens a document", L"Open", L"Open", L""},
      {40103, L"", L"Saves the document", L"Save", L"Save &All", L"S"},
      // An empty third field: the caption is the tooltip.
      {40104, L"", L"Prints the document", L"Print", L"Print", L"P"},
      // A caption of its own is kept.
      {40103, L"Mine", L"Saves the document", L"Save", L"Mine", L"S"},
      // No string: texts unchanged, the id stored all the same.
      {40199, L"Mine", L"", L"", L"Mine", L""},
  };
  for (const auto& c : cases) {
    CKTPControl control;
    // The caption has to be in place before SetID, which looks at it to decide whether to supply
    // one.
    control.m_strCaption = c.ownCaption;
    control.SetID(c.nId);
    EXPECT_EQ(control.GetID(), c.nId);
    EXPECT_EQ(control.m_strDescriptionText, CString(c.description)) << c.nId;
    EXPECT_EQ(control.m_strTooltipText, CString(c.tooltip)) << c.nId;
    EXPECT_EQ(control.GetCaption(), CString(c.caption)) << c.nId;
    EXPECT_EQ(control.m_strKeyboardTip, CString(c.keyboardTip)) << c.nId;
  }
}

// The first style that is set wins, in the order custom, own, container, bar default. For the last
// three 0 means "not set", for the custom style only -1 does. In the fifth row custom is -1 and
// own is 0, so the container's ktpButtonIcon beats the bar's default.
TEST(CommandBarControl, StyleResolution) {
  const struct {
    int nCustom, nOwn, nContainer, nBarDefault;
    bool bParent;
    int nExpected;
  } cases[] = {
      {-1, 0, 0, 0, true, ktpButtonAutomatic},
      // Only -1 means "not set": a custom style of 0 wins.
      {0, ktpButtonCaption, ktpButtonIcon, ktpButtonIconAndCaption, true, ktpButtonAutomatic},
      {ktpButtonIconAndCaptionBelow, ktpButtonCaption, 0, 0, true, ktpButtonIconAndCaptionBelow},
      {-1, ktpButtonCaption, ktpButtonIcon, ktpButtonIconAndCaption, true, ktpButtonCaption},
      {-1, 0, ktpButtonIcon, ktpButtonIconAndCaption, true, ktpButtonIcon},
      {-1, 0, 0, ktpButtonIconAndCaption, true, ktpButtonIconAndCaption},
      {-1, 0, 0, ktpButtonIconAndCaption, false, ktpButtonAutomatic},
  };
  int nRow = 0;
  for (const auto& c : cases) {
    CRecordingBar bar;
    bar.m_nDefaultButtonStyle = c.nBarDefault;
    CKTPControl control;
    // The bar's default is reached through the parent, so the last row, without one, falls back to
    // automatic although the bar has a default.
    if (c.bParent) control.SetParent(&bar);
    control.SetCustomStyle(c.nCustom);
    control.m_buttonStyle = c.nOwn;
    control.SetContainerStyle(c.nContainer);
    EXPECT_EQ(control.GetStyle(), c.nExpected) << "row " << nRow;
    nRow++;
  }
}

// The checks come in an order the rows depend on. A popup bar shows the caption even when it is
// empty or the style is icon only; elsewhere an empty caption is never visible; then an explicit
// style decides, whatever the control type. Only the automatic style looks at the type, where
// buttons, labels and radio buttons show the caption and combo boxes and galleries do not.
TEST(CommandBarControl, CaptionVisibility) {
  const struct {
    const char* name;
    int nBarType;
    int nType;
    int nStyle;
    const wchar_t* caption;
    BOOL bVisible;
  } cases[] = {
      {"popup bar, even without a caption", ktpBarTypePopup, ktpControlButton, ktpButtonIcon, L"", TRUE},
      {"empty caption", ktpBarTypeNormal, ktpControlButton, ktpButtonCaption, L"", FALSE},
      {"icon style", ktpBarTypeNormal, ktpControlButton, ktpButtonIcon, L"Go", FALSE},
      {"caption style", ktpBarTypeNormal, ktpControlComboBox, ktpButtonCaption, L"Go", TRUE},
      {"large style", ktpBarTypeNormal, ktpControlEdit, ktpButtonIconAndCaptionBelow, L"Go", TRUE},
      {"automatic button without an image", ktpBarTypeNormal, ktpControlButton, 0, L"Go", TRUE},
      {"automatic label", ktpBarTypeNormal, ktpControlLabel, 0, L"Go", TRUE},
      {"automatic radio", ktpBarTypeNormal, ktpControlRadioButton, 0, L"Go", TRUE},
      {"automatic combo box", ktpBarTypeNormal, ktpControlComboBox, 0, L"Go", FALSE},
      {"automatic gallery", ktpBarTypeNormal, ktpControlGallery, 0, L"Go", FALSE},
  };
  for (const auto& c : cases) {
    CRecordingBar bar;
    bar.SetType(c.nBarType);
    CKTPControl control;
    control.SetParent(&bar);
    control.SetType(c.nType);
    // The automatic button row depends on this: its caption is expected because there is no image
    // to show instead.
    control.m_nId = 0;  // no image
    control.m_buttonStyle = c.nStyle;
    control.m_strCaption = c.caption;
    EXPECT_EQ(control.IsCaptionVisible(), c.bVisible) << c.name;
  }
}

TEST(CommandBarControl, ActionSuppliesTextsAndStates) {
  // Declared before the control, so the actions are destroyed after the control that refers to one
  // of them.
  CKTPControlActions actions(nullptr);
  // The test sets no texts on the action; those read back below come with the id passed to Add.
  CKTPControlAction* pAction = actions.Add(40202);
  ASSERT_NE(pAction, nullptr);
  CKTPControl control;
  control.SetAction(pAction);
  EXPECT_EQ(control.GetID(), 40202);
  EXPECT_EQ(control.GetCaption(), CString(L"&Copy"));
  EXPECT_EQ(control.GetTooltip(), CString(L"Copy"));
  EXPECT_EQ(control.GetDescription(), CString(L"Copies the selection"));
  // Neither the control nor the action has an icon id of its own yet, so the command id serves as
  // one.
  EXPECT_EQ(control.GetIconId(), 40202);

  // States follow the action while the control's own are -1.
  pAction->SetEnabled(FALSE);
  pAction->SetChecked(TRUE);
  EXPECT_FALSE(control.GetEnabled());
  EXPECT_EQ(control.GetChecked(), 1);
  // Any value other than -1 in the control's own field overrides the action, so the control reads
  // as enabled although its action is still disabled.
  control.m_bEnabled = TRUE;
  EXPECT_TRUE(control.GetEnabled());

  // Own texts win; a custom caption wins over everything; an action without a
  // caption gives its tooltip.
  control.m_strCaption = L"Own";
  EXPECT_EQ(control.GetCaption(), CString(L"Own"));
  control.m_strCustomCaption = L"Custom";
  EXPECT_EQ(control.GetCaption(), CString(L"Custom"));
  // Both captions of the control must be cleared before the action's is consulted again. The
  // action's caption is then emptied too, and the result "Copy", without the ampersand of "&Copy",
  // shows that the tooltip was used.
  control.m_strCustomCaption.Empty();
  control.m_strCaption.Empty();
  pAction->SetCaption(L"");
  EXPECT_EQ(control.GetCaption(), CString(L"Copy"));

  // Icons: the action's own icon id, then a custom one.
  pAction->SetIconId(7);
  EXPECT_EQ(control.GetIconId(), 7);
  control.m_nCustomIconId = 9;
  EXPECT_EQ(control.GetIconId(), 9);
}

// dwSkip masks out hide flags before they are tested, but has no influence on a hidden action:
// even 0xFFFFFFFF does not bring the control back. With wrap and generic both set and only wrap
// skipped, generic remains and the control stays hidden.
TEST(CommandBarControl, HiddenActionHidesTheControl) {
  const struct {
    BOOL bActionVisible;
    DWORD dwHideFlags;
    DWORD dwSkip;
    BOOL bVisible;
  } cases[] = {
      {TRUE, 0, 0, TRUE},
      {FALSE, 0, 0, FALSE},
      {FALSE, 0, 0xFFFFFFFF, FALSE},
      {TRUE, ktpHideWrap, 0, FALSE},
      {TRUE, ktpHideWrap, ktpHideWrap, TRUE},
      {TRUE, ktpHideWrap | ktpHideGeneric, ktpHideWrap, FALSE},
  };
  for (const auto& c : cases) {
    CKTPControlActions actions(nullptr);
    CKTPControlAction* pAction = actions.Add(12);
    CKTPControl control;
    control.SetAction(pAction);
    pAction->SetVisible(c.bActionVisible);
    control.SetHideFlags(c.dwHideFlags);
    EXPECT_EQ(control.IsVisible(c.dwSkip), c.bVisible)
        << c.bActionVisible << " " << c.dwHideFlags << " " << c.dwSkip;
  }
}

// Setting a value the control already has must not cost a layout. The caption row with a tab
// counts as a change although the caption stays "Old", because the shortcut becomes F2.
TEST(CommandBarControl, SettersMarkTheBarForLayoutOnlyOnChange) {
  const struct {
    const char* name;
    std::function<void(CKTPControl&)> set;
    bool bLayout;
  } cases[] = {
      {"caption", [](CKTPControl& c) { c.SetCaption(L"New"); }, true},
      {"same caption", [](CKTPControl& c) { c.SetCaption(L"Old"); }, false},
      {"shortcut only", [](CKTPControl& c) { c.SetCaption(L"Old\tF2"); }, true},
      {"begin group", [](CKTPControl& c) { c.SetBeginGroup(TRUE); }, true},
      {"same begin group", [](CKTPControl& c) { c.SetBeginGroup(FALSE); }, false},
      {"hidden", [](CKTPControl& c) { c.SetVisible(FALSE); }, true},
      {"shown again", [](CKTPControl& c) { c.SetVisible(TRUE); }, false},
      {"width", [](CKTPControl& c) { c.SetWidth(40); }, true},
      {"height", [](CKTPControl& c) { c.SetHeight(40); }, true},
      {"default item", [](CKTPControl& c) { c.SetDefaultItem(TRUE); }, true},
      {"enabled (redrawn, not laid out)", [](CKTPControl& c) { c.SetEnabled(FALSE); }, false},
  };
  for (const auto& c : cases) {
    // A new bar for each row, since the layout flag is a bit that would otherwise stay set from an
    // earlier row.
    CRecordingBar bar;
    CKTPControl control;
    // Assigned directly and before the control joins the bar, so preparing the row does not mark
    // the layout.
    control.m_strCaption = L"Old";
    control.SetParent(&bar);
    c.set(control);
    EXPECT_EQ((bar.GetIdleFlags() & KTP_IDLE_DELAYLAYOUT) != 0, c.bLayout) << c.name;
  }
}

TEST(CommandBarControl, EnabledAndCheckedRedrawOnChange) {
  CRecordingBar bar;
  CCountingControl control;
  control.SetParent(&bar);
  // A new control already reads as enabled and unchecked, so these two calls change nothing and
  // must not redraw.
  control.SetEnabled(TRUE);
  control.SetChecked(0);
  EXPECT_TRUE(bar.m_redraws.empty());
  control.SetEnabled(FALSE);
  EXPECT_EQ(control.m_nEnabledChanged, 1);
  control.SetChecked(2);
  // One redraw for disabling and one for the new check state.
  EXPECT_EQ(bar.m_redraws.size(), 2u);
  // A hidden control is not redrawn.
  control.SetVisible(FALSE);
  // The state does change here, but the count stays at 2 because the control is hidden. Hiding it
  // added no redraw either.
  control.SetEnabled(TRUE);
  EXPECT_EQ(bar.m_redraws.size(), 2u);
}

// A disabled control is redrawn for states 2 and 3 but not for state 1, while an enabled one is
// redrawn for 1 and 2 alike. The bar is told of the new selection in each row, even where nothing
// is redrawn.
TEST(CommandBarControl, SelectionRedrawsADisabledControlOnlyForTheKeyboard) {
  const struct {
    BOOL bEnabled;
    int nState;
    int nRedraws;
  } cases[] = {
      {TRUE, 1, 1}, {FALSE, 1, 0}, {FALSE, 2, 1}, {FALSE, 3, 1}, {TRUE, 2, 1},
  };
  for (const auto& c : cases) {
    CRecordingBar bar;
    CKTPControl control;
    control.SetParent(&bar);
    // The member is set directly because SetEnabled would request a redraw of its own and spoil
    // the count.
    control.m_bEnabled = c.bEnabled;
    EXPECT_TRUE(control.OnSetSelected(c.nState));
    EXPECT_EQ(control.GetSelected(), c.nState);
    ASSERT_EQ(bar.m_selections.size(), 1u);
    EXPECT_EQ(bar.m_selections[0], c.nState);
    EXPECT_EQ(static_cast<int>(bar.m_redraws.size()), c.nRedraws) << c.bEnabled << " " << c.nState;
    // The same state again changes nothing.
    EXPECT_FALSE(control.OnSetSelected(c.nState));
  }
  // Without a parent nothing is selected.
  CKTPControl orphan;
  // FALSE here means refused rather than unchanged: the selection stays 0.
  EXPECT_FALSE(orphan.OnSetSelected(1));
  EXPECT_EQ(orphan.GetSelected(), 0);
}

TEST(CommandBarControl, RedrawRequestThroughCommandRouting) {
  CRecordingBar bar;
  CKTPControl control;
  control.SetParent(&bar);
  // The control answers code -2 itself by asking its bar for a redraw. The request counts as
  // handled even when the control is hidden and no redraw follows, as the second call shows.
  EXPECT_TRUE(control.OnCmdMsg(1, -2, nullptr, nullptr));
  ASSERT_EQ(bar.m_redraws.size(), 1u);
  EXPECT_FALSE(bar.m_redraws[0]);
  control.SetVisible(FALSE);
  EXPECT_TRUE(control.OnCmdMsg(1, -2, nullptr, nullptr));
  EXPECT_EQ(bar.m_redraws.size(), 1u);
}

// Every field Compare reads, changed on a copy, makes the two differ; the
// fields it does not read leave them equal.
TEST(CommandBarControl, CompareReadsExactlyItsFields) {
  // The hide flags are read only in part: ktpHideCustomize makes two controls differ,
  // ktpHideGeneric does not. A field newly added to Compare needs a row here with FALSE.
  const struct {
    const char* name;
    std::function<void(CKTPControl&)> change;
    BOOL bEqual;
  } cases[] = {
      {"style", [](CKTPControl& c) { c.m_buttonStyle = ktpButtonIcon; }, FALSE},
      {"type", [](CKTPControl& c) { c.SetType(ktpControlLabel); }, FALSE},
      {"id", [](CKTPControl& c) { c.m_nId = 8; }, FALSE},
      {"flags", [](CKTPControl& c) { c.SetFlags(ktpFlagRightAlign); }, FALSE},
      {"begin group", [](CKTPControl& c) { c.m_bBeginGroup = TRUE; }, FALSE},
      {"icon", [](CKTPControl& c) { c.m_nIconId = 5; }, FALSE},
      {"caption", [](CKTPControl& c) { c.m_strCaption = L"x"; }, FALSE},
      {"tooltip", [](CKTPControl& c) { c.m_strTooltipText = L"x"; }, FALSE},
      {"description", [](CKTPControl& c) { c.m_strDescriptionText = L"x"; }, FALSE},
      {"custom caption", [](CKTPControl& c) { c.m_strCustomCaption = L"x"; }, FALSE},
      {"custom style", [](CKTPControl& c) { c.SetCustomStyle(ktpButtonCaption); }, FALSE},
      {"parameter", [](CKTPControl& c) { c.SetParameter(L"x"); }, FALSE},
      {"hidden by the user", [](CKTPControl& c) { c.SetHideFlags(ktpHideCustomize); }, FALSE},
      {"width", [](CKTPControl& c) { c.m_nWidth = 70; }, FALSE},
      {"hidden by the application", [](CKTPControl& c) { c.SetHideFlags(ktpHideGeneric); }, TRUE},
      {"help id", [](CKTPControl& c) { c.m_nHelpId = 3; }, TRUE},
      {"keyboard tip", [](CKTPControl& c) { c.m_strKeyboardTip = L"K"; }, TRUE},
  };
  for (const auto& c : cases) {
    CKTPControl source;
    source.m_nId = 7;
    source.SetType(ktpControlButton);
    source.m_strCaption = L"Seven";
    CKTPControl copy;
    copy.Copy(&source);
    // The copy must be equal before the change, otherwise a difference found afterwards would
    // prove nothing about the changed field.
    ASSERT_TRUE(copy.Compare(&source)) << c.name;
    c.change(copy);
    EXPECT_EQ(copy.Compare(&source), c.bEqual) << c.name;
  }
}

// Of the seven hide flags set on the source, generic, customise and document template reach the
// copy. Wrap, docking position, scroll and expand describe where the source stood in its own bar
// and are dropped.
TEST(CommandBarControl, CopyDropsTheLayoutsBitsAndKeepsTheRest) {
  CKTPControl source;
  source.m_nId = 11;
  source.SetType(ktpControlSplitButtonPopup);
  source.SetCaption(L"Cap\tCtrl+K");
  source.m_strTooltipText = L"Tip";
  source.SetParameter(L"param");
  source.SetHideFlags(ktpHideGeneric | ktpHideWrap | ktpHideDockingPosition | ktpHideScroll | ktpHideCustomize |
                      ktpHideExpand | ktpHideDocTemplate);
  source.m_bEnabled = FALSE;
  source.m_bChecked = 2;
  // Smaller than the minimum of 25 that the copy is given below, so copying has to raise it.
  source.m_nWidth = 10;
  source.m_nExecuteOnPressInterval = 250;
  source.m_bCloseSubMenuOnClick = FALSE;
  source.m_mapDocTemplatesAssigned.SetAt(3, 0);
  source.m_mapDocTemplatesExcluded.SetAt(4, 0);

  CCountingControl copy;
  copy.m_nMinWidth = 25;
  // An entry the source does not have. It must be gone after Copy, which shows that the map is
  // replaced and not merged.
  copy.m_mapDocTemplatesAssigned.SetAt(99, 0);
  copy.Copy(&source);
  EXPECT_EQ(copy.GetID(), 11);
  EXPECT_EQ(copy.GetType(), ktpControlSplitButtonPopup);
  EXPECT_EQ(copy.m_strCaption, CString(L"Cap"));
  EXPECT_EQ(copy.m_strShortcutText, CString(L"Ctrl+K"));
  EXPECT_EQ(copy.GetParameter(), CString(L"param"));
  EXPECT_EQ(copy.GetHideFlags(), DWORD(ktpHideGeneric | ktpHideCustomize | ktpHideDocTemplate));
  EXPECT_EQ(copy.m_bEnabled, FALSE);
  EXPECT_EQ(copy.m_bChecked, 2);
  EXPECT_EQ(copy.GetWidth(), 25);  // raised to the copy's minimum
  EXPECT_EQ(copy.m_nExecuteOnPressInterval, 250);
  EXPECT_FALSE(copy.GetCloseSubMenuOnClick());
  // Copy reports the new caption through the same callback as SetCaption, exactly once.
  EXPECT_EQ(copy.m_nCaptionChanged, 1);
  int nValue = 0;
  EXPECT_TRUE(copy.m_mapDocTemplatesAssigned.Lookup(3, nValue));
  EXPECT_FALSE(copy.m_mapDocTemplatesAssigned.Lookup(99, nValue));
  EXPECT_TRUE(copy.m_mapDocTemplatesExcluded.Lookup(4, nValue));

  // A clone is of the same class and compares equal.
  CKTPControl* pClone = source.Clone();
  ASSERT_NE(pClone, nullptr);
  EXPECT_EQ(pClone->GetRuntimeClass(), RUNTIME_CLASS(CKTPControl));
  // Equal although the clone lacks four of the source's hide flags: Compare does not look at the
  // dropped ones, and the customise flag it does read survives the copy.
  EXPECT_TRUE(pClone->Compare(&source));
  // The caller owns the clone and gives it back through its reference count, not with delete.
  pClone->InternalRelease();
}

// MFC writes the schema number into an archive with the class, so changing it affects whether
// stored controls can be read. VERSIONABLE_SCHEMA is the flag that lets a class accept other
// schema numbers and read the stored one itself.
TEST(CommandBarControl, RuntimeClassIsSerialisableWithSchema44) {
  CRuntimeClass* pClass = RUNTIME_CLASS(CKTPControl);
  EXPECT_EQ(pClass->m_wSchema, VERSIONABLE_SCHEMA | 44u);
  EXPECT_TRUE(pClass->IsDerivedFrom(RUNTIME_CLASS(CKTPCmdTarget)));
  // Loading from an archive creates objects this way, from the runtime class alone, so the class
  // must remain constructible without arguments.
  CObject* pObject = pClass->CreateObject();
  ASSERT_NE(pObject, nullptr);
  EXPECT_TRUE(pObject->IsKindOf(RUNTIME_CLASS(CKTPControl)));
  static_cast<CKTPControl*>(pObject)->InternalRelease();
}

}  // namespace
