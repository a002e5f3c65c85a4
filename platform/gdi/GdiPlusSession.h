#pragma once
// CGdiPlusSession: GDI+ for as long as the object lives. The library is
// taken from the system folder only: the programs run elevated from download
// folders, where a "GdiPlus.dll" planted beside them must never load.
//
// The object holds one reference on the library and, once started, one
// GDI+ token; the destructor gives back both (shut down, then free). Several
// sessions may run at once: GDI+ counts its tokens and the loader its
// references. Not thread-safe: a session shared between threads is guarded
// by its owner.

#include <windows.h>

class CGdiPlusSession {
 public:
  CGdiPlusSession() = default;
  ~CGdiPlusSession();
  CGdiPlusSession(const CGdiPlusSession&) = delete;
  CGdiPlusSession& operator=(const CGdiPlusSession&) = delete;

  // Loads the library. FALSE, holding nothing, when it or its start-up and
  // shutdown functions are missing. TRUE at once when already loaded.
  BOOL Load();
  // Starts GDI+ (loading first). With bSuppressBackgroundThread GDI+ makes no
  // thread of its own and its notification hook runs instead. FALSE when the
  // library is missing or GDI+ refuses to start; the library stays loaded
  // then, and a later call may try again. TRUE at once when already started.
  BOOL Start(BOOL bSuppressBackgroundThread = FALSE);
  // Shuts GDI+ down when this session started it; the library stays loaded.
  void Stop();
  // Stop, then give back the library.
  void Unload();

  BOOL IsStarted() const { return m_bStarted; }
  // The library while loaded, else null.
  HMODULE GetModule() const { return m_hModule; }
  // A function of the loaded library; null when unloaded or missing.
  FARPROC GetProcAddress(LPCSTR lpszName) const;

 private:
  using NotificationUnhookFn = void(WINAPI*)(ULONG_PTR);

  HMODULE m_hModule = nullptr;
  FARPROC m_pfnStartup = nullptr;
  FARPROC m_pfnShutdown = nullptr;
  BOOL m_bStarted = FALSE;
  ULONG_PTR m_token = 0;
  ULONG_PTR m_hookToken = 0;
  NotificationUnhookFn m_pfnUnhook = nullptr;
};
