// The install stages after the wizard. They plug in here, in this order:
// read "Setup.Options.StartApp" and "Setup.Options.StartServiceBonjour";
// create the scratch folder "<install folder>\Install\<version>(<code><build>)";
// run the progress page (InstallServiceDlg, quiet flag copied) and stop
// unless it ends with IDOK; then the post-install steps: browser emulation,
// handle quotas, the Fault Tolerant Heap exclusions, the uninstall entry's
// size and source list, saveLanguage, the look-and-feel and configuration
// archives, the player service, the completion page (InstallationCompleteDlg)
// and its stored choices, removal of the scratch folder, Bonjour
// (installBonjourService), the restart question, and startClientApp.
// The program instruction already carries the install folder. Until the
// progress page exists Setup installs nothing, so it must not report success.
#include "setup/app/InstallDlg.h"

namespace Kestro {

bool InstallDlg::runInstallStages(const InstallRequest& request) {
  (void)request;
  return false;
}

}  // namespace Kestro
