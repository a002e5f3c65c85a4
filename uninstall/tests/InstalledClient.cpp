/*
 * Lays down an imitation of an installed client for the uninstall tests and reads back what a run
 * did to it. layDown() creates the folders, services, registry values and Startup shortcuts, and
 * returns an InstalledClient with their paths. A test hands environment() to the program it
 * starts, so that the imitated tools log their command lines, and then reads them through runs().
 * Registry, services and Startup folders are those of the machine itself, not of the scratch
 * folder, so they outlast the test unless they are removed; removeServices() does so for the
 * services.
 */
#include "tests/testkit/WaitMargins.h"
#include "uninstall/tests/InstalledClient.h"

#include <objbase.h>
#include <shlobj.h>
#include <shobjidl.h>

#include <fstream>

#include "tests/standins/SystemTools.h"
#include "tests/testkit/testkit.h"

namespace uninstall_test {

namespace {

// The content does not matter. The temporary stream closes at the end of the statement, so the
// file is complete when the function returns.
void writeFile(const std::wstring& path) { std::ofstream(path.c_str()) << "installed"; }

void setString(HKEY root, const std::wstring& path, const std::wstring& name, const std::wstring& value,
               testkit::RegistryView view) {
  // A REG_SZ size is in bytes and includes the final zero: "ab" takes (2 + 1) * 2 = 6 bytes.
  testkit::writeRawRegValue(root, path, name, REG_SZ, value.c_str(),
                            static_cast<DWORD>((value.size() + 1) * sizeof(wchar_t)), view);
}

void setDword(HKEY root, const std::wstring& path, const std::wstring& name, DWORD value, testkit::RegistryView view) {
  testkit::writeRawRegValue(root, path, name, REG_DWORD, &value, sizeof value, view);
}

std::wstring folderOf(int csidl) {
  wchar_t path[MAX_PATH] = {};
  // The create flag makes the Startup folder when an account has none yet, since a shortcut cannot
  // be saved into a missing folder. On failure the path stays empty.
  SHGetFolderPathW(nullptr, csidl | CSIDL_FLAG_CREATE, nullptr, 0, path);
  return path;
}

bool createShortcut(const std::wstring& lnk, const std::wstring& target) {
  const HRESULT init = CoInitialize(nullptr);
  bool saved = false;
  IShellLinkW* link = nullptr;
  if (SUCCEEDED(CoCreateInstance(CLSID_ShellLink, nullptr, CLSCTX_INPROC_SERVER, IID_IShellLinkW,
                                 reinterpret_cast<void**>(&link)))) {
    link->SetPath(target.c_str());
    IPersistFile* file = nullptr;
    if (SUCCEEDED(link->QueryInterface(IID_IPersistFile, reinterpret_cast<void**>(&file)))) {
      saved = SUCCEEDED(file->Save(lnk.c_str(), TRUE));
      file->Release();
    }
    link->Release();
  }
  // Balanced only when the initialisation succeeded, and after both interfaces have been released.
  if (SUCCEEDED(init)) CoUninitialize();
  return saved;
}

// Uninstalls first, so that a service left under this name by an earlier run does not get in the
// way of the new one. The binary must be in place before the call, because it installs and starts
// itself.
void installService(const std::wstring& binary, const wchar_t* name, DWORD stopDelay) {
  testkit::runProgram(L"\"" + binary + L"\" uninstall \"" + name + L"\"", 20000);
  testkit::runProgram(L"\"" + binary + L"\" install \"" + name + L"\" " + std::to_wstring(stopDelay), 20000);
  testkit::runProgram(L"\"" + binary + L"\" start \"" + name + L"\"", 20000);
}

}  // namespace

bool copyProgram(const std::wstring& buildName, const std::wstring& target) {
  // FALSE lets the copy replace a file that is already there.
  return CopyFileW(testkit::programPath(buildName).c_str(), target.c_str(), FALSE) != FALSE;
}

bool serviceExists(const wchar_t* name) {
  SC_HANDLE manager = OpenSCManagerW(nullptr, nullptr, SC_MANAGER_CONNECT);
  if (manager == nullptr) return false;
  // A failed open for whatever reason counts as "does not exist", a refused access included.
  SC_HANDLE service = OpenServiceW(manager, name, SERVICE_QUERY_STATUS);
  const bool exists = service != nullptr;
  if (service != nullptr) CloseServiceHandle(service);
  CloseServiceHandle(manager);
  return exists;
}

bool waitServiceGone(const wchar_t* name, DWORD timeoutMs) {
  const testkit::Deadline deadline("service gone", timeoutMs);
  // Windows keeps a deleted service listed until it has stopped and its last handle is closed, so
  // its disappearance has to be polled. The service is looked at before the deadline, and one that
  // vanishes during the last sleep still counts as gone.
  while (serviceExists(name)) {
    if (deadline.passed()) return false;
    Sleep(100);
  }
  deadline.met();
  return true;
}

// The expected text is spelled out here instead of being taken from UninstallProgram, so the two
// do not change together.
std::wstring msiRemovalCommandLine(const std::wstring& productCode) {
  return L"\"" + standin::systemTool(L"msiexec.exe") + L"\" /x " + productCode + L" /qn /norestart";
}

std::vector<std::wstring> deletedRules(const std::vector<standin::Run>& netshRuns) {
  std::vector<std::wstring> names;
  for (const standin::Run& run : netshRuns) {
    const std::wstring& line = run.commandLine;
    if (line.find(L"advfirewall firewall delete rule") == std::wstring::npos) continue;
    const size_t start = line.find(L"name=\"");
    if (start == std::wstring::npos) continue;
    const size_t end = line.find(L'"', start + 6);
    // The 6 is the length of name=" with its quote. With start at 10 and the closing quote at 21,
    // the name begins at 16 and has 21 - 10 - 6 = 5 characters. Without a closing quote the rest
    // of the line is taken.
    names.push_back(line.substr(start + 6, end - start - 6));
  }
  return names;
}

std::vector<std::wstring> InstalledClient::environment() const {
  std::vector<std::wstring> env;
  // The log names must agree with those given to runs(): "NETSH" is logged to NETSH.log in the
  // logs folder. The variables are only returned here; they take effect when the test passes them
  // to the process it starts.
  for (const wchar_t* name : {L"NETSH", L"MSIEXEC", L"CLEANER", L"Q5CLIENT"})
    env.push_back(std::wstring(L"KESTRO_STANDIN_LOG_") + name + L"=" + logs + L"\\" + name + L".log");
  env.push_back(L"KESTRO_STANDIN_EXIT_CLEANER=" + std::to_wstring(options.cleanerExit));
  env.push_back(L"KESTRO_STANDIN_SLEEP_CLEANER=" + std::to_wstring(options.cleanerSleepMs));
  env.push_back(L"KESTRO_STANDIN_SLEEP_Q5CLIENT=" + std::to_wstring(options.clientStopSleepMs));
  return env;
}

std::vector<standin::Run> InstalledClient::runs(const wchar_t* standinName) const {
  return standin::readLog(logs + L"\\" + standinName + L".log");
}

void InstalledClient::removeServices() const {
  // Stops each service before uninstalling it. The results are not looked at, so the call also
  // fits when the uninstall under test has already removed them.
  for (const wchar_t* name : {kHdpService, kBonjourService}) {
    testkit::runProgram(L"\"" + testkit::programPath(L"standin_service.exe") + L"\" stop \"" + name + L"\"", 20000);
    testkit::runProgram(L"\"" + testkit::programPath(L"standin_service.exe") + L"\" uninstall \"" + name + L"\"",
                        20000);
  }
}

InstalledClient layDown(const LayDownOptions& options) {
  InstalledClient client;
  // Kept in the client because environment() later reads the exit code and the delays from it.
  client.options = options;
  // A folder name of its own per run: a scratch folder of an earlier run
  // with the same process id would still hold that run's logs.
  client.scratch = testkit::makeScratchDir(options.name + L"-" + std::to_wstring(GetTickCount64()));
  client.installPath = client.scratch + L"\\Varlo Client";
  client.logs = client.scratch + L"\\logs";
  const std::wstring& root = client.installPath;
  // Parents stand before their children because CreateDirectoryW makes one level at a time; the
  // empty entry makes the install folder itself.
  for (const wchar_t* folder :
       {L"", L"\\Install", L"\\Install\\Updates", L"\\Client", L"\\Client\\service", L"\\Server"})
    CreateDirectoryW((root + folder).c_str(), nullptr);
  CreateDirectoryW(client.logs.c_str(), nullptr);
  CreateDirectoryW((client.scratch + L"\\services").c_str(), nullptr);

  client.uninstallExe = root + L"\\Install\\Uninstall.exe";
  copyProgram(L"Uninstall.exe", client.uninstallExe);
  // The same recorder program plays both the clean-up program and the client, under the file names
  // the uninstall looks for.
  copyProgram(L"standin_recorder.exe", root + L"\\Install\\Cleaner.exe");
  copyProgram(L"standin_recorder.exe", root + L"\\Client\\Q5Client.exe");
  // Puts something into the update folder, so that its removal has to cope with contents.
  writeFile(root + L"\\Install\\Updates\\update.znx");
  writeFile(root + L"\\Client\\Q5Client.rsf");
  writeFile(root + L"\\Client\\Q5Client.cfg");

  // Each service program lies inside the install tree or outside it, as the options ask, so a test
  // can compare the two cases.
  const std::wstring hdpBinary = options.hdpProgramInTree ? root + L"\\Client\\service\\Q5HDPservice.exe"
                                                          : client.scratch + L"\\services\\Q5HDPservice.exe";
  const std::wstring bonjourBinary = options.bonjourProgramInTree ? root + L"\\Client\\service\\mDNSResponder.exe"
                                                                  : client.scratch + L"\\services\\mDNSResponder.exe";
  copyProgram(L"standin_service.exe", hdpBinary);
  copyProgram(L"standin_service.exe", bonjourBinary);
  installService(hdpBinary, kHdpService, options.serviceStopDelayMs);
  installService(bonjourBinary, kBonjourService, options.serviceStopDelayMs);

  using testkit::RegistryView;
  // Clears what an earlier run left. A product code from that run would otherwise survive into a
  // test that asks for none.
  testkit::deleteRegTree(HKEY_LOCAL_MACHINE, kFamilyKey);
  testkit::deleteRegTree(HKEY_CURRENT_USER, kFamilyKey);
  setString(HKEY_LOCAL_MACHINE, kFamilyKey, L"Path", root, RegistryView::Wow32);
  setString(HKEY_LOCAL_MACHINE, kFamilyKey, L"VarloVersion", L"6.8.0 (68052)", RegistryView::Wow32);
  // Without this value readVersionCode() fails, and the uninstall runs no Windows Installer
  // removal.
  if (options.productCode)
    setString(HKEY_LOCAL_MACHINE, kFamilyKey, L"VarloVersionCode", kProductCode, RegistryView::Wow32);
  setDword(HKEY_LOCAL_MACHINE, kFamilyKey, L"ProgramTypes", 4096, RegistryView::Wow32);
  setDword(HKEY_LOCAL_MACHINE, L"SOFTWARE\\TAVRO\\TAVRO_Launcher\\UI", L"OEM", options.oem, RegistryView::Wow32);
  setDword(HKEY_CURRENT_USER, L"SOFTWARE\\TAVRO\\TAVRO_Launcher\\UI", L"LANGUAGE", 0, RegistryView::Wow32);
  setDword(HKEY_LOCAL_MACHINE, kBrowserEmulationKey, L"q5client.exe", 11001, RegistryView::Wow64);
  // Another program's value beside the client's, which the uninstall has to leave alone.
  setDword(HKEY_LOCAL_MACHINE, kBrowserEmulationKey, L"keep.exe", 11001, RegistryView::Wow64);
  // Replaces the whole list of the machine. "Keep.exe" stands for another program's entry and must
  // still be there after the client's names are taken out.
  testkit::writeRegMultiString(
      HKEY_LOCAL_MACHINE, kFthKey, L"ExclusionList",
      {L"Keep.exe", L"Q5Client.exe", L"Q5ChromiumEF.exe", L"Q5ConfTool.exe", L"Q5RemoteSetup.exe", L"Q5PlayService.exe",
       L"Q5HDPservice.exe", L"AdministrationService.exe", L"MonitoringService.exe", L"StreamingService.exe"},
      RegistryView::Wow64);

  const std::wstring startup = folderOf(CSIDL_STARTUP);
  const std::wstring common = folderOf(CSIDL_COMMON_STARTUP);
  // The test's name is part of the file name, which keeps the shortcuts of differently named tests
  // apart in the shared Startup folders.
  client.userShortcutRemoved = startup + L"\\" + options.name + L" client.lnk";
  client.userShortcutKept = startup + L"\\" + options.name + L" other.lnk";
  client.commonShortcutRemoved = common + L"\\" + options.name + L" all users.lnk";
  // Upper case on purpose: the match on the target's name must ignore case.
  createShortcut(client.userShortcutRemoved, root + L"\\Client\\Q5CLIENT.EXE");
  // The stem "Q5Client2" merely begins like the client's, so this shortcut must survive; a prefix
  // comparison would delete it.
  createShortcut(client.userShortcutKept, root + L"\\Client\\Q5Client2.exe");
  createShortcut(client.commonShortcutRemoved, root + L"\\Client\\Q5Client.exe");
  return client;
}

}  // namespace uninstall_test
