// The edit box's child window: the text the control keeps across the
// window's re-creations, the grey hint, the notifications that reach the
// site through the control path, and the clipboard commands a site routes
// to the focused field.
#include <gtest/gtest.h>

#include <vector>

#include "toolkit/commandbars/paint/KTPPaintManager.h"
#include "CommandBarEditKit.h"

using edit_test::EditHost;

namespace {

// A plain edit is asked through its control, but a rich edit keeps its colour in its own default
// character format, so that has to be read from the window.
COLORREF WindowTextColor(const EditHost& host) {
  CKTPControlEditCtrl* pCtrl = host.pEdit->GetEditCtrl();
  if (!pCtrl->IsRichEdit()) return pCtrl->GetTextColor();
  CHARFORMAT2W cf = {};
  // The size tells the rich edit which version of the structure it gets, so it must be set before
  // the message is sent.
  cf.cbSize = sizeof(cf);
  ::SendMessageW(pCtrl->GetSafeHwnd(), EM_GETCHARFORMAT, SCF_DEFAULT, reinterpret_cast<LPARAM>(&cf));
  return cf.crTextColor;
}

}  // namespace

TEST(CommandBarEdit, TextSurvivesEveryWayTheWindowIsMadeAgain) {
  EditHost host;
  ASSERT_TRUE(host.Window());
  EXPECT_EQ(::GetParent(host.Window()), host.bar.GetSafeHwnd());
  // The child window carries id 0; the id 4100 belongs to the control alone.
  EXPECT_EQ(::GetDlgCtrlID(host.Window()), 0);
  ::SetFocus(host.Window());
  host.Type(L"typed");
  ::SetFocus(host.site.GetSafeHwnd());
  EXPECT_EQ(host.pEdit->GetEditText(), CString(L"typed"));

  // The cases run one after another on the same host, so the text has to survive all three in a
  // row, not just one re-creation.
  const struct {
    const char* name;
    void (*remake)(EditHost&);
  } cases[] = {
      {"re-create asked", [](EditHost& h) { h.pEdit->SetRecreatePending(); }},
      {"right-to-left window", [](EditHost& h) {
         ::SetWindowLongPtrW(h.Window(), GWL_EXSTYLE, ::GetWindowLongPtrW(h.Window(), GWL_EXSTYLE) | WS_EX_LAYOUTRTL);
       }},
      {"left its bar and came back", [](EditHost& h) {
         // Leaving the bar destroys the window at once, so from here until the next layout the
         // text can live only in the control.
         h.pEdit->SetParent(nullptr);
         EXPECT_FALSE(h.Window());
         h.pEdit->SetParent(&h.bar);
       }},
  };
  for (const auto& c : cases) {
    const HWND hBefore = host.Window();
    c.remake(host);
    // The rectangle is the same as before, so a new window can come only from what the case
    // changed, not from a new size.
    host.Layout();
    ASSERT_TRUE(host.Window()) << c.name;
    EXPECT_NE(host.Window(), hBefore) << c.name;
    EXPECT_EQ(host.WindowText(), CString(L"typed")) << c.name;
    EXPECT_EQ(host.pEdit->GetEditText(), CString(L"typed")) << c.name;
  }
  // The same rectangle again with nothing pending keeps the window.
  const HWND hKept = host.Window();
  host.Layout();
  EXPECT_EQ(host.Window(), hKept);
}

TEST(CommandBarEdit, EmptyFieldShowsItsHintInGreyUntilFocused) {
  EditHost host;
  CKTPPaintManager* pPaintManager = host.pEdit->GetPaintManager();
  ASSERT_TRUE(pPaintManager);
  // Two colours that are easy to tell apart, so the checks below do not depend on the theme in
  // use.
  pPaintManager->m_clrEditText.SetCustomValue(RGB(1, 2, 3));
  pPaintManager->m_clrEditTextGray.SetCustomValue(RGB(120, 121, 122));

  host.pEdit->SetEditHint(L"Search");
  // The window really holds the hint as its text, while the control reports an empty string. Code
  // that wants the user's text must therefore ask the control and not the window.
  EXPECT_EQ(host.WindowText(), CString(L"Search"));
  EXPECT_TRUE(host.pEdit->GetEditText().IsEmpty()) << "the hint is no text";
  EXPECT_EQ(WindowTextColor(host), RGB(120, 121, 122));

  ::SetFocus(host.Window());
  EXPECT_TRUE(host.WindowText().IsEmpty()) << "focus clears the hint";
  EXPECT_EQ(WindowTextColor(host), RGB(1, 2, 3));
  ::SetFocus(host.site.GetSafeHwnd());
  EXPECT_EQ(host.WindowText(), CString(L"Search")) << "left empty, the hint comes back";

  // A text the user types that equals the hint is still text.
  ::SetFocus(host.Window());
  // The window now holds the same characters as when it showed the hint. Comparing strings could
  // not tell the two states apart, so the control has to remember which one it is in.
  host.Type(L"Search");
  ::SetFocus(host.site.GetSafeHwnd());
  EXPECT_EQ(host.pEdit->GetEditText(), CString(L"Search"));
  EXPECT_EQ(WindowTextColor(host), RGB(1, 2, 3));

  // The hint survives the window's re-creation too.
  host.pEdit->SetEditText(L"");
  host.pEdit->SetRecreatePending();
  host.Layout();
  EXPECT_EQ(host.WindowText(), CString(L"Search"));
  EXPECT_TRUE(host.pEdit->GetEditText().IsEmpty());

  // Another hint replaces the shown one; no hint leaves the field empty.
  host.pEdit->SetEditHint(L"Find");
  EXPECT_EQ(host.WindowText(), CString(L"Find"));
  host.pEdit->SetEditHint(L"");
  EXPECT_TRUE(host.WindowText().IsEmpty());
  // The paint manager was not made by this test, so its two colours are set to -1 rather than left
  // at the test's values.
  pPaintManager->m_clrEditText.SetCustomValue(static_cast<COLORREF>(-1));
  pPaintManager->m_clrEditTextGray.SetCustomValue(static_cast<COLORREF>(-1));
}

