/*
 * Takes an installed client off the machine in one fixed sequence on a worker thread. start()
 * stores the listener and launches the thread, main() works through the steps and onTerminated()
 * announces the end. The product code is read before anything is deleted, because the registry
 * clean-up later removes the key that holds it. Static helpers build the command lines and do the
 * deletions; main() ignores their results, so a failed step does not hold up the next. Folders
 * come last, since they go only once they are empty.
 */
#include "uninstall/UninstallProgram.h"

#include <windows.h>
#include <shlobj.h>
#include <shlwapi.h>

#include <list>
#include <set>
#include <vector>

#include "Kestro/product/FamilyRecords.h"
#include "Kestro/product/OemProduct.h"
#include "Kestro/product/ProductFamily.h"
#include "Kestro/vq7/files/FileSystem.h"
#include "Kestro/vq7/system/OsVersion.h"
#include "Kestro/vq7/process/Process.h"
#include "Kestro/vq7/system/ScopedHandles.h"
#include "setup/install/RegistryHelpers.h"
#include "setup/install/RunProcess.h"
#include "uninstall/FamilyRegistryView.h"
#include "uninstall/UninstallOptions.h"
#include "uninstall/UninstallUtils.h"

namespace Kestro {

namespace {

constexpr const wchar_t* kBrowserEmulationKey =
    L"SOFTWARE\\Microsoft\\Internet Explorer\\MAIN\\FeatureControl\\FEATURE_BROWSER_EMULATION";

bool isLink(const std::wstring& path) {
  const DWORD attributes = ::GetFileAttributesW(path.c_str());
  return attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_REPARSE_POINT) != 0;
}

// True when a folder between base and the end of relative is a junction or
// link: what lies behind it is not part of the install tree.
bool passesThroughLink(const std::wstring& base, const std::wstring& relative) {
  // Checks the folders one level at a time and leaves out both base and the last part of relative.
  // For "Client\Q5Client.cfg" only base + "\Client" is tested; the file itself may be a link,
  // because removePath() deletes the link and not its target.
  std::wstring path = base;
  if (!path.empty() && path.back() == L'\\') path.pop_back();
  size_t start = 0;
  for (size_t slash = relative.find(L'\\'); slash != std::wstring::npos; slash = relative.find(L'\\', start)) {
    path += L'\\';
    path += relative.substr(start, slash - start);
    if (isLink(path)) return true;
    start = slash + 1;
  }
  return false;
}

// Removes a file or link (never what a link points to); an empty folder too.
void removePath(const std::wstring& path) {
  // DeleteFileW refuses directories, and a junction counts as one, so RemoveDirectoryW is the
  // second try. It takes away the junction itself and fails on a folder that still has contents.
  if (!::DeleteFileW(path.c_str())) ::RemoveDirectoryW(path.c_str());
}

// Cuts the folder and the last extension: "C:\App\Q5Client.exe" gives "Q5Client" and "a.b.exe"
// gives "a.b". A name that starts with its only dot stays whole, and an empty path gives an empty
// stem.
std::wstring fileStem(const std::wstring& path) {
  const size_t slash = path.find_last_of(L"\\/");
  std::wstring name = slash == std::wstring::npos ? path : path.substr(slash + 1);
  const size_t dot = name.rfind(L'.');
  if (dot != std::wstring::npos && dot != 0) name.erase(dot);
  return name;
}

}  // namespace

UninstallProgram::UninstallProgram() : Q5Thread(Q5String(L"UninstallProgram")) {}

UninstallProgram::~UninstallProgram() = default;

bool UninstallProgram::start(UninstallProgramListener* listener) {
  // Set before the thread runs, because main() reports progress almost at once through this
  // pointer.
  listener_ = listener;
  return run(false);
}

int UninstallProgram::percent(int done, int total) {
  // The order of the tests guards the division: with a total of 0, done is either 0 and gives 1
  // here, or larger than the total and gives 100 below. One step of three gives 100 / 3 = 33.
  if (done == 0) return 1;
  if (total < done) return 100;
  return done * 100 / total;
}

std::wstring UninstallProgram::cleanerCommandLine(const std::wstring& installPath, int32_t productId,
                                                  uint32_t programKind, bool quiet, bool removeAll, bool safeMode) {
  if (installPath.empty()) return {};
  // The id is printed as unsigned, so a negative one never puts a minus sign on the command line;
  // -1 becomes 4294967295.
  std::wstring arguments = std::to_wstring(static_cast<uint32_t>(productId)) + L" " + std::to_wstring(programKind);
  if (quiet) arguments += L" /quiet";
  if (removeAll) arguments += L" /all";
  if (safeMode) arguments += L" /safemode";
  const std::wstring command = quotedCommandLine(installPath + L"\\install\\Cleaner.exe", arguments);
  if (command.size() > kMaxCommandLineLength) return {};
  return command;
}

std::wstring UninstallProgram::msiRemovalCommandLine(const std::wstring& productCode) {
  if (!AppReg::isBracedGuid(Q5String(productCode))) return {};
  const std::wstring msiexec = vq7::win32::system_tool_path(L"msiexec.exe");
  if (msiexec.empty()) return {};
  return quotedCommandLine(msiexec, L"/x " + productCode + L" /qn /norestart");
}

