// The wizard driver: the pages from the welcome page to the confirmation,
// walked forward and back as their results say.
#include "setup/app/InstallDlg.h"
#include "setup/pages/ConfirmInstallationDlg.h"
#include "setup/pages/InstallEulaDlg.h"
#include "setup/pages/InstallFolderDlg.h"
#include "setup/pages/SetupMode.h"
#include "setup/pages/WelcomeDlg.h"
#include "setup/registry/InstalledSuite.h"

namespace Kestro {

namespace {

enum class WizardPage { kWelcome, kLicence, kFolder, kConfirm };

// Asked on the way forward from the welcome page and again on the way back from the folder page,
// so both directions agree on whether the licence page exists.
bool showsLicence() { return currentProduct.productId == 41 || currentProduct.productId == 52; }

}  // namespace

bool InstallDlg::runWizard(bool previousFound, const std::wstring& previousPath, int32_t& components,
                           std::wstring& installPath, bool upgrade) {
  components = Family::kDesktopClientComponent;
  const int32_t overlap = InstalledSuite::instance().overlapState;

  // No page is shown here. With overlap 2 and no upgrade, for instance, the mode becomes repair in
  // the previous folder; an install keeps the installPath the caller passed in.
  if (quiet) {
    if (upgrade || overlap == 0 || overlap == 1) {
      setupMode = kSetupModeInstall;
    } else {
      setupMode = kSetupModeRepair;
      installPath = previousPath;
    }
    return true;
  }

  WizardPage page = WizardPage::kWelcome;
  for (;;) {
    switch (page) {
      case WizardPage::kWelcome: {
        uint16_t result = BaseInstallDlg::kPageCancel;
        {
          WelcomeDlg welcome(WelcomeDlg::optionMaskFor(overlap, upgrade), programTypes);
          welcome.DoModal();
          result = welcome.pageResult;
        }
        if (result == BaseInstallDlg::kPageCancel) return false;
        // Removal needs neither a folder nor the confirmation page, so the wizard ends here with
        // the previous folder.
        if (setupMode == kSetupModeRemove) {
          installPath = previousPath;
          return true;
        }
        components = Family::kDesktopClientComponent;
        if (setupMode == kSetupModeInstall) {
          page = showsLicence() ? WizardPage::kLicence : WizardPage::kFolder;
        } else if (setupMode == kSetupModeRepair) {
          installPath = previousPath;
          page = WizardPage::kConfirm;
        } else {
          page = WizardPage::kFolder;
        }
        break;
      }
      case WizardPage::kLicence: {
        InstallEulaDlg licence;
        licence.DoModal();
        if (licence.pageResult == BaseInstallDlg::kPageCancel) return false;
        page = licence.pageResult == BaseInstallDlg::kPageBack ? WizardPage::kWelcome : WizardPage::kFolder;
        break;
      }
      case WizardPage::kFolder: {
        // Filled in only when empty, so a folder chosen on an earlier visit survives going back
        // and forth.
        if (installPath.empty()) installPath = previousPath;
        InstallFolderDlg folder(previousFound, CString(installPath), programTypes, components, InstallFolderDlg::IDD);
        folder.DoModal();
        // Stored before the result is looked at: Back keeps the chosen folder for the next visit.
        // After a cancel installPath may therefore have changed although the function returns
        // false.
        installPath = folder.folder.str();
        if (folder.pageResult == BaseInstallDlg::kPageCancel) return false;
        if (folder.pageResult == BaseInstallDlg::kPageBack) {
          // Retraces the way in: the licence page was passed only in install mode, and other modes
          // came straight from the welcome page.
          page = setupMode == kSetupModeInstall && showsLicence() ? WizardPage::kLicence : WizardPage::kWelcome;
        } else {
          page = WizardPage::kConfirm;
        }
        break;
      }
      case WizardPage::kConfirm: {
        ConfirmInstallationDlg confirm(programTypes);
        confirm.DoModal();
        if (confirm.pageResult == BaseInstallDlg::kPageCancel) return false;
        // Only Next ends the wizard with true; a result other than Cancel or Next counts as Back.
        // The licence and folder pages do the reverse and take unknown results as forward.
        if (confirm.pageResult == BaseInstallDlg::kPageNext) return true;
        // A repair skipped the folder page on the way in, so Back must skip it too.
        page = setupMode == kSetupModeRepair ? WizardPage::kWelcome : WizardPage::kFolder;
        break;
      }
    }
  }
}

}  // namespace Kestro
