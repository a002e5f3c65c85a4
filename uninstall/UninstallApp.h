#pragma once
// CUninstallApp: Uninstall's application object. InitInstance does all the
// work and returns FALSE: it prepares the process, reads the command line,
// applies the two mutex rules, reads the installation's registry values,
// picks product, language and skin, checks for administrator rights and
// runs the uninstall sequence on the invisible host dialog. The exit code is
// 0 except for a user who is not an administrator (1).
// Both mutexes (Uninstall's and Setup's) are created when the object is
// constructed, before any start-up code runs, and held until exit, so no
// Setup starts while Uninstall runs. UI thread only, except DoWaitCursor's
// lock.

#include "platform/platform.h"

#include <memory>

#include "setup/app/SingleInstanceMutex.h"

namespace Kestro {

class CUninstallApp : public CWinApp {
 public:
  static constexpr const wchar_t* kUninstallMutexName = L"Global\\Kestro.QEN.Uninstall";
  static constexpr const wchar_t* kSetupMutexName = L"Global\\Kestro.QEN.Setup";

  CUninstallApp();
  ~CUninstallApp() override;

  BOOL InitInstance() override;
  int ExitInstance() override;
  void DoWaitCursor(int code) override;

  // The saved UI language index under HKCU, -1 when none.
  static int readSavedLanguage();

 private:
  void loadSkin();

  std::unique_ptr<SingleInstanceMutex> uninstallMutex_;
  std::unique_ptr<SingleInstanceMutex> setupMutex_;
  int exitCode_ = 0;
  HCURSOR waitCursor_ = nullptr;
  SRWLOCK waitCursorLock_ = SRWLOCK_INIT;

  DECLARE_MESSAGE_MAP()
};

}  // namespace Kestro
