#pragma once
// A list of observers that an owner notifies, latest registered first.
//
// Add, find and remove run under the owner's exclusive lock (the owner is a
// CKTPSynchronized). A notification pass takes no lock: it raises a count so
// that an observer removed during the pass (by its own handler or another's)
// is only marked, skipped for the rest of the pass and taken out when the
// pass ends. An observer added during a pass is not visited by it.

#include <windows.h>

#include "platform/platform.h"
#include "toolkit/common/KTPSynchronized.h"

template <class TOwner, class TObserver>
class CKTPObservable {
 public:
  // Holds the observer once.
  void AddObserver(TObserver* pObserver) {
    if (!pObserver) return;
    CKTPExclusiveLockGuard guard(Owner());
    if (FindObserver(pObserver) < 0) m_observers.Add(ObserverInfo{pObserver, FALSE});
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

  // Throws CInvalidArgException* for an index outside the list.
  void RemoveObserverAt(int nIndex) { m_observers.RemoveAt(nIndex); }

  INT_PTR GetObserverCount() const { return m_observers.GetSize(); }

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
  };
  const CKTPSynchronized& Owner() const { return *static_cast<const TOwner*>(this); }

  CArray<ObserverInfo, const ObserverInfo&> m_observers;
  int m_nNotifyLock = 0;
};
