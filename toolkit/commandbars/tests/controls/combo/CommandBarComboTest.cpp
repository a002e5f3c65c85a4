// The combo box on a tool bar: the CBN_* notifications the mouse and the
// keys produce, in order; Escape and an uncommitted close giving back the
// selection and the text; typed auto-complete; the shell's auto-complete
// with a suggestion window the test makes itself (the system's stub shows
// none); the height of the open list.
//
// Keys go through the keyboard manager's hook entry, as the thread hook
// hands them over; nothing here moves the real mouse or keyboard.
#include <gtest/gtest.h>

#include <windows.h>
#include <shlwapi.h>

#include "toolkit/commandbars/controls/KTPControlAction.h"
#include "toolkit/commandbars/controls/combo/KTPControlComboBoxAutoCompleteWnd.h"
#include "CommandBarComboKit.h"
#include "toolkit/common/system/KTPDpi.h"

using combo_test::Host;
using combo_test::PumpMessages;

namespace {

std::string Codes(const std::vector<UINT>& codes) {
  static const char* const names[] = {"?",        "SELCHANGE", "?",       "SETFOCUS",    "KILLFOCUS",
                                      "EDITCHANGE", "?",       "DROPDOWN", "CLOSEUP",    "SELENDOK",
                                      "SELENDCANCEL"};
  std::string out;
  for (UINT code : codes) {
    if (!out.empty()) out += " ";
    out += code < std::size(names) ? names[code] : "?";
  }
  return out;
}

CString EditText(HWND hEdit) {
  WCHAR sz[128] = {};
  ::GetWindowTextW(hEdit, sz, 128);
  return sz;
}

}  // namespace

// The list opens as high as its rows, at most DropDownItemCount and at
// least one even when empty.
TEST(Combo, ListHeightFollowsRows) {
  const struct {
    const char* name;
    int nItems;
    int nDropDownItemCount;
    int nRows;
  } cases[] = {
      {"three items", 3, 12, 3},
      {"no item", 0, 12, 1},
      {"more items than rows", 20, 5, 5},
      {"a count of zero still shows a row", 2, 0, 1},
  };
  for (const auto& c : cases) {
    Host host(FALSE, {});
    for (int i = 0; i < c.nItems; ++i) {
      CString strItem;
      strItem.Format(L"Item %02d", i);
      host.combo->AddString(strItem);
    }
    host.combo->SetDropDownItemCount(c.nDropDownItemCount);
    host.Open();
    ASSERT_TRUE(host.IsListOpen()) << c.name;
    const int nRowHeight = host.List()->GetItemHeight();
    EXPECT_GT(nRowHeight, 0) << c.name;
    CRect rc;
    ::GetWindowRect(host.List()->GetSafeHwnd(), &rc);
    EXPECT_EQ(rc.Height(), KTPDpiHelper()->ScaleY(4) + nRowHeight * c.nRows) << c.name;
    EXPECT_EQ(rc.Width(), host.combo->GetRect().Width()) << c.name;
    host.bar.SetPopuped(-1);
    EXPECT_FALSE(host.IsListOpen()) << c.name;
    EXPECT_TRUE(::IsWindow(host.List()->GetSafeHwnd())) << c.name << ": the list keeps its window and items";
    EXPECT_EQ(host.combo->GetCount(), c.nItems) << c.name;
  }
}

// Right to left the list keeps its scroll bar on the left. Shown with few
// rows, the bar is taken away, and the strip it left must be painted as list
// too: the rows are blank, so no pixel of the shown list may be black.
TEST(Combo, RightToLeftListPaintsTheStripOfItsHiddenScrollBar) {
  Host host(FALSE, {L" ", L" ", L" "});
  host.owner->SetLayoutRTL(TRUE);
  host.Open();
  ASSERT_TRUE(host.IsListOpen());
  PumpMessages();
  HWND hList = host.List()->GetSafeHwnd();
  EXPECT_TRUE(::GetWindowLongW(hList, GWL_EXSTYLE) & WS_EX_LEFTSCROLLBAR);
  EXPECT_FALSE(::GetWindowLongW(hList, GWL_STYLE) & WS_VSCROLL) << "three rows need no scroll bar";
  CRect rcClient;
  ::GetClientRect(hList, &rcClient);
  HDC hDC = ::GetDC(hList);
  int nBlack = 0;
  for (int y = 0; y < rcClient.bottom; ++y) {
    for (int x = 0; x < rcClient.right; ++x) nBlack += ::GetPixel(hDC, x, y) == RGB(0, 0, 0) ? 1 : 0;
  }
  ::ReleaseDC(hList, hDC);
  EXPECT_EQ(nBlack, 0) << "of " << rcClient.Width() << " x " << rcClient.Height() << " pixels";
}

