#pragma once
// InstallDlg: Setup's hidden host window. It stays minimised (its only trace
// is a taskbar button titled with the product name, by which a second Setup
// finds it) and owns every page and alert of the setup sequence. While its
// window exists the skin is loaded (unless safe mode), the please-wait popup
// runs and the Windows Installer policy "AlwaysInstallElevated" is on; the
// policy goes back to exactly what it was when the window is destroyed, or at
// the latest when the object goes away. A Setup killed meanwhile leaves a
// record that the next Setup or Uninstall puts back (InstallerPolicy.h).
//
// The sequence (runSetup), the wizard driver (runWizard) and the
// previous-installation check are members because they share the host's
// options; each lives in its own source file. UI thread only.

#include "platform/platform.h"

#include <string>

#include "Kestro/product/ProductFamily.h"
#include "Kestro/vq7/ui/DialogFontLayout.h"
#include "setup/app/InstallMessageBox.h"
#include "setup/install/InstallerPolicy.h"

namespace Kestro {

// What the wizard decided, for the install stages.
struct InstallRequest {
  bool previousFound = false;
  bool upgrade = false;
  std::wstring previousPath;
  std::wstring installPath;
  int32_t components = 0;
};

class InstallDlg : public CDialog {
 public:
  static constexpr UINT IDD = 102;

  explicit InstallDlg(CWnd* parent = nullptr);
  ~InstallDlg() override;

  BOOL PreTranslateMessage(MSG* pMsg) override;
  BOOL OnInitDialog() override;

  // The whole setup; true on success (exit code 0), false when cancelled,
  // refused or failed (exit code 1).
  bool runSetup();
  // The wizard pages, or the quiet defaults; false when a page was cancelled.
  bool runWizard(bool previousFound, const std::wstring& previousPath, int32_t& components, std::wstring& installPath,
                 bool upgrade);
  // What is installed already; false (after an alert) when setup must stop.
  bool checkPreviousInstallation(bool& previousFound, bool& upgrade, std::wstring& previousPath);
  // "Path" of HKLM key; true when it could be read.
  static bool readInstallPath(const wchar_t* key, std::wstring& path);
  bool installBonjourService(const std::wstring& installPath);
  bool startClientApp(const std::wstring& installPath, int32_t components);

  bool safeMode = false;
  bool quiet = false;
  bool fromSentraPackage = false;
  const int32_t programTypes = Family::kDesktopClientType;

 protected:
  static constexpr UINT kCreatePopupMessage = WM_APP + 0x51;
  void OnDestroy();
  LRESULT OnCreatePopup(WPARAM, LPARAM);
  DECLARE_MESSAGE_MAP()

 private:
  void loadSkin();
  void unloadSkin();
  void restoreInstallerPolicy();
  // The alert form every refusal of the sequence uses (owner: this window).
  int alert(const wchar_t* heading, const wchar_t* body, int iconKind, bool question, int defaultButton = 0);
  // Where the install progress page and the post-install steps plug in.
  bool runInstallStages(const InstallRequest& request);

  vq7::win32::dialog_font_layout layout_;
  InstallMessageBox messageBox_;
  InstallerPolicyBackup policy_;
  bool policyEnabled_ = false;
};

}  // namespace Kestro
