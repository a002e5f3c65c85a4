// Query, stop and delete Windows services by their key name. Every function
// reports failure by its result only and closes every handle it opened; all
// may be called from any thread.
#pragma once

#include <windows.h>

#include <string_view>

namespace Kestro::vq7::win32 {

// The service's dwCurrentState (SERVICE_STOPPED .. SERVICE_PAUSED); 0 when it
// is unknown (the service is missing or cannot be queried).
DWORD service_state(std::wstring_view name);

// True when the service exists and may be opened for reading.
bool service_exists(std::wstring_view name);

// Asks the service to stop. timeout_ms 0 returns right after the request,
// INFINITE waits without limit, any other value waits at most that long and
// returns false when the service has not stopped by then. A service already
// stopped returns true without a request.
bool stop_service(std::wstring_view name, DWORD timeout_ms);

// Deletes the service; a service that cannot be opened counts as deleted.
bool delete_service(std::wstring_view name);

}  // namespace Kestro::vq7::win32