// The mouse: opening, hovering a row, releasing on it.
TEST(Combo, MouseNotificationOrder) {
  const struct {
    const char* name;
    BOOL bDropDown;
    const char* expected;
    const char* text;
  } cases[] = {
      {"with edit field", TRUE, "SETFOCUS DROPDOWN SELCHANGE SELENDOK CLOSEUP", "Tahoma"},
      {"list only", FALSE, "DROPDOWN SELCHANGE SELENDOK CLOSEUP", "Tahoma"},
  };
  for (const auto& c : cases) {
    Host host(c.bDropDown);
    host.combo->OnClick(FALSE, host.combo->GetRect().CenterPoint());
    ASSERT_TRUE(host.IsListOpen()) << c.name;
    host.ClickRow(1);
    EXPECT_FALSE(host.IsListOpen()) << c.name;
    EXPECT_EQ(host.combo->GetCurSel(), 1) << c.name;
    EXPECT_EQ(CString(host.combo->GetEditText()), CString(c.text)) << c.name;
    if (c.bDropDown) {
      EXPECT_EQ(EditText(host.Edit()), CString(c.text)) << c.name;
    }
    // What follows the close (focus leaving as the bars stop tracking) is
    // not the list's business.
    std::vector<UINT> codes = host.site.m_codes;
    while (!codes.empty() && codes.back() == CBN_KILLFOCUS) codes.pop_back();
    EXPECT_EQ(Codes(codes), c.expected) << c.name;
  }
}

// The keys of a focused combo with an edit field: Down moves the selection
// with the list closed, F4 opens it, Down moves on, Enter confirms.
TEST(Combo, KeyNotificationOrder) {
  Host host(TRUE);
  host.combo->SetFocused(TRUE);
  ASSERT_EQ(::GetFocus(), host.Edit());
  EXPECT_TRUE(host.Key(VK_DOWN));
  EXPECT_EQ(host.combo->GetCurSel(), 0);
  EXPECT_TRUE(host.Key(VK_F4));
  ASSERT_TRUE(host.IsListOpen());
  EXPECT_TRUE(host.Key(VK_DOWN));
  EXPECT_EQ(host.combo->GetCurSel(), 1);
  EXPECT_EQ(EditText(host.Edit()), CString(L"Tahoma"));
  host.Key(VK_RETURN);
  EXPECT_FALSE(host.IsListOpen());
  std::vector<UINT> codes = host.site.m_codes;
  while (!codes.empty() && codes.back() == CBN_KILLFOCUS) codes.pop_back();
  EXPECT_EQ(Codes(codes), "SETFOCUS SELCHANGE DROPDOWN SELCHANGE SELENDOK CLOSEUP");
}

// A list-only combo hands every other key to its list: a letter finds the
// next entry starting with it.
TEST(Combo, ListOnlyTypeAhead) {
  Host host(FALSE);
  host.combo->SetFocused(TRUE);
  EXPECT_TRUE(host.Key('T'));
  EXPECT_EQ(host.combo->GetCurSel(), 1);
  EXPECT_TRUE(host.Key('T'));
  EXPECT_EQ(host.combo->GetCurSel(), 2);
  EXPECT_EQ(CString(host.combo->GetEditText()), CString(L"Times New Roman"));
}

// Escape gives back the selection and the text the combo had when it got
// the focus, with the list open or closed.
TEST(Combo, EscapeRestoresSelectionAndText) {
  for (BOOL bOpen : {FALSE, TRUE}) {
    Host host(TRUE);
    host.combo->SetCurSel(2);
    host.combo->SetFocused(TRUE);
    ASSERT_EQ(::GetFocus(), host.Edit());
    PumpMessages();
    if (bOpen) host.Key(VK_F4);
    EXPECT_EQ(host.IsListOpen(), bOpen) << Codes(host.site.m_codes);
    host.Key(VK_UP);
    EXPECT_EQ(host.combo->GetCurSel(), 1);
    EXPECT_EQ(EditText(host.Edit()), CString(L"Tahoma"));
    host.Type(L"x");
    EXPECT_EQ(EditText(host.Edit()), CString(L"x")) << "the selection's text was selected whole";
    host.site.m_codes.clear();
    host.Key(VK_ESCAPE);
    EXPECT_FALSE(host.IsListOpen());
    EXPECT_FALSE(host.combo->IsFocused());
    EXPECT_EQ(host.combo->GetCurSel(), 2) << "open " << bOpen;
    EXPECT_EQ(CString(host.combo->GetEditText()), CString(L"Times New Roman")) << "open " << bOpen;
    EXPECT_EQ(Codes(host.site.m_codes),
              bOpen ? "CLOSEUP SELENDCANCEL SELCHANGE KILLFOCUS" : "SELCHANGE KILLFOCUS");
  }
}

