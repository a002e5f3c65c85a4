#pragma once
// Setup's command line and what it decides before any window exists: the
// option flags, and the hand-off of an uninstall request to the installed
// Uninstall.exe. Plain functions over values, so that the rules can be
// checked without starting the program; UI thread only where noted.

#include <cstdint>
#include <string>
#include <vector>

namespace Kestro {

struct SetupOptions {
  bool fromSentraPackage = false;  // "/ONSENTRA"
  bool quiet = false;              // "/QUIET" (implies safeMode)
  bool safeMode = false;           // "/QUIET" or "/SAFEMODE"
  bool uninstall = false;          // "/UNINSTALL" or "/REMOVEALL"
  bool removeAll = false;          // "/REMOVEALL"
  int8_t bonjourOption = -1;       // 1 "/BONJOURON", 0 "/BONJOUROFF", -1 not given
};

// Applies one argument, already upper-cased. Each option is a substring
// search; the first option found in the argument decides, the rest of the
// argument is not looked at. Flags only ever become true.
void applySetupArgument(const std::wstring& upperArgument, SetupOptions& options);

// Upper-cases every argument with the conversion locale (under its mutex)
// and applies it.
SetupOptions parseSetupArguments(const std::vector<std::wstring>& arguments);

// The command-line arguments after the program name, in order.
std::vector<std::wstring> processArguments();

// "/setup", then " /quiet", " /safemode", " /all" as the flags ask.
std::wstring uninstallArguments(const SetupOptions& options);

// installFolder + "\" (unless it ends with one) + "Install\Uninstall.exe".
std::wstring uninstallProgramPath(const std::wstring& installFolder);

// Hands the request to the installed Uninstall.exe, without waiting. True
// when it was started; false when HKLM "SOFTWARE\TAVRO" does not record the
// desktop client alone (ProgramTypes exactly 4096) with a folder, when the
// program is not there, or when it could not be started.
bool handOffUninstall(const SetupOptions& options);

// "Setup.Options.StartServiceBonjour" under HKLM "SOFTWARE\TAVRO.QEN" after
// "/BONJOURON" or "/BONJOUROFF": written when it differs from the option; an
// absent value already means on, so only 0 is written then.
void applyBonjourOption(int8_t bonjourOption);

}  // namespace Kestro
