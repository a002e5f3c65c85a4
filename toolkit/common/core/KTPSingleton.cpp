#include "toolkit/common/core/KTPSingleton.h"

#include <cstdlib>

CKTPSingletonPointer::CKTPSingletonPointer(size_t nSize, CreateFn pfnCreate, DestroyFn pfnDestroy,
                                           DependenciesFn pfnDependencies)
    : m_nSize(nSize), m_pfnCreate(pfnCreate), m_pfnDestroy(pfnDestroy) {
  if (pfnDependencies) pfnDependencies();
  ::InitializeCriticalSection(&m_cs);
  if (CKTPApplication* pApp = CKTPApplication::GetIfAlive()) pApp->AddObserver(this);
}

CKTPSingletonPointer::~CKTPSingletonPointer() {
  Destroy();
  ::DeleteCriticalSection(&m_cs);
}

void* CKTPSingletonPointer::GetInstance() {
  if (m_bDestroyed) throw new CMemoryException;
  if (m_bReady) return m_pObject;

  ::EnterCriticalSection(&m_cs);
  if (!m_pObject) {
    CKTPApplication* pApp = CKTPApplication::GetIfAlive();
    if (!pApp || !pApp->IsStarted()) {
      // A toolkit object asked for before start-up or after shutdown: the
      // order of the program's start-up is broken, and going on would hand
      // out objects that nothing ever releases.
      std::abort();
    }
    // The application's exclusive lock serialises creation process-wide; a
    // create callback that asks for other singletons re-enters it.
    CKTPExclusiveLockGuard appGuard(*pApp);
    void* pMemory = ::HeapAlloc(::GetProcessHeap(), HEAP_ZERO_MEMORY, m_nSize);
    // Published before construction, so that a constructor that reaches its
    // own accessor on this thread gets the object under construction.
    m_pObject = pMemory;
    if (pMemory && !m_pfnCreate(pMemory)) {
      ::HeapFree(::GetProcessHeap(), 0, pMemory);
      m_pObject = nullptr;
    }
    m_bReady = m_pObject != nullptr;
  }
  ::LeaveCriticalSection(&m_cs);

  if (!m_pObject) throw new CMemoryException;
  return m_pObject;
}

void CKTPSingletonPointer::Destroy() {
  if (m_bDestroyed) return;
  if (CKTPApplication* pApp = CKTPApplication::GetIfAlive()) pApp->RemoveObserver(this);
  m_bReady = false;
  if (void* pObject = m_pObject) {
    m_pfnDestroy(pObject);
    ::HeapFree(::GetProcessHeap(), 0, pObject);
    m_pObject = nullptr;
  }
  m_bDestroyed = TRUE;
}

void CKTPSingletonPointer::OnApplicationShutdown(CKTPApplication* /*pApplication*/) { Destroy(); }
