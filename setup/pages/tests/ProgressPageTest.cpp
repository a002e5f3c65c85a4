// The progress page ends only once its worker thread is over: the setup
// sequence reads the page's results right after DoModal, and the worker
// reports to the page object until its last line. A worker whose step ran
// out of memory still ends the page, with or without its alert.
#include <gtest/gtest.h>

#include <atomic>
#include <thread>

#include "Kestro/product/Language.h"
#include "Kestro/product/OemProduct.h"
#include "setup/dialogs/AlertDlg.h"
#include "setup/install/InstallListeners.h"
#include "setup/install/tests/ThreadOutOfMemory.h"
#include "setup/pages/InstallServiceDlg.h"
#include "tests/testkit/testkit.h"
#include "toolkit/common/core/KTPApplication.h"

namespace Kestro {
namespace {

// A page whose real worker stops at once (its scratch folder is missing); the
// report of that posts the page's end and goes on a little longer, as a
// worker's last report does before its thread returns.
class EndingPage : public InstallServiceDlg {
 public:
  EndingPage(const std::wstring& missingScratch, UINT command)
      : InstallServiceDlg(L"", L"C:\\Varlo", 4096, 0x10000, missingScratch.c_str()), command_(command) {}

  void onError(int32_t) override {
    ::PostMessageW(m_hWnd, WM_COMMAND, command_, 0);
    ::Sleep(300);
    workerFinished = true;
  }

  std::atomic<bool> workerFinished{false};

 private:
  UINT command_;
};

TEST(ProgressPage, EndsOnlyAfterItsWorkerThreadIsOver) {
  KTPInitializeApplication(0);
  currentProduct.set(52, OemProduct::kDesktopClient);
  LanguageTable::select(kLanguageEnglish);
  const std::wstring missing = testkit::makeScratchDir(L"progress-page") + L"\\missing";

  for (const UINT command : {IDOK, IDCANCEL}) {
    EndingPage page(missing, command);
    page.quiet = true;
    EXPECT_EQ(page.DoModal(), static_cast<INT_PTR>(command));
    EXPECT_TRUE(page.workerFinished) << "page ended with " << command << " while its worker still ran";
  }
}

// Posted by the test once the page's worker thread is over: a page that
// takes it has not heard how the installation ended, and would wait on.
constexpr UINT kWorkerOver = WM_APP + 11;

// A page whose worker thread runs out of memory right after its first
// report, so that the step after it throws and the worker reports the
// failure as unexpected (kind 11) from a thread that can allocate nothing,
// or that has memory again by then (memoryBack).
class StarvedPage : public InstallServiceDlg {
 public:
  StarvedPage(const std::wstring& scratch, bool memoryBack)
      : InstallServiceDlg(L"", L"C:\\Varlo", 4096, 0x10000, scratch.c_str()),
        workerKnown(::CreateEventW(nullptr, TRUE, FALSE, nullptr)),
        memoryBack_(memoryBack) {}
  ~StarvedPage() override {
    if (worker != nullptr) ::CloseHandle(worker);
    ::CloseHandle(workerKnown);
  }

  void onUnpackPackages() override {
    InstallServiceDlg::onUnpackPackages();
    workerId = ::GetCurrentThreadId();
    worker = ::OpenThread(SYNCHRONIZE, FALSE, workerId);
    ::SetEvent(workerKnown);
    installtest::runOutOfMemory(workerId);
  }
  void onError(int32_t kind) override {
    reported = kind;
    // The worker thread goes on into its own ending, which may allocate.
    struct MemoryBack {
      ~MemoryBack() { installtest::endOutOfMemory(); }
    } back;
    if (memoryBack_) installtest::endOutOfMemory();
    InstallServiceDlg::onError(kind);
  }
  BOOL PreTranslateMessage(MSG* pMsg) override {
    if (pMsg->message == kWorkerOver && pMsg->hwnd == m_hWnd) {
      EndDialog(IDABORT);
      return TRUE;
    }
    return InstallServiceDlg::PreTranslateMessage(pMsg);
  }

  HANDLE worker = nullptr;
  DWORD workerId = 0;
  HANDLE workerKnown;
  std::atomic<int32_t> reported{0};

 private:
  const bool memoryBack_;
};

TEST(ProgressPage, AStepOutOfMemoryEndsThePageWithOrWithoutItsAlert) {
  KTPInitializeApplication(0);
  currentProduct.set(52, OemProduct::kDesktopClient);
  LanguageTable::select(kLanguageEnglish);
  const std::wstring missing = testkit::makeScratchDir(L"progress-page-memory") + L"\\missing";

  for (const bool memoryBack : {false, true}) {
    SCOPED_TRACE(memoryBack ? "memory back for the alert" : "no memory for the alert");
    StarvedPage page(missing, memoryBack);
    page.quiet = true;
    // Once the worker thread is over, the page is told so behind whatever
    // the worker posted it: the end of the installation comes first.
    std::thread watcher([&page] {
      ::WaitForSingleObject(page.workerKnown, INFINITE);
      if (page.worker == nullptr) return;
      ::WaitForSingleObject(page.worker, INFINITE);
      ::PostMessageW(page.m_hWnd, kWorkerOver, 0, 0);
    });
    // With memory back, the alert made when the page opened is shown and
    // answered as a user does.
    std::atomic<bool> alertAnswered{false};
    std::thread user;
    if (memoryBack) {
      user = std::thread([&alertAnswered] {
        testkit::WindowQuery alert;
        alert.className = L"#32770";
        alert.childId = AlertDlg::kHeadingId;
        alert.childText = L"Installation failed.";
        alert.processId = ::GetCurrentProcessId();
        if (HWND window = testkit::findWindow(alert)) alertAnswered = testkit::clickButton(window, AlertDlg::kButton1Id);
      });
    }
    const INT_PTR result = page.DoModal();
    ::SetEvent(page.workerKnown);
    watcher.join();
    if (user.joinable()) user.join();
    EXPECT_EQ(page.reported.load(), kInstallErrorUnexpected);
    EXPECT_EQ(result, IDCANCEL) << (result == IDABORT ? "the page waited on after its worker had ended" : "");
    EXPECT_EQ(alertAnswered.load(), memoryBack);
    MSG msg;
    while (::PeekMessageW(&msg, nullptr, kWorkerOver, kWorkerOver, PM_REMOVE)) {
    }
  }
}

}  // namespace
}  // namespace Kestro
