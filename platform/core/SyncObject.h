#pragma once
// CSyncObject: the base of the library's synchronisation objects.
//
// A synchronisation object is locked and unlocked through these virtual
// operations, so that code written against the base can be handed a real
// lock or one that does nothing. The name is kept for diagnostics only; the
// base owns no kernel object. Lock with a timeout returns FALSE when the
// lock could not be taken in time.

#include <windows.h>

#include "platform/core/Object.h"

class CSyncObject : public CObject {
  DECLARE_DYNAMIC(CSyncObject)
 public:
  explicit CSyncObject(LPCWSTR pstrName);
  ~CSyncObject() override;
  CSyncObject(const CSyncObject&) = delete;
  CSyncObject& operator=(const CSyncObject&) = delete;

  virtual BOOL Lock(DWORD dwTimeout = INFINITE) = 0;
  virtual BOOL Unlock() = 0;
  // Releases lCount holds; lpPrevCount, when given, receives the count held
  // before. Objects without a count answer TRUE.
  virtual BOOL Unlock(LONG lCount, LPLONG lpPrevCount = nullptr);

  LPCWSTR GetName() const { return m_pstrName; }

 private:
  // A copy of the name, freed with the object; null for an unnamed object.
  LPWSTR m_pstrName = nullptr;
};
