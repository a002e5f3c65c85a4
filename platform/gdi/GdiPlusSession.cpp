/*
 * Binds GDI+ at run time. Load resolves the two entry points and stores them only once both are
 * found, Start calls the first and keeps its token, and Stop and Unload undo these steps in
 * reverse. Each of the four tests the state first, so a repeated call does nothing.
 */
#include "platform/gdi/GdiPlusSession.h"

namespace {

// The flat start-up records, declared here so that nothing needs the C++
// GDI+ headers to start and stop the library.
struct StartupInput {
  UINT32 GdiplusVersion;
  void* DebugEventCallback;
  BOOL SuppressBackgroundThread;
  BOOL SuppressExternalCodecs;
};
struct StartupOutput {
  int(WINAPI* NotificationHook)(ULONG_PTR*);
  void(WINAPI* NotificationUnhook)(ULONG_PTR);
};
using StartupFn = int(WINAPI*)(ULONG_PTR*, const StartupInput*, StartupOutput*);
using ShutdownFn = void(WINAPI*)(ULONG_PTR);

template <class Function>
Function AsFunction(FARPROC proc) {
  // The cast leaves the address as it is, so Function must match the export's real signature and
  // calling convention.
  return reinterpret_cast<Function>(reinterpret_cast<void (*)()>(proc));
}

}  // namespace

CGdiPlusSession::~CGdiPlusSession() { Unload(); }

BOOL CGdiPlusSession::Load() {
  if (m_hModule) return TRUE;
  HMODULE hModule = ::LoadLibraryExW(L"GdiPlus.dll", nullptr, LOAD_LIBRARY_SEARCH_SYSTEM32);
  if (!hModule) return FALSE;
  FARPROC pfnStartup = ::GetProcAddress(hModule, "GdiplusStartup");
  FARPROC pfnShutdown = ::GetProcAddress(hModule, "GdiplusShutdown");
  if (!pfnStartup || !pfnShutdown) {
    ::FreeLibrary(hModule);
    return FALSE;
  }
  m_hModule = hModule;
  m_pfnStartup = pfnStartup;
  m_pfnShutdown = pfnShutdown;
  return TRUE;
}

BOOL CGdiPlusSession::Start(BOOL bSuppressBackgroundThread) {
  if (m_bStarted) return TRUE;
  if (!Load()) return FALSE;
  const StartupInput input{1, nullptr, bSuppressBackgroundThread, FALSE};
  StartupOutput output{};
  ULONG_PTR token = 0;
  if (AsFunction<StartupFn>(m_pfnStartup)(&token, &input, &output) != 0) return FALSE;
  m_bStarted = TRUE;
  m_token = token;
  // The unhook function is kept only when the hook call succeeded, so Stop never undoes a hook
  // that was not set.
  if (bSuppressBackgroundThread && output.NotificationHook && output.NotificationHook(&m_hookToken) == 0)
    m_pfnUnhook = output.NotificationUnhook;
  return TRUE;
}

void CGdiPlusSession::Stop() {
  if (!m_bStarted) return;
  // The hook is undone while GDI+ still runs, and both calls need the library's code, so Unload
  // frees it only after Stop.
  if (m_pfnUnhook) m_pfnUnhook(m_hookToken);
  AsFunction<ShutdownFn>(m_pfnShutdown)(m_token);
  m_pfnUnhook = nullptr;
  m_hookToken = 0;
  m_token = 0;
  m_bStarted = FALSE;
}

void CGdiPlusSession::Unload() {
  Stop();
  if (!m_hModule) return;
  ::FreeLibrary(m_hModule);
  m_hModule = nullptr;
  m_pfnStartup = nullptr;
  m_pfnShutdown = nullptr;
}

FARPROC CGdiPlusSession::GetProcAddress(LPCSTR lpszName) const {
  return m_hModule ? ::GetProcAddress(m_hModule, lpszName) : nullptr;
}
