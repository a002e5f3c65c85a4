/*
 * Resets the machine between installation tests and offers small helpers to run Setup and query a
 * service. removeInstalledClient works from the running parts outwards: service, Windows Installer
 * product, files, registry keys, and lastly windowsDefaults restores values that Windows itself
 * would have. Its steps do not report failure, so it can also run on a machine where little or
 * nothing is installed.
 */
#include "tests/distribution/InstalledFixture.h"

#include <windows.h>
#include <msi.h>

#include <filesystem>

namespace distribution {

namespace {

void deleteService(const wchar_t* name) {
  SC_HANDLE manager = OpenSCManagerW(nullptr, nullptr, SC_MANAGER_ALL_ACCESS);
  if (manager == nullptr) return;
  if (SC_HANDLE service = OpenServiceW(manager, name, SERVICE_ALL_ACCESS)) {
    SERVICE_STATUS status = {};
    ControlService(service, SERVICE_CONTROL_STOP, &status);
    // Polls at most 50 times, 100 ms apart, so about five seconds; after that the deletion is
    // requested whether or not the service has stopped.
    for (int i = 0; i < 50 && QueryServiceStatus(service, &status) && status.dwCurrentState != SERVICE_STOPPED; ++i)
      Sleep(100);
    // This marks the service for deletion; it disappears once it has stopped and its open handles
    // are closed.
    DeleteService(service);
    CloseServiceHandle(service);
  }
  CloseServiceHandle(manager);
}

}  // namespace

void removeInstalledClient() {
  // Goes first because a running service would keep its program file in use while the product and
  // folder are removed.
  deleteService(kPlayerService);
  // Without this the uninstall could show windows and wait for a user; REBOOT=ReallySuppress below
  // likewise keeps it from restarting the machine.
  MsiSetInternalUI(INSTALLUILEVEL_NONE, nullptr);
  MsiConfigureProductExW(kFixtureProductCode, INSTALLLEVEL_MAXIMUM, INSTALLSTATE_ABSENT, L"REBOOT=ReallySuppress");
  std::error_code error;
  // The error_code overload does not throw, and a missing folder is no error.
  std::filesystem::remove_all(std::filesystem::path(kQuietInstallFolder), error);
  for (HKEY root : {HKEY_LOCAL_MACHINE, HKEY_CURRENT_USER})
    for (const wchar_t* key : {L"SOFTWARE\\TAVRO", L"SOFTWARE\\TAVRO.QEN"}) testkit::deleteRegTree(root, key);
  for (HKEY root : {HKEY_LOCAL_MACHINE, HKEY_CURRENT_USER}) testkit::deleteRegTree(root, kInstallerPolicyKey);
  windowsDefaults();
}

void windowsDefaults() {
  const wchar_t* key = L"SOFTWARE\\Microsoft\\FTH";
  // Written when missing, so a list already on the machine keeps its entries.
  if (!testkit::readRegMultiString(HKEY_LOCAL_MACHINE, key, L"ExclusionList", testkit::RegistryView::Wow64))
    testkit::writeRegMultiString(HKEY_LOCAL_MACHINE, key, L"ExclusionList", {L"DWM.exe"}, testkit::RegistryView::Wow64);
  // Windows ships its handle quotas in both views; a Wine prefix has no such key at all.
  const wchar_t* quotas = L"SOFTWARE\\Microsoft\\Windows NT\\CurrentVersion\\Windows";
  const DWORD windowsDefault = 10000;
  for (testkit::RegistryView view : {testkit::RegistryView::Wow32, testkit::RegistryView::Wow64})
    for (const wchar_t* name : {L"GDIProcessHandleQuota", L"USERProcessHandleQuota", L"USERPostMessageLimit"})
      if (!testkit::readRegDword(HKEY_LOCAL_MACHINE, quotas, name, view))
        testkit::writeRawRegValue(HKEY_LOCAL_MACHINE, quotas, name, REG_DWORD, &windowsDefault, sizeof(windowsDefault),
                                  view);
}

testkit::RunResult runSetup(const std::wstring& distributionFolder, const std::wstring& arguments,
                            const std::vector<std::wstring>& environment, DWORD timeoutMs) {
  return testkit::runProgram(L"\"" + distributionFolder + L"\\Setup.exe\" " + arguments, timeoutMs, environment);
}

DWORD serviceState(const wchar_t* name) {
  // Zero cannot be mistaken for a real state, since SERVICE_STOPPED is 1.
  DWORD state = 0;
  SC_HANDLE manager = OpenSCManagerW(nullptr, nullptr, SC_MANAGER_CONNECT);
  if (manager == nullptr) return 0;
  if (SC_HANDLE service = OpenServiceW(manager, name, SERVICE_QUERY_STATUS)) {
    SERVICE_STATUS status = {};
    if (QueryServiceStatus(service, &status)) state = status.dwCurrentState;
    CloseServiceHandle(service);
  }
  CloseServiceHandle(manager);
  return state;
}

}  // namespace distribution
