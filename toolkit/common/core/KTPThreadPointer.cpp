#include "toolkit/common/core/KTPThreadPointer.h"

#include <winternl.h>

namespace {

constexpr DWORD kBlockSlots = sizeof(TEB::TlsSlots) / sizeof(TEB::TlsSlots[0]);

}  // namespace

CKTPThreadPointer::CKTPThreadPointer() : m_dwIndex(::TlsAlloc()) {}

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
