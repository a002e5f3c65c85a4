/*
 * Answers type queries by climbing from a class record through its bases, comparing record
 * addresses, and finds classes by name in a separate registry chain guarded by one mutex.
 */
#include "platform/core/Object.h"

#include <cstring>
#include <mutex>

namespace {
// Built on first call, because static AFX_CLASSINIT objects in other source files may register
// before this file's statics are initialised.
std::mutex& registryLock() {
  static std::mutex lock;
  return lock;
}
CRuntimeClass* firstRegistered = nullptr;
}  // namespace

CRuntimeClass CObject::classCObject = {"CObject", static_cast<int>(sizeof(CObject)), 0xFFFF, nullptr, nullptr, nullptr};

CRuntimeClass* CObject::GetThisClass() { return &CObject::classCObject; }
CRuntimeClass* CObject::GetRuntimeClass() const { return &CObject::classCObject; }

BOOL CObject::IsKindOf(const CRuntimeClass* pClass) const { return GetRuntimeClass()->IsDerivedFrom(pClass); }

BOOL CObject::IsSerializable() const { return GetRuntimeClass()->m_wSchema != 0xFFFF; }

void CObject::Serialize(CArchive&) {}

CObject* CRuntimeClass::CreateObject() const { return m_pfnCreateObject ? m_pfnCreateObject() : nullptr; }

BOOL CRuntimeClass::IsDerivedFrom(const CRuntimeClass* pBaseClass) const {
  // Starts at the class itself, so a class counts as derived from itself; a null pBaseClass gives
  // FALSE.
  for (const CRuntimeClass* p = this; p != nullptr; p = p->GetBaseClass()) {
    if (p == pBaseClass) return TRUE;
  }
  return FALSE;
}

void AfxRegisterRuntimeClass(CRuntimeClass* pClass) {
  if (pClass == nullptr) return;
  std::lock_guard<std::mutex> guard(registryLock());
  for (CRuntimeClass* p = firstRegistered; p != nullptr; p = p->m_pNextClass) {
    // Relinking a listed record would loop the chain: with A -> B, adding B again makes B -> A ->
    // B.
    if (p == pClass) return;
  }
  pClass->m_pNextClass = firstRegistered;
  firstRegistered = pClass;
}

CRuntimeClass* CRuntimeClass::FromName(LPCSTR lpszClassName) {
  if (lpszClassName == nullptr) return nullptr;
  std::lock_guard<std::mutex> guard(registryLock());
  for (CRuntimeClass* p = firstRegistered; p != nullptr; p = p->m_pNextClass) {
    if (std::strcmp(p->m_lpszClassName, lpszClassName) == 0) return p;
  }
  return nullptr;
}

CObject* CRuntimeClass::CreateObject(LPCSTR lpszClassName) {
  // FromName has released the lock by now, so the new object's constructor may use the registry.
  CRuntimeClass* p = FromName(lpszClassName);
  return p ? p->CreateObject() : nullptr;
}
