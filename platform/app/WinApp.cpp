/*
 * Runs a program's life around one registered application object: construction publishes its
 * pointer, and the entry point picks it up, fills in the instance, command line and thread, and
 * drives start-up, message loop and shutdown. The object must therefore exist before AfxWinMain
 * runs. The loop alternates idle work with message dispatch and finishes by calling ExitInstance,
 * whose value becomes the exit code. The application also keeps a nested wait-cursor count and a
 * lazily created taskbar interface, which a mutex guards and which is released at ExitInstance or,
 * failing that, in the destructor.
 */
#include "platform/app/WinApp.h"
#include "platform/app/RecentFileList.h"

#include <atomic>

#include "platform/core/Module.h"
#include "platform/core/Exception.h"
#include "platform/core/ThreadState.h"
#include "platform/wnd/CmdUI.h"
#include "platform/wnd/Wnd.h"

IMPLEMENT_DYNAMIC(CWinThread, CCmdTarget)
IMPLEMENT_DYNAMIC(CWinApp, CWinThread)

BEGIN_MESSAGE_MAP(CWinThread, CCmdTarget)
END_MESSAGE_MAP()

BEGIN_MESSAGE_MAP(CWinApp, CWinThread)
END_MESSAGE_MAP()

namespace {
std::atomic<CWinApp*> theApplication{nullptr};
std::atomic<bool> controlContainerEnabled{false};
}  // namespace

CWinApp* AfxGetApp() { return theApplication.load(); }

CWnd* AfxGetMainWnd() {
  CWinApp* app = AfxGetApp();
  return app ? app->GetMainWnd() : nullptr;
}

void AfxEnableControlContainer() { controlContainerEnabled.store(true); }
BOOL AfxIsControlContainerEnabled() { return controlContainerEnabled.load() ? TRUE : FALSE; }

// ---- CWinThread --------------------------------------------------------------

CWinThread::CWinThread() = default;
CWinThread::~CWinThread() = default;

BOOL CWinThread::InitInstance() { return FALSE; }

int CWinThread::ExitInstance() { return m_nQuitCode; }

BOOL CWinThread::PreTranslateMessage(MSG* pMsg) { return CWnd::WalkPreTranslateTree(nullptr, pMsg); }

int CWinThread::Run() {
  m_bRunning = true;
  // Starts true so that idle work runs before the first message is handled.
  bool idle = true;
  LONG idleCount = 0;
  MSG msg;
  for (;;) {
    // PM_NOREMOVE leaves the message in the queue for GetMessageW below, the one place that takes
    // messages out.
    while (idle && !::PeekMessageW(&msg, nullptr, 0, 0, PM_NOREMOVE)) {
      // With the base OnIdle, a round is OnIdle(0), which answers TRUE, then OnIdle(1), which
      // answers FALSE; after that the thread blocks in GetMessageW instead of spinning.
      if (!OnIdle(idleCount++)) idle = false;
    }
    BOOL got = ::GetMessageW(&msg, nullptr, 0, 0);
    if (got == 0) {
      m_nQuitCode = static_cast<int>(msg.wParam);
      break;
    }
    // GetMessageW answers -1 on failure, when msg holds nothing to dispatch; the loop ends with
    // m_nQuitCode unchanged.
    if (got == -1) break;
    if (!PreTranslateMessage(&msg)) {
      ::TranslateMessage(&msg);
      ::DispatchMessageW(&msg);
    }
    // Tested even when PreTranslateMessage consumed the message. A refused message leaves idle as
    // it was, so it starts no new round.
    if (IsIdleMessage(&msg)) {
      idle = true;
      idleCount = 0;
    }
  }
  m_bRunning = false;
  return ExitInstance();
}

BOOL CWinThread::OnIdle(LONG lCount) {
  if (lCount <= 0) {
    CWnd* pMainWnd = m_pMainWnd;
    HWND hMain = pMainWnd != nullptr ? pMainWnd->m_hWnd : nullptr;
    // Only a visible main window of this thread: its objects are this thread's.
    if (hMain != nullptr && ::IsWindowVisible(hMain) &&
        ::GetWindowThreadProcessId(hMain, nullptr) == ::GetCurrentThreadId()) {
      AfxCallWndProc(pMainWnd, hMain, WM_IDLEUPDATECMDUI, TRUE, 0);
      CWnd::SendMessageToDescendants(hMain, WM_IDLEUPDATECMDUI, TRUE, 0, TRUE, TRUE);
    }
  }
  // Temporary objects are kept (see ThreadState): nothing more to do at higher counts.
  return lCount < 1 ? TRUE : FALSE;
}

BOOL CWinThread::IsIdleMessage(MSG* pMsg) { return AfxIsIdleMessage(pMsg); }

LRESULT CWinThread::ProcessWndProcException(CException*, const MSG* pMsg) {
  // Answering -1 to WM_CREATE makes the system destroy the window and the creating call return
  // null.
  return (pMsg != nullptr && pMsg->message == WM_CREATE) ? -1 : 0;
}

// ---- CWinApp -----------------------------------------------------------------

CWinApp::CWinApp(LPCWSTR lpszAppName) : m_pszAppName(lpszAppName) {
  CWinApp* expected = nullptr;
  // Only the first object registers; while it lives, a later one leaves the pointer alone.
  theApplication.compare_exchange_strong(expected, this);
}

CWinApp::~CWinApp() {
  // Newest first, so that a template that refers to an older one finds it alive.
  for (auto it = m_docTemplates.rbegin(); it != m_docTemplates.rend(); ++it) delete *it;
  m_docTemplates.clear();
  delete m_pRecentFileList;
  m_pRecentFileList = nullptr;
  ReleaseTaskbarList();
  CWinApp* expected = this;
  // Clears the pointer only if it still names this object, so destroying an unregistered one does
  // not unregister the other.
  theApplication.compare_exchange_strong(expected, nullptr);
}

