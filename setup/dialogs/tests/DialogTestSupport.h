#pragma once
// Shared helpers of the dialog tests: running a modal dialog on this thread
// while another thread plays the user, and switching the UI language.

#include <windows.h>

#include <functional>
#include <string>

namespace dialogs_test {

// A dialog of this process with that title (other test programs may show
// dialogs with the same title at the same time); null after the timeout.
HWND findOwnDialog(const wchar_t* title, DWORD timeoutMs);

// Runs `run` (which shows a modal dialog titled `title`) on this thread while
// another thread waits for that dialog and calls `act` with it. When the
// dialog does not appear, `act` gets null. Returns what `run` returned.
int runWhileActing(const std::function<int()>& run, const wchar_t* title, const std::function<void(HWND)>& act,
                   DWORD timeoutMs = 10000);

// Switches language index, text record, UI language id and right-to-left
// state; the destructor goes back to English.
class ScopedLanguage {
 public:
  explicit ScopedLanguage(int languageIndex);
  ~ScopedLanguage();
  ScopedLanguage(const ScopedLanguage&) = delete;
  ScopedLanguage& operator=(const ScopedLanguage&) = delete;

 private:
  static void apply(int languageIndex);
};

// Client rectangle of a child in its parent's client coordinates.
RECT childRect(HWND parent, int id);

// Sends a key press to the window as the keyboard would deliver it (posted,
// so it passes the dialog's message pre-translation).
void postKey(HWND window, UINT key);

std::wstring text(HWND window);

}  // namespace dialogs_test
