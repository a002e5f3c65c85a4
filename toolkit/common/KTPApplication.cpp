#include "toolkit/common/KTPApplication.h"

#include <oleauto.h>

#include <algorithm>
#include <cwchar>

#include "toolkit/common/KTPComInitializer.h"

IMPLEMENT_DYNAMIC(CKTPComException, CException)
IMPLEMENT_DYNAMIC(CKTPApplication, CObject)

namespace {

// Set when the object is made, cleared when it is shut down.
CKTPApplication* g_pApplication = nullptr;

// The first-call flag and result of KTPInitializeApplication. Plain
// variables: the programs call it once on the main thread before any other
// thread touches the toolkit.
bool g_bInitializeCalled = false;
BOOL g_bInitializeResult = FALSE;

// Make the application object during static initialisation, so that it is
// constructed on the main thread before any other toolkit object and its
// exit-time destructor runs after every other toolkit release.
const struct ApplicationStaticInit {
  ApplicationStaticInit() { KTPApplication(); }
} g_applicationStaticInit;

}  // namespace

BOOL CKTPComException::GetErrorMessage(LPWSTR lpszError, UINT nMaxError, PUINT pnHelpContext) const {
  if (pnHelpContext) *pnHelpContext = 0;
  if (!lpszError || nMaxError == 0) return FALSE;
  std::swprintf(lpszError, nMaxError, L"COM error 0x%08lX.", static_cast<unsigned long>(m_sc));
  return TRUE;
}

CKTPApplication::CKTPApplication() {
  ::InitializeCriticalSection(&m_cs);
  m_dwCreatingThread = ::GetCurrentThreadId();
  for (VARIANT& v : m_ambient) ::VariantInit(&v);
  g_pApplication = this;
}

CKTPApplication::~CKTPApplication() {
  Shutdown();
  for (VARIANT& v : m_ambient) ::VariantClear(&v);
  ::DeleteCriticalSection(&m_cs);
  if (g_pApplication == this) g_pApplication = nullptr;
}

CKTPApplication* CKTPApplication::GetIfAlive() { return g_pApplication; }

BOOL CKTPApplication::Startup(int nMode) {
  if (m_bStarted) return TRUE;

  // The programs' mode 0 is OLE on this thread; bit 31 makes the initialiser
  // act although this is the application's own thread.
  const int nComMode = (nMode == 0 ? 32 : nMode) | static_cast<int>(0x80000000u);
  delete m_pComInitializer;
  m_pComInitializer = new CKTPComInitializer(nComMode);
  if (FAILED(m_pComInitializer->GetResult())) return FALSE;

  // GDI+ comes from the system folder only (the session makes sure); without
  // it the toolkit cannot draw and start-up fails.
  if (!m_gdiPlus.Load()) return FALSE;
  m_bStarted = TRUE;
  // GDI+ without its own background thread: the notification hook stands in
  // for it. A failed start-up shows later as GDI+ calls that fail.
  m_gdiPlus.Start(TRUE);

  for (int i = 0; i < 3; ++i) {
    ::VariantClear(&m_ambient[i]);
    m_ambient[i].vt = VT_I4;
    m_ambient[i].lVal = i < 2 ? -1 : 0;
  }
  return TRUE;
}

void CKTPApplication::Shutdown() {
  if (m_bShutDown) return;

  // Three complete passes: the skin unloads in the first, the singletons go
  // in the second, so every observer still finds the others in the first.
  NotifyObservers(&IKTPApplicationEvents::OnBeforeApplicationShutdown);
  NotifyObservers(&IKTPApplicationEvents::OnApplicationShutdown);
  NotifyObservers(&IKTPApplicationEvents::OnAfterApplicationShutdown);

  m_gdiPlus.Unload();
  delete m_pComInitializer;
  m_pComInitializer = nullptr;
  m_bShutDown = TRUE;
  if (g_pApplication == this) g_pApplication = nullptr;
}

void CKTPApplication::AddObserver(IKTPApplicationEvents* pObserver) {
  if (!pObserver) return;
  Lock();
  if (FindObserver(pObserver) < 0) m_observers.push_back({pObserver, FALSE});
  Unlock();
}

void CKTPApplication::RemoveObserver(IKTPApplicationEvents* pObserver) {
  Lock();
  const int nIndex = FindObserver(pObserver);
  if (nIndex >= 0) {
    if (m_nNotifyLock != 0)
      m_observers[nIndex].bRemoved = TRUE;
    else
      m_observers.erase(m_observers.begin() + nIndex);
  }
  Unlock();
}

int CKTPApplication::FindObserver(IKTPApplicationEvents* pObserver) const {
  for (size_t i = 0; i < m_observers.size(); ++i)
    if (m_observers[i].pObserver == pObserver && !m_observers[i].bRemoved) return static_cast<int>(i);
  return -1;
}

void CKTPApplication::NotifyObservers(Notification member) {
  Lock();
  ++m_nNotifyLock;
  Unlock();
  // Latest registered first. The list is re-read at every step because an
  // observer may remove itself or others; removals only mark the entry.
  for (size_t i = m_observers.size(); i-- > 0;) {
    Lock();
    const bool bVisit = i < m_observers.size() && !m_observers[i].bRemoved;
    IKTPApplicationEvents* pObserver = bVisit ? m_observers[i].pObserver : nullptr;
    Unlock();
    if (pObserver) (pObserver->*member)(this);
  }
  Lock();
  if (--m_nNotifyLock == 0)
    m_observers.erase(std::remove_if(m_observers.begin(), m_observers.end(),
                                     [](const ObserverInfo& info) { return info.bRemoved; }),
                      m_observers.end());
  Unlock();
}

CKTPApplication& KTPApplication() {
  static CKTPApplication application;
  if (application.IsShutDown()) throw new CKTPComException(E_FAIL);
  return application;
}

BOOL KTPInitializeApplication(int nMode) {
  if (g_bInitializeCalled) return g_bInitializeResult;
  g_bInitializeCalled = true;
  g_bInitializeResult = KTPApplication().Startup(nMode);
  return g_bInitializeResult;
}
