#pragma once
// ConfirmInstallationDlg: the wizard's last page before the install starts.
// Back, Next and Cancel follow the page protocol of BaseInstallDlg.

#include <cstdint>

#include "setup/dialogs/BaseInstallDlg.h"

namespace Kestro {

class ConfirmInstallationDlg : public BaseInstallDlg {
 public:
  static constexpr UINT IDD = 137;

  explicit ConfirmInstallationDlg(int32_t programType);
  ~ConfirmInstallationDlg() override;

  int32_t programType;

 protected:
  BOOL OnInitDialog() override;
};

}  // namespace Kestro
