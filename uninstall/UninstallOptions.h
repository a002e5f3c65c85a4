#pragma once
// Uninstall's command line, its start-up rules and the settings that the
// workers and pages of one run read. Plain values and functions, so that the
// rules can be checked without starting the program.
//
// The settings are written once by the application's start-up, before any
// worker thread starts, and only read afterwards (waitCursorShown excepted,
// which is atomic).

#include <atomic>
#include <cstdint>
#include <string>
#include <vector>

namespace Kestro {

struct UninstallOptions {
  bool quiet = false;      // "/QUIET": nothing shown (implies safeMode)
  bool removeAll = false;  // "/ALL": passed on to the clean-up program
  bool safeMode = false;   // "/SAFEMODE" or "/QUIET": no skin
  bool fromSetup = false;  // "/SETUP": the Setup mutex is ignored
};

// Applies one argument, already upper-cased: a substring search for each
// option in the order /QUIET, /ALL, /SAFEMODE, /SETUP; the first one found
// decides. Flags only ever become true.
void applyUninstallArgument(const std::wstring& upperArgument, UninstallOptions& options);

// Upper-cases each argument with the conversion locale and applies it.
UninstallOptions parseUninstallArguments(const std::vector<std::wstring>& arguments);

// Another Uninstall holds its mutex: never. A Setup holds its mutex: only
// when that Setup started us ("/SETUP").
bool mayUninstallRun(bool uninstallMutexExisted, bool setupMutexExisted, bool fromSetup);

// What one run of Uninstall works with.
struct UninstallSettings {
  UninstallOptions options;
  std::wstring installPath;  // "Path" under HKLM SOFTWARE\TAVRO; empty when missing
  std::atomic<bool> waitCursorShown{false};
};

UninstallSettings& uninstallSettings();

}  // namespace Kestro