bool UninstallProgram::readVersionCode(const wchar_t* prefix, std::wstring* out) {
  // The prefix "Varlo" reads the value "VarloVersionCode". The caller may pass null for out to ask
  // only whether the value exists, and out keeps its old content when the read fails.
  const std::wstring valueName = std::wstring(prefix) + L"VersionCode";
  std::wstring text;
  if (readRegistryString(Family::kKey, valueName.c_str(), text, KEY_READ, HKEY_LOCAL_MACHINE, kView32) != ERROR_SUCCESS)
    return false;
  if (out != nullptr) *out = text;
  return true;
}

std::wstring UninstallProgram::installedFilePath(const std::wstring& installPath, const std::wstring& relative) {
  std::wstring path = installPath;
  if (path.empty() || path.back() != L'\\') path += L'\\';
  return path + relative;
}

void UninstallProgram::report() {
  if (listener_ != nullptr) listener_->onUninstallProgramProgress(percent(stepsDone_, stepTotal_));
}

void UninstallProgram::main() {
  const UninstallSettings& settings = uninstallSettings();
  const std::wstring& installPath = settings.installPath;

  // Out of the install folder, so that it can be removed.
  wchar_t windows[261] = {};
  if (::GetSystemWindowsDirectoryW(windows, 261) != 0) {
    // With Windows in "C:\Windows" this is "C:\Windows\..", the root of the drive. A process holds
    // its current directory open, which would block the removal of that folder.
    const std::wstring parent = std::wstring(windows) + L"\\..";
    if (pathHasAttributes(parent)) ::SetCurrentDirectoryW(parent.c_str());
  }

  std::wstring productCode;
  const bool hasProductCode = readVersionCode(L"Varlo", &productCode);
  // The Windows Installer removal is the one counted step, so the total is 1 or 0. The first
  // report shows 1 percent because nothing is done yet.
  stepTotal_ = hasProductCode ? 1 : 0;
  report();

  // The update cache goes with its contents, without the emptiness test used for the folders at
  // the end; left in place, it would keep the Install folder from being empty.
  if (!installPath.empty()) deleteDirectoryTree(std::wstring_view(installPath + L"\\Install\\Updates"));

  const std::wstring cleaner =
      cleanerCommandLine(installPath, currentProduct.productId, currentProduct.programKind, settings.options.quiet,
                         settings.options.removeAll, settings.options.safeMode);
  // Waits without a time limit, so the Windows Installer removal does not start while the clean-up
  // program is still at work. An empty command line, from a missing install path or an overlong
  // text, skips the step.
  if (!cleaner.empty()) runProcess(cleaner.c_str(), installPath.c_str(), SW_HIDE, RunWaitForExit, INFINITE, nullptr);

  // The listener hears of the beginning only after the clean-up program has ended, while the first
  // progress report has already reached it.
  if (listener_ != nullptr) listener_->onUninstallProgramBegin();

  if (hasProductCode) {
    const std::wstring removal = msiRemovalCommandLine(productCode);
    if (!removal.empty()) {
      runProcess(removal.c_str(), nullptr, SW_SHOW, RunWaitForExit, INFINITE, nullptr);
      // Counted once the installer has returned, whatever its result: percent(1, 1) is 100. A code
      // that is not a braced GUID gives no command line, and the step is passed over.
      stepsDone_ += 1;
      report();
    }
  }

  cleanRegistry();

  if (!installPath.empty()) {
    removeInstalledFile(installPath, L"Client\\Q5Client.rsf");
    removeInstalledFile(installPath, L"Client\\Q5Client.cfg");
  }

  removeStartupShortcuts();

  // The root sentinel must stay last: a subfolder that is still there makes the install folder
  // non-empty, and it would then be kept.
  for (const wchar_t* folder : {L"Server", L"Client", L"Install", kRootSentinel})
    removeFolderIfEmpty(installPath, folder);

  stepsDone_ = stepTotal_;
  report();
}

void UninstallProgram::onTerminated() {
  Q5Thread::onTerminated();
  if (listener_ != nullptr) listener_->onUninstallProgramEnd();
}

bool UninstallProgram::removeHeapExclusions(vq7::RegistryView view) {
  const std::set<vq7::tstring> names(Family::kHeapExclusionPrograms.begin(), Family::kHeapExclusionPrograms.end());
  return vq7::win32::remove_fth_exclusions(names, vq7::registry_view_flag(view));
}

