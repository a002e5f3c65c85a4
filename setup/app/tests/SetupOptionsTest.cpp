/*
 * Checks three pure steps of Setup's start-up without opening a window: turning command-line
 * arguments into SetupOptions, building the command line and path for Uninstall from them, and
 * choosing the gate that refuses to start. The first and last go through tables, one row per
 * situation. The uninstall tests feed parser output straight into uninstallArguments, so a parsing
 * change can fail them too.
 */
#include <gtest/gtest.h>

#include "setup/app/SetupOptions.h"
#include "setup/app/StartupGates.h"

namespace Kestro {
namespace {

struct OptionCase {
  std::vector<std::wstring> arguments;
  // Rows fill these by position, so reordering the flags would compile and silently change what
  // each row expects.
  bool fromSentraPackage, quiet, safeMode, uninstall, removeAll;
  // -1 means no Bonjour argument was given, 0 off and 1 on; when both are given, the later one
  // wins.
  int bonjour;
};

TEST(SetupOptions, ParsesEachArgumentByItsFirstOption) {
  // Matching ignores case and surrounding text, but needs the slash: x/QuietY counts, quiet does
  // not. One argument yields one option, so /SAFEMODE/REMOVEALL sets only safeMode. Quiet also
  // turns on safeMode, and removeAll turns on uninstall.
  const OptionCase cases[] = {
      {{}, false, false, false, false, false, -1},
      {{L"/quiet"}, false, true, true, false, false, -1},
      {{L"x/QuietY"}, false, true, true, false, false, -1},
      {{L"/QUIET/SAFEMODE"}, false, true, true, false, false, -1},
      {{L"/SAFEMODE/REMOVEALL"}, false, false, true, false, false, -1},
      {{L"/safemode", L"/removeall"}, false, false, true, true, true, -1},
      {{L"/uninstall"}, false, false, false, true, false, -1},
      {{L"/OnSentra"}, true, false, false, false, false, -1},
      {{L"/BONJOURON", L"/BONJOUROFF"}, false, false, false, false, false, 0},
      {{L"/BONJOUROFF", L"/BONJOURON"}, false, false, false, false, false, 1},
      {{L"/unknown", L"quiet"}, false, false, false, false, false, -1},
  };
  for (const OptionCase& c : cases) {
    const SetupOptions options = parseSetupArguments(c.arguments);
    std::wstring label;
    for (const auto& a : c.arguments) label += a + L" ";
    SCOPED_TRACE(std::string(label.begin(), label.end()));
    EXPECT_EQ(options.fromSentraPackage, c.fromSentraPackage);
    EXPECT_EQ(options.quiet, c.quiet);
    EXPECT_EQ(options.safeMode, c.safeMode);
    EXPECT_EQ(options.uninstall, c.uninstall);
    EXPECT_EQ(options.removeAll, c.removeAll);
    EXPECT_EQ(options.bonjourOption, c.bonjour);
  }
}

TEST(SetupOptions, UninstallArgumentsFollowTheFlagsInOrder) {
  // /safemode appears because quiet implies it, and /all comes last although /REMOVEALL was given
  // first.
  EXPECT_EQ(uninstallArguments(parseSetupArguments({L"/REMOVEALL", L"/QUIET"})), L"/setup /quiet /safemode /all");
  EXPECT_EQ(uninstallArguments(parseSetupArguments({L"/UNINSTALL", L"/SAFEMODE"})), L"/setup /safemode");
  EXPECT_EQ(uninstallArguments(parseSetupArguments({L"/UNINSTALL"})), L"/setup");
}

TEST(SetupOptions, UninstallPathGetsOneBackslash) {
  EXPECT_EQ(uninstallProgramPath(L"C:\\Varlo"), L"C:\\Varlo\\Install\\Uninstall.exe");
  EXPECT_EQ(uninstallProgramPath(L"C:\\Varlo\\"), L"C:\\Varlo\\Install\\Uninstall.exe");
}

TEST(StartupGates, RefuseInTheirOrder) {
  struct GateCase {
    StartupFacts facts;
    StartupGate expected;
  };
  // The third row fails every gate at once, which shows that the single-instance check wins.
  const GateCase cases[] = {
      {{false, 1, 10, true, true}, StartupGate::kPassed},
      {{false, 3, 10, true, true}, StartupGate::kPassed},
      {{true, 0, 6, false, false}, StartupGate::kSingleInstance},
      {{false, 0, 10, true, true}, StartupGate::kWindowsVersion},
      {{false, 1, 6, false, true}, StartupGate::kWindowsVersion},  // Windows 8.1: the version gate comes first
      {{false, 1, 10, false, true}, StartupGate::kWindows64},      // a 32-bit Windows 10
      {{false, 1, 10, true, false}, StartupGate::kAdministrator},
  };
  for (const GateCase& c : cases) EXPECT_EQ(firstRefusingGate(c.facts), c.expected);
}

}  // namespace
}  // namespace Kestro