BOOL CWinApp::InitApplication() { return TRUE; }
BOOL CWinApp::InitInstance() { return TRUE; }

int CWinApp::ExitInstance() {
  ReleaseTaskbarList();
  return CWinThread::ExitInstance();
}

void CWinApp::DoWaitCursor(int nCode) {
  m_nWaitCursorCount += nCode;
  if (m_nWaitCursorCount > 0) {
    HCURSOR previous = ::SetCursor(::LoadCursorW(nullptr, IDC_WAIT));
    // Saved only on the step from 0 to 1. In a nested begin (1 to 2) the previous cursor is
    // already the wait cursor, and saving it would lose the one to restore.
    if (nCode > 0 && m_nWaitCursorCount == 1) m_hcurWaitCursorRestore = previous;
  } else {
    // An unmatched end would leave -1, and the next begin would then reach only 0 and show
    // nothing.
    m_nWaitCursorCount = 0;
    ::SetCursor(m_hcurWaitCursorRestore);
  }
}

BOOL CWinApp::EnableTaskbarInteraction(BOOL bEnable) {
  std::lock_guard<std::mutex> guard(m_taskbarLock);
  // Switching off keeps an interface already created; GetITaskbarList3 merely stops handing it out
  // until interaction is on again.
  m_bTaskbarInteraction = bEnable;
  return TRUE;
}

// The pointer is returned without an added reference, so callers must not release it. A failed
// creation stores nothing, and the next call tries again.
ITaskbarList3* CWinApp::GetITaskbarList3() {
  std::lock_guard<std::mutex> guard(m_taskbarLock);
  if (!m_bTaskbarInteraction) return nullptr;
  if (m_pTaskbarList3 == nullptr) {
    ITaskbarList3* list = nullptr;
    if (SUCCEEDED(::CoCreateInstance(CLSID_TaskbarList, nullptr, CLSCTX_INPROC_SERVER, IID_ITaskbarList3,
                                     reinterpret_cast<void**>(&list)))) {
      // HrInit has to succeed before any other method of the interface may be used.
      if (SUCCEEDED(list->HrInit()))
        m_pTaskbarList3 = list;
      else
        list->Release();
    }
  }
  return m_pTaskbarList3;
}

void CWinApp::ReleaseTaskbarList() {
  std::lock_guard<std::mutex> guard(m_taskbarLock);
  if (m_pTaskbarList3 == nullptr) return;
  // After COM has been shut down on this thread the object may already be
  // gone; releasing it then would fault, so it is left to the process's end.
  APTTYPE type;
  APTTYPEQUALIFIER qualifier;
  if (SUCCEEDED(::CoGetApartmentType(&type, &qualifier))) m_pTaskbarList3->Release();
  // Cleared whether or not it was released, so the destructor's call after ExitInstance's finds
  // nothing to do.
  m_pTaskbarList3 = nullptr;
}

HICON CWinApp::LoadIcon(UINT nIDResource) const {
  LPCWSTR name = MAKEINTRESOURCEW(nIDResource);
  return ::LoadIconW(AfxFindResourceHandle(name, RT_GROUP_ICON), name);
}

HCURSOR CWinApp::LoadCursor(UINT nIDResource) const {
  LPCWSTR name = MAKEINTRESOURCEW(nIDResource);
  return ::LoadCursorW(AfxFindResourceHandle(name, RT_GROUP_CURSOR), name);
}

HCURSOR CWinApp::LoadStandardCursor(LPCWSTR lpszCursorName) const { return ::LoadCursorW(nullptr, lpszCursorName); }

// ---- entry point ---------------------------------------------------------------

int AfxWinMain(HINSTANCE hInstance, HINSTANCE, LPWSTR lpCmdLine, int nCmdShow) {
  CWinApp* app = AfxGetApp();
  if (app == nullptr) return -1;
  AfxSetInstanceHandle(hInstance);
  app->m_hInstance = hInstance;
  app->m_lpCmdLine = lpCmdLine;
  app->m_nCmdShow = nCmdShow;
  app->m_nThreadID = ::GetCurrentThreadId();
  // This is a pseudo-handle: it means whichever thread uses it, so it cannot identify this thread
  // to another one, and it needs no closing.
  app->m_hThread = ::GetCurrentThread();

  int exitCode = -1;
  bool shutDown = false;
  try {
    // When InitApplication answers FALSE, InitInstance is skipped, yet ExitInstance still runs.
    if (app->InitApplication() && app->InitInstance()) {
      exitCode = app->Run();  // ends with ExitInstance
    } else {
      // InitInstance did all the work (or refused): the exit code is ExitInstance's.
      exitCode = app->ExitInstance();
    }
    // Reached only after ExitInstance has returned. If ExitInstance itself throws, it is called
    // once more below, so an override must bear a second call.
    shutDown = true;
  } catch (CException* e) {
    e->Delete();
  } catch (...) {
  }
  if (!shutDown) {
    // An exception left start-up or the loop: still run the shutdown, but
    // never report that as success.
    try {
      app->ExitInstance();
    } catch (CException* e) {
      e->Delete();
    } catch (...) {
    }
    exitCode = -1;
  }
  AfxDeleteTempMaps();
  return exitCode;
}

extern "C" int WINAPI wWinMain(HINSTANCE hInstance, HINSTANCE hPrevInstance, LPWSTR lpCmdLine, int nCmdShow) {
  return AfxWinMain(hInstance, hPrevInstance, lpCmdLine, nCmdShow);
}
