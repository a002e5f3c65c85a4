/*
 * Presents the finished installation and records what to start next. OnInitDialog sets the two
 * boxes from startClient and startBonjour, and a click on either box writes its state straight
 * back. The flags are therefore up to date whichever way the page closes, and nothing has to be
 * collected at the end.
 */
#include "setup/pages/InstallationCompleteDlg.h"

#include "Kestro/product/TextIds.h"

namespace Kestro {

BEGIN_MESSAGE_MAP(InstallationCompleteDlg, BaseInstallDlg)
  ON_BN_CLICKED(InstallationCompleteDlg::kStartClientId, &InstallationCompleteDlg::onStartClient)
  ON_BN_CLICKED(InstallationCompleteDlg::kStartBonjourId, &InstallationCompleteDlg::onStartBonjour)
  ON_WM_SYSCOMMAND()
END_MESSAGE_MAP()

InstallationCompleteDlg::InstallationCompleteDlg() : BaseInstallDlg(IDD) {}

InstallationCompleteDlg::~InstallationCompleteDlg() = default;

BOOL InstallationCompleteDlg::OnInitDialog() {
  BaseInstallDlg::OnInitDialog();
  helper.set_item_text_ptr(kTitleId, currentText(TextId::InstallationComplete));
  helper.set_item_text_format(kMessage1Id, currentText(TextId::InstalledSuccessfully), productName.c_str());
  helper.set_item_text_ptr(kMessage2Id, currentText(TextId::ClickCloseToExit));
  helper.set_item_text_format(kStartClientId, currentText(TextId::StartProduct), productName.c_str());
  helper.set_item_text_ptr(kStartBonjourId, currentText(TextId::StartBonjourService));
  // The cast gives the braced list a single element type, which the loop needs to deduce it.
  for (int id : {static_cast<int>(kMessage2Id), kStartClientId, kStartBonjourId}) helper.show_item(id, true);
  helper.fit_item_to_text(kStartClientId, SIZE{20, 2}, 0);
  helper.fit_item_to_text(kStartBonjourId, SIZE{20, 2}, 0);
  helper.check_item(kStartClientId, startClient != 0);
  helper.check_item(kStartBonjourId, startBonjour != 0);
  helper.set_item_text_ptr(kNextId, currentText(TextId::Close));
  helper.enable_item(kCancelId, false);
  helper.enable_item(kBackId, false);
  // Only disables the box: startClient keeps its value, so a 1 set before the run is still 1
  // afterwards, even when a restart is required.
  if (restartRequired != 0) helper.enable_item(kStartClientId, false);
  return TRUE;
}

void InstallationCompleteDlg::onStartClient() { startClient = helper.is_item_checked(kStartClientId) ? 1 : 0; }

void InstallationCompleteDlg::onStartBonjour() { startBonjour = helper.is_item_checked(kStartBonjourId) ? 1 : 0; }

void InstallationCompleteDlg::OnSysCommand(UINT nID, LPARAM lParam) {
  // Windows uses the low four bits of nID itself, so they are masked off: 0xF063 becomes 0xF060,
  // which is SC_CLOSE.
  if ((nID & 0xFFF0) == SC_CLOSE) {
    // The close box is the same as Close: the install is done either way.
    pageResult = kPageNext;
    EndDialog(IDOK);
    return;
  }
  BaseInstallDlg::OnSysCommand(nID, lParam);
}

}  // namespace Kestro
