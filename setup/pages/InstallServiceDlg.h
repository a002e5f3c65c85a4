#pragma once
// InstallServiceDlg: the wizard page on which the installation runs. It owns
// the install worker thread, starts it when it opens and is the worker's
// listener: reports become status texts and bar positions (the bar runs from
// 0 to 500), failures become alerts. The page takes no input: its buttons are
// disabled and keys are swallowed; it ends itself by posting IDOK (success)
// or IDCANCEL (failure) to itself, and only after the worker thread is over.
//
// Listener operations run on the worker thread: they send to the page's
// controls (served by the UI thread's modal loop), post the installer's bar
// positions, and run alerts modally on the worker thread with the page as
// owner. When quiet the page never shows, unless an alert needs it. A step
// that ended by an exception (memory ran out) is reported with texts the page
// made when it opened: the page's end is posted before anything is made for
// it, then the alert is shown if it can be.

#include "setup/dialogs/AlertDlg.h"
#include "setup/dialogs/BaseInstallDlg.h"
#include "setup/install/InstallListeners.h"
#include "setup/install/InstallProgress.h"
#include "setup/install/InstallWorker.h"
#include "setup/pages/FailureTexts.h"

#include <atomic>
#include <string>

namespace Kestro {

class InstallServiceDlg : public BaseInstallDlg, public InstallWorkerListener {
 public:
  static constexpr UINT IDD = 136;
  static constexpr int kStatusId = 1032;
  static constexpr int kProgressId = 1013;
  static constexpr const wchar_t* kBuildDate = L"20250813";

  // programType is not used; the scratch folder must exist when the page opens.
  InstallServiceDlg(const wchar_t* previousFolder, const wchar_t* targetFolder, int32_t programType, int32_t components,
                    const wchar_t* scratchFolder);
  ~InstallServiceDlg() override;

  BOOL PreTranslateMessage(MSG* pMsg) override;

  std::atomic<bool> quiet{false};
  bool restartRequired() const { return restartRequired_.load(); }

  // Tests run the worker on a fixture distribution.
  void setSetupFolderForTesting(const std::wstring& folder) { worker_.setSetupFolderForTesting(folder); }

  // InstallWorkerListener (worker thread).
  void onCopyPreviousData() override;
  void onUnpackPackages() override;
  void onInstallSucceeded() override;
  void onError(int32_t kind) override;
  void onStopPreviousPrograms() override;
  void onInstallPrerequisites(int32_t index) override;
  void onPackageInstallationStart(const wchar_t* name) override;
  void onPackageInstallationMsiRemoveForReinstall() override;
  void onPackageInstallationMsiInstall() override;
  void onProgressRange(int32_t start, uint32_t total) override;
  void setProgressWeight(int32_t weight) override;
  void onProgressWeighted() override;
  void onProgress(int32_t ticks) override;
  void onStatusText(const wchar_t* text) override;
  void onInitializeProgram() override;
  void onInstallFailed(int32_t kind, const wchar_t* tag, int32_t code) override;
  void onRestartRequired() override;

 protected:
  void DoDataExchange(CDataExchange* pDX) override;
  BOOL OnInitDialog() override;
  void OnOK() override;
  void OnCancel() override;
  void OnDestroy();
  void OnWindowPosChanging(WINDOWPOS* position);
  BOOL OnSetCursor(CWnd* window, UINT hitTest, UINT message);
  // Starts the install worker once the page is set up; false when it cannot
  // run. The gallery's page opens without one.
  virtual bool startWorker();

  DECLARE_MESSAGE_MAP()

 private:
  void setStatus(const wchar_t* text);
  void advanceProgress(int32_t steps);
  void onMsiProgress(int32_t ticks);
  void showTaskbarProgress(int32_t position);
  // The failure alert (the page shown first when quiet), then IDCANCEL posted.
  void failWith(const std::wstring& heading, const std::wstring& body);
  // IDCANCEL posted first, then the alert made when the page opened.
  void failUnexpectedly();
  // What the failure texts may name: the folders, the package tag and `code`.
  FailureFacts failureFacts(int32_t code) const;
  int showAlert(const std::wstring& heading, const std::wstring& body, bool yesNo);
  // Until the worker thread is over and no alert of the page is up, serving
  // what they send to the page meanwhile.
  void waitForWorker();

  CStatic status_;
  InstallWorkerThread worker_;
  std::wstring previousFolder_;
  std::wstring targetFolder_;
  InstallProgress progress_;
  std::atomic<bool> restartRequired_{false};
  // The alert of a step that ended unexpectedly, whole before the worker runs.
  AlertOptions unexpectedAlert_;
  // Alerts the page has posted its end for and still shows: it waits for them.
  std::atomic<int> alertsUp_{0};
};

}  // namespace Kestro
