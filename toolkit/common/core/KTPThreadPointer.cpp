#include "toolkit/common/core/KTPThreadPointer.h"

#include <winternl.h>

#include <algorithm>
#include <atomic>

namespace {

constexpr DWORD kBlockSlots = sizeof(TEB::TlsSlots) / sizeof(TEB::TlsSlots[0]);

// The pointers with a clean-up. An entry is written once, then published
// by its flag; the thread-end callback reads only published entries.
struct CleanUp {
  const CKTPThreadPointer* pPointer;
  CKTPThreadPointer::ThreadEndFunction pfnThreadEnd;
};
CleanUp g_cleanUps[CKTPThreadPointer::kMaxCleanUps];
std::atomic<bool> g_bPublished[CKTPThreadPointer::kMaxCleanUps];
std::atomic<int> g_nCleanUps{0};

void RegisterCleanUp(const CKTPThreadPointer* pPointer, CKTPThreadPointer::ThreadEndFunction pfnThreadEnd) {
  const int n = g_nCleanUps.fetch_add(1);
  if (n >= CKTPThreadPointer::kMaxCleanUps) return;
  g_cleanUps[n] = {pPointer, pfnThreadEnd};
  g_bPublished[n].store(true, std::memory_order_release);
}

// Fiber-local storage would call back when the fiber that stored a value is
// deleted, while its thread, on another fiber, still uses the value, and not
// at all when the thread ends on a fiber that stored none; the image's TLS
// callbacks are called at the end of every thread, whatever fiber it runs.
void NTAPI OnTlsCallback(PVOID, DWORD dwReason, PVOID) {
  if (dwReason != DLL_THREAD_DETACH) return;
  const int nCount = std::min(g_nCleanUps.load(), CKTPThreadPointer::kMaxCleanUps);
  for (int i = 0; i < nCount; ++i) {
    if (!g_bPublished[i].load(std::memory_order_acquire)) continue;
    const CleanUp& cleanUp = g_cleanUps[i];
    if (void* pValue = cleanUp.pPointer->Get()) {
      cleanUp.pPointer->Set(nullptr);
      cleanUp.pfnThreadEnd(pValue);
    }
  }
}

}  // namespace

// Among the image's TLS callbacks, which the runtime's TLS directory lists
// from the sections .CRT$XLA to .CRT$XLZ; kept by the linker as they are.
extern "C" __attribute__((section(".CRT$XLF"), used)) const PIMAGE_TLS_CALLBACK g_pfnKTPThreadEndCallback =
    &OnTlsCallback;

CKTPThreadPointer::CKTPThreadPointer(ThreadEndFunction pfnThreadEnd) : m_dwIndex(::TlsAlloc()) {
  if (pfnThreadEnd && m_dwIndex != TLS_OUT_OF_INDEXES) RegisterCleanUp(this, pfnThreadEnd);
}

void* CKTPThreadPointer::Get() const {
  if (m_dwIndex < kBlockSlots) return NtCurrentTeb()->TlsSlots[m_dwIndex];
  if (m_dwIndex == TLS_OUT_OF_INDEXES) return nullptr;
  const DWORD dwError = ::GetLastError();
  void* pValue = ::TlsGetValue(m_dwIndex);
  ::SetLastError(dwError);
  return pValue;
}

BOOL CKTPThreadPointer::Set(void* pValue) const {
  if (m_dwIndex == TLS_OUT_OF_INDEXES) return FALSE;
  const DWORD dwError = ::GetLastError();
  const BOOL bSet = ::TlsSetValue(m_dwIndex, pValue);
  ::SetLastError(dwError);
  return bSet;
}
