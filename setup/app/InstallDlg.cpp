#include "setup/app/InstallDlg.h"

#include "setup/app/ProgramSkin.h"

#include "Kestro/Q5Foundation/Q5String.h"
#include "Kestro/product/OemProduct.h"
#include "Kestro/product/TextIds.h"
#include "Kestro/vq7/system/Module.h"
#include "Kestro/vq7/process/StartupTrace.h"
#include "Kestro/vq7/ui/LogFont.h"
#include "Kestro/vq7/ui/UiFontSet.h"
#include "setup/dialogs/AlertDlg.h"
#include "setup/pages/SetupMode.h"
#include "setup/registry/InstalledSuite.h"
#include "toolkit/common/system/KTPSystemMetrics.h"
#include "toolkit/skin/manager/KTPSkinManager.h"

namespace Kestro {

BEGIN_MESSAGE_MAP(InstallDlg, CDialog)
  ON_WM_DESTROY()
  ON_MESSAGE(InstallDlg::kCreatePopupMessage, &InstallDlg::OnCreatePopup)
END_MESSAGE_MAP()

InstallDlg::InstallDlg(CWnd* parent) : CDialog(IDD, parent) {}

InstallDlg::~InstallDlg() {
  // Normally done in OnDestroy; kept here so that no way out of Setup leaves
  // the policy switched on.
  restoreInstallerPolicy();
}

BOOL InstallDlg::PreTranslateMessage(MSG* pMsg) {
  // The host is modeless and must never end itself by Enter or Escape.
  if (pMsg->message == WM_KEYDOWN && (pMsg->wParam == VK_RETURN || pMsg->wParam == VK_ESCAPE)) return TRUE;
  return CDialog::PreTranslateMessage(pMsg);
}

BOOL InstallDlg::OnInitDialog() {
  vq7::startup_mark("host created");
  CDialog::OnInitDialog();
  layout_.apply(AfxGetResourceHandle(), m_hWnd, m_lpszTemplateName, 96.0);
  if (!safeMode) loadSkin();
  vq7::startup_mark("skin");

  SetWindowText(OemProduct::displayName(currentProduct.productId, currentProduct.programKind, currentProduct.flags));
  ShowWindow(SW_SHOWMINIMIZED);
  PostMessage(WM_SHOWWINDOW, FALSE, SW_PARENTOPENING);

  vq7::startup_mark("host shown");
  // The popup stays hidden until something asks for it; making it (a window
  // and its thread) waits for the first message loop, so that the first page
  // does not wait for it.
  PostMessage(kCreatePopupMessage);
  InstalledSuite::instance().check(programTypes);
  setupMode = kSetupModeNotChosen;

  enableAlwaysInstallElevated(policy_);
  policyEnabled_ = true;
  vq7::startup_mark("host ready");
  return TRUE;
}

LRESULT InstallDlg::OnCreatePopup(WPARAM, LPARAM) {
  if (!messageBox_.GetSafeHwnd()) messageBox_.create(this);
  return 0;
}

void InstallDlg::loadSkin() { loadProgramSkin(skinDescriptionFor(currentProduct.productId), true); }

void InstallDlg::unloadSkin() { unloadProgramSkin(); }

void InstallDlg::restoreInstallerPolicy() {
  if (!policyEnabled_) return;
  restoreAlwaysInstallElevated(policy_);
  policyEnabled_ = false;
}

void InstallDlg::OnDestroy() {
  restoreInstallerPolicy();
  if (!safeMode) unloadSkin();
  CDialog::OnDestroy();
  layout_.release();
}

int InstallDlg::alert(const wchar_t* heading, const wchar_t* body, int iconKind, bool question, int defaultButton) {
  const Q5String caption(
      OemProduct::displayName(currentProduct.productId, currentProduct.programKind, currentProduct.flags));
  return AlertDlg::Show(this, {.caption = caption,
                               .heading = heading,
                               .body = body,
                               .icon = iconKind,
                               .button1 = currentText(TextId::Ok),
                               .button2 = question ? currentText(TextId::Cancel) : L"",
                               .defaultButton = defaultButton});
}

}  // namespace Kestro