// Closing the list of an unfocused list-only combo without a commit gives
// the earlier selection back and says so.
TEST(Combo, UncommittedCloseRestoresSelection) {
  Host host(FALSE);
  host.combo->SetCurSel(0);
  host.site.m_codes.clear();
  host.Open();
  ASSERT_TRUE(host.IsListOpen());
  CRect rcItem;
  ::SendMessageW(host.List()->GetSafeHwnd(), LB_GETITEMRECT, 2, reinterpret_cast<LPARAM>(&rcItem));
  ::SendMessageW(host.List()->GetSafeHwnd(), WM_MOUSEMOVE, 0,
                 MAKELPARAM(rcItem.CenterPoint().x, rcItem.CenterPoint().y));
  EXPECT_EQ(host.List()->GetCurSel(), 2);
  // Below the last row the hover keeps the selection it gave.
  CRect rcClient;
  ::GetClientRect(host.List()->GetSafeHwnd(), &rcClient);
  ::SendMessageW(host.List()->GetSafeHwnd(), WM_MOUSEMOVE, 0, MAKELPARAM(5, rcClient.bottom - 1));
  EXPECT_EQ(host.List()->GetCurSel(), 2);
  host.bar.SetPopuped(-1);
  EXPECT_EQ(host.combo->GetCurSel(), 0);
  EXPECT_EQ(CString(host.combo->GetEditText()), CString(L"Arial"));
  EXPECT_EQ(Codes(host.site.m_codes), "DROPDOWN SELCHANGE SELENDCANCEL CLOSEUP");
}

// Typing the start of an entry completes it with the rest selected;
// Backspace then removes the completion without completing again.
TEST(Combo, AutoCompleteFromList) {
  Host host(TRUE);
  host.combo->SetAutoComplete(TRUE);
  host.combo->SetFocused(TRUE);
  ASSERT_EQ(::GetFocus(), host.Edit());
  PumpMessages();
  host.Type(L"Ta");
  EXPECT_EQ(EditText(host.Edit()), CString(L"Tahoma"));
  DWORD dwStart = 0, dwEnd = 0;
  ::SendMessageW(host.Edit(), EM_GETSEL, reinterpret_cast<WPARAM>(&dwStart), reinterpret_cast<LPARAM>(&dwEnd));
  EXPECT_EQ(dwStart, 2u);
  EXPECT_EQ(dwEnd, 6u);
  EXPECT_EQ(host.combo->GetCurSel(), 1) << "the exact entry is selected";
  EXPECT_TRUE(host.Key(VK_BACK));
  EXPECT_EQ(EditText(host.Edit()), CString(L"Ta"));
  EXPECT_EQ(host.combo->GetCurSel(), -1) << "no exact entry";
  // Typing on completes again.
  host.Type(L"h");
  EXPECT_EQ(EditText(host.Edit()), CString(L"Tahoma"));
  // No completion while switched off.
  host.combo->SetAutoComplete(FALSE);
  host.Key(VK_BACK);
  host.combo->SetEditText(L"");
  host.Type(L"Ti");
  EXPECT_EQ(EditText(host.Edit()), CString(L"Ti"));
  // Each typed change was reported, none of the program's writes.
  int nEditChanges = 0;
  for (UINT code : host.site.m_codes) nEditChanges += code == CBN_EDITCHANGE;
  EXPECT_EQ(nEditChanges, 7) << Codes(host.site.m_codes);
}

