// The alert box on screen: what ends it and with which result (also from
// another thread, and by itself after the auto-close time), its fixed item
// positions, the default button, the delayed button with its lock, the check
// box and edit records, the hook, and right-to-left reading.
#include <gtest/gtest.h>

#include <atomic>
#include <string>
#include <thread>

#include "Kestro/product/Language.h"
#include "setup/dialogs/AlertDlg.h"

using Kestro::Q5String;
#include "setup/dialogs/tests/DialogTestSupport.h"
#include "tests/testkit/WaitMargins.h"
#include "tests/testkit/testkit.h"

namespace {

using dialogs_test::runWhileActing;

// Shows a box with the heading "Error" and a first button "OK"; an empty label leaves button 2 or
// 3 out. The call blocks until the box ends, so a test needs something beside it to end the box:
// runWhileActing, another process, or the auto-close time.
int showAlert(const wchar_t* caption, const wchar_t* button2 = L"", const wchar_t* button3 = L"", int defaultButton = 0,
              int autoCloseMs = 0, bool noCancel = false, AlertCheckBox* checkBox = nullptr,
              AlertDelayedButton* delayed = nullptr, AlertEditBox* edit = nullptr, AlertHook* hook = nullptr,
              const wchar_t* body = L"") {
  return AlertDlg::Show(hook, nullptr, Q5String(caption), Q5String(L"Error"), Q5String(body), AlertDlg::kIconError,
                        Q5String(L"OK"), Q5String(button2), Q5String(button3), defaultButton, autoCloseMs, checkBox,
                        true, delayed, noCancel, edit);
}

// One way of closing and the result expected from it. Buttons answer with their index, 0 to 2; the
// ways that cancel answer 1, the same value as button 2.
struct ActionCase {
  const char* name;
  std::function<void(HWND)> act;
  int result;
};

// All cases use the same box with three buttons, so cancelling (1) can be told from button 1 (0)
// and button 3 (2). Enter gives 0 because showAlert makes index 0 the default.
TEST(AlertDlg, ResultsForEveryWayOfClosing) {
  const ActionCase cases[] = {
      {"button 1", [](HWND b) { testkit::clickButton(b, AlertDlg::kButton1Id); }, 0},
      {"button 2", [](HWND b) { testkit::clickButton(b, AlertDlg::kButton2Id); }, 1},
      {"button 3", [](HWND b) { testkit::clickButton(b, AlertDlg::kButton3Id); }, 2},
      {"Escape", [](HWND b) { dialogs_test::postKey(::GetDlgItem(b, AlertDlg::kButton1Id), VK_ESCAPE); }, 1},
      {"close box", [](HWND b) { ::PostMessageW(b, WM_SYSCOMMAND, SC_CLOSE, 0); }, 1},
      {"WM_CLOSE", [](HWND b) { ::PostMessageW(b, WM_CLOSE, 0, 0); }, 1},
      {"Enter on the default button",
       [](HWND b) { dialogs_test::postKey(::GetDlgItem(b, AlertDlg::kButton1Id), VK_RETURN); }, 0},
      {"IDOK takes the builder's OK path", [](HWND b) { testkit::clickButton(b, IDOK); }, 1},
  };
  for (const ActionCase& c : cases) {
    SCOPED_TRACE(c.name);
    // Tells a box that never appeared from one that closed with a wrong result: the action gets
    // null in the first case and must not use it.
    bool seen = false;
    const int result = runWhileActing([] { return showAlert(L"Closing", L"Cancel", L"Retry"); }, L"Closing",
                                      [&](HWND box) {
                                        seen = box != nullptr;
                                        if (seen) c.act(box);
                                      });
    EXPECT_TRUE(seen);
    EXPECT_EQ(result, c.result);
  }
}

// The closer starts before the box, since showAlert blocks this thread until the box ends. It can
// start early because it polls for the title, 200 times with 50 ms between. Command 105 is
// expected to count as button 3, "Later", hence result 2.
TEST(AlertDlg, AnotherProcessEndsTheBox) {
  const std::wstring command =
      L"\"" + testkit::programPath(L"setup_dialogs_alert_closer.exe") + L"\" \"From outside\" 105";
  STARTUPINFOW startup{sizeof startup};
  PROCESS_INFORMATION process{};
  // CreateProcessW may write into its command-line buffer, so it gets a modifiable copy.
  std::wstring line = command;
  ASSERT_TRUE(::CreateProcessW(nullptr, line.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr, &startup, &process));
  // Closes both handles when the test's scope ends. It is declared after the assertion, so it
  // never sees handles of a process that was not created.
  struct Handles {
    PROCESS_INFORMATION& p;
    ~Handles() {
      ::CloseHandle(p.hThread);
      ::CloseHandle(p.hProcess);
    }
  } handles{process};
  const int result = showAlert(L"From outside", L"Cancel", L"Later");
  const testkit::Deadline deadline("alert driver ended", 10000);
  if (::WaitForSingleObject(process.hProcess, 10000) == WAIT_OBJECT_0) deadline.met();
  // The closer exits with 0, 1 or 2, so 99 remaining here means that the exit code could not be
  // read.
  DWORD exitCode = 99;
  ::GetExitCodeProcess(process.hProcess, &exitCode);
  EXPECT_EQ(exitCode, 0u);
  EXPECT_EQ(result, 2);
}

// Nothing acts on this box, so only the 300 ms auto-close time can end it.
TEST(AlertDlg, AutoCloseReturnsThree) {
  EXPECT_EQ(showAlert(L"Auto close", L"Cancel", L"", 0, 300), AlertDlg::kResultTimeout);
}

// The owner is a modeless page on this thread and the box runs on a worker. Windows sends messages
// to the owner while an owned window opens and closes, and they are handled only while this thread
// pumps, so the test must not simply block on the worker.
TEST(AlertDlg, RunsOnAWorkerThreadOwnedByAWindowOfAnotherThread) {
  CDynDialogEx owner;
  owner.SetModeless(true);
  owner.SetUseSystemButtons(false);
  owner.SetWindowTitle(L"Owner page");
  ASSERT_EQ(owner.DoModal(), TRUE);
  // -5 means "still running": the results these tests expect from a box run from 0 to 3.
  std::atomic<int> result{-5};
  std::thread worker([&] {
    result = AlertDlg::Show(nullptr, &owner, Q5String(L"From worker"), Q5String(L"Error"), Q5String(), 3,
                            Q5String(L"OK"), Q5String(), Q5String(), 0, 0, nullptr, true, nullptr, false, nullptr);
  });
  // The owner's thread keeps serving its window while the box opens and runs.
  HWND box = nullptr;
  for (int i = 0; i < 200 && box == nullptr; ++i) {
    testkit::pumpMessages(50);
    box = dialogs_test::findOwnDialog(L"From worker", 0);
    // The window can be found before it is shown. Dropping the handle makes the loop look again
    // until the box is visible.
    if (box != nullptr && !::IsWindowVisible(box)) box = nullptr;  // still initialising
  }
  if (box == nullptr) {
    worker.detach();
    FAIL() << "the box did not open";
  }
  EXPECT_EQ(::GetWindow(box, GW_OWNER), owner.m_hWnd);
  EXPECT_TRUE(::GetWindowLongPtrW(box, GWL_EXSTYLE) & WS_EX_TOPMOST);
  // After the click this thread goes on pumping until the result is set and only then joins.
  // Joining at once would stop the owner from answering messages that the closing box may wait
  // for.
  testkit::clickButton(box, AlertDlg::kButton1Id);
  while (result == -5) testkit::pumpMessages(20);
  worker.join();
  EXPECT_EQ(result.load(), 0);
  owner.DestroyWindow();
}

// Uses the overload that takes named options and leaves the others at their defaults, then reads
// those defaults off the live window.
TEST(AlertDlg, NamedOptionsDefaultToTheProgramsAlerts) {
  // Only texts, icon and buttons named: topmost, cancellable, no extra controls.
  bool topmost = false;
  // Both flags start at the value that fails, so a box that never opens cannot pass.
  bool extraControls = true;
  const int result = runWhileActing(
      [] {
        return AlertDlg::Show(nullptr, {.caption = L"Named options",
                                        .heading = L"Error",
                                        .icon = AlertDlg::kIconWarning,
                                        .button1 = L"Yes",
                                        .button2 = L"No"});
      },
      L"Named options",
      [&](HWND box) {
        if (box == nullptr) return;
        topmost = (::GetWindowLongPtrW(box, GWL_EXSTYLE) & WS_EX_TOPMOST) != 0;
        extraControls = ::GetDlgItem(box, AlertDlg::kButton3Id) != nullptr ||
                        ::GetDlgItem(box, AlertDlg::kCheckBoxId) != nullptr ||
                        ::GetDlgItem(box, AlertDlg::kEditId) != nullptr;
        // Escape ends the box with 1 only if cancelling is allowed, so the result checks that
        // default as well.
        dialogs_test::postKey(::GetDlgItem(box, AlertDlg::kButton1Id), VK_ESCAPE);
      });
  EXPECT_TRUE(topmost);
  EXPECT_FALSE(extraControls);
  EXPECT_EQ(result, 1);
}

// Reads everything while the box is open and compares after it has closed. The expected numbers
// are those of the first case in AlertLayoutTest where they do not depend on the font: client
// width 362 and height 99.
TEST(AlertDlg, ItemsStandWhereTheLayoutPutsThem) {
  RECT icon{}, heading{}, button1{}, button2{}, client{};
  bool bodyVisible = true;
  DWORD style = 0;
  DWORD headingStyle = 0;
  LRESULT defId = 0;
  DWORD button1Style = 0;
  runWhileActing(
      [] { return showAlert(L"Layout", L"Cancel"); }, L"Layout",
      [&](HWND box) {
        // Leaves the rectangles at zero, so the checks below fail instead of reading a window that
        // is not there.
        if (box == nullptr) return;
        Sleep(100);
        icon = dialogs_test::childRect(box, AlertDlg::kIconId);
        heading = dialogs_test::childRect(box, AlertDlg::kHeadingId);
        button1 = dialogs_test::childRect(box, AlertDlg::kButton1Id);
        button2 = dialogs_test::childRect(box, AlertDlg::kButton2Id);
        ::GetClientRect(box, &client);
        bodyVisible = ::IsWindowVisible(::GetDlgItem(box, AlertDlg::kBodyId));
        style = static_cast<DWORD>(::GetWindowLongPtrW(box, GWL_STYLE));
        headingStyle = static_cast<DWORD>(::GetWindowLongPtrW(::GetDlgItem(box, AlertDlg::kHeadingId), GWL_STYLE));
        defId = ::SendMessageW(box, DM_GETDEFID, 0, 0);
        button1Style = static_cast<DWORD>(::GetWindowLongPtrW(::GetDlgItem(box, AlertDlg::kButton1Id), GWL_STYLE));
        testkit::clickButton(box, AlertDlg::kButton2Id);
      });
  EXPECT_EQ(icon.left, 10);
  EXPECT_EQ(icon.top, 10);
  EXPECT_EQ(icon.right - icon.left, 32);
  EXPECT_EQ(icon.bottom - icon.top, 32);
  // Icon left 10, icon width 32 and a gap of 10 make 52.
  EXPECT_EQ(heading.left, 52);
  const int hh = heading.bottom - heading.top;
  // The icon runs from 10 to 42, so its middle is 26. The heading's height depends on the real
  // font and is therefore measured: at 13 high it would start at 26 - 6 = 20.
  EXPECT_EQ(heading.top, 26 - hh / 2) << "a one-line heading is centred on the icon";
  EXPECT_EQ(heading.right - heading.left, 300) << "\"Error\" is raised to the minimum width";
  // 52 to the left of the heading, 300 for the heading and 10 to its right.
  EXPECT_EQ(client.right, 362);
  EXPECT_EQ(button2.right, client.right - 10);
  EXPECT_EQ(button2.right - button2.left, 80);
  // Buttons are placed from the right edge: button 2 ends 10 before it, and button 1 ends 10
  // before button 2.
  EXPECT_EQ(button1.right, button2.left - 10);
  EXPECT_EQ(button1.bottom - button1.top, 24);
  EXPECT_EQ(client.bottom, 32 + 64 + 3) << "no body: gap and body height are 0";
  EXPECT_FALSE(bodyVisible);
  EXPECT_EQ(style & DS_SETFOREGROUND, static_cast<DWORD>(DS_SETFOREGROUND));
  // Compares the whole style word, so an additional style bit on the heading fails too.
  EXPECT_EQ(headingStyle, 0x50000080u);
  // DM_GETDEFID returns the id in the low word and the DC_HASDEFID flag in the high word.
  EXPECT_EQ(LOWORD(defId), AlertDlg::kButton1Id);
  // The low four bits of a button's style hold its type.
  EXPECT_EQ(button1Style & 0xF, static_cast<DWORD>(BS_DEFPUSHBUTTON));
}

// Index 1 asks for button 2, which has no label and so is not there. Button 1 must not become the
// default in its place.
TEST(AlertDlg, DefaultIndexOfAMissingButtonMakesNoDefault) {
  // Starts as the type that must not be found, so the test fails if the box never opens.
  DWORD button1Style = BS_DEFPUSHBUTTON;
  runWhileActing([] { return showAlert(L"No default", L"", L"", 1); }, L"No default",
                 [&](HWND box) {
                   if (box == nullptr) return;
                   Sleep(100);
                   button1Style =
                       static_cast<DWORD>(::GetWindowLongPtrW(::GetDlgItem(box, AlertDlg::kButton1Id), GWL_STYLE));
                   testkit::clickButton(box, AlertDlg::kButton1Id);
                 });
  EXPECT_EQ(button1Style & 0xF, static_cast<DWORD>(BS_PUSHBUTTON));
}

// Both attempts are posted, so the pause gives the box time to handle them before it is looked at.
// Afterwards button 1 has to end the box, or the modal call would never return.
TEST(AlertDlg, NoCancelIgnoresEscapeAndTheCloseBox) {
  bool stillOpen = false;
  const int result = runWhileActing([] { return showAlert(L"No cancel", L"", L"", 0, 0, true); }, L"No cancel",
                                    [&](HWND box) {
                                      if (box == nullptr) return;
                                      dialogs_test::postKey(::GetDlgItem(box, AlertDlg::kButton1Id), VK_ESCAPE);
                                      ::PostMessageW(box, WM_CLOSE, 0, 0);
                                      Sleep(300);
                                      stillOpen = ::IsWindow(box) && ::IsWindowVisible(box);
                                      testkit::clickButton(box, AlertDlg::kButton1Id);
                                    });
  EXPECT_TRUE(stillOpen);
  EXPECT_EQ(result, 0);
}

// Button 1 (index 0) is held back for two seconds with the lock on. While locked, the box must
// ignore Escape and the close box and show no system menu; afterwards all of it must work again.
TEST(AlertDlg, DelayedButtonCountsUpAndLocksTheBox) {
  AlertDelayedButton delayed{0, 2, true};
  std::wstring labelAfterOneSecond;
  // Each flag starts at the opposite of what is expected, so a step that is not reached fails.
  bool disabledAtFirst = false;
  bool sysMenuWhileLocked = true;
  bool openAfterEscape = false;
  std::wstring labelAfterDelay;
  bool enabledAfterDelay = false;
  bool sysMenuAfterDelay = false;
  const int result =
      runWhileActing([&] { return showAlert(L"Delayed", L"Cancel", L"", 0, 0, false, nullptr, &delayed); }, L"Delayed",
                     [&](HWND box) {
                       if (box == nullptr) return;
                       HWND button = ::GetDlgItem(box, AlertDlg::kButton1Id);
                       Sleep(100);
                       disabledAtFirst = !::IsWindowEnabled(button);
                       sysMenuWhileLocked = (::GetWindowLongPtrW(box, GWL_STYLE) & WS_SYSMENU) != 0;
                       // Button 1 is disabled at this point, so the key goes to button 2. Were
                       // either attempt accepted, the box would end with 1 and the final click
                       // could not give 0.
                       dialogs_test::postKey(::GetDlgItem(box, AlertDlg::kButton2Id), VK_ESCAPE);
                       ::PostMessageW(box, WM_SYSCOMMAND, SC_CLOSE, 0);
                       // Together with the first 100 ms this reads the label at about 1.4 s,
                       // between the first and the second tick. The next reading, at about 3.4 s,
                       // lies well past the delay. Moving either close to a whole second would
                       // make the test depend on timing.
                       Sleep(1300);
                       openAfterEscape = ::IsWindow(box) != FALSE;
                       labelAfterOneSecond = dialogs_test::text(button);
                       Sleep(2000);
                       labelAfterDelay = dialogs_test::text(button);
                       enabledAfterDelay = ::IsWindowEnabled(button) != FALSE;
                       sysMenuAfterDelay = (::GetWindowLongPtrW(box, GWL_STYLE) & WS_SYSMENU) != 0;
                       testkit::clickButton(box, AlertDlg::kButton1Id);
                     });
  EXPECT_TRUE(disabledAtFirst);
  EXPECT_FALSE(sysMenuWhileLocked) << "no close box while locked";
  EXPECT_TRUE(openAfterEscape);
  EXPECT_EQ(labelAfterOneSecond, L"OK (1)");
  EXPECT_EQ(labelAfterDelay, L"OK");
  EXPECT_TRUE(enabledAfterDelay);
  EXPECT_TRUE(sysMenuAfterDelay);
  EXPECT_EQ(result, 0);
}

// The records go in as starting values and come back changed: the check mark from true to false,
// the text from "first" to "second". They are read only after the box has ended.
TEST(AlertDlg, CheckBoxAndEditWriteBackIntoTheirRecords) {
  AlertCheckBox check{L"Do not ask again", true};
  AlertEditBox edit;
  edit.initialText = L"first";
  edit.textLimit = 10;
  // Not 0 on purpose, so that the 0 expected at the end must have been written by the box.
  edit.built = 7;
  bool checkedAtStart = false;
  std::wstring editAtStart;
  RECT checkRect{}, button1{};
  const int result = runWhileActing(
      [&] { return showAlert(L"Records", L"", L"", 0, 0, false, &check, nullptr, &edit, nullptr, L"Body text"); },
      L"Records",
      [&](HWND box) {
        if (box == nullptr) return;
        Sleep(100);
        checkedAtStart = ::SendDlgItemMessageW(box, AlertDlg::kCheckBoxId, BM_GETCHECK, 0, 0) == BST_CHECKED;
        editAtStart = dialogs_test::text(::GetDlgItem(box, AlertDlg::kEditId));
        checkRect = dialogs_test::childRect(box, AlertDlg::kCheckBoxId);
        button1 = dialogs_test::childRect(box, AlertDlg::kButton1Id);
        ::SendDlgItemMessageW(box, AlertDlg::kCheckBoxId, BM_SETCHECK, BST_UNCHECKED, 0);
        // BM_SETCHECK sends the parent no BN_CLICKED notification, so the click is sent separately
        // after the state has been set.
        testkit::clickButton(box, AlertDlg::kCheckBoxId);
        ::SetDlgItemTextW(box, AlertDlg::kEditId, L"second");
        Sleep(100);
        testkit::clickButton(box, AlertDlg::kButton1Id);
      });
  EXPECT_EQ(result, 0);
  EXPECT_TRUE(checkedAtStart);
  EXPECT_EQ(editAtStart, L"first");
  EXPECT_FALSE(check.checked);
  EXPECT_EQ(edit.resultText, L"second");
  EXPECT_EQ(edit.built, 0);
  EXPECT_EQ(checkRect.left, 10);
  // The same distance as in AlertLayoutTest, where a button ending at 141 puts the check box at
  // 163.
  EXPECT_EQ(checkRect.top, button1.bottom + 22);
}

// Answers beforeShow with the value given at construction and counts both calls. The heading is
// copied out as text, so it can still be checked when the box is gone.
class CountingHook : public AlertHook {
 public:
  explicit CountingHook(bool allow) : allow_(allow) {}
  bool beforeShow(AlertDlg& box) override {
    ++before;
    heading = box.Heading().str();
    return allow_;
  }
  void afterShow(AlertDlg&) override { ++after; }
  int before = 0;
  int after = 0;
  std::wstring heading;

