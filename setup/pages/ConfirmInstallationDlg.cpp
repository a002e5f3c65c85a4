#include "setup/pages/ConfirmInstallationDlg.h"

#include "Kestro/product/TextTable.h"

namespace Kestro {

ConfirmInstallationDlg::ConfirmInstallationDlg(int32_t programType) : BaseInstallDlg(IDD), programType(programType) {}

ConfirmInstallationDlg::~ConfirmInstallationDlg() = default;

BOOL ConfirmInstallationDlg::OnInitDialog() {
  BaseInstallDlg::OnInitDialog();
  helper.set_item_text_ptr(kTitleId, currentText(16));
  helper.set_item_text_format(kMessage1Id, currentText(14), productName.c_str());
  helper.set_item_text_ptr(kMessage2Id, currentText(15));
  helper.show_item(kMessage2Id, true);
  helper.focus_item(kNextId);
  return FALSE;
}

}  // namespace Kestro