TEST(CommandBarEdit, NotificationsReachTheSiteThroughTheControl) {
  EditHost host;
  host.pEdit->SetEditText(L"set by the program");
  ::SetFocus(host.Window());
  EXPECT_TRUE(host.pEdit->IsFocused());
  // The bar's pointer follows the field's focus: set when the focus arrives, and null again once
  // it has left.
  EXPECT_EQ(host.bar.m_pFocusedControl, host.pEdit);
  host.Type(L"ab");
  ::SetFocus(host.site.GetSafeHwnd());
  EXPECT_FALSE(host.pEdit->IsFocused());
  EXPECT_EQ(host.bar.m_pFocusedControl, nullptr);
  host.pEdit->SetEditText(L"again by the program");

  // The two typed letters give one EN_CHANGE each. The two SetEditText calls, one before the focus
  // came and one after it left, give none.
  const std::vector<UINT> expected = {EN_SETFOCUS, EN_CHANGE, EN_CHANGE, EN_KILLFOCUS};
  EXPECT_EQ(host.site.m_codes, expected) << "program edits are no user edits";
}

TEST(CommandBarEdit, EscapeRestoresTheTextFromWhenTheFocusCame) {
  EditHost host;
  host.pEdit->SetEditText(L"before");
  ::SetFocus(host.Window());
  ::SendMessageW(host.Window(), WM_SETTEXT, 0, reinterpret_cast<LPARAM>(L"changed"));
  // The text was changed in the window behind the control's back, so the restored value must be
  // the one kept when the focus came. The result 0 means the key is not used up, although the
  // field has restored its text and given up the focus.
  EXPECT_EQ(host.pEdit->OnHookKeyDown(VK_ESCAPE, 0), 0) << "a tool bar goes on with the key";
  EXPECT_EQ(host.pEdit->GetEditText(), CString(L"before"));
  EXPECT_FALSE(host.pEdit->IsFocused());
}

TEST(CommandBarEdit, ClipboardCommandsActOnTheFocusedField) {
  EditHost host;
  host.pEdit->SetEditText(L"hello");
  ::SetFocus(host.Window());
  // The selection is made by a posted message. Until the queue is emptied nothing is selected, and
  // Copy and Cut would be reported as disabled.
  EditHost::Pump();  // the select-all the focus posted

  class CRecordingCmdUI : public CCmdUI {
   public:
    void Enable(BOOL bOn) override { m_nEnabled = bOn ? 1 : 0; }
    // Stays -1 when nobody answers, which keeps "not handled" apart from "disabled" (0).
    int m_nEnabled = -1;
  };
  auto state = [&](UINT nId) {
    CRecordingCmdUI ui;
    ui.m_nID = nId;
    // The update travels through the site's OnCmdMsg, which offers it to the focused field first.
    // FALSE keeps MFC from disabling a command that has no handler, so a 0 comes from an answer.
    ui.DoUpdate(&host.site, FALSE);
    return ui.m_nEnabled;
  };
  EXPECT_EQ(state(KTP_ID_EDIT_COPY), 1);
  EXPECT_EQ(state(KTP_ID_EDIT_CUT), 1);

  // Emptied first, so that the text found afterwards can only come from the copy.
  edit_test::SetClipboardText(host.site.GetSafeHwnd(), L"");
  host.site.SendMessage(WM_COMMAND, KTP_ID_EDIT_COPY, 0);
  EXPECT_EQ(edit_test::GetClipboardText(host.site.GetSafeHwnd()), CString(L"hello"));
  // Copying left the whole text selected, so the cut takes all of it and the field ends up empty.
  host.site.SendMessage(WM_COMMAND, KTP_ID_EDIT_CUT, 0);
  EXPECT_TRUE(host.WindowText().IsEmpty());
  EXPECT_EQ(state(KTP_ID_EDIT_COPY), 0) << "nothing selected";

  edit_test::SetClipboardText(host.site.GetSafeHwnd(), L"pasted");
  EXPECT_EQ(state(KTP_ID_EDIT_PASTE), 1);
  host.site.SendMessage(WM_COMMAND, KTP_ID_EDIT_PASTE, 0);
  EXPECT_EQ(host.WindowText(), CString(L"pasted"));

  host.pEdit->SetReadOnly(TRUE);
  // The clipboard still holds text, so only the read-only state can turn the command off.
  EXPECT_EQ(state(KTP_ID_EDIT_PASTE), 0) << "a read-only field takes no paste";
  host.pEdit->SetReadOnly(FALSE);

  // Without a field in focus the commands are not the field's.
  ::SetFocus(host.site.GetSafeHwnd());
  CRecordingCmdUI ui;
  ui.m_nID = KTP_ID_EDIT_COPY;
  // FALSE hands the command back to the caller, which is how the site comes to pass it on to CWnd.
  EXPECT_FALSE(CKTPCommandBarEditCtrl::RouteCommandToFocus(KTP_ID_EDIT_COPY, CN_UPDATE_COMMAND_UI, &ui, nullptr));
  EXPECT_EQ(host.WindowText(), CString(L"pasted"));
}

