// An installed desktop client for Uninstall's end-to-end tests, and the
// checks of what Uninstall leaves behind.
//
// layDown() prepares the installation itself: the install tree with the
// files the removal names, the family's registry values in the views the
// programs use, the two Windows services (real services, run by the
// service stand-in), Startup shortcuts, and recording stand-ins for the
// client's stop command and the clean-up program. The Windows Installer
// removal and netsh are recorded by the stand-ins in the system folder
// (tests/standins/SystemTools.h). A later test can prepare the same state with `Setup /quiet`
// instead and run the same checks: they need only the install folder, the
// log folder and what the installation had (the fields of InstalledClient).
#pragma once

#include <windows.h>

#include <map>
#include <string>
#include <vector>

#include "tests/standins/StandinLog.h"
#include "tests/testkit/testkit.h"

namespace uninstall_test {

constexpr const wchar_t* kProductCode = L"{6F3B2A10-4C5D-4E6F-8A9B-0C1D2E3F4A5B}";
constexpr const wchar_t* kHdpService = L"Q5Client.Service.HDPlayer";
constexpr const wchar_t* kBonjourService = L"Bonjour Service";
constexpr const wchar_t* kFamilyKey = L"SOFTWARE\\TAVRO";
constexpr const wchar_t* kBrowserEmulationKey =
    L"SOFTWARE\\Microsoft\\Internet Explorer\\MAIN\\FeatureControl\\FEATURE_BROWSER_EMULATION";
constexpr const wchar_t* kFthKey = L"SOFTWARE\\Microsoft\\FTH";

struct LayDownOptions {
  std::wstring name;                  // scratch folder name, unique per test
  DWORD oem = 52;                     // the product ("OEM" under TAVRO_Launcher\UI)
  bool productCode = true;            // "VarloVersionCode" recorded
  bool hdpProgramInTree = true;       // Client\service\Q5HDPservice.exe present
  bool bonjourProgramInTree = false;  // Client\service\mDNSResponder.exe present
  DWORD serviceStopDelayMs = 0;       // how long the services take to stop
  DWORD cleanerExit = 0;              // exit code of the clean-up program
  DWORD cleanerSleepMs = 0;           // how long the clean-up program runs
  DWORD clientStopSleepMs = 0;        // how long the client's stop command runs
};

struct InstalledClient {
  std::wstring scratch;       // everything of the test lies below it
  std::wstring installPath;   // "<scratch>\Varlo Client" (a blank, as under Program Files)
  std::wstring logs;          // the stand-ins' logs
  std::wstring uninstallExe;  // "<installPath>\Install\Uninstall.exe"
  std::wstring userShortcutRemoved, userShortcutKept, commonShortcutRemoved;
  LayDownOptions options;

  // Environment for the run of Uninstall: where the stand-ins log, how they behave.
  std::vector<std::wstring> environment() const;
  std::vector<standin::Run> runs(const wchar_t* standinName) const;
  void removeServices() const;
};

InstalledClient layDown(const LayDownOptions& options);

// Copies a program of the build under another name.
bool copyProgram(const std::wstring& buildName, const std::wstring& target);

using testkit::pathExists;
bool serviceExists(const wchar_t* name);
// Waits up to timeoutMs for the service to be gone.
bool waitServiceGone(const wchar_t* name, DWORD timeoutMs);

// The removal Uninstall starts: msiexec of the system folder by its full path.
std::wstring msiRemovalCommandLine(const std::wstring& productCode);

// The rule names in the order netsh was asked to delete them.
std::vector<std::wstring> deletedRules(const std::vector<standin::Run>& netshRuns);

}  // namespace uninstall_test
