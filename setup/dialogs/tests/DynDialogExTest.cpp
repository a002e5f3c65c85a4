// Dialogs built in memory, run for real: every control type as template item
// and as created window, the automatic OK/Cancel buttons, command forwarding
// to the parent, and data exchange through the items.
#include <gtest/gtest.h>

#include <windows.h>
#include <commctrl.h>

#include <atomic>
#include <cwchar>
#include <string>
#include <thread>
#include <vector>

#include "setup/dialogs/DynDialogEx.h"
#include "setup/dialogs/tests/DialogTestSupport.h"
#include "tests/testkit/testkit.h"

namespace {

using dialogs_test::runWhileActing;

// The order matters: the font check below takes the first six entries as the classic controls, and
// each class gets the id 600 plus its index.
const wchar_t* const kAllClasses[] = {
    L"BUTTON",
    L"EDIT",
    L"STATIC",
    L"LISTBOX",
    L"SCROLLBAR",
    L"COMBOBOX",
    L"msctls_updown32",
    L"msctls_progress32",
    L"msctls_trackbar32",
    L"msctls_hotkey32",
    L"SysListView32",
    L"SysTreeView32",
    L"SysTabControl32",
    L"SysAnimate32",
    L"RICHEDIT",
    L"SysDateTimePick32",
    L"SysMonthCal32",
    L"SysIPAddress32",
    L"ComboBoxEx32",
};

class DynDialogExTest : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    // Classes such as SysDateTimePick32, SysIPAddress32 and ComboBoxEx32 exist only once
    // registered. A template item with an unregistered class would make the creation of the whole
    // dialog fail, so this has to run before any test.
    INITCOMMONCONTROLSEX icc{sizeof icc, ICC_WIN95_CLASSES | ICC_DATE_CLASSES | ICC_INTERNET_CLASSES |
                                             ICC_USEREX_CLASSES | ICC_STANDARD_CLASSES};
    ::InitCommonControlsEx(&icc);
    ::LoadLibraryExW(L"riched32.dll", nullptr, LOAD_LIBRARY_SEARCH_SYSTEM32);  // registers "RICHEDIT"
  }
};

std::wstring classOf(HWND window) {
  // 64 characters hold each class name in kAllClasses; a longer name would be cut off by
  // GetClassNameW.
  wchar_t name[64]{};
  ::GetClassNameW(window, name, 64);
  return name;
}

TEST_F(DynDialogExTest, EveryControlTypeBecomesAWindow) {
  // Both ways of adding an item go through the same checks, because the system creates template
  // items from the template, while the others are created by the dialog class itself.
  for (bool inTemplate : {true, false}) {
    SCOPED_TRACE(inTemplate ? "in the template" : "created in WM_CREATE");
    CDynDialogEx dialog;
    dialog.SetModeless(true);
    dialog.SetUseSystemButtons(false);
    dialog.SetWindowTitle(L"Every type");
    int id = 600;
    for (const wchar_t* name : kAllClasses) {
      // Strips 4 units high at a distance of 5: id 600 spans 10 to 14, and the last one, 618,
      // spans 100 to 104, so no two controls overlap.
      RECT rect{10, 10 + (id - 600) * 5, 60, 14 + (id - 600) * 5};
      if (inTemplate)
        dialog.AddTemplateItem(name, L"", WS_CHILD | WS_VISIBLE, 0, &rect, id);
      else
        dialog.AddItem(name, L"", WS_CHILD | WS_VISIBLE, 0, &rect, nullptr, id);
      ++id;
    }
    // A class name in another case is not in the table: no window, no alert.
    dialog.AddItem(L"Button", L"", WS_CHILD | WS_VISIBLE, 0, nullptr, nullptr, 650);
    // A modeless dialog makes DoModal return TRUE as soon as the window stands, so the test can
    // inspect it on this thread without a helper. It stays open until DestroyWindow.
    ASSERT_EQ(dialog.DoModal(), TRUE);
    ASSERT_TRUE(::IsWindow(dialog.m_hWnd));
    id = 600;
    for (const wchar_t* name : kAllClasses) {
      HWND control = ::GetDlgItem(dialog.m_hWnd, id++);
      ASSERT_NE(control, nullptr) << name;
      // Compared without regard to case, because the system reports its own spelling, such as
      // "Button" for the class requested as "BUTTON".
      EXPECT_EQ(::CompareStringOrdinal(classOf(control).c_str(), -1, name, -1, TRUE), CSTR_EQUAL)
          << name << " is " << testing::PrintToString(classOf(control));
      // Controls without text of their own keep no font to answer WM_GETFONT with.
      const bool answersGetFont = id - 1 - 600 < 6 && std::wcscmp(name, L"SCROLLBAR") != 0;
      // id has already moved on, so id - 1 - 600 is the index in kAllClasses: 0 to 5 pass, except
      // SCROLLBAR at 4. Template items are left out because the dialog manager gives them a font
      // it makes from the template, not the dialog object's own font.
      if (!inTemplate && answersGetFont) {
        EXPECT_EQ(::SendMessageW(control, WM_GETFONT, 0, 0),
                  reinterpret_cast<LRESULT>(dialog.GetDlgFont()->GetSafeHandle()))
            << name << " has the dialog's font";
      }
    }
    EXPECT_EQ(::GetDlgItem(dialog.m_hWnd, 650), nullptr);
    EXPECT_EQ(dialogs_test::findOwnDialog(L"Notice", 0), nullptr);
    dialog.DestroyWindow();
  }
}

