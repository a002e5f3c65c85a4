#pragma once
// Notification connections: synchronous publish and subscribe between
// toolkit objects.
//
// A source owns a CKTPNotifyConnection and sends numbered events through it.
// A receiver owns a CKTPNotifySink, advises it on connections for one event
// code each and supplies a delegate per code; the sink then hears every
// event of that code sent on those connections, on the sending thread.
//
// What a caller may rely on:
// - A send calls the sinks advised for the code when it started, in advise
//   order; a sink unadvised during the pass is not called after that, a sink
//   advised during the pass is not called by it. A handler may advise,
//   unadvise or send again on the same connection (a nested send stacks its
//   own list above the outer one). An exception from a handler is caught and
//   the pass goes on.
// - Cookies are unique in the process for as long as the advise lasts (a
//   counter, never an address cut to 32 bits); 0 means failure.
// - Each advise holds one reference on the connection, so a connection
//   outlives its owner while sinks are advised. A sink is destroyed with
//   Delete (or its destructor), which unadvises it first; it owns its
//   delegates.
// - Every list change goes through GetSyncObject, which locks nothing by
//   default: a connection and its sinks are then used from one thread at a
//   time; a derived connection may hand out a real lock. Sinks are called
//   with it released.

#include <windows.h>

#include "platform/platform.h"
#include "toolkit/common/core/KTPCmdTarget.h"

class CKTPNotifySinkBase;

class CKTPNotifyConnection : public CKTPCmdTarget {
  DECLARE_DYNAMIC(CKTPNotifyConnection)
 public:
  struct CONNECTION_DESCRIPTOR {
    DWORD dwNotifyCode;
    CKTPNotifySinkBase* pSink;
    DWORD dwCookie;
  };

  // The default lock: every operation succeeds and nothing is locked.
  class CEmptySyncObject : public CSyncObject {
   public:
    CEmptySyncObject() : CSyncObject(L"KTPEmptySyncObject") {}
    BOOL Lock(DWORD /*dwTimeout*/ = INFINITE) override { return TRUE; }
    BOOL Unlock() override { return TRUE; }
    BOOL Unlock(LONG /*lCount*/, LPLONG /*lpPrevCount*/ = nullptr) override { return TRUE; }
  };

  CKTPNotifyConnection();
  ~CKTPNotifyConnection() override;

  virtual CSyncObject* GetSyncObject();

  // TRUE when at least one sink was advised for dwCode when the send started.
  BOOL SendEvent(DWORD dwCode, WPARAM wParam = 0, LPARAM lParam = 0, DWORD dwFlags = 0);
  // Adds a descriptor for the sink; its cookie, or 0 when it cannot be added.
  // Called by the sink's Advise.
  DWORD Advise(CKTPNotifySinkBase* pSink, DWORD dwCode);
  // Removes the descriptor with this cookie; nothing for an unknown cookie.
  void Unadvise(DWORD dwCookie);
  // The index of the descriptor with this cookie, or -1.
  INT_PTR FindConnection(DWORD dwCookie);

  // Descriptors in advise order, for diagnostics and tests.
  INT_PTR GetConnectionCount() const { return m_arrConnections.GetSize(); }
  const CONNECTION_DESCRIPTOR* GetConnection(INT_PTR nIndex) const { return m_arrConnections.GetAt(nIndex); }

 private:
  // Releases the lock on every exit from a scope.
  class CLockScope {
   public:
    explicit CLockScope(CSyncObject* pSync) : m_pSync(pSync) { m_pSync->Lock(); }
    ~CLockScope() { Release(); }
    void Release() {
      if (m_pSync != nullptr) m_pSync->Unlock();
      m_pSync = nullptr;
    }

   private:
    CSyncObject* m_pSync;
  };

  CArray<CONNECTION_DESCRIPTOR*, CONNECTION_DESCRIPTOR*> m_arrConnections;
  CArray<CONNECTION_DESCRIPTOR, const CONNECTION_DESCRIPTOR&> m_arrFiring;
  INT_PTR m_nFiringTop = 0;
  CEmptySyncObject m_syncObject;
};

// Called with the event; one per code and sink.
class CKTPNotifySinkDelegate {
 public:
  virtual ~CKTPNotifySinkDelegate() = default;
  virtual void Invoke(DWORD dwCode, WPARAM wParam, LPARAM lParam) = 0;
};

// A delegate that calls a member function of an object.
template <class T>
class CKTPNotifySinkClassDelegate : public CKTPNotifySinkDelegate {
 public:
  using PFNHANDLER = void (T::*)(DWORD dwCode, WPARAM wParam, LPARAM lParam);
  CKTPNotifySinkClassDelegate(T* pTarget, PFNHANDLER pfnHandler) : m_pTarget(pTarget), m_pfnHandler(pfnHandler) {}
  void Invoke(DWORD dwCode, WPARAM wParam, LPARAM lParam) override {
    (m_pTarget->*m_pfnHandler)(dwCode, wParam, lParam);
  }

 private:
  T* m_pTarget;
  PFNHANDLER m_pfnHandler;
};

class CKTPNotifySinkBase {
 public:
  struct ADVISE_DESCRIPTOR {
    DWORD dwNotifyCode;
    CKTPNotifyConnection* pConnection;
    DWORD dwCookie;
  };

  CKTPNotifySinkBase();
  // Unadvises what is still advised, so no connection keeps a pointer to a
  // destroyed sink.
  virtual ~CKTPNotifySinkBase();
  CKTPNotifySinkBase(const CKTPNotifySinkBase&) = delete;
  CKTPNotifySinkBase& operator=(const CKTPNotifySinkBase&) = delete;

  virtual void OnEvent(DWORD dwCode, WPARAM wParam, LPARAM lParam, DWORD dwFlags) = 0;
  virtual void OnUnadvise(DWORD dwCode);

  // Unadvises every connection and gives back the references on them.
  void UnadviseAll();
  INT_PTR GetAdviseCount() const { return m_mapAdvise.GetCount(); }

 protected:
  // Records an advise made on pConnection and takes a reference on it.
  void AddAdvise(CKTPNotifyConnection* pConnection, DWORD dwCode, DWORD dwCookie);

  CMap<DWORD, DWORD, ADVISE_DESCRIPTOR, const ADVISE_DESCRIPTOR&> m_mapAdvise;
};

class CKTPNotifySink : public CKTPNotifySinkBase {
 public:
  CKTPNotifySink();
  // Unadvises and deletes the delegates.
  ~CKTPNotifySink() override;

  // Takes ownership of pDelegate, replacing (and deleting) any delegate for
  // dwCode, even when pConnection is null. The cookie, 0 when nothing was
  // advised.
  DWORD Advise(CKTPNotifyConnection* pConnection, DWORD dwCode, CKTPNotifySinkDelegate* pDelegate);
  template <class T>
  DWORD Advise(CKTPNotifyConnection* pConnection, DWORD dwCode, T* pTarget,
               typename CKTPNotifySinkClassDelegate<T>::PFNHANDLER pfnHandler) {
    return Advise(pConnection, dwCode, new CKTPNotifySinkClassDelegate<T>(pTarget, pfnHandler));
  }
  // Unadvises everything and deletes the sink.
  void Delete();

  void OnEvent(DWORD dwCode, WPARAM wParam, LPARAM lParam, DWORD dwFlags) override;
  void OnUnadvise(DWORD dwCode) override;

  INT_PTR GetDelegateCount() const { return m_mapDelegates.GetCount(); }

 private:
  CMap<DWORD, DWORD, CKTPNotifySinkDelegate*, CKTPNotifySinkDelegate*> m_mapDelegates;
};
