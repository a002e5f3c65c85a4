#include "toolkit/common/core/KTPNotifyConnection.h"

#include <new>

IMPLEMENT_DYNAMIC(CKTPNotifyConnection, CKTPCmdTarget)

namespace {
// Cookies come from one process-wide counter: sinks key their advises by
// cookie across connections, so two live advises must never share one (a
// descriptor's address cut to 32 bits could, on 64-bit). 0 means failure and
// is skipped when the counter wraps.
volatile LONG g_nLastCookie = 0;

DWORD NextCookie() {
  for (;;) {
    const auto dwCookie = static_cast<DWORD>(::InterlockedIncrement(&g_nLastCookie));
    if (dwCookie != 0) return dwCookie;
  }
}
}  // namespace

// ---- connection ---------------------------------------------------------------

CKTPNotifyConnection::CKTPNotifyConnection() = default;

CKTPNotifyConnection::~CKTPNotifyConnection() {
  CLockScope lock(GetSyncObject());
  for (INT_PTR i = 0; i < m_arrConnections.GetSize(); ++i) delete m_arrConnections[i];
  m_arrConnections.RemoveAll();
}

CSyncObject* CKTPNotifyConnection::GetSyncObject() { return &m_syncObject; }

DWORD CKTPNotifyConnection::Advise(CKTPNotifySinkBase* pSink, DWORD dwCode) {
  CLockScope lock(GetSyncObject());
  auto* pDescriptor = new (std::nothrow) CONNECTION_DESCRIPTOR{dwCode, pSink, NextCookie()};
  if (pDescriptor == nullptr) return 0;
  try {
    m_arrConnections.Add(pDescriptor);
  } catch (CMemoryException* e) {
    e->Delete();
    delete pDescriptor;
    return 0;
  }
  return pDescriptor->dwCookie;
}

INT_PTR CKTPNotifyConnection::FindConnection(DWORD dwCookie) {
  CLockScope lock(GetSyncObject());
  for (INT_PTR i = 0; i < m_arrConnections.GetSize(); ++i) {
    const CONNECTION_DESCRIPTOR* pDescriptor = m_arrConnections[i];
    if (pDescriptor != nullptr && pDescriptor->dwCookie == dwCookie) return i;
  }
  return -1;
}

void CKTPNotifyConnection::Unadvise(DWORD dwCookie) {
  CLockScope lock(GetSyncObject());
  const INT_PTR nIndex = FindConnection(dwCookie);
  if (nIndex < 0 || nIndex >= m_arrConnections.GetSize()) return;
  delete m_arrConnections[nIndex];
  m_arrConnections.RemoveAt(nIndex);
}

BOOL CKTPNotifyConnection::SendEvent(DWORD dwCode, WPARAM wParam, LPARAM lParam, DWORD dwFlags) {
  CLockScope lock(GetSyncObject());
  // A handler may drop the last other reference: the connection lives until
  // the pass is over.
  InternalAddRef();

  // This pass's snapshot sits above those of the sends under way (a handler
  // may send again), so the outer passes go on with their own lists.
  const INT_PTR nBase = m_nFiringTop;
  if (m_arrFiring.GetSize() < nBase + m_arrConnections.GetSize()) {
    m_arrFiring.SetSize(nBase + m_arrConnections.GetSize());
  }
  for (INT_PTR i = 0; i < m_arrConnections.GetSize(); ++i) {
    const CONNECTION_DESCRIPTOR* pDescriptor = m_arrConnections[i];
    if (pDescriptor != nullptr && pDescriptor->dwNotifyCode == dwCode) m_arrFiring[m_nFiringTop++] = *pDescriptor;
  }
  const INT_PTR nLast = m_nFiringTop - 1;
  lock.Release();

  for (INT_PTR i = nBase; i <= nLast; ++i) {
    CKTPNotifySinkBase* pSink = nullptr;
    {
      CLockScope entryLock(GetSyncObject());
      // A sink unadvised since the snapshot was taken is not called.
      if (FindConnection(m_arrFiring[i].dwCookie) < 0) continue;
      pSink = m_arrFiring[i].pSink;
    }
    if (pSink == nullptr) continue;
    try {
      pSink->OnEvent(dwCode, wParam, lParam, dwFlags);
    } catch (CException* e) {
      e->Delete();
    } catch (...) {
      // One failing receiver must not keep the event from the others.
    }
  }

  {
    CLockScope endLock(GetSyncObject());
    m_nFiringTop = nBase;
  }
  InternalRelease();
  return nBase <= nLast;
}

