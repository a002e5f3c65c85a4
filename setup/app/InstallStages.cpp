// The install stages after the wizard: the progress page does the
// installation proper; then the system settings the client relies on, the
// look-and-feel and configuration archives, the player service, the
// completion page, and the restart or the start of the client. Only the
// progress page can fail the setup; every later step is best effort.
#include <list>
#include <string>

#include "Kestro/Q5Foundation/Q5String.h"
#include "Kestro/product/OemProduct.h"
#include "Kestro/product/ProductFamily.h"
#include "Kestro/product/TextIds.h"
#include "Kestro/product/VersionInfo.h"
#include "Kestro/vq7/files/FileSystem.h"
#include "Kestro/vq7/registry/MsiSourceList.h"
#include "Kestro/vq7/registry/Registry.h"
#include "Kestro/vq7/registry/RegistryView.h"
#include "Kestro/vq7/services/Services.h"
#include "Kestro/product/Language.h"
#include "Kestro/vq7/ui/HandleQuota.h"
#include "platform/platform.h"
#include "setup/app/InstallDlg.h"
#include "setup/app/SetupPaths.h"
#include "setup/app/SystemRestart.h"
#include "setup/pages/InstallServiceDlg.h"
#include "setup/dialogs/AlertDlg.h"
#include "setup/dialogs/TextFormat.h"
#include "setup/install/HeapExclusions.h"
#include "setup/install/RegistryHelpers.h"
#include "setup/install/RunProcess.h"
#include "setup/install/ScratchFolder.h"
#include "setup/install/ZnxReader.h"
#include "setup/pages/InstallationCompleteDlg.h"
#include "setup/pages/LanguageChoice.h"

