#pragma once
// InstallFolderDlg: the wizard page where the install folder is chosen. It
// proposes the previous installation's folder (then fixed) or "C:\<name>",
// offers the folder picker, and on Next refuses an empty folder, a folder
// longer than the install can use and a drive with less than the required
// free space, each with an alert while the page stays open. A folder under
// the 64-bit Program Files folder is moved to the x86 one, where Setup has
// always installed. The wizard reads `folder` after the run, whatever the
// page result.

#include <cstdint>

#include "setup/dialogs/BaseInstallDlg.h"

namespace Kestro {

class InstallFolderDlg : public BaseInstallDlg {
 public:
  static constexpr UINT IDD = 131;
  static constexpr int kFolderId = 1001;
  static constexpr int kBrowseId = 1002;
  static constexpr int kLabelId = 1039;
  static constexpr UINT kFolderTextLimit = 512;

  InstallFolderDlg(bool folderFixed, const CString& initialFolder, int32_t programTypes, int32_t components,
                   UINT templateId = IDD);
  ~InstallFolderDlg() override;

  void onNextButton() override;
  bool hasEnoughSpace();

  bool folderFixed;
  CString initialFolder;
  CString folder;
  int32_t programTypes;
  int32_t components;

 protected:
  BOOL OnInitDialog() override;
  void onBrowse();

  DECLARE_MESSAGE_MAP()

 private:
  std::wstring folderText() const;
  int warn(const std::wstring& heading, const std::wstring& body);
};

}  // namespace Kestro
