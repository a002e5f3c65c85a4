// The setup sequence: language, what is installed, the wizard, then either
// the hand-over to Uninstall (Remove) or the install stages.
#include <memory>

#include "Kestro/vq7/process/StartupTrace.h"
#include "Kestro/Q5Foundation/Q5String.h"
#include "Kestro/product/Language.h"
#include "Kestro/product/OemProduct.h"
#include "Kestro/product/TextIds.h"
#include "Kestro/product/VersionInfo.h"
#include "Kestro/vq7/files/FileSystem.h"
#include "Kestro/vq7/process/Process.h"
#include "setup/app/InstallDlg.h"
#include "setup/app/SetupPaths.h"
#include "setup/dialogs/AlertDlg.h"
#include "setup/dialogs/TextFormat.h"
#include "setup/install/PackageInstaller.h"
#include "setup/install/ProgramInstruction.h"
#include "setup/install/RunProcess.h"
#include "setup/pages/LanguageChoice.h"
#include "setup/pages/LanguageSelectorDlg.h"
#include "setup/pages/SetupMode.h"
#include "setup/registry/InstalledSuite.h"

namespace Kestro {

// Runs the whole sequence in one call; a false return becomes exit code 1 in
// CSetupApp::runHostDialog. One InstallRequest travels through the steps: the check for a previous
// installation comes first, a quiet run adds the folder, and the wizard gets the fields before the
// install stages do.
bool InstallDlg::runSetup() {
  const int32_t productId = currentProduct.productId;
  programInstruction = std::make_shared<ProgramInstructionQen>(productId);

  vq7::startup_mark("program instruction");
  applyLanguage(savedOrDefaultLanguage(productId), false);
  vq7::startup_mark("saved language");
  // The selector is skipped in a quiet run and when a Korean-group product already runs in Korean;
  // the language applied above then stays.
  if (!quiet && !(OemProduct::languageGroup(productId) == kLanguageKorean && currentLanguage == kLanguageKorean)) {
    LanguageSelectorDlg selector(this);
    selector.DoModal();
  }

  InstallRequest request;
  if (!checkPreviousInstallation(request.previousFound, request.upgrade, request.previousPath)) return false;

  // A quiet run settles the folder before runWizard: a previous path such as "D:\Apps" is used as
  // it is, then comes "C:\" plus the install folder name if programKind is not 0, otherwise "C:\"
  // plus display name and edition.
  if (quiet) {
    if (!request.previousPath.empty()) {
      request.installPath = request.previousPath;
    } else if (currentProduct.programKind != 0) {
      request.installPath = formatText(L"C:\\%s", currentProduct.installFolderName().data());
    } else {
      request.installPath =
          formatText(L"C:\\%s %s", OemProduct::displayName(productId, currentProduct.programKind, currentProduct.flags),
                     currentProduct.editionName());
    }
  }

  if (!runWizard(request.previousFound, request.previousPath, request.components, request.installPath, request.upgrade))
    return false;

  programInstruction->setInstallFolder(Q5String(request.installPath));

  if (setupMode == kSetupModeRemove) {
    // Remove runs the Uninstall.exe in the bin folder beside the running Setup, not the installed
    // one that handOffUninstall starts. The quotes keep a folder with spaces in one piece, and the
    // wait has no time limit.
    const std::wstring folder = setupFolder();
    const std::wstring command = L"\"" + folder + L"\\bin\\Uninstall.exe\" /setup";
    if (runProcess(command.c_str(), folder.c_str(), SW_HIDE, RunWaitForExit, INFINITE, nullptr) != 0) {
      alert(currentText(TextId::CurrentDirectoryFailed), currentText(TextId::RunUninstallManually),
            AlertDlg::kIconError, false);
      return false;
    }
    return true;
  }

  return runInstallStages(request);
}

bool InstallDlg::installBonjourService(const std::wstring& installPath) {
  const std::wstring program = installPath + L"\\Client\\service\\mDNSResponder.exe";
  if (!pathStatusFound(program)) return false;
  vq7::process_launcher launcher;
  // Windows ignores wShowWindow unless this flag is set.
  launcher.startup_info.dwFlags |= STARTF_USESHOWWINDOW;
  launcher.startup_info.wShowWindow = SW_HIDE;
  return vq7::create_process(launcher, vq7::tstring(program), vq7::tstring(L"-install"), true, true,
                             NORMAL_PRIORITY_CLASS, nullptr);
}

// Returns true on every path, so the result does not tell whether the client started. Nothing is
// launched when components holds anything besides the desktop client.
bool InstallDlg::startClientApp(const std::wstring& installPath, int32_t components) {
  InstalledSuite suite;
  suite.check(programTypes);
  if (quiet || components != Family::kDesktopClientComponent ||
      suite.resultOf(Family::kClientPrefix) == kNothingInstalled)
    return true;
  const vq7::tstring program((installPath + L"\\Client\\Q5Client.exe").c_str());
  const vq7::tstring arguments(fromSentraPackage ? L"--run-from-sentra-package" : L"");
  vq7::process_launcher launcher;
  // Setup has passed the administrator gate, so the client is first started as the shell user
  // rather than with Setup's own rights. If that fails, it is started with them after all, through
  // a fresh launcher that carries nothing over from the failed attempt.
  if (!vq7::create_process_as_shell_user(launcher, program, arguments, false, true, NORMAL_PRIORITY_CLASS, nullptr)) {
    vq7::process_launcher fallback;
    vq7::create_process(fallback, program, arguments, false, true, NORMAL_PRIORITY_CLASS, nullptr);
  }
  return true;
}

}  // namespace Kestro
