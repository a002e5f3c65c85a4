#pragma once
// CSetupApp: Setup's application object. InitInstance does everything and
// returns FALSE: it prepares the process (locale, toolkit, product, language,
// environment), reads the command line, hands an uninstall request to the
// installed Uninstall or passes the start-up gates, then runs the setup
// sequence on the hidden host dialog. The exit code (0, or 1 for any
// refusal, failure or cancel) is kept here and returned by ExitInstance.
// The single-instance mutex is created when theApp is constructed, before
// any start-up code runs. UI thread only, except DoWaitCursor's lock.

#include "platform/platform.h"

#include <memory>

#include "setup/app/SingleInstanceMutex.h"

namespace Kestro {

class CSetupApp : public CWinApp {
 public:
  static constexpr const wchar_t* kMutexName = L"Global\\Kestro.QEN.Setup";

  CSetupApp();
  ~CSetupApp() override;

  BOOL InitInstance() override;
  int ExitInstance() override;
  void DoWaitCursor(int code) override;

  int exitCode() const { return exitCode_; }
  bool waitCursorShown() const { return waitCursorShown_; }

 private:
  void prepareProcess();
  void runHostDialog(const struct SetupOptions& options);

  std::unique_ptr<SingleInstanceMutex> instanceMutex_;
  int exitCode_ = 0;
  HCURSOR waitCursor_ = nullptr;
  SRWLOCK waitCursorLock_ = SRWLOCK_INIT;
  bool waitCursorShown_ = false;

  DECLARE_MESSAGE_MAP()
};

extern CSetupApp theApp;

}  // namespace Kestro
