/*
 * Fills the page's texts from the current text table after the base class has set up the dialog.
 */
#include "setup/pages/ConfirmInstallationDlg.h"

#include "Kestro/product/TextIds.h"

namespace Kestro {

ConfirmInstallationDlg::ConfirmInstallationDlg(int32_t programType) : BaseInstallDlg(IDD), programType(programType) {}

ConfirmInstallationDlg::~ConfirmInstallationDlg() = default;

BOOL ConfirmInstallationDlg::OnInitDialog() {
  BaseInstallDlg::OnInitDialog();
  helper.set_item_text_ptr(kTitleId, currentText(TextId::ConfirmInstallation));
  helper.set_item_text_format(kMessage1Id, currentText(TextId::ReadyToInstall), productName.c_str());
  helper.set_item_text_ptr(kMessage2Id, currentText(TextId::ClickNextToStart));
  helper.show_item(kMessage2Id, true);
  helper.focus_item(kNextId);
  // FALSE keeps the focus set on Next; TRUE would let Windows move it to the dialog's default
  // control.
  return FALSE;
}

}  // namespace Kestro