// ---- sinks --------------------------------------------------------------------

CKTPNotifySinkBase::CKTPNotifySinkBase() { m_mapAdvise.InitHashTable(17, FALSE); }

CKTPNotifySinkBase::~CKTPNotifySinkBase() { UnadviseAll(); }

void CKTPNotifySinkBase::OnUnadvise(DWORD /*dwCode*/) {}

void CKTPNotifySinkBase::AddAdvise(CKTPNotifyConnection* pConnection, DWORD dwCode, DWORD dwCookie) {
  m_mapAdvise.SetAt(dwCookie, ADVISE_DESCRIPTOR{dwCode, pConnection, dwCookie});
  pConnection->InternalAddRef();
}

void CKTPNotifySinkBase::UnadviseAll() {
  POSITION pos = m_mapAdvise.GetStartPosition();
  while (pos != nullptr) {
    DWORD dwCookie = 0;
    ADVISE_DESCRIPTOR advise = {};
    m_mapAdvise.GetNextAssoc(pos, dwCookie, advise);
    if (advise.pConnection == nullptr) continue;
    OnUnadvise(advise.dwNotifyCode);
    advise.pConnection->Unadvise(advise.dwCookie);
    advise.pConnection->InternalRelease();
  }
  m_mapAdvise.RemoveAll();
}

CKTPNotifySink::CKTPNotifySink() { m_mapDelegates.InitHashTable(10, FALSE); }

CKTPNotifySink::~CKTPNotifySink() {
  // A sink destroyed without Delete must not stay in a connection's list:
  // the next send would call a freed object.
  UnadviseAll();
  POSITION pos = m_mapDelegates.GetStartPosition();
  while (pos != nullptr) {
    DWORD dwCode = 0;
    CKTPNotifySinkDelegate* pDelegate = nullptr;
    m_mapDelegates.GetNextAssoc(pos, dwCode, pDelegate);
    delete pDelegate;
  }
  m_mapDelegates.RemoveAll();
}

DWORD CKTPNotifySink::Advise(CKTPNotifyConnection* pConnection, DWORD dwCode, CKTPNotifySinkDelegate* pDelegate) {
  CKTPNotifySinkDelegate* pOld = nullptr;
  if (m_mapDelegates.Lookup(dwCode, pOld) && pOld != pDelegate) delete pOld;
  m_mapDelegates.SetAt(dwCode, pDelegate);
  if (pConnection == nullptr) return 0;
  const DWORD dwCookie = pConnection->Advise(this, dwCode);
  if (dwCookie == 0) return 0;
  AddAdvise(pConnection, dwCode, dwCookie);
  return dwCookie;
}

void CKTPNotifySink::Delete() {
  UnadviseAll();
  delete this;
}

void CKTPNotifySink::OnEvent(DWORD dwCode, WPARAM wParam, LPARAM lParam, DWORD /*dwFlags*/) {
  CKTPNotifySinkDelegate* pDelegate = nullptr;
  if (m_mapDelegates.Lookup(dwCode, pDelegate) && pDelegate != nullptr) pDelegate->Invoke(dwCode, wParam, lParam);
}

void CKTPNotifySink::OnUnadvise(DWORD dwCode) {
  CKTPNotifySinkDelegate* pDelegate = nullptr;
  if (!m_mapDelegates.Lookup(dwCode, pDelegate)) return;
  delete pDelegate;
  m_mapDelegates.RemoveKey(dwCode);
  if (m_mapDelegates.IsEmpty()) m_mapDelegates.RemoveAll();
}
