#include "setup/app/SetupApp.h"

#include <commctrl.h>

#include "Kestro/product/OemProduct.h"
#include "Kestro/product/ProcessStart.h"
#include "Kestro/vq7/window/MessageWindow.h"
#include "Kestro/vq7/process/StartupTrace.h"
#include "Kestro/vq7/system/SystemHelpers.h"
#include "Kestro/vq7/ui/GdiPlus.h"
#include "setup/app/InstallDlg.h"
#include "setup/app/SetupOptions.h"
#include "setup/app/StartupGates.h"
#include "setup/install/InstallerPolicy.h"
#include "toolkit/common/core/KTPApplication.h"
#include "toolkit/common/drawing/KTPAuxData.h"

namespace Kestro {

CSetupApp theApp;

BEGIN_MESSAGE_MAP(CSetupApp, CWinApp)
END_MESSAGE_MAP()

namespace {

constexpr int32_t kProductId = 52;

}  // namespace

CSetupApp::CSetupApp()
    : CWinApp(nullptr),
      instanceMutex_(std::make_unique<SingleInstanceMutex>(Q5String(kMutexName), Q5String(), true)),
      waitCursor_(::LoadCursorW(nullptr, IDC_APPSTARTING)) {
  vq7::win32::time_begin_period(1);
  vq7::startup_mark("application object");
}

CSetupApp::~CSetupApp() {
  vq7::win32::time_end_period(1);
  instanceMutex_.reset();
}

void CSetupApp::prepareProcess() {
  vq7::startup_mark("InitInstance");
  useUserLocaleForConversions();
  KTPInitializeApplication(0);
  vq7::startup_mark("toolkit");

  INITCOMMONCONTROLSEX controls{sizeof controls, ICC_WIN95_CLASSES};
  ::InitCommonControlsEx(&controls);
  CWinApp::InitInstance();
  AfxEnableControlContainer();
  EnableTaskbarInteraction(TRUE);

  const bool rightToLeft = prepareProductProcess(kProductId, OemProduct::kDesktopClient);
  if (CKTPAuxData* aux = KTPAuxData(); rightToLeft && aux != nullptr) aux->SetRightToLeft(TRUE);
  vq7::startup_mark("product and language");
}

BOOL CSetupApp::InitInstance() {
  // The dialog font set's first GDI+ lookup builds the collection of every
  // installed font; it is built meanwhile on a thread of its own, and the
  // font set waits for it only if it is not done by then.
  vq7::win32::installed_fonts_warmup::get().start();
  // Setup runs elevated, often from a download folder: its entry point has
  // narrowed the library search to the system folder before any of this ran
  // (platform/app/ProgramEntry.cpp).
  prepareProcess();

  const SetupOptions options = parseSetupArguments(processArguments());
  if (options.uninstall) {
    exitCode_ = handOffUninstall(options) ? 0 : 1;
    return FALSE;
  }

  // A Setup that is already open comes to the front; its title is also the
  // caption of the alerts below.
  const std::wstring title =
      OemProduct::displayName(currentProduct.productId, currentProduct.programKind, currentProduct.flags);
  if (HWND open = ::FindWindowW(nullptr, title.c_str()); open != nullptr) ::SetForegroundWindow(open);

  const StartupGate gate = firstRefusingGate(currentStartupFacts(instanceMutex_->alreadyExists()));
  if (gate != StartupGate::kPassed) {
    if (!options.quiet) showGateRefusal(gate, title);
    exitCode_ = 1;
    return FALSE;
  }

  // A Setup killed while the installer policy was on left a record of what to
  // put back; with the mutex held, its owner cannot be a Setup still running.
  restoreAbandonedInstallerPolicy();
  vq7::startup_mark("gates");

  ::SetPriorityClass(::GetCurrentProcess(), HIGH_PRIORITY_CLASS);
  applyBonjourOption(options.bonjourOption);
  runHostDialog(options);
  return FALSE;
}

void CSetupApp::runHostDialog(const SetupOptions& options) {
  vq7::win32::message_window_registry::get().window().create(nullptr);
  vq7::startup_mark("message window");

  bool succeeded = false;
  {
    InstallDlg host;
    m_pMainWnd = &host;
    host.safeMode = options.safeMode;
    host.quiet = options.quiet;
    host.fromSentraPackage = options.fromSentraPackage;
    if (host.Create(InstallDlg::IDD, nullptr)) {
      succeeded = host.runSetup();
      host.DestroyWindow();
    }
    m_pMainWnd = nullptr;
  }
  exitCode_ = succeeded ? 0 : 1;
}

int CSetupApp::ExitInstance() {
  // A refusal can end Setup before the font set ever waited for the warm-up.
  vq7::win32::installed_fonts_warmup::get().wait();
  vq7::win32::message_window_registry::get().window().destroy();
  if (CKTPApplication* toolkit = CKTPApplication::GetIfAlive()) toolkit->Shutdown();
  CWinApp::ExitInstance();
  return exitCode_;
}

void CSetupApp::DoWaitCursor(int code) {
  if ((code != 0 && code != 1 && code != -1) || waitCursor_ == nullptr) AfxThrowInvalidArgException();
  ::AcquireSRWLockExclusive(&waitCursorLock_);
  m_nWaitCursorCount += code;
  if (m_nWaitCursorCount > 0) {
    waitCursorShown_ = true;
    HCURSOR previous = ::SetCursor(waitCursor_);
    if (code > 0 && m_nWaitCursorCount == 1) m_hcurWaitCursorRestore = previous;
  } else {
    waitCursorShown_ = false;
    m_nWaitCursorCount = 0;
    ::SetCursor(m_hcurWaitCursorRestore);
  }
  ::ReleaseSRWLockExclusive(&waitCursorLock_);
}

}  // namespace Kestro
