/*
 * Queries, stops and deletes Windows services by name. Each function opens its own handles and
 * closes them on return, so nothing is kept between calls. Stopping sends the request and then,
 * depending on the timeout, returns at once or polls until the service reports that it has
 * stopped.
 */
#include "Kestro/vq7/services/Services.h"

#include "Kestro/vq7/system/ScopedHandles.h"

#include <string>

namespace Kestro::vq7::win32 {
namespace {

constexpr DWORD kPollIntervalMs = 10;

// Opens the service and releases the manager at once: the service handle is
// all the callers need.
SC_HANDLE open_service(std::wstring_view name, DWORD manager_access, DWORD service_access)
{
    scoped_service_handle manager(OpenSCManagerW(nullptr, nullptr, manager_access));
    if (!manager) return nullptr;
    std::wstring key(name);
    // The caller owns the returned handle, which stays valid after the manager handle is closed.
    return OpenServiceW(manager.get(), key.c_str(), service_access);
}

}  // namespace

DWORD service_state(std::wstring_view name)
{
    scoped_service_handle service(open_service(name, GENERIC_READ, GENERIC_READ));
    // Service states start at 1, so 0 can stand for a service that could not be opened or queried.
    if (!service) return 0;
    SERVICE_STATUS status = {};
    if (!QueryServiceStatus(service.get(), &status)) return 0;
    return status.dwCurrentState;
}

bool service_exists(std::wstring_view name)
{
    scoped_service_handle service(open_service(name, GENERIC_READ, GENERIC_READ));
    return static_cast<bool>(service);
}

bool stop_service(std::wstring_view name, DWORD timeout_ms)
{
    scoped_service_handle service(open_service(name, SC_MANAGER_ALL_ACCESS, SERVICE_ALL_ACCESS));
    if (!service) return false;

    SERVICE_STATUS status = {};
    if (!QueryServiceStatus(service.get(), &status)) return false;
    if (status.dwCurrentState == SERVICE_STOPPED) return true;

    if (!ControlService(service.get(), SERVICE_CONTROL_STOP, &status)) return false;
    // A zero timeout means the request was accepted, not that the service has stopped.
    if (timeout_ms == 0) return true;

    if (timeout_ms == INFINITE) {
        while (status.dwCurrentState != SERVICE_STOPPED) {
            Sleep(kPollIntervalMs);
            if (!QueryServiceStatus(service.get(), &status)) return false;
        }
        return true;
    }

    if (status.dwCurrentState == SERVICE_STOPPED) return true;
    const DWORD start = GetTickCount();
    for (;;) {
        Sleep(kPollIntervalMs);
        if (!QueryServiceStatus(service.get(), &status)) return false;
        // The unsigned difference survives the tick counter's wrap: from 0xFFFFFFF0 to 0x10 is 32
        // ms. The deadline is tested before the state, so a stop first seen at or after it still
        // returns false.
        if (GetTickCount() - start >= timeout_ms) return false;
        if (status.dwCurrentState == SERVICE_STOPPED) return true;
    }
}

bool delete_service(std::wstring_view name)
{
    // The manager is opened here and not through open_service(), whose null result would not tell
    // a failed manager, which returns false, from a failed service open, which returns true.
    scoped_service_handle manager(OpenSCManagerW(nullptr, nullptr, SC_MANAGER_ALL_ACCESS));
    if (!manager) return false;
    std::wstring key(name);
    scoped_service_handle service(OpenServiceW(manager.get(), key.c_str(), SERVICE_ALL_ACCESS));
    manager.reset();
    if (!service) return true;
    return DeleteService(service.get()) != FALSE;
}

}  // namespace Kestro::vq7::win32
