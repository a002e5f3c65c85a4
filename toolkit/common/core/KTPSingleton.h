#pragma once
// Holder of one lazily created process-wide toolkit object.
//
// Each singleton's global accessor keeps one holder as a function-local
// static and returns GetInstance(). The object is made on first use, only
// while the toolkit is started (asking earlier is a programming error and
// ends the process), and destroyed at the toolkit's shutdown (the second
// observer pass), or at process exit when the toolkit was never shut down.
// Because holders register as application observers when they are made,
// a singleton is destroyed before every singleton made before it; a
// dependencies callback creates, first, the singletons the new one uses.
// After its destruction GetInstance throws CMemoryException*. While the
// object is being constructed, a call from its own constructor's thread gets
// the object under construction; other threads wait until it is complete.

#include <windows.h>

#include <atomic>
#include <new>

#include "toolkit/common/core/KTPApplication.h"

class CKTPSingletonPointer : public IKTPApplicationEvents {
 public:
  using CreateFn = BOOL (*)(void* pMemory);   // constructs in place; FALSE = failure
  using DestroyFn = void (*)(void* pObject);  // runs the destructor only
  using DependenciesFn = void (*)();

  CKTPSingletonPointer(size_t nSize, CreateFn pfnCreate, DestroyFn pfnDestroy,
                       DependenciesFn pfnDependencies = nullptr);
  ~CKTPSingletonPointer() override;
  CKTPSingletonPointer(const CKTPSingletonPointer&) = delete;
  CKTPSingletonPointer& operator=(const CKTPSingletonPointer&) = delete;

  void* GetInstance();
  // The object when it exists, without creating it.
  void* Peek() const { return m_pObject; }
  void Destroy();

  void OnApplicationShutdown(CKTPApplication* pApplication) override;

 private:
  void* volatile m_pObject = nullptr;
  // Set once the object is fully constructed: other threads take the fast
  // path only then, and wait on m_cs while it is being made.
  std::atomic<bool> m_bReady{false};
  CRITICAL_SECTION m_cs;
  size_t m_nSize;
  CreateFn m_pfnCreate;
  DestroyFn m_pfnDestroy;
  BOOL m_bDestroyed = FALSE;
};

// The holder for a default-constructible type T.
template <class T>
class CKTPSingleton : public CKTPSingletonPointer {
 public:
  explicit CKTPSingleton(DependenciesFn pfnDependencies = nullptr)
      : CKTPSingletonPointer(sizeof(T), &Create, &DestroyObject, pfnDependencies) {}
  T* GetInstance() { return static_cast<T*>(CKTPSingletonPointer::GetInstance()); }
  T* Peek() const { return static_cast<T*>(CKTPSingletonPointer::Peek()); }

 private:
  static BOOL Create(void* pMemory) {
    try {
      new (pMemory) T();
      return TRUE;
    } catch (CException* e) {
      e->Delete();
      return FALSE;
    } catch (...) {
      return FALSE;
    }
  }
  static void DestroyObject(void* pObject) { static_cast<T*>(pObject)->~T(); }
};
