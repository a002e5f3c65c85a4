/*
 * Keeps a private copy of the name and gives derived locks a default counted Unlock that releases
 * nothing.
 */
#include "platform/core/SyncObject.h"

#include <cwchar>
#include <new>

IMPLEMENT_DYNAMIC(CSyncObject, CObject)

CSyncObject::CSyncObject(LPCWSTR pstrName) {
  if (pstrName == nullptr) return;
  const size_t nLength = std::wcslen(pstrName);
  m_pstrName = new WCHAR[nLength + 1];
  std::wmemcpy(m_pstrName, pstrName, nLength + 1);
}

CSyncObject::~CSyncObject() { delete[] m_pstrName; }

BOOL CSyncObject::Unlock(LONG lCount, LPLONG lpPrevCount) {
  // No count is kept, so lCount itself is reported.
  if (lpPrevCount != nullptr) *lpPrevCount = lCount;
  return TRUE;
}
