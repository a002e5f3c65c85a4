#include "toolkit/common/core/KTPObserverConnection.h"

CKTPObserverConnection::~CKTPObserverConnection() { DisconnectAll(); }

POSITION CKTPObserverConnection::FindLive(CKTPObservableBase* pObservable) const {
  for (POSITION pos = m_links.GetHeadPosition(); pos;) {
    const POSITION here = pos;
    const LinkEntry& link = m_links.GetNext(pos);
    if (link.pObservable == pObservable && !link.bRemoved) return here;
  }
  return nullptr;
}

void CKTPObserverConnection::Link(CKTPObservableBase* pObservable) {
  if (!pObservable) return;
  CKTPLockGuard guard(m_cs);
  if (!FindLive(pObservable)) m_links.AddTail(LinkEntry{pObservable, FALSE});
}

void CKTPObserverConnection::Unlink(CKTPObservableBase* pObservable) {
  CKTPLockGuard guard(m_cs);
  const POSITION pos = FindLive(pObservable);
  if (!pos) return;
  // While DisconnectAll walks the list its position must stay valid.
  if (m_bWalking)
    m_links.GetAt(pos).bRemoved = TRUE;
  else
    m_links.RemoveAt(pos);
}

void CKTPObserverConnection::DisconnectAll() {
  {
    CKTPLockGuard guard(m_cs);
    // A walk already running (an observable calling back) finishes the job.
    if (m_bWalking) return;
    m_bWalking = TRUE;
  }
  POSITION pos = nullptr;
  for (;;) {
    CKTPObservableBase* pObservable = nullptr;
    {
      CKTPLockGuard guard(m_cs);
      pos = pos ? pos : m_links.GetHeadPosition();
      while (pos && m_links.GetAt(pos).bRemoved) m_links.GetNext(pos);
      if (!pos) break;
      LinkEntry& link = m_links.GetAt(pos);
      link.bRemoved = TRUE;
      pObservable = link.pObservable;
    }
    // Called without this list's lock: the observable takes its owner's.
    pObservable->DisconnectObserver(this);
  }
  CKTPLockGuard guard(m_cs);
  m_bWalking = FALSE;
  // Every link is marked by now, also those added meanwhile behind the walk;
  // the nodes all go, and an empty list keeps no node memory.
  m_links.RemoveAll();
}

BOOL CKTPObserverConnection::IsLinkedTo(CKTPObservableBase* pObservable) const {
  CKTPLockGuard guard(m_cs);
  return FindLive(pObservable) != nullptr;
}

INT_PTR CKTPObserverConnection::GetCount() const {
  CKTPLockGuard guard(m_cs);
  INT_PTR n = 0;
  for (POSITION pos = m_links.GetHeadPosition(); pos;)
    if (!m_links.GetNext(pos).bRemoved) ++n;
  return n;
}
