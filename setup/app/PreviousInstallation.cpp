// What is installed already, and whether this Setup may go on.
#include <string>

#include "Kestro/product/Language.h"
#include "Kestro/product/OemProduct.h"
#include "Kestro/product/ProductFamily.h"
#include "Kestro/product/TextIds.h"
#include "Kestro/product/VersionInfo.h"
#include "setup/app/InstallDlg.h"
#include "setup/dialogs/AlertDlg.h"
#include "setup/install/RegistryHelpers.h"
#include "setup/registry/InstalledSuite.h"
#include "setup/registry/InstalledVersion.h"

namespace Kestro {

namespace {

// The family has always kept its keys in the 32-bit view.
constexpr BYTE kFamilyView = registryViewByte(vq7::RegistryView::Wow32);

// Statuses beyond the version comparison's own results.
constexpr int32_t kFolderWithoutRecord = 5;

// Components of the server suite: any of them installed means another
// product occupies the family keys.
constexpr const wchar_t* kSuitePrefixes[] = {L"CommonPrograms", L"UpdateService", L"LanguageSelector", L"Tavro"};

// Gives one status from several version comparisons, taken in order of precedence: the server
// suite, then the client, then a bare install path. The order matters, since a single suite
// component ends the search with kOtherProduct before any client is compared.
int32_t installationStatus(int32_t programTypes) {
  const InstalledVersionReader reader{VersionInfo(currentProduct)};
  for (const wchar_t* prefix : kSuitePrefixes) {
    int32_t result = kNothingInstalled;
    reader.compareInstalledVersion(prefix, result);
    if (result != kNothingInstalled) return kOtherProduct;
  }
  int32_t status = kNothingInstalled;
  reader.compareInstalledVersion(Family::kClientPrefix, status);
  std::wstring path;
  // A readable path with no version record still counts as something installed, so the caller does
  // not treat the machine as empty.
  if (status == kNothingInstalled && InstallDlg::readInstallPath(Family::kKey, path)) status = kFolderWithoutRecord;
  // Only a same-version client can be overruled by the suite's result; an older, newer or damaged
  // status stands for every program type.
  if (programTypes != 1 && programTypes != 128 && programTypes != Family::kDesktopClientType &&
      status == kInstalledSame && InstalledSuite::instance().minimumResult != kNothingInstalled)
    status = InstalledSuite::instance().minimumResult;
  return status;
}

Q5String otherProductBody() {
  if (currentProduct.productId == 34 &&
      (currentLanguage == kLanguageKorean || currentLanguage == kLanguageKoreanVariant)) {
    // Both start with all bits set, and the results of the two reads are not looked at.
    DWORD oem = static_cast<DWORD>(-1);
    DWORD type = static_cast<DWORD>(-1);
    readRegistryDword(Family::kLauncherUiKey, Family::kOemValue, &oem, HKEY_LOCAL_MACHINE, kFamilyView);
    readRegistryDword(Family::kLauncherUiKey, Family::kTypeValue, &type, HKEY_LOCAL_MACHINE, kFamilyView);
    OemProduct installed(0, 0);
    installed.set(static_cast<int32_t>(oem), type);
    // This fixed text is written for the framework's formatter, where %S is
    // the wide text (elsewhere the programs fill texts with formatText, where
    // %s is); so it alone goes through Q5String::format.
    Q5String body;
    // The product being installed fills the first place, the one already there the second.
    body.format(L"%S 설치를 진행할 수 없습니다.\r\n기존에 설치된 %S 를 먼저 제거하여 주십시오.",
                currentProduct.fullName().data(), installed.fullName().data());
    return body;
  }
  return Q5String(currentText(TextId::AnotherProductCannotContinue));
}

}  // namespace

// True says only that the read succeeded; path is not checked for being empty.
bool InstallDlg::readInstallPath(const wchar_t* key, std::wstring& path) {
  return readRegistryString(key, Family::kPathValue, path, KEY_READ, HKEY_LOCAL_MACHINE, kFamilyView) == ERROR_SUCCESS;
}

// Turns the status into go on or stop. upgrade is set before the question, so it stays true even
// when the user cancels.
bool InstallDlg::checkPreviousInstallation(bool& previousFound, bool& upgrade, std::wstring& previousPath) {
  int32_t status = installationStatus(programTypes);
  upgrade = false;

  if (status == kInstalledOlder) {
    upgrade = true;
    // alert returns the button's index, so 1 is Cancel. A quiet setup skips the question and
    // upgrades.
    if (programTypes != 0 && !quiet &&
        alert(currentText(TextId::UpgradeQuestion), currentText(TextId::LowerVersionInstalled), AlertDlg::kIconQuestion,
              true) == 1)
      return false;
    // An upgrade needs the old folder, so it shares that case: with a readable path setup goes on
    // with previousFound and upgrade both true, otherwise it stops as damaged.
    status = kFolderWithoutRecord;
  }

  switch (status) {
    case kNothingInstalled:
      previousFound = false;
      previousPath.clear();
      // The first path that is not empty wins. It may be filled although previousFound is false,
      // so callers must not take a path as proof of an installation.
      for (const wchar_t* key : {Family::kKey, Family::kOptionsKey, L"SOFTWARE\\Varlo"}) {
        readInstallPath(key, previousPath);
        if (!previousPath.empty()) break;
      }
      return true;
    case kInstalledSame:
      previousFound = true;
      previousPath.clear();
      // The read's result is ignored here: the version record alone decides that setup may go on.
      readInstallPath(Family::kKey, previousPath);
      return true;
    case kInstalledNewer:
      alert(currentText(TextId::HigherVersionInstalled), currentText(TextId::HigherVersionCannotContinue),
            AlertDlg::kIconError, false);
      return false;
    case kOtherProduct:
      alert(currentText(TextId::AnotherProductInstalled), otherProductBody().data(), AlertDlg::kIconError, false);
      return false;
    case kFolderWithoutRecord: {
      // Read into a local, so previousPath changes only on success.
      std::wstring path;
      if (readInstallPath(Family::kKey, path)) {
        previousPath = path;
        previousFound = true;
        return true;
      }
      alert(currentText(TextId::ProgramDamaged), currentText(TextId::RemoveAndReinstall), AlertDlg::kIconError, false);
      return false;
    }
    case kInstalledWithoutCode:
    // Any status without a case of its own also stops setup.
    default:
      alert(currentText(TextId::AnotherVersionInstalled), currentText(TextId::AnotherVersionCannotContinue),
            AlertDlg::kIconError, false);
      return false;
  }
}

}  // namespace Kestro
