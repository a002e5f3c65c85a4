#pragma once
// A list of observers that an owner notifies, latest registered first.
//
// Add, find and remove run under the owner's exclusive lock (the owner is a
// CKTPSynchronized). A notification pass takes no lock: it raises a count so
// that an observer removed during the pass (by its own handler or another's)
// is only marked, skipped for the rest of the pass and taken out when the
// pass ends. An observer added during a pass is not visited by it.
//
// An observer that may be destroyed before the owner passes its connection
// (KTPObserverConnection.h) to AddObserver: every removal then takes the
// owner's link out of that connection, and the connection makes the owner
// forget the observer when it goes. Entries added without a connection are
// removed by their observer itself, as the singleton holders do.

#include <windows.h>

#include "platform/platform.h"
#include "toolkit/common/core/KTPObserverConnection.h"
#include "toolkit/common/core/KTPSynchronized.h"

template <class TOwner, class TObserver>
class CKTPObservable : public CKTPObservableBase {
 public:
  CKTPObservable() = default;
  CKTPObservable(const CKTPObservable&) = delete;
  CKTPObservable& operator=(const CKTPObservable&) = delete;
  // The owner's lock is already gone here (it is a later base), and nothing
  // may use a dying owner; only the back references must not outlive it.
  ~CKTPObservable() {
    for (INT_PTR i = 0; i < m_observers.GetSize(); ++i)
      if (m_observers[i].pConnection) m_observers[i].pConnection->Unlink(this);
  }

  // Holds the observer once.
  void AddObserver(TObserver* pObserver, CKTPObserverConnection* pConnection = nullptr) {
    if (!pObserver) return;
    CKTPExclusiveLockGuard guard(Owner());
    if (FindObserver(pObserver) >= 0) return;
    m_observers.Add(ObserverInfo{pObserver, FALSE, pConnection});
    if (pConnection) pConnection->Link(this);
  }

  // Marks the observer during a pass, removes it otherwise.
  void RemoveObserver(TObserver* pObserver) {
    CKTPExclusiveLockGuard guard(Owner());
    const int nIndex = FindObserver(pObserver);
    if (nIndex < 0) return;
    if (m_nNotifyLock != 0)
      m_observers[nIndex].bRemoved = TRUE;
    else
      RemoveObserverAt(nIndex);
  }

  // The first entry for the observer, or -1.
  int FindObserver(TObserver* pObserver) const {
    for (INT_PTR i = 0; i < m_observers.GetSize(); ++i)
      if (m_observers[i].pObserver == pObserver) return static_cast<int>(i);
    return -1;
  }

  // Unlinks the entry's back reference, then closes the gap. Throws
  // CInvalidArgException* for an index outside the list.
  void RemoveObserverAt(int nIndex) {
    if (nIndex < 0 || nIndex >= m_observers.GetSize()) AfxThrowInvalidArgException();
    if (CKTPObserverConnection* pConnection = m_observers[nIndex].pConnection) pConnection->Unlink(this);
    m_observers.RemoveAt(nIndex);
  }

  INT_PTR GetObserverCount() const { return m_observers.GetSize(); }

  // The connection is going away and takes its own link out; the entry must
  // not point at it any more, also when a pass defers the removal.
  void DisconnectObserver(CKTPObserverConnection* pConnection) override {
    CKTPExclusiveLockGuard guard(Owner());
    for (INT_PTR i = m_observers.GetSize() - 1; i >= 0; --i) {
      ObserverInfo& info = m_observers[i];
      if (info.pConnection != pConnection) continue;
      info.pConnection = nullptr;
      if (m_nNotifyLock != 0)
        info.bRemoved = TRUE;
      else
        m_observers.RemoveAt(i);
    }
  }

 protected:
  template <class... Args>
  void NotifyObservers(void (TObserver::*member)(TOwner*, Args...), Args... args) {
    ++m_nNotifyLock;
    // The bound is re-read at every step; entries are only marked meanwhile,
    // so indexes stay put.
    for (INT_PTR i = m_observers.GetSize() - 1; i >= 0; --i) {
      if (i >= m_observers.GetSize()) continue;
      const ObserverInfo info = m_observers[i];
      if (!info.bRemoved) (info.pObserver->*member)(static_cast<TOwner*>(this), args...);
    }
    UnlockObservers();
  }

  void UnlockObservers() {
    if (--m_nNotifyLock != 0) return;
    CKTPExclusiveLockGuard guard(Owner());
    for (INT_PTR i = m_observers.GetSize() - 1; i >= 0; --i)
      if (m_observers[i].bRemoved) RemoveObserverAt(static_cast<int>(i));
  }

 private:
  struct ObserverInfo {
    TObserver* pObserver;
    BOOL bRemoved;
    CKTPObserverConnection* pConnection;  // the observer's back references, or null
  };
  const CKTPSynchronized& Owner() const { return *static_cast<const TOwner*>(this); }

  CArray<ObserverInfo, const ObserverInfo&> m_observers;
  int m_nNotifyLock = 0;
};
