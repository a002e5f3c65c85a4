/*
 * Restarts Windows with the shutdown privilege requested just around the call. ScopedPrivilege
 * turns a privilege on in the process token and puts the former state back when destroyed;
 * restartWindows holds one while it calls through the function table behind current. That table
 * can be replaced, so the restart path can run without a real restart. isPrivilegeEnabled reads
 * the token on its own and changes nothing.
 */
#include "setup/app/SystemRestart.h"

#include <vector>

namespace Kestro {
namespace {

using vq7::win32::scoped_handle;

const RestartFunctions kSystemFunctions = {&::InitiateSystemShutdownExW};
const RestartFunctions* current = &kSystemFunctions;

}  // namespace

const RestartFunctions& restartFunctions() { return *current; }

// Keeps the pointer, not a copy, so the table must live until it is replaced; nullptr brings the
// system function back. Passing the returned pointer in later restores the former table.
const RestartFunctions* setRestartFunctionsForTesting(const RestartFunctions* functions) {
  const RestartFunctions* previous = current;
  current = functions != nullptr ? functions : &kSystemFunctions;
  return previous;
}

ScopedPrivilege::ScopedPrivilege(const wchar_t* name) {
  TOKEN_PRIVILEGES wanted{};
  wanted.PrivilegeCount = 1;
  wanted.Privileges[0].Attributes = SE_PRIVILEGE_ENABLED;
  if (!::LookupPrivilegeValueW(nullptr, name, &wanted.Privileges[0].Luid)) return;
  if (!::OpenProcessToken(::GetCurrentProcess(), TOKEN_ADJUST_PRIVILEGES | TOKEN_QUERY, token_.receive())) return;
  DWORD size = sizeof previous_;
  // Succeeds without enabling anything when the token lacks the privilege.
  if (!::AdjustTokenPrivileges(token_.get(), FALSE, &wanted, sizeof previous_, &previous_, &size)) {
    // Zero entries tell the destructor that there is nothing to put back.
    previous_.PrivilegeCount = 0;
    return;
  }
  // The last error has to be read before another call can change it: a TRUE return may come with
  // ERROR_NOT_ALL_ASSIGNED.
  enabled_ = ::GetLastError() == ERROR_SUCCESS;
}

ScopedPrivilege::~ScopedPrivilege() {
  // previous_ lists only what the adjustment changed: nothing when the
  // privilege was enabled already.
  if (token_ && previous_.PrivilegeCount > 0)
    ::AdjustTokenPrivileges(token_.get(), FALSE, &previous_, 0, nullptr, nullptr);
}

bool isPrivilegeEnabled(const wchar_t* name) {
  LUID luid{};
  if (!::LookupPrivilegeValueW(nullptr, name, &luid)) return false;
  scoped_handle token;
  if (!::OpenProcessToken(::GetCurrentProcess(), TOKEN_QUERY, token.receive())) return false;
  // The first query has no buffer and serves to learn the size; if it stays 0, the answer is
  // false.
  DWORD size = 0;
  ::GetTokenInformation(token.get(), TokenPrivileges, nullptr, 0, &size);
  std::vector<BYTE> buffer(size);
  if (size == 0 || !::GetTokenInformation(token.get(), TokenPrivileges, buffer.data(), size, &size)) return false;
  const auto* privileges = reinterpret_cast<const TOKEN_PRIVILEGES*>(buffer.data());
  for (DWORD i = 0; i < privileges->PrivilegeCount; ++i) {
    const LUID_AND_ATTRIBUTES& entry = privileges->Privileges[i];
    if (entry.Luid.LowPart == luid.LowPart && entry.Luid.HighPart == luid.HighPart)
      return (entry.Attributes & SE_PRIVILEGE_ENABLED) != 0;
  }
  return false;
}

bool restartWindows() {
  // A named object, so that the privilege lasts until the shutdown call has returned. Whether
  // enabling it worked is not tested here; a refusal shows in that call's result.
  const ScopedPrivilege shutdown(SE_SHUTDOWN_NAME);
  return restartFunctions().initiateSystemShutdownEx(nullptr, nullptr, kRestartDelaySeconds, TRUE, TRUE,
                                                     kRestartReason) != FALSE;
}

}  // namespace Kestro
