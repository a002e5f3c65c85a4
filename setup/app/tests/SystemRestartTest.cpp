// Restarting Windows after an installation: the shutdown privilege is on
// exactly for the call, whatever Windows answers. The system's call is
// replaced here: a test must not restart the machine it runs on.
#include <gtest/gtest.h>

#include "setup/app/SystemRestart.h"

namespace Kestro {
namespace {

struct Seen {
  int calls = 0;
  bool privilegeEnabled = false;
  DWORD timeout = 0;
  BOOL force = FALSE;
  BOOL reboot = FALSE;
  DWORD reason = 0;
  bool machineNamed = true;
};
Seen seen;
BOOL answer = FALSE;

BOOL WINAPI standInShutdown(LPWSTR machine, LPWSTR, DWORD timeout, BOOL force, BOOL reboot, DWORD reason) {
  seen = {seen.calls + 1, isPrivilegeEnabled(SE_SHUTDOWN_NAME), timeout, force, reboot, reason, machine != nullptr};
  return answer;
}

const RestartFunctions standIn = {&standInShutdown};

TEST(SystemRestart, AsksWindowsWithTheShutdownPrivilegeOnAndPutsTheTokenBack) {
  // An administrator's token holds the privilege switched off.
  const bool before = isPrivilegeEnabled(SE_SHUTDOWN_NAME);
  EXPECT_FALSE(before);
  const RestartFunctions* previous = setRestartFunctionsForTesting(&standIn);
  for (const BOOL accepted : {TRUE, FALSE}) {
    answer = accepted;
    seen = {};
    EXPECT_EQ(restartWindows(), accepted != FALSE);
    EXPECT_EQ(seen.calls, 1);
    EXPECT_TRUE(seen.privilegeEnabled);
    EXPECT_FALSE(seen.machineNamed);
    EXPECT_EQ(seen.timeout, 2u);
    EXPECT_TRUE(seen.force);
    EXPECT_TRUE(seen.reboot);
    EXPECT_EQ(seen.reason, 0x80030002u);
    EXPECT_EQ(isPrivilegeEnabled(SE_SHUTDOWN_NAME), before);
  }
  setRestartFunctionsForTesting(previous);
}

TEST(SystemRestart, ScopedPrivilegeKeepsAPrivilegeThatWasAlreadyOn) {
  {
    ScopedPrivilege outer(SE_SHUTDOWN_NAME);
    ASSERT_TRUE(outer.enabled());
    {
      ScopedPrivilege inner(SE_SHUTDOWN_NAME);
      EXPECT_TRUE(inner.enabled());
    }
    EXPECT_TRUE(isPrivilegeEnabled(SE_SHUTDOWN_NAME));
  }
  ScopedPrivilege unknown(L"SeNoSuchPrivilege");
  EXPECT_FALSE(unknown.enabled());
}

}  // namespace
}  // namespace Kestro
