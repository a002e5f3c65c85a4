/*
 * The application object guards the start, collects what the run needs and then drives one
 * invisible host dialog from start to finish. InitInstance fills the shared settings first, since
 * the mutex rule, the skin choice and the later dialogs read them. It ends with FALSE on each
 * path, so MFC never enters its own message loop and goes straight to ExitInstance, which undoes
 * the set-up and hands back the exit code. The wait cursor is counted here and its state is
 * published in the settings for the progress page.
 */
#include "uninstall/UninstallApp.h"

#include <commctrl.h>

#include <algorithm>
#include <vector>

#include "Kestro/product/Language.h"
#include "Kestro/product/OemProduct.h"
#include "Kestro/product/ProcessStart.h"
#include "Kestro/product/ProductFamily.h"
#include "Kestro/product/TextIds.h"
#include "Kestro/vq7/window/MessageWindow.h"
#include "Kestro/vq7/system/Module.h"
#include "Kestro/vq7/system/OsVersion.h"
#include "Kestro/vq7/system/SystemHelpers.h"
#include "Kestro/vq7/ui/LogFont.h"
#include "Kestro/vq7/ui/UiFontSet.h"
#include "setup/app/ProgramSkin.h"
#include "setup/app/SetupOptions.h"
#include "setup/dialogs/AlertDlg.h"
#include "setup/install/InstallerPolicy.h"
#include "Kestro/vq7/registry/RegistryView.h"
#include "setup/install/RegistryHelpers.h"
#include "setup/registry/RegistryKey.h"
#include "toolkit/common/core/KTPApplication.h"
#include "toolkit/common/drawing/KTPAuxData.h"
#include "toolkit/common/system/KTPSystemMetrics.h"
#include "toolkit/skin/manager/KTPSkinManager.h"
#include "uninstall/FamilyRegistryView.h"
#include "uninstall/UninstallDlg.h"
#include "uninstall/UninstallOptions.h"
#include "uninstall/UninstallUtils.h"
#include "resources/resource.h"

