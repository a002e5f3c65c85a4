/*
 * Turns the command line into flags, decides from two mutex states whether the run may go on, and
 * holds the one settings object that all parts of the program share.
 */
#include "uninstall/UninstallOptions.h"

#include "Kestro/Q5Foundation/Q5Conversion.h"

namespace Kestro {

// One argument sets one option at most: "/SETUP/QUIET" as a single argument sets quiet and
// safeMode but not fromSetup, while "/SETUP" and "/QUIET" apart set all three.
void applyUninstallArgument(const std::wstring& upperArgument, UninstallOptions& options) {
  auto has = [&](const wchar_t* option) { return upperArgument.find(option) != std::wstring::npos; };
  if (has(L"/QUIET")) {
    options.quiet = true;
    options.safeMode = true;
  } else if (has(L"/ALL")) {
    options.removeAll = true;
  } else if (has(L"/SAFEMODE")) {
    options.safeMode = true;
  } else if (has(L"/SETUP")) {
    options.fromSetup = true;
  }
}

UninstallOptions parseUninstallArguments(const std::vector<std::wstring>& arguments) {
  UninstallOptions options;
  // Taken by value, because the upper-casing changes it in place.
  for (std::wstring argument : arguments) {
    q5ToUpperInConversionLocale(argument);
    applyUninstallArgument(argument, options);
  }
  return options;
}

bool mayUninstallRun(bool uninstallMutexExisted, bool setupMutexExisted, bool fromSetup) {
  return !uninstallMutexExisted && (fromSetup || !setupMutexExisted);
}

UninstallSettings& uninstallSettings() {
  static UninstallSettings settings;
  return settings;
}

}  // namespace Kestro