// A control object that refuses to be created, as a window the system cannot make.
class RefusingButton : public CButton {
 public:
  // Returning FALSE makes the creation stop before any window exists, which gives a failure that
  // can be repeated without exhausting system resources.
  BOOL PreCreateWindow(CREATESTRUCTW&) override { return FALSE; }
};

// Kept outside the test because the recorder is a plain function with no state of its own. The
// test clears it first, so that a repeated run does not see older entries.
std::vector<std::wstring> reportedFailures;
void recordFailure(const wchar_t* what) { reportedFailures.emplace_back(what); }

TEST_F(DynDialogExTest, AnItemThatCannotBeCreatedIsReportedToItsUserAndSkipped) {
  reportedFailures.clear();
  RefusingButton refusing;
  CDynDialogEx dialog(nullptr, &recordFailure);
  dialog.SetModeless(true);
  dialog.SetUseSystemButtons(false);
  dialog.SetWindowTitle(L"Refused item");
  const RECT rect{10, 10, 80, 30};
  // The refused item comes before the good one: only in this order does the presence of 661 show
  // that creation goes on after a failure.
  dialog.AddItem(L"BUTTON", L"Refused", WS_CHILD | WS_VISIBLE, 0, &rect, &refusing, 660);
  dialog.AddItem(L"STATIC", L"Still here", WS_CHILD | WS_VISIBLE, 0, &rect, nullptr, 661);
  ASSERT_EQ(dialog.DoModal(), TRUE);
  // Comparing the whole vector also checks that the failure is reported exactly once and that the
  // second item adds no report.
  EXPECT_EQ(reportedFailures, std::vector<std::wstring>{L"Failed to create DlgItem."});
  EXPECT_EQ(::GetDlgItem(dialog.m_hWnd, 660), nullptr);
  EXPECT_NE(::GetDlgItem(dialog.m_hWnd, 661), nullptr);
  // The builder shows nothing itself: telling the user is its user's choice.
  EXPECT_EQ(dialogs_test::findOwnDialog(L"Notice", 0), nullptr);
  dialog.DestroyWindow();
}

TEST_F(DynDialogExTest, DefaultButtonsAreAddedAndEndTheDialog) {
  struct Case {
    int button;
    INT_PTR result;
  };
  // A dialog has one result per run, so each button gets a fresh dialog, and the layout and
  // captions are checked both times.
  for (Case c : {Case{IDOK, IDOK}, Case{IDCANCEL, IDCANCEL}}) {
    CDynDialogEx dialog;
    dialog.SetWindowTitle(L"Default buttons 100%");
    dialog.AddItem(L"STATIC", L"Text", WS_CHILD | WS_VISIBLE, 0, nullptr, nullptr, 700);
    RECT okRect{};
    RECT cancelRect{};
    std::wstring okText;
    std::wstring cancelText;
    std::wstring title;
    // The callback fills these locals on the helper thread. They are read only after
    // runWhileActing has joined it, so they need no lock.
    const int result = runWhileActing([&] { return static_cast<int>(dialog.DoModal()); }, L"Default buttons 100%",
                                      [&](HWND box) {
                                        if (box == nullptr) return;
                                        title = dialogs_test::text(box);
                                        okRect = dialogs_test::childRect(box, IDOK);
                                        cancelRect = dialogs_test::childRect(box, IDCANCEL);
                                        okText = dialogs_test::text(::GetDlgItem(box, IDOK));
                                        cancelText = dialogs_test::text(::GetDlgItem(box, IDCANCEL));
                                        testkit::clickButton(box, c.button);
                                      });
    EXPECT_EQ(result, c.result);
    EXPECT_EQ(title, L"Default buttons 100%") << "a caption with % stands unchanged";
    EXPECT_EQ(okText, L"OK");
    // The test selects no language; the caption expected for the automatic Cancel button is the
    // Dutch one.
    EXPECT_EQ(cancelText, L"Annuleren");
    // One row for the static (10), 6 more: the buttons stand at 28.
    EXPECT_EQ(okRect.left, 10);
    EXPECT_EQ(okRect.top, 28);
    // Each button is 50 wide and 14 high, so OK spans 10 to 60 and 28 to 42. Cancel follows after
    // a gap of 5, from 65 to 115.
    EXPECT_EQ(okRect.right, 60);
    EXPECT_EQ(okRect.bottom, 42);
    EXPECT_EQ(cancelRect.left, 65);
    EXPECT_EQ(cancelRect.right, 115);
  }
}

