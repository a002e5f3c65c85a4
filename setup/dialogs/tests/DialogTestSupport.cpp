/*
 * Lets a test operate a modal dialog that blocks its own thread: a second thread looks the dialog
 * up by title within this process, waits until it is visible and runs the test's actions on it,
 * while the calling thread stays in the dialog's message loop. The language switch writes four
 * process-wide settings together, so that index, texts, language id and reading direction agree.
 */
#include "setup/dialogs/tests/DialogTestSupport.h"

#include <cwchar>
#include <thread>

#include "Kestro/product/Language.h"
#include "Kestro/product/TextTable.h"
#include "tests/testkit/WaitMargins.h"
#include "tests/testkit/testkit.h"

namespace dialogs_test {

HWND findOwnDialog(const wchar_t* title, DWORD timeoutMs) {
  return testkit::findWindow({.className = L"#32770", .title = title, .processId = ::GetCurrentProcessId()}, timeoutMs);
}

int runWhileActing(const std::function<int()>& run, const wchar_t* title, const std::function<void(HWND)>& act,
                   DWORD timeoutMs) {
  std::thread user([&] {
    // The window exists from its WM_CREATE on; act once it is shown, which
    // happens after WM_INITDIALOG, so that every control exists.
    HWND dialog = findOwnDialog(title, timeoutMs);
    const testkit::Deadline deadline("dialog shown", 4000);
    while (dialog != nullptr && !::IsWindowVisible(dialog) && !deadline.passed()) ::Sleep(20);
    if (dialog != nullptr && ::IsWindowVisible(dialog)) deadline.met();
    ::Sleep(50);
    // Runs even when the dialog is null, so each callback has to check. It also has to close the
    // dialog, because run() returns only then and the join comes after it.
    act(dialog);
  });
  const int result = run();
  user.join();
  return result;
}

void ScopedLanguage::apply(int languageIndex) {
  Kestro::Language::set(languageIndex);
  Kestro::currentTextTable = Kestro::textTables[languageIndex];
  Kestro::UiLanguageId::instance().set(Kestro::Language::primaryLangId(languageIndex));
  Kestro::RightToLeft::instance().set(Kestro::Language::isRightToLeft(languageIndex));
}

ScopedLanguage::ScopedLanguage(int languageIndex) { apply(languageIndex); }

ScopedLanguage::~ScopedLanguage() { apply(Kestro::kLanguageEnglish); }

RECT childRect(HWND parent, int id) {
  RECT rect{};
  HWND child = ::GetDlgItem(parent, id);
  // A missing child yields an all-zero rectangle, not a failure.
  if (child == nullptr) return rect;
  ::GetWindowRect(child, &rect);
  ::MapWindowPoints(nullptr, parent, reinterpret_cast<POINT*>(&rect), 2);
  return rect;
}

void postKey(HWND window, UINT key) {
  ::PostMessageW(window, WM_KEYDOWN, key, 1);
  ::PostMessageW(window, WM_KEYUP, key, 0xC0000001);
}

std::wstring text(HWND window) { return testkit::windowText(window); }

}  // namespace dialogs_test
