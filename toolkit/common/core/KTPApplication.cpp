#include "toolkit/common/core/KTPApplication.h"

#include <oleauto.h>

#include "toolkit/common/core/KTPComInitializer.h"
#include "toolkit/common/core/KTPMarkup.h"
#include "toolkit/common/core/KTPThreadLocal.h"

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
// exit-time destructor runs after every other toolkit release; then the
// thread-slot registry (through the frame skin objects' per-thread value),
// the toolkit's clipboard formats (kept as the 16-bit ids they are), the
// registered message the skin objects exchange with other subclassers and
// the one that hands notifications to another thread's sink.
struct ApplicationStaticInit {
  ApplicationStaticInit() {
    KTPApplication();
    frameValues.GetKey();
    wToolBarImageFormat = static_cast<WORD>(::RegisterClipboardFormatW(L"KTP ToolBar Image"));
    wAlphaBitmapFormat = static_cast<WORD>(::RegisterClipboardFormatW(L"Alpha Bitmap Image"));
    nSinkRemovedMessage = ::RegisterWindowMessageW(L"WM_HOOKMANAGER_SINKREMOVED");
    nNotificationSinkMTMessage = ::RegisterWindowMessageW(L"KTPNotificationSinkMTOnEvent");
  }
  CKTPThreadLocal<LONG> frameValues;
  WORD wToolBarImageFormat = 0;
  WORD wAlphaBitmapFormat = 0;
  UINT nSinkRemovedMessage = 0;
  UINT nNotificationSinkMTMessage = 0;
};
ApplicationStaticInit g_applicationStaticInit;

}  // namespace

CKTPApplication::CKTPApplication() {
  m_dwCreatingThread = ::GetCurrentThreadId();
  for (VARIANT& v : m_ambient) ::VariantInit(&v);
  g_pApplication = this;
}

CKTPApplication::~CKTPApplication() {
  Shutdown();
  for (VARIANT& v : m_ambient) ::VariantClear(&v);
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
  KTPMarkupRegisterClasses();
  return TRUE;
}

void CKTPApplication::Shutdown() {
  // Latched on entry: an observer that shuts the toolkit down from inside a
  // pass (or the destructor's call while one runs) must not start the
  // passes again. The object stays usable to the observers until the end.
  if (m_bShutDown || m_bShuttingDown) return;
  m_bShuttingDown = TRUE;

  KTPMarkupUnregisterClasses();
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

void CKTPApplication::SetAmbientProperty(int nIndex, const VARIANT& value) {
  if (nIndex < 0 || nIndex >= static_cast<int>(_countof(m_ambient))) return;
  VARIANT copy;
  ::VariantInit(&copy);
  if (FAILED(::VariantCopy(&copy, const_cast<VARIANT*>(&value)))) return;
  ::VariantClear(&m_ambient[nIndex]);
  m_ambient[nIndex] = copy;
  NotifyObservers(&IKTPApplicationEvents::OnAmbientPropertyChanged, nIndex);
}

CKTPApplication& KTPApplication() {
  static CKTPApplication application;
  if (application.IsShutDown()) AfxThrowOleException(E_FAIL);
  return application;
}

BOOL KTPInitializeApplication(int nMode) {
  if (g_bInitializeCalled) return g_bInitializeResult;
  g_bInitializeCalled = true;
  g_bInitializeResult = KTPApplication().Startup(nMode);
  return g_bInitializeResult;
}

WORD KTPGetToolBarImageClipboardFormat() { return g_applicationStaticInit.wToolBarImageFormat; }
WORD KTPGetAlphaBitmapClipboardFormat() { return g_applicationStaticInit.wAlphaBitmapFormat; }
UINT KTPGetSinkRemovedMessage() { return g_applicationStaticInit.nSinkRemovedMessage; }
UINT KTPGetNotificationSinkMTMessage() { return g_applicationStaticInit.nNotificationSinkMTMessage; }
