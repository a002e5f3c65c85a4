#include "toolkit/skin/redirect/KTPSkinThreadHooks.h"

#include <bit>
#include <new>

#include "toolkit/common/core/KTPBarrier.h"
#include "toolkit/skin/redirect/KTPSkinHookSupport.h"
#include "toolkit/skin/manager/KTPSkinManager.h"
#include "toolkit/skin/redirect/KTPSkinManagerApiHook.h"

namespace {

// What the new thread needs to run the caller's routine: pointer-sized
// fields, lives from the CreateThread call until the thread starts.
struct KTP_SKINTHREAD_START {
  LPTHREAD_START_ROUTINE pfnStart;
  LPVOID lpParameter;
};

using PFN_CREATETHREAD = HANDLE(WINAPI*)(LPSECURITY_ATTRIBUTES, SIZE_T, LPTHREAD_START_ROUTINE, LPVOID, DWORD,
                                         LPDWORD);

HANDLE CreateThreadBody(int nId, LPSECURITY_ATTRIBUTES lpAttributes, SIZE_T cbStack, LPTHREAD_START_ROUTINE pfnStart,
                        LPVOID lpParameter, DWORD dwFlags, LPDWORD lpThreadId) {
  CKTPSkinManagerLegacyApiFunction* pFunction = KTPSkinHookFunction(nId);
  if (!pFunction) return nullptr;
  const auto pfnSystem = pFunction->System<PFN_CREATETHREAD>();
  if (pfnStart && KTPSkinHookIsActive(pFunction)) {
    // The manager's state is read without its lock, and no lock is held
    // over the system call: threads are made by code that a skin change is
    // waiting for (the sound thread, which the load stops, makes one inside
    // PlaySound), and waiting here for that change would never end.
    CKTPSkinManager* pManager = CKTPSkinManager::GetCurrentIfAny();
    if (pManager && pManager->IsEnabled() && pManager->GetAutoApplyThreads()) {
      // Without memory for the record the thread still starts, unskinned.
      if (auto* pStart = new (std::nothrow) KTP_SKINTHREAD_START{pfnStart, lpParameter}) {
        const HANDLE hThread =
            pfnSystem(lpAttributes, cbStack, &KTPSkinThreadStartThunk, pStart, dwFlags, lpThreadId);
        // A thread that was never made will not free its record.
        if (!hThread) {
          const DWORD dwError = ::GetLastError();
          delete pStart;
          ::SetLastError(dwError);
        }
        return hThread;
      }
    }
  }
  return pfnSystem(lpAttributes, cbStack, pfnStart, lpParameter, dwFlags, lpThreadId);
}

template <int nId>
HANDLE WINAPI CreateThreadHook(LPSECURITY_ATTRIBUTES lpAttributes, SIZE_T cbStack, LPTHREAD_START_ROUTINE pfnStart,
                               LPVOID lpParameter, DWORD dwFlags, LPDWORD lpThreadId) {
  return KTPBarrier("CreateThread", ktpBarrierRedirected, nullptr, [&] {
    return CreateThreadBody(nId, lpAttributes, cbStack, pfnStart, lpParameter, dwFlags, lpThreadId);
  });
}

}  // namespace

void* KTPSkinCreateThreadReplacement(int nId) {
  switch (nId) {
    case 88:
      return std::bit_cast<void*>(&CreateThreadHook<88>);
    case 89:
      return std::bit_cast<void*>(&CreateThreadHook<89>);
    case 90:
      return std::bit_cast<void*>(&CreateThreadHook<90>);
    default:
      return nullptr;
  }
}

DWORD WINAPI KTPSkinThreadStartThunk(LPVOID lpParameter) {
  auto* pStart = static_cast<KTP_SKINTHREAD_START*>(lpParameter);
  if (!pStart) return 0;
  const LPTHREAD_START_ROUTINE pfnStart = pStart->pfnStart;
  const LPVOID lpStartParameter = pStart->lpParameter;
  delete pStart;
  // Nothing of the skin may unwind into the caller's thread: a thread that
  // cannot be skinned still runs. The creation hook belongs to this thread
  // alone, so it is installed without the manager's lock: a thread started
  // while a skin change holds that lock, by code the change waits for,
  // would otherwise wait for it forever.
  KTPBarrier("SkinThreadStart", ktpBarrierCallback, [] {
    if (CKTPSkinManager* pManager = CKTPSkinManager::GetCurrentIfAny()) pManager->EnableCurrentThread();
  });
  return pfnStart(lpStartParameter);
}
