// Test seams of SetupSeams.exe, switched on by environment variables of the
// test that starts it: KESTRO_SETUP_TEST_NOT_ADMIN=1 stands in for a user who
// is not an administrator (everyone is one under Wine);
// KESTRO_SETUP_TEST_FREE_BYTES=N gives every drive N free bytes.
//
// The restart of Windows never reaches the system here: a stand-in refuses
// it, or accepts it with KESTRO_SETUP_TEST_RESTART=accept, and appends a line
// to the file KESTRO_SETUP_TEST_RESTART_LOG names for each call: whether the
// shutdown privilege was enabled at the call, the call's arguments and the
// result it gave.
#include <windows.h>

#include <cwchar>
#include <fstream>
#include <locale>
#include <string>

#include "Kestro/vq7/system/OsVersion.h"
#include "setup/app/SystemRestart.h"
#include "setup/pages/FolderRules.h"

namespace {

ULONGLONG freeBytes = 0;
bool restartAccepted = false;
std::wstring restartLog;

BOOL WINAPI notAMember(HANDLE, PSID, PBOOL isMember) {
  *isMember = FALSE;
  return TRUE;
}

BOOL WINAPI chosenFreeSpace(LPCWSTR, PULARGE_INTEGER callerFree, PULARGE_INTEGER total, PULARGE_INTEGER totalFree) {
  if (callerFree != nullptr) callerFree->QuadPart = freeBytes;
  if (total != nullptr) total->QuadPart = freeBytes * 2;
  if (totalFree != nullptr) totalFree->QuadPart = freeBytes;
  return TRUE;
}

std::wstring environment(const wchar_t* name) {
  wchar_t value[1024] = {};
  const DWORD length = ::GetEnvironmentVariableW(name, value, 1024);
  return length > 0 && length < 1024 ? std::wstring(value, length) : std::wstring();
}

BOOL WINAPI recordedRestart(LPWSTR machine, LPWSTR message, DWORD timeoutSeconds, BOOL forceAppsClosed,
                            BOOL rebootAfterShutdown, DWORD reason) {
  const bool privilege = Kestro::isPrivilegeEnabled(SE_SHUTDOWN_NAME);
  if (!restartLog.empty()) {
    std::ofstream log(restartLog.c_str(), std::ios::app);
    log.imbue(std::locale::classic());  // Setup makes the user's locale global
    log << "privilege=" << privilege << " machine=" << (machine != nullptr) << " message=" << (message != nullptr)
        << " timeout=" << timeoutSeconds << " force=" << (forceAppsClosed != FALSE)
        << " reboot=" << (rebootAfterShutdown != FALSE) << " reason=" << std::hex << reason << std::dec
        << " result=" << restartAccepted << "\n";
  }
  if (restartAccepted) return TRUE;
  ::SetLastError(ERROR_PRIVILEGE_NOT_HELD);
  return FALSE;
}

const Kestro::RestartFunctions recordedRestartFunctions = {&recordedRestart};

struct InstallSeams {
  InstallSeams() {
    if (environment(L"KESTRO_SETUP_TEST_NOT_ADMIN") == L"1")
      Kestro::vq7::win32::set_check_token_membership_for_testing(&notAMember);
    const std::wstring bytes = environment(L"KESTRO_SETUP_TEST_FREE_BYTES");
    if (!bytes.empty()) {
      freeBytes = std::wcstoull(bytes.c_str(), nullptr, 10);
      Kestro::setDiskFreeSpaceForTesting(&chosenFreeSpace);
    }
    restartAccepted = environment(L"KESTRO_SETUP_TEST_RESTART") == L"accept";
    restartLog = environment(L"KESTRO_SETUP_TEST_RESTART_LOG");
    Kestro::setRestartFunctionsForTesting(&recordedRestartFunctions);
  }
} installSeams;

}  // namespace
