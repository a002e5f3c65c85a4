#pragma once
// CKTPWinEventHook: one out-of-context WinEvent hook of this process (all
// its threads), for the frame hook that watches z-order changes.
//
// The two system functions are looked up by name in user32 when the object
// is built; where the system has none the hook is simply never set. The
// object owns the hook handle: RemoveEventHook, or the destructor, unhooks.
// The callback may run on any thread of the process that pumps messages.

#include <windows.h>

class CKTPWinEventHook {
 public:
  using PFNSETWINEVENTHOOK = HWINEVENTHOOK(WINAPI*)(DWORD eventMin, DWORD eventMax, HMODULE hmodWinEventProc,
                                                   WINEVENTPROC pfnWinEventProc, DWORD idProcess, DWORD idThread,
                                                   DWORD dwFlags);
  using PFNUNHOOKWINEVENT = BOOL(WINAPI*)(HWINEVENTHOOK hWinEventHook);

  CKTPWinEventHook();
  // With the functions given (either may be null: the hook is then off).
  CKTPWinEventHook(PFNSETWINEVENTHOOK pfnSet, PFNUNHOOKWINEVENT pfnUnhook);
  virtual ~CKTPWinEventHook();
  CKTPWinEventHook(const CKTPWinEventHook&) = delete;
  CKTPWinEventHook& operator=(const CKTPWinEventHook&) = delete;

  // Hooks eventMin..eventMax for this process when no hook is held yet.
  void SetEventHook(DWORD eventMin, DWORD eventMax, WINEVENTPROC pfnProc);
  // Unhooks when a hook is held.
  void RemoveEventHook();

  HWINEVENTHOOK GetHook() const { return m_hHook; }
  // Whether the system offers both functions.
  BOOL IsAvailable() const { return m_pfnSetWinEventHook && m_pfnUnhookWinEvent; }

 private:
  HWINEVENTHOOK m_hHook = nullptr;
  PFNSETWINEVENTHOOK m_pfnSetWinEventHook = nullptr;
  PFNUNHOOKWINEVENT m_pfnUnhookWinEvent = nullptr;
};