namespace Kestro {

namespace {

constexpr const wchar_t* kUninstallKey = L"SOFTWARE\\Microsoft\\Windows\\CurrentVersion\\Uninstall\\";
// Setup was a 32-bit program: what names no registry view lives in the
// 32-bit view, where the client and the next Setup look for it.
constexpr BYTE kNoView = registryViewByte(vq7::RegistryView::Wow32);
constexpr BYTE kView64 = registryViewByte(vq7::RegistryView::Wow64);
constexpr DWORD kPlayerStartRetryMs = 5000;
constexpr DWORD kPlayerStartPollMs = 250;

DWORD readOption(const wchar_t* name) {
  DWORD value = 1;
  readRegistryDword(Family::kOptionsKey, name, &value, HKEY_LOCAL_MACHINE, kNoView);
  return value;
}

void raiseHandleQuotas(vq7::RegistryView view) {
  const vq7::win32::handle_quota quota(vq7::registry_view_flag(view));
  if (quota.gdi_process_handle_quota(0) < 32768) quota.set_gdi_process_handle_quota(32768);
  if (quota.user_process_handle_quota(0) < 16384) quota.set_user_process_handle_quota(16384);
  if (quota.user_post_message_limit(0) < 32768) quota.set_user_post_message_limit(32768);
}

void copyUninstallEntrySize() {
  std::wstring productCode;
  if (readRegistryString(Family::kKey, Family::kClientVersionCodeValue, productCode, KEY_READ, HKEY_LOCAL_MACHINE,
                         kNoView) != ERROR_SUCCESS ||
      productCode.empty())
    return;
  DWORD size = 0;
  if (readRegistryDword((kUninstallKey + productCode).c_str(), L"EstimatedSize", &size, HKEY_LOCAL_MACHINE, kNoView) ==
      ERROR_SUCCESS)
    writeRegistryDword(
        {(std::wstring(kUninstallKey) + L"QEN").c_str(), L"EstimatedSize", size, HKEY_LOCAL_MACHINE, kNoView});
  vq7::win32::msi_repair_source_list(vq7::tstring(productCode.c_str()),
                                     vq7::registry_view_flag(vq7::RegistryView::Wow64));
}

// The first candidate that exists is extracted; extraction results are not
// looked at. Returns whether a candidate existed.
bool extractFirst(const std::wstring& setupFolder, std::initializer_list<const wchar_t*> candidates,
                  const std::wstring& destination, const std::wstring& installPath) {
  for (const wchar_t* candidate : candidates) {
    const std::wstring archive = setupFolder + candidate;
    if (!pathStatusFound(archive)) continue;
    extractZipPackage(archive.c_str(), destination.c_str(), installPath.c_str());
    return true;
  }
  return false;
}

void extractArchives(const std::wstring& installPath) {
  // The setup folder with its last backslash (empty when it has none).
  const std::wstring folder = setupFolder();
  const std::wstring setupFolder = folder.empty() ? folder : folder + L"\\";
  const std::wstring look = installPath + L"\\Client\\profile\\look\\";
  const std::wstring client = installPath + L"\\Client\\";
  // The install tree is open to every user: an archive goes only into, and
  // the look folder is deleted only through, folders that are no links, so
  // that nothing Setup writes or deletes lands where a planted link points.
  if (!extractFirst(setupFolder, {L"bin\\setup.lnf", L"setup.lnf", L"look.zip"}, look, installPath) &&
      pathStatusFound(look) && folderChainIsPlain(installPath, look))
    deleteDirectoryTree(std::wstring_view(look));
  extractFirst(setupFolder, {L"bin\\setup.rsf", L"setup.rsf"}, client, installPath);
  extractFirst(setupFolder, {L"bin\\setup.cfg", L"setup.cfg"}, client, installPath);
}

bool playerServiceStarting() {
  const DWORD state = vq7::win32::service_state(Family::kPlayerService);
  return state == 0 || state == SERVICE_START_PENDING || state == SERVICE_RUNNING;
}

void installPlayerService(const std::wstring& installPath) {
  const std::wstring folder = installPath + L"\\Client\\service\\";
  const std::wstring program = folder + L"Q5HDPservice.exe";
  const std::wstring install = quotedCommandLine(program, L"install");
  const std::wstring start = quotedCommandLine(program, L"start");
  // A path that cannot be quoted cannot be run safely: no service then.
  if (install.empty() || start.empty()) return;
  runProcess(install.c_str(), folder.c_str(), SW_HIDE, RunWaitForExit, INFINITE, nullptr);
  runProcess(start.c_str(), folder.c_str(), SW_HIDE, RunWaitForExit, INFINITE, nullptr);
  if (playerServiceStarting()) return;
  const DWORD begin = ::GetTickCount();
  for (;;) {
    runProcess(start.c_str(), folder.c_str(), SW_HIDE, RunWaitForExit, INFINITE, nullptr);
    if (playerServiceStarting() || ::GetTickCount() - begin >= kPlayerStartRetryMs) return;
    ::Sleep(kPlayerStartPollMs);
  }
}

}  // namespace

bool InstallDlg::runInstallStages(const InstallRequest& request) {
  const std::wstring& installPath = request.installPath;
  const DWORD startAppOption = readOption(Family::kStartAppOption);
  const DWORD bonjourStartOption = readOption(Family::kStartBonjourOption);

  const VersionInfo version(currentProduct);
  const std::wstring scratchFolder =
      installPath + L"\\Install\\" + version.version.str() + L"(" + version.code.str() + version.build.str() + L")";
  // A refusal (a link in the install tree, a folder that cannot be made) is
  // reported by the progress page: its worker checks the same folders again
  // and makes the scratch folder afresh before it unpacks.
  makeFolderChain(installPath, scratchFolder);

  bool restartRequired = false;
  {
    InstallServiceDlg progress(request.previousPath.c_str(), installPath.c_str(), programTypes, request.components,
                               scratchFolder.c_str());
    progress.quiet = quiet;
    if (progress.DoModal() != IDOK) return false;
    restartRequired = progress.restartRequired();
  }

  writeRegistryDword({L"SOFTWARE\\Microsoft\\Internet Explorer\\MAIN\\FeatureControl\\FEATURE_BROWSER_EMULATION",
                      L"q5client.exe", 11001, HKEY_LOCAL_MACHINE, kView64});
  raiseHandleQuotas(vq7::RegistryView::Wow32);
  raiseHandleQuotas(vq7::RegistryView::Wow64);
  addHeapExclusions(vq7::RegistryView::Wow64);
  copyUninstallEntrySize();
  saveLanguage(currentLanguage);
  extractArchives(installPath);
  installPlayerService(installPath);

  bool startApp = startAppOption != 0 && !quiet;
  bool startBonjour = bonjourStartOption != 0;
  if (!quiet) {
    InstallationCompleteDlg complete;
    complete.restartRequired = restartRequired ? 1 : 0;
    complete.startClient = startApp ? 1 : 0;
    complete.startBonjour = startBonjour ? 1 : 0;
    complete.DoModal();
    startApp = complete.startClient != 0;
    startBonjour = complete.startBonjour != 0;
    writeRegistryDword({Family::kOptionsKey, Family::kStartAppOption, startApp ? 1u : 0u, HKEY_LOCAL_MACHINE, kNoView});
    writeRegistryDword(
        {Family::kOptionsKey, Family::kStartBonjourOption, startBonjour ? 1u : 0u, HKEY_LOCAL_MACHINE, kNoView});
  }

  if (!scratchFolder.empty()) deleteDirectoryTree(std::wstring_view(scratchFolder));
  if (startBonjour) installBonjourService(installPath);

  if (restartRequired && !quiet) {
    const std::wstring name =
        OemProduct::displayName(currentProduct.productId, currentProduct.programKind, currentProduct.flags);
    const std::wstring heading = formatText(currentText(TextId::InstallationCompleteNamed), name.c_str()) + L"\n" +
                                 currentText(TextId::RestartQuestion);
    const int answer = AlertDlg::Show(this, {.caption = name,
                                             .heading = heading,
                                             .body = currentText(TextId::RestartRequired),
                                             .icon = AlertDlg::kIconQuestion,
                                             .button1 = currentText(TextId::Restart),
                                             .button2 = currentText(TextId::Cancel),
                                             .defaultButton = 1});
    // A restart Windows refuses leaves the machine running: then the client
    // starts as it would after Cancel.
    if (answer == 0 && restartWindows()) return true;
  }

  if (startApp) startClientApp(installPath, request.components);
  return true;
}

}  // namespace Kestro
