/*
 * Gives each thread a private map of slot values, found through one system TLS index. Slot calls
 * go through GetThreadMap, which makes the map on demand, and then read or write that map without
 * a lock, as they reach only the calling thread's own. The lock guards just m_maps, the record of
 * live maps that the registry's destructor walks to free those still left.
 */
#include "toolkit/common/core/KTPThreadLocal.h"

CKTPThreadSlotRegistry::CKTPThreadSlotRegistry() : m_dwTlsIndex(::TlsAlloc()) {}

CKTPThreadSlotRegistry::~CKTPThreadSlotRegistry() {
  CKTPLockGuard guard(m_cs);
  if (m_dwTlsIndex != TLS_OUT_OF_INDEXES) ::TlsFree(m_dwTlsIndex);
  POSITION pos = m_maps.GetStartPosition();
  while (pos) {
    void* pKey = nullptr;
    void* pValue = nullptr;
    m_maps.GetNextAssoc(pos, pKey, pValue);
    delete static_cast<ThreadMap*>(pValue);
  }
  m_maps.RemoveAll();
}

CKTPThreadSlotRegistry::ThreadMap* CKTPThreadSlotRegistry::PeekThreadMap() const {
  if (m_dwTlsIndex == TLS_OUT_OF_INDEXES) return nullptr;
  return static_cast<ThreadMap*>(::TlsGetValue(m_dwTlsIndex));
}

CKTPThreadSlotRegistry::ThreadMap* CKTPThreadSlotRegistry::GetThreadMap() {
  if (m_dwTlsIndex == TLS_OUT_OF_INDEXES) return nullptr;
  ThreadMap* pMap = PeekThreadMap();
  if (pMap) return pMap;
  pMap = new ThreadMap(10);
  if (!::TlsSetValue(m_dwTlsIndex, pMap)) {
    delete pMap;
    return nullptr;
  }
  CKTPLockGuard guard(m_cs);
  // The map serves as a set: key and value are the same pointer, which lets FreeThreadMap remove
  // the entry by address.
  m_maps[pMap] = pMap;
  return pMap;
}

void CKTPThreadSlotRegistry::FreeThreadMap(ThreadMap* pMap) {
  {
    CKTPLockGuard guard(m_cs);
    m_maps.RemoveKey(pMap);
  }
  delete pMap;
  ::TlsSetValue(m_dwTlsIndex, nullptr);
}

LONG CKTPThreadSlotRegistry::NextKey() {
  // One counter for the process: a key made on one thread can never be
  // handed out again on another, so holders never read each other's values.
  LONG nKey;
  do {
    // KTPTlsAlloc returns -1 for failure, so a real key must not take that value; 0 is passed over
    // as well.
    nKey = ::InterlockedIncrement(&m_nLastKey);
  } while (nKey == -1 || nKey == 0);
  return nKey;
}

CKTPThreadSlotRegistry* KTPThreadSlotRegistry() {
  // Made by the first slot call (during static initialisation, for the
  // toolkit's own holders) and freed at process exit after every holder
  // made later.
  static CKTPThreadSlotRegistry registry;
  return &registry;
}

LONG KTPTlsAlloc(void* pInitial) {
  CKTPThreadSlotRegistry* pRegistry = KTPThreadSlotRegistry();
  CKTPThreadSlotRegistry::ThreadMap* pMap = pRegistry->GetThreadMap();
  if (!pMap) return -1;
  const LONG nKey = pRegistry->NextKey();
  (*pMap)[static_cast<ULONG>(nKey)] = pInitial;
  return nKey;
}

BOOL KTPTlsFree(LONG nKey) {
  CKTPThreadSlotRegistry* pRegistry = KTPThreadSlotRegistry();
  CKTPThreadSlotRegistry::ThreadMap* pMap = pRegistry->GetThreadMap();
  if (!pMap) return FALSE;
  pMap->RemoveKey(static_cast<ULONG>(nKey));
  // Dropping the thread's last key drops its map too; the next slot call on this thread makes a
  // new one.
  if (pMap->IsEmpty()) pRegistry->FreeThreadMap(pMap);
  return TRUE;
}

void* KTPTlsGetValue(LONG nKey) {
  CKTPThreadSlotRegistry::ThreadMap* pMap = KTPThreadSlotRegistry()->GetThreadMap();
  void* pValue = nullptr;
  // Lookup leaves pValue alone when the key is missing, so a slot this thread never set reads as
  // null.
  if (pMap) pMap->Lookup(static_cast<ULONG>(nKey), pValue);
  return pValue;
}

BOOL KTPTlsSetValue(LONG nKey, void* pValue) {
  CKTPThreadSlotRegistry::ThreadMap* pMap = KTPThreadSlotRegistry()->GetThreadMap();
  if (!pMap) return FALSE;
  (*pMap)[static_cast<ULONG>(nKey)] = pValue;
  return TRUE;
}
