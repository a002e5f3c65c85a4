#pragma once
// Restarting Windows when an installation asked for it and the user agreed.
//
// InitiateSystemShutdownExW needs the shutdown privilege, which an
// administrator's token holds but keeps disabled: without enabling it the
// call fails and nothing restarts. restartWindows enables it on the process
// token for the call only and puts the token back as it was.
//
// The call goes through a table that tests replace: a test must never restart
// the machine (or the test prefix) it runs on. UI thread; the table is set
// before the sequence runs.

#include <windows.h>

#include "Kestro/vq7/system/ScopedHandles.h"

namespace Kestro {

struct RestartFunctions {
  BOOL(WINAPI* initiateSystemShutdownEx)
  (LPWSTR machine, LPWSTR message, DWORD timeoutSeconds, BOOL forceAppsClosed, BOOL rebootAfterShutdown, DWORD reason);
};

// The system's functions, or the table a test set.
const RestartFunctions& restartFunctions();
// Replaces the table (null restores the system's); returns the previous one.
const RestartFunctions* setRestartFunctionsForTesting(const RestartFunctions* functions);

// Planned, application: installation.
inline constexpr DWORD kRestartReason = 0x80030002;
inline constexpr DWORD kRestartDelaySeconds = 2;

// Asks Windows to restart this computer in two seconds, closing applications
// without asking. True when Windows accepted; false leaves everything running.
bool restartWindows();

// Enables one privilege of the process token while it lives; the destructor
// puts back the state it had. enabled() is false when the token lacks the
// privilege or could not be changed.
class ScopedPrivilege {
 public:
  explicit ScopedPrivilege(const wchar_t* name);
  ~ScopedPrivilege();
  ScopedPrivilege(const ScopedPrivilege&) = delete;
  ScopedPrivilege& operator=(const ScopedPrivilege&) = delete;
  bool enabled() const { return enabled_; }

 private:
  vq7::win32::scoped_handle token_;
  TOKEN_PRIVILEGES previous_{};
  bool enabled_ = false;
};

// Whether the process token holds the privilege enabled right now.
bool isPrivilegeEnabled(const wchar_t* name);

}  // namespace Kestro