bool UninstallProgram::cleanRegistry() {
  using vq7::RegistryView;
  const bool is64 = vq7::win32::os_version::get().is_64bit();
  // Deletes the client's own value and leaves the key, which other programs share. A 32-bit
  // Windows skips this step.
  if (is64)
    vq7::win32::reg_delete_value(kBrowserEmulationKey, L"q5client.exe",
                                 KEY_WRITE | vq7::registry_view_flag(RegistryView::Wow64), HKEY_LOCAL_MACHINE);

  removeHeapExclusions(is64 ? RegistryView::Wow64 : RegistryView::Wow32);

  // Both family keys are tried whatever becomes of the first; the result is true only when both
  // deletions succeeded.
  const bool userDeleted = ::SHDeleteKeyW(HKEY_CURRENT_USER, Family::kKey) == ERROR_SUCCESS;
  // The machine key is where the family's 32-bit programs always kept it.
  bool machineDeleted = false;
  vq7::win32::scoped_reg_key software;
  // RegDeleteTreeW has no parameter for the registry view, so the view is fixed by opening
  // SOFTWARE with its flag. The rights cover deleting keys, walking the subkeys and removing
  // values.
  constexpr REGSAM kTreeAccess =
      DELETE | KEY_ENUMERATE_SUB_KEYS | KEY_QUERY_VALUE | KEY_SET_VALUE | vq7::registry_view_flag(RegistryView::Wow32);
  if (::RegOpenKeyExW(HKEY_LOCAL_MACHINE, L"SOFTWARE", 0, kTreeAccess, software.receive()) == ERROR_SUCCESS) {
    // RegDeleteTreeW removes the named key itself along with its contents.
    machineDeleted = ::RegDeleteTreeW(software.get(), Family::kKeyName) == ERROR_SUCCESS;
  }
  return userDeleted && machineDeleted;
}

void UninstallProgram::removeInstalledFile(const std::wstring& installPath, const std::wstring& relative) {
  // An empty install path would turn the name into "\Client\Q5Client.cfg", a path from the root of
  // the current drive.
  if (installPath.empty() || passesThroughLink(installPath, relative)) return;
  const std::wstring path = installedFilePath(installPath, relative);
  if (pathHasAttributes(path) || isLink(path)) removePath(path);
}

bool UninstallProgram::removeStartupShortcuts() {
  const std::wstring startup = vq7::win32::special_folder_path(nullptr, CSIDL_STARTUP).str();
  const std::wstring profile = vq7::win32::special_folder_path(nullptr, CSIDL_PROFILE).str();
  std::vector<std::wstring> folders;
  if (!startup.empty() && !profile.empty() && startup.size() >= profile.size()) {
    // The part below the profile is reused for the other users. With the profile "C:\Users\me" and
    // the folder "C:\Users\me\Menu\Startup", relative is "\Menu\Startup", with its leading
    // backslash, and is appended to each folder found beside the profile.
    const std::wstring relative = startup.substr(profile.size());
    std::list<std::wstring> profiles;
    vq7::win32::list_directory(profile + L"\\..\\", vq7::tstring(L"*"), profiles);
    for (const std::wstring& entry : profiles) {
      const DWORD attributes = ::GetFileAttributesW(entry.c_str());
      // Plain files beside the profiles and entries whose attributes cannot be read have no
      // Startup folder to search.
      if (attributes == INVALID_FILE_ATTRIBUTES || (attributes & FILE_ATTRIBUTE_DIRECTORY) == 0) continue;
      const std::wstring candidate = entry + relative;
      if (pathHasAttributes(candidate)) folders.push_back(candidate);
    }
  }
  const std::wstring common = vq7::win32::special_folder_path(nullptr, CSIDL_COMMON_STARTUP).str();
  if (!common.empty()) folders.push_back(common);

  for (const std::wstring& folder : folders) {
    // The listing is complete before the first shortcut is deleted, so the deletions do not
    // disturb the enumeration.
    std::list<std::wstring> shortcuts;
    vq7::win32::list_directory(folder, vq7::tstring(L"*.lnk"), shortcuts);
    for (const std::wstring& shortcut : shortcuts) {
      const std::wstring target = vq7::win32::shell_link_target(shortcut.c_str()).str();
      // Only the stem of the target counts, not its folder or extension. "Q5CLIENT.EXE" matches
      // and "Q5Client2.exe" does not; an unreadable shortcut gives an empty target, which
      // iequals() never matches.
      if (vq7::iequals(fileStem(target), L"Q5Client")) removePath(shortcut);
    }
  }
  return true;
}

bool UninstallProgram::removeFolderIfEmpty(const std::wstring& installPath, const std::wstring& name) {
  // An empty name would give the install path plus a backslash, which is the install folder
  // itself; that folder may be named only through the sentinel.
  if (name.empty()) return false;
  const bool root = name == kRootSentinel;
  const std::wstring folder = root ? installPath : installPath + L"\\" + name;
  if (!pathHasAttributes(installPath) || !pathHasAttributes(folder)) return false;
  std::list<std::wstring> entries;
  vq7::win32::list_directory(folder, vq7::tstring(L"*"), entries);
  for (const std::wstring& entry : entries) {
    // Entries are full paths, so the last part is cut out first. Without a separator find_last_of
    // gives npos, and npos + 1 wraps to 0, which keeps the whole text.
    const std::wstring leaf = entry.substr(entry.find_last_of(L"\\/") + 1);
    if (leaf != L"." && leaf != L"..") return false;
  }
  return deleteDirectoryTree(std::wstring_view(folder));
}

}  // namespace Kestro
