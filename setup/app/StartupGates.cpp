/*
 * Decides whether Setup may go on and, if not, tells the user why. currentStartupFacts gathers the
 * system's answers into a StartupFacts, firstRefusingGate turns them into a single StartupGate
 * without asking the system again, and showGateRefusal maps that gate to its texts.
 * CSetupApp::InitInstance uses them in this order and skips the alert in a quiet run.
 */
#include "setup/app/StartupGates.h"

#include "Kestro/product/TextIds.h"
#include "Kestro/vq7/system/OsVersion.h"
#include "setup/dialogs/AlertDlg.h"

namespace Kestro {

namespace {

// Fixed English texts: another Setup may run in another language.
constexpr const wchar_t* kOtherInstanceHeading = L"Another program is being installed.";
constexpr const wchar_t* kOtherInstanceBody =
    L"Please wait until the installation is completed, and then try installing this software again.";

}  // namespace

StartupFacts currentStartupFacts(bool otherInstance) {
  const vq7::win32::os_version& os = vq7::win32::os_version::get();
  StartupFacts facts;
  facts.otherInstance = otherInstance;
  facts.productType = os.product_type();
  facts.majorVersion = os.info().dwMajorVersion;
  facts.windows64 = os.is_64bit();
  facts.administrator = vq7::win32::is_user_admin();
  return facts;
}

// Just one refusal is reported: with another instance open on 32-bit Windows the result is
// kSingleInstance. A product type of 0 refuses as kWindowsVersion even when majorVersion is 10.
StartupGate firstRefusingGate(const StartupFacts& facts) {
  if (facts.otherInstance) return StartupGate::kSingleInstance;
  if (facts.productType == 0 || facts.majorVersion < 10) return StartupGate::kWindowsVersion;
  if (!facts.windows64) return StartupGate::kWindows64;
  if (!facts.administrator) return StartupGate::kAdministrator;
  return StartupGate::kPassed;
}

void showGateRefusal(StartupGate gate, const std::wstring& productTitle) {
  Q5String caption(productTitle);
  Q5String heading;
  Q5String body;
  switch (gate) {
    case StartupGate::kPassed:
      // Leaves before AlertDlg::Show, so a passed gate brings up no empty alert.
      return;
    case StartupGate::kSingleInstance:
      heading = kOtherInstanceHeading;
      body = kOtherInstanceBody;
      break;
    case StartupGate::kWindowsVersion:
      caption = Q5String(vq7::win32::os_version::get().name().c_str());
      heading = currentText(TextId::OperatingSystemUnsupported);
      body = currentText(TextId::MayNotOperateNormally);
      break;
    case StartupGate::kWindows64:
      caption = Q5String(vq7::win32::os_version::get().name().c_str());
      heading = currentText(TextId::ThirtyTwoBitUnsupported);
      body = currentText(TextId::MayNotOperateNormally);
      break;
    case StartupGate::kAdministrator:
      heading = currentText(TextId::RunAsAdministratorFailed);
      body = currentText(TextId::LoginAsAdministrator);
      break;
  }
  AlertDlg::Show(nullptr, {.caption = caption,
                           .heading = heading,
                           .body = body,
                           .icon = AlertDlg::kIconError,
                           .button1 = currentText(TextId::Ok)});
}

}  // namespace Kestro