namespace {

struct ShellCall {
  HWND hWnd;
  DWORD dwFlags;
};
std::vector<ShellCall> g_shellCalls;
HRESULT g_shellAnswer = S_OK;

HRESULT WINAPI RecordingShellAutoComplete(HWND hWnd, DWORD dwFlags) {
  g_shellCalls.push_back({hWnd, dwFlags});
  return g_shellAnswer;
}

// Installs the recording stand-in for the scope.
struct ShellStandIn {
  explicit ShellStandIn(HRESULT hrAnswer) {
    g_shellCalls.clear();
    g_shellAnswer = hrAnswer;
    m_pfnOld = CKTPControlComboBoxAutoCompleteWnd::SetShellAutoCompleteFn(&RecordingShellAutoComplete);
  }
  ~ShellStandIn() { CKTPControlComboBoxAutoCompleteWnd::SetShellAutoCompleteFn(m_pfnOld); }
  CKTPControlComboBoxAutoCompleteWnd::ShellAutoCompleteFn m_pfnOld;
};

// A window of the shell's suggestion class, as the shell would show one.
struct SuggestWindow {
  SuggestWindow() {
    WNDCLASSW wc{};
    wc.lpfnWndProc = ::DefWindowProcW;
    wc.hInstance = ::GetModuleHandleW(nullptr);
    wc.lpszClassName = KTP_AUTOSUGGEST_CLASS;
    ::RegisterClassW(&wc);
    hWnd = ::CreateWindowExW(WS_EX_TOOLWINDOW | WS_EX_TOPMOST, KTP_AUTOSUGGEST_CLASS, L"", WS_POPUP | WS_BORDER, 20, 60,
                             200, 80, nullptr, nullptr, wc.hInstance, nullptr);
  }
  ~SuggestWindow() {
    if (hWnd) ::DestroyWindow(hWnd);
  }
  void Show(BOOL bShow) {
    ::SetWindowPos(hWnd, nullptr, 0, 0, 0, 0,
                   SWP_NOMOVE | SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE |
                       (bShow ? SWP_SHOWWINDOW : SWP_HIDEWINDOW));
  }
  HWND hWnd = nullptr;
};

}  // namespace

// The shell is asked with the edit window and the flags; a refusal leaves
// no auto-complete object, an answer that is not an error keeps it.
TEST(Combo, ShellAutoCompleteSetup) {
  const struct {
    const char* name;
    HRESULT hrAnswer;
    BOOL bKept;
  } cases[] = {
      {"S_OK keeps it", S_OK, TRUE},
      {"S_FALSE keeps it", S_FALSE, TRUE},
      {"E_FAIL drops it", E_FAIL, FALSE},
  };
  for (const auto& c : cases) {
    ShellStandIn standIn(c.hrAnswer);
    Host host(TRUE);
    host.combo->SetupAutoComplete(SHACF_FILESYSTEM | SHACF_AUTOSUGGEST_FORCE_ON);
    ASSERT_EQ(g_shellCalls.size(), 1u) << c.name;
    EXPECT_EQ(g_shellCalls[0].hWnd, host.Edit()) << c.name;
    EXPECT_EQ(g_shellCalls[0].dwFlags, static_cast<DWORD>(SHACF_FILESYSTEM | SHACF_AUTOSUGGEST_FORCE_ON)) << c.name;
    EXPECT_EQ(host.combo->GetAutoCompleteWnd() != nullptr, c.bKept) << c.name;
    EXPECT_EQ(host.combo->GetShellAutoCompleteFlags(), SHACF_FILESYSTEM | SHACF_AUTOSUGGEST_FORCE_ON) << c.name;
  }
}

// The real shell, bound from the system folder: whatever it answers, an
// error never leaves an object behind.
TEST(Combo, ShellAutoCompleteRealCall) {
  Host host(TRUE);
  host.combo->SetupAutoComplete(SHACF_FILESYSTEM);
  CKTPControlComboBoxAutoCompleteWnd probe;
  const HRESULT hr = probe.SetupShellAutoComplete(host.Edit(), SHACF_FILESYSTEM);
  EXPECT_EQ(host.combo->GetAutoCompleteWnd() != nullptr, SUCCEEDED(hr));
}

// When the shell's suggestion window shows for the focused combo, the
// combo's list closes and the wheel is left to it; hidden, it is forgotten.
TEST(Combo, SuggestWindowClosesList) {
  ShellStandIn standIn(S_OK);
  Host host(TRUE);
  host.combo->SetupAutoComplete(SHACF_AUTOSUGGEST_FORCE_ON);
  ASSERT_NE(host.combo->GetAutoCompleteWnd(), nullptr);
  host.combo->SetFocused(TRUE);
  ASSERT_EQ(::GetFocus(), host.Edit());
  CKTPControlComboBoxAutoCompleteWnd* pAuto = host.combo->GetAutoCompleteWnd();
  EXPECT_TRUE(pAuto->OwnsHook());
  host.Key(VK_F4);
  ASSERT_TRUE(host.IsListOpen());

  SuggestWindow suggest;
  ASSERT_NE(suggest.hWnd, nullptr);
  suggest.Show(TRUE);
  EXPECT_EQ(pAuto->GetSuggestWindow(), suggest.hWnd);
  PumpMessages();
  EXPECT_FALSE(host.IsListOpen()) << "the posted message closed the combo's list";
  EXPECT_TRUE(host.combo->IsFocused());
  // The wheel scrolls the suggestion list, not the combo's.
  EXPECT_FALSE(host.combo->OnMouseWheel(0, -120, CPoint()));

  suggest.Show(FALSE);
  EXPECT_EQ(pAuto->GetSuggestWindow(), nullptr);
  host.combo->SetFocused(FALSE);
  ::SetFocus(host.site.GetSafeHwnd());
  EXPECT_FALSE(pAuto->OwnsHook());
}

