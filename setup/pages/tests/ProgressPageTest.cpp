// The progress page ends only once its worker thread is over: the setup
// sequence reads the page's results right after DoModal, and the worker
// reports to the page object until its last line.
#include <gtest/gtest.h>

#include <atomic>

#include "Kestro/product/Language.h"
#include "Kestro/product/OemProduct.h"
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

}  // namespace
}  // namespace Kestro