namespace Kestro {

BEGIN_MESSAGE_MAP(CUninstallApp, CWinApp)
END_MESSAGE_MAP()

namespace {

constexpr int32_t kDefaultProductId = 52;

// The saved language when the product offers it, otherwise the product's default.
int chooseLanguage() {
  // InitInstance passes this function to prepareProductProcess instead of calling it, so it works
  // with the currentProduct that is set at the time of that call.
  std::vector<int> offered;
  OemProduct::offeredLanguages(currentProduct.productId, offered);
  const int saved = CUninstallApp::readSavedLanguage();
  // A saved language that this product doesn't offer is ignored, just like a missing one (-1).
  if (saved != -1 && std::find(offered.begin(), offered.end(), saved) != offered.end()) return saved;
  return OemProduct::languageGroup(currentProduct.productId);
}

}  // namespace

// A cursor that fails to load isn't reported here; DoWaitCursor throws on its first use instead.
CUninstallApp::CUninstallApp()
    : CWinApp(nullptr),
      uninstallMutex_(std::make_unique<SingleInstanceMutex>(Q5String(kUninstallMutexName), Q5String(), true)),
      setupMutex_(std::make_unique<SingleInstanceMutex>(Q5String(kSetupMutexName), Q5String(), true)),
      waitCursor_(::LoadCursorW(nullptr, IDC_APPSTARTING)) {
  vq7::win32::time_begin_period(1);
}

CUninstallApp::~CUninstallApp() {
  // Every begin of a timer period needs an end with the same value, here the constructor's 1.
  vq7::win32::time_end_period(1);
  setupMutex_.reset();
  uninstallMutex_.reset();
}

// The result is a language index, or -1 when the key is invalid or the value can't be read. A
// stored 0xFFFFFFFF turns into -1 in the cast and so counts as missing too.
int CUninstallApp::readSavedLanguage() {
  // Uninstall's program kind (7) keeps the language per user.
  const HKEY root = currentProduct.programKind == 4 ? HKEY_LOCAL_MACHINE : HKEY_CURRENT_USER;
  plox::registry key(Family::kLauncherKey, root, vq7::registry_view_flag(vq7::RegistryView::Wow32));
  if (!key.is_valid()) return -1;
  DWORD value = 0;
  LONG error = 0;
  const std::wstring subKey = key.path().str() + Family::kLauncherUiName;
  if (!key.read_dword(key.root(), subKey.c_str(), Family::kLanguageValue, value, error)) return -1;
  return static_cast<int>(value);
}

BOOL CUninstallApp::InitInstance() {
  // Uninstall runs elevated: its entry point has narrowed the library search
  // to the system folder before any of this ran (platform/app/ProgramEntry.cpp).
  useUserLocaleForConversions();
  KTPInitializeApplication(0);
  INITCOMMONCONTROLSEX controls{sizeof controls, 0xFF};
  ::InitCommonControlsEx(&controls);
  CWinApp::InitInstance();
  AfxEnableControlContainer();

  UninstallSettings& settings = uninstallSettings();
  // Parsed before the mutex check, which needs to know whether Setup started this run.
  settings.options = parseUninstallArguments(processArguments());
  const UninstallOptions& options = settings.options;

  // A refused start is silent and leaves the exit code at 0.
  if (!mayUninstallRun(uninstallMutex_->alreadyExists(), setupMutex_->alreadyExists(), options.fromSetup)) return FALSE;

  ::SetPriorityClass(::GetCurrentProcess(), HIGH_PRIORITY_CLASS);

  std::wstring path;
  if (readRegistryString(Family::kKey, Family::kPathValue, path, KEY_READ, HKEY_LOCAL_MACHINE, kView32) ==
      ERROR_SUCCESS)
    settings.installPath = path;

  // Preset with the default product, which stands when the read below stores nothing.
  DWORD oem = kDefaultProductId;
  readRegistryDword(Family::kLauncherUiKey, Family::kOemValue, &oem, HKEY_LOCAL_MACHINE, kView32);
  const bool rightToLeft = prepareProductProcess(static_cast<int32_t>(oem), OemProduct::kDesktopClient, chooseLanguage);
  if (CKTPAuxData* aux = KTPAuxData(); rightToLeft && aux != nullptr) aux->SetRightToLeft(TRUE);

  // Checked only after the product and language are prepared, because the message needs both. In
  // quiet mode the exit code 1 is the only sign of the refusal.
  if (!vq7::win32::is_user_admin()) {
    if (!options.quiet) {
      AlertDlg::Show(nullptr, {.caption = OemProduct::displayName(currentProduct.productId, currentProduct.programKind,
                                                                  currentProduct.flags),
                               .heading = currentText(TextId::RunAsAdministratorFailed),
                               .body = currentText(TextId::LoginAsAdministrator),
                               .icon = AlertDlg::kIconError,
                               .button1 = currentText(TextId::Ok)});
    }
    exitCode_ = 1;
    return FALSE;
  }

  // The installer policy a killed Setup left on goes back now. The Setup that
  // started this run with "/setup" still owns its record and is left alone.
  restoreAbandonedInstallerPolicy();

  if (!options.safeMode && vq7::win32::os_version::get().is_vista_or_later()) loadSkin();

  vq7::win32::message_window_registry::get().window().create(nullptr);

  {
    // The host lives on the stack of this block, so m_pMainWnd is cleared before the block's end
    // is left behind; MFC looks at that pointer after InitInstance returns FALSE and must not find
    // a dead object.
    CUninstallDlg host;
    m_pMainWnd = &host;
    if (host.Create(IDD_HOST, nullptr)) {
      // Blocks until the sequence is over; its modal dialogs run their own message loops
      // meanwhile.
      host.runUninstall();
      vq7::win32::pump_messages(nullptr, 0);
      host.DestroyWindow();
    }
    m_pMainWnd = nullptr;
  }
  return FALSE;
}

void CUninstallApp::loadSkin() {
  // Uninstall's workers are plain threads; the skin must not hook their creation.
  loadProgramSkin(skinDescriptionFor(currentProduct.productId), false);
}

// Also runs after the early returns of InitInstance, so each step here has to cope with something
// that was never set up.
int CUninstallApp::ExitInstance() {
  vq7::win32::message_window_registry::get().window().destroy();
  if (!uninstallSettings().options.safeMode) {
    unloadProgramSkin();
  }
  if (CKTPApplication* toolkit = CKTPApplication::GetIfAlive()) toolkit->Shutdown();
  CWinApp::ExitInstance();
  return exitCode_;
}

// The code is 1 to begin, -1 to end and 0 to set the cursor again. Begin, begin, end counts 1, 2,
// 1 and keeps the wait cursor; one more end gives 0 and restores the old one. A surplus end would
// give -1 and is put back to 0, which the progress page relies on: it ends its wait cursor both in
// OnFinished and in OnDestroy.
void CUninstallApp::DoWaitCursor(int code) {
  if ((code != 0 && code != 1 && code != -1) || waitCursor_ == nullptr) AfxThrowInvalidArgException();
  std::atomic<bool>& shown = uninstallSettings().waitCursorShown;
  ::AcquireSRWLockExclusive(&waitCursorLock_);
  m_nWaitCursorCount += code;
  if (m_nWaitCursorCount > 0) {
    shown = true;
    HCURSOR previous = ::SetCursor(waitCursor_);
    // Only the first begin saves the cursor; a nested one would save the wait cursor itself and it
    // would never go away.
    if (code > 0 && m_nWaitCursorCount == 1) m_hcurWaitCursorRestore = previous;
  } else {
    shown = false;
    m_nWaitCursorCount = 0;
    ::SetCursor(m_hcurWaitCursorRestore);
  }
  ::ReleaseSRWLockExclusive(&waitCursorLock_);
}

}  // namespace Kestro