// The edit box's shell auto-complete is this window too: the maker the edit
// field calls is installed with the library, asks the shell and gives up
// on a refusal.
TEST(Combo, EditFieldsGetTheShellAutoComplete) {
  ASSERT_NE(KTPEditAutoCompleteMaker(), nullptr);
  Host host(TRUE);
  for (HRESULT hrAnswer : {S_FALSE, E_FAIL}) {
    ShellStandIn standIn(hrAnswer);
    CKTPEditAutoComplete* pMade = KTPEditAutoCompleteMaker()(host.combo->GetEditCtrl(), SHACF_URLALL);
    ASSERT_EQ(g_shellCalls.size(), 1u);
    EXPECT_EQ(g_shellCalls[0].hWnd, host.Edit());
    EXPECT_EQ(g_shellCalls[0].dwFlags, static_cast<DWORD>(SHACF_URLALL));
    EXPECT_EQ(pMade != nullptr, SUCCEEDED(hrAnswer));
    delete pMade;
  }
}

// The wheel over a focused combo with its list closed moves the selection
// (down for a turn towards the user); with the list open or the combo not
// focused it is not the combo's.
TEST(Combo, WheelMovesSelectionWhileFocused) {
  Host host(FALSE);
  host.combo->SetCurSel(1);
  EXPECT_FALSE(host.combo->OnMouseWheel(0, -120, CPoint())) << "not focused";
  host.combo->SetFocused(TRUE);
  EXPECT_TRUE(host.combo->OnMouseWheel(0, -120, CPoint()));
  EXPECT_EQ(host.combo->GetCurSel(), 2);
  EXPECT_TRUE(host.combo->OnMouseWheel(0, 120, CPoint()));
  EXPECT_EQ(host.combo->GetCurSel(), 1);
  EXPECT_TRUE(host.Key(VK_F4));
  ASSERT_TRUE(host.IsListOpen());
  EXPECT_FALSE(host.combo->OnMouseWheel(0, -120, CPoint())) << "the open list scrolls itself";
  EXPECT_TRUE(host.Key(VK_F4));
  EXPECT_FALSE(host.IsListOpen()) << "F4 closes it again";
}

namespace {
CString WindowTextOf(HWND hWnd) {
  wchar_t text[64] = {};
  ::GetWindowTextW(hWnd, text, 64);
  return text;
}
}  // namespace

// Without a hint of its own the field shows its action's, and follows the
// action's hint as it changes; a hint of its own wins, and text in the
// field stays whatever the hint does.
TEST(Combo, TheActionsEditHintShowsInAnEmptyField) {
  Host host(TRUE, {});
  ASSERT_NE(host.Edit(), nullptr);
  host.owner->EnableActions();
  CKTPControlAction* pAction = host.owner->CreateAction(77);
  ASSERT_NE(pAction, nullptr);
  host.combo->SetAction(pAction);

  pAction->SetEditHint(L"Font");
  EXPECT_EQ(host.combo->GetEditHint(), CString(L"Font"));
  EXPECT_EQ(WindowTextOf(host.Edit()), CString(L"Font"));
  EXPECT_TRUE(host.combo->GetEditText().IsEmpty()) << "the hint is no text";

  pAction->SetEditHint(L"Size");
  EXPECT_EQ(WindowTextOf(host.Edit()), CString(L"Size"));

  host.combo->SetEditHint(L"Own");
  pAction->SetEditHint(L"Other");
  EXPECT_EQ(WindowTextOf(host.Edit()), CString(L"Own"));

  host.combo->SetEditHint(L"");
  EXPECT_EQ(WindowTextOf(host.Edit()), CString(L"Other"));
  host.combo->SetEditText(L"Arial");
  pAction->SetEditHint(L"Family");
  EXPECT_EQ(WindowTextOf(host.Edit()), CString(L"Arial"));
  EXPECT_EQ(host.combo->GetEditText(), CString(L"Arial"));
  host.combo->SetAction(nullptr);
}
