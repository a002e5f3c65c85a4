#pragma once
// Objects made on first use, one per thread (CThreadLocal) or one per process
// (CProcessLocal), for state that must outlive no thread and no process.
//
// The held type derives from CNoTrackObject: it is allocated zero-filled (its
// constructor then runs on the zeroed memory) from the process heap, outside
// any tracking. A thread's object is destroyed when that thread ends, however
// the thread was started and whether or not this library knows of it (a
// fiber-local slot's callback runs at every thread's end). Destroying a holder
// (at process end, for a static one) destroys the objects every thread still
// has in it. GetData may be called from any thread; a thread sees only its own
// object. A process-local object is made once, under the holder's lock; its
// creation must not ask the same holder again.
//
// The library's own per-thread state keeps its home in core/ThreadState; these
// holders are the facility for everything else.

#include <windows.h>

#include <atomic>
#include <cstddef>
#include <type_traits>

class CNoTrackObject {
 public:
  // Zero-filled; throws CMemoryException when the heap is exhausted.
  void* operator new(std::size_t nSize);
  void operator delete(void* p);
  virtual ~CNoTrackObject() = default;
};

// The untyped holder behind CThreadLocal. Its slot is taken on first use, so
// a static holder needs no initialisation order.
class CThreadLocalObject {
 public:
  constexpr CThreadLocalObject() = default;
  ~CThreadLocalObject();
  CThreadLocalObject(const CThreadLocalObject&) = delete;
  CThreadLocalObject& operator=(const CThreadLocalObject&) = delete;

  // The calling thread's object, made with pfnCreateObject on its first request.
  CNoTrackObject* GetData(CNoTrackObject* (*pfnCreateObject)());
  // The calling thread's object, or NULL when it has none yet (makes nothing).
  CNoTrackObject* GetDataNA();

 private:
  int Slot();
  std::atomic<int> m_nSlot{0};  // 0: no slot yet
};

template <class TYPE>
class CThreadLocal : public CThreadLocalObject {
  static_assert(std::is_base_of_v<CNoTrackObject, TYPE>, "the held type derives from CNoTrackObject");

 public:
  TYPE* GetData() { return static_cast<TYPE*>(CThreadLocalObject::GetData(&CreateObject)); }
  TYPE* GetDataNA() { return static_cast<TYPE*>(CThreadLocalObject::GetDataNA()); }
  operator TYPE*() { return GetData(); }
  TYPE* operator->() { return GetData(); }

  static CNoTrackObject* CreateObject() { return new TYPE; }
};

// The untyped holder behind CProcessLocal.
class CProcessLocalObject {
 public:
  constexpr CProcessLocalObject() = default;
  ~CProcessLocalObject();
  CProcessLocalObject(const CProcessLocalObject&) = delete;
  CProcessLocalObject& operator=(const CProcessLocalObject&) = delete;

  // The process's object, made with pfnCreateObject on the first request.
  CNoTrackObject* GetData(CNoTrackObject* (*pfnCreateObject)());

 private:
  std::atomic<CNoTrackObject*> m_pObject{nullptr};
  SRWLOCK m_lock = SRWLOCK_INIT;
};

template <class TYPE>
class CProcessLocal : public CProcessLocalObject {
  static_assert(std::is_base_of_v<CNoTrackObject, TYPE>, "the held type derives from CNoTrackObject");

 public:
  TYPE* GetData() { return static_cast<TYPE*>(CProcessLocalObject::GetData(&CreateObject)); }
  operator TYPE*() { return GetData(); }
  TYPE* operator->() { return GetData(); }

  static CNoTrackObject* CreateObject() { return new TYPE; }
};
