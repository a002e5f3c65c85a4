#pragma once
// The replacements of CreateThread (hook ids 88-90: the kernel's export and
// the two process-thread API sets): while a skin is enabled and the manager
// applies itself to new threads (auto-apply threads), the new thread starts
// in KTPSkinThreadStartThunk, which installs its window-creation hook before
// the caller's start routine runs, so the windows it creates get their skin
// objects. Otherwise the system starts the thread unchanged.
//
// The rows are installed only while the manager's hookThreadCreation is on
// (see CKTPSkinManagerLegacyApiHook::InstallHooks). Any thread; neither the
// replacement nor the thunk waits for the manager's lock.

#include <windows.h>

// The replacement for hook id 88, 89 or 90; null for other ids.
void* KTPSkinCreateThreadReplacement(int nId);
// Whether an id is one of the three CreateThread rows.
constexpr bool KTPSkinIsCreateThreadHook(int nId) { return nId >= 88 && nId <= 90; }

// The start routine of redirected threads. lpParameter is the start record
// the replacement allocated; the thunk frees it, enables skinning on the new
// thread and returns the caller's start routine's exit code.
DWORD WINAPI KTPSkinThreadStartThunk(LPVOID lpParameter);
