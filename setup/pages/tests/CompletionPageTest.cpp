// The completion page run modally in this process while another thread plays
// the user, as the setup sequence will run it after an install.
#include <gtest/gtest.h>

#include <atomic>
#include <functional>
#include <thread>

#include "Kestro/product/Language.h"
#include "Kestro/product/OemProduct.h"
#include "setup/pages/InstallationCompleteDlg.h"
#include "tests/testkit/WaitMargins.h"
#include "tests/testkit/testkit.h"
#include "toolkit/common/core/KTPApplication.h"

namespace Kestro {
namespace {

constexpr int kStartClient = 1040;
constexpr int kStartBonjour = 1041;

// Carries the process id into the EnumWindows callback and the window out of it, as a lambda used
// as a plain callback cannot capture.
struct FindOwn {
  DWORD process;
  HWND found;
};

// Looks every 50 ms for a visible top-level window of this process that has the kStartClient
// control, which tells the page from other windows. Returns null when the time is up.
HWND findOwnPage(DWORD timeoutMs) {
  const testkit::Deadline deadline("own page shown", timeoutMs);
  for (;;) {
    FindOwn search{::GetCurrentProcessId(), nullptr};
    ::EnumWindows(
        [](HWND window, LPARAM parameter) -> BOOL {
          auto* s = reinterpret_cast<FindOwn*>(parameter);
          DWORD process = 0;
          ::GetWindowThreadProcessId(window, &process);
          if (process == s->process && ::IsWindowVisible(window) && ::GetDlgItem(window, kStartClient) != nullptr) {
            s->found = window;
            // FALSE ends the enumeration at the first match.
            return FALSE;
          }
          return TRUE;
        },
        reinterpret_cast<LPARAM>(&search));
    if (search.found != nullptr) deadline.met();
    if (search.found != nullptr || deadline.passed()) return search.found;
    ::Sleep(50);
  }
}

// Runs the page on this thread while `act` plays the user on another.
INT_PTR runPage(InstallationCompleteDlg& page, const std::function<void(HWND)>& act) {
  // The thread must start before DoModal, which blocks until the page has ended. It waits for the
  // window by itself, so it does not matter which of the two is ready first.
  std::thread user([&] {
    HWND window = findOwnPage(10000);
    if (window != nullptr) act(window);
  });
  const INT_PTR result = page.DoModal();
  // Joining here keeps the caller's captured variables alive while act uses them, and makes what
  // it wrote ready to check.
  user.join();
  return result;
}

// Called from the user thread; the message is answered by the page's own thread in its modal loop.
bool checked(HWND page, int id) { return ::SendMessageW(::GetDlgItem(page, id), BM_GETCHECK, 0, 0) == BST_CHECKED; }
bool enabled(HWND page, int id) { return ::IsWindowEnabled(::GetDlgItem(page, id)) != FALSE; }

class CompletionPage : public ::testing::Test {
 protected:
  // Product and language are process-wide, so each test sets them before it creates its page.
  void SetUp() override {
    KTPInitializeApplication(0);
    currentProduct.set(52, OemProduct::kDesktopClient);
    LanguageTable::select(kLanguageEnglish);
  }
};

TEST_F(CompletionPage, UncheckedBoxesAreReportedAndCloseEndsWithOk) {
  InstallationCompleteDlg page;
  // Written on the user thread and checked after the join, so the expectation runs on the test's
  // own thread.
  std::atomic<bool> sawState{false};
  const INT_PTR result = runPage(page, [&](HWND window) {
    testkit::pumpMessages(300);
    // The state is taken before the clicks: both boxes start ticked, so one BM_CLICK each clears
    // them and both fields end as 0.
    sawState = checked(window, kStartClient) && checked(window, kStartBonjour) && !enabled(window, IDCANCEL) &&
               !enabled(window, 1004) && enabled(window, kStartClient);
    testkit::captureWindowToPng(window, testkit::screenshotDir() + L"\\setup_pages_completion.png");
    ::SendMessageW(::GetDlgItem(window, kStartClient), BM_CLICK, 0, 0);
    ::SendMessageW(::GetDlgItem(window, kStartBonjour), BM_CLICK, 0, 0);
    testkit::clickButton(window, IDOK);
  });
  EXPECT_TRUE(sawState);
  EXPECT_EQ(result, IDOK);
  EXPECT_EQ(page.pageResult, BaseInstallDlg::kPageNext);
  EXPECT_EQ(page.startClient, 0);
  EXPECT_EQ(page.startBonjour, 0);
}

TEST_F(CompletionPage, RestartRequiredLocksStartClientAndCloseBoxCountsAsClose) {
  InstallationCompleteDlg page;
  // The fields are set before DoModal, as the page takes its starting state from them.
  page.restartRequired = 1;
  page.startClient = 0;
  std::atomic<bool> locked{false};
  const INT_PTR result = runPage(page, [&](HWND window) {
    testkit::pumpMessages(300);
    locked = !enabled(window, kStartClient) && !checked(window, kStartClient) && checked(window, kStartBonjour);
    ::PostMessageW(window, WM_SYSCOMMAND, SC_CLOSE, 0);
  });
  EXPECT_TRUE(locked);
  EXPECT_EQ(result, IDOK);
  EXPECT_EQ(page.startClient, 0);
  // The test never sets startBonjour; the 1 comes from the box that was ticked at the start and
  // left alone.
  EXPECT_EQ(page.startBonjour, 1);
}

}  // namespace
}  // namespace Kestro