 private:
  bool allow_;
};

// A refusal returns 2 without a window, so nothing has to close it and afterShow is not called.
// The permitted box ends by its 200 ms auto-close time with 3, and afterShow runs once.
TEST(AlertDlg, HookMayRefuseTheDisplay) {
  CountingHook refuse(false);
  EXPECT_EQ(showAlert(L"Refused", L"", L"", 0, 0, false, nullptr, nullptr, nullptr, &refuse), 2);
  EXPECT_EQ(refuse.before, 1);
  EXPECT_EQ(refuse.after, 0);
  EXPECT_EQ(refuse.heading, L"Error");

  CountingHook allow(true);
  EXPECT_EQ(showAlert(L"Allowed", L"", L"", 0, 200, false, nullptr, nullptr, nullptr, &allow), 3);
  EXPECT_EQ(allow.after, 1);
}

TEST(AlertDlg, RightToLeftReadingOnEveryItem) {
  // Set before the box is built, since the reading order is looked up on the finished items.
  dialogs_test::ScopedLanguage arabic(Kestro::kLanguageArabic);
  DWORD exStyles[3] = {};
  runWhileActing([] { return showAlert(L"RTL", L"Cancel"); }, L"RTL",
                 [&](HWND box) {
                   if (box == nullptr) return;
                   // One text, one icon and one button stand for the kinds of item. A style that
                   // was never read stays 0 and fails.
                   const int ids[3] = {AlertDlg::kHeadingId, AlertDlg::kIconId, AlertDlg::kButton2Id};
                   for (int i = 0; i < 3; ++i)
                     exStyles[i] = static_cast<DWORD>(::GetWindowLongPtrW(::GetDlgItem(box, ids[i]), GWL_EXSTYLE));
                   testkit::clickButton(box, AlertDlg::kButton1Id);
                 });
  for (DWORD exStyle : exStyles) EXPECT_TRUE(exStyle & WS_EX_RTLREADING);
}

// The two arrays are read in pairs: kind 1 gives 32514. Kinds 7 and -1 lie outside 1 to 6 and get
// 32516, the same icon as kind 0.
TEST(AlertDlg, IconKindsMapToTheSystemIcons) {
  const int expected[] = {32516, 32514, 32515, 32513, 32518, 32512, 32517, 32516, 32516};
  const int kinds[] = {0, 1, 2, 3, 4, 5, 6, 7, -1};
  for (int i = 0; i < 9; ++i) EXPECT_EQ(AlertDlg::SystemIconId(kinds[i]), expected[i]) << kinds[i];
}

}  // namespace
