#pragma once
// InstallationCompleteDlg: the page after a successful install. It offers to
// start the client (not when a restart is required) and the Bonjour service;
// the setup sequence sets the three flags before the run and reads the two
// choices back afterwards. Close and the close box both end it with IDOK.

#include <cstdint>

#include "setup/dialogs/BaseInstallDlg.h"

namespace Kestro {

class InstallationCompleteDlg : public BaseInstallDlg {
 public:
  static constexpr UINT IDD = 137;
  static constexpr int kStartClientId = 1040;
  static constexpr int kStartBonjourId = 1041;

  InstallationCompleteDlg();
  ~InstallationCompleteDlg() override;

  uint8_t restartRequired = 0;
  uint8_t startClient = 1;
  uint8_t startBonjour = 1;

 protected:
  BOOL OnInitDialog() override;
  void onStartClient();
  void onStartBonjour();
  void OnSysCommand(UINT nID, LPARAM lParam);

  DECLARE_MESSAGE_MAP()
};

}  // namespace Kestro
