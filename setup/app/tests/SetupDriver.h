#pragma once
// Driving Setup.exe from outside, as a user does: start it without waiting,
// find its language selector, wizard pages and alerts by what they show,
// press their buttons, and read its real exit code. The machine state Setup
// reads (the family keys) is prepared and cleared here too.

#include <windows.h>

#include <string>
#include <vector>

#include "Kestro/product/TextIds.h"

namespace setuptest {

// The product's display name: the title of the host, the pages and most alerts.
inline constexpr const wchar_t* kProductTitle = L"Varlo";

class SetupProcess {
 public:
  // Starts program (a file of the build's bin folder, or a full path) with the arguments and
  // extra NAME=VALUE environment entries.
  SetupProcess(const std::wstring& program, const std::wstring& arguments,
               const std::vector<std::wstring>& environment = {});
  ~SetupProcess();  // terminates a Setup that is still running
  SetupProcess(const SetupProcess&) = delete;
  SetupProcess& operator=(const SetupProcess&) = delete;

  bool started() const { return process_ != nullptr; }
  DWORD processId() const { return processId_; }
  // The exit code, or STILL_ACTIVE (259) after the timeout.
  DWORD wait(DWORD timeoutMs = 30000);

 private:
  HANDLE process_ = nullptr;
  DWORD processId_ = 0;
};

// A visible dialog ("#32770") of the Setup started last whose control has the
// text (any text when empty). The waits below are upper bounds for a
// loaded machine (a page seen on time returns at once): a Setup started
// beside many other test programs has been seen to take over 15 s to show
// its first page.
HWND findDialogWithItemText(int itemId, const std::wstring& text, DWORD timeoutMs = 45000);
// A visible top-level window of that Setup by its title.
HWND findTopWindow(const std::wstring& title, DWORD timeoutMs = 10000);
// The language selector (the dialog with the language list).
HWND findLanguageSelector(DWORD timeoutMs = 45000);
// A wizard page by its title text (control 1008).
HWND findPage(const std::wstring& title, DWORD timeoutMs = 45000);
// The first button of an alert (OK, or the first choice of a question).
inline constexpr int kAlertOk = 103;
// An alert by its heading (control 100).
HWND findAlert(const std::wstring& heading, DWORD timeoutMs = 45000);
// True when no such window appears within the time.
bool noAlertWithin(DWORD timeoutMs);

// Presses a button of a page or alert as a user can: only once the button is
// enabled and the dialog's thread is waiting for input, so a press is never
// taken by a dialog still being set up or by a button that is greyed out.
// False when that does not come within the time.
bool pressWhenReady(HWND dialog, int itemId, DWORD timeoutMs = 30000);
// Presses the button (as pressWhenReady) and waits until the dialog has gone,
// so that what is looked for next cannot be the dialog just left. False, with
// what Setup shows then printed, when the dialog stays.
bool leave(HWND dialog, int itemId, DWORD timeoutMs = 30000);
// What the Setup started last shows: each visible top-level window with its
// title and page or alert heading, for a test that did not find its window.
std::wstring describeSetupWindows();

std::wstring itemText(HWND dialog, int itemId);
bool setItemText(HWND dialog, int itemId, const std::wstring& text);
// BM_CLICK on a button of another process (check boxes and radios toggle).
void clickItem(HWND dialog, int itemId);
bool isItemEnabled(HWND dialog, int itemId);
bool isItemVisible(HWND dialog, int itemId);
bool isItemChecked(HWND dialog, int itemId);
// Waits until the window is gone.
bool waitGone(HWND window, DWORD timeoutMs = 10000);

// Captures a window into bin\screenshots\setup_app_<name>.png.
void screenshot(HWND window, const std::wstring& name);

// Removes every key Setup reads or writes about installed products.
void clearProductRegistry();

// A text of the English table as Setup shows it (the tests run Setup in
// English), or empty for a text the tests do not look for.
using Kestro::TextId;
std::wstring englishText(TextId id);

// Presses OK on the language selector, after choosing English when asked.
void acceptLanguageSelector(bool chooseEnglish = true);

}  // namespace setuptest