namespace {

// Stands in for the shell's suggestion window: records what the field
// asks of it and takes the keys it is told to.
class CRecordingAutoComplete : public CKTPEditAutoComplete {
 public:
  // One log for all instances, kept in a static so that it outlives them and can still record
  // their destruction. It must be cleared before a test uses it.
  static std::vector<CString>& Log() {
    static std::vector<CString> s_log;
    return s_log;
  }
  explicit CRecordingAutoComplete(int nFlags) {
    CString str;
    str.Format(L"made %d", nFlags);
    Log().push_back(str);
  }
  ~CRecordingAutoComplete() override { Log().push_back(L"gone"); }
  void Enable(BOOL bEnable) override { Log().push_back(bEnable ? L"enable" : L"disable"); }
  // Only the down arrow counts as taken; for other keys the answer is FALSE.
  BOOL ProcessKey(UINT nChar) override { return nChar == VK_DOWN; }
  void Hide() override {}
};

// Without a window there is nothing to attach to, so the field gets null. The test never deletes
// what is made here; the "gone" entries come from the field letting go of it.
CKTPEditAutoComplete* MakeRecordingAutoComplete(CKTPCommandBarEditCtrl* pEdit, int nFlags) {
  return pEdit && pEdit->GetSafeHwnd() ? new CRecordingAutoComplete(nFlags) : nullptr;
}

}  // namespace

TEST(CommandBarEdit, ShellAutoCompleteComesThroughItsHook) {
  // The hook is shared by all edit boxes in the process, so the former maker is kept and put back
  // at the end.
  KTPEditAutoCompleteMakerFn pfnSaved = KTPEditAutoCompleteMaker();
  KTPEditAutoCompleteMaker() = &MakeRecordingAutoComplete;
  CRecordingAutoComplete::Log().clear();
  {
    // The inner scope ends the host before the log is compared and the hook restored, so anything
    // its destruction logs is counted too.
    EditHost host;
    host.pEdit->SetupAutoComplete(0x10);
    ASSERT_TRUE(host.pEdit->GetAutoComplete());
    ::SetFocus(host.Window());
    EXPECT_EQ(host.pEdit->OnHookKeyDown(VK_DOWN, 0), 1) << "the suggestion list took the key";
    ::SetFocus(host.site.GetSafeHwnd());
    // A re-made window gets a new one; no flags, none.
    host.pEdit->SetRecreatePending();
    host.Layout();
    host.pEdit->SetupAutoComplete(0);
    EXPECT_FALSE(host.pEdit->GetAutoComplete());
  }
  // Setup makes the first object with 0x10, logged as 16; gaining and losing the focus enable and
  // disable it. The re-creation drops it and makes the second, which is never enabled because the
  // focus is elsewhere, and flags of 0 drop that one.
  const std::vector<CString> expected = {L"made 16", L"enable", L"disable", L"gone", L"made 16", L"gone"};
  EXPECT_EQ(CRecordingAutoComplete::Log(), expected);
  KTPEditAutoCompleteMaker() = pfnSaved;
}

TEST(CommandBarEdit, EnterInTheFieldExecutesTheControl) {
  EditHost host;
  ::SetFocus(host.Window());
  host.pEdit->GetEditCtrl()->ReplaceText(L"typed");
  // Forgets the codes from gaining the focus and setting the text, so the list holds only what
  // Enter causes.
  host.site.m_codes.clear();
  ::SendMessageW(host.Window(), WM_KEYDOWN, VK_RETURN, 0);
  // Executing ends the bar's tracking, which leaves the field first; the
  // command then still reads the text.
  const std::vector<UINT> expected = {EN_KILLFOCUS, KTP_CONTROL_EXECUTE};
  EXPECT_EQ(host.site.m_codes, expected);
  EXPECT_EQ(host.pEdit->GetEditText(), CString(L"typed"));
}
