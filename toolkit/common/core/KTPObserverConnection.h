#pragma once
// An observer's own list of the observables it is attached to.
//
// An observer that may go away before the observables it listens to owns a
// CKTPObserverConnection and hands it to AddObserver. Each observable then
// keeps a link here back to itself; when it drops the observer it takes its
// link out (or, while the list is being walked, only marks it). When the
// observer goes, DisconnectAll (also run by the destructor) walks the links
// and has every observable forget the observer, so no observable is left
// holding a pointer to it. An observable that is destroyed first takes its
// link out too. The list has its own lock; it is never held while an
// observable is called, so an observable may take its owner's lock and then
// this one, never the other way round.

#include <windows.h>

#include "platform/platform.h"
#include "toolkit/common/core/KTPSynchronized.h"

class CKTPObserverConnection;

// What a connection may ask of an observable.
class CKTPObservableBase {
 public:
  // Forgets the observer attached through pConnection; the connection takes
  // its own link out.
  virtual void DisconnectObserver(CKTPObserverConnection* pConnection) = 0;

 protected:
  ~CKTPObservableBase() = default;
};

class CKTPObserverConnection {
 public:
  CKTPObserverConnection() = default;
  ~CKTPObserverConnection();
  CKTPObserverConnection(const CKTPObserverConnection&) = delete;
  CKTPObserverConnection& operator=(const CKTPObserverConnection&) = delete;

  // Called by an observable that takes the observer in.
  void Link(CKTPObservableBase* pObservable);
  // Called by an observable that drops the observer: takes the link out, or
  // marks it while the list is being walked.
  void Unlink(CKTPObservableBase* pObservable);
  // Has every observable still linked forget the observer.
  void DisconnectAll();

  BOOL IsLinkedTo(CKTPObservableBase* pObservable) const;
  // Links not marked removed.
  INT_PTR GetCount() const;

 private:
  struct LinkEntry {
    CKTPObservableBase* pObservable;
    BOOL bRemoved;
  };
  POSITION FindLive(CKTPObservableBase* pObservable) const;

  mutable CKTPCriticalSection m_cs;
  CList<LinkEntry, const LinkEntry&> m_links;
  BOOL m_bWalking = FALSE;
};
