/*
 * Turns the command line into a SetupOptions value and carries out the two options that act on the
 * installed system: the uninstall hand-over and the Bonjour setting. processArguments splits the
 * line, and parseSetupArguments folds the arguments one by one into a single value. For an
 * uninstall, handOffUninstall takes the folder from the registry and launches what
 * uninstallProgramPath and uninstallArguments build from it and from the flags.
 */
#include "setup/app/SetupOptions.h"

#include <windows.h>
#include <shellapi.h>

#include "Kestro/Q5Foundation/Q5Conversion.h"
#include "Kestro/product/ProductFamily.h"
#include "Kestro/vq7/files/FileSystem.h"
#include "Kestro/vq7/process/Process.h"
#include "Kestro/vq7/registry/Registry.h"
#include "Kestro/vq7/registry/RegistryView.h"

namespace Kestro {

namespace {

// Shared by each registry call below, so that a value is read and written in the same 32-bit view
// whatever the bitness of this program.
constexpr REGSAM kFamilyView = vq7::registry_view_flag(vq7::RegistryView::Wow32);

}  // namespace

void applySetupArgument(const std::wstring& upperArgument, SetupOptions& options) {
  auto has = [&](const wchar_t* option) { return upperArgument.find(option) != std::wstring::npos; };
  // The order of these tests decides, not the position in the text: "/REMOVEALL/QUIET" sets quiet
  // and safeMode and leaves removeAll false. Separate arguments add up.
  if (has(L"/ONSENTRA")) {
    options.fromSentraPackage = true;
  } else if (has(L"/QUIET")) {
    options.quiet = true;
    options.safeMode = true;
  } else if (has(L"/SAFEMODE")) {
    options.safeMode = true;
  } else if (has(L"/UNINSTALL")) {
    options.uninstall = true;
  } else if (has(L"/REMOVEALL")) {
    options.uninstall = true;
    options.removeAll = true;
  } else if (has(L"/BONJOURON")) {
    options.bonjourOption = 1;
  } else if (has(L"/BONJOUROFF")) {
    options.bonjourOption = 0;
  }
}

SetupOptions parseSetupArguments(const std::vector<std::wstring>& arguments) {
  SetupOptions options;
  for (std::wstring argument : arguments) {
    q5ToUpperInConversionLocale(argument);
    applySetupArgument(argument, options);
  }
  return options;
}

std::vector<std::wstring> processArguments() {
  std::vector<std::wstring> arguments;
  int count = 0;
  // The array and its strings are one block, released with LocalFree once the strings are copied.
  // On failure the list stays empty, as if no option had been given.
  LPWSTR* vector = ::CommandLineToArgvW(::GetCommandLineW(), &count);
  if (vector == nullptr) return arguments;
  for (int i = 1; i < count; ++i) arguments.emplace_back(vector[i]);
  ::LocalFree(vector);
  return arguments;
}

std::wstring uninstallArguments(const SetupOptions& options) {
  std::wstring arguments = L"/setup";
  if (options.quiet) arguments += L" /quiet";
  if (options.safeMode) arguments += L" /safemode";
  if (options.removeAll) arguments += L" /all";
  return arguments;
}

std::wstring uninstallProgramPath(const std::wstring& installFolder) {
  std::wstring path = installFolder;
  if (path.empty() || path.back() != L'\\') path += L'\\';
  return path + L"Install\\Uninstall.exe";
}

bool handOffUninstall(const SetupOptions& options) {
  DWORD programTypes = 0;
  vq7::tstring folder;
  if (!vq7::win32::reg_read_dword(HKEY_LOCAL_MACHINE, Family::kKey, Family::kProgramTypesValue, programTypes,
                                  kFamilyView) ||
      !vq7::win32::reg_read_string(HKEY_LOCAL_MACHINE, Family::kKey, Family::kPathValue, folder, kFamilyView))
    return false;
  // Compared for equality, not tested as a bit: 4097 is refused just as 0 is.
  if (programTypes != static_cast<DWORD>(Family::kDesktopClientType) || folder.length() == 0) return false;

  const std::wstring program = uninstallProgramPath(folder.c_str());
  if (!pathStatusFound(program)) return false;

  vq7::process_launcher launcher;
  return vq7::create_process(launcher, vq7::tstring(program), vq7::tstring(uninstallArguments(options)), false, true,
                             NORMAL_PRIORITY_CLASS, nullptr);
}

void applyBonjourOption(int8_t bonjourOption) {
  // The default of -1 leaves the registry untouched.
  if (bonjourOption != 0 && bonjourOption != 1) return;
  const DWORD wanted = static_cast<DWORD>(bonjourOption);
  DWORD stored = 0;
  // A failed read counts as an absent value, whatever the reason for the failure.
  if (vq7::win32::reg_read_dword(HKEY_LOCAL_MACHINE, Family::kOptionsKey, Family::kStartBonjourOption, stored,
                                 kFamilyView)) {
    if (stored != wanted)
      vq7::win32::reg_write_dword(HKEY_LOCAL_MACHINE, Family::kOptionsKey, Family::kStartBonjourOption, wanted,
                                  kFamilyView);
  } else if (wanted == 0) {
    vq7::win32::reg_write_dword(HKEY_LOCAL_MACHINE, Family::kOptionsKey, Family::kStartBonjourOption, 0, kFamilyView);
  }
}

}  // namespace Kestro
