// A minimal Windows service that manages itself:
//   standin_service install [name] [stopDelayMs]   create (demand start)
//   standin_service start [name]                   start and wait until running
//   standin_service stop [name]                    stop and wait until stopped
//   standin_service uninstall [name]               delete
//   standin_service service <name> <stopDelayMs>   the service process itself
// The name defaults to the SERVICE_NAME setting, else "Kestro.Standin.Service".
// A stop delay makes the service report "stop pending" for that long, which
// lets tests see a stop that outlasts its time-out. Exit code 0 on success,
// else the Windows error; with the EXIT setting every command fails with it,
// with START_EXIT only "start".
#include "tests/standins/StandinCommon.h"

#include <windows.h>

#include <cwchar>
#include <string>

namespace {

std::wstring g_serviceName;
DWORD g_stopDelay = 0;
SERVICE_STATUS_HANDLE g_statusHandle = nullptr;
HANDLE g_stopEvent = nullptr;

class ScopedServiceHandle {
 public:
  explicit ScopedServiceHandle(SC_HANDLE handle) : handle_(handle) {}
  ~ScopedServiceHandle() {
    if (handle_) CloseServiceHandle(handle_);
  }
  ScopedServiceHandle(const ScopedServiceHandle&) = delete;
  ScopedServiceHandle& operator=(const ScopedServiceHandle&) = delete;
  SC_HANDLE get() const { return handle_; }
  explicit operator bool() const { return handle_ != nullptr; }

 private:
  SC_HANDLE handle_;
};

void reportStatus(DWORD state, DWORD waitHint) {
  SERVICE_STATUS status = {};
  status.dwServiceType = SERVICE_WIN32_OWN_PROCESS;
  status.dwCurrentState = state;
  status.dwControlsAccepted = state == SERVICE_RUNNING ? SERVICE_ACCEPT_STOP : 0;
  status.dwWaitHint = waitHint;
  SetServiceStatus(g_statusHandle, &status);
}

DWORD WINAPI controlHandler(DWORD control, DWORD, LPVOID, LPVOID) {
  if (control == SERVICE_CONTROL_STOP) {
    reportStatus(SERVICE_STOP_PENDING, g_stopDelay + 1000);
    SetEvent(g_stopEvent);
  }
  return NO_ERROR;
}

void WINAPI serviceMain(DWORD, LPWSTR*) {
  g_statusHandle = RegisterServiceCtrlHandlerExW(g_serviceName.c_str(), controlHandler, nullptr);
  if (!g_statusHandle) return;
  g_stopEvent = CreateEventW(nullptr, TRUE, FALSE, nullptr);
  reportStatus(SERVICE_RUNNING, 0);
  WaitForSingleObject(g_stopEvent, INFINITE);
  if (g_stopDelay) Sleep(g_stopDelay);
  CloseHandle(g_stopEvent);
  reportStatus(SERVICE_STOPPED, 0);
}

DWORD waitForState(SC_HANDLE service, DWORD wanted, DWORD timeoutMs) {
  DWORD start = GetTickCount();
  for (;;) {
    SERVICE_STATUS status = {};
    if (!QueryServiceStatus(service, &status)) return GetLastError();
    if (status.dwCurrentState == wanted) return 0;
    if (GetTickCount() - start >= timeoutMs) return WAIT_TIMEOUT;
    Sleep(20);
  }
}

std::wstring ownPath() {
  wchar_t path[32768];
  DWORD n = GetModuleFileNameW(nullptr, path, 32768);
  return std::wstring(path, n);
}

DWORD install(const std::wstring& name, DWORD stopDelay) {
  ScopedServiceHandle manager(OpenSCManagerW(nullptr, nullptr, SC_MANAGER_ALL_ACCESS));
  if (!manager) return GetLastError();
  std::wstring command = L"\"" + ownPath() + L"\" service \"" + name + L"\" " + std::to_wstring(stopDelay);
  ScopedServiceHandle service(CreateServiceW(manager.get(), name.c_str(), name.c_str(), SERVICE_ALL_ACCESS,
                                             SERVICE_WIN32_OWN_PROCESS, SERVICE_DEMAND_START, SERVICE_ERROR_NORMAL,
                                             command.c_str(), nullptr, nullptr, nullptr, nullptr, nullptr));
  if (!service) {
    DWORD error = GetLastError();
    return error == ERROR_SERVICE_EXISTS ? 0 : error;
  }
  return 0;
}

DWORD control(const std::wstring& verb, const std::wstring& name) {
  ScopedServiceHandle manager(OpenSCManagerW(nullptr, nullptr, SC_MANAGER_ALL_ACCESS));
  if (!manager) return GetLastError();
  ScopedServiceHandle service(OpenServiceW(manager.get(), name.c_str(), SERVICE_ALL_ACCESS));
  if (!service) return GetLastError();
  if (verb == L"start") {
    if (!StartServiceW(service.get(), 0, nullptr)) {
      DWORD error = GetLastError();
      if (error != ERROR_SERVICE_ALREADY_RUNNING) return error;
    }
    return waitForState(service.get(), SERVICE_RUNNING, 10000);
  }
  if (verb == L"stop") {
    SERVICE_STATUS status = {};
    if (!ControlService(service.get(), SERVICE_CONTROL_STOP, &status)) {
      DWORD error = GetLastError();
      if (error != ERROR_SERVICE_NOT_ACTIVE) return error;
      return 0;
    }
    return waitForState(service.get(), SERVICE_STOPPED, 30000);
  }
  if (verb == L"uninstall") {
    return DeleteService(service.get()) ? 0 : GetLastError();
  }
  return ERROR_INVALID_PARAMETER;
}

}  // namespace

int wmain(int argc, wchar_t** argv) {
  std::wstring verb = argc > 1 ? argv[1] : L"";
  if (verb == L"service" && argc > 2) {
    g_serviceName = argv[2];
    g_stopDelay = argc > 3 ? std::wcstoul(argv[3], nullptr, 10) : 0;
    SERVICE_TABLE_ENTRYW table[] = {{g_serviceName.data(), serviceMain}, {nullptr, nullptr}};
    return StartServiceCtrlDispatcherW(table) ? 0 : static_cast<int>(GetLastError());
  }

  standin::recordRun();
  // A service program that fails: EXIT set makes every command end with
  // that code before doing anything.
  if (const unsigned long refused = standin::settingNumber(L"EXIT", 0)) return static_cast<int>(refused);
  // A service that installs but will not start: START_EXIT fails "start" only.
  if (verb == L"start")
    if (const unsigned long refused = standin::settingNumber(L"START_EXIT", 0)) return static_cast<int>(refused);
  std::wstring name = argc > 2 ? argv[2] : standin::setting(L"SERVICE_NAME");
  if (name.empty()) name = L"Kestro.Standin.Service";
  if (verb == L"install") {
    DWORD delay = argc > 3 ? std::wcstoul(argv[3], nullptr, 10) : 0;
    return static_cast<int>(install(name, delay));
  }
  return static_cast<int>(control(verb, name));
}