// A modeless parent that records the commands its dialogs send it.
class RecordingParent : public CDynDialogEx {
 public:
  // Holds just the latest command id, so a later command overwrites an earlier one; the forwarding
  // test relies on this.
  std::atomic<int> lastCommand{0};
  BOOL OnCommand(WPARAM wParam, LPARAM lParam) override {
    lastCommand = LOWORD(wParam);
    return CDynDialogEx::OnCommand(wParam, lParam);
  }
};

TEST_F(DynDialogExTest, CommandsAreForwardedToTheParent) {
  RecordingParent parent;
  // The parent has to be modeless: its DoModal returns at once and leaves a live window, so that
  // the child can run its modal loop on the same thread.
  parent.SetModeless(true);
  parent.SetUseSystemButtons(false);
  parent.SetWindowTitle(L"Parent");
  ASSERT_EQ(parent.DoModal(), TRUE);
  CDynDialogEx dialog(&parent);
  dialog.SetWindowTitle(L"Forwarding");
  dialog.AddItem(L"BUTTON", L"Press", WS_CHILD | WS_VISIBLE | WS_TABSTOP, 0, nullptr, nullptr, 710);
  const int result = runWhileActing([&] { return static_cast<int>(dialog.DoModal()); }, L"Forwarding",
                                    [&](HWND box) {
                                      if (box == nullptr) return;
                                      testkit::clickButton(box, 710);
                                      // Leaves the first command time to reach the parent before
                                      // Cancel closes the dialog.
                                      Sleep(200);
                                      testkit::clickButton(box, IDCANCEL);
                                    });
  EXPECT_EQ(result, IDCANCEL);
  // Cancel was clicked after 710. Had it been forwarded too, the last command would be IDCANCEL,
  // so this also checks that the dialog keeps its own Cancel to itself.
  EXPECT_EQ(parent.lastCommand.load(), 710);
  parent.DestroyWindow();
}

TEST_F(DynDialogExTest, ItemsExchangeTheirVariablesOnOk) {
  CDynDialogEx dialog;
  dialog.SetWindowTitle(L"Exchange");
  CString text = L"before";
  int check = 1;
  int slider = 0;
  // The variable's type has to match the control: a CString for an edit field, an int for a check
  // box or trackbar. The variables also have to outlive DoModal, which writes to them on OK.
  dialog.AddItem(L"EDIT", L"", WS_CHILD | WS_VISIBLE | WS_BORDER, 0, nullptr, &text, 720);
  dialog.AddItem(L"BUTTON", L"Check", WS_CHILD | WS_VISIBLE | BS_AUTOCHECKBOX, 0, nullptr, &check, 721);
  dialog.AddItem(L"msctls_trackbar32", L"", WS_CHILD | WS_VISIBLE, 0, nullptr, &slider, 722);
  std::wstring shown;
  bool checkedShown = false;
  const int result = runWhileActing([&] { return static_cast<int>(dialog.DoModal()); }, L"Exchange",
                                    [&](HWND box) {
                                      if (box == nullptr) return;
                                      Sleep(100);
                                      // The start values are read before they are overwritten,
                                      // which checks the way from variable to control. The changes
                                      // below then check the way back after OK.
                                      shown = dialogs_test::text(::GetDlgItem(box, 720));
                                      checkedShown = ::SendDlgItemMessageW(box, 721, BM_GETCHECK, 0, 0) == BST_CHECKED;
                                      ::SetDlgItemTextW(box, 720, L"after");
                                      ::SendDlgItemMessageW(box, 721, BM_SETCHECK, BST_UNCHECKED, 0);
                                      ::SendDlgItemMessageW(box, 722, TBM_SETPOS, TRUE, 42);
                                      testkit::clickButton(box, IDOK);
                                    });
  EXPECT_EQ(result, IDOK);
  EXPECT_EQ(shown, L"before");
  EXPECT_TRUE(checkedShown);
  EXPECT_EQ(text, L"after");
  EXPECT_EQ(check, 0);
  // The test sets no range for the trackbar; 42 lies within its default range of 0 to 100, so the
  // position is not clamped.
  EXPECT_EQ(slider, 42);
}

}  // namespace
