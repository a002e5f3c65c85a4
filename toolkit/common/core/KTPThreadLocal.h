#pragma once
// The toolkit's own thread-local slots and the per-thread object holder.
//
// A slot key names one value per thread. Each thread's values live in a map
// behind one TLS index of the process-wide registry, so the toolkit uses one
// system TLS index however many slots it makes. Keys are unique in the whole
// process (never reused), so two holders never share a key, whichever
// threads made them. A thread's map is made by its first slot call and
// deleted when its last key is freed; maps of ended threads are freed at
// process exit.
//
// CKTPThreadLocal<T> gives each thread its own T, made on the thread's first
// GetData and destroyed (for every thread) by the holder's destructor.

#include <windows.h>

#include "platform/platform.h"
#include "toolkit/common/core/KTPSynchronized.h"

class CKTPThreadSlotRegistry {
 public:
  using ThreadMap = CMap<ULONG, ULONG, void*, void*>;

  CKTPThreadSlotRegistry();
  ~CKTPThreadSlotRegistry();
  CKTPThreadSlotRegistry(const CKTPThreadSlotRegistry&) = delete;
  CKTPThreadSlotRegistry& operator=(const CKTPThreadSlotRegistry&) = delete;

  // The calling thread's map, made when missing; null without TLS.
  ThreadMap* GetThreadMap();
  // The calling thread's map when it exists.
  ThreadMap* PeekThreadMap() const;
  // Forgets and deletes the calling thread's map.
  void FreeThreadMap(ThreadMap* pMap);
  LONG NextKey();

 private:
  DWORD m_dwTlsIndex;
  CKTPCriticalSection m_cs;
  CMapPtrToPtr m_maps;
  volatile LONG m_nLastKey = 0;
};

CKTPThreadSlotRegistry* KTPThreadSlotRegistry();

// A new key holding pInitial for the calling thread; -1 without TLS.
LONG KTPTlsAlloc(void* pInitial);
// FALSE when the thread has no slot map.
BOOL KTPTlsFree(LONG nKey);
// The calling thread's value, or null.
void* KTPTlsGetValue(LONG nKey);
// FALSE when the thread has no slot map.
BOOL KTPTlsSetValue(LONG nKey, void* pValue);

template <class T>
class CKTPThreadLocal {
 public:
  using CreateFn = T* (*)();
  using DestroyFn = void (*)(T*);

  explicit CKTPThreadLocal(CreateFn pfnCreate = &DefaultCreate, DestroyFn pfnDestroy = &DefaultDestroy)
      : m_nKey(KTPTlsAlloc(nullptr)), m_pfnCreate(pfnCreate), m_pfnDestroy(pfnDestroy) {}
  ~CKTPThreadLocal() {
    FreeData(FALSE);
    if (m_nKey != -1) KTPTlsFree(m_nKey);
  }
  CKTPThreadLocal(const CKTPThreadLocal&) = delete;
  CKTPThreadLocal& operator=(const CKTPThreadLocal&) = delete;

  // The calling thread's object, made on its first call; null without TLS.
  T* GetData() {
    if (m_nKey == -1) return nullptr;
    T* pData = static_cast<T*>(KTPTlsGetValue(m_nKey));
    if (pData) return pData;
    pData = m_pfnCreate();
    if (pData && !KTPTlsSetValue(m_nKey, pData)) {
      m_pfnDestroy(pData);
      pData = nullptr;
    }
    if (pData) {
      CKTPLockGuard guard(m_cs);
      m_instances[pData] = pData;
    }
    return pData;
  }
  // Destroys the calling thread's object, or every thread's (bCurrentThreadOnly
  // FALSE), and forgets them; the calling thread's slot is cleared. Other
  // threads' slots keep a stale value only when their objects were freed
  // here, so a holder freed for every thread is not used again.
  void FreeData(BOOL bCurrentThreadOnly) {
    if (m_nKey == -1) return;
    T* pOwn = static_cast<T*>(KTPTlsGetValue(m_nKey));
    CArray<T*, T*> doomed;
    {
      CKTPLockGuard guard(m_cs);
      if (bCurrentThreadOnly) {
        if (pOwn && m_instances.RemoveKey(pOwn)) doomed.Add(pOwn);
      } else {
        POSITION pos = m_instances.GetStartPosition();
        while (pos) {
          void* pKey = nullptr;
          void* pValue = nullptr;
          m_instances.GetNextAssoc(pos, pKey, pValue);
          doomed.Add(static_cast<T*>(pValue));
        }
        m_instances.RemoveAll();
      }
    }
    if (pOwn) KTPTlsSetValue(m_nKey, nullptr);
    // Outside the lock: a release callback may reach other holders.
    for (INT_PTR i = 0; i < doomed.GetSize(); ++i) m_pfnDestroy(doomed[i]);
  }
  T* operator->() { return GetData(); }
  LONG GetKey() const { return m_nKey; }

 private:
  static T* DefaultCreate() { return new T(); }
  static void DefaultDestroy(T* p) { delete p; }

  LONG m_nKey;
  CreateFn m_pfnCreate;
  DestroyFn m_pfnDestroy;
  CKTPCriticalSection m_cs;
  CMapPtrToPtr m_instances;
};
