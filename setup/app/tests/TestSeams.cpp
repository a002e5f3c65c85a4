// Test seams of SetupSeams.exe, switched on by environment variables of the
// test that starts it: KESTRO_SETUP_TEST_NOT_ADMIN=1 stands in for a user who
// is not an administrator (everyone is one under Wine);
// KESTRO_SETUP_TEST_FREE_BYTES=N gives every drive N free bytes.
#include <windows.h>

#include <cwchar>
#include <string>

#include "Kestro/vq7/OsVersion.h"
#include "setup/pages/FolderRules.h"

namespace {

ULONGLONG freeBytes = 0;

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
  wchar_t value[64] = {};
  const DWORD length = ::GetEnvironmentVariableW(name, value, 64);
  return length > 0 && length < 64 ? std::wstring(value, length) : std::wstring();
}

struct InstallSeams {
  InstallSeams() {
    if (environment(L"KESTRO_SETUP_TEST_NOT_ADMIN") == L"1")
      Kestro::vq7::win32::set_check_token_membership_for_testing(&notAMember);
    const std::wstring bytes = environment(L"KESTRO_SETUP_TEST_FREE_BYTES");
    if (!bytes.empty()) {
      freeBytes = std::wcstoull(bytes.c_str(), nullptr, 10);
      Kestro::setDiskFreeSpaceForTesting(&chosenFreeSpace);
    }
  }
} installSeams;

}  // namespace
